#include "solve/DECOMP.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <mutex>
#include <string>
#include <vector>

#include "common/CONTROL.h"
#include "common/EDIT.h"
#include "common/EQNREC.h"
#include "common/FINITE.h"
#include "common/LISTING.h"
#include "common/PTIME.h"
#include "common/STOP.h"
#include "solve/SKYKER.h"
#include "solve/TILFAC.h"

namespace zek {

void FNDHOL(const double* a, int32_t& h1, int32_t& h2) {
  const int32_t first = h1, last = h2;
  int32_t best = 0, bs = 0;
  int32_t r = first;
  while (r <= last) {
    if (a[r - first] != 0.0) {
      ++r;
      continue;
    }
    int32_t s = r;
    while (r <= last && a[r - first] == 0.0) ++r;
    if (r - s > best) {
      best = r - s;
      bs = s;
    }
  }
  if (best == 0) {
    h1 = last + 1;
  } else {
    h1 = bs;
    h2 = bs + best - 1;
  }
}

namespace {

// The least value (the latest of equals) and the greatest (the first of
// equals) with their equations.
void extremes(double v, int32_t j, double& vmin, int32_t& jmin, double& vmax, int32_t& jmax) {
  if (v <= vmin) {
    vmin = v;
    jmin = j;
  }
  if (v > vmax) {
    vmax = v;
    jmax = j;
  }
}

// One pass over a column (rows m..j, a[0] row m): its non-zero terms and
// the longest zero run as FNDHOL finds it.
struct Scan {
  int64_t nz = 0;
  int32_t hs = 0, he = 0;
};

// The same pass in two steps: the rows above the diagonal (m..j-1), taken
// when the column is read, then the diagonal once it is settled.  The zero
// runs of rows m..j-1, with bs as a row number.
struct ScanAbove : ZeroRuns {};

ScanAbove scan_above(const double* a, int32_t m, int32_t j) {
  ScanAbove s{scan_zero_runs(a, j - m)};
  s.bs = s.best > 0 ? m + s.bs : 0;
  return s;
}

Scan with_diagonal(ScanAbove u, double diag, int32_t j) {
  Scan s;
  if (diag != 0.0) {
    ++u.nz;
  } else if (++u.run > u.best) {
    u.best = u.run;
    u.bs = j - u.run + 1;
  }
  s.nz = u.nz;
  if (u.best == 0) {
    s.hs = j + 1;
    s.he = j;
  } else {
    s.hs = u.bs;
    s.he = u.bs + u.best - 1;
  }
  return s;
}

Scan scan(const double* a, int32_t m, int32_t j) { return with_diagonal(scan_above(a, m, j), a[j - m], j); }

const char* const HWARN = "WARNING    : PIVOT =";
const char* const HFATAL = "FAT. ERROR : PIVOT =";
const char* const TREMOV = "-  DOF removed    ";
const char* const TABORT = "-  Process aborted";
const char* const TBAD = "-  Bad condition  ";
const char* const TNEG = "-  Negative value ";

// Pivot message: the equation's grid and component from ZEK008.BIN.
void pivmsg(const char* head, double value, int32_t eq, const char* tail) {
  const EqnDof d = equation_dof(eq);
  BOTHLN(cat(" ", head, fPE(value, 11, 4), fX(3), "Node =", fI(d.grid, 8), " ", pad(component_text(d.comp), 8), fX(2), tail));
}

// What is known of a column before its reduction.  The scan of the rows
// above the diagonal, and the operation terms of a column with interface
// rows, are taken when the column is read (on any thread); the rest in
// column order.
struct ColInfo {
  ScanAbove above;
  int64_t terms = 0;       // multiply-adds of its reduction
  int32_t hs = 0, he = 0;  // longest zero run of the original column
  double S = 0.0;          // diagonal sum up to and including this column
  bool unch = false;       // nothing above the diagonal: left as it is
  bool zero = false;       // zero diagonal replaced
};

// The multiply-adds of the reduction of column j (top row m) with no
// interface row: over the columns i of rows m < i < j, min(h(i), i - m),
// the height of i less the rows it reaches above m.  The heights come from
// prefix sums, the rows above m from counts and sums of the top rows of
// the columns passed (a Fenwick tree by top row): log n a column, not a
// loop over its height.  Columns are passed in order.
class ReductionTerms {
 public:
  explicit ReductionTerms(const BlkPlan& p_)
      : p(p_), cnt(static_cast<size_t>(p_.neq) + 1, 0), sum(static_cast<size_t>(p_.neq) + 1, 0) {}

  int64_t pass(int32_t j) {
    const int32_t m = j - p.h(j);
    int64_t c = 0, s = 0;  // columns before j whose top is above row m
    for (int64_t k = m - 1; k > 0; k &= k - 1) {
      c += cnt[k];
      s += sum[k];
    }
    for (int64_t k = m; k <= p.neq; k += k & -k) {
      ++cnt[k];
      sum[k] += m;
    }
    // Of those, columns 1..m all reach above row m (or to it): their
    // rows above it in closed form, from the sum of their tops.
    const int64_t mm = m;
    const int64_t tops_to_m = mm * (mm + 1) / 2 - heights(m);
    const int64_t above = (mm * c - s) - (mm * mm - tops_to_m);
    return heights(j - 1) - heights(m) - above;
  }

 private:
  const BlkPlan& p;
  std::vector<int64_t> cnt, sum;
  // Sum of the heights of columns 1..k.
  int64_t heights(int32_t k) const { return k >= 1 ? static_cast<int64_t>(p.maxa[k - 1]) - k : 0; }
};

// The factorisation's caller: the blocks of the plan are its chunks.  A
// block the store holds in memory is read and written in place; the others
// are read into slot 0 and their factor built in slot 1, which goes back
// to the block's file once the block is done.
class Fac final : public TileHooks {
 public:
  Fac(const BlkPlan& p_, const BlkIO& io_, const FacOpt& o_, int32_t* hole_, double* D_, double* b, int32_t& n_,
      FacRep& r_)
      : p(p_), io(io_), o(o_), hole(hole_), D(D_), buf{b, b + p_.lblock}, negpiv(n_), rep(r_), interior_terms(p_) {}

  void run();

  void fetch(int32_t m) override {
    if (mem_at[m]) return;
    const std::lock_guard<std::mutex> one(io_lock);
    transfer(false, m, buf[0]);
  }

  const double* column_in(int32_t j) override {
    const double* c = in_at(j);
    const int32_t m = j - p.h(j);
    ColInfo& ci = info[j];
    ci.above = scan_above(c, m, j);
    if (ieq < j) ci.terms = interface_reduction_terms(j, m);
    return c;
  }

  void prepare(int32_t j, double& diag) override {
    ColInfo& ci = info[j];
    const int32_t h = p.h(j);
    const int64_t terms = interior_terms.pass(j);
    if (!(ieq < j)) ci.terms = terms;
    if (j == 1) rep.amax = rep.amin = rep.dmax = rep.dmin = diag;
    D[j - 1] = diag;
    ci.zero = false;
    if (o.mode == 1 && diag == 0.0 && j < ieq) {
      ++rep.nzero;
      ci.zero = true;
      const double v = S / j > 0.0 ? 1.0e-4 * S / j : 1.0;
      diag = v;
      D[j - 1] = v;
    }
    rep.sky += h + 1;
    const Scan sc = with_diagonal(ci.above, diag, j);
    rep.nzb += sc.nz;
    ci.hs = sc.hs;
    ci.he = sc.he;
    ci.unch = ci.hs == j - h && ci.he >= j - 1;
    if (!ci.unch) {
      S += D[j - 1];
      const double a = D[j - 1];
      extremes(a, j, rep.amin, rep.eamin, rep.amax, rep.eamax);
      colops += 2.0 * static_cast<double>(ci.terms) + (h >= 1 ? 4.0 * h : 0.0);
    }
    ci.S = S;
  }

  bool pivot(int32_t j, double& d) override {
    // The messages wait for a transfer under way: a failed one ends the run
    // (listing closed) on its thread.
    const std::lock_guard<std::mutex> one(io_lock);
    if (transfer_failed) return false;
    const ColInfo& ci = info[j];
    progress(j, ci);
    // The column's diagonal before its reduction is still in D.
    const double a0 = D[j - 1];
    D[j - 1] = d;
    // The run's end is raised on the caller's thread.
    if (!std::isfinite(d)) {
      nonfinite_at = j;
      return false;
    }
    const bool reduced = !ci.unch;
    if (reduced && p.h(j) >= 1 && o.mode == 1) diagonal_extremes(j);
    if (reduced) {
      const double q = std::fabs(d / (a0 == 0.0 ? 1.0 : a0));
      if (o.mode == 1 && q < 1.8e-12) {
        if (o.ierr == 0) {
          pivmsg(HFATAL, d, j, TABORT);
          CONLIN("");
          return false;
        }
        pivmsg(HFATAL, d, j, TBAD);
        CONLIN("");
        d = ci.S / j > 0.0 ? 1.0e-4 * ci.S / j : 1.0;
        D[j - 1] = d;
      } else if (o.mode == 1 && q < 1.5e-8) {
        ++rep.nsmall;
        if (d < 0.0) ++negpiv;  // a small negative pivot is still negative
        pivmsg(HWARN, d, j, TBAD);
      } else if (q >= 1.5e-8 && d < 0.0) {
        if (o.mode == 1) ++negpiv;
        if (o.irep == 1) pivmsg(HWARN, d, j, TNEG);
      }
    } else if (o.mode == 1 && d < 0.0) {
      // A column with nothing above its diagonal keeps its value, and a
      // negative one there is a negative pivot all the same.
      ++negpiv;
      if (o.irep == 1) pivmsg(HWARN, d, j, TNEG);
    }
    return true;
  }

  double* column_out(int32_t j) override { return out_at(j); }

  // The closing scans: each column's zero run (the original one for a
  // column left as it is) and its non-zero words; the interface's
  // condensed diagonal.
  void written(int32_t j0, int32_t j1) override {
    int64_t nz = 0;
    for (int32_t j = j0; j <= j1; ++j) {
      const ColInfo& ci = info[j];
      const int32_t h = p.h(j);
      const double* c = out_at(j);
      const Scan sc = scan(c, j - h, j);
      int32_t* hl = hole + 2 * static_cast<int64_t>(j - 1);
      hl[0] = ci.unch ? ci.hs : sc.hs;
      hl[1] = ci.unch ? ci.he : sc.he;
      nz += sc.nz;
      if (j >= ieq) D[j - 1] = c[h];
    }
    nza.fetch_add(nz, std::memory_order_relaxed);
  }

  void flush(int32_t m) override {
    for (int32_t j = p.first(m); j <= p.last(m); ++j) {
      if (!info[j].unch) sim_col(j, info[j], out_at(j));
      sim_after(j);
    }
    if (mem_at[m]) return;
    // Blocks are whole columns: the words past the last one are padding.
    const int64_t used = p.maxa[p.last(m) - 1] - static_cast<int64_t>(p.pos[m - 1]);
    std::fill(buf[1] + used, buf[1] + p.lblock, 0.0);
    const std::lock_guard<std::mutex> one(io_lock);
    transfer(true, m, buf[1]);
  }

 private:
  const BlkPlan& p;
  const BlkIO& io;
  const FacOpt& o;
  int32_t* hole;
  double* D;
  double* buf[2];
  int32_t& negpiv;
  FacRep& rep;

  std::vector<double*> mem_at;  // [b]: block b in the store's memory, else nullptr
  std::vector<int32_t> colblk;  // [j]: block of column j
  std::vector<ColInfo> info;    // [j]
  ReductionTerms interior_terms;
  int32_t ieq = 0;
  int32_t ksim = 1;  // current block and other slot of the two-slot policy
  int32_t soth = 0;
  double S = 0.0;
  double colops = 0.0;
  std::atomic<int64_t> nza{0};
  // A fetch and a flush may come at once on two threads: the store takes
  // one transfer at a time, and the pivot messages wait for it.
  std::mutex io_lock;
  bool transfer_failed = false;  // under io_lock: the run has ended on a transfer

  void transfer(bool write, int32_t m, double* a) {
    try {
      if (write)
        io.wr(io.ctx, o.file1 + m - 1, a, p.lblock);
      else
        io.rd(io.ctx, o.file1 + m - 1, a, p.lblock);
    } catch (...) {
      transfer_failed = true;
      throw;
    }
  }
  int32_t nonfinite_at = 0;  // a non-finite pivot stopped the run here

  const double* in_at(int32_t j) const {
    const int32_t b = colblk[j];
    return (mem_at[b] ? mem_at[b] : buf[0]) + p.topidx(j, b);
  }
  double* out_at(int32_t j) const {
    const int32_t b = colblk[j];
    return (mem_at[b] ? mem_at[b] : buf[1]) + p.topidx(j, b);
  }

  void progress(int32_t j, const ColInfo& ci) {
    if (o.iprog == 1) progress_line('+', "DECOMP", j, p.neq);
    if (ci.zero) {
      pivmsg(HWARN, 0.0, j, TREMOV);
      CONLIN("");
    }
  }

  // The pivot's extremes and the largest ratio to the pivot before it.
  void diagonal_extremes(int32_t j) {
    const double d = D[j - 1];
    extremes(d, j, rep.dmin, rep.edmin, rep.dmax, rep.edmax);
    if (d != 0.0 && j > 1 && std::fabs(D[j - 2] / d) > rep.ratio) {
      rep.ratio = std::fabs(D[j - 2] / d);
      rep.eratio = j;
    }
  }

  [[noreturn]] void nonfinite_pivot(int32_t j) {
    PTIME(29, 2);
    nonfinite_error(cat("the pivot of ", equation_place(j)));
  }

  // The two-slot policy's block transfers after column j: the read of the
  // next block at the link column and the write at the block end.
  void sim_after(int32_t j) {
    if (j == p.lnk[ksim - 1] && ksim < p.nblk) {
      soth = 0;
      ++rep.nio;
    }
    if (j == p.last(ksim)) {
      ++rep.nio;
      if (ksim < p.nblk) {
        soth = ksim;
        ++ksim;
      }
    }
  }

  // Does any row of a..z survive the zero runs [h1, h2] and [x1, x2]?
  static bool survives(int32_t a, int32_t z, int32_t h1, int32_t h2, int32_t x1, int32_t x2) {
    if (h1 > x1) {
      std::swap(h1, x1);
      std::swap(h2, x2);
    }
    int32_t r = a;
    if (h1 <= h2 && h1 <= r) r = std::max(r, h2 + 1);
    if (x1 <= x2 && x1 <= r) r = std::max(r, x2 + 1);
    if (h1 <= h2 && h1 <= r) r = std::max(r, h2 + 1);
    return r <= z;
  }

  // Slot-search reads of the two-slot policy for column j (its factor c,
  // row r at c[r - m]): rows i of blocks the slots do not hold, whose common
  // rows survive both zero runs; the column's zero run shrinks from the top
  // as fill-in arises.  A term is non-zero after its division exactly when
  // it was before, so the factor tells where fill-in arose.
  void sim_col(int32_t j, const ColInfo& ci, const double* c) {
    const int32_t m = j - p.h(j), k = ksim;
    if (m + 1 > j - 1) return;
    const int32_t b0 = colblk[m + 1];
    if (b0 == k || (b0 == k - 1 && soth == k - 1)) return;
    int32_t hs = ci.hs, he = ci.he;
    for (int32_t i = m + 1; i <= j - 1; ++i) {
      const int32_t b = colblk[i];
      const int32_t n = std::min(p.h(i), i - m);
      const int32_t cc = (ieq < j && i > ieq) ? n - (i - ieq) : n;
      if (cc > 0 && b != k && b != soth &&
          survives(i - n, i - n + cc - 1, hole[2 * (i - 1)], hole[2 * (i - 1) + 1], hs, he)) {
        ++rep.nio;
        soth = b;
      }
      if (hs <= i && i <= he && c[i - m] != 0.0) hs = i + 1;
    }
  }

  // Multiply-adds of the reduction of column j (top row m) when it has
  // interface rows: theirs take the updates of the interior steps only.
  int64_t interface_reduction_terms(int32_t j, int32_t m) const {
    int64_t s2 = 0;
    for (int32_t i = m + 1; i <= j - 1; ++i) {
      const int32_t n = std::min(p.h(i), i - m);
      const int32_t c = i > ieq ? n - (i - ieq) : n;
      if (c > 0) s2 += c;
    }
    return s2;
  }
};

void Fac::run() {
  const int32_t neq = p.neq;
  ieq = o.ieqint;
  colblk.assign(static_cast<size_t>(neq) + 1, 0);
  for (int32_t k = 1; k <= p.nblk; ++k)
    for (int32_t j = p.first(k); j <= p.last(k); ++j) colblk[j] = k;
  mem_at.assign(static_cast<size_t>(p.nblk) + 1, nullptr);
  bool all_in_memory = true;
  for (int32_t k = 1; k <= p.nblk; ++k) {
    mem_at[k] = io.in_memory(o.file1 + k - 1, p.lblock);
    all_in_memory = all_in_memory && mem_at[k];
  }
  info.assign(static_cast<size_t>(neq) + 1, ColInfo{});
  rep.nio = 1;
  if (o.iprog == 1)
    CONLIN("");
  else
    CONLIN(" DECOMP");
  if (o.mode == 1) negpiv = 0;

  TileProblem tp;
  tp.neq = neq;
  tp.maxa = p.maxa;
  tp.ieq = std::max(1, ieq);  // below 1 as 1: no interior equation
  tp.nchunk = p.nblk;
  tp.chunk_last = p.lst.data();
  tp.chunks_in_memory = all_in_memory;
  if (!factor_in_tiles(tp, *this)) {
    if (nonfinite_at > 0) nonfinite_pivot(nonfinite_at);
    PTIME(29, 2);
    ENDRUN(true);
  }
  rep.nza = nza.load();
  // The interface has no pivots: its figures once it is condensed.
  for (int32_t j = std::max(1, ieq); j <= neq; ++j) {
    const ColInfo& ci = info[j];
    progress(j, ci);
    if (!std::isfinite(D[j - 1])) nonfinite_pivot(j);
    if (!ci.unch && p.h(j) >= 1 && o.mode == 1) diagonal_extremes(j);
  }
  io.wr(io.ctx, o.dfile, D, neq);
  rep.ops = static_cast<double>(p.lblock) * static_cast<double>(rep.nio) + colops + neq;
}

}  // namespace

void factor_skyline(const BlkPlan& p, const BlkIO& io, const FacOpt& opt, int32_t* hole, double* D, double* buf,
            int32_t& negpiv, FacRep& rep) {
  rep = FacRep{};
  Fac f(p, io, opt, hole, D, buf, negpiv, rep);
  f.run();
}

void DECOMP(int32_t* MAXA, int32_t* HOLE, double* D, double* BUF, int MODE, int32_t NEQ, int32_t IEQINT,
            int32_t NBLK, int64_t LBLOCK, int32_t& NEGPIV, int IPROG, int IREP, int IERR) {
  const int phase = MODE == 1 ? 29 : 39;
  PTIME(phase, 1);
  BlkPlan p;
  read_block_plan("DECOMP", MAXA, NEQ, NBLK, LBLOCK, p);
  FacOpt o;
  o.mode = MODE;
  o.ieqint = IEQINT;
  o.iprog = IPROG;
  o.irep = IREP;
  o.ierr = IERR;
  o.file1 = MODE == 1 ? 1 : NBLK + 1;
  o.dfile = MODE == 1 ? 2 * NBLK + 1 : 2 * NBLK + 2;
  BlkIO io = disk_block_io();
  FacRep r;
  factor_skyline(p, io, o, HOLE, D, BUF, NEGPIV, r);
  PTIME(phase, 2);
  if (MODE != 1 || IREP != 1) return;

  const double real = last_phase_time();
  auto pct = [&](int64_t n) { return r.sky > 0 ? 100.0 * static_cast<double>(n) / static_cast<double>(r.sky) : 0.0; };
  auto line = [](const std::string& s) {
    int l;
    PAGEHD(1, l);
    LSTLIN(s);
  };
  const std::string x14 = fX(14);
  line("");
  line("");
  line("");
  line(cat(x14, "SYSTEM DECOMPOSITION REPORT"));
  line(cat(x14, std::string(27, '-')));
  line("");
  line(cat(x14, "Skyline matrix (words)        =", fI(r.sky, 12)));
  line(cat(x14, "Initial matrix filling    (%) =", fF(pct(r.nzb), 12, 1)));
  line(cat(x14, "Decomposed matrix filling (%) =", fF(pct(r.nza), 12, 1)));
  line("");
  line(cat(x14, "Number of zero     PIVOTS     =", fI(r.nzero, 12)));
  line(cat(x14, "Number of small    PIVOTS     =", fI(r.nsmall, 12)));
  line(cat(x14, "Number of negative PIVOTS     =", fI(NEGPIV, 12)));
  line(cat(x14, "Number of I/O operations      =", fI(r.nio, 12)));
  line("");
  line(cat(x14, "CPU  decomposition time       =", fPE(PTLCPU(), 12, 4)));
  line(cat(x14, "REAL decomposition time       =", fPE(real, 12, 4)));
  line(cat(x14, "Decomposition speed (MFLOPS)  =", fPE(real > 0.0 ? r.ops / real / 1.0e6 : 0.0, 12, 4)));
  line("");
  line(cat(x14, "Diagonal elements before decomposition"));
  line(cat(x14, "Amax(", fI(r.eamax, 8), ") =", fPE(r.amax, 11, 4)));
  line(cat(x14, "Amin(", fI(r.eamin, 8), ") =", fPE(r.amin, 11, 4)));
  line("");
  line(cat(x14, "Diagonal elements after decomposition"));
  line(cat(x14, "Dmax(", fI(r.edmax, 8), ") =", fPE(r.dmax, 11, 4)));
  line(cat(x14, "Dmin(", fI(r.edmin, 8), ") =", fPE(r.dmin, 11, 4)));
  line("");
  line(cat(x14, "Maximal difference between diagonal elements"));
  const int32_t kr = r.eratio;
  line(cat(x14, "Diag(", fI(kr - 1, 8), ") =", fPE(kr > 1 ? D[kr - 2] : 0.0, 11, 4)));
  line(cat(x14, "Diag(", fI(kr, 8), ") =", fPE(D[kr - 1], 11, 4)));

  // An indefinite stiffness (a mechanism, a negative modulus) gives a static
  // answer that means nothing: the run says so and does not end clean.
  const int sol = CTL.SOL;
  const bool modal = sol == 2 || sol == 5 || sol == 6 || sol == 8 || sol == 9;
  if (NEGPIV > 0 && !modal) {
    BOTHLN(cat(" WARNING : Stiffness matrix is not positive definite:", fI(NEGPIV, 8), " negative pivots"));
    mark_run_failed();
  }
}

}  // namespace zek
