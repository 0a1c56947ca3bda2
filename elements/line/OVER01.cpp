#include "elements/line/OVER01.h"

#include <algorithm>

#include "common/MODEL.h"
#include "common/NWORDS.h"
#include "elements/line/ELMSET.h"
#include "elements/line/GEN01.h"

namespace zek {

void OVER01(double* work, int64_t maxwrd) {
  const int64_t n = MOD.NUMNP, nt = MOD.NTOT, nmat = MOD.NMAT;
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
  double* prop = cv.R(mulw(10, np));
  cv.check(maxwrd, "OVER01  ");
  GEN01(gid, x, y, z, t, ielem, mat, prop);
}

}  // namespace zek
