// Test fixture of the flat triangle: grids with their displacement
// systems, one isotropic material, the matrices of one triangle, and rigid
// motions in the grids' components.
#pragma once
#include <cmath>
#include <vector>

#include "common/CONTROL.h"
#include "common/MATMUL.h"
#include "common/MODEL.h"
#include "common/PROPREC.h"
#include "elements/shell/SHWORK.h"
#include "elements/shell/TR3MAT.h"
#include "elements/shell/TR3STF.h"
#include "elements/shell/shellgrids.h"
#include "tests/support/elemtest.h"

namespace tr3test {

using namespace zek;
using zektest::axis_rotation;

inline constexpr double E = 2.1e5, NU = 0.3, TH = 0.01, ALPHA = 1.2e-5;

// A model of grids with their displacement systems and one isotropic
// material, and the matrices of one triangle of it.
struct Model : shelltest::GridSet {
  double mat[30] = {};
  double rho = 0.0;

  explicit Model(double density = 0.0) : rho(density) {
    mat[MW_MID - 1] = 1, mat[MW_KIND - 1] = 1;
    mat[MW_E1 - 1] = mat[MW_E2 - 1] = E;
    mat[MW_NU12 - 1] = NU;
    mat[MW_G12 - 1] = E / (2 * (1 + NU));
    mat[MW_RHO - 1] = rho;
    mat[MW_A1 - 1] = mat[MW_A2 - 1] = ALPHA;
    MOD.NMAT = 1;
    MOD.NCORDS = 0;
    MOD.NINERT = 0;
    CTL.GRAV = 1.0;
  }
  // Forms element (a, b, c) with membrane and bending material 1; false
  // when it is rejected.
  bool form(int a, int b, int c, ShellWork& w, double& area, int& nerr, int etype = 1) {
    w.IX[0] = a, w.IX[1] = b, w.IX[2] = c;
    TR3AXES(x.data(), y.data(), z.data(), tg.data(), w);
    double r = 0, ge = 0, tref = 0, theta = 0;
    int32_t mcid = 0;
    int mtype = 0;
    TR3MAT(nullptr, nullptr, mat, nullptr, nullptr, 7, 0.0, TH, etype == 3 ? 0 : 1, etype == 2 ? 0 : 1, 1.0, r, ge,
           tref, mcid, 0, 2, theta, etype, mtype, nerr, w);
    TR3STF(7, TH, r, 0.0, area, nerr, w);
    return area > 0.0;
  }
};

// Leading 18 x 18 of a 24 x 24 matrix.
inline std::vector<double> lead18(const double* a) {
  std::vector<double> k(18 * 18);
  for (int j = 0; j < 18; ++j)
    for (int i = 0; i < 18; ++i) k[18 * j + i] = a[24 * j + i];
  return k;
}

}  // namespace tr3test
