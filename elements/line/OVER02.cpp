#include "elements/line/OVER02.h"

#include <algorithm>

#include "common/MODEL.h"
#include "common/NWORDS.h"
#include "elements/line/GEN02.h"

namespace zek {

void OVERLN(double* work, int64_t maxwrd, int prwds, std::string_view label, LINGEN gen) {
  const int64_t n = MOD.NUMNP, nt = MOD.NTOT, nmat = MOD.NMAT, lc = std::max(MOD.LCASES, 0);
  const int64_t nq = std::max(MOD.NQLOAD, 0);
  const int k = MOD.KGRP;
  const int64_t np = k >= 1 && k <= 20 ? std::max<int32_t>(MOD.EGRP[k][2], 0) : 0;
  Carve cv(work);
  int32_t* gid = cv.I(n);
  double* x = cv.R(n);
  double* y = cv.R(n);
  double* z = cv.R(n);
  double* t = cv.R(mulw(9, n));
  int32_t* ielem = cv.I(mulw(10, nt));
  double* mat = cv.R(mulw(30, nmat));
  double* prop = cv.R(mulw(prwds, np));
  double* qltab = cv.R(mulw(9, nq, lc + 1));
  double* fbas = cv.R(mulw(12, lc));
  double* fwrk = cv.R(mulw(12, lc));
  double* qavg = cv.R(lc);
  cv.check(maxwrd, label);
  gen(gid, x, y, z, t, ielem, mat, prop, qltab, fbas, fwrk, qavg, lc + 1);
}

void OVER02(double* work, int64_t maxwrd) { OVERLN(work, maxwrd, 19, "OVER02  ", GEN02); }

}  // namespace zek
