#include "solve/LANCOS.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "common/EDIT.h"
#include "common/EIGRS.h"
#include "common/EQNREC.h"
#include "common/FINITE.h"
#include "common/LISTING.h"
#include "common/MATMUL.h"
#include "common/MODEL.h"
#include "common/MPCREC.h"
#include "common/OPNFIL.h"
#include "common/PTIME.h"
#include "common/STOP.h"
#include "common/THREADS.h"
#include "common/UNITS.h"
#include "solve/ADDCON.h"
#include "solve/BLKSTO.h"
#include "solve/DECOMP.h"
#include "solve/NODRES.h"
#include "solve/SKYKER.h"

namespace zek {

namespace {

constexpr int UBAS = UNIT_SCRATCH;  // basis vectors v_j, later the modes before the constraint fill
constexpr int UVEC = UNIT_MODES;  // Lanczos vectors q_j, later the modes

// The plan from MAXA and the shared block tables.
BlkPlan plan_of(const char* module, int32_t* MAXA, int32_t NEQ, int32_t NBLK, int64_t LBLOCK) {
  if (NBLK < 1 || NBLK > MAXBLK) EXSTOP(module);
  BlkPlan p;
  p.neq = NEQ;
  p.nblk = NBLK;
  p.lblock = LBLOCK;
  p.maxa = MAXA;
  p.pos.assign(MOD.BLKPOS, MOD.BLKPOS + NBLK);
  p.lnk.assign(MOD.BLKLNK, MOD.BLKLNK + NBLK);
  p.lst.assign(MOD.BLKLST, MOD.BLKLST + NBLK);
  if (!plan_is_valid(p)) EXSTOP(module);
  return p;
}

void openseq(int unit) {
  if (!UISOPEN(unit)) UOPENX(unit, scratch_name(unit), UKind::SEQ, UStat::REPLACE);
}

// The next record of a vector file into X(1..N).
void rdvec(int unit, RecIn& rec, double* X, int32_t N) {
  if (!SEQRD(unit, rec) || rec.size() < 8 * static_cast<size_t>(N)) damaged_record(unit);
  rec.R(X, N);
}

void wrvec(int unit, Rec& rec, const double* X, int32_t N) {
  rec.clear();
  SEQWR(unit, rec.R(X, N));
}

double sroot(double v) { return v < 0.0 ? -std::sqrt(-v) : std::sqrt(v); }

// A stiffness pivot that the definite form cannot take the root of.
[[noreturn]] void badpivot(int32_t eq, double d) {
  const EqnDof dof = equation_dof(eq);
  BOTHLN("");
  ERRLIN(cat(" ERROR : Stiffness matrix pivot =", fPE(d, 12, 4), " is not positive, equation", fI(eq, 8),
             ", Node =", fI(dof.grid, 8), " ", component_text(dof.comp)));
  BOTHLN("         Eigenvalues cannot be determined - process aborted.");
  ENDRUN(true);
}

// The form for an indefinite factor takes B = C C': a B with negative
// pivots (a buckling case with members in tension) would give the
// eigenvalues of another problem.
void not_positive_b(const double* S, int32_t NEQ) {
  double big = 0.0;
  for (int32_t i = 0; i < NEQ; ++i) big = std::max(big, std::fabs(S[i]));
  int32_t n = 0;
  for (int32_t i = 0; i < NEQ; ++i) n += S[i] < -1.5e-8 * big ? 1 : 0;
  if (n == 0) return;
  BOTHLN("");
  ERRLIN(cat(" ERROR : Matrix B of the eigenproblem has", fI(n, 8), " negative pivots; the eigenvalues"));
  BOTHLN("         above a shift that passes eigenvalues need a positive B (in buckling: no member");
  BOTHLN("         in tension, or SHIFT 0) - process aborted.");
  ENDRUN(true);
}

// Block file f of a product: where the store holds it in memory when the
// matrix has several blocks, else read into slot (one block stays in the
// caller's buffer between products).
const double* product_block(int32_t f, double* slot, int64_t LBLOCK, int32_t NBLK) {
  if (NBLK > 1)
    if (const double* m = block_in_memory(f, LBLOCK)) return m;
  read_block(f, slot, LBLOCK);
  return slot;
}

// Rows 1..neq cut into pieces for the products that add column terms into
// rows.  Every term reaches its row in column order, each through the same
// multiply-add, whatever the cut: the pieces go to threads without moving a
// bit.  Short profiles keep one piece.
struct RowPieces {
  std::vector<int32_t> r0;     // piece q: rows r0[q]..r0[q+1]-1
  std::vector<int32_t> jlast;  // the last column with a term in piece q
  int32_t count() const { return static_cast<int32_t>(jlast.size()); }
};

constexpr int64_t PIECE_WORDS = 65536;  // least profile shared out over threads

int32_t piece_count(int64_t rows, int64_t words) {
  const int nt = threads();
  if (nt <= 1 || words < PIECE_WORDS) return 1;
  return static_cast<int32_t>(std::clamp<int64_t>(rows / 128, 1, 4 * static_cast<int64_t>(nt)));
}

RowPieces row_pieces(const BlkPlan& p) {
  RowPieces rp;
  const int32_t n = p.neq, P = piece_count(n, p.maxa[n - 1]);
  rp.r0.resize(P + 1);
  for (int32_t q = 0; q <= P; ++q) rp.r0[q] = 1 + static_cast<int32_t>(static_cast<int64_t>(n) * q / P);
  rp.jlast.assign(P, 0);
  for (int32_t j = 1; j <= n; ++j) {
    const int32_t q = static_cast<int32_t>(std::upper_bound(rp.r0.begin(), rp.r0.end(), j - p.h(j)) - rp.r0.begin()) - 1;
    rp.jlast[q] = std::max(rp.jlast[q], j);
  }
  for (int32_t q = 1; q < P; ++q) rp.jlast[q] = std::max(rp.jlast[q], rp.jlast[q - 1]);
  return rp;
}

// Columns per chunk of the shared back substitution: the chunk's own rows
// on one thread, then the rows above it in pieces when they are many
// (a meeting of the threads costs more than a short update).
constexpr int32_t BACK_CHUNK = 512;
constexpr int64_t BACK_SHARED_WORDS = int64_t{1} << 18;

}  // namespace

// One vector at a time the solution is a dot product down each column
// forward and an update of the rows above each diagonal backward, both
// bound by the memory traffic of the factor.
void SKYFOR(int32_t* MAXA, double* BUF, double* X, int32_t NEQ, int64_t LBLOCK, int32_t NBLK, int REUSE) {
  const BlkPlan p = plan_of("SKYFOR", MAXA, NEQ, NBLK, LBLOCK);
  const bool kept = REUSE != 0 && NBLK == 1;
  for (int32_t k = 1; k <= NBLK; ++k) {
    const double* blk = kept ? BUF : product_block(k, BUF, LBLOCK, NBLK);
    for (int32_t j = p.first(k); j <= p.last(k); ++j) {
      const int32_t h = p.h(j);
      if (h > 0) X[j - 1] -= DOTK(blk + p.topidx(j, k), X + (j - h - 1), h);
    }
  }
}

void SKYBAK(int32_t* MAXA, double* BUF, double* X, int32_t NEQ, int64_t LBLOCK, int32_t NBLK, int MODE, int REUSE) {
  const BlkPlan p = plan_of("SKYBAK", MAXA, NEQ, NBLK, LBLOCK);
  const int32_t file1 = MODE == 1 ? 1 : NBLK + 1;
  double* slot = MODE == 1 ? BUF : BUF + LBLOCK;
  const bool kept = REUSE != 0 && NBLK == 1;
  const bool shared = piece_count(NEQ, p.maxa[NEQ - 1]) > 1;
  for (int32_t k = NBLK; k >= 1; --k) {
    const double* blk = kept ? slot : product_block(file1 + k - 1, slot, LBLOCK, NBLK);
    if (!shared) {
      for (int32_t j = p.last(k); j >= p.first(k); --j) {
        const int32_t h = p.h(j);
        const double x = X[j - 1];
        if (h > 0 && x != 0.0) AXPYK(X + (j - h - 1), blk + p.topidx(j, k), -x, h);
      }
      continue;
    }
    for (int32_t j1 = p.last(k); j1 >= p.first(k); j1 -= BACK_CHUNK) {
      const int32_t j0 = std::max(p.first(k), j1 - BACK_CHUNK + 1);
      int32_t lo = j0;
      for (int32_t j = j1; j >= j0; --j) {
        const int32_t h = p.h(j), top = j - h, a = std::max(top, j0);
        const double x = X[j - 1];
        lo = std::min(lo, top);
        if (h > 0 && x != 0.0 && j > a) AXPYK(X + (a - 1), blk + p.topidx(j, k) + (a - top), -x, j - a);
      }
      if (lo >= j0) continue;
      const int64_t above = static_cast<int64_t>(j0 - lo) * (j1 - j0 + 1);
      const int32_t np = above >= BACK_SHARED_WORDS ? piece_count(j0 - lo, p.maxa[NEQ - 1]) : 1;
      parallel_for(np, [&](int64_t q) {
        const int32_t r0 = lo + static_cast<int32_t>(static_cast<int64_t>(j0 - lo) * q / np);
        const int32_t r1 = lo + static_cast<int32_t>(static_cast<int64_t>(j0 - lo) * (q + 1) / np);
        for (int32_t j = j1; j >= j0; --j) {
          const int32_t h = p.h(j), top = j - h, a = std::max(top, r0);
          const double x = X[j - 1];
          if (h > 0 && x != 0.0 && r1 > a) AXPYK(X + (a - 1), blk + p.topidx(j, k) + (a - top), -x, r1 - a);
        }
      });
    }
  }
}

void SKYMUL(int32_t* MAXA, double* S, double* BUF, double* Y, double* X, int32_t NEQ, int32_t NBLK, int64_t LBLOCK,
            int32_t MASTYP, int MODE, int REUSE) {
  if (MASTYP != 1) {
    if (MODE == 3)
      for (int32_t i = 0; i < NEQ; ++i) Y[i] = S[i] * S[i] * X[i];
    else
      for (int32_t i = 0; i < NEQ; ++i) Y[i] = S[i] * X[i];
    return;
  }
  const BlkPlan p = plan_of("SKYMUL", MAXA, NEQ, NBLK, LBLOCK);
  double* slot = BUF + LBLOCK;
  const bool kept = REUSE != 0 && NBLK == 1;
  for (int32_t i = 0; i < NEQ; ++i) Y[i] = 0.0;
  if (MODE == 1)
    for (int32_t i = 0; i < NEQ; ++i) X[i] *= S[i];
  const RowPieces rp = row_pieces(p);
  for (int32_t k = 1; k <= NBLK; ++k) {
    const double* blk = kept ? slot : product_block(NBLK + k, slot, LBLOCK, NBLK);
    // Rows r0..r1-1 of the product: the diagonal terms of their own
    // columns, and the terms above the diagonal of any column.
    parallel_for(rp.count(), [&](int64_t q) {
      const int32_t r0 = rp.r0[q], r1 = rp.r0[q + 1];
      // The scaled product takes only the piece's own columns.
      const int32_t jend = std::min(p.last(k), MODE == 1 ? r1 - 1 : rp.jlast[q]);
      for (int32_t j = std::max(p.first(k), r0); j <= jend; ++j) {
        const double* col = blk + p.topidx(j, k);  // rows top..j
        const int32_t h = p.h(j), top = j - h;
        const int32_t a = std::max(top, r0), b = std::min(j, r1);  // rows a..b-1 above the diagonal
        const bool own = j < r1;
        switch (MODE) {
          case 1:
            if (own) Y[j - 1] = X[j - 1] + DOTK(col, X + (top - 1), h);
            break;
          case 2:
            if (b > a) AXPYK(Y + (a - 1), col + (a - top), X[j - 1], b - a);
            if (own) Y[j - 1] += X[j - 1];
            break;
          default:
            if (own) Y[j - 1] += DOTK(col, X + (top - 1), h + 1);
            if (b > a) AXPYK(Y + (a - 1), col + (a - top), X[j - 1], b - a);
            break;
        }
      }
    });
  }
  if (MODE == 2)
    for (int32_t i = 0; i < NEQ; ++i) Y[i] *= S[i];
}

void LANTRI(const double* ALPHA, const double* BETA, int32_t M, int32_t NEV, double* EV, double* Z, int32_t LDZ,
            double* WK) {
  // Band form with one off-diagonal: a leading word that is never read,
  // the off-diagonal, then the diagonal.
  WK[0] = 0.0;
  for (int32_t i = 1; i < M; ++i) WK[i] = BETA[i - 1];
  for (int32_t i = 0; i < M; ++i) WK[M + i] = ALPHA[i];
  int ier = 0;
  EIGBS(WK, M, 3, 1, NEV, EV, Z, LDZ, WK + 2 * static_cast<int64_t>(M), ier);
  if (ier != 0) {
    CONLIN(cat(" WARNING : Eigvalues determination error IER =", fI(ier, 4)));
    CONLIN("");
  }
}

void LANORT(double* R, double* WORK, int32_t NEQ, int32_t J, int32_t J0) {
  static RecIn rec;
  for (int pass = 1; pass <= 3; ++pass) {
    // The threshold follows the size of the vector, so that a model in any
    // units gets the same passes.
    const double tol = 1.0e-10 * std::sqrt(DOTK(R, R, NEQ));
    bool again = false;
    UREWIND(UVEC);
    for (int32_t k = 1; k <= J; ++k) {
      rdvec(UVEC, rec, WORK, NEQ);
      if (k < J0) continue;
      const double c = DOTK(R, WORK, NEQ);
      AXPYK(R, WORK, -c, NEQ);
      if (std::fabs(c) > tol) again = true;
    }
    if (!again) break;
  }
}

int32_t lanczos_step_limit(int32_t LAMBDA, int32_t NEQ) {
  const int64_t n = 4 * static_cast<int64_t>(std::max(LAMBDA, 1)) + 40;
  return static_cast<int32_t>(std::max<int64_t>(1, std::min<int64_t>(n, NEQ)));
}

void KEEPSTIFF(double* BUF, int32_t NBLK, int64_t LBLOCK) {
  for (int32_t f = KEPTSTF(NBLK); f <= BLKEND(NBLK); ++f) {
    if (FEXIST(block_file_name(f))) continue;
    UOPENX(UNIT_BLOCKS, block_file_name(f), UKind::SEQ, UStat::NEW);
    UCLOSE(UNIT_BLOCKS);
  }
  for (int32_t k = 1; k <= NBLK; ++k) {
    read_block(k, BUF, LBLOCK);
    write_block(KEPTSTF(NBLK) + k - 1, BUF, LBLOCK);
  }
  MOD.NKEPT = NBLK;
}

void DROPKEPT() {
  const int32_t n = MOD.NBLK;
  for (int32_t f = KEPTSTF(n); f <= BLKEND(n); ++f)
    if (FEXIST(block_file_name(f))) FDELETE(block_file_name(f));
  MOD.NKEPT = 0;
}

namespace {
void keepmass(double* BUF, int32_t NBLK, int64_t LBLOCK) {
  for (int32_t k = 1; k <= NBLK; ++k) {
    read_block(NBLK + k, BUF, LBLOCK);
    write_block(KEPTMAS(NBLK) + k - 1, BUF, LBLOCK);
  }
}
}  // namespace

int32_t STURMCOUNT(int32_t* MAXA, double* BUF, int32_t* HOLE, double* D, int32_t NEQ, int32_t IEQINT, int32_t NBLK,
                   int64_t LBLOCK, int32_t MASTYP, bool KEPTB, double TAU) {
  if (MOD.NKEPT != NBLK || NBLK < 1) return -1;
  const BlkPlan p = plan_of("LANCOS", MAXA, NEQ, NBLK, LBLOCK);
  double* a = BUF;
  double* b = BUF + LBLOCK;
  if (MASTYP != 1) read_block(2 * NBLK + 2, D, NEQ);
  for (int32_t k = 1; k <= NBLK; ++k) {
    read_block(KEPTSTF(NBLK) + k - 1, a, LBLOCK);
    if (MASTYP == 1) {
      read_block(KEPTB ? KEPTMAS(NBLK) + k - 1 : NBLK + k, b, LBLOCK);
      for (int64_t i = 0; i < LBLOCK; ++i) a[i] -= TAU * b[i];
    } else {
      for (int32_t j = p.first(k); j <= p.last(k); ++j) a[p.topidx(j, k) + p.h(j)] -= TAU * D[j - 1];
    }
    write_block(STURMF(NBLK) + k - 1, a, LBLOCK);
  }
  // The plain factorisation: no pivot tests, no messages; the pivots tell.
  FacOpt o;
  o.mode = 2;
  o.ieqint = IEQINT;
  o.iprog = 0;
  o.irep = 0;
  o.file1 = STURMF(NBLK);
  o.dfile = STURMF(NBLK) + NBLK;
  FacRep rep;
  int32_t unused = 0;
  factor_skyline(p, disk_block_io(), o, HOLE, D, BUF, unused, rep);
  int32_t n = 0;
  const int32_t last = std::min(NEQ, IEQINT - 1);
  for (int32_t j = 0; j < last; ++j) {
    if (!(D[j] != 0.0) || !std::isfinite(D[j])) return -1;
    if (D[j] < 0.0) ++n;
  }
  return n;
}

namespace {

// Stopping rule and Sturm check of the Lanczos loop.  The iteration goes
// on until every requested mode has converged tightly, and a Sturm count
// just above the last of them confirms that no eigenvalue was passed over
// (an eigenvalue whose vector the start vector lacks, such as the second
// of a pair, is never found by the recurrence itself: the process then
// goes on from a fresh vector orthogonal to the basis so far).

constexpr double RITZTOL = 1.0e-10;  // relative eigenvalue bound of a converged mode
constexpr double STURMGAP = 1.0e-6;  // relative distance of the Sturm shift above the last mode
constexpr double LOCKTOL = 1.0e-8;   // relative residual of a pair that a restart keeps
constexpr double BRKTOL = 1.0e-10;   // residual, relative to the operator result, of a breakdown

// The converged Ritz pairs of the steps before a restart, locked: their
// values, residuals, coefficients over the Lanczos vectors q_1..q_m0 and
// the vectors themselves, against which the later steps are kept
// orthogonal.  What couples them with the later vectors is their residual.
struct Locked {
  int32_t m0 = 0;
  std::vector<double> th, res;
  std::vector<std::vector<double>> z, y;  // coefficients (m0), vectors (NEQ)
  double resmax = 0.0;
};

// Ritz pairs largest first with the residual norms of their vectors and
// their coefficients over q_1..q_m: the locked ones and those of the
// tridiagonal matrix of the steps since the restart (the n largest of it;
// `full` when that is all of them).
struct Ritz {
  std::vector<double> th, res;
  std::vector<std::vector<double>> z;
  std::vector<char> own;  // a pair of the steps since the last restart, not a locked one
  std::vector<double> step_res;  // the part of res from those steps (0 for a locked pair)
  int32_t m = 0, n = 0;
  bool full = true;
};

void ritz_all(const double* ALPHA, const double* BETA, int32_t m, int32_t lambda, const Locked& lk, Ritz& rz) {
  rz.m = m;
  const int32_t m0 = lk.m0, ms = m - m0;
  struct P {
    double th, res;
    std::vector<double> z;
    bool own;
    double step_res = 0.0;
  };
  std::vector<P> all;
  for (size_t i = 0; i < lk.th.size(); ++i) {
    P p{lk.th[i], lk.res[i], lk.z[i], false};
    p.z.resize(m, 0.0);
    all.push_back(std::move(p));
  }
  rz.full = true;
  if (ms > 0) {
    const int32_t ns = std::min<int32_t>(ms, lambda + lambda / 4 + 10);
    rz.full = ns == ms;
    std::vector<double> band(2 * static_cast<size_t>(ms), 0.0), d(ns), zz(static_cast<size_t>(ms) * ns);
    for (int32_t i = 1; i < ms; ++i) band[i] = BETA[m0 + i - 1];
    for (int32_t i = 0; i < ms; ++i) band[ms + i] = ALPHA[m0 + i];
    int ier = 0;
    EIGBS(band.data(), ms, 3, 1, ns, d.data(), zz.data(), ms, nullptr, ier);
    const double bm = BETA[m - 1];
    for (int32_t i = 0; ier == 0 && i < ns; ++i) {
      P p{d[i], 0.0, std::vector<double>(m, 0.0), true};
      const double* zc = zz.data() + static_cast<size_t>(i) * ms;
      std::copy(zc, zc + ms, p.z.begin() + m0);
      p.step_res = std::fabs(bm * zc[ms - 1]);
      p.res = p.step_res + lk.resmax;
      all.push_back(std::move(p));
    }
  }
  std::stable_sort(all.begin(), all.end(), [](const P& a, const P& b) { return a.th > b.th; });
  rz.n = static_cast<int32_t>(all.size());
  rz.th.resize(rz.n);
  rz.res.resize(rz.n);
  rz.z.resize(rz.n);
  rz.own.resize(rz.n);
  rz.step_res.resize(rz.n);
  for (int32_t i = 0; i < rz.n; ++i) {
    rz.own[i] = all[i].own;
    rz.step_res[i] = all[i].step_res;
    rz.th[i] = all[i].th;
    rz.res[i] = all[i].res;
    rz.z[i] = std::move(all[i].z);
  }
}

// True when Ritz pair i (0-based) meets the eigenvalue bound: the error of
// a Ritz value is at most its residual and, away from the others, the
// square of it over the gap (the last of a partial set has no known gap).
// Values closer than their residuals are one cluster.
bool ritz_converged(const Ritz& rz, int32_t i, double shift) {
  const double th = rz.th[i];
  if (!(th > 0.0)) return false;
  const double r = rz.res[i];
  double err = r;
  if (i + 1 < rz.n || rz.full) {
    // The gap to the values outside the cluster of th: a pair of equal
    // eigenvalues is as well determined as its residuals allow.
    double gap = HUGE_VAL;
    for (int32_t k = 0; k < rz.n; ++k) {
      const double d = std::fabs(th - rz.th[k]);
      if (k != i && d > r + rz.res[k]) gap = std::min(gap, d);
    }
    if (gap > 0.0 && gap < HUGE_VAL) err = std::min(r, r * r / gap);
  }
  const double mu = 1.0 / th, lam = mu - shift;
  const double rel = std::clamp(std::fabs(lam) / mu, 1.0e-4, 1.0);
  return err <= RITZTOL * th * rel;
}

struct LanState {
  int32_t lambda;        // modes asked for
  int32_t nv;            // step limit
  double shift;
  int32_t negpiv;
  bool sturm;            // a Sturm count can be made
  double mu_checked = 0.0;  // shift of the last Sturm count
  int32_t need = -1;        // eigenvalues above the shift and below it
  bool confirmed = false;
  std::vector<int32_t> unconverged;  // modes (1-based) not converged at the stop
  int32_t have = 0;
  int32_t lead = 0, since = 0;  // leading converged modes, and the steps they have stood still
  int32_t found = -1;           // fewer eigenvalues above the shift than asked for: how many
  int32_t counted_short = -1;   // values found when the last count under the ceiling was made
  double lead_agreed = 0.0;     // the leading mode at which a count found none missing
};

constexpr int32_t STALL = 8;  // steps without a further converged mode before a Sturm count
// A Ritz value below this part of the largest magnitude stands for an
// eigenvalue at infinity (a direction that B does not reach): not a mode.
constexpr double THFLOOR = 1.0e-12;
// Ritz values this close (relative) are copies of one eigenvalue.
constexpr double CLUSTERTOL = 1.0e-9;
constexpr double CLUSTERGAP = 1.0e-8;  // relative distance of the count below a cluster

enum class LanAct { STEP, RESTART, STOP };

// The converged Ritz values above the shift and below MU.
int32_t converged_below(const Ritz& rz, double mu, double shift) {
  int32_t n = 0;
  for (int32_t i = 0; i < rz.n; ++i)
    if (rz.th[i] > 0.0 && 1.0 / rz.th[i] < mu && ritz_converged(rz, i, shift)) ++n;
  return n;
}

// The eigenvalues between the shift and MU (shifted), from the negative
// pivots N at MU and NEGPIV at the shift.  (The negative pivots of K - t B
// count the eigenvalues below t for a mass, those between 0 and t for a
// definite K and a geometric stiffness of either sign; the two agree
// wherever a count is made: a negative shift that passes an eigenvalue
// needs the form for an indefinite factor, which takes no B with negative
// pivots.)
int32_t between_shift_and(int32_t n, const LanState& st) { return n - st.negpiv; }

// COUNT(mu) makes a Sturm count (negative pivots at mu), -1 when none can be made.
template <class Count>
LanAct lanczos_next(const Ritz& rz, int32_t m, bool exhausted, LanState& st, Count count) {
  const bool more = m < st.nv;
  // Only values above the shift are modes; they lead the list.
  double scale = 0.0;
  for (int32_t i = 0; i < rz.n; ++i) scale = std::max(scale, std::fabs(rz.th[i]));
  int32_t pos = 0;
  while (pos < rz.n && rz.th[pos] > THFLOOR * scale) ++pos;
  const int32_t want = std::min(st.lambda, pos);
  st.found = -1;
  st.unconverged.clear();
  for (int32_t i = 0; i < want; ++i)
    if (!ritz_converged(rz, i, st.shift)) st.unconverged.push_back(i + 1);
  // Sturm count at MU (shifted) into K: false when none can be made.
  auto counted = [&](double mu, int32_t& k) {
    const int32_t n = count(mu);
    if (n < 0) {
      st.need = -1;
      st.sturm = false;
      return false;
    }
    k = between_shift_and(n, st);
    return true;
  };
  if (!st.unconverged.empty()) {
    // The second of a pair comes out of the recurrence only slowly, if at
    // all: when the leading converged modes stand still, a Sturm count
    // just above them tells whether a restart should bring it in.  A run
    // from a fresh vector holds every direction: it gets that count only
    // once it has converged values of its own.
    const int32_t lead = st.unconverged.front() - 1;
    st.since = lead == st.lead ? st.since + 1 : 0;
    st.lead = lead;
    bool own = false;
    for (int32_t i = 0; i < lead; ++i) own = own || rz.own[i] != 0;
    if (!exhausted && st.sturm && own && st.since >= STALL && more &&
        std::fabs(rz.th[lead - 1] - st.lead_agreed) > CLUSTERTOL * rz.th[lead - 1]) {
      st.since = 0;
      const double mu = 1.0 / rz.th[lead - 1];
      const double mu_c = mu + STURMGAP * std::fabs(mu);
      int32_t k = 0;
      if (counted(mu_c, k)) {
        if (k > converged_below(rz, mu_c, st.shift)) return LanAct::RESTART;
        st.lead_agreed = rz.th[lead - 1];
      }
    }
    if (exhausted) return more ? LanAct::RESTART : LanAct::STOP;
    return more ? LanAct::STEP : LanAct::STOP;
  }
  if (!st.sturm) {
    if (want < st.lambda && !exhausted) return more ? LanAct::STEP : LanAct::STOP;
    st.confirmed = true;
    return LanAct::STOP;
  }
  if (want < st.lambda) {
    // Fewer values above the shift than asked for so far.  While the space
    // is only small it grows; once it holds values that are not above the
    // shift, a count under the ceiling of the finite values tells whether
    // there are more.
    if (!exhausted && (pos == rz.n || st.counted_short == want)) return more ? LanAct::STEP : LanAct::STOP;
    st.counted_short = want;
    const double mu_c = scale > 0.0 ? 1.0 / (THFLOOR * scale) : HUGE_VAL;
    int32_t k = 0;
    st.have = want;
    st.mu_checked = mu_c;
    if (!std::isfinite(mu_c) || !counted(mu_c, k)) return LanAct::STOP;
    st.need = k;
    st.confirmed = k == want;
    if (k <= want) {
      if (st.confirmed) st.found = want;
      return LanAct::STOP;
    }
    if (exhausted) return more ? LanAct::RESTART : LanAct::STOP;
    return more ? LanAct::STEP : LanAct::STOP;
  }
  const double mu_last = 1.0 / rz.th[want - 1];
  const double mu_c = mu_last + STURMGAP * std::fabs(mu_last);
  // After a restart a new count is due only when a new value has come in
  // below the last count's shift, or the modes have moved.
  if (!exhausted && st.need >= 0 && converged_below(rz, st.mu_checked, st.shift) < st.need &&
      mu_c >= st.mu_checked)
    return more ? LanAct::STEP : LanAct::STOP;
  int32_t k = 0;
  if (!counted(mu_c, k)) return LanAct::STOP;
  st.mu_checked = mu_c;
  st.have = converged_below(rz, mu_c, st.shift);
  st.need = k;
  st.confirmed = st.have == st.need;
  if (st.have < st.need) {
    // Equal eigenvalues at the last mode: the list is right when it holds
    // as many copies as its length needs and none is missing below them
    // (there are more copies than the list shows).
    int32_t c0 = want - 1;
    while (c0 > 0 && std::fabs(rz.th[c0 - 1] - rz.th[want - 1]) <= CLUSTERTOL * rz.th[want - 1]) --c0;
    const double mu_b = 1.0 / rz.th[c0];
    const double mu_lo = mu_b - CLUSTERGAP * std::fabs(mu_b);
    int32_t kb = 0;
    if (!counted(mu_lo, kb)) return LanAct::STOP;
    st.confirmed = kb == c0;
  }
  if (st.confirmed || st.have > st.need) return LanAct::STOP;
  return more ? LanAct::RESTART : LanAct::STOP;
}

// A fresh start vector for a restart: fixed pseudo-random terms.
void restart_vector(double* r, int32_t NEQ, int32_t nth) {
  uint64_t x = 0x9E3779B97F4A7C15ull * static_cast<uint64_t>(nth + 1);
  for (int32_t i = 0; i < NEQ; ++i) {
    x = x * 6364136223846793005ull + 1442695040888963407ull;
    r[i] = static_cast<double>(x >> 11) / 9007199254740992.0 - 0.5;
  }
}

// The warning lines of modes that the solution could not confirm.
void lanczos_warn(const LanState& st, int32_t lambda, double shift) {
  // Modes printed without confirmation may be wrong or missing: the run
  // must not end as a clean one.
  if (!st.unconverged.empty() || !st.confirmed) mark_run_failed();
  for (int32_t i : st.unconverged)
    BOTHLN(cat(" WARNING : Mode", fI(i, 6), " is not confirmed: its eigenvalue has not converged"));
  if (!st.unconverged.empty() || st.confirmed) return;
  if (!st.sturm && st.need < 0) {
    BOTHLN(cat(" WARNING : Modes", fI(1, 6), " to", fI(lambda, 6),
               " are not confirmed: the Sturm count failed"));
    return;
  }
  BOTHLN(cat(" WARNING : Modes", fI(1, 6), " to", fI(lambda, 6), " are not confirmed:", fI(st.need, 6),
             " eigenvalues lie below", fPE(st.mu_checked - shift, 12, 4), ",", fI(st.have, 6), " found"));
}

}  // namespace

void LANCOS(int32_t* MAXA, double* DK, double* S, double* BUF, double* EV, int32_t* IMAX, double* W, double* Z,
            double* Q, double* V, double* BETA, double* ALPHA, int32_t* NT, int32_t* EQM, double* AM, int32_t NEQ,
            int32_t IEQINT, int32_t& LAMBDA, int32_t NBLK, int64_t LBLOCK, int32_t NMPC, int32_t NV, int64_t NVW,
            int32_t LDM, double SHIFT, double FZERO, int32_t MASTYP, int32_t NEGPIV, int IPROG, int IERR) {
  if (NEQ < 1 || NV < 1 || LAMBDA < 1) EXSTOP("LANCOS");
  const int32_t ldev = LAMBDA;  // leading dimension of EV as the caller carved it
  LAMBDA = std::min(LAMBDA, NEQ);
  int32_t m = std::min<int32_t>(static_cast<int32_t>(std::lround(1.5f * static_cast<float>(LAMBDA))), NEQ);
  if (m > NV || LAMBDA > ldev || NVW < std::max<int64_t>(2 * static_cast<int64_t>(NV), NEQ) ||
      (NMPC > 0 && LDM < 1))
    EXSTOP("LANCOS");
  plan_of("LANCOS", MAXA, NEQ, NBLK, LBLOCK);
  openseq(UBAS);
  openseq(UVEC);
  for (int64_t i = 0; i < 3 * static_cast<int64_t>(ldev); ++i) EV[i] = 0.0;
  for (int32_t i = 0; i < ldev; ++i) IMAX[i] = 1;

  const bool indef = NEGPIV != 0;
  const bool bmat = MASTYP == 1;
  // Setup: the square roots of the B diagonal or of the B pivots.
  if (indef && bmat) {
    // The factorisation below replaces the mass; the Sturm counts need it.
    if (MOD.NKEPT == NBLK) keepmass(BUF, NBLK, LBLOCK);
    int32_t np = NEGPIV;
    DECOMP(MAXA, reinterpret_cast<int32_t*>(W), S, BUF, 2, NEQ, IEQINT, NBLK, LBLOCK, np, IPROG, 0, IERR);
    not_positive_b(S, NEQ);
  } else {
    read_block(2 * NBLK + 2, S, NEQ);
  }
  for (int32_t i = 0; i < NEQ; ++i) S[i] = std::sqrt(std::fabs(S[i]));
  PTIME(35, 1);
  read_block(2 * NBLK + 1, DK, NEQ);
  if (!indef) {
    for (int32_t i = 0; i < NEQ; ++i) {
      if (!(DK[i] > 0.0)) badpivot(i + 1, DK[i]);
      DK[i] = std::sqrt(DK[i]);
    }
  }
  const int reuse = 1;
  if (NBLK == 1) {
    read_block(1, BUF, LBLOCK);
    if (bmat) read_block(2, BUF + LBLOCK, LBLOCK);
  }

  Rec wrec;
  RecIn rrec;
  double* slot[3] = {Q, Q + NEQ, Q + 2 * static_cast<int64_t>(NEQ)};
  int cur = 0, nxt = 1, prv = 2;
  for (int32_t i = 0; i < NEQ; ++i) slot[cur][i] = 1.0;
  UREWIND(UBAS);
  UREWIND(UVEC);
  int32_t j = 0, steps = 0;

  // W := Op q, and the basis vector v of the step (written for j >= 1).
  auto apply = [&](const double* q) {
    if (!indef) {
      for (int32_t i = 0; i < NEQ; ++i) V[i] = q[i] / DK[i];
      SKYBAK(MAXA, BUF, V, NEQ, LBLOCK, NBLK, 1, reuse);
      if (j >= 1) wrvec(UBAS, wrec, V, NEQ);
      SKYMUL(MAXA, S, BUF, W, V, NEQ, NBLK, LBLOCK, MASTYP, 3, reuse);
      SKYFOR(MAXA, BUF, W, NEQ, LBLOCK, NBLK, reuse);
      for (int32_t i = 0; i < NEQ; ++i) W[i] /= DK[i];
      return;
    }
    for (int32_t i = 0; i < NEQ; ++i) V[i] = S[i] != 0.0 ? q[i] / S[i] : q[i];
    if (bmat) SKYBAK(MAXA, BUF, V, NEQ, LBLOCK, NBLK, 2, reuse);
    if (j >= 1) wrvec(UBAS, wrec, V, NEQ);
    // C' A^-1 C q with B = C C', on a copy of q (the first product scales
    // its argument in place).
    COPYR(q, V, NEQ);
    SKYMUL(MAXA, S, BUF, W, V, NEQ, NBLK, LBLOCK, MASTYP, 1, reuse);
    SKYFOR(MAXA, BUF, W, NEQ, LBLOCK, NBLK, reuse);
    for (int32_t i = 0; i < NEQ; ++i)
      if (DK[i] != 0.0) W[i] /= DK[i];
    SKYBAK(MAXA, BUF, W, NEQ, LBLOCK, NBLK, 1, reuse);
    SKYMUL(MAXA, S, BUF, V, W, NEQ, NBLK, LBLOCK, MASTYP, 2, reuse);
    COPYR(V, W, NEQ);
  };

  double hmax = 0.0;
  Locked lk;
  Ritz rz;
  LanState st{LAMBDA, NV, SHIFT, NEGPIV, MOD.NKEPT == NBLK && NBLK > 0};
  auto solve = [&]() {
    const int32_t nev = std::min(LAMBDA, m);
    ritz_all(ALPHA, BETA, m, LAMBDA, lk, rz);
    if (lk.m0 == 0) {
      LANTRI(ALPHA, BETA, m, nev, EV, Z, NV, V);
    } else {
      for (int32_t i = 0; i < nev; ++i) {
        EV[i] = i < rz.n ? rz.th[i] : 0.0;
        for (int32_t k = 0; k < m; ++k) Z[k + static_cast<int64_t>(i) * NV] = i < rz.n ? rz.z[i][k] : 0.0;
      }
    }
    const double bm = BETA[m - 1];
    hmax = 0.0;
    for (int32_t i = 0; i < nev; ++i) {
      const double th = EV[i];
      const double r = lk.m0 == 0 ? bm * Z[(m - 1) + static_cast<int64_t>(i) * NV] : (i < rz.n ? rz.res[i] : 0.0);
      const double e = th != 0.0 ? 100.0 * std::fabs(r / th) : 0.0;
      EV[2 * static_cast<int64_t>(ldev) + i] = e;
      hmax = std::max(hmax, e);
    }
    CONLIN(cat("+LANCOS No", fI(steps, 8), " Hmax =", fPE(hmax, 11, 4)));
  };
  auto sturm = [&](double mu) {
    const int32_t n = STURMCOUNT(MAXA, BUF, reinterpret_cast<int32_t*>(W), V, NEQ, IEQINT, NBLK, LBLOCK, MASTYP,
                                 indef && bmat, mu);
    if (NBLK == 1) {  // the blocks that the products reuse
      read_block(1, BUF, LBLOCK);
      if (bmat) read_block(2, BUF + LBLOCK, LBLOCK);
    }
    return n;
  };
  // Keeps a vector orthogonal to the locked vectors.
  auto unlock = [&](double* r) {
    for (int pass = 0; pass < 2; ++pass)
      for (const std::vector<double>& y : lk.y) AXPYK(r, y.data(), -DOTK(r, y.data(), NEQ), NEQ);
  };
  // Locks the converged pairs and puts a fresh vector orthogonal to them
  // in the slot of the residual; the steps go on from it.
  auto restart = [&](double* r) {
    Locked nl;
    nl.m0 = m;
    for (int32_t i = 0; i < rz.n; ++i) {
      // Only pairs of a small residual: it couples them with every later
      // step.  What a pair inherits from the pairs locked before adds
      // nothing new: were it held against it, a pair converged after a
      // restart could never be kept, and the next run would spend its
      // steps finding it again.
      if (!ritz_converged(rz, i, SHIFT) || rz.step_res[i] > LOCKTOL * rz.th[i]) continue;
      nl.th.push_back(rz.th[i]);
      nl.res.push_back(rz.res[i]);
      nl.z.push_back(rz.z[i]);
      nl.resmax = std::max(nl.resmax, rz.res[i]);
    }
    nl.y.assign(nl.th.size(), std::vector<double>(NEQ, 0.0));
    UREWIND(UVEC);
    for (int32_t k = 1; k <= m; ++k) {
      rdvec(UVEC, rrec, V, NEQ);
      for (size_t i = 0; i < nl.y.size(); ++i) AXPYK(nl.y[i].data(), V, nl.z[i][k - 1], NEQ);
    }
    lk = std::move(nl);
    st.since = 0;
    st.lead = 0;
    for (int tries = 0; tries < 3; ++tries) {
      restart_vector(r, NEQ, m + tries);
      unlock(r);
      if (DOTK(r, r, NEQ) > 1.0e-20 * NEQ) break;
    }
    BETA[m - 1] = 0.0;
  };

  bool fresh = false;  // the current residual is a restart vector
  double wnorm = 0.0;  // size of the last operator result
  for (;;) {
    double* r = slot[cur];
    const double beta = std::sqrt(DOTK(r, r, NEQ));
    const double coup = fresh ? 0.0 : beta;  // coupling of q_(j-1) with q_j
    if (j > 1) BETA[j - 2] = coup;
    // A residual that is rounding of the operator result means the steps
    // span an invariant space: what orthogonalisation leaves of it has no
    // direction of its own, and a vector made of it would put false values
    // into the tridiagonal matrix.
    const bool exhausted = beta == 0.0 || (!fresh && j > 1 && beta <= BRKTOL * wnorm);
    bool more = true;
    if (exhausted) {  // breakdown: the Krylov space is exhausted
      m = j - 1;
      LanAct act = LanAct::STOP;
      if (m > 0) {
        solve();
        act = lanczos_next(rz, m, true, st, sturm);
      }
      if (act == LanAct::RESTART && m < NV) {
        restart(r);
        if (DOTK(r, r, NEQ) > 0.0) {
          ++m;
          fresh = true;
          continue;
        }
      }
      LAMBDA = std::min(LAMBDA, j - 1);
      break;
    }
    while (j >= m + 1) {
      solve();
      const LanAct act = lanczos_next(rz, m, false, st, sturm);
      if (act == LanAct::STEP) {
        ++m;
      } else if (act == LanAct::RESTART) {
        restart(r);
        ++m;
        fresh = true;
        break;
      } else {
        more = false;
        break;
      }
    }
    if (!more) break;
    const double bnorm = std::sqrt(DOTK(r, r, NEQ));
    if (bnorm == 0.0) continue;
    ++steps;
    CONLIN(cat(" LANCOS No", fI(steps, 8)));
    for (int32_t i = 0; i < NEQ; ++i) r[i] /= bnorm;
    apply(r);
    wnorm = std::sqrt(DOTK(W, W, NEQ));
    double* next = slot[nxt];
    if (j == 0) {
      COPYR(W, next, NEQ);
    } else {
      const double alpha = DOTK(r, W, NEQ);
      ALPHA[j - 1] = alpha;
      const double* prev = slot[prv];
      const double cp = fresh ? 0.0 : coup;
      if (j == 1)
        for (int32_t i = 0; i < NEQ; ++i) next[i] = W[i] - alpha * r[i];
      else
        for (int32_t i = 0; i < NEQ; ++i) next[i] = W[i] - alpha * r[i] - cp * prev[i];
      wrvec(UVEC, wrec, r, NEQ);
      // After a restart the steps are kept orthogonal to their own vectors
      // and the locked ones.
      LANORT(next, V, NEQ, j, lk.m0 + 1);
      if (lk.m0 > 0) unlock(next);
    }
    fresh = false;
    const int old = prv;
    prv = cur;
    cur = nxt;
    nxt = old;
    ++j;
  }
  // Fewer eigenvalues above the shift than asked for, counted: the list is short.
  if (st.found >= 0) LAMBDA = std::min(LAMBDA, st.found);
  lanczos_warn(st, LAMBDA, SHIFT);

  // The modes: x = sum of Z(k,i) v_k, scaled to unit generalised mass.
  UREWIND(UVEC);
  for (int32_t i = 0; i < LAMBDA; ++i) {
    const double th = EV[i];
    const double ev = th != 0.0 ? 1.0 / th : th;
    const double s1 = sroot(ev);
    double lam = ev - SHIFT;
    if (std::fabs(lam) < FZERO) lam = 0.0;
    EV[i] = lam;
    check_finite(&lam, 1, [i](int64_t) { return cat("eigenvalue", fI(i + 1, 8)); });
    ZEROR(W, NEQ);
    UREWIND(UBAS);
    for (int32_t k = 1; k <= m; ++k) {
      rdvec(UBAS, rrec, V, NEQ);
      AXPYK(W, V, Z[(k - 1) + static_cast<int64_t>(i) * NV], NEQ);
    }
    int32_t imax = 1;
    for (int32_t r = 2; r <= NEQ; ++r)
      if (std::fabs(W[r - 1]) > std::fabs(W[imax - 1])) imax = r;
    IMAX[i] = imax;
    const bool direct = !indef || !bmat;
    if (direct && s1 != 0.0)
      for (int32_t r = 0; r < NEQ; ++r) W[r] *= s1;
    double g;
    if (direct) {
      SKYMUL(MAXA, S, BUF, V, W, NEQ, NBLK, LBLOCK, MASTYP, 3, reuse);
      g = DOTK(W, V, NEQ);
    } else {
      SKYMUL(MAXA, S, BUF, V, W, NEQ, NBLK, LBLOCK, MASTYP, 2, reuse);
      SKYMUL(MAXA, S, BUF, DK, V, NEQ, NBLK, LBLOCK, MASTYP, 1, reuse);
      g = DOTK(W, DK, NEQ);
    }
    // Whatever the form, the dynamic modules get modes of unit generalised
    // mass and the generalised mass that the written mode has.
    if (g != 0.0 && std::isfinite(g)) {
      const double c = 1.0 / std::sqrt(std::fabs(g));
      for (int32_t r = 0; r < NEQ; ++r) W[r] *= c;
      g *= c * c;
    }
    EV[static_cast<int64_t>(ldev) + i] = g;
    wrec.clear();
    SEQWR(UVEC, wrec.r(sroot(lam)).r(g).R(W, NEQ));
  }

  if (NMPC > 0) {
    // The dependent components of the constraint equations, from the file
    // that the constraint elimination has read already; ZEK030.BIN keeps
    // the modes as they were.
    if (read_mpc_equations(NT, EQM, AM, LDM, NMPC, NEQ) != 0) EXSTOP("LANCOS");
    UREWIND(UVEC);
    UREWIND(UBAS);
    for (int32_t i = 0; i < LAMBDA; ++i) {
      if (!SEQRD(UVEC, rrec) || rrec.size() < 16 + 8 * static_cast<size_t>(NEQ)) damaged_record(UVEC);
      const double sr = rrec.r(), g = rrec.r();
      rrec.R(W, NEQ);
      wrec.clear();
      SEQWR(UBAS, wrec.r(sr).r(g).R(W, NEQ));
    }
    UREWIND(UVEC);
    UREWIND(UBAS);
    for (int32_t i = 0; i < LAMBDA; ++i) {
      if (!SEQRD(UBAS, rrec) || rrec.size() < 16 + 8 * static_cast<size_t>(NEQ)) damaged_record(UBAS);
      const double sr = rrec.r(), g = rrec.r();
      rrec.R(W, NEQ);
      for (int32_t e = 0; e < NMPC; ++e) {
        const int32_t* eq = EQM + static_cast<int64_t>(e) * LDM;
        const double* am = AM + static_cast<int64_t>(e) * LDM;
        // A constraint whose dependent DOF has no equation has nothing to fill.
        if (eq[0] < 1) continue;
        double x = 0.0;
        for (int32_t t = 1; t < NT[e]; ++t)
          if (eq[t] > 0) x += am[t] * W[eq[t] - 1];
        W[eq[0] - 1] = x;
      }
      wrec.clear();
      SEQWR(UVEC, wrec.r(sr).r(g).R(W, NEQ));
    }
  }
  PTIME(35, 2);
}

}  // namespace zek
