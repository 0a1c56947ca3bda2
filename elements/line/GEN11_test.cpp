#include "common/ELMREC.h"
#include "common/STOP.h"
#include "common/UNITS.h"
#include "elements/line/GEN11.h"
#include "elements/line/linefix.h"

#include <gtest/gtest.h>

#include <cmath>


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
  ASSERT_TRUE(read_bar_recovery(r, fef, 1));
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
  ASSERT_TRUE(read_bar_recovery(r, fef, 1));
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
  ASSERT_TRUE(read_bar_recovery(r, fef, 2));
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
  ASSERT_TRUE(read_bar_recovery(r, fef, 1));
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
  EXPECT_NEAR(MAS.MASTOT[MOD.KGRP], mt, 1e-15);
  EXPECT_NEAR(MAS.MASMOM[1], mt * (100 + Lc + 100) / 2, 1e-9 * mt * Lc);
}


// Input errors on the middle one of three BAR cards; with SOL 0 the card is
// abandoned (no records, no grid pair) and checking goes on.
TEST_F(Bar, InputErrors) {
  struct Case {
    const char* what;
    std::string pid;
    std::vector<std::string> f;  // CBAR fields 3..
    std::vector<std::string> msg;
  } cases[] = {
      {"unknown property", "9", {"1", "2", "0.", "1.", "0."},
       {" ERROR : BAR element No :       2 containts unknown PBAR card No :       9"}},
      {"unknown material", "2", {"1", "2", "0.", "1.", "0."},
       {" ERROR : BAR element No :       2 containts unknown MAT1 card No :       9"}},
      {"material not MAT1", "3", {"1", "2", "0.", "1.", "0."},
       {" ERROR : BAR element No :       2 containts unregular MAT* card No :       2"}},
      {"zero area", "4", {"1", "2", "0.", "1.", "0."}, {" ERROR : BAR element No :       2 has a zero cross-section area A"}},
      {"shear factor without a shear modulus", "5", {"1", "2", "0.", "1.", "0."},
       {" ERROR : BAR element No :       2 has shear factors with a zero shear modulus of MAT1 card No :       3"}},
      {"repeated pin digit", "1", {"1", "2", "0.", "1.", "0.", "", "", "1231"},
       {" ERROR : BAR element No :       2 containts unregular pin flags :       0    1231"}},
      {"unknown grid", "1", {"66", "2", "0.", "1.", "0."},
       {" ERROR : BAR element No :       2 containts unknown nodal point No :      66"}},
      {"unknown orientation grid", "1", {"1", "2", "55"},
       {" ERROR : BAR element No :       2 containts unknown",
        "         coordinate system orienation grid point No :      55"}},
      {"offsets meet", "1", {"1", "2", "0.", "1.", "0.", "", "", "", "500.", "0.", "0.", "-500.", "0.", "0."},
       {" ERROR : BAR element No :       2 is defined by two coincident nodes."}},
      {"grids coincide", "1", {"1", "3", "0.", "1.", "0.", "", "", "", "0.", "0.", "0.", "0.", "0.", "100."},
       {" ERROR : BAR element No :       2 is defined by two coincident nodes."}},
      {"no orientation vector", "1", {"1", "2", "0.", "0.", "0."},
       {" ERROR : Unregular BAR element No :       2 orientation."}},
      {"vector along the axis", "1", {"1", "2", "3.", "0.", "0."},
       {" ERROR : Unregular BAR element No :       2 orientation."}},
  };
  for (const Case& c : cases) {
    for (int sol : {0, 1}) {
      SCOPED_TRACE(std::string(c.what) + " SOL " + std::to_string(sol));
      control = "SOLUTION " + std::to_string(sol);
      grids = {{1, 0, 0, 0}, {2, Lc, 0, 0}, {3, 0, 0, 0}};
      mats = {{1, E, G}, {2, E, G}, {3, E, 0.0}};
      mats[1].kind = 2;
      std::vector<std::string> c2 = {"CBAR", "2", c.pid};
      c2.insert(c2.end(), c.f.begin(), c.f.end());
      bulk = pbar() + card({"PBAR", "2", "9", rl(A), rl(I1)}) + card({"PBAR", "3", "2", rl(A), rl(I1)}) +
             card({"PBAR", "4", "1", "0.", rl(I1)}) +
             card({"PBAR", "5", "3", rl(A), rl(I1), "", "", "", "", "", "", "", "", "", "", "", "", "0.8"}) +
             cbar(1, 1, 2, {0, 1, 0}) + card(c2) + cbar(3, 1, 2, {0, 1, 0});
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
      EXPECT_EQ(recs(2), std::make_pair(2, 1));
      EXPECT_EQ(recs(3), std::make_pair(2, 2));
      EXPECT_EQ(seqlens(28).size(), 2u);
    }
  }
}

// Records by solution type.
TEST_F(Bar, RecordsBySolutionType) {
  struct Case {
    int sol;
    bool stif, rcvs, rcvd, buck, mass, damp;
  } cases[] = {
      {0, false, false, false, false, false, false}, {1, true, true, false, false, false, false},
      {2, true, false, false, false, true, false},   {3, true, true, false, true, false, false},
      {4, true, false, false, false, false, false},  {6, true, false, true, false, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sol);
    control = "SOLUTION " + std::to_string(c.sol);
    grids = {{1, 0, 0, 0}, {2, Lc, 0, 0}};
    mats = {{1, E, G, 7.85e-9, 0.03}};
    bulk = pbar() + cbar(1, 1, 2, {0, 1, 0}, {0, 0, 20}, {0, 0, 20});
    if (c.sol == 6) bulk += card({"FORCE", "1", "2", "0", "1.", "1.", "0.", "0."});
    ASSERT_EQ(build(), -1);
    double k[144], m[144];
    EXPECT_EQ(stiff(1, k), c.stif);
    EXPECT_EQ(mass(1, m), c.mass);
    const auto rl = seqlens(UNIT_RECOVER);
    const size_t nrs = 8 * (3 * 144 + 36 + 72 + 18 + 12 * MOD.LCASES) + 12, nrd = 8 * 145;
    EXPECT_EQ(!rl.empty() && rl.back() == nrs, c.rcvs);
    EXPECT_EQ(!rl.empty() && rl.back() == nrd, c.rcvd);
    const auto bl = seqlens(UNIT_BUCKLE);
    EXPECT_EQ(!bl.empty() && bl.back() == 8 * 147 + 8, c.buck);
    double d[78];
    EXPECT_EQ(UISOPEN(UNIT_DAMP) && read_damping_record(1, 12, d), c.damp);
    EXPECT_EQ(seqlens(28).size(), 1u);
  }
}

// VERSION below 7.0: pin flags from fields 10 and 11, offsets from 12 to
// 17, shear factors from "PBAR" fields 19 and 20.
TEST_F(Bar, OldCardLayout) {
  version = "6.9";
  grids = {{1, 0, 0, 0}, {2, Lc + 100, 0, 0}};
  mats = {{1, E, G}};
  bulk = card({"PBAR", "1", "1", rl(A), rl(I1), rl(I2), "5000.", "", "", "", "1.", "2.", "3.", "4.", "5.", "6.", "7.",
               "8.", "", "0.8", "0.6"},
              9) +
         card({"CBAR", "1", "1", "1", "2", "0.", "1.", "0.", "", "", "", "6", "100.", "0.", "0.", "0.", "0.", "0."}, 9);
  ASSERT_EQ(build(), -1);
  rewind_seq();
  BarRcv r;
  double fef[12];
  ASSERT_TRUE(read_bar_recovery(r, fef, 1));
  EXPECT_NEAR(r.SEC[0], Lc, 1e-9);  // the offset of end A from field 12
  EXPECT_EQ(r.SEC[3], 0.8 * A);
  EXPECT_EQ(r.SEC[4], 0.6 * A);
  for (int k = 0; k < 8; ++k) EXPECT_EQ(r.SEC[8 + k], k + 1.0);
  EXPECT_EQ(r.S[12 * 11 + 11], 0.0);  // PB = 6
}

// The listing: title block, property blocks four to a page, element rows.
TEST_F(Bar, Listing) {
  grids = {{1, 0, 0, 0}, {2, Lc, 0, 0}};
  mats = {{1, E, G}};
  for (int p = 1; p <= 9; ++p)
    bulk += card({"PBAR", std::to_string(p), "1", rl(A), rl(I1), rl(I2), "5000.", "0.25", "7", "", "", "", "", "", "",
                  "", "", "0.8", "0.6"});
  bulk += cbar(1, 1, 2, {0, 1, 0}, {0, 0, 0}, {0, 0, 0}, "6", "45");
  ASSERT_EQ(prepare(), -1);
  REQ.ECHO[3] = REQ.ECHO[7] = 1;
  ASSERT_EQ(generate(11), -1);
  const auto lst = listing();
  const std::string in(17, ' ');
  const std::vector<std::string> head = {
      in + "B A R    E L E M E N T S",
      in + std::string(24, '-'),
      "",
      in + "Number of elements                  =       1",
      "",
      in + "Number of property cards            =       9",
      "",
      in + "Data recovery option                =       1",
      in + "=1 Internal load, beam, full output",
      in + "=2 Internal load, beam, X-Y plane",
      in + "=3 Internal load, beam, X-Z plane",
      in + "=4 Internal load, element convention",
      in + "=5 Stresses at defined points",
      "",
      in + "Internal load location              =       2",
      in + "=1 Grid points  (G)",
      in + "=2 Element ends (E)"};
  int k = zektest::find_line(lst, "B A R");
  ASSERT_GE(k, 0);
  for (size_t i = 0; i < head.size(); ++i) EXPECT_EQ(lst[k + i], head[i]) << i;
  // Three pages of property blocks, 4, 4 and 1, each under the heading.
  std::vector<int> pages;
  for (size_t i = 0; i < lst.size(); ++i)
    if (lst[i] == in + "BAR PROPERTY TABLES") pages.push_back(static_cast<int>(i));
  ASSERT_EQ(pages.size(), 3u);
  auto blocks = [&](int from, int to) {
    int n = 0;
    for (int i = from; i < to; ++i) n += lst[i].find("PBAR No : ") != std::string::npos;
    return n;
  };
  EXPECT_EQ(blocks(pages[0], pages[1]), 4);
  EXPECT_EQ(blocks(pages[1], pages[2]), 4);
  EXPECT_EQ(blocks(pages[2], static_cast<int>(lst.size())), 1);
  k = zektest::find_line(lst, "PBAR No : ");
  const std::vector<std::string> block = {in + "PBAR No :        1",
                                          in + std::string(18, '-'),
                                          "",
                                          in + "MID                =        1",
                                          in + "QID                =        7",
                                          in + "A                  =  1.0000E+02",
                                          in + "I1                 =  1.0000E+04",
                                          in + "I2                 =  2.0000E+04",
                                          in + "J                  =  5.0000E+03",
                                          in + "K1                 =  8.0000E-01",
                                          in + "K2                 =  6.0000E-01",
                                          in + "Nonstructural mass =  2.5000E-01"};
  for (size_t i = 0; i < block.size(); ++i) EXPECT_EQ(lst[k + i], block[i]) << i;
  k = zektest::find_line(lst, "BAR ELEMENTS");
  ASSERT_GE(k, 0);
  EXPECT_EQ(lst[k], std::string(35, ' ') + "BAR ELEMENTS");
  EXPECT_EQ(lst[k + 3], "      Elem      Pid       GA       GB       GO      Qid       Pa       Pb");
  EXPECT_EQ(lst[k + 5], "         1        1        1        2        0        7        6       45");
}

}  // namespace
