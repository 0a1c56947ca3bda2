/*
 * Assembles the global stiffness, eliminates its constraint equations, holds singular directions
 * on request and writes the result out. The stages share one work array and carve it afresh from
 * its start, so a pointer of one stage must not be used in the next. Slice lengths come from the
 * model counts, which must be final before the first call.
 */
#include "executive/stiffness_steps.h"

#include "common/CONTROL.h"
#include "common/MODEL.h"
#include "common/NWORDS.h"
#include "solve/ADDCON.h"
#include "solve/ADDSTF.h"
#include "solve/FIXOTO.h"
#include "solve/GSMOUT.h"

namespace zek {

// MAXSET 3 and NSET 2 give 4 * 2 + 1 = 9 words; without sets one word remains.
int64_t set_member_words() { return mulw(MOD.MAXSET + 1, MOD.NSET) + 1; }
int64_t mpc_term_words() { return mulw(MOD.NMPCL + 1, MOD.NMPC) + 1; }

void assemble_constrained_stiffness(double* work, int64_t maxwrd, int print1, int print2) {
  const int64_t neq = MOD.NEQ, lb = MOD.LBLOCK, np = MOD.NUMNP;
  {
    Carve cv(work);
    int32_t* maxa = cv.I(neq);
    double* rowsum = cv.R(neq);
    double* blk = cv.R(lb);
    int32_t* ielem = cv.I(10 * static_cast<int64_t>(MOD.NTOT));
    int32_t* setid = cv.I(MOD.NSET + 1);
    int32_t* member = cv.I(set_member_words());
    cv.check(maxwrd, "ADDSTF  ");
    ADDSTF(maxa, rowsum, blk, ielem, setid, member, print1, print2, MOD.MAXSET + 1);
  }
  {
    Carve cv(work);
    int32_t* maxa = cv.I(neq);
    int32_t* iw = cv.I(neq);
    double* blk = cv.R(lb);
    int32_t* nterm = cv.I(MOD.NMPC + 1);
    int32_t* mpceq = cv.I(mpc_term_words());
    double* mpccof = cv.R(mpc_term_words());
    int32_t* iw2 = cv.I(neq);
    double* w2 = cv.R(mulw(2, neq));
    cv.check(maxwrd, "ADDCON  ");
    // NMPCL + 1 is the factor mpc_term_words() sizes both term slices with, so the two must change
    // together.
    ADDCON(maxa, iw, blk, nterm, mpceq, mpccof, iw2, w2, 1, MOD.NMPCL + 1);
  }
  if (CTL.FIXOTO > 0) {
    Carve cv(work);
    int32_t* maxa = cv.I(neq);
    // Room for two blocks, where the stages above take one.
    double* blk2 = cv.R(mulw(2, lb));
    int32_t* ig1 = cv.I(np);
    int32_t* ig2 = cv.I(np);
    int32_t* id = cv.I(6 * np);
    cv.check(maxwrd, "FIXOTO  ");
    FIXOTO(maxa, blk2, ig1, ig2, id, MOD.LBLOCK);
  }
}

void write_global_stiffness(double* work, int64_t maxwrd) {
  Carve cv(work);
  int32_t* maxa = cv.I(MOD.NEQ);
  double* blk = cv.R(MOD.LBLOCK);
  cv.check(maxwrd, "GSMOUT  ");
  GSMOUT(maxa, blk, 1);
}

}  // namespace zek
