#include "solve/ADDSTF.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "common/CONTROL.h"
#include "common/EDIT.h"
#include "common/ELMREC.h"
#include "common/LISTING.h"
#include "common/LOCATE.h"
#include "common/MODEL.h"
#include "common/PTIME.h"
#include "common/STOP.h"
#include "common/THREADS.h"
#include "common/UNITS.h"
#include "solve/BLKSTO.h"
#include "solve/NODRES.h"

namespace zek {

namespace {

// Element matrices read for one block, added to it in batches: the reading
// is one stream, the adding is shared over threads by column stripes.  A
// term of the block is in one stripe and takes its element terms in the
// order of the elements, so the sums are the same for any thread count.
class BlockBatch {
 public:
  BlockBatch(const BlkPlan& p, int32_t first, int32_t last, int64_t bpos, double* blk)
      : p_(p), first_(first), last_(last), bpos_(bpos), blk_(blk) {}

  // scale * m(a, b) into the terms (lm[a], lm[b]) of the block's columns,
  // a term above a column's top a program error (found here, before any
  // thread adds).
  void add_matrix(const ElementMatrix& m, double scale) {
    const int n = m.n;
    check(m, false);
    items_.push_back({n, false, scale, static_cast<int64_t>(lm_.size()), static_cast<int64_t>(v_.size())});
    lm_.insert(lm_.end(), m.lm, m.lm + n);
    v_.insert(v_.end(), m.k, m.k + static_cast<int64_t>(n) * (n + 1) / 2);
    if (v_.size() >= BATCH) flush();
  }
  // scale * d[b] into the diagonal terms (lm[b], lm[b]).
  void add_diagonal(const ElementMatrix& m, const double* d, double scale) {
    check(m, true);
    items_.push_back({m.n, true, scale, static_cast<int64_t>(lm_.size()), static_cast<int64_t>(v_.size())});
    lm_.insert(lm_.end(), m.lm, m.lm + m.n);
    v_.insert(v_.end(), d, d + m.n);
    if (v_.size() >= BATCH) flush();
  }

  void flush() {
    if (items_.empty()) return;
    const int32_t ns = stripes();
    parallel_for(ns, [&](int64_t q) { add_stripe(cut(q, ns), cut(q + 1, ns) - 1); });
    items_.clear();
    lm_.clear();
    v_.clear();
  }

 private:
  static constexpr size_t BATCH = size_t{1} << 22;  // words of element terms per batch
  struct Item {
    int n;
    bool diag;
    double scale;
    int64_t lm, v;
  };

  double& word(int32_t i, int32_t j) const { return blk_[p_.maxa[j - 1] - j + i - bpos_ - 1]; }

  void check(const ElementMatrix& m, bool diag) const {
    for (int b = 0; b < m.n; ++b) {
      const int32_t J = m.lm[b];
      if (J < first_ || J > last_) continue;
      for (int a = 0; a < m.n; ++a) {
        const int32_t I = diag ? J : m.lm[a];
        if (I > 0 && I <= J && I < J - p_.h(J)) EXSTOP("ADDSTF");
      }
    }
  }

  // Stripes of about equal words; one when a thread is all there is.
  int32_t stripes() const {
    const int64_t words = p_.maxa[last_ - 1] - bpos_;
    if (threads() <= 1 || words < 16384) return 1;
    return static_cast<int32_t>(std::min<int64_t>(4 * threads(), last_ - first_ + 1));
  }
  // First column of stripe q of ns (ns: one past the block).
  int32_t cut(int64_t q, int32_t ns) const {
    if (q <= 0) return first_;
    if (q >= ns) return last_ + 1;
    const int64_t w0 = bpos_, w = p_.maxa[last_ - 1] - bpos_;
    const int64_t target = w0 + w * q / ns;
    const int32_t* m = p_.maxa;
    return static_cast<int32_t>(std::lower_bound(m + first_ - 1, m + last_, target) - m) + 1;
  }

  void add_stripe(int32_t c0, int32_t c1) const {
    for (const Item& it : items_) {
      const int32_t* lm = lm_.data() + it.lm;
      const double* v = v_.data() + it.v;
      for (int b = 0; b < it.n; ++b) {
        const int32_t J = lm[b];
        if (J < c0 || J > c1) continue;
        if (it.diag) {
          word(J, J) += it.scale * v[b];
          continue;
        }
        for (int a = 0; a < it.n; ++a) {
          const int32_t I = lm[a];
          if (I > 0 && I <= J) word(I, J) += it.scale * v[a <= b ? b * (b + 1) / 2 + a : a * (a + 1) / 2 + b];
        }
      }
    }
  }

  const BlkPlan& p_;
  const int32_t first_, last_;
  const int64_t bpos_;
  double* const blk_;
  std::vector<Item> items_;
  std::vector<int32_t> lm_;
  std::vector<double> v_;
};

}  // namespace

void ADDSTF(int32_t* MAXA, double* ROWSUM, double* BUF, int32_t* IELEM, int32_t* SETID, int32_t* MEMBER,
            int32_t MG1, int32_t MG2, int32_t LDM) {
  PTIME(25, 1);
  CONLIN(MOD.IPROG == 1 ? "" : " ADDSTF");
  const int32_t neq = MOD.NEQ, ntot = MOD.NTOT, nblk = MOD.NBLK;
  const int64_t lblock = MOD.LBLOCK;
  BlkPlan p;
  read_block_plan("ADDSTF", MAXA, neq, nblk, lblock, p);
  load_element_table(IELEM);
  if (MOD.NSET > 0) load_set_table(SETID, MEMBER, LDM);
  for (int32_t j = 0; j < neq; ++j) ROWSUM[j] = 0.0;
  const double shift = CTL.SHIFT;
  auto takes_shift = [&](int32_t eid) {
    if (MG1 < 0) return INSET(SETID, MEMBER, LDM, -MG1, eid) == 1;
    return eid >= MG1 && eid <= MG2 && !(MG1 == 0 && MG2 == 0);
  };

  ElementMatrix e, ms;
  int32_t dofmap[2 * MAXDOF];
  for (int32_t k = 1; k <= nblk; ++k) {
    const int32_t first = p.first(k), last = p.last(k);
    const int64_t bpos = p.pos[k - 1];
    // Assembled where the store keeps it when it holds the block in memory;
    // the words past the block's last column stay untouched.
    double* const held = new_block_in_memory(k, lblock, p.maxa[last - 1] - bpos);
    double* const BLK = held ? held : BUF;
    if (!held)
      for (int64_t w = 0; w < lblock; ++w) BLK[w] = 0.0;
    if (MOD.IPROG == 1 && nblk > 1) progress_line('+', "ADDSTF", k, nblk);
    BlockBatch batch(p, first, last, bpos, BLK);
    double lumped[MAXDOF];
    for (int32_t el = 1; el <= ntot; ++el) {
      if (MOD.IPROG == 1 && nblk == 1) progress_line('+', "ADDSTF", el, ntot);
      const int32_t* row = IELEM + 10 * static_cast<int64_t>(el - 1);
      const int32_t type = row[1];
      if (type == 12 || type == 13 || type == 14) continue;
      if (row[2] > last || row[3] < first) continue;
      if (row[4] < 1 || row[5] < row[4]) continue;
      const bool sh = takes_shift(row[0]);
      for (int64_t r = row[4]; r <= row[5]; ++r) {
        read_element_equations(r, neq, e);
        if (!read_stiffness_record(r, e.n, e.k)) damaged_record(UNIT_STIFF);
        batch.add_matrix(e, 1.0);
        if (!sh) continue;
        read_element_equations(r, neq, ms);
        if (ms.n != e.n) damaged_record(UNIT_DOFS);
        if (!read_mass_record(r, ms.n, ms.k, CTL.MASTYP == 1 ? nullptr : dofmap)) damaged_record(UNIT_MASS);
        if (CTL.MASTYP == 1) {
          batch.add_matrix(ms, shift);
        } else {
          for (int b = 0; b < ms.n; ++b) lumped[b] = lumped_mass(ms, dofmap, b);
          batch.add_diagonal(ms, lumped, shift);
        }
      }
    }
    batch.flush();
    if (CTL.CHECK != 0) {
      for (int32_t j = first; j <= last; ++j) {
        const int64_t top = (j > 1 ? MAXA[j - 2] : 0) - bpos;  // 0-based index of the column's top term
        const int32_t hj = p.h(j);
        for (int32_t q = 0; q <= hj; ++q) {
          const double t = std::fabs(BLK[top + q]);
          const int32_t i = j - hj + q;
          ROWSUM[j - 1] += t;
          if (i != j) ROWSUM[i - 1] += t;
        }
      }
    }
    if (!held) write_block(k, BUF, lblock);
  }
  if (CTL.CHECK != 0) {
    double m = ROWSUM[0];
    for (int32_t i = 1; i < neq; ++i) m = std::max(m, std::fabs(ROWSUM[i]));
    MOD.STFMAX = m;
  }
  PTIME(25, 2);
}

}  // namespace zek
