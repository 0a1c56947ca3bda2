// SHELL1 and SHELL2 frequency items: the thin-plate surface stresses, the
// reversed element, the offset, and the average of sub-triangles turned
// into the element axes.
#include "dynamics/FSTRES6.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>

namespace zek {
namespace {

using C = std::complex<double>;
constexpr double TOL = 1e-12;

void expect_near(C got, C want, const std::string& what) {
  EXPECT_NEAR(got.real(), want.real(), TOL * (1 + std::abs(want))) << what;
  EXPECT_NEAR(got.imag(), want.imag(), TOL * (1 + std::abs(want))) << what;
}

TEST(FSTRES6, SurfaceStressesAreNOverTMinusSixMOverTSquared) {
  const double t = 0.2;
  const C nm[6] = {C(10, 1), C(-4, 0), C(2, -3), C(0.5, 0.25), C(-1, 0), C(0.1, 0.2)};
  for (bool flip : {false, true}) {
    C item[30] = {};
    shell_frequency_items(nm, t, flip, item);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(item[5 + i], nm[i]);
    for (int i = 0; i < 3; ++i) {
      const C top = nm[i] / t - 6.0 * nm[3 + i] / (t * t), bot = nm[i] / t + 6.0 * nm[3 + i] / (t * t);
      // A reversed element has its top on the other side: the two exchange.
      expect_near(item[15 + i], flip ? bot : top, "top");
      expect_near(item[18 + i], nm[i] / t, "middle");
      expect_near(item[21 + i], flip ? top : bot, "bottom");
    }
    for (int k : {1, 2, 3, 4, 5, 12, 13, 14, 15, 25, 30}) EXPECT_EQ(item[k - 1], C{}) << "item " << k;
  }
  C item[30] = {};
  shell_frequency_items(nm, 0.0, false, item);
  for (int k = 16; k <= 24; ++k) EXPECT_EQ(item[k - 1], C{}) << "no thickness, item " << k;
  EXPECT_EQ(item[5], nm[0]);
}

TEST(FSTRES6, OffsetActsWithTheSideOfTheElement) {
  // Unit section; a curvature kx = 0.1 with the offset 0.5 moves the
  // membrane strain by +-0.05.
  double d[36] = {};
  for (int i = 0; i < 6; ++i) d[7 * i] = 1.0;
  const C e[6] = {{}, {}, {}, C(0.1, 0.0), {}, {}};
  for (bool flip : {false, true}) {
    C v[6];
    shell_point_forces(d, 0.5, flip, e, v);
    expect_near(v[0], flip ? -0.05 : 0.05, "Nx");
    expect_near(v[3], -0.1, "Mx");
  }
}

TEST(FSTRES6, SubTrianglesAverageInTheElementAxes) {
  // One state in the element axes, seen by four sub-triangles at their own
  // axis angles: turned back and averaged it is the state again.
  const C se[6] = {C(3, 1), C(-2, 0.5), C(1.5, -1), C(0.3, 0), C(-0.2, 0.1), C(0.05, 0.4)};
  C avg[6] = {};
  for (double deg : {0.0, 37.0, 126.0, -71.0}) {
    const double a = deg * std::acos(-1.0) / 180.0, c = std::cos(a), s = std::sin(a);
    const double back[4] = {c, -s, s, c}, q[4] = {c, s, -s, c};
    C v[6] = {};
    shell_point_average(back, 1.0, se, v);
    shell_point_average(q, 0.25, v, avg);
  }
  for (int i = 0; i < 6; ++i) expect_near(avg[i], se[i], "component " + std::to_string(i + 1));
  // Nx alone turned by 90 degrees becomes Ny.
  const C nx[6] = {C(1, 0), {}, {}, {}, {}, {}};
  const double q90[4] = {0.0, 1.0, -1.0, 0.0};
  C v[6] = {};
  shell_point_average(q90, 1.0, nx, v);
  expect_near(v[0], 0.0, "Nx");
  expect_near(v[1], 1.0, "Ny");
}

}  // namespace
}  // namespace zek
