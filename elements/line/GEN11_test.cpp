#include "elements/line/GEN11.h"

#include <gtest/gtest.h>

#include <cmath>

#include "elements/line/linefix.h"

using namespace zek;
using namespace linetest;

namespace {

constexpr double E = 200000.0, G = 80000.0, Lc = 1000.0, P = 10.0;
constexpr double I1 = 10000.0, I2 = 20000.0, A = 100.0;

// PBAR: PID, MID, A, I1, I2, J, NSM, QID, 8 stress points, K1, K2.
std::string pbar(const std::string& k1 = "", const std::string& k2 = "", const std::string& qid = "",
                 const std::string& nsm = "") {
  return card({"PBAR", "1", "1", rl(A), rl(I1), rl(I2), "5000.", nsm, qid, "", "", "", "", "", "", "", "", k1, k2});
}
// CBAR: EID, PID, GA, GB, vector or GO, QID, PA, PB, WA, WB.
std::string cbar(int eid, int ga, int gb, const std::vector<double>& v, const std::vector<double>& wa = {0, 0, 0},
                 const std::vector<double>& wb = {0, 0, 0}, const std::string& pa = "", const std::string& pb = "",
                 const std::string& qid = "") {
  return card({"CBAR", std::to_string(eid), "1", std::to_string(ga), std::to_string(gb), rl(v[0]), rl(v[1]), rl(v[2]),
               qid, pa, pb, rl(wa[0]), rl(wa[1]), rl(wa[2]), rl(wb[0]), rl(wb[1]), rl(wb[2])});
}

// [w]x by columns.
void skew(const double* w, double* s) {
  s[0] = 0, s[1] = w[2], s[2] = -w[1], s[3] = -w[2], s[4] = 0, s[5] = w[0], s[6] = w[1], s[7] = -w[0], s[8] = 0;
}

class Bar : public LineRun {};

// Cantilever of one BAR: P L^3/(3 E I1) in plane 1, P L^3/(3 E I2) in
// plane 2, plus P L/(G K A) with shear factors; rotations P L^2/(2 E I).
TEST_F(Bar, CantileverTipDeflectionAndRotation) {
  for (double k : {0.0, 0.8}) {
    SCOPED_TRACE(k);
    grids = {{1, 0, 0, 0}, {2, Lc, 0, 0}};
    mats = {{1, E, G}};
    bulk = pbar(k > 0 ? rl(k) : "", k > 0 ? rl(k / 2) : "") + cbar(1, 1, 2, {0, 1, 0});
    ASSERT_EQ(build(), -1);
    double kk[144];
    ASSERT_TRUE(stiff(rec(1), kk));
    const std::vector<int> free = {7, 8, 9, 10, 11, 12};
    std::vector<double> b(12, 0.0);
    b[7] = P;
    auto u = solve(std::vector<double>(kk, kk + 144), 12, free, b);
    double d1 = P * Lc * Lc * Lc / (3 * E * I1) + (k > 0 ? P * Lc / (G * k * A) : 0.0);
    EXPECT_NEAR(u[7], d1, 1e-9 * d1);
    EXPECT_NEAR(u[11], P * Lc * Lc / (2 * E * I1), 1e-12);
    b[7] = 0, b[8] = P;
    u = solve(std::vector<double>(kk, kk + 144), 12, free, b);
    double d2 = P * Lc * Lc * Lc / (3 * E * I2) + (k > 0 ? P * Lc / (G * k / 2 * A) : 0.0);
    EXPECT_NEAR(u[8], d2, 1e-9 * d2);
    EXPECT_NEAR(u[10], -P * Lc * Lc / (2 * E * I2), 1e-12);
  }
}

// A BAR with end offsets is a plain BAR between the offset points joined to
// its grids by rigid links: K = R' K0 R with the link transformations R,
// also for a grid in a turned displacement system (offset given in it).
TEST_F(Bar, OffsetsAreRigidLinks) {
  const double tb[9] = {0, 0, 1, 1, 0, 0, 0, 1, 0};  // grid 2: x' = Z, y' = X, z' = Y
  struct Case {
    const char* what;
    std::vector<double> wa, wb;  // offsets, in the grid's system
  } cases[] = {
      {"equal transverse offsets", {0, 0, 40}, {40, 0, 0}},
      {"general offsets", {30, -20, 50}, {-60, 10, 25}},
      {"axial offsets only", {50, 0, 0}, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Basic offsets.
    double wa[3] = {c.wa[0], c.wa[1], c.wa[2]}, wb[3];
    for (int i = 0; i < 3; ++i) wb[i] = tb[i] * c.wb[0] + tb[3 + i] * c.wb[1] + tb[6 + i] * c.wb[2];
    const double xb[3] = {Lc, 300, -200};
    grids = {{1, 0, 0, 0},
             {2, xb[0], xb[1], xb[2]},
             {3, wa[0], wa[1], wa[2]},
             {4, xb[0] + wb[0], xb[1] + wb[1], xb[2] + wb[2]}};
    std::copy(tb, tb + 9, grids[1].T);
    mats = {{1, E, G}};
    bulk = pbar("0.8", "0.6") + cbar(1, 1, 2, {0, 0, 1}, c.wa, c.wb) + cbar(2, 3, 4, {0, 0, 1});
    ASSERT_EQ(build(), -1);
    double k[144], k0[144];
    ASSERT_TRUE(stiff(rec(1), k));
    ASSERT_TRUE(stiff(rec(2), k0));
    // R: grid DOFs (in their systems) to the offset points' DOFs (basic).
    double r[144] = {};
    const double ident[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    for (int end = 0; end < 2; ++end) {
      const double* t = end == 0 ? ident : tb;
      const double* w = end == 0 ? wa : wb;
      double ws[9], wt[9] = {};
      skew(w, ws);
      for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i)
          for (int m = 0; m < 3; ++m) wt[3 * j + i] += ws[3 * m + i] * t[3 * j + m];
      const int o = 6 * end;
      for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
          r[12 * (o + j) + o + i] = t[3 * j + i];
          r[12 * (o + 3 + j) + o + 3 + i] = t[3 * j + i];
          r[12 * (o + 3 + j) + o + i] = -wt[3 * j + i];
        }
    }
    double want[144] = {}, w12[12];
    BTDB(k0, r, want, w12, 1.0, 12, 12, 12, 12, 12);
    double big = 0;
    for (double v : want) big = std::max(big, std::fabs(v));
    for (int i = 0; i < 144; ++i) EXPECT_NEAR(k[i], want[i], 1e-10 * big) << i;
  }
}

// The recovery record's grid-force matrices: F carries end forces to the
// grids, Q is its inverse, H takes grid loads to end forces; without
// offsets F and Q are the identity.
TEST_F(Bar, RecoveryMatrices) {
  grids = {{1, 0, 0, 0}, {2, 600, 800, 0}, {3, 10, 0, 0}, {4, 600, 800, 0}};
  mats = {{1, E, G, 0, 0, 1e-5, 20}};
  bulk = pbar() + cbar(1, 1, 2, {0, 0, 1}, {0, 0, 30}, {20, 0, 10}) + cbar(2, 3, 4, {0, 0, 1});
  ASSERT_EQ(build(), -1);
  rewind_seq();
  BarRcv r;
  double fef[12];
  ASSERT_TRUE(RCV11R(r, fef, 1));
  // F Q = I.
  for (int j = 0; j < 12; ++j)
    for (int i = 0; i < 12; ++i) {
      double s = 0;
      for (int m = 0; m < 12; ++m) s += r.F[12 * m + i] * r.Q[12 * j + m];
      EXPECT_NEAR(s, i == j ? 1.0 : 0.0, 1e-12) << i << "," << j;
    }
  // A grid force f at GA in basic axes reaches end A as f and the moment
  // -(w x f), in element axes.
  const double L = std::sqrt(620.0 * 620 + 800.0 * 800 + 20.0 * 20);
  const double ex[3] = {620.0 / L, 800.0 / L, -20.0 / L};
  auto h = [&](int i, int j) { return r.H[6 * (j - 1) + (i - 1)]; };
  for (int j = 1; j <= 3; ++j) EXPECT_NEAR(h(1, j), ex[j - 1], 1e-12);
  // (0, 0, 30) x (1, 0, 0) = (0, 30, 0)
  EXPECT_NEAR(h(4, 1), -30 * ex[1], 1e-12);
  EXPECT_NEAR(r.SEC[0], L, 1e-9);       // L between the offset ends
  EXPECT_NEAR(r.SEC[1], 1000.0, 1e-9);  // L' between the grids
  EXPECT_EQ(r.SEC[2], A);
  // Thermal load: the axial end forces and their offset moments.
  double k[144], v2[12], s1 = 0, s2 = 0;
  ASSERT_TRUE(stiff(rec(1), k, v2, &s1, &s2));
  EXPECT_EQ(s1, A);
  EXPECT_EQ(s2, 20.0);
  const double f = 1e-5 * E * A;
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(v2[i], -f * ex[i], 1e-12);
    EXPECT_NEAR(v2[6 + i], f * ex[i], 1e-12);
  }
  // (0, 0, 30) x V2(1..3)
  EXPECT_NEAR(v2[3], -30 * v2[1], 1e-12);
  EXPECT_NEAR(v2[4], 30 * v2[0], 1e-12);
  EXPECT_NEAR(v2[5], 0.0, 1e-12);
  ASSERT_TRUE(RCV11R(r, fef, 1));
  for (int j = 0; j < 12; ++j)
    for (int i = 0; i < 12; ++i) {
      EXPECT_NEAR(r.F[12 * j + i], i == j ? 1.0 : 0.0, 1e-12);
      EXPECT_NEAR(r.Q[12 * j + i], i == j ? 1.0 : 0.0, 1e-12);
    }
}

// Distributed load on a BAR with offsets: the flexible length and the
// offset end points shape the load, and each grid gets its end's offset
// moment d x F.
TEST_F(Bar, LineLoadThroughTheOffsets) {
  const double q = 0.5;
  grids = {{1, 0, 0, 0}, {2, Lc + 200, 0, 0}, {3, 0, 100, 0}};
  mats = {{1, E, G}};
  bulk = pbar("", "", "7") + cbar(1, 1, 2, {0, 1, 0}, {100, 0, 50}, {-100, 0, 50});
  qloads = {{1, 7, 1, {1, 3, q, 0, 0, 0}}, {2, 7, 1, {1, 3, 0.0, 1.0, 0, 0}}};
  ASSERT_EQ(build(), -1);
  const auto eld = eldrecs();
  ASSERT_EQ(eld.size(), 1u);
  const double* f = eld[0].f.data();
  const double L2 = Lc * Lc;
  EXPECT_NEAR(f[1], q * Lc / 2, 1e-9);
  EXPECT_NEAR(f[3], -50 * q * Lc / 2, 1e-9);        // (100, 0, 50) x (0, qL/2, 0)
  EXPECT_NEAR(f[5], q * L2 / 12 + 100 * q * Lc / 2, 1e-6);
  EXPECT_NEAR(f[7], q * Lc / 2, 1e-9);
  EXPECT_NEAR(f[9], -50 * q * Lc / 2, 1e-9);        // (-100, 0, 50) x (0, qL/2, 0)
  EXPECT_NEAR(f[11], -q * L2 / 12 - 100 * q * Lc / 2, 1e-6);
  // Case 2: intensity X - 0 at the offset ends, 100 and L + 100.
  const double* g = f + 12;
  const double pa = 100, d = Lc;
  EXPECT_NEAR(g[1], pa * Lc / 2 + 0.15 * d * Lc, 1e-6);
  EXPECT_NEAR(g[7], pa * Lc / 2 + 0.35 * d * Lc, 1e-6);
  EXPECT_NEAR(eld[0].g[1], (100 + Lc + 100) / 2, 1e-9);
  // The recovery record carries the grid loads of the element-load record.
  rewind_seq();
  BarRcv r;
  double fef[24];
  ASSERT_TRUE(RCV11R(r, fef, 2));
  for (int k = 0; k < 24; ++k) EXPECT_EQ(fef[k], f[k]);
}

// Pin flag 6 at end A: row and column 6 of the element stiffness vanish,
// plane 1 becomes a propped cantilever.
TEST_F(Bar, PinFlagReleasesPlaneOneMoment) {
  grids = {{1, 0, 0, 0}, {2, Lc, 0, 0}};
  mats = {{1, E, G}};
  bulk = pbar() + cbar(1, 1, 2, {0, 1, 0}, {0, 0, 0}, {0, 0, 0}, "6");
  ASSERT_EQ(build(), -1);
  rewind_seq();
  BarRcv r;
  double fef[12];
  ASSERT_TRUE(RCV11R(r, fef, 1));
  for (int i = 0; i < 12; ++i) {
    EXPECT_EQ(r.S[12 * 5 + i], 0.0);
    EXPECT_EQ(r.S[12 * i + 5], 0.0);
  }
  EXPECT_NEAR(r.S[12 * 1 + 1], 3 * E * I1 / (Lc * Lc * Lc), 1e-12);
  EXPECT_NEAR(r.S[12 * 2 + 2], 12 * E * I2 / (Lc * Lc * Lc), 1e-12);
}

// Mass: the flexible part only, density over GRAV in the matrix, the whole
// mass at the offset end points in the mass summary.
TEST_F(Bar, MassOfTheFlexiblePart) {
  const double rho = 7.85e-9, nsm = 0.001, grav = 9.81;
  grids = {{1, 0, 0, 0}, {2, Lc + 100, 0, 0}};
  mats = {{1, E, G, rho}};
  control = "SOLUTION 2";
  bulk = pbar("", "", "", rl(nsm)) + cbar(1, 1, 2, {0, 1, 0}, {100, 0, 0}, {0, 0, 0});
  ASSERT_EQ(prepare(), -1);
  CTL.GRAV = grav;
  ASSERT_EQ(generate(11), -1);
  double m[144];
  ASSERT_TRUE(mass(rec(1), m));
  const double mt = (rho * A + nsm) * Lc;
  // A rigid translation in each direction carries the flexible mass.
  for (int d = 0; d < 3; ++d) {
    std::vector<double> u(12, 0.0);
    u[d] = u[6 + d] = 1.0;
    const auto mu = mul(m, 12, u);
    EXPECT_NEAR(mu[d] + mu[6 + d], mt / grav, 1e-12 * mt) << d;
  }
  if (!massstub || masscalls.empty()) GTEST_SKIP() << "mass summary linked";
  ASSERT_EQ(masscalls.size(), 1u);
  EXPECT_NEAR(masscalls[0].dm, mt, 1e-15);
  EXPECT_NEAR(masscalls[0].x, (100 + Lc + 100) / 2, 1e-9);
}

}  // namespace
