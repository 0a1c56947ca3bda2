// SHELL4 geometric stiffness: on a flat element the energy of a field is
// the membrane force times the integral of its squared gradients, with
// the exact slopes of a quadratic deflection; with the incompatible modes
// the in-plane part follows the condensed element.
#include "elements/shell/GEOM18.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "common/CONTROL.h"
#include "common/MATMUL.h"
#include "common/MODEL.h"

using namespace zek;

namespace {

double energy(const double* kg, const double* d) {
  double e = 0;
  for (int j = 0; j < 24; ++j)
    for (int i = 0; i < 24; ++i) e += d[i] * kg[24 * j + i] * d[j];
  return e;
}

}  // namespace

TEST(Shell4Geometric, FlatRectangleGivesTheForceTimesTheIntegralOfTheSquaredGradients) {
  // A 2 x 1 rectangle at (0..2, 0..1) in element axes, identity warping
  // and grid blocks, no condensation.
  const double xe[12] = {0, 0, 0, 2, 0, 0, 2, 1, 0, 0, 1, 0};
  std::vector<double> warpt(576, 0.0), tnod(72, 0.0), fac(108, 0.0), kg(576);
  for (int i = 0; i < 24; ++i) warpt[25 * i] = 1.0;
  for (int b = 0; b < 8; ++b) tnod[9 * b] = tnod[9 * b + 4] = tnod[9 * b + 8] = 1.0;
  const double p = 3.0, area = 2.0;
  // Fields with their gradient integrals under SMEM = diag(sx, sy):
  // w = x^2 (slopes exact for a quadratic), u = x, v = y, w = xy.
  struct Case {
    const char* name;
    double sx, sy;
    double (*w)(double, double);
    double (*wx)(double, double);
    double (*wy)(double, double);
    double u, v;  // u = u x, v = v y
    double want;
  } cases[] = {
      {"w = x^2 under Nx", p, 0, [](double x, double) { return x * x; }, [](double x, double) { return 2 * x; },
       [](double, double) { return 0.0; }, 0, 0, p * 4 * 8.0 / 3.0},
      {"w = xy under both", p, p, [](double x, double y) { return x * y; }, [](double, double y) { return y; },
       [](double x, double) { return x; }, 0, 0, p * (2.0 / 3.0 + 8.0 / 3.0)},
      {"u = x, v = y under Nx", p, 0, [](double, double) { return 0.0; }, [](double, double) { return 0.0; },
       [](double, double) { return 0.0; }, 1, 1, p * area},
      {"u = x, v = y under Ny", 0, p, [](double, double) { return 0.0; }, [](double, double) { return 0.0; },
       [](double, double) { return 0.0; }, 1, 1, p * area},
  };
  for (const Case& c : cases) {
    const double s1[4] = {c.sx, 0, 0, c.sy};
    double smem[16];
    for (int k = 0; k < 4; ++k) COPYR(s1, smem + 4 * k, 4);
    for (int imode : {1, 2}) {
      shell4_geometric_stiffness(warpt.data(), tnod.data(), xe, fac.data(), imode, 7, smem, kg.data());
      double d[24] = {};
      for (int k = 0; k < 4; ++k) {
        const double x = xe[3 * k], y = xe[3 * k + 1];
        d[6 * k] = c.u * x, d[6 * k + 1] = c.v * y;
        d[6 * k + 2] = c.w(x, y);
        d[6 * k + 3] = c.wy(x, y), d[6 * k + 4] = -c.wx(x, y);
      }
      EXPECT_NEAR(energy(kg.data(), d), c.want, 1e-12 * std::fabs(c.want)) << c.name << " imode " << imode;
    }
  }
  // No membrane force, no geometric stiffness.
  const double zero[16] = {};
  shell4_geometric_stiffness(warpt.data(), tnod.data(), xe, fac.data(), 1, 7, zero, kg.data());
  for (double v : kg) ASSERT_EQ(v, 0.0);
}
