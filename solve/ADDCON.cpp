#include "solve/ADDCON.h"

#include "common/LISTING.h"
#include "common/LOCATE.h"
#include "common/MATMUL.h"
#include "common/MODEL.h"
#include "common/MPCREC.h"
#include "common/OPNFIL.h"
#include "common/PTIME.h"
#include "common/STOP.h"
#include "common/UNITS.h"
#include "solve/BLKSTO.h"

namespace zek {

namespace {

// One block of the matrix being transformed, with the spill bookkeeping.
struct Elim {
  const BlkPlan& p;
  const int32_t* impc;
  const int32_t* nterm;
  const int32_t* mpceq;
  const double* mpccof;
  int32_t* list;
  double* t;  // T(m, l) at t[2*(l-1) + m-1]
  int ldm;
  double* buf;
  int32_t k = 0;  // block in the buffer
  int32_t first = 0, last = 0;
  char* flag;     // blocks that receive spilled terms, [kb-1]
  int64_t nspill = 0;
  Rec srec;

  Elim(const BlkPlan& plan, const int32_t* im, const int32_t* nt, const int32_t* me, const double* mc, int32_t* li,
       double* tt, int ld, double* b, char* fl)
      : p(plan), impc(im), nterm(nt), mpceq(me), mpccof(mc), list(li), t(tt), ldm(ld), buf(b), flag(fl) {}

  // Place of equation e in LIST(1..n), appended with a cleared column when
  // absent.  0-based.
  int32_t place(int32_t e, int32_t& n) {
    int id = e, found = 0;
    LOCATE(list, id, n, found);
    if (found) return id - 1;
    list[n] = e;
    t[2 * n] = 0.0;
    t[2 * n + 1] = 0.0;
    return n++;
  }

  // Adds v to term (r, q), r <= q: here when column q is in the buffer,
  // else through the spill file.  A zero (a term with a zero coefficient)
  // changes nothing.
  void add(int32_t r, int32_t q, double v) {
    if (v == 0.0) return;
    if (q >= first && q <= last) {
      if (r < q - p.h(q)) EXSTOP("ADDCON");  // the profile lacks the fill
      buf[p.topidx(q, k) + (r - (q - p.h(q)))] += v;
      return;
    }
    if (q < 1 || q > p.neq) EXSTOP("ADDCON 3");
    flag[p.blockof(q) - 1] = 1;
    ++nspill;
    srec.clear();
    srec.i(r).i(q).r(v);
    SEQWR(UNIT_SPILL, srec);
  }

  // The term a of row i, column j, carried through T' KL T.
  void term(int32_t i, int32_t j, double a) {
    const int nn = i == j ? 1 : 2;
    const int32_t eqs[2] = {i, j};
    int32_t n = 0;
    for (int m = 0; m < nn; ++m) {
      const int32_t e = eqs[m];
      const int32_t c = impc[e - 1];
      if (c <= 0) {
        t[2 * place(e, n) + m] = 1.0;
        continue;
      }
      const int64_t row = static_cast<int64_t>(c - 1) * ldm;
      for (int32_t s = 1; s < nterm[c - 1]; ++s) {
        const int32_t ei = mpceq[row + s];
        if (ei > 0) t[2 * place(ei, n) + m] += mpccof[row + s];
      }
    }
    for (int32_t l = 0; l < n; ++l) {
      const int32_t q = list[l];
      if (impc[q - 1] > 0) EXSTOP("ADDCON 2");
      // W = KL T(., l): KL is [a] or [[0, a], [a, 0]].
      double w0, w1 = 0.0;
      if (nn == 1) {
        w0 = a * t[2 * l];
      } else {
        w0 = a * t[2 * l + 1];
        w1 = a * t[2 * l];
      }
      for (int32_t l2 = 0; l2 < n; ++l2) {
        const int32_t r = list[l2];
        if (r > q) continue;
        add(r, q, t[2 * l2] * w0 + t[2 * l2 + 1] * w1);
      }
    }
  }
};

}  // namespace

void ADDCON(int32_t* MAXA, int32_t* IMPC, double* BUF, int32_t* NTERM, int32_t* MPCEQ, double* MPCCOF,
            int32_t* LIST, double* T, int MODE, int LDM) {
  const int32_t nmpc = MOD.NMPC;
  if (nmpc <= 0) return;
  if (MODE >= 3) {
    static const char* text[] = {" ERROR: MPC/RBE2 CONSTRAINTS CAN NOT BE APPLIED TO",
                                 "        MODEL WITH LUMPED MASS MATRIX. CHANGE MASS",
                                 "        MATRIX TO CONSISTENT (MASTYP=1), AND RUN AGAIN."};
    for (const char* s : text) CONLIN(s);
    for (const char* s : text) LSTLIN(s);
    ENDRUN(true);
  }
  PTIME(50, 1);
  CONLIN(" ADDCON");
  const int32_t neq = MOD.NEQ, nblk = MOD.NBLK;
  const int64_t lblock = MOD.LBLOCK;
  if (nblk > MAXBLK) EXSTOP("ADDCON");
  BlkPlan p;
  read_block_plan("ADDCON", MAXA, neq, nblk, lblock, p);
  const int st = read_mpc_equations(NTERM, MPCEQ, MPCCOF, LDM, nmpc, neq);
  if (st == 2) EXSTOP("ADDCON 3");
  if (st != 0) EXSTOP("ADDCON");
  ZEROI(IMPC, neq);
  // A dependent DOF without an equation is never an index.
  for (int32_t c = 1; c <= nmpc; ++c) {
    const int32_t d = MPCEQ[static_cast<int64_t>(c - 1) * LDM];
    if (d > 0) IMPC[d - 1] = c;
  }

  const int32_t off = MODE == 1 ? 0 : nblk;
  char flag[MAXBLK] = {};
  if (!UISOPEN(UNIT_SPILL)) UOPENX(UNIT_SPILL, scratch_name(UNIT_SPILL), UKind::SEQ, UStat::REPLACE);
  UREWIND(UNIT_SPILL);
  BlkIO io = disk_block_io();
  Elim el(p, IMPC, NTERM, MPCEQ, MPCCOF, LIST, T, LDM, BUF, flag);

  for (int32_t k = 1; k <= nblk; ++k) {
    io.rd(io.ctx, off + k, BUF, lblock);
    progress_line('+', "ADDCON", k, nblk);
    el.k = k;
    el.first = p.first(k);
    el.last = p.last(k);
    bool changed = false;
    for (int32_t j = el.first; j <= el.last; ++j) {
      const int32_t top = j - p.h(j);
      double* col = BUF + p.topidx(j, k);
      const bool depj = IMPC[j - 1] > 0;
      for (int32_t i = top; i <= j; ++i) {
        const double a = col[i - top];
        if (a == 0.0 || !(depj || IMPC[i - 1] > 0)) continue;
        changed = true;
        col[i - top] = 0.0;
        el.term(i, j, a);
      }
      if (MODE == 1 && depj) {
        col[j - top] = 1.0;
        changed = true;
      }
    }
    if (changed) io.wr(io.ctx, off + k, BUF, lblock);
  }

  if (el.nspill > 0) {
    RecIn rec;
    for (int32_t k = 1; k <= nblk; ++k) {
      progress_line('+', "ADDCON", k, nblk);
      if (!flag[k - 1]) continue;
      io.rd(io.ctx, off + k, BUF, lblock);
      const int32_t first = p.first(k), last = p.last(k);
      UREWIND(UNIT_SPILL);
      for (int64_t s = 0; s < el.nspill; ++s) {
        if (!SEQRD(UNIT_SPILL, rec)) EXSTOP("ADDCON");
        const int32_t r = rec.i(), q = rec.i();
        const double v = rec.r();
        if (q < first || q > last) continue;
        if (r < q - p.h(q) || r > q) EXSTOP("ADDCON");
        BUF[p.topidx(q, k) + (r - (q - p.h(q)))] += v;
      }
      io.wr(io.ctx, off + k, BUF, lblock);
    }
  }
  PTIME(50, 2);
}

}  // namespace zek
