// SHELL1 and SHELL2 frequency items: the thin-plate surface stresses, the
// reversed element, the offset, and the average of sub-triangles turned
// into the element axes.
#include "dynamics/FSTRES6.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <string>

#include "common/SH12REC.h"
#include "dynamics/frequency_group_fixture.h"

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

TEST_F(FrequencyGroup, Shell1AveragesItsSubTrianglesFromTheirOwnRecordBlocks) {
  // Element 1, four sub-triangles at 0, 30, 60 and 90 degrees, each with a
  // unit section: sub-triangle p has ex = 1 from DOF p + 1 (its block of
  // the record) and kx = 0.01 from DOF 24.  Element 2, a triangle marked
  // reversed with the offset 0.5: kx = 0.1 from DOF 1, so Nx = -0.05.
  Sh1Dyn q;
  q.NSUB = 4, q.T = 0.2;
  const double deg[4] = {0.0, 30.0, 60.0, 90.0};
  double sc2 = 0.0, ss2 = 0.0, scs = 0.0;
  for (int p = 0; p < 4; ++p) {
    double* b = q.EPSM + 6 * 24 * p;
    b[6 * p] = 1.0 / (p + 1);
    b[6 * 23 + 3] = 0.01 / 24;
    for (int i = 0; i < 6; ++i) q.DMID[36 * p + 7 * i] = 1.0;
    const double a = deg[p] * std::acos(-1.0) / 180.0, c = std::cos(a), s = std::sin(a);
    const double m[4] = {c, s, -s, c};
    for (int k = 0; k < 4; ++k) q.MROT[4 * p + k] = m[k];
    sc2 += c * c / 4, ss2 += s * s / 4, scs += c * s / 4;
  }
  Sh1Dyn t;
  t.NSUB = 1, t.T = 0.2, t.ZOFFS = 0.5, t.GSIDE = -2;
  t.EPSM[3] = 0.1;
  for (int i = 0; i < 6; ++i) t.DMID[7 * i] = 1.0;
  t.MROT[0] = t.MROT[3] = 1.0;
  Rec r1, r2;
  build_shell1_dynamic_recovery(r1, q);
  build_shell1_dynamic_recovery(r2, t);
  element(1, 6, 24, r1, true);
  element(2, 6, 18, r2, true);
  zektest::Console con;
  run(6, FSTRES6);
  EXPECT_EQ(irow, 2);
  struct Want {
    int k;
    C nm[6];
    bool flip;
  };
  const Want want[2] = {
      {1, {sc2, ss2, -scs, -0.01 * sc2, -0.01 * ss2, 0.01 * scs}, false},
      {2, {-0.05, 0.0, 0.0, -0.1, 0.0, 0.0}, true},
  };
  for (const Want& w : want)
    for (int f = 1; f <= NF; ++f) {
      // The second frequency moves every equation by i n: the items by i.
      const C ph = f == 1 ? C(1.0, 0.0) : C(0.0, 1.0);
      const std::string at = "element " + std::to_string(w.k) + ", frequency " + std::to_string(f);
      for (int i = 0; i < 6; ++i) expect_near(item(w.k, 6 + i, f), ph * w.nm[i], at + ", item " + std::to_string(6 + i));
      for (int i = 0; i < 3; ++i) {
        const C n = ph * w.nm[i], m = ph * w.nm[3 + i];
        const C pos = n / 0.2 - 6.0 * m / 0.04, neg = n / 0.2 + 6.0 * m / 0.04;
        expect_near(item(w.k, 16 + i, f), w.flip ? neg : pos, at + ", top");
        expect_near(item(w.k, 19 + i, f), n / 0.2, at + ", middle");
        expect_near(item(w.k, 22 + i, f), w.flip ? pos : neg, at + ", bottom");
      }
    }
}

}  // namespace
}  // namespace zek
