#include "common/EDIT.h"
#include "common/ELMREC.h"
#include "common/STOP.h"
#include "common/UNITS.h"
#include "elements/line/linefix.h"

#include <gtest/gtest.h>

#include <cmath>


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
  bool kaxes(const std::string& pa, const std::string& pb, double* k, const std::string& j = "5000.",
             bool odd = false) {
    grids = {{1, 0, 0, 0}, {2, odd ? 977.3 : Lc, 0, 0}};
    mats = {{1, odd ? 210000.3 : E, odd ? 80769.1 : G}};
    bulk = (odd ? card({"PBEAM", "1", "1", "12.7", "9.1", "7.7", "3.3", "71.3", "123.457"})
                : card({"PBEAM", "1", "1", "100.", "", "", j, "20000.", "10000."})) +
           card({"CBEAM", "1", "1", "1", "2", "0.", "1.", "0.", "", pa, pb});
    if (build() != -1) return false;
    rewind_seq();
    BeamRcv r;
    std::vector<double> fef(12 * MOD.LCASES);
    if (!read_beam_recovery(r, fef.data(), MOD.LCASES)) return false;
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
  // Both ends of plane 2 released in translation and rotation: a mechanism
  // whose last pivots vanish only within rounding; plane 2 is dropped and
  // nothing else changes.
  ASSERT_TRUE(kaxes("", "", k0, "", true));
  ASSERT_TRUE(kaxes("35", "53", k, "", true));
  for (int j = 1; j <= 12; ++j)
    for (int i = 1; i <= 12; ++i) {
      const bool plane2 = i == 3 || i == 5 || i == 9 || i == 11 || j == 3 || j == 5 || j == 9 || j == 11;
      const double want = plane2 ? 0.0 : k0[12 * (j - 1) + (i - 1)];
      EXPECT_NEAR(k[12 * (j - 1) + (i - 1)], want, 1e-9 * std::fabs(k0[12 * 11 + 11])) << i << "," << j;
    }
  ASSERT_TRUE(kaxes("", "", k0));
  // No torsion constant and the twist released: the pivot is zero and the
  // DOF is simply dropped.
  double kj[144];
  ASSERT_TRUE(kaxes("", "", kj, ""));
  ASSERT_TRUE(kaxes("4", "", k, ""));
  for (int i = 0; i < 144; ++i) EXPECT_EQ(k[i], kj[i]) << i;
}


// Releases belong to their own card: in one group a hinged member, a plain
// one and one hinged at the other end each get their own propped or fixed
// cantilever terms, whatever the card before them released.
TEST_F(Beam, ReleasesDoNotCarryToTheNextElement) {
  const double Iz = 10000.0, L3 = Lc * Lc * Lc;
  grids = {{1, 0, 0, 0}, {2, Lc, 0, 0}};
  mats = {{1, E, G}};
  bulk = card({"PBEAM", "1", "1", "100.", "", "", "5000.", "20000.", "10000."}) +
         card({"CBEAM", "1", "1", "1", "2", "0.", "1.", "0.", "", "456"}) +
         card({"CBEAM", "2", "1", "1", "2", "0.", "1.", "0."}) +
         card({"CBEAM", "3", "1", "1", "2", "0.", "1.", "0.", "", "", "456"});
  ASSERT_EQ(build(), -1);
  struct Case {
    int eid;
    double kvv;   // v at end A against itself
    double krzA;  // rz at end A against itself
  } cases[] = {{1, 3.0 * E * Iz / L3, 0.0}, {2, 12.0 * E * Iz / L3, 4.0 * E * Iz / Lc}, {3, 3.0 * E * Iz / L3, 3.0 * E * Iz / Lc}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.eid);
    double k[144];
    ASSERT_TRUE(stiff(rec(c.eid), k));
    EXPECT_NEAR(k[12 * 1 + 1], c.kvv, 1e-9 * c.kvv);
    EXPECT_NEAR(k[12 * 5 + 5], c.krzA, 1e-9 * E * Iz / Lc);
  }
}

// Input errors, each on the middle one of three elements: the message on
// the listing and the console; with SOL 0 the card is dropped (its row has
// no records) and the next one is generated; otherwise the run ends.
TEST_F(Beam, InputErrors) {
  struct Case {
    const char* what;
    std::string pid;
    std::vector<std::string> f;  // CBEAM fields 3.. of element 2
    std::vector<std::string> msg;
  } cases[] = {
      {"unknown property", "9", {"1", "2", "0.", "1.", "0."},
       {" ERROR : BEAM element No :       2 containts unknown PBEAM card No :       9"}},
      {"unknown material", "2", {"1", "2", "0.", "1.", "0."},
       {" ERROR : BEAM element No :       2 containts unknown MAT1 card No :       9"}},
      {"material not MAT1", "3", {"1", "2", "0.", "1.", "0."},
       {" ERROR : BEAM element No :       2 containts unregular MAT* card No :       2"}},
      {"zero area", "4", {"1", "2", "0.", "1.", "0."},
       {" ERROR : BEAM element No :       2 has a zero cross-section area Ax"}},
      {"shear areas without a shear modulus", "5", {"1", "2", "0.", "1.", "0."},
       {" ERROR : BEAM element No :       2 has shear areas with a zero shear modulus of MAT1 card No :       3"}},
      {"repeated pin digit", "1", {"1", "2", "0.", "1.", "0.", "", "445"},
       {" ERROR : BEAM element No :       2 containts unregular pin flags :     445       0"}},
      {"signed pin flag", "1", {"1", "2", "0.", "1.", "0.", "", "", "-6"},
       {" ERROR : BEAM element No :       2 containts unregular pin flags :       0      -6"}},
      {"unknown grid", "1", {"1", "77", "0.", "1.", "0."},
       {" ERROR : BEAM element No :       2 containts unknown nodal point No :      77"}},
      {"unknown orientation grid", "1", {"1", "2", "55"},
       {" ERROR : BEAM element No :       2 containts unknown",
        "         coordinate system orienation grid point No :      55"}},
      {"coincident grids", "1", {"1", "3", "0.", "1.", "0."},
       {" ERROR : BEAM element No :       2 defined by two coincidente nodes"}},
      {"orientation on the axis", "1", {"1", "2", "500.", "0.", "0."},
       {" ERROR : Unregular BEAM element No :       2 orientation"}},
  };
  for (const Case& c : cases) {
    for (int sol : {0, 7}) {
      SCOPED_TRACE(std::string(c.what) + " SOL " + std::to_string(sol));
      control = "SOLUTION " + std::to_string(sol);
      grids = {{1, 0, 0, 0}, {2, Lc, 0, 0}, {3, 0, 0, 0}};
      mats = {{1, E, G}, {2, E, G}, {3, E, 0.0}};
      mats[1].kind = 2;
      std::vector<std::string> c2 = {"CBEAM", "2", c.pid};
      c2.insert(c2.end(), c.f.begin(), c.f.end());
      bulk = card({"PBEAM", "1", "1", "100.", "", "", "5000.", "20000.", "10000."}) +
             card({"PBEAM", "2", "9", "100.", "", "", "5000.", "20000.", "10000."}) +
             card({"PBEAM", "3", "2", "100.", "", "", "5000.", "20000.", "10000."}) +
             card({"PBEAM", "4", "1", "0.", "", "", "5000.", "20000.", "10000."}) +
             card({"PBEAM", "5", "3", "100.", "10.", "", "5000.", "20000.", "10000."}) +
             card({"CBEAM", "1", "1", "1", "2", "0.", "1.", "0."}) + card(c2) +
             card({"CBEAM", "3", "1", "1", "2", "0.", "1.", "0."});
      const int st = build();
      const auto con = console();
      const auto lst = listing();
      for (const std::string& m : c.msg) {
        EXPECT_TRUE(zektest::has_line(con, m.substr(1))) << m;
        EXPECT_TRUE(zektest::has_line(lst, m.substr(1))) << m;
      }
      if (sol != 0) {
        EXPECT_EQ(st, EXIT_ERROR);
        continue;
      }
      EXPECT_EQ(st, -1);
      EXPECT_EQ(recs(1), std::make_pair(1, 1));
      EXPECT_EQ(recs(2), std::make_pair(2, 1));  // no records
      EXPECT_EQ(recs(3), std::make_pair(2, 2));
      int n = 0;
      int32_t l1[12], l2[12];
      EXPECT_TRUE(read_dof_record(2, 12, n, l1, l2));
      EXPECT_EQ(l2[0], gix(1));
      EXPECT_EQ(seqlens(28).size(), 2u);  // grid pairs of the two elements
    }
  }
}

// Which records each solution type asks for, and their record numbers
// after the ROD elements before them.
TEST_F(Beam, RecordsBySolutionType) {
  struct Case {
    int sol;
    bool stif, rcvs, rcvd, buck, mass, damp;
  } cases[] = {
      {0, false, false, false, false, false, false}, {1, true, true, false, false, false, false},
      {2, true, false, false, false, true, false},   {3, true, true, false, true, false, false},
      {4, true, false, false, false, false, false},  {5, true, true, false, false, true, false},
      {6, true, false, true, false, true, true},     {7, true, true, false, true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sol);
    control = "SOLUTION " + std::to_string(c.sol);
    grids = {{1, 0, 0, 0}, {2, Lc, 0, 0}};
    mats = {{1, E, G, 7.85e-9, 0.02}};
    bulk = card({"PROD", "5", "1", "10."}) + card({"CROD", "20", "5", "1", "2"}) + card({"CROD", "21", "5", "1", "2"}) +
           card({"PBEAM", "1", "1", "100.", "", "", "5000.", "20000.", "10000."}) +
           card({"CBEAM", "1", "1", "1", "2", "0.", "1.", "0."});
    if (c.sol == 6) bulk += card({"FORCE", "1", "2", "0", "1.", "1.", "0.", "0."});
    ASSERT_EQ(build(), -1);
    EXPECT_EQ(rec(1), 3);
    double k[144], m[144];
    EXPECT_EQ(stiff(3, k), c.stif);
    EXPECT_EQ(mass(3, m), c.mass);
    const auto rl = seqlens(UNIT_RECOVER);
    const size_t nrs = 8 * (144 + 36 + 12 + 21 + 12 * MOD.LCASES) + 12, nrd = 8 * 145;
    EXPECT_EQ(!rl.empty() && rl.back() == nrs, c.rcvs);
    EXPECT_EQ(!rl.empty() && rl.back() == nrd, c.rcvd);
    const auto bl = seqlens(UNIT_BUCKLE);
    EXPECT_EQ(!bl.empty() && bl.back() == 8 * 39 + 8, c.buck);
    double d[78];
    EXPECT_EQ(UISOPEN(UNIT_DAMP) && read_damping_record(3, 12, d), c.damp);
    if (c.damp) {
      double kp[78];
      ASSERT_TRUE(read_stiffness_record(3, 12, kp));
      for (int i = 0; i < 78; ++i) EXPECT_DOUBLE_EQ(d[i], 0.02 * kp[i]);
    }
  }
}

// The consistent mass: the whole mass (density over GRAV) for a rigid
// translation, m L^2/12 + m Iz/A for a rigid turn about the centre, m J/A
// for a twist; the mass summary gets the undivided mass.
TEST_F(Beam, ConsistentMass) {
  const double rho = 7.85e-9, nsm = 0.002, grav = 9.81, A = 100.0, Iz = 10000.0, J = 5000.0;
  grids = {{1, 0, 0, 0}, {2, Lc, 0, 0}};
  mats = {{1, E, G, rho}};
  control = "SOLUTION 2";
  bulk = card({"PBEAM", "1", "1", rl(A), "", "", rl(J), "20000.", rl(Iz), "", "", "", "", "", "", "", "", "", rl(nsm)}) +
         card({"CBEAM", "1", "1", "1", "2", "0.", "1.", "0."});
  ASSERT_EQ(prepare(), -1);
  CTL.GRAV = grav;
  ASSERT_EQ(generate(2), -1);
  double mm[144];
  ASSERT_TRUE(mass(rec(1), mm));
  const double m = (rho * A + nsm) * Lc / grav;
  auto quad = [&](const std::vector<double>& u) {
    const auto mu = mul(mm, 12, u);
    double s = 0;
    for (int i = 0; i < 12; ++i) s += u[i] * mu[i];
    return s;
  };
  EXPECT_NEAR(quad({1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0}), m, 1e-12 * m);
  EXPECT_NEAR(quad({0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0}), m, 1e-12 * m);
  EXPECT_NEAR(quad({0, -Lc / 2, 0, 0, 0, 1, 0, Lc / 2, 0, 0, 0, 1}), m * (Lc * Lc / 12 + Iz / A), 1e-9 * m * Lc * Lc);
  EXPECT_NEAR(quad({0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0}), m * J / A, 1e-12 * m * J / A);
  EXPECT_NEAR(MAS.MASTOT[MOD.KGRP], m * grav, 1e-15);
  EXPECT_NEAR(MAS.MASMOM[1], m * grav * Lc / 2, 1e-12 * m * grav * Lc);
}

// Thermal load per degree: -/+ alpha E Ax along the element axis at the
// ends; S1 the area, S2 the reference temperature.
TEST_F(Beam, ThermalLoad) {
  grids = {{1, 0, 0, 0}, {2, 600, 0, 800}};
  mats = {{1, E, G, 0, 0, 1.2e-5, 20.0}};
  bulk = card({"PBEAM", "1", "1", "100.", "", "", "5000.", "20000.", "10000."}) +
         card({"CBEAM", "1", "1", "1", "2", "0.", "1.", "0."});
  ASSERT_EQ(build(), -1);
  double k[144], v2[12], s1 = 0, s2 = 0;
  ASSERT_TRUE(stiff(rec(1), k, v2, &s1, &s2));
  const double f = 1.2e-5 * E * 100.0, want[12] = {-0.6 * f, 0, -0.8 * f, 0, 0, 0, 0.6 * f, 0, 0.8 * f, 0, 0, 0};
  for (int i = 0; i < 12; ++i) EXPECT_NEAR(v2[i], want[i], 1e-12) << i;
  EXPECT_EQ(s1, 100.0);
  EXPECT_EQ(s2, 20.0);
}

// Orientation by grid, by point, by the fallback unit points; the old card
// layout.  The element's y axis is row 2 of the recovery record's rotation.
TEST_F(Beam, Orientation) {
  struct Case {
    const char* what;
    std::string version;
    std::vector<double> ga, gb;
    std::vector<std::string> f;  // CBEAM fields 5..
    std::vector<double> y;
  } cases[] = {
      {"orientation grid", "7.24", {0, 0, 0}, {Lc, 0, 0}, {"3"}, {0, 0, 1}},
      {"point, basic origin at GA: (0, 1, 0)", "7.24", {0, 0, 0}, {Lc, 0, 0}, {}, {0, 1, 0}},
      {"real zero field 5", "7.24", {0, 0, 0}, {Lc, 0, 0}, {"0.0"}, {0, 1, 0}},
      {"point (0, 0, 0) away from GA", "7.24", {0, 0, 100}, {Lc, 0, 100}, {"0.", "0.", "0."}, {0, 0, -1}},
      {"along Z from the origin: (1, 0, 0)", "7.24", {0, 0, 0}, {0, 0, Lc}, {}, {1, 0, 0}},
      {"old layout: point in fields 6 to 8", "6.9", {0, 0, 0}, {Lc, 0, 0}, {"", "0.", "0.", "1."}, {0, 0, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    version = c.version;
    grids = {{1, c.ga[0], c.ga[1], c.ga[2]}, {2, c.gb[0], c.gb[1], c.gb[2]}, {3, 500, 0, 300}};
    mats = {{1, E, G}};
    std::vector<std::string> cb = {"CBEAM", "1", "1", "1", "2"};
    cb.insert(cb.end(), c.f.begin(), c.f.end());
    bulk = card({"PBEAM", "1", "1", "100.", "", "", "5000.", "20000.", "10000."}) + card(cb);
    ASSERT_EQ(build(), -1);
    rewind_seq();
    BeamRcv r;
    double fef[12];
    ASSERT_TRUE(read_beam_recovery(r, fef, 1));
    for (int j = 0; j < 3; ++j) EXPECT_NEAR(r.LAM[3 * j + 1], c.y[j], 1e-12) << j;
  }
}

// The old layout moves the property's QID and stress points and the
// element's QID and pin flags.
TEST_F(Beam, OldCardLayout) {
  version = "6.9";
  grids = {{1, 0, 0, 0}, {2, Lc, 0, 0}, {3, 0, 100, 0}};
  mats = {{1, E, G}};
  qloads = {{1, 8, 1, {1, 3, 1.0, 0, 0, 0}}};
  bulk = card({"PBEAM", "1", "1", "100.", "", "", "5000.", "20000.", "10000.", "8", "1.", "2.", "3.", "4.", "5.", "6.",
               "7.", "8.", "99"},
              9) +
         card({"CBEAM", "1", "1", "1", "2", "", "0.", "1.", "0.", "", "", "6"}, 9);
  ASSERT_EQ(build(), -1);
  ASSERT_EQ(eldrecs().size(), 1u);  // QID 8 of the property, from field 9
  rewind_seq();
  BeamRcv r;
  double fef[12];
  ASSERT_TRUE(read_beam_recovery(r, fef, 1));
  for (int k = 0; k < 8; ++k) EXPECT_EQ(r.SEC[8 + k], k + 1.0);
  EXPECT_EQ(r.S[12 * 11 + 11], 0.0);  // PB = 6 from field 11
  EXPECT_NEAR(r.LAM[1 + 3], 1.0, 1e-12);
}

// The fixed-end forces of a line load belong to the loaded element: the
// next element of the group, without a load, has none.  A uniform load q
// along y over a fixed-fixed span L gives q L / 2 at each end and end
// moments q L^2 / 12.
TEST_F(Beam, LineLoadEndForcesStayWithTheLoadedElement) {
  grids = {{1, 0, 0, 0}, {2, Lc, 0, 0}, {3, 0, 100, 0}, {4, 2 * Lc, 0, 0}};
  mats = {{1, E, G}};
  qloads = {{1, 8, 1, {1, 3, 1.0, 0, 0, 0}}};
  bulk = card({"PBEAM", "1", "1", "100.", "", "", "5000.", "20000.", "10000."}) +
         card({"CBEAM", "1", "1", "1", "2", "0.", "0.", "1.", "8"}) +
         card({"CBEAM", "2", "1", "2", "4", "0.", "0.", "1."});
  ASSERT_EQ(build(), -1);
  rewind_seq();
  BeamRcv r;
  double fef[12];
  ASSERT_TRUE(read_beam_recovery(r, fef, 1));
  const double q = 1.0, shear = q * Lc / 2, moment = q * Lc * Lc / 12;
  EXPECT_NEAR(std::fabs(fef[1]), shear, 1e-9 * shear);
  EXPECT_NEAR(std::fabs(fef[7]), shear, 1e-9 * shear);
  EXPECT_NEAR(std::fabs(fef[5]), moment, 1e-9 * moment);
  EXPECT_NEAR(std::fabs(fef[11]), moment, 1e-9 * moment);
  ASSERT_TRUE(read_beam_recovery(r, fef, 1));
  EXPECT_EQ(r.EID, 2);
  for (int k = 0; k < 12; ++k) EXPECT_EQ(fef[k], 0.0) << k;
}

// The listing: header, property block, element table with a pin line.
TEST_F(Beam, Listing) {
  grids = {{1, 0, 0, 0}, {2, Lc, 0, 0}, {3, 500, 0, 300}};
  mats = {{1, E, G}};
  bulk = card({"PBEAM", "1", "1", "100.", "40.", "", "5000.", "20000.", "10000.", "", "", "", "", "", "", "", "",
               "7", "0.5", "0.9"}) +
         card({"CBEAM", "1", "1", "1", "2", "0.", "1.", "0."}) +
         card({"CBEAM", "2", "1", "1", "2", "3", "", "", "", "", "6"});
  ASSERT_EQ(prepare(), -1);
  REQ.ECHO[3] = REQ.ECHO[7] = 1;
  ASSERT_EQ(generate(2), -1);
  const auto lst = listing();
  const std::string in(17, ' ');
  const std::vector<std::string> head = {in + "B E A M    E L E M E N T S",
                                         in + std::string(26, '-'),
                                         "",
                                         in + "Number of elements                =       2",
                                         "",
                                         in + "Number of property cards          =       1",
                                         "",
                                         in + "Stress type option                =       1",
                                         in + "=1 element ends forces and moments",
                                         in + "=2 stresses in the required points"};
  int k = zektest::find_line(lst, "B E A M");
  ASSERT_GE(k, 0);
  for (size_t i = 0; i < head.size(); ++i) EXPECT_EQ(lst[k + i], head[i]) << i;
  const std::vector<std::string> prop = {in + "PBEAM No :       1",
                                         in + std::string(18, '-'),
                                         "",
                                         in + "MID                =        1",
                                         in + "QID                =        7",
                                         in + "Ax                 =  1.0000E+02",
                                         in + "Ay                 =  4.0000E+01",
                                         in + "Az                 =  0.0000E+00",
                                         in + "J                  =  5.0000E+03",
                                         in + "Iy                 =  2.0000E+04",
                                         in + "Iz                 =  1.0000E+04",
                                         in + "Nonstructural mass =  5.0000E-01",
                                         in + "Critical level     =  9.0000E-01"};
  k = zektest::find_line(lst, "PBEAM No :");
  ASSERT_GE(k, 0);
  EXPECT_EQ(lst[k - 5], in + "BEAM PROPERTY TABLES");
  EXPECT_EQ(lst[k - 4], in + std::string(20, '-'));
  for (size_t i = 0; i < prop.size(); ++i) EXPECT_EQ(lst[k + i], prop[i]) << i;
  k = zektest::find_line(lst, "BEAM ELEMENTS");
  ASSERT_GE(k, 0);
  EXPECT_EQ(lst[k], std::string(35, ' ') + "BEAM ELEMENTS");
  EXPECT_EQ(lst[k + 3], "     Elem     Pid   GA/Pa   GB/Pb      GO         X         Y         Z     Qid");
  EXPECT_EQ(lst[k + 5], "        1       1       1       2       0  0.00E+00  1.00E+00  0.00E+00       7");
  EXPECT_EQ(lst[k + 6], "        2       1       1       2       3  5.00E+02  0.00E+00  3.00E+02       7");
  EXPECT_EQ(lst[k + 7], "                        0       6");
}


// Universal-file datasets 731 (property) and 71 (elements) of BEAM and BAR.
TEST_F(Beam, UniversalFileDatasets) {
  grids = {{1, 0, 0, 0}, {2, Lc, 0, 0}};
  mats = {{1, E, G}};
  bulk = card({"PBEAM", "3", "1", "100.", "40.", "20.", "5000.", "20000.", "10000."}) +
         card({"CBEAM", "8", "3", "1", "2", "0.", "1.", "0."}) +
         card({"PBAR", "4", "1", "50.", "300.", "200.", "10.", "", "", "", "", "", "", "", "", "", "", "0.8", "0.5"}) +
         card({"CBAR", "9", "4", "2", "1", "0.", "1.", "0."});
  ASSERT_EQ(prepare(), -1);
  CTL.UFOUT[1] = 1;
  ASSERT_TRUE(UOPEN(40, "ZEK.UF1", UKind::TXT, UStat::NEW));
  ASSERT_EQ(generate(2), -1);
  ASSERT_EQ(generate(11), -1);
  UCLOSE(40);
  const std::vector<std::string> l = zektest::crlf_lines(read("ZEK.UF1"));
  auto e135 = [](double v) { return fE(v, 13, 5); };
  const std::string zero = e135(0.0);
  const std::vector<std::string> want = {
      "    -1",
      "   731",
      "         3        21        36",
      "BEAM PHYSICAL PROPERTY TABLE :       3",
      e135(100.0) + e135(20000.0) + e135(10000.0) + e135(5000.0) + zero + e135(0.4),
      e135(0.2) + zero + zero + e135(3.0) + zero + zero,
  };
  for (size_t i = 0; i < want.size(); ++i) EXPECT_EQ(l[i], want[i]) << i;
  // 64 values in eleven lines, then the dataset ends and 71 follows.
  EXPECT_EQ(l[4 + 10], zero + zero + zero + zero);
  EXPECT_EQ(l[15], "    -1");
  EXPECT_EQ(l[16], "    -1");
  EXPECT_EQ(l[17], "    71");
  EXPECT_EQ(l[18], "         8         1        21         3         1        12         2");
  EXPECT_EQ(l[19], "         1         2");
  EXPECT_EQ(l[20], "    -1");
  EXPECT_EQ(l[21], "    -1");
  EXPECT_EQ(l[22], "   731");
  EXPECT_EQ(l[23], "         4        21        36");
  EXPECT_EQ(l[24], "BAR PHYSICAL PROPERTY TABLE :       4");
  EXPECT_EQ(l[25], e135(50.0) + e135(300.0) + e135(200.0) + e135(10.0) + zero + e135(0.8));
  EXPECT_EQ(l[26], e135(0.5) + zero + zero + e135(3.0) + zero + zero);
  EXPECT_EQ(l[39], "         9         1        21         4         1        12         2");
  EXPECT_EQ(l[40], "         2         1");
}

}  // namespace
