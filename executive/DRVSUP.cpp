#include "executive/DRVSUP.h"

#include "common/CONTROL.h"
#include "common/MODEL.h"
#include "common/NWORDS.h"
#include "common/STOP.h"
#include "common/UNITS.h"
#include "solve/DECOMP.h"
#include "solve/MEMMGR.h"
#include "solve/REDUCE.h"
#include "solve/SLOAD.h"
#include "solve/SOLVER.h"
#include "solve/SUPGEN.h"
#include "executive/PENDING.h"
#include "executive/stiffness_steps.h"

namespace zek {

void DRVSUP(double* work, int64_t maxwrd) {
  if (MOD.LCASES > 0) SloadCarve::run(work, maxwrd, MOD.NEQ);
  UCLOSE(UNIT_CARDS, true);
  if (CTL.UFOUT[1] == 1) UCLOSE(UNIT_UF);
  int64_t nsky = 0;
  MEMMGR(work, maxwrd, nsky);
  // A boundary that the plan cannot condense ends the run before any
  // assembly: no superelement would be written.
  SUPCHK();
  const int64_t neq = MOD.NEQ, np = MOD.NUMNP, L = MOD.LCASES, lb = MOD.LBLOCK;
  const int64_t terms = mpc_term_words();
  assemble_constrained_stiffness(work, maxwrd, 0, 0);
  {
    Carve cv(work);
    int32_t* maxa = cv.I(neq);
    int32_t* lcid = cv.I(L);
    double* u = cv.R(mulw(neq, L));
    double* w1 = cv.R(neq);
    double* w2 = cv.R(neq);
    double* blk = cv.R(lb);
    int32_t* nterm = cv.I(MOD.NMPC + 1);
    int32_t* mpceq = cv.I(terms);
    double* mpccof = cv.R(terms);
    cv.check(maxwrd, "REDUCE  ");
    REDUCE(maxa, lcid, u, w1, w2, blk, nterm, mpceq, mpccof, MOD.NEQ, MOD.NMPCL + 1, 1, 1);
  }
  SYSPAR(nsky);
  write_global_stiffness(work, maxwrd);
  if (CTL.SOFTEXIT == 2) ENDRUN();
  {
    Carve cv(work);
    int32_t* maxa = cv.I(neq);
    int32_t* iw = cv.I(2 * neq);
    double* diag = cv.R(neq);
    double* blk2 = cv.R(mulw(2, lb));
    cv.check(maxwrd, "DECOMP  ");
    DECOMP(maxa, iw, diag, blk2, 1, MOD.NEQ, MOD.IEQINT, MOD.NBLK, MOD.LBLOCK, MOD.NEGPIV, MOD.IPROG, 1, CTL.ERROR);
  }
  if (L > 0) {
    Carve cv(work);
    int32_t* maxa = cv.I(neq);
    int32_t* lcid = cv.I(L);
    double* u = cv.R(mulw(neq, L));
    double* diag = cv.R(neq);
    double* blk = cv.R(lb);
    cv.check(maxwrd, "SOLVER  ");
    SOLVER(maxa, lcid, u, diag, blk, MOD.NEQ, MOD.IEQINT, MOD.NBLK, MOD.LBLOCK, MOD.LCASES, 1, 0);
  }
  {
    Carve cv(work);
    int32_t* gid = cv.I(np);
    int32_t* cd = cv.I(np);
    double* t = cv.R(9 * np);
    int32_t* maxa = cv.I(neq);
    int32_t* supg = cv.I(np);
    int32_t* lcid = cv.I(L);
    double* p = cv.R(mulw(neq, L));
    double* rl = cv.R(12 * L);
    double* blk = cv.R(lb);
    cv.check(maxwrd, "SUPGEN  ");
    SUPGEN(gid, cd, t, maxa, supg, lcid, p, rl, blk, MOD.NEQ);
  }
}

}  // namespace zek
