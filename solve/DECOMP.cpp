#include "solve/DECOMP.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <cmath>
#include <deque>
#include <functional>
#include <memory>
#include <new>
#include <numeric>
#include <string>
#include <vector>

#include "common/CONTROL.h"
#include "common/EDIT.h"
#include "common/EQNREC.h"
#include "common/FINITE.h"
#include "common/LISTING.h"
#include "common/OPNFIL.h"
#include "common/PTIME.h"
#include "common/STOP.h"
#include "common/THREADS.h"
#include "solve/SKYKER.h"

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

// Panel limits: at most NBMAX columns (NBWIDE when the rows above the
// panel number KWIDE or more), and an external part (the rows above the
// panel times its width) of at most panel_budget() words.  Wide panels pay
// for packing the factor rows above them once for many columns; the
// external part is read once per six rows of the factor, so it is kept
// within half the last-level cache, which every thread shares.  Short
// profiles keep the narrow panels: their packing is cheap, and the rounding
// of small models stays where it was.
constexpr int32_t NBMAX = 64, NBWIDE = 128, KWIDE = 1024;

int64_t panel_budget() {
  static const int64_t words = [] {
    const int64_t llc = cache_bytes(3) > 0 ? cache_bytes(3) : 4 * cache_bytes(2);
    return std::clamp<int64_t>(llc / 16, 40000, 4000000);
  }();
  return words;
}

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

// One pass over a column (rows m..j, a[0] row m): its non-zero terms, the
// first non-zero row above the diagonal (j when none) and the longest zero
// run as FNDHOL finds it.
struct Scan {
  int64_t nz = 0;
  int32_t first = 0, hs = 0, he = 0;
};

// The same pass in two steps: the rows above the diagonal (m..j-1), which
// may be taken before the diagonal is settled, then the diagonal.  The
// zero runs of rows m..j-1, with first and bs as row numbers.
struct ScanAbove : ZeroRuns {};

ScanAbove scan_above(const double* a, int32_t m, int32_t j) {
  ScanAbove s{scan_zero_runs(a, j - m)};
  s.first += m;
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
  s.first = u.first;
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

// Buffers of the panel, aligned to cache lines.  They grow uncleared: a
// large one is then touched first by the threads that fill it, not
// cleared whole on the panel's thread.
struct ABuf {
  std::unique_ptr<double[]> v;
  size_t cap = 0;
  double* p = nullptr;
  double* zero(size_t n) {
    get(n);
    std::fill(p, p + n, 0.0);
    return p;
  }
  // The same without clearing: for buffers written whole before use (what
  // a smaller one held is not kept when it grows).
  double* get(size_t n) {
    if (cap < n + 8) {
      v.reset();
      cap = 0;
      v.reset(new double[n + 8]);
      cap = n + 8;
    }
    p = v.get() + ((8 - (reinterpret_cast<uintptr_t>(v.get()) / 8) % 8) % 8);
    return p;
  }
};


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

// What the pre-pass finds in a column before it is reduced.
struct ColInfo {
  int32_t m = 0, h = 0;   // top row, height above the diagonal
  int32_t hs = 0, he = 0; // longest zero run of the original column
  int32_t etop = 0;       // first non-zero row above the diagonal (j when none)
  bool unch = false;      // nothing above the diagonal: left as it is
  bool zero = false;      // zero diagonal replaced
  double a0 = 0.0;        // diagonal before the reduction
  double S = 0.0;         // diagonal sum up to and including this column
};

struct Fac {
  const BlkPlan& p;
  const BlkIO& io;
  const FacOpt& o;
  int32_t* hole;
  double* D;
  double* buf[2];
  int32_t& negpiv;
  FacRep& rep;

  // Blocks the store holds in memory are worked on where they are; the
  // others pass through two slots paged on demand, and a slot written to
  // goes back to its file before it is reused.
  std::vector<double*> mem_at;  // [b]: block b in the store's memory, else nullptr
  struct Slot {
    int32_t blk = 0;
    bool dirty = false;
    uint64_t used = 0;
  } sl[2];
  uint64_t clock = 0;
  std::vector<int32_t> colblk;  // [j]: block of column j

  int32_t ieq = 0;
  bool cross = false;  // some block reaches rows two or more blocks back
  int32_t ksim = 1;    // current block and other slot of the two-slot policy
  int32_t soth = 0;
  double S = 0.0;
  double colops = 0.0;
  std::vector<int32_t> ltop;  // [j]: first non-zero row of factored column j

  // Panel work space.
  std::vector<ColInfo> info;
  ABuf Wb, Vb, Tb, Ab;
  std::vector<double> Lr, sext;
  std::vector<int32_t> pi, pinv, mg;
  std::vector<double*> colptr;

  Fac(const BlkPlan& p_, const BlkIO& io_, const FacOpt& o_, int32_t* hole_, double* D_, double* b, int32_t& n_,
      FacRep& r_)
      : p(p_), io(io_), o(o_), hole(hole_), D(D_), buf{b, b + p_.lblock}, negpiv(n_), rep(r_) {}

  int32_t h(int32_t j) const { return p.h(j); }

  double* page(int32_t b, int32_t pin) {
    if (double* m = mem_at[b]) return m;
    for (int s = 0; s < 2; ++s)
      if (sl[s].blk == b) {
        sl[s].used = ++clock;
        return buf[s];
      }
    int v = -1;
    for (int s = 0; s < 2; ++s) {
      if (sl[s].blk == pin && pin != 0) continue;
      if (v < 0 || sl[s].blk == 0 || (sl[v].blk != 0 && sl[s].used < sl[v].used)) v = s;
    }
    if (v < 0) EXSTOP("DECOMP");
    if (sl[v].dirty) io.wr(io.ctx, o.file1 + sl[v].blk - 1, buf[v], p.lblock);
    io.rd(io.ctx, o.file1 + b - 1, buf[v], p.lblock);
    sl[v] = {b, false, ++clock};
    return buf[v];
  }

  // Column j from its top row (row r at [r - m_j]), its block made resident
  // without evicting block pin; write marks the block changed.
  double* col(int32_t j, int32_t pin = 0, bool write = false) {
    const int32_t b = colblk[j];
    double* base = page(b, pin);
    if (write && !mem_at[b]) sl[base == buf[0] ? 0 : 1].dirty = true;
    return base + p.topidx(j, b);
  }

  void flush() {
    for (int s = 0; s < 2; ++s)
      if (sl[s].dirty) {
        io.wr(io.ctx, o.file1 + sl[s].blk - 1, buf[s], p.lblock);
        sl[s].dirty = false;
      }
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

  // Slot-search reads of the two-slot policy for column j: rows i of
  // blocks the slots do not hold, whose common rows survive both zero runs;
  // the column's zero run shrinks from the top as fill-in arises.  u(i) is
  // the reduced term of row i before the division.
  template <class U>
  void sim_col(int32_t j, const ColInfo& ci, U u) {
    const int32_t m = ci.m, k = ksim;
    if (m + 1 > j - 1) return;
    const int32_t b0 = colblk[m + 1];
    if (b0 == k || (b0 == k - 1 && soth == k - 1)) return;
    int32_t hs = ci.hs, he = ci.he;
    for (int32_t i = m + 1; i <= j - 1; ++i) {
      const int32_t b = colblk[i];
      const int32_t n = std::min(h(i), i - m);
      const int32_t c = (ieq < j && i > ieq) ? n - (i - ieq) : n;
      if (c > 0 && b != k && b != soth &&
          survives(i - n, i - n + c - 1, hole[2 * (i - 1)], hole[2 * (i - 1) + 1], hs, he)) {
        ++rep.nio;
        soth = b;
      }
      if (hs <= i && i <= he && u(i) != 0.0) hs = i + 1;
    }
  }

  // Multiply-adds of the reduction of column j (top row m).
  int64_t reduction_terms(int32_t j, int32_t m) const {
    int64_t s2 = 0;
    const int32_t* maxa = p.maxa;
    if (!(ieq < j)) {  // no interface row: a loop the compiler vectorises
      for (int32_t i = m + 1; i <= j - 1; ++i) s2 += std::max(0, std::min(maxa[i - 1] - maxa[i - 2] - 1, i - m));
      return s2;
    }
    for (int32_t i = m + 1; i <= j - 1; ++i) {
      const int32_t hi = maxa[i - 1] - maxa[i - 2] - 1;
      const int32_t n = std::min(hi, i - m);
      const int32_t c = (ieq < j && i > ieq) ? n - (i - ieq) : n;
      if (c > 0) s2 += c;
    }
    return s2;
  }

  // What a column's pre-pass finds without the running sums: the rows
  // above its diagonal and its operation terms.  Columns of one panel take
  // it on any thread.
  struct PrePass {
    ScanAbove above;
    int64_t terms = 0;
  };
  std::vector<PrePass> pre;
  bool panel_fixed = false;  // the panel's columns stay where they are
  PrePass pre_pass(int32_t j) { return pre_pass_at(j, col(j)); }
  PrePass pre_pass_at(int32_t j, const double* c) const {
    const int32_t m = j - h(j);
    return {scan_above(c, m, j), reduction_terms(j, m)};
  }

  static int32_t first_nonzero(const double* c, int32_t m, int32_t j) {
    int32_t r = m;
    while (r < j && c[r - m] == 0.0) ++r;
    return r;
  }

  // Steps before the reduction: diagonal, zero diagonal, word counts, zero
  // run, sums and statistics of the original diagonal, in column order.
  void prep(int32_t j, ColInfo& ci, const PrePass& pp) {
    double* c = col(j, 0, true);
    ci.h = h(j);
    ci.m = j - ci.h;
    double& diag = c[ci.h];
    D[j - 1] = diag;
    ci.zero = false;
    if (o.mode == 1 && diag == 0.0 && j < ieq) {
      ++rep.nzero;
      ci.zero = true;
      const double v = S / j > 0.0 ? 1.0e-4 * S / j : 1.0;
      diag = v;
      D[j - 1] = v;
    }
    rep.sky += ci.h + 1;
    const Scan sc = with_diagonal(pp.above, diag, j);
    rep.nzb += sc.nz;
    ci.hs = sc.hs;
    ci.he = sc.he;
    ci.unch = ci.hs == ci.m && ci.he >= j - 1;
    ci.etop = sc.first;
    if (!ci.unch) {
      S += D[j - 1];
      const double a = D[j - 1];
      extremes(a, j, rep.amin, rep.eamin, rep.amax, rep.eamax);
      ci.a0 = a;
      colops += 2.0 * static_cast<double>(pp.terms) + (ci.h >= 1 ? 4.0 * ci.h : 0.0);
    }
    ci.S = S;
  }

  // The pre-pass of columns j0..j1 into info: the scans over threads when
  // the columns stay where they are meanwhile (one block, or blocks in
  // memory), then the running sums in column order.
  // The closing scans of the last panel, when deferred, wait for the
  // next panel's pre-pass: the two share one set of tasks when the columns
  // of both stay where they are meanwhile.
  // With scanned, pre holds the scans already (taken while the panel
  // before was reduced), and the closing scans wait longer, for this
  // panel's look-ahead, when their columns stay put.
  void pre_panel(int32_t j0, int32_t j1, bool scanned) {
    const int32_t nb = j1 - j0 + 1;
    pre.resize(nb);
    const bool fixed = columns_stay(j0, j1);
    panel_fixed = fixed;
    if (scanned) {
      if (close1 >= close0 && !columns_stay_put(close0, close1)) close_pending();
    } else if (fixed && nb > 1 && close1 >= close0 && columns_stay(close0, j1)) {
      const int32_t ncl = ready_closes();
      colptr.resize(nb);
      for (int32_t q = 0; q < nb; ++q) colptr[q] = col(j0 + q);
      parallel_for(ncl + nb, [&](int64_t q) {
        if (q < ncl) {
          close_one(q);
          return;
        }
        q -= ncl;
        pre[q] = pre_pass_at(j0 + static_cast<int32_t>(q), colptr[q]);
      });
      closes_done();
    } else if (fixed && nb > 1) {
      close_pending();
      colptr.resize(nb);
      for (int32_t q = 0; q < nb; ++q) colptr[q] = col(j0 + q);
      parallel_for(nb, [&](int64_t q) { pre[q] = pre_pass_at(j0 + static_cast<int32_t>(q), colptr[q]); });
    } else {
      close_pending();
      for (int32_t q = 0; q < nb; ++q) pre[q] = pre_pass(j0 + q);
    }
    for (int32_t q = 0; q < nb; ++q) prep(j0 + q, info[q], pre[q]);
  }

  // Columns a..b stay at their places while their block is resident: one
  // block (nothing else paged meanwhile), or blocks held in memory.
  bool columns_stay(int32_t a, int32_t b) const { return colblk[a] == colblk[b] || blocks_in_memory(a, b); }
  // Columns a..b stay at their places whatever is paged: their blocks are
  // held in memory, or the store has one block only.
  bool columns_stay_put(int32_t a, int32_t b) const { return p.nblk == 1 || blocks_in_memory(a, b); }
  bool blocks_in_memory(int32_t a, int32_t b) const {
    for (int32_t k = colblk[a]; k <= colblk[b]; ++k)
      if (!mem_at[k]) return false;
    return true;
  }

  // The closing scans that wait, over threads; the counts are whole
  // numbers, so their sum does not depend on the order.
  void close_pending() {
    if (close1 < close0) return;
    parallel_for(ready_closes(), [&](int64_t q) { close_one(q); });
    closes_done();
  }

  void progress(int32_t j, const ColInfo& ci) {
    if (o.iprog == 1) progress_line('+', "DECOMP", j, p.neq);
    if (ci.zero) {
      pivmsg(HWARN, 0.0, j, TREMOV);
      CONLIN("");
    }
  }

  // Diagonal statistics, pivot tests and the column's closing figures.
  // With defer the top row is found by put_off_closes and the rest of the
  // closing scan (hole, words after) waits for close_one.
  void finish(int32_t j, const ColInfo& ci, double* c, bool reduced, bool hasdiag, bool defer = false) {
    double& diag = c[ci.h];
    if (!std::isfinite(D[j - 1])) {
      PTIME(29, 2);
      nonfinite_error(cat("the pivot of ", equation_place(j)));
    }
    if (reduced && hasdiag && o.mode == 1) {
      const double d = D[j - 1];
      extremes(d, j, rep.dmin, rep.edmin, rep.dmax, rep.edmax);
      if (d != 0.0 && j > 1 && std::fabs(D[j - 2] / d) > rep.ratio) {
        rep.ratio = std::fabs(D[j - 2] / d);
        rep.eratio = j;
      }
    }
    if (reduced && j < ieq) {
      const double d = D[j - 1];
      const double q = std::fabs(d / (ci.a0 == 0.0 ? 1.0 : ci.a0));
      if (o.mode == 1 && q < 1.8e-12) {
        if (o.ierr == 0) {
          pivmsg(HFATAL, d, j, TABORT);
          CONLIN("");
          PTIME(29, 2);
          ENDRUN(true);
        }
        pivmsg(HFATAL, d, j, TBAD);
        CONLIN("");
        const double v = ci.S / j > 0.0 ? 1.0e-4 * ci.S / j : 1.0;
        D[j - 1] = v;
        diag = v;
      } else if (o.mode == 1 && q < 1.5e-8) {
        ++rep.nsmall;
        if (d < 0.0) ++negpiv;  // a small negative pivot is still negative
        pivmsg(HWARN, d, j, TBAD);
      } else if (q >= 1.5e-8 && d < 0.0) {
        if (o.mode == 1) ++negpiv;
        if (o.irep == 1) pivmsg(HWARN, d, j, TNEG);
      }
    } else if (!reduced && o.mode == 1 && j < ieq && D[j - 1] < 0.0) {
      // A column with nothing above its diagonal keeps its value, and a
      // negative one there is a negative pivot all the same.
      ++negpiv;
      if (o.irep == 1) pivmsg(HWARN, D[j - 1], j, TNEG);
    }
    if (!defer) {
      const Scan sc = close_column(j, ci, c);
      ltop[j] = ci.unch ? j : sc.first;
      rep.nza += sc.nz;
    }
  }

  // The closing scan of column j: its zero run into hole; its non-zero
  // words and first non-zero row are in the scan returned.
  Scan close_column(int32_t j, const ColInfo& ci, const double* c) {
    const bool reduced = !ci.unch;
    int32_t* hl = hole + 2 * static_cast<int64_t>(j - 1);
    const Scan sc = scan(c, ci.m, j);
    hl[0] = reduced ? sc.hs : ci.hs;
    hl[1] = reduced ? sc.he : ci.he;
    return sc;
  }

  // Columns close0..close1, whose closing scans wait: their first non-zero
  // rows are found when the scans are put off (the next panel's tiles want
  // them), the rest by tasks, close_one(q) for column close0 + q once
  // ready_closes has pointed at them; closes_done counts their words.
  std::vector<ColInfo> close_info;
  std::vector<int64_t> closed_nz;
  std::vector<double*> closeptr;
  int32_t close0 = 1, close1 = 0;
  bool closes_in_job = false;  // the look-ahead job takes them
  void put_off_closes(int32_t j0, int32_t j1) {
    for (int32_t j = j0; j <= j1; ++j) {
      // Rows above a column's first non-zero stay zero through its
      // reduction (a non-finite term there would have stopped the run at
      // its pivot), so the search starts there.
      const ColInfo& ci = info[j - j0];
      ltop[j] = ci.unch ? j : first_nonzero(col(j) + (ci.etop - ci.m), ci.etop, j);
    }
    close_info.assign(info.begin(), info.begin() + (j1 - j0 + 1));
    close0 = j0;
    close1 = j1;
  }
  int32_t ready_closes() {
    const int32_t n = std::max(0, close1 - close0 + 1);
    closeptr.resize(n);
    for (int32_t q = 0; q < n; ++q) closeptr[q] = col(close0 + q);
    closed_nz.assign(n, 0);
    return n;
  }
  void close_one(int64_t q) { closed_nz[q] = close_column(close0 + static_cast<int32_t>(q), close_info[q], closeptr[q]).nz; }
  void closes_done() {
    for (int64_t n : closed_nz) rep.nza += n;
    closed_nz.clear();
    close1 = close0 - 1;
  }

  // Rows r0..r1 of a reduced column (top row m) divided by their pivots
  // (a zero pivot leaves its row), and the sum of each row's terms before
  // and after, which the diagonal loses.
  double divide_by_pivots(double* c, int32_t m, int32_t r0, int32_t r1) const {
    double s = 0.0;
    for (int32_t r = r0; r <= r1; ++r) {
      const double t = c[r - m];
      if (D[r - 1] != 0.0) c[r - m] = t / D[r - 1];
      s += t * c[r - m];
    }
    return s;
  }

  // An interface column, reduced a row at a time: rows of the interface
  // take only the interior rows, and nothing is divided there.
  void slow_col(int32_t j) {
    ColInfo ci;
    prep(j, ci, pre_pass(j));
    progress(j, ci);
    double* c = col(j, 0, true);
    const int32_t pin = colblk[j];
    const int32_t m = ci.m;
    if (!ci.unch) {
      for (int32_t i = m + 1; i <= j - 1; ++i) {
        const int32_t hi = h(i);
        const int32_t n = std::min(hi, i - m);
        const int32_t cc = (ieq < j && i > ieq) ? n - (i - ieq) : n;
        if (cc > 0) {
          const double* cI = col(i, pin);
          const int32_t mi = i - hi;
          c[i - m] -= DOTK(cI + (i - n - mi), c + (i - n - m), cc);
        }
      }
      sim_col(j, ci, [&](int32_t i) { return c[i - m]; });
      if (ci.h >= 1) {
        const double d = D[j - 1] - divide_by_pivots(c, m, m, std::min(j - 1, ieq - 1));
        D[j - 1] = d;
        c[ci.h] = d;
      }
    }
    finish(j, ci, c, !ci.unch, ci.h >= 1);
    sim_after(j);
  }

  // Columns j0..j1, all below the interface, with the pre-pass already done
  // into info.  The rows above the panel are reduced together in a dense
  // copy W (group-major: groups of eight columns, each group its rows one
  // after the other), the columns sorted by their first non-zero row.
  void panel(int32_t j0, int32_t j1) {
    const int32_t nb = j1 - j0 + 1;
    const int32_t ng = (nb + 7) / 8;
    const int32_t nbp = 8 * ng;
    int32_t mP = j0;
    for (int32_t jj = 0; jj < nb; ++jj) mP = std::min(mP, info[jj].etop);
    if (mP < j0) mP -= (mP - 1) % 6;  // row tiles of six at fixed rows
    const int32_t K = j0 - mP;
    const int64_t gs = static_cast<int64_t>(K + 8) * 8;  // words of one group
    sext.assign(nb, 0.0);
    pi.resize(nb);
    pinv.resize(nb);
    std::iota(pi.begin(), pi.end(), 0);
    std::stable_sort(pi.begin(), pi.end(), [&](int32_t a, int32_t b) { return info[a].etop < info[b].etop; });
    for (int32_t c = 0; c < nb; ++c) pinv[pi[c]] = c;
    double* w = nullptr;
    std::unique_ptr<BackgroundJob> ahead;  // joined at the end, or when a pivot stops the run
    auto at = [&](double* base, int32_t r, int32_t c) { return base + (c / 8) * gs + (r - mP) * 8 + c % 8; };

    if (K > 0) {
      mg.assign(ng, INT_MAX);
      for (int32_t g = 0; g < ng; ++g) mg[g] = info[pi[8 * g]].etop;
      w = Wb.get(static_cast<size_t>(gs) * ng);
      double* v = Vb.get(static_cast<size_t>(gs) * ng);
      const int64_t ts8 = static_cast<int64_t>(nbp + 6) * 8;
      double* t = Tb.zero(static_cast<size_t>(ts8) * ng);
      // A panel within one block, or in blocks held in memory, has every
      // column at a fixed place while it is resident: the copies in and out
      // then run over threads, a group of eight columns each.  When nothing
      // can page its block out meanwhile, they join the tasks of the
      // triangle solve, and so do the products below: one meeting a panel.
      const bool oneblk = panel_fixed;
      const bool fold = columns_stay_put(j0, j1);
      colptr.resize(nb);
      auto fix_columns = [&] {
        col(j0, 0, true);  // resident (trsm may have paged it out) and changed
        for (int32_t c = 0; c < nb; ++c) colptr[c] = col(j0 + pi[c]);
      };
      auto copy_in = [&](int32_t c, const double* cc) {
        const ColInfo& ci = info[pi[c]];
        if (ci.etop >= j0) return;
        double* d = at(w, ci.etop, c);
        for (int32_t r = ci.etop; r < j0; ++r, d += 8) *d = cc[r - ci.m];
      };
      // Each group is cleared by the task that fills it: cleared whole on
      // the panel's thread, it kept the other threads waiting.
      auto copy_in_group = [&](int64_t g) {
        std::fill(w + g * gs, w + (g + 1) * gs, 0.0);
        for (int32_t c = 8 * static_cast<int32_t>(g); c < std::min<int32_t>(8 * g + 8, nb); ++c) copy_in(c, colptr[c]);
      };
      // Divide by the pivots: the factor terms of the rows above the panel.
      auto copy_out = [&](int32_t c, double* cc) {
        const ColInfo& ci = info[pi[c]];
        if (ci.unch || ci.etop >= j0) return;
        const double* x = at(v, ci.etop, c);
        for (int32_t r = ci.etop; r < j0; ++r, x += 8) cc[r - ci.m] = *x;
      };
      auto copy_out_group = [&](int64_t g) {
        DIVGRP(v + g * gs, w + g * gs, D + (mP - 1), K);
        for (int32_t c = 8 * static_cast<int32_t>(g); c < std::min<int32_t>(8 * g + 8, nb); ++c) copy_out(c, colptr[c]);
      };
      // Products of the panel's columns over the rows above it, T = -V'W
      // in the same group-major form (rows: panel columns in sorted order).
      // Each task one tile of six panel columns, with a packed copy of its
      // own: tiles write apart, so any thread may take any.
      const int32_t ntile = (nb + 5) / 6;
      const size_t astride = static_cast<size_t>(6) * K + 8;
      double* abase = Ab.get(astride * std::min<int32_t>(ntile, threads()));
      std::vector<std::atomic<int32_t>>& slot = aslots(std::min<int32_t>(ntile, threads()));
      auto product_tile = [&](int64_t tix) {
        const int32_t p0 = static_cast<int32_t>(6 * tix);
        const int32_t pr = std::min(6, nb - p0);
        const int32_t top = info[pi[p0]].etop;
        if (top >= j0) return;
        int32_t omin = INT_MAX;
        for (int32_t ii = 0; ii < pr; ++ii) omin = std::min(omin, pi[p0 + ii]);
        int32_t sidx = 0;
        for (;; sidx = (sidx + 1) % static_cast<int32_t>(slot.size())) {
          int32_t freev = 0;
          if (slot[sidx].compare_exchange_strong(freev, 1)) break;
        }
        double* a = abase + astride * sidx;
        for (int32_t ii = 0; ii < 6; ++ii) {
          double* y = a + ii;
          if (ii >= pr) {
            for (int32_t r = top; r < j0; ++r, y += 6) *y = 0.0;
            continue;
          }
          const double* x = at(v, top, p0 + ii);
          for (int32_t r = top; r < j0; ++r, y += 6, x += 8) *y = *x;
        }
        for (int32_t g = 0; g < ng; ++g) {
          int32_t omax = -1;
          for (int32_t c = 8 * g; c < std::min(8 * g + 8, nb); ++c) omax = std::max(omax, pi[c]);
          if (omin > omax) continue;
          const int32_t ks = std::max(top, mg[g]);
          if (ks >= j0) continue;
          GEMRM(j0 - ks, a + (ks - top) * 6, w + g * gs + (ks - mP) * 8, 8, t + g * ts8 + p0 * 8, 8);
        }
        slot[sidx].store(0);
      };
      if (fold) {
        fix_columns();
        const PanelTasks pt{copy_in_group, copy_out_group, product_tile, ntile};
        trsm(j0, mP, K, w, gs, ng, &pt);
      } else {
        if (oneblk) {
          fix_columns();
          parallel_for(ng, copy_in_group);
        } else {
          std::fill(w, w + gs * ng, 0.0);
          for (int32_t c = 0; c < nb; ++c) copy_in(c, col(j0 + pi[c]));
        }
        trsm(j0, mP, K, w, gs, ng, nullptr);
        if (oneblk) {
          fix_columns();
          parallel_for(ng, copy_out_group);
        } else {
          for (int32_t g = 0; g < ng; ++g) DIVGRP(v + g * gs, w + g * gs, D + (mP - 1), K);
          for (int32_t c = 0; c < nb; ++c) copy_out(c, col(j0 + pi[c], 0, true));
        }
        parallel_for(ntile, product_tile);
      }
      ahead = look_ahead(j1 + 1);
      for (int32_t jj = 0; jj < nb; ++jj) {
        const ColInfo& cj = info[jj];
        if (cj.unch) continue;
        const int32_t pj = pinv[jj];
        const double* tc = t + (pj / 8) * ts8 + pj % 8;
        sext[jj] = -tc[pj * 8];
        double* cc = col(j0 + jj, 0, true);
        for (int32_t ii = std::max(cj.m - j0, 0); ii < jj; ++ii) cc[j0 + ii - cj.m] += tc[pinv[ii] * 8];
      }
    }

    // Within the panel, column by column.  Without blocks that reach two
    // or more back no column of the panel looks at the zero runs of the
    // others, and their closing scans can wait for the panel's end.
    if (K <= 0) ahead = look_ahead(j1 + 1);
    const bool defer = !cross && panel_fixed && nb > 1;
    for (int32_t jj = 0; jj < nb; ++jj) {
      const int32_t j = j0 + jj;
      const ColInfo& ci = info[jj];
      progress(j, ci);
      double* c = col(j, 0, true);
      const int32_t pin = colblk[j];
      if (!ci.unch) {
        const int32_t m = ci.m;
        for (int32_t i = std::max(m + 1, j0); i <= j - 1; ++i) {
          const int32_t hi = h(i), mi = i - hi;
          const int32_t r0 = std::max(std::max(mi, m), j0);
          if (i - r0 > 0) c[i - m] -= DOTK(col(i, pin) + (r0 - mi), c + (r0 - m), i - r0);
        }
        if (cross) {
          const int32_t cj = pinv[jj];
          sim_col(j, ci, [&](int32_t i) {
            if (i >= j0) return c[i - m];
            return (w && i >= mP) ? *at(w, i, cj) : 0.0;
          });
        }
        if (ci.h >= 1) {
          const double d = D[j - 1] - (sext[jj] + divide_by_pivots(c, m, std::max(m, j0), j - 1));
          D[j - 1] = d;
          c[ci.h] = d;
        }
      }
      finish(j, ci, c, !ci.unch, ci.h >= 1, defer);
      sim_after(j);
    }
    if (ahead) ahead->join();  // what its tasks threw comes out here
    if (closes_in_job) {
      closes_in_job = false;
      closes_done();
    }
    if (defer) put_off_closes(j0, j1);
  }

  // Rows mP..j0-1 of the panel's external part: W := L^-1 W.  Rows go in
  // tiles of six and in runs of RUNROWS rows, both at fixed rows, so each
  // sum keeps one order whatever the panel and the thread count.  Per group
  // of eight columns a tile takes one packed product over the rows above
  // its run, a sum carried in pieces as those rows become final and taken
  // off W at its run's triangle, then one over the rows of the run above it
  // and its single-row updates (the run's tiles in order).  The groups are
  // chains apart from each other; most of the work is in the carried sums,
  // which any free thread takes.
  static constexpr int32_t RUNROWS = 96;
  static int32_t run_start(int32_t i) { return i - (i - 1) % RUNROWS; }

  struct Tile {
    int32_t i0 = 0, rs = 0, full = 0, run0 = 0;  // run0: first row of its run
    bool gemm = false, packed = false;
    const double* lc[6] = {};  // factor rows (nullptr: the row takes none)
    int32_t off[6] = {}, from[6] = {};
    double* ap = nullptr;    // packed rows rs..i0-1
    int32_t fill = -1;       // fills[fill] packs them into the cache first
    const std::vector<RowStep>* uv = nullptr;  // its single-row updates: (*uv)[u0..u1)
    int64_t u0 = 0, u1 = 0;
  };
  // Work of a panel that joins its triangle solve: each group's copy in
  // before the first segment, and after the last each group's division and
  // copy out, then the tiles of T.
  struct PanelTasks {
    std::function<void(int64_t)> copy_in, copy_out, product;
    int32_t ntile = 0;
  };
  // One or two product tiles of a part taken together, so that the rows of
  // W they read are read once.
  struct Unit {
    int32_t t1, t2;  // t2 < 0: one tile
  };
  std::vector<Tile> listed;  // tiles of a segment gathered on one thread
  Tile* tiles = nullptr;     // the segment's tiles
  std::vector<RowStep> upd;
  std::vector<Unit> units;
  std::vector<int32_t> part_first, part_unit;
  // Counters of one group apart from the others': each on a cache line of
  // its own, as every thread watches them.
  struct alignas(64) Count {
    std::atomic<int32_t> v{0};
  };
  static void zero_counts(std::vector<Count>& v, int32_t n) {
    if (static_cast<int32_t>(v.size()) != n) v = std::vector<Count>(n);
    for (auto& x : v) x.v.store(0, std::memory_order_relaxed);
  }
  // Per group: steps claimed and done (copy in, the parts, copy out), and
  // the row above which its rows of W are final.
  std::vector<Count> chain_next, chain_done, front;
  Count steps_taken;  // steps done, for threads that found nothing to do
  // Cursors and a count every thread watches, each on a cache line of its
  // own.
  struct alignas(64) Shared {
    std::atomic<int64_t> v{0};
  };
  Shared sweep, groups_done, tprod_next, pack_next;
  // Per tile and group, the product over the rows above the tile's run as
  // a carried sum: the row it has reached (SUM_TAKEN once taken off W) and
  // its 6 x 8 terms.  Per part and group, a hold flag; per unit, whether
  // its tiles are packed (0 no, 1 under way, 2 yes).
  static constexpr int32_t SUM_TAKEN = INT_MAX;
  std::unique_ptr<std::atomic<int32_t>[]> sum_at, part_hold, unit_packed;
  int64_t sum_cap = 0, hold_cap = 0, packed_cap = 0;
  ABuf Sums;
  double* sums = nullptr;
  // The segment under way.
  struct Segment {
    double* w = nullptr;
    int64_t gs = 0;
    int32_t mP = 0, ng = 0, nparts = 0, copy_steps = 0, steps = 0;
    const PanelTasks *first = nullptr, *last = nullptr;
  } sg;
  ABuf Apk;
  std::vector<std::atomic<int32_t>> aslot;
  // Claim flags of n packing buffers, all free.
  std::vector<std::atomic<int32_t>>& aslots(int32_t n) {
    if (static_cast<int32_t>(aslot.size()) != n) aslot = std::vector<std::atomic<int32_t>>(n);
    for (auto& x : aslot) x.store(0);
    return aslot;
  }
  // Room for n flags in a (their values are set before use).
  static void reserve_flags(std::unique_ptr<std::atomic<int32_t>[]>& a, int64_t& cap, int64_t n) {
    if (n > cap) {
      a = std::make_unique<std::atomic<int32_t>[]>(static_cast<size_t>(n));
      cap = n;
    }
  }

  // Packed rows rs..i0-1 of a tile: six factor terms per row, zero above
  // each one's top.
  static void pack(const Tile& t, double* a) {
    const int32_t rs = t.rs, i0 = t.i0, full = t.full;
    for (int32_t r = rs; r < full; ++r)
      for (int32_t ii = 0; ii < 6; ++ii) a[(r - rs) * 6 + ii] = r >= t.from[ii] ? t.lc[ii][r - t.off[ii]] : 0.0;
    if (full < i0) {
      const double *q0 = t.lc[0] + (full - t.off[0]), *q1 = t.lc[1] + (full - t.off[1]),
                   *q2 = t.lc[2] + (full - t.off[2]), *q3 = t.lc[3] + (full - t.off[3]),
                   *q4 = t.lc[4] + (full - t.off[4]), *q5 = t.lc[5] + (full - t.off[5]);
      double* y = a + (full - rs) * 6;
      for (int32_t r = full; r < i0; ++r, y += 6) {
        y[0] = *q0++;
        y[1] = *q1++;
        y[2] = *q2++;
        y[3] = *q3++;
        y[4] = *q4++;
        y[5] = *q5++;
      }
    }
  }

  // A tile's packed rows, into the cache or the segment, unless there.
  void pack_tile(const Tile& t) const {
    if (!t.gemm) return;
    if (t.fill >= 0) {
      pack(fills[t.fill], fills[t.fill].ap);
    } else if (!t.packed) {
      pack(t, t.ap);
    }
  }

  // Where the product of a tile for group g starts: its packed rows, from
  // the group's first non-zero row on; its run's first row when it has none.
  int32_t product_start(const Tile& t, int32_t g) const {
    return t.gemm ? std::min(std::max(t.rs, mg[g]), t.run0) : t.run0;
  }

  // The unit's tiles packed, by whoever needs them first.  Its flag is a
  // count that the packer claims from 0 to 1 itself before raising it to 2:
  // the waiters wait for 2 only.  The claim is the one change of a count
  // outside wait_count and raise_count; it is safe, as nobody waits on the
  // count before it, so no sleeper's mark is there to lose.
  void ensure_packed(int32_t u) {
    std::atomic<int32_t>& s = unit_packed[u];
    int32_t e = 0;
    if (s.load(std::memory_order_acquire) == 0 && s.compare_exchange_strong(e, 1, std::memory_order_acq_rel)) {
      pack_tile(tiles[units[u].t1]);
      if (units[u].t2 >= 0) pack_tile(tiles[units[u].t2]);
      raise_count(s);
      return;
    }
    wait_count(s, 2);
  }

  // The sums of unit u for group g carried up to row target (at most its
  // run's first row), or taken: carried to the run's first row, then off
  // W.  The caller holds the part's flag for the group.  A sum cut
  // anywhere keeps its bits, so who carries it and how far changes
  // nothing.
  void carry(int32_t u, int32_t g, int32_t target) { advance(u, g, target, false); }
  void take(int32_t u, int32_t g) { advance(u, g, 0, true); }
  void advance(int32_t u, int32_t g, int32_t target, bool taking) {
    const Unit& un = units[u];
    const int32_t ng = sg.ng, mP = sg.mP;
    double* wg = sg.w + g * sg.gs;
    int32_t x[2], at[2], st[2];
    int32_t n = 0;
    for (int32_t t : {un.t1, un.t2}) {
      if (t < 0) continue;
      const int32_t a = sum_at[static_cast<int64_t>(t) * ng + g].load(std::memory_order_relaxed);
      const int32_t s = product_start(tiles[t], g);
      if (a == SUM_TAKEN || s >= tiles[t].run0 || (!taking && a >= target)) continue;
      x[n] = t;
      at[n] = a;
      st[n] = s;
      ++n;
    }
    if (n == 0) return;
    if (n == 2 && at[1] < at[0]) {
      std::swap(x[0], x[1]);
      std::swap(at[0], at[1]);
      std::swap(st[0], st[1]);
    }
    const Tile& t0 = tiles[x[0]];
    const Tile* t1 = n == 2 ? &tiles[x[1]] : nullptr;
    // The sums in memory are wanted only once a sum is cut (one thread
    // never cuts one, and has none).
    auto sum_of = [&](int32_t q) { return sums + (static_cast<int64_t>(x[q]) * ng + g) * 48; };
    auto mark = [&](int32_t q, int32_t v) { sum_at[static_cast<int64_t>(x[q]) * ng + g].store(v, std::memory_order_relaxed); };
    if (taking) {
      target = t0.run0;
      double* c0 = wg + (t0.i0 - mP) * 8;
      if (at[0] == st[0] && (!t1 || at[1] == st[1])) {
        // Untouched: one product straight off W, as in one piece.
        if (t1)
          GEMRM2(target - at[0], t0.ap + (at[0] - t0.rs) * 6, c0, at[1] - at[0], t1->ap + (at[1] - t1->rs) * 6,
                 wg + (t1->i0 - mP) * 8, wg + (at[0] - mP) * 8, 8, 8);
        else
          GEMRM(target - at[0], t0.ap + (at[0] - t0.rs) * 6, wg + (at[0] - mP) * 8, 8, c0, 8);
        for (int32_t q = 0; q < n; ++q) mark(q, SUM_TAKEN);
        return;
      }
    }
    double *s0 = sum_of(0), *s1 = t1 ? sum_of(1) : nullptr;
    if (at[0] == st[0]) std::fill(s0, s0 + 48, 0.0);
    if (t1 && at[1] == st[1]) std::fill(s1, s1 + 48, 0.0);
    if (t1)
      GEMRM2S(target - at[0], t0.ap + (at[0] - t0.rs) * 6, s0, at[1] - at[0], t1->ap + (at[1] - t1->rs) * 6, s1,
              wg + (at[0] - mP) * 8, 8);
    else
      GEMRMS(target - at[0], t0.ap + (at[0] - t0.rs) * 6, wg + (at[0] - mP) * 8, 8, s0, nullptr, 0);
    if (taking) {
      double* c0 = wg + (t0.i0 - mP) * 8;
      double* c1 = t1 ? wg + (t1->i0 - mP) * 8 : nullptr;
      for (int32_t k = 0; k < 48; ++k) c0[k] -= s0[k];
      if (t1)
        for (int32_t k = 0; k < 48; ++k) c1[k] -= s1[k];
    }
    for (int32_t q = 0; q < n; ++q) mark(q, taking ? SUM_TAKEN : target);
  }

  int32_t part_row(int32_t P) const { return P < sg.nparts ? tiles[part_first[P]].i0 : INT_MAX; }

  // A part's triangle for group g: its tiles' sums taken off W, then in
  // the tiles' order the products over the rows of their run above them
  // and the single-row updates.
  void triangle(int32_t P, int32_t g) {
    const int32_t ng = sg.ng, mP = sg.mP;
    const int64_t h = static_cast<int64_t>(P) * ng + g;
    hold(part_hold[h]);
    {
      const HeldFlag held(part_hold[h]);
      for (int32_t u = part_unit[P]; u < part_unit[P + 1]; ++u) {
        ensure_packed(u);
        take(u, g);
      }
    }
    double* wg = sg.w + g * sg.gs;
    for (int32_t q = part_first[P]; q < part_first[P + 1]; ++q) {
      const Tile& t = tiles[q];
      if (t.gemm) {
        const int32_t ks = std::max(std::max(t.rs, mg[g]), t.run0);
        if (ks < t.i0) GEMRM(t.i0 - ks, t.ap + (ks - t.rs) * 6, wg + (ks - mP) * 8, 8, wg + (t.i0 - mP) * 8, 8);
      }
      row_updates(wg, mP, t.uv->data() + t.u0, t.u1 - t.u0);
    }
  }

  // Step s of group g's chain: its copy in, a part, its copy out.
  void chain_step(int32_t g, int32_t s) {
    const int32_t P = s - sg.copy_steps;
    if (P < 0) {
      sg.first->copy_in(g);
      front[g].v.store(part_row(0), std::memory_order_release);
    } else if (P < sg.nparts) {
      triangle(P, g);
      front[g].v.store(part_row(P + 1), std::memory_order_release);
    } else {
      sg.last->copy_out(g);
    }
  }

  // How far the sums of part P for group g are behind its run's first row.
  int32_t part_lag(int32_t P, int32_t g) const {
    const int32_t ng = sg.ng;
    int32_t lag = 0;
    for (int32_t u = part_unit[P]; u < part_unit[P + 1]; ++u)
      for (int32_t t : {units[u].t1, units[u].t2}) {
        if (t < 0) continue;
        const int32_t a = sum_at[static_cast<int64_t>(t) * ng + g].load(std::memory_order_relaxed);
        if (a != SUM_TAKEN) lag = std::max(lag, tiles[t].run0 - a);
      }
    return lag;
  }

  // Claims and takes the next step of a group's chain whose step before is
  // done, looking from group g on; false when none is ready.
  bool take_chain_step(int32_t& g) {
    const int32_t ng = sg.ng;
    for (int32_t k = 0; k < ng; ++k) {
      const int32_t q = (g + k) % ng;
      const int32_t s = chain_done[q].v.load(std::memory_order_acquire);
      if (s >= sg.steps) continue;
      // A part whose sums lag far behind is left to the sweeps, which
      // carry every group at once.
      const int32_t P = s - sg.copy_steps;
      if (P >= 0 && P < sg.nparts && part_lag(P, q) > 2 * RUNROWS) continue;
      int32_t e = s;
      if (!chain_next[q].v.compare_exchange_strong(e, s + 1, std::memory_order_acq_rel)) continue;
      chain_step(q, s);
      chain_done[q].v.store(s + 1, std::memory_order_release);
      if (s + 1 == sg.steps) groups_done.v.fetch_add(1, std::memory_order_acq_rel);
      g = q;
      return true;
    }
    return false;
  }

  // Work that waits for no triangle: the next part of a sweep over the
  // parts, its sums carried towards each group's final rows where they lag
  // by a run or more, a group at a time over the part's units (the part's
  // packed rows stay in cache over the groups, the group's rows of W over
  // the units).  A sweep ended starts again from the lowest part a group
  // has still to solve.
  bool sweep_step() {
    const int32_t ng = sg.ng, np = sg.nparts;
    const int64_t c = sweep.v.fetch_add(1, std::memory_order_relaxed);
    if (c >= np) {
      int32_t pmin = np;
      for (int32_t g = 0; g < ng; ++g)
        pmin = std::min(pmin, std::max(0, chain_next[g].v.load(std::memory_order_relaxed) - sg.copy_steps));
      int64_t e = c + 1;
      sweep.v.compare_exchange_strong(e, pmin, std::memory_order_relaxed);
      return false;
    }
    const int32_t P = static_cast<int32_t>(c);
    if (part_unit[P] == part_unit[P + 1]) return false;
    const int32_t run0 = tiles[part_first[P]].run0;
    bool did = false;
    for (int32_t g = 0; g < ng; ++g) {
      const int32_t target = std::min(front[g].v.load(std::memory_order_acquire), run0);
      if (static_cast<int64_t>(target) - (run0 - part_lag(P, g)) < RUNROWS) continue;
      const int64_t h = static_cast<int64_t>(P) * ng + g;
      if (!try_hold(part_hold[h])) continue;
      const HeldFlag held(part_hold[h]);
      for (int32_t u = part_unit[P]; u < part_unit[P + 1]; ++u) {
        ensure_packed(u);
        int32_t lo = INT_MAX;
        for (int32_t t : {units[u].t1, units[u].t2})
          if (t >= 0) lo = std::min(lo, sum_at[static_cast<int64_t>(t) * ng + g].load(std::memory_order_relaxed));
        if (lo < target) carry(u, g, target);
      }
      did = true;
    }
    return did;
  }

  // One thread's share of a segment: the groups' chains first (they hold
  // the others up), else carrying sums ahead, then the tiles of T.  Any
  // worker under way can finish the whole segment by itself, and one
  // sleeps only when all the work left is claimed by workers under way: so
  // its waits (for a step done, a part's flag, a unit packed) end on any
  // number of threads, one included.
  void segment_worker(int32_t id) {
    int32_t g = id % sg.ng;
    // The tiles packed first, over all threads, in the order they are needed.
    for (;;) {
      const int64_t u = pack_next.v.fetch_add(1, std::memory_order_relaxed);
      if (u >= static_cast<int64_t>(units.size())) break;
      ensure_packed(static_cast<int32_t>(u));
    }
    // A thread that finds nothing over a whole sweep sleeps until some
    // other step is done: a busy machine needs the processor it would spin
    // on for the threads that hold the work.
    int32_t idle = 0, seen = 0;
    for (;;) {
      if (take_chain_step(g)) {
        raise_count(steps_taken.v);
        idle = 0;
        continue;
      }
      if (groups_done.v.load(std::memory_order_acquire) == sg.ng) {
        if (!sg.last) return;
        const int64_t x = tprod_next.v.fetch_add(1, std::memory_order_relaxed);
        if (x >= sg.last->ntile) return;
        sg.last->product(x);
        continue;
      }
      if (sweep_step()) {
        raise_count(steps_taken.v);
        idle = 0;
        continue;
      }
      if (idle++ == 0) seen = read_count(steps_taken.v);
      if (idle > sg.nparts + 1) {
        wait_count(steps_taken.v, seen + 1);
        idle = 0;
      }
    }
  }

  // The gathered tiles solved: per group a chain of steps (its copy in,
  // the triangles of the parts in order, its copy out), each part's sums
  // carried over the rows above its run as those rows become final, by
  // whichever thread is free.  The panel's tiles of T go last.  On one
  // thread the steps go part by part, each unit's products over all
  // groups at once while its packed rows are in cache.
  void run_segment(Tile* tl, int32_t nt, int32_t mP, double* w, int64_t gs, int32_t ng, const PanelTasks* first,
                   const PanelTasks* last) {
    tiles = tl;
    part_first.clear();
    part_unit.clear();
    units.clear();
    for (int32_t q = 0; q < nt;) {
      part_first.push_back(q);
      part_unit.push_back(static_cast<int32_t>(units.size()));
      int32_t e = q;
      while (e < nt && tiles[e].run0 == tiles[q].run0) ++e;
      int32_t open = -1;
      for (int32_t t = q; t < e; ++t)
        if (tiles[t].gemm) {
          if (open < 0) {
            open = t;
          } else {
            units.push_back({open, t});
            open = -1;
          }
        }
      if (open >= 0) units.push_back({open, -1});
      q = e;
    }
    const int32_t nparts = static_cast<int32_t>(part_first.size());
    part_first.push_back(nt);
    part_unit.push_back(static_cast<int32_t>(units.size()));
    const int32_t nu = static_cast<int32_t>(units.size());
    sg = Segment{w, gs, mP, ng, nparts, first ? 1 : 0, 0, first, last};
    sg.steps = sg.copy_steps + nparts + (last ? 1 : 0);

    reserve_flags(sum_at, sum_cap, static_cast<int64_t>(nt) * ng);
    reserve_flags(part_hold, hold_cap, static_cast<int64_t>(nparts) * ng);
    reserve_flags(unit_packed, packed_cap, nu);
    for (int32_t t = 0; t < nt; ++t)
      for (int32_t g = 0; g < ng; ++g)
        sum_at[static_cast<int64_t>(t) * ng + g].store(product_start(tiles[t], g), std::memory_order_relaxed);
    for (int64_t i = 0; i < static_cast<int64_t>(nparts) * ng; ++i) part_hold[i].store(0, std::memory_order_relaxed);
    for (int32_t u = 0; u < nu; ++u) unit_packed[u].store(0, std::memory_order_relaxed);
    zero_counts(chain_next, ng);
    zero_counts(chain_done, ng);
    zero_counts(front, ng);
    for (int32_t g = 0; g < ng; ++g) front[g].v.store(first ? INT_MIN : part_row(0), std::memory_order_relaxed);
    sweep.v.store(0, std::memory_order_relaxed);
    groups_done.v.store(sg.steps == 0 ? ng : 0, std::memory_order_relaxed);  // nothing to solve
    tprod_next.v.store(0, std::memory_order_relaxed);
    pack_next.v.store(0, std::memory_order_relaxed);
    steps_taken.v.store(0, std::memory_order_relaxed);

    if (threads() <= 1) {
      for (int32_t g = 0; g < ng && first; ++g) first->copy_in(g);
      for (int32_t P = 0; P < nparts; ++P) {
        for (int32_t u = part_unit[P]; u < part_unit[P + 1]; ++u) {
          ensure_packed(u);
          for (int32_t g = 0; g < ng; ++g) take(u, g);
        }
        for (int32_t g = 0; g < ng; ++g) triangle(P, g);
      }
      for (int32_t g = 0; g < ng && last; ++g) last->copy_out(g);
      for (int32_t x = 0; last && x < last->ntile; ++x) last->product(x);
    } else {
      sums = Sums.get(static_cast<size_t>(nt) * ng * 48);
      // A small segment (the out-of-core path cuts many) wakes no more
      // threads than it has chains and units.
      const int64_t team = std::min<int64_t>(threads(), static_cast<int64_t>(nu) + ng);
      parallel_for(team, [&](int64_t id) { segment_worker(static_cast<int32_t>(id)); });
    }
    fills.clear();
  }

  // Where the rows of tile i0 (below mP, above j0) start: lt, and the
  // least and greatest of those above the tile (lo, hi) and the least of
  // all (base); false when no row of the tile takes any.
  bool tile_reach(int32_t i0, int32_t mP, int32_t j0, int32_t* lt, int32_t& lo, int32_t& hi, int32_t& base) const {
    const int32_t mr = std::min(6, j0 - i0);
    lo = INT_MAX;
    hi = INT_MIN;
    base = i0;
    bool any = false;
    for (int32_t ii = 0; ii < mr; ++ii) {
      const int32_t i = i0 + ii;
      lt[ii] = std::max(ltop[i], mP);
      if (lt[ii] < i) any = true;
      if (lt[ii] < i0) {
        lo = std::min(lo, lt[ii]);
        hi = std::max(hi, lt[ii]);
      }
      base = std::min(base, lt[ii]);
    }
    return any;
  }

  // The packed range of a tile whose factor rows t.lc/t.off point at, and
  // its single-row updates appended to u (t.u0..t.u1 of u, which stays
  // as it is until the tile's segment is solved).
  static void tile_terms(Tile& t, int32_t mr, const int32_t* lt, int32_t lo, int32_t hi, std::vector<RowStep>& u) {
    const double* const* lc = t.lc;
    const int32_t* off = t.off;
    const int32_t i0 = t.i0;
    t.uv = &u;
    t.u0 = static_cast<int64_t>(u.size());
    if (lo < i0) {
      const int32_t rs = 4 * static_cast<int64_t>(hi - lo) <= static_cast<int64_t>(i0 - lo) ? lo : hi;
      t.rs = rs;
      t.gemm = true;
      int32_t full = rs;
      for (int32_t ii = 0; ii < 6; ++ii) {
        t.from[ii] = ii < mr && lc[ii] ? std::min(std::max(lt[ii], rs), i0) : i0;
        full = std::max(full, t.from[ii]);
      }
      t.full = full;
      if (rs > lo) {
        for (int32_t ii = 0; ii < mr; ++ii) {
          if (!lc[ii]) continue;
          for (int32_t r = lt[ii]; r < std::min(rs, i0); ++r) {
            const double x = lc[ii][r - off[ii]];
            if (x != 0.0) u.push_back({i0 + ii, r, x});
          }
        }
      }
    }
    for (int32_t ii = 1; ii < mr; ++ii) {
      const int32_t i = i0 + ii;
      if (!lc[ii]) continue;
      for (int32_t r = std::max(lt[ii], i0); r < i; ++r) {
        const double x = lc[ii][r - off[ii]];
        if (x != 0.0) u.push_back({i, r, x});
      }
    }
    t.u1 = static_cast<int64_t>(u.size());
  }

  // Packed factor tiles kept from panel to panel: a tile of six finished
  // rows holds the same terms for every later panel (rows above a row's
  // first non-zero being zero), so it is packed once, from the least first
  // non-zero row of its six, and each panel reads the rows it takes.  The
  // tiles are held in row order in a ring of words, room for the widest
  // window a panel reads (at most a quarter of the skyline's and 128 MB:
  // a ring short of the window packed the lower tiles again for every
  // panel, three times the skyline's words on the large frames); those
  // above the current panel's rows give way to new ones.
  struct CacheEnt {
    int32_t p0;   // first packed row (the tile's first row: nothing packed)
    int64_t at;   // first word, counted from the start of the ring's use
  };
  int64_t cwords = 0;            // words of the ring (-1: none could be had)
  std::deque<CacheEnt> cents;
  int32_t cx0 = 0;               // tile number of cents[0]
  int64_t chead = 0, ctail = 0;  // words in use: chead..ctail
  ABuf Cache;
  double* cpool = nullptr;
  std::vector<Tile> fills;       // tiles to pack into the cache in this segment

  // Words of the widest window of the ring: the skyline columns from a
  // column's top row to it, the most a panel's rows above can pack, and a
  // tile more for the wrap.
  int64_t window_words() const {
    int64_t most = 0;
    int32_t hmax = 0;
    for (int32_t j = 1; j <= p.neq; ++j) {
      const int32_t m = j - h(j);
      most = std::max<int64_t>(most, p.maxa[j - 1] - (m > 1 ? p.maxa[m - 2] : 0));
      hmax = std::max(hmax, h(j));
    }
    return most + 6 * static_cast<int64_t>(hmax);
  }

  // Could the ring hold tile t: rows all finished, columns that stay put?
  bool ring_may_hold(const Tile& t, int32_t j0) const {
    return t.gemm && t.i0 + 5 < j0 && columns_stay_put(t.i0, t.i0 + 5);
  }
  // The ring's words, had on its first use; false when none could be had.
  bool ring_ready() {
    if (!cpool) {
      if (cwords < 0) return false;
      const int64_t most = std::clamp<int64_t>(p.maxa[p.neq - 1] / 4, 64, int64_t{1} << 24);
      cwords = std::clamp<int64_t>(window_words() * 9 / 8, 64, most);
      // The ring only spares packing: short of memory, a smaller one, else none.
      while (!cpool) {
        try {
          cpool = Cache.get(static_cast<size_t>(cwords));
        } catch (const std::bad_alloc&) {
          if (cwords == 64) {
            cwords = -1;
            return false;
          }
          cwords = std::max<int64_t>(64, cwords / 4);
        }
      }
    }
    return true;
  }

  // What the ring, as it stands, has of a tile it may hold: the tile's
  // packed rows (t pointed at them), none it could take, or a place for
  // it when new.  It reads the ring and changes nothing: threads call it
  // while nothing is added.
  enum RingHas : int8_t { RING_NONE, RING_HELD, RING_NEW };
  RingHas ring_lookup(Tile& t) const {
    const int32_t x = (t.i0 - 1) / 6;
    const int32_t n = static_cast<int32_t>(cents.size());
    if (n > 0 && x >= cx0 && x < cx0 + n) {
      const CacheEnt& e = cents[x - cx0];
      if (e.p0 > t.rs) return RING_NONE;
      t.ap = cpool + e.at % cwords + static_cast<int64_t>(t.rs - e.p0) * 6;
      t.packed = true;
      return RING_HELD;
    }
    return n > 0 && x < cx0 ? RING_NONE : RING_NEW;
  }

  // Points t at its packed rows in the cache, adding the tile when it is
  // new (t.fill then says what to pack); false when t must be packed in the
  // segment: rows not all finished, columns that may move, no room.
  bool use_cache(Tile& t, int32_t mP, int32_t j0) {
    if (!ring_may_hold(t, j0) || !ring_ready()) return false;
    const RingHas has = ring_lookup(t);
    if (has != RING_NEW) return has == RING_HELD;
    return ring_add(t, mP);
  }

  // A new tile's place in the ring, those above the panel's rows (mP on)
  // giving way.
  bool ring_add(Tile& t, int32_t mP) {
    const int32_t x = (t.i0 - 1) / 6;
    // Tiles above the panel make room; a gap after them starts the ring anew.
    auto evict_front = [&] {
      cents.pop_front();
      ++cx0;
      chead = cents.empty() ? ctail : cents.front().at;
    };
    while (!cents.empty() && 6 * cx0 + 6 < mP &&
           (x > cx0 + static_cast<int32_t>(cents.size()) || ctail - chead > cwords / 2))
      evict_front();
    if (cents.empty()) {
      cx0 = x;
      chead = ctail = 0;
    }
    while (cx0 + static_cast<int32_t>(cents.size()) < x)
      cents.push_back({6 * (cx0 + static_cast<int32_t>(cents.size())) + 1, ctail});  // not packed
    Tile f;
    f.i0 = t.i0;
    int32_t p0 = t.i0;
    for (int32_t ii = 0; ii < 6; ++ii) p0 = std::min(p0, ltop[t.i0 + ii]);
    f.rs = p0;
    const int64_t len = 6 * static_cast<int64_t>(t.i0 - p0);
    int64_t at = ctail;
    if (at % cwords + len > cwords) at += cwords - at % cwords;
    while (!cents.empty() && 6 * cx0 + 6 < mP && at + len - chead > cwords) evict_front();
    if (at + len - chead > cwords || p0 > t.rs) return false;
    if (cents.empty()) cx0 = x;
    cents.push_back({p0, at});
    ctail = at + len;
    int32_t full = p0;
    for (int32_t ii = 0; ii < 6; ++ii) {
      const int32_t i = t.i0 + ii;
      f.lc[ii] = ltop[i] < i ? resident_col(i) : nullptr;
      f.off[ii] = i - h(i);
      f.from[ii] = f.lc[ii] ? std::clamp(ltop[i], p0, t.i0) : t.i0;
      full = std::max(full, f.from[ii]);
    }
    f.full = full;
    f.ap = cpool + at % cwords;
    t.fill = static_cast<int32_t>(fills.size());
    fills.push_back(f);
    t.ap = f.ap + static_cast<int64_t>(t.rs - p0) * 6;
    t.packed = true;
    return true;
  }

  // The tiles of rows mP..j0-1 gathered while the blocks they read stay
  // resident (the slots are touched only here), into segments of packed
  // words; a tile whose columns the slots cannot hold together is copied
  // and packed at once.  When every block they read stays put, the tiles
  // are gathered over threads, then cut into segments in row order as on
  // one thread.
  void trsm(int32_t j0, int32_t mP, int32_t K, double* w, int64_t gs, int32_t ng, const PanelTasks* pt) {
    int32_t lt[6], lm[6];
    // One thread takes a tile at a time, its packed rows still in cache;
    // several share long segments, fewer segments meaning fewer meetings.
    // (Segments change no sum, only when the tasks run.)
    const int64_t run_words = threads() > 1 ? int64_t{1} << 20 : 0;
    const int64_t cap = std::max<int64_t>(static_cast<int64_t>(6) * K + 6, run_words);
    double* apk = Apk.get(static_cast<size_t>(cap));
    int64_t used = 0;

    const PanelTasks* first = pt;
    auto run_tiles = [&](Tile* tl, int32_t nt, bool final) {
      run_segment(tl, nt, mP, w, gs, ng, first, final ? pt : nullptr);
      first = nullptr;
      used = 0;
    };
    auto run_listed = [&](bool final = false) {
      run_tiles(listed.data(), static_cast<int32_t>(listed.size()), final);
      listed.clear();
      upd.clear();
    };
    auto resident = [&](int32_t b) { return mem_at[b] || sl[0].blk == b || sl[1].blk == b; };

    if (K > 0 && threads() > 1 && columns_stay_put(mP, j0 - 1)) {
      if (!mem_at[colblk[mP]]) page(colblk[mP], 0);
      const int32_t ntl = (K + 5) / 6;
      constexpr int32_t TILES_PER_TASK = 32;
      const int32_t nch = (ntl + TILES_PER_TASK - 1) / TILES_PER_TASK;
      gtile.resize(ntl);
      gbase.resize(ntl);
      gring.resize(ntl);
      if (static_cast<int32_t>(gupd.size()) < nch) gupd.resize(nch);
      // The tiles the ring holds already are found by the gathering tasks;
      // the new ones take their places after, in row order.
      const bool ring = ring_ready();
      parallel_for(nch, [&](int64_t c) {
        std::vector<RowStep>& u = gupd[c];
        u.clear();
        int32_t lt2[6];
        for (int32_t x = static_cast<int32_t>(c) * TILES_PER_TASK; x < std::min<int32_t>(ntl, (c + 1) * TILES_PER_TASK); ++x) {
          const int32_t i0 = mP + 6 * x, mr = std::min(6, j0 - i0);
          int32_t lo, hi, base;
          Tile& t = gtile[x];
          t = Tile{};
          t.i0 = i0;
          t.run0 = run_start(i0);
          if (!tile_reach(i0, mP, j0, lt2, lo, hi, base)) {
            // Nothing to do, but a place in its run: the segment reads
            // the tiles where they are.
            gbase[x] = -1;
            t.uv = &u;
            t.u0 = t.u1 = static_cast<int64_t>(u.size());
            continue;
          }
          gbase[x] = base;
          for (int32_t ii = 0; ii < mr; ++ii) {
            const int32_t i = i0 + ii;
            if (lt2[ii] >= i) continue;
            t.lc[ii] = resident_col(i);
            t.off[ii] = i - h(i);
          }
          tile_terms(t, mr, lt2, lo, hi, u);
          gring[x] = ring && ring_may_hold(t, j0) ? ring_lookup(t) : RING_NONE;
        }
      });
      // The tiles take their places in the segments, read where they are:
      // packed words, or a place in the ring for the new ones.
      int32_t x0 = 0;  // first tile of the segment
      for (int32_t x = 0; x < ntl; ++x) {
        if (gbase[x] < 0) continue;
        Tile& t = gtile[x];
        const bool cached = gring[x] == RING_HELD || (gring[x] == RING_NEW && ring_add(t, mP));
        if (!cached && used + 6 * static_cast<int64_t>(t.i0 - gbase[x]) + 6 > cap) {
          run_tiles(gtile.data() + x0, x - x0, false);
          x0 = x;
        }
        if (t.gemm && !cached) {
          t.ap = apk + used;
          used += 6 * static_cast<int64_t>(t.i0 - t.rs);
        }
      }
      run_tiles(gtile.data() + x0, ntl - x0, true);
      return;
    }

    for (int32_t i0 = mP; i0 < j0; i0 += 6) {
      const int32_t mr = std::min(6, j0 - i0);
      int32_t lo, hi, base;
      if (!tile_reach(i0, mP, j0, lt, lo, hi, base)) continue;
      if (used + 6 * static_cast<int64_t>(i0 - base) + 6 > cap) run_listed();
      // The tile's factor rows: straight from the slots when their blocks
      // fit in them together, else copied one by one.
      int32_t b1 = 0, b2 = 0;
      bool direct = true;
      for (int32_t ii = 0; ii < mr && direct; ++ii) {
        if (lt[ii] >= i0 + ii) continue;
        const int32_t b = colblk[i0 + ii];
        if (mem_at[b]) continue;  // in memory: no slot needed
        if (b1 == 0 || b == b1) {
          b1 = b;
        } else if (b2 == 0 || b == b2) {
          b2 = b;
        } else {
          direct = false;
        }
      }
      // Earlier tiles of the segment read the slots: they go first when
      // this one needs another block or a copy of its own.
      if (!direct || (b1 && !resident(b1)) || (b2 && !resident(b2))) run_listed();
      if (direct && b1) {
        page(b1, 0);
        if (b2) page(b2, b1);
      }
      Tile t;
      t.i0 = i0;
      t.run0 = run_start(i0);
      const int64_t ld = i0 + 6 - base;
      if (!direct) Lr.assign(static_cast<size_t>(6) * ld, 0.0);
      for (int32_t ii = 0; ii < mr; ++ii) {
        const int32_t i = i0 + ii;
        lm[ii] = i - h(i);
        if (lt[ii] >= i) continue;
        if (direct) {
          t.lc[ii] = col(i, b1);  // row r of column i at lc[ii][r - off[ii]]
          t.off[ii] = lm[ii];
        } else {
          const double* cc = col(i);
          double* dst = &Lr[ii * ld];
          std::copy(cc + (lt[ii] - lm[ii]), cc + (i - lm[ii]), dst + (lt[ii] - base));
          t.lc[ii] = dst;
          t.off[ii] = base;
        }
      }
      tile_terms(t, mr, lt, lo, hi, upd);
      const bool cached = direct && use_cache(t, mP, j0);
      if (t.gemm && !cached) {
        t.ap = apk + used;
        used += 6 * static_cast<int64_t>(i0 - t.rs);
      }
      if (!direct && t.gemm) {
        pack(t, t.ap);  // Lr serves the next copy
        t.packed = true;
      }
      listed.push_back(t);
    }
    run_listed(true);
  }

  // The last column of the panel that starts at column j (below the
  // interface).
  int32_t panel_end(int32_t j) {
    const int64_t budget = panel_budget();
    int32_t j1 = j - 1, mP = INT_MAX;
    while (j1 + 1 < ieq && j1 + 1 <= p.neq && j1 - j + 1 < NBWIDE) {
      const int32_t jn = j1 + 1, nb = j1 - j + 1;
      const int32_t et = first_nonzero(col(jn), jn - h(jn), jn);
      const int32_t mPn = std::min(mP, et);
      const int64_t Kn = std::max(0, j - mPn);
      if (nb >= 8 && static_cast<int64_t>(nb + 1) * Kn > budget) break;
      if (nb >= NBMAX && Kn < KWIDE) break;
      j1 = jn;
      mP = mPn;
    }
    return j1;
  }

  // The next panel, from column j: chosen, and the scans of its columns
  // as they stand started on the other threads, when no column it looks at
  // can move meanwhile.  Its columns are not touched before it starts.
  int32_t ahead0 = 0, ahead1 = -1;  // columns whose scans pre holds
  std::vector<const double*> aheadptr;
  // The closing scans that wait go with it when their columns stay put
  // too, else before it.
  std::unique_ptr<BackgroundJob> look_ahead(int32_t j) {
    if (close1 >= close0 && !columns_stay_put(close0, close1)) close_pending();
    std::unique_ptr<BackgroundJob> job = scans_ahead(j);
    if (!job) close_pending();
    return job;
  }
  std::unique_ptr<BackgroundJob> scans_ahead(int32_t j) {
    if (threads() <= 1 || j >= ieq || j > p.neq) return nullptr;
    if (!columns_stay_put(j, std::min({p.neq, ieq - 1, j + NBWIDE - 1}))) return nullptr;
    const int32_t j1 = panel_end(j), nb = j1 - j + 1;
    if (nb <= 1) return nullptr;
    pre.resize(nb);
    aheadptr.resize(nb);
    for (int32_t q = 0; q < nb; ++q) aheadptr[q] = col(j + q);
    ahead0 = j;
    ahead1 = j1;
    const int32_t ncl = ready_closes();
    closes_in_job = ncl > 0;
    return std::make_unique<BackgroundJob>(ncl + nb, [this, j, ncl](int64_t q) {
      if (q < ncl) {
        close_one(q);
        return;
      }
      q -= ncl;
      pre[q] = pre_pass_at(j + static_cast<int32_t>(q), aheadptr[q]);
    });
  }

  // Column i of a block that stays resident, found without touching the
  // slots' use clock (threads call it).
  const double* resident_col(int32_t i) const {
    const int32_t b = colblk[i];
    const double* base = mem_at[b] ? mem_at[b] : (sl[0].blk == b ? buf[0] : buf[1]);
    return base + p.topidx(i, b);
  }
  std::vector<Tile> gtile;
  std::vector<int32_t> gbase;
  std::vector<RingHas> gring;
  std::vector<std::vector<RowStep>> gupd;

  void run() {
    const int32_t neq = p.neq;
    ieq = o.ieqint;
    ltop.assign(static_cast<size_t>(neq) + 1, 0);
    colblk.assign(static_cast<size_t>(neq) + 1, 0);
    for (int32_t k = 1; k <= p.nblk; ++k)
      for (int32_t j = p.first(k); j <= p.last(k); ++j) colblk[j] = k;
    mem_at.assign(static_cast<size_t>(p.nblk) + 1, nullptr);
    for (int32_t k = 1; k <= p.nblk; ++k) mem_at[k] = io.in_memory(o.file1 + k - 1, p.lblock);
    for (int32_t b = 2; b <= p.nblk && !cross; ++b)
      for (int32_t j = p.first(b); j <= p.last(b); ++j)
        if (colblk[j - h(j)] < b - 1) {
          cross = true;
          break;
        }
    rep.nio = 1;
    ksim = 1;
    soth = 0;
    if (o.iprog == 1)
      CONLIN("");
    else
      CONLIN(" DECOMP");
    if (o.mode == 1) negpiv = 0;
    const double a11 = col(1)[0];
    rep.amax = rep.amin = rep.dmax = rep.dmin = a11;
    S = 0.0;

    info.resize(NBWIDE);
    int32_t j = 1;
    while (j <= neq) {
      if (j >= ieq) {
        close_pending();
        slow_col(j);
        ++j;
        continue;
      }
      const bool scanned = ahead0 == j && ahead1 >= j;
      const int32_t j1 = scanned ? ahead1 : panel_end(j);
      ahead1 = -1;
      pre_panel(j, j1, scanned);
      panel(j, j1);
      j = j1 + 1;
    }
    close_pending();
    flush();
    io.wr(io.ctx, o.dfile, D, neq);
    rep.ops = static_cast<double>(p.lblock) * static_cast<double>(rep.nio) + colops + neq;
  }
};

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
