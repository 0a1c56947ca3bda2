#include "elements/line/GEN02.h"

#include <gtest/gtest.h>

#include <cmath>

#include "elements/line/linefix.h"

using namespace zek;
using namespace linetest;

namespace {

constexpr double E = 200000.0, G = 80000.0, Lc = 1000.0, P = 10.0;

// A 3x3 by columns times a vector.
std::vector<double> rot(const double* t, const std::vector<double>& v) {
  return {t[0] * v[0] + t[3] * v[1] + t[6] * v[2], t[1] * v[0] + t[4] * v[1] + t[7] * v[2],
          t[2] * v[0] + t[5] * v[1] + t[8] * v[2]};
}
std::vector<double> rott(const double* t, const std::vector<double>& v) {
  return {t[0] * v[0] + t[1] * v[1] + t[2] * v[2], t[3] * v[0] + t[4] * v[1] + t[5] * v[2],
          t[6] * v[0] + t[7] * v[1] + t[8] * v[2]};
}
std::vector<double> cross(const std::vector<double>& a, const std::vector<double>& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
std::vector<double> unit(std::vector<double> a) {
  const double n = std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]);
  for (double& v : a) v /= n;
  return a;
}
double dot(const std::vector<double>& a, const std::vector<double>& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

class Beam : public LineRun {};

// Tip of a cantilever of one BEAM, grid 1 fixed, tip force P along the
// element y or z axis: deflection P L^3/(3 E I) (+ P L/(G As) with a shear
// area) and rotation P L^2/(2 E I), whatever the element's direction and
// the tip grid's displacement system.
TEST_F(Beam, CantileverTipDeflectionAndRotation) {
  const double Iz = 10000.0, Iy = 20000.0;
  const double rz90[9] = {0, 1, 0, -1, 0, 0, 0, 0, 1};  // tip system turned 90 degrees about Z
  struct Case {
    const char* what;
    std::vector<double> dir;  // element axis
    std::vector<double> pt;   // orientation point
    double as;                // shear area (both planes)
    bool turned;              // tip grid in a turned system
  } cases[] = {
      {"along X", {1, 0, 0}, {0, 1, 0}, 0.0, false},
      {"skew", {1.0 / 3, 2.0 / 3, 2.0 / 3}, {0, 0, 10}, 0.0, false},
      {"skew, turned tip system", {1.0 / 3, 2.0 / 3, 2.0 / 3}, {5, 0, 0}, 0.0, true},
      {"along X, shear areas", {1, 0, 0}, {0, 1, 0}, 40.0, false},
      {"skew, shear areas, turned tip", {0.6, 0.0, 0.8}, {0, 7, 0}, 25.0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    grids = {{1, 0, 0, 0}, {2, Lc * c.dir[0], Lc * c.dir[1], Lc * c.dir[2]}};
    if (c.turned) std::copy(rz90, rz90 + 9, grids[1].T);
    mats = {{1, E, G}};
    bulk = card({"PBEAM", "1", "1", "100.", rl(c.as), rl(c.as), "5000.", rl(Iy), rl(Iz)}) +
           card({"CBEAM", "1", "1", "1", "2", rl(c.pt[0]), rl(c.pt[1]), rl(c.pt[2])});
    ASSERT_EQ(build(), -1);
    double k[144];
    ASSERT_TRUE(stiff(rec(1), k));
    // Element axes as the card defines them.
    const auto ex = unit(c.dir);
    const auto ez = unit(cross(ex, c.pt));
    const auto ey = cross(ez, ex);
    const double* tt = grids[1].T;
    const std::vector<int> free = {7, 8, 9, 10, 11, 12};
    struct Load {
      std::vector<double> f, m;
      double i, as;
    } loads[] = {{ey, ez, Iz, c.as}, {ez, ey, Iy, c.as}};
    for (const Load& ld : loads) {
      std::vector<double> b(12, 0.0);
      const auto fl = rott(tt, {P * ld.f[0], P * ld.f[1], P * ld.f[2]});
      for (int i = 0; i < 3; ++i) b[6 + i] = fl[i];
      const auto u = solve(std::vector<double>(k, k + 144), 12, free, b);
      const auto ut = rot(tt, {u[6], u[7], u[8]});
      const auto rt = rot(tt, {u[9], u[10], u[11]});
      double d = P * Lc * Lc * Lc / (3.0 * E * ld.i);
      if (ld.as > 0) d += P * Lc / (G * ld.as);
      EXPECT_NEAR(dot(ut, ld.f), d, 1e-9 * d);
      EXPECT_NEAR(dot(ut, ex), 0.0, 1e-9 * d);
      // Bending in the x-y plane turns about +z, in the x-z plane about -y.
      const double sgn = &ld == &loads[0] ? 1.0 : -1.0;
      EXPECT_NEAR(sgn * dot(rt, ld.m), P * Lc * Lc / (2.0 * E * ld.i), 1e-9);
    }
  }
}

TEST_F(Beam, CantileverOfTheAcceptanceNumbers) {
  grids = {{1, 0, 0, 0}, {2, Lc, 0, 0}};
  mats = {{1, E, G}};
  bulk = card({"PBEAM", "1", "1", "100.", "", "", "5000.", "10000.", "10000."}) +
         card({"CBEAM", "1", "1", "1", "2", "0.", "1.", "0."});
  ASSERT_EQ(build(), -1);
  double k[144];
  ASSERT_TRUE(stiff(rec(1), k));
  std::vector<double> b(12, 0.0);
  b[7] = P;
  const auto u = solve(std::vector<double>(k, k + 144), 12, {7, 8, 9, 10, 11, 12}, b);
  EXPECT_NEAR(u[7], 1.6667, 1e-4);
  EXPECT_NEAR(u[11], 0.0025, 1e-12);
}

// The element-axis stiffness of a BEAM along X with basic axes, from its
// recovery record (S = K TB with TB the identity).
class BeamPins : public LineRun {
 protected:
  bool kaxes(const std::string& pa, const std::string& pb, double* k, const std::string& j = "5000.") {
    grids = {{1, 0, 0, 0}, {2, Lc, 0, 0}};
    mats = {{1, E, G}};
    bulk = card({"PBEAM", "1", "1", "100.", "", "", j, "20000.", "10000."}) +
           card({"CBEAM", "1", "1", "1", "2", "0.", "1.", "0.", "", pa, pb});
    if (build() != -1) return false;
    rewind_seq();
    BeamRcv r;
    std::vector<double> fef(12 * MOD.LCASES);
    if (!RCV02R(r, fef.data(), MOD.LCASES)) return false;
    std::copy(r.S, r.S + 144, k);
    return true;
  }
};

TEST_F(BeamPins, ReleasesCondenseTheStiffness) {
  const double Iz = 10000.0, Iy = 20000.0, L3 = Lc * Lc * Lc;
  double k0[144];
  ASSERT_TRUE(kaxes("", "", k0));
  EXPECT_NEAR(k0[12 * 1 + 1], 12.0 * E * Iz / L3, 1e-9);

  // Rotations of end A released: rows and columns 4-6 zero, a propped
  // cantilever's 3 E I / L^3 in both planes, no torsion left.
  double k[144];
  ASSERT_TRUE(kaxes("456", "", k));
  for (int i = 1; i <= 12; ++i)
    for (int j : {4, 5, 6}) {
      EXPECT_EQ(k[12 * (j - 1) + (i - 1)], 0.0) << i << "," << j;
      EXPECT_EQ(k[12 * (i - 1) + (j - 1)], 0.0) << i << "," << j;
    }
  EXPECT_NEAR(k[12 * 1 + 1], 3.0 * E * Iz / L3, 1e-12);
  EXPECT_NEAR(k[12 * 2 + 2], 3.0 * E * Iy / L3, 1e-12);
  EXPECT_NEAR(k[12 * 11 + 11], 3.0 * E * Iz / Lc, 1e-6);
  EXPECT_NEAR(k[12 * 9 + 9], 0.0, 1e-12);
  EXPECT_NEAR(k[0], E * 100.0 / Lc, 1e-9);  // the axial term stays

  // Digits other than 1..6 release nothing.
  for (const char* f : {"7", "90", "8097"}) {
    ASSERT_TRUE(kaxes(f, "", k)) << f;
    for (int i = 0; i < 144; ++i) EXPECT_EQ(k[i], k0[i]) << f << " " << i;
  }
  // Everything released: no stiffness at all.
  ASSERT_TRUE(kaxes("123456", "654321", k));
  for (int i = 0; i < 144; ++i) EXPECT_EQ(k[i], 0.0);
  // One moment released: only that plane is a propped cantilever.
  ASSERT_TRUE(kaxes("6", "", k));
  EXPECT_NEAR(k[12 * 1 + 1], 3.0 * E * Iz / L3, 1e-12);
  EXPECT_NEAR(k[12 * 2 + 2], 12.0 * E * Iy / L3, 1e-12);
  EXPECT_NEAR(k[12 * 11 + 1], 3.0 * E * Iz / (Lc * Lc), 1e-9);
  // No torsion constant and the twist released: the pivot is zero and the
  // DOF is simply dropped.
  double kj[144];
  ASSERT_TRUE(kaxes("", "", kj, ""));
  ASSERT_TRUE(kaxes("4", "", k, ""));
  for (int i = 0; i < 144; ++i) EXPECT_EQ(k[i], kj[i]) << i;
}

}  // namespace
