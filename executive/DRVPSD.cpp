#include <cstdint>

#include "common/CONTROL.h"
#include "common/FEMSET.h"
#include "common/MODEL.h"
#include "common/NWORDS.h"
#include "common/REQUEST.h"
#include "common/UNITS.h"
#include "dynamics/PSDPROC.h"
#include "executive/DRVMOD.h"
#include "executive/stiffness_steps.h"

namespace zek {

namespace {

// The FEMAP file carries the RMS and crossing vectors of every grid or
// element post request; one test opens, fills and closes it.
bool femap_wanted() {
  return CTL.POSTFMT == 2 &&
         (REQ.POSTOUT[2] > 0 || REQ.POSTOUT[8] > 0 || REQ.POSTOUT[17] > 0 || REQ.POSTOUT[18] > 0);
}

}  // namespace

void DRVPSD(double* work, int64_t maxwrd) {
  const bool fem = femap_wanted();
  if (fem) FEMSET(work, reinterpret_cast<int32_t*>(work), 1);
  // The card registry counts the lines of a TABRND1 card; a line holds
  // four points.
  MOD.NTRNW *= 4;
  const int64_t np = MOD.NUMNP, lc = MOD.LCASES, nf = CTL.INCREMEN, nt = MOD.NTOT, ntab = MOD.NTABRN;
  const int64_t ntp = int64_t{MOD.NTRNW} + 1;
  {
    Carve cv(work);
    int32_t* gridcd = cv.I(np);
    int32_t* setid = cv.I(MOD.NSET + 1);
    int32_t* member = cv.I(set_member_words());
    double* frlist = cv.R(nf);
    int32_t* lcid = cv.I(lc);
    int32_t* reqtab = cv.I(90 * int64_t{MOD.NMAXGE});
    std::complex<double>* cres = cv.C(mulw(30, lc, nf));
    int32_t* tabid = cv.I(ntab + 1);
    double* tabpar = cv.R(4 * ntab + 1);
    double* tabxy = cv.R(mulw(2, ntp, ntab));
    double* rpsd = cv.R(5 * int64_t{MOD.NRANPS} + 1);
    double* gstat = cv.R(36 * np);
    double* estat = cv.R(60 * nt);
    int32_t* ielem = cv.I(10 * nt);
    double* psdval = cv.R(60 * nf);
    cv.check(maxwrd, "PSDPROC ");
    PSDPROC(gridcd, setid, member, frlist, lcid, reqtab, cres, tabid, tabpar, tabxy, rpsd, gstat, estat, ielem,
            psdval, MOD.MAXSET + 1, static_cast<int32_t>(ntp), MOD.LCASES);
  }
  if (fem) UCLOSE(UNIT_FEMAP);
  UCLOSE(UNIT_CARDS, true);
}

}  // namespace zek
