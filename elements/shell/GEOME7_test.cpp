// SHELL2 geometric stiffness of the quadrilateral: the energy of linear
// in-plane fields, of tilts and of a quadratic deflection is the membrane
// force times the integral of the squared gradients, for both Gauss rules,
// with the incompatible modes condensed by the element's own factors; no
// force, no geometric stiffness.
#include "elements/shell/GEOME7.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "common/CONTROL.h"
#include "common/MATMUL.h"
#include "common/MODEL.h"
#include "elements/shell/SH2INT.h"
#include "tests/support/elemtest.h"

using namespace zek;

namespace {

double energy(const double* kg, const std::vector<double>& d) {
  double e = 0;
  for (int j = 0; j < 24; ++j)
    for (int i = 0; i < 24; ++i) e += d[i] * kg[24 * j + i] * d[j];
  return e;
}

class Shell2Geometric : public zektest::FreshModelTest<3> {
 protected:
  ShellWork w;
  Sh2Work s;
  double tnod[72] = {};

  // Corners from the centre, identity grid blocks, and the condensation
  // factors of an isotropic membrane of the shape (as the generator
  // stores them).
  void shape(const double (&xy)[4][2]) {
    for (int k = 0; k < 4; ++k) w.XL[k] = xy[k][0], w.YL[k] = xy[k][1];
    for (int b = 0; b < 8; ++b) tnod[9 * b] = tnod[9 * b + 4] = tnod[9 * b + 8] = 1.0;
    COPYR(tnod, w.TNOD, 72);
    COPYR(tnod, w.TMAS, 72);
    ZEROR(w.DSEC, 36);
    const double c = 1.0 / (1 - 0.09);
    const double q[9] = {c, 0.3 * c, 0, 0.3 * c, c, 0, 0, 0, 1.0 / 2.6};
    for (int j = 0; j < 3; ++j)
      for (int i = 0; i < 3; ++i) w.DSEC[6 * j + i] = q[3 * j + i], w.DSEC[6 * (j + 3) + i + 3] = q[3 * j + i] / 12;
    double area = 0;
    int nerr = 0;
    SH2INT(7, 1.0, 0.0, 0.0, area, nerr, 1, 2, 1, w, s);
  }
};

constexpr double IRREG[4][2] = {{-1.1, -0.6}, {0.9, -0.4}, {1.2, 0.7}, {-0.8, 0.4}};
constexpr double RECT[4][2] = {{-1, -0.5}, {1, -0.5}, {1, 0.5}, {-1, 0.5}};

}  // namespace

TEST_F(Shell2Geometric, LinearFieldsAndTiltsOfAnIrregularShapeGiveTheForceTimesTheArea) {
  // u = 2x + 3y, v = -y, w = 0.4x - 0.7y (slopes -0.4, 0.7): the energy
  // area (grad' S grad) summed, with and without the modes, both rules.
  shape(IRREG);
  double area = 0;
  for (int k = 0; k < 4; ++k) area += 0.5 * (IRREG[k][0] * IRREG[(k + 1) % 4][1] - IRREG[(k + 1) % 4][0] * IRREG[k][1]);
  std::vector<double> d(24);
  for (int k = 0; k < 4; ++k) {
    const double x = w.XL[k], y = w.YL[k];
    d[6 * k] = 2 * x + 3 * y, d[6 * k + 1] = -y;
    d[6 * k + 2] = 0.4 * x - 0.7 * y, d[6 * k + 3] = -0.7, d[6 * k + 4] = -0.4;
  }
  const double sm[4] = {3.0, -1.0, -1.0, 2.0};
  auto form = [&sm](double gx, double gy) { return sm[0] * gx * gx + 2 * sm[1] * gx * gy + sm[3] * gy * gy; };
  const double want = area * (form(2, 3) + form(0, -1) + form(0.4, -0.7));
  for (int ng : {2, 3})
    for (int incomp : {1, 2}) {
      std::vector<double> smem(4 * ng * ng);
      for (int p = 0; p < ng * ng; ++p) COPYR(sm, smem.data() + 4 * p, 4);
      double kg[576];
      shell2_quad_geometric_stiffness(w.XL, w.YL, s.AINC, tnod, incomp, ng, smem.data(), kg);
      EXPECT_NEAR(energy(kg, d), want, 1e-12 * want) << ng << " " << incomp;
    }
  const double zero[36] = {};
  double kg[576];
  shell2_quad_geometric_stiffness(w.XL, w.YL, s.AINC, tnod, 1, 3, zero, kg);
  for (double v : kg) ASSERT_EQ(v, 0.0);
}

TEST_F(Shell2Geometric, AQuadraticDeflectionHasItsExactSlopes) {
  // w = x^2 on the 2 x 1 rectangle under Nx = -p: the slopes -2x exactly,
  // so p times the integral of 4 x^2, 8/3 p.
  shape(RECT);
  std::vector<double> d(24);
  for (int k = 0; k < 4; ++k) {
    const double x = w.XL[k];
    d[6 * k + 2] = x * x, d[6 * k + 4] = -2 * x;
  }
  const double p = 3.0;
  for (int ng : {2, 3}) {
    std::vector<double> smem(4 * ng * ng);
    for (int q = 0; q < ng * ng; ++q) smem[4 * q] = p;
    double kg[576];
    shell2_quad_geometric_stiffness(w.XL, w.YL, s.AINC, tnod, 1, ng, smem.data(), kg);
    EXPECT_NEAR(energy(kg, d), p * 8.0 / 3.0, 1e-12) << ng;
  }
}
