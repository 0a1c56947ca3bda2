// Geometric stiffness of the quadrilateral under given membrane forces:
// none without forces, none for a rigid translation of a warped element
// with turned grid systems, and the exact initial-stress energy of
// bilinear in-plane and quadratic out-of-plane displacements.
#include "elements/shell/GEOM16.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "common/CONTROL.h"
#include "common/MATMUL.h"
#include "common/MODEL.h"
#include "elements/shell/QD4AXES.h"
#include "elements/shell/tr3fix.h"

using namespace zek;

namespace {

class QuadGeometric : public ::testing::Test {
 protected:
  void SetUp() override {
    CTL = CtlData{};
    MOD = ModData{};
    CTL.SOL = 3;
  }
  void TearDown() override {
    CTL = CtlData{};
    MOD = ModData{};
  }
};

double maxabs(const double* a, int n) {
  double m = 0;
  for (int i = 0; i < n; ++i) m = std::max(m, std::fabs(a[i]));
  return m;
}

// u' K u over 24 DOFs.
double energy(const double* k, const std::vector<double>& u) {
  double e = 0;
  for (int i = 0; i < 24; ++i)
    for (int j = 0; j < 24; ++j) e += u[i] * k[24 * j + i] * u[j];
  return e;
}

TEST_F(QuadGeometric, NoForcesNoStiffnessAndRigidTranslationsLoadNothing) {
  // A warped skew element; grids 1 and 3 with turned displacement systems.
  tr3test::Model m;
  double t1[9], t3[9];
  tr3test::rot(1, 2, 3, 40, t1);
  tr3test::rot(-1, 0, 2, 75, t3);
  m.grid(0.0, 0.0, 0.02, t1), m.grid(2.1, 0.3, -0.03), m.grid(2.4, 1.9, 0.02, t3), m.grid(-0.2, 1.5, -0.01);
  ShellWork w;
  QuadWork q;
  int nerr = 0;
  for (int i = 0; i < 4; ++i) w.IX[i] = i + 1;
  QD4AXES(m.x.data(), m.y.data(), m.z.data(), m.tg.data(), 9, nerr, w, q);
  ASSERT_TRUE(q.OK);
  double kg[576];
  const double zero[16] = {};
  quad_geometric_stiffness(q.TFLAT, w.XE, 9, zero, kg);
  for (double v : kg) ASSERT_EQ(v, 0.0);
  // Forces differing from point to point.
  const double s[16] = {3, 0, 0, 3, -2, 0.7, 0.7, 1.5, 1, -1.1, -1.1, 0.4, 0.5, 0.2, 0.2, 2.5};
  quad_geometric_stiffness(q.TFLAT, w.XE, 9, s, kg);
  const double big = maxabs(kg, 576);
  ASSERT_GT(big, 0.1);
  const double d[3][3] = {{1, 0, 0}, {0, 1, 0}, {0.3, -0.5, 0.8}};
  for (const auto& dd : d) {
    std::vector<double> u4(24);
    for (int n = 0; n < 4; ++n) {  // grid components T' d
      const double* t = &m.tg[9 * n];
      for (int j = 0; j < 3; ++j) u4[6 * n + j] = DOTP(t + 3 * j, dd, 3);
    }
    for (int i = 0; i < 24; ++i) {
      double r = 0;
      for (int j = 0; j < 24; ++j) r += kg[24 * j + i] * u4[j];
      EXPECT_NEAR(r, 0.0, 1e-12 * big) << i;
    }
  }
}

TEST_F(QuadGeometric, ExactInitialStressEnergyOfTheFlatElement) {
  // Flat elements with the grid systems the element axes (TFLAT the unit
  // matrix): a rectangle under biaxial compression P with u = xy (bilinear,
  // so exact at the corners): P times the integral of x^2 + y^2; a
  // parallelogram under general forces with a quadratic deflection: the
  // discrete Kirchhoff slopes are its exact gradient, and the 2 x 2 rule
  // integrates grad w' S grad w exactly.
  double tflat[576] = {};
  for (int i = 0; i < 24; ++i) tflat[25 * i] = 1.0;
  double kg[576];
  {
    const double a = 2.0, b = 1.5, p = 3.0;
    const double xe[12] = {0, 0, 0, a, 0, 0, a, b, 0, 0, b, 0};
    const double s[16] = {p, 0, 0, p, p, 0, 0, p, p, 0, 0, p, p, 0, 0, p};
    quad_geometric_stiffness(tflat, xe, 1, s, kg);
    std::vector<double> u(24, 0.0), v(24, 0.0);
    for (int n = 0; n < 4; ++n) u[6 * n] = xe[3 * n] * xe[3 * n + 1], v[6 * n + 1] = u[6 * n];
    const double exact = p * (a * a * a * b / 3 + a * b * b * b / 3);
    EXPECT_NEAR(energy(kg, u), exact, 1e-12 * exact);
    EXPECT_NEAR(energy(kg, v), exact, 1e-12 * exact);
  }
  {
    const double xe[12] = {0, 0, 0, 2.0, 0, 0, 2.6, 1.2, 0, 0.6, 1.2, 0};
    const double s0[4] = {-2.0, 0.7, 0.7, 1.5};
    double s[16];
    for (int p = 0; p < 4; ++p) std::copy(s0, s0 + 4, s + 4 * p);
    quad_geometric_stiffness(tflat, xe, 1, s, kg);
    auto wx = [](double x, double y) { return 0.2 + x - 0.4 * y; };
    auto wy = [](double x, double y) { return -0.1 - 0.4 * x + 1.4 * y; };
    auto wf = [](double x, double y) { return 0.3 + 0.2 * x - 0.1 * y + 0.5 * x * x - 0.4 * x * y + 0.7 * y * y; };
    std::vector<double> u(24, 0.0);
    for (int n = 0; n < 4; ++n) {
      const double x = xe[3 * n], y = xe[3 * n + 1];
      u[6 * n + 2] = wf(x, y);
      u[6 * n + 3] = wy(x, y);   // theta_x = dw/dy
      u[6 * n + 4] = -wx(x, y);  // theta_y = -dw/dx
    }
    // Gauss rule on the affine map of the parallelogram (area 2.4).
    const double g = 1 / std::sqrt(3.0), area = 2.4;
    double exact = 0;
    for (double xi : {-g, g})
      for (double eta : {-g, g}) {
        const double x = 1.3 + 1.0 * xi + 0.3 * eta, y = 0.6 + 0.6 * eta;
        const double gx = wx(x, y), gy = wy(x, y);
        exact += area / 4 * (s0[0] * gx * gx + 2 * s0[1] * gx * gy + s0[3] * gy * gy);
      }
    EXPECT_NEAR(energy(kg, u), exact, 1e-10 * std::fabs(exact));
  }
}

TEST_F(QuadGeometric, CornerDeflectionAloneHasSlopes) {
  // The side terms tie the rotations to the corner deflections: a unit
  // deflection of grid 1 with all rotations held still bends the element.
  double tflat[576] = {};
  for (int i = 0; i < 24; ++i) tflat[25 * i] = 1.0;
  const double xe[12] = {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0};
  const double s[16] = {1, 0, 0, 1, 1, 0, 0, 1, 1, 0, 0, 1, 1, 0, 0, 1};
  double kg[576];
  quad_geometric_stiffness(tflat, xe, 1, s, kg);
  EXPECT_GT(kg[24 * 2 + 2], 0.1);
}

}  // namespace
