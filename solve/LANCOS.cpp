#include "solve/LANCOS.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "common/EDIT.h"
#include "common/EIGRS.h"
#include "common/EQNREC.h"
#include "common/FINITE.h"
#include "common/LISTING.h"
#include "common/MATMUL.h"
#include "common/MODEL.h"
#include "common/OPNFIL.h"
#include "common/PTIME.h"
#include "common/STOP.h"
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
  if (!PLANOK(p)) EXSTOP(module);
  return p;
}

void openseq(int unit) {
  if (!UISOPEN(unit)) UOPENX(unit, ZEKNAM(unit), UKind::SEQ, UStat::REPLACE);
}

// The next record of a vector file into X(1..N).
void rdvec(int unit, RecIn& rec, double* X, int32_t N) {
  if (!SEQRD(unit, rec) || rec.size() < 8 * static_cast<size_t>(N)) DAMAGED(unit);
  rec.R(X, N);
}

void wrvec(int unit, Rec& rec, const double* X, int32_t N) {
  rec.clear();
  SEQWR(unit, rec.R(X, N));
}

double sroot(double v) { return v < 0.0 ? -std::sqrt(-v) : std::sqrt(v); }

// A stiffness pivot that the definite form cannot take the root of.
[[noreturn]] void badpivot(int32_t eq, double d) {
  const EqnDof dof = EQNDOF(eq);
  BOTHLN("");
  ERRLIN(cat(" ERROR : Stiffness matrix pivot =", fPE(d, 12, 4), " is not positive, equation", fI(eq, 8),
             ", Node =", fI(dof.grid, 8), " ", DOFTXT(dof.comp)));
  BOTHLN("         Eigenvalues cannot be determined - process aborted.");
  ENDRUN(true);
}

}  // namespace

// One vector at a time the solution is a dot product down each column
// forward and an update of the rows above each diagonal backward, both
// bound by the memory traffic of the factor.
void SKYFOR(int32_t* MAXA, double* BUF, double* X, int32_t NEQ, int64_t LBLOCK, int32_t NBLK, int REUSE) {
  const BlkPlan p = plan_of("SKYFOR", MAXA, NEQ, NBLK, LBLOCK);
  const bool kept = REUSE != 0 && NBLK == 1;
  for (int32_t k = 1; k <= NBLK; ++k) {
    if (!kept) BLKRD(k, BUF, LBLOCK);
    for (int32_t j = p.first(k); j <= p.last(k); ++j) {
      const int32_t h = p.h(j);
      if (h > 0) X[j - 1] -= DOTK(BUF + p.topidx(j, k), X + (j - h - 1), h);
    }
  }
}

void SKYBAK(int32_t* MAXA, double* BUF, double* X, int32_t NEQ, int64_t LBLOCK, int32_t NBLK, int MODE, int REUSE) {
  const BlkPlan p = plan_of("SKYBAK", MAXA, NEQ, NBLK, LBLOCK);
  const int32_t file1 = MODE == 1 ? 1 : NBLK + 1;
  double* slot = MODE == 1 ? BUF : BUF + LBLOCK;
  const bool kept = REUSE != 0 && NBLK == 1;
  for (int32_t k = NBLK; k >= 1; --k) {
    if (!kept) BLKRD(file1 + k - 1, slot, LBLOCK);
    for (int32_t j = p.last(k); j >= p.first(k); --j) {
      const int32_t h = p.h(j);
      const double x = X[j - 1];
      if (h > 0 && x != 0.0) AXPYK(X + (j - h - 1), slot + p.topidx(j, k), -x, h);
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
  for (int32_t k = 1; k <= NBLK; ++k) {
    if (!kept) BLKRD(NBLK + k, slot, LBLOCK);
    for (int32_t j = p.first(k); j <= p.last(k); ++j) {
      const double* col = slot + p.topidx(j, k);  // rows top..j
      const int32_t h = p.h(j), top = j - h;
      switch (MODE) {
        case 1: Y[j - 1] = X[j - 1] + DOTK(col, X + (top - 1), h); break;
        case 2:
          AXPYK(Y + (top - 1), col, X[j - 1], h);
          Y[j - 1] += X[j - 1];
          break;
        default:
          Y[j - 1] += DOTK(col, X + (top - 1), h + 1);
          AXPYK(Y + (top - 1), col, X[j - 1], h);
          break;
      }
    }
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

void LANORT(double* R, double* WORK, int32_t NEQ, int32_t J) {
  static RecIn rec;
  for (int pass = 1; pass <= 3; ++pass) {
    // The threshold follows the size of the vector, so that a model in any
    // units gets the same passes.
    const double tol = 1.0e-10 * std::sqrt(DOTK(R, R, NEQ));
    bool again = false;
    UREWIND(UVEC);
    for (int32_t k = 1; k <= J; ++k) {
      rdvec(UVEC, rec, WORK, NEQ);
      const double c = DOTK(R, WORK, NEQ);
      AXPYK(R, WORK, -c, NEQ);
      if (std::fabs(c) > tol) again = true;
    }
    if (!again) break;
  }
}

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
    int32_t np = NEGPIV;
    DECOMP(MAXA, reinterpret_cast<int32_t*>(W), S, BUF, 2, NEQ, IEQINT, NBLK, LBLOCK, np, IPROG, 0, IERR);
  } else {
    BLKRD(2 * NBLK + 2, S, NEQ);
  }
  for (int32_t i = 0; i < NEQ; ++i) S[i] = std::sqrt(std::fabs(S[i]));
  PTIME(35, 1);
  BLKRD(2 * NBLK + 1, DK, NEQ);
  if (!indef) {
    for (int32_t i = 0; i < NEQ; ++i) {
      if (!(DK[i] > 0.0)) badpivot(i + 1, DK[i]);
      DK[i] = std::sqrt(DK[i]);
    }
  }
  const int reuse = 1;
  if (NBLK == 1) {
    BLKRD(1, BUF, LBLOCK);
    if (bmat) BLKRD(2, BUF + LBLOCK, LBLOCK);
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
  auto solve = [&]() {
    LANTRI(ALPHA, BETA, m, LAMBDA, EV, Z, NV, V);
    const double bm = BETA[m - 1];
    hmax = 0.0;
    for (int32_t i = 0; i < LAMBDA; ++i) {
      const double th = EV[i];
      const double e = th != 0.0 ? 100.0 * std::fabs(bm * Z[(m - 1) + static_cast<int64_t>(i) * NV] / th) : 0.0;
      EV[2 * static_cast<int64_t>(ldev) + i] = e;
      hmax = std::max(hmax, e);
    }
    CONLIN(cat("+LANCOS No", fI(steps, 8), " Hmax =", fPE(hmax, 11, 4)));
  };

  for (;;) {
    double* r = slot[cur];
    const double beta = std::sqrt(DOTK(r, r, NEQ));
    if (j > 1) BETA[j - 2] = beta;
    if (beta == 0.0) {  // breakdown: the Krylov space is exhausted
      LAMBDA = std::min(LAMBDA, j - 1);
      m = j - 1;
      if (m > 0) solve();
      break;
    }
    bool more = true;
    while (j >= m + 1) {
      solve();
      if (hmax > 2.0 && m < NV) {
        ++m;
      } else {
        more = false;
        break;
      }
    }
    if (!more) break;
    ++steps;
    CONLIN(cat(" LANCOS No", fI(steps, 8)));
    for (int32_t i = 0; i < NEQ; ++i) r[i] /= beta;
    apply(r);
    double* next = slot[nxt];
    if (j == 0) {
      COPYR(W, next, NEQ);
    } else {
      const double alpha = DOTK(r, W, NEQ);
      ALPHA[j - 1] = alpha;
      const double* prev = slot[prv];
      if (j == 1)
        for (int32_t i = 0; i < NEQ; ++i) next[i] = W[i] - alpha * r[i];
      else
        for (int32_t i = 0; i < NEQ; ++i) next[i] = W[i] - alpha * r[i] - beta * prev[i];
      wrvec(UVEC, wrec, r, NEQ);
      LANORT(next, V, NEQ, j);
    }
    const int old = prv;
    prv = cur;
    cur = nxt;
    nxt = old;
    ++j;
  }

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
    if (RDMPC(NT, EQM, AM, LDM, NMPC, NEQ) != 0) EXSTOP("LANCOS");
    UREWIND(UVEC);
    UREWIND(UBAS);
    for (int32_t i = 0; i < LAMBDA; ++i) {
      if (!SEQRD(UVEC, rrec) || rrec.size() < 16 + 8 * static_cast<size_t>(NEQ)) DAMAGED(UVEC);
      const double sr = rrec.r(), g = rrec.r();
      rrec.R(W, NEQ);
      wrec.clear();
      SEQWR(UBAS, wrec.r(sr).r(g).R(W, NEQ));
    }
    UREWIND(UVEC);
    UREWIND(UBAS);
    for (int32_t i = 0; i < LAMBDA; ++i) {
      if (!SEQRD(UBAS, rrec) || rrec.size() < 16 + 8 * static_cast<size_t>(NEQ)) DAMAGED(UBAS);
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
