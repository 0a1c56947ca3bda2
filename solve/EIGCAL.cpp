/*
 * Solves for one eigenvalue of the factored stiffness against a unit diagonal, then prints its
 * ratio to the largest row sum as an estimate of the lost accuracy in percent. The profile and the
 * diagonal must be in place before the solver is called, and the row sum is adjusted before the
 * ratio is taken.
 */
#include "solve/EIGCAL.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "common/EDIT.h"
#include "common/LISTING.h"
#include "common/MODEL.h"
#include "common/OPNFIL.h"
#include "common/PTIME.h"
#include "common/UNITS.h"
#include "solve/BLKSTO.h"
#include "solve/LANCOS.h"
#include "solve/NODRES.h"

namespace zek {

namespace {
// Lmax / max(|Lmin|, 1.0E-20) times the relative precision, in percent.
double EIGERR(double lmin, double lmax) {
  constexpr double EPS = 8.881784197001E-16;
  // The floor avoids a division by zero. A ratio of 1.0E+13 gives about 0.888 percent.
  return lmax / std::max(std::fabs(lmin), 1.0E-20) * EPS * 100.0;
}
}  // namespace

void EIGCAL(int32_t* MAXA, double* DK, double* S, double* BUF, double* EV, int32_t* IMAX, double* W, double* Z,
            double* Q, double* V, double* BETA, double* ALPHA, int32_t* NT, int32_t* EQM, double* AM,
            const int16_t* KONST, int NEQ, int IEQINT, int LAMBDA, int NBLK, int64_t LBLOCK, int NMPC, int NV,
            int64_t NLV, int LDM, int NEGPIV, int IPROG, int ERROR) {
  PTIME(36, 1);
  CONLIN(" EIGCAL");
  {
    UOPENX(UNIT_PROFILE, scratch_name(UNIT_PROFILE), UKind::SEQ, UStat::OLD);
    RecIn rec;
    next_record(UNIT_PROFILE, rec, 4 * static_cast<int64_t>(NEQ));
    rec.I(MAXA, NEQ);
    UCLOSE(UNIT_PROFILE);
  }
  // A unit diagonal reduces the generalised problem to K x = L x, so EV[0] is an eigenvalue of the
  // stiffness itself.
  for (int i = 0; i < NEQ; ++i) S[i] = 1.0;
  write_block(2 * NBLK + 2, S, NEQ);
  int32_t nev = 1;
  LANCOS(MAXA, DK, S, BUF, EV, IMAX, W, Z, Q, V, BETA, ALPHA, NT, EQM, AM, NEQ, IEQINT, nev, NBLK, LBLOCK, NMPC, NV,
         NLV, LDM, 0.0, 0.0, 2, NEGPIV, IPROG, ERROR);
  const double lmin = EV[0];
  // The largest eigenvalue cannot lie below the smallest, so the ratio is kept at 1 or more. The
  // raised value stays in MOD after the return.
  if (MOD.STFMAX < lmin) MOD.STFMAX = lmin;
  const double r = EIGERR(lmin, MOD.STFMAX);
  for (int k = 0; k < 4; ++k) LSTLIN("");
  LSTLIN(cat(fX(14), "STIFFNESS MATRIX CONDITION"));
  LSTLIN(cat(fX(14), std::string(26, '-')));
  LSTLIN("");
  LSTLIN(cat(fX(14), "Lmin  =", fPE(lmin, 11, 3)));
  LSTLIN(cat(fX(14), "Lmax  =", fPE(MOD.STFMAX, 11, 3)));
  LSTLIN("");
  // The limit keeps the figure within the six columns of F6.3. A NaN fails the comparison and
  // takes the second message.
  if (r <= static_cast<double>(99.999f))
    LSTLIN(cat(fX(14), "Possible numerical error ", fF(r, 6, 3), " %"));
  else
    LSTLIN(cat(fX(14), "Possible numerical error greather than 100.0 %"));
  PTIME(36, 2);
}

}  // namespace zek
