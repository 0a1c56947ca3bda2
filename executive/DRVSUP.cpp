/*
 * Runs superelement generation as one fixed sequence: loads, block plan, stiffness assembly,
 * constraints, load reduction, factorisation, solution and the final superelement step. Every
 * block carves the same work array again from its start, so slices of one phase overlie those of
 * the phase before and no slice pointer may be kept across blocks. Sizes come from the shared
 * model data, and an optional soft exit stops the sequence before the factorisation.
 */
#include "executive/DRVSUP.h"

#include "common/CONTROL.h"
#include "common/MODEL.h"
#include "common/NWORDS.h"
#include "common/STOP.h"
#include "common/UNITS.h"
#include "solve/ADDCON.h"
#include "solve/ADDSTF.h"
#include "solve/DECOMP.h"
#include "solve/FIXOTO.h"
#include "solve/GSMOUT.h"
#include "solve/MEMMGR.h"
#include "solve/REDUCE.h"
#include "solve/SLOAD.h"
#include "solve/SOLVER.h"
#include "solve/SUPGEN.h"
#include "executive/PENDING.h"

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
  // Copied only after MEMMGR has run: the block length comes from its plan, and a copy taken
  // earlier would size the block slices wrongly.
  const int64_t neq = MOD.NEQ, np = MOD.NUMNP, nt = MOD.NTOT, L = MOD.LCASES, lb = MOD.LBLOCK;
  // The extra word keeps both lists non-empty: MAXSET 4 and NSET 3 give 5 * 3 + 1 = 16 words, NSET
  // 0 gives 1.
  const int64_t members = mulw(MOD.MAXSET + 1, MOD.NSET) + 1, terms = mulw(MOD.NMPCL + 1, MOD.NMPC) + 1;
  {
    Carve cv(work);
    int32_t* maxa = cv.I(neq);
    double* diag = cv.R(neq);
    double* blk = cv.R(lb);
    int32_t* ielem = cv.I(10 * nt);
    int32_t* setid = cv.I(MOD.NSET + 1);
    int32_t* member = cv.I(members);
    // Must stay between the last slice and the call: a carve longer than maxwrd ends the run under
    // this label before the module can write past the array.
    cv.check(maxwrd, "ADDSTF  ");
    ADDSTF(maxa, diag, blk, ielem, setid, member, 0, 0, MOD.MAXSET + 1);
  }
  {
    Carve cv(work);
    int32_t* maxa = cv.I(neq);
    int32_t* iw = cv.I(neq);
    double* blk = cv.R(lb);
    int32_t* nterm = cv.I(MOD.NMPC + 1);
    int32_t* mpceq = cv.I(terms);
    double* mpccof = cv.R(terms);
    int32_t* iw2 = cv.I(neq);
    double* w2 = cv.R(mulw(2, neq));
    cv.check(maxwrd, "ADDCON  ");
    ADDCON(maxa, iw, blk, nterm, mpceq, mpccof, iw2, w2, 1, MOD.NMPCL + 1);
  }
  if (CTL.FIXOTO > 0) {
    Carve cv(work);
    int32_t* maxa = cv.I(neq);
    // Two blocks side by side, so LBLOCK 1000 takes 2000 words here.
    double* blk2 = cv.R(mulw(2, lb));
    int32_t* ig1 = cv.I(np);
    int32_t* ig2 = cv.I(np);
    int32_t* id = cv.I(6 * np);
    cv.check(maxwrd, "FIXOTO  ");
    FIXOTO(maxa, blk2, ig1, ig2, id, MOD.LBLOCK);
  }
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
  {
    Carve cv(work);
    int32_t* maxa = cv.I(neq);
    double* blk = cv.R(lb);
    cv.check(maxwrd, "GSMOUT  ");
    GSMOUT(maxa, blk, 1);
  }
  // ENDRUN leaves by an exception that FEMAIN catches, so no superelement is generated on this
  // path.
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
  // Without load cases there is nothing to solve, but SUPGEN below still runs, its case-sized
  // slices then having zero length.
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
