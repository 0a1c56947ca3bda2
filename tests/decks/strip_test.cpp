// STRIP elements end to end: the static lift of rigid wing strips against
// thin-aerofoil strip theory (tests/decks/stripres.dat), the aerodynamic
// and recovery records of frequency response read back, the element-load
// records, the properties' field rules and the input errors.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "common/ELMREC.h"
#include "common/MODEL.h"
#include "common/UNITS.h"
#include "tests/support/deckgen.h"
#include "tests/support/testdeck.h"
#include "tests/support/zektest.h"

namespace {

using zektest::card;
using zektest::find_line;
using zektest::shown;
using V = std::vector<std::string>;

const double PI = std::acos(-1.0);

std::string source(const std::string& name) {
  std::ifstream f(std::string(ZEK_SOURCE_DIR) + "/tests/decks/" + name);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

std::vector<double> numbers(const std::string& l) {
  std::istringstream in(l);
  std::vector<double> v;
  double x;
  while (in >> x) v.push_back(x);
  return v;
}

double at6(const double* a, int i, int j) { return a[6 * (j - 1) + (i - 1)]; }

class Strip : public zektest::RunDir {};

TEST_F(Strip, RigidWingLiftAtAQuarterChord) {
  write("stripres.dat", source("stripres.dat"));
  const zektest::RunResult r = run({"stripres.dat"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(find_line(shown(r.console), "ERROR"), -1);
  const V lst = shown(read("stripres.REZ"));
  const double q = 1000.0, c = 2.0, w = 5.0, alpha = 0.05;
  struct Row {
    int eid;
    double xc, force, moment, press;
  };
  const double lift1 = 2.0 * PI * q * c * alpha * w;  // 2 pi q c alpha per span
  const struct {
    int lcase;
    std::vector<Row> rows;
  } cases[] = {
      {1, {{11, 0.25, lift1, 0.0, lift1 / (c * w)}, {12, 0.25 + 1.0 / (6.0 * c), 3000.0, 500.0, 300.0}}},
      {2, {{11, 0.25, 0.0, 0.0, 0.0}, {12, 0.25 + 1.0 / (6.0 * c), 0.0, 0.0, 0.0}}},
  };
  for (const auto& k : cases) {
    const std::string title = "STRIP ELEMENTS - L.case :" + zek::fI(k.lcase, 8);
    const int t = find_line(lst, title);
    ASSERT_GE(t, 0) << title;
    // 26X, the first blank being the carriage control.
    EXPECT_EQ(lst[t], std::string(25, ' ') + title);
    EXPECT_EQ(lst[t + 1], std::string(25, ' ') + std::string(33, '-'));
    EXPECT_EQ(lst[t + 4], "            Elem           X/C         Force        Moment         Press");
    for (size_t e = 0; e < k.rows.size(); ++e) {
      const Row& w6 = k.rows[e];
      const std::vector<double> got = numbers(lst[t + 6 + e]);
      ASSERT_EQ(got.size(), 5u) << lst[t + 6 + e];
      EXPECT_EQ(got[0], w6.eid);
      EXPECT_NEAR(got[1], w6.xc, 5e-4);
      EXPECT_NEAR(got[2], w6.force, 5e-4);
      EXPECT_NEAR(got[3], w6.moment, 5e-4);
      EXPECT_NEAR(got[4], w6.press, 5e-4);
    }
  }
}

// Grid 1 held, grid 2 free at the control point of strip 11; the strips
// of stripres.dat with the nonstationary correction asked for on strip 12
// and a gust of incidence 0.02.
std::string frequency_bulk(const std::string& more = "") {
  return card({"GRID", "1", "", "-10.", "2.5", "0.", "", "123456"}) + card({"GRID", "2", "", "0.5", "2.5", "0."}) +
         card({"CROD", "1", "1", "1", "2"}) + card({"PROD", "1", "1", "100."}) +
         card({"MAT1", "1", "2.1E5", "", "0.3", "1.E-6"}) + card({"GRIDA", "101", "", "0.", "0.", "0."}) +
         card({"GRIDA", "102", "", "2.", "0.", "0."}) + card({"GRIDA", "103", "", "2.", "5.", "0."}) +
         card({"GRIDA", "104", "", "0.", "5.", "0."}) + card({"GRIDA", "105", "", "2.", "10.", "0."}) +
         card({"GRIDA", "106", "", "0.", "10.", "0."}) + card({"CSTRIP", "11", "", "101", "102", "103", "104", "2"}) +
         card({"CSTRIP", "12", "7", "104", "103", "105", "106", "2", "1"}) +
         card({"PSTRIP", "7", "", "", "", "", "", "6.", "1."}) +
         card({"AERO", "0", "0", "2.", "10.", "20.", "1000.", "100.", "0.5"}) + card({"GUST", "4", "0.", "0.02", "1"}) +
         more;
}

TEST_F(Strip, FrequencyResponseRecordsReadBack) {
  using namespace zek;
  AeroRec a[2];
  double b35[2][12], c10[2][10];
  int32_t nsc[2] = {};
  int32_t dofl1[6] = {}, dofl2[6] = {};
  int nstrec = 0;
  auto check = [&] {
    nstrec = MOD.NSTREC;
    for (int k = 0; k < 2; ++k) ASSERT_TRUE(AERRD(k + 1, a[k]));
    int n = 0;
    ASSERT_TRUE(DOFRD(2, 6, n, dofl1, dofl2));  // the first strip's record follows the rod's
    UREWIND(UNIT_RECOVER);
    RecIn rod;
    ASSERT_TRUE(SEQRD(UNIT_RECOVER, rod));
    for (int k = 0; k < 2; ++k) ASSERT_TRUE(RCD14R(b35[k], c10[k], nsc[k]));
  };
  const zektest::SetupRun r = zektest::setupdeck(6, frequency_bulk(), check, "GUST 4\n");
  ASSERT_TRUE(r.checked) << (r.con.empty() ? "" : r.con.back());
  EXPECT_EQ(nstrec, 2);

  // Both strips ride on grid 2: its six equations, as in the strip's DOF list.
  for (int k = 0; k < 2; ++k) {
    EXPECT_EQ(a[k].N, 6);
    EXPECT_EQ(a[k].EID, 11 + k);
    for (int i = 0; i < 6; ++i) {
      EXPECT_EQ(a[k].LIST1[i], dofl1[i]) << i;
      EXPECT_NE(a[k].LIST1[i], 0) << i;
      EXPECT_EQ(a[k].LIST2[i], 2);
    }
    for (double v : a[k].AK2) EXPECT_EQ(v, 0.0);
    EXPECT_NEAR(a[k].ALPHAG, 0.02, 1e-12);  // V3.gust / V1.gust
  }
  EXPECT_EQ(a[0].NSC, 2);  // the group's default
  EXPECT_EQ(a[1].NSC, 1);
  EXPECT_EQ(nsc[0], 2);
  EXPECT_EQ(nsc[1], 1);

  // Strip 11: control point (0.5, 2.5, 0) on the grid, so B is the identity.
  // S CLa = 20 pi, e = c/4 = 0.5, 0.75 c - e = 1.
  const double sl = 20.0 * PI;
  const struct {
    const double* m;
    int i, j;
    double want;
  } ak[] = {
      {a[0].AK1, 3, 5, -sl}, {a[0].AK1, 5, 5, 0.0}, {a[0].AK1, 3, 3, 0.0},     {a[0].AK3, 3, 3, sl},
      {a[0].AK3, 3, 5, -sl}, {a[0].AK3, 5, 3, 0.0}, {a[0].AK4, 3, 5, -0.5 * sl}, {a[0].AK4, 5, 5, 0.5 * sl},
      {a[0].AK4, 3, 3, 0.0},
  };
  for (const auto& t : ak) EXPECT_NEAR(at6(t.m, t.i, t.j), t.want, 1e-9) << t.i << "," << t.j;
  EXPECT_NEAR(a[0].TDELAY, 0.5 / 100.0, 1e-12);
  EXPECT_NEAR(a[1].TDELAY, 0.5 / 100.0, 1e-12);

  // Strip 12: control point (0.5, 7.5, 0), 5 outboard of the grid: its
  // normal translation is w + 5 rx.  S CLa = 60, S CMa = 10.
  const double fg[6] = {0, 0, 60, 300, 10, 0};
  for (int i = 0; i < 6; ++i) EXPECT_NEAR(a[1].FG[i], fg[i], 1e-9) << i;
  const double b3[6] = {0, 0, 1, 5, 0, 0}, b5[6] = {0, 0, 0, 0, 1, 0};
  for (int k = 0; k < 6; ++k) {
    EXPECT_NEAR(b35[1][2 * k], b3[k], 1e-12) << k;
    EXPECT_NEAR(b35[1][2 * k + 1], b5[k], 1e-12) << k;
  }
  // AK1 = B' Dm B with Dm(3,5) = -S CLa: the lift of a pitch felt in w and rx.
  EXPECT_NEAR(at6(a[1].AK1, 3, 5), -60.0, 1e-9);
  EXPECT_NEAR(at6(a[1].AK1, 4, 5), -300.0, 1e-9);
  EXPECT_NEAR(at6(a[1].AK1, 5, 5), -10.0, 1e-9);
  EXPECT_NEAR(at6(a[1].AK1, 5, 3), 0.0, 1e-9);
  // e, w, c, S, CLa, CMa, CLo, CMo, ALPHAG, TDELAY
  const double coef[10] = {0.5 + 1.0 / 6.0, 5, 2, 10, 6, 1, 0, 0, 0.02, 0.005};
  for (int i = 0; i < 10; ++i) EXPECT_NEAR(c10[1][i], coef[i], 1e-12) << i;
}

// One rectangle 2 x 5 (corners 101..104), the structural grid 2 at its
// quarter-chord point (0.5, 2.5, 0).
std::string rectangle_bulk() {
  return card({"GRID", "1", "", "-10.", "2.5", "0.", "", "123456"}) + card({"GRID", "2", "", "0.5", "2.5", "0."}) +
         card({"CROD", "1", "1", "1", "2"}) + card({"PROD", "1", "1", "100."}) +
         card({"MAT1", "1", "2.1E5", "", "0.3"}) + card({"GRIDA", "101", "", "0.", "0.", "0."}) +
         card({"GRIDA", "102", "", "2.", "0.", "0."}) + card({"GRIDA", "103", "", "2.", "5.", "0."}) +
         card({"GRIDA", "104", "", "0.", "5.", "0."}) +
         card({"AERO", "0", "0", "2.", "10.", "20.", "1000.", "100.", "0.5"});
}

TEST_F(Strip, PropertyFieldsTakenByTheirKind) {
  using namespace zek;
  // Per strip: its PSTRIP fields 2 to 11, the control point's offset from
  // the grid (dx, dy) and S, CLa, CMa, CLo, CMo after the corrections.
  const double pi2 = 2.0 * PI;
  const struct {
    const char* what;
    std::vector<std::string> fields;  // fields 2..11
    double dx, dy;
    double coef[5];
  } cases[] = {
      {"X/C written as a real", {"0.4"}, 0.3, 0.0, {10, pi2, 0, 0, 0}},
      {"an integer selects a basic point", {"0", "1.", "3.", "0."}, 0.5, 0.5, {10, pi2, 0, 0, 0}},
      {"a negative integer keeps X/C 0.25", {"-3", "7.", "7.", "7."}, 0.0, 0.0, {10, pi2, 0, 0, 0}},
      {"integers keep the defaults", {"", "", "", "", "33", "5", "2", "", "3", "4"}, 0.0, 0.0, {10, pi2, 0, 0, 0}},
      {"a real zero area is the strip's", {"", "", "", "", "0.", "4.", "", "", "0.1"}, 0.0, 0.0, {10, 4, 0, 0.1, 0}},
      {"a negative area is used", {"", "", "", "", "-4.", "", "", "", "", "0.3"}, 0.0, 0.0, {-4, pi2, 0, 0, 0.3}},
      {"a point in a rectangular system", {"9", "0.5", "2.5", "0."}, 1.0, 0.0, {10, pi2, 0, 0, 0}},
      {"corrected by WTFACT", {"", "", "", "", "", "", "1.", "", "0.1", "0.2"}, 0.0, 0.0, {10, 1.5 * pi2, 2, 0.3, 0.8}},
  };
  std::string bulk = rectangle_bulk() + card({"CORD2R", "9", "", "1.", "0.", "0.", "1.", "0.", "1."}) +
                     card({"+", "2.", "0.", "0."}) + card({"WTFACT", "3"}) +
                     card({"+", "28", "1.5", "2.", "3.", "4."});
  int eid = 20;
  for (const auto& c : cases) {
    // Fields 1 to 8 on the card's line, 9 to 11 on its continuation.
    std::vector<std::string> p = {"PSTRIP", std::to_string(++eid)}, more = {"+"};
    for (size_t f = 0; f < c.fields.size(); ++f) (f < 7 ? p : more).push_back(c.fields[f]);
    bulk += card(p) + (more.size() > 1 ? card(more) : "") +
            card({"CSTRIP", std::to_string(eid), std::to_string(eid), "101", "102", "103", "104", "2"});
  }
  const int n = static_cast<int>(std::size(cases));
  std::vector<std::array<double, 12>> b(n);
  std::vector<std::array<double, 10>> coef(n);
  auto check = [&] {
    UREWIND(UNIT_RECOVER);
    RecIn rod;
    ASSERT_TRUE(SEQRD(UNIT_RECOVER, rod));
    int32_t nsc;
    for (int k = 0; k < n; ++k) ASSERT_TRUE(RCD14R(b[k].data(), coef[k].data(), nsc));
  };
  const zektest::SetupRun r = zektest::setupdeck(6, bulk, check, "WTFACT 3\n");
  ASSERT_TRUE(r.checked) << (r.con.empty() ? "" : r.con.back());
  for (int k = 0; k < n; ++k) {
    SCOPED_TRACE(cases[k].what);
    // The strip's normal translation at its point: w + dy rx - dx ry.
    EXPECT_NEAR(b[k][2 * 3], cases[k].dy, 1e-12);
    EXPECT_NEAR(b[k][2 * 4], -cases[k].dx, 1e-12);
    EXPECT_NEAR(b[k][2 * 2], 1.0, 1e-12);
    for (int i = 0; i < 5; ++i) EXPECT_NEAR(coef[k][3 + i], cases[k].coef[i], 1e-12) << i;
    EXPECT_NEAR(coef[k][2], 2.0, 1e-12);  // chord
    EXPECT_NEAR(coef[k][1], 5.0, 1e-12);  // width
  }
}

TEST_F(Strip, StaticLoadAndRecoveryRecords) {
  using namespace zek;
  // Strip 12 of stripres.dat: lift 3000 and moment 500 at (0.5, 7.5, 0),
  // 5 outboard of grid 2: at the grid Fz = 3000, Mx = 5 Fz, My = 500.
  std::vector<std::vector<double>> f;  // F(6, 2) of the strips' element loads
  std::vector<std::vector<double>> g;
  std::vector<int32_t> keys;
  std::vector<std::vector<double>> rcv;  // E F: the strip components again
  auto check = [&] {
    const int lc = MOD.LCASES;
    ASSERT_EQ(lc, 2);
    UREWIND(UNIT_LOADS);
    RecIn in;
    while (SEQRD(UNIT_LOADS, in)) {
      int32_t k1, k2, grid[6];
      int ng;
      std::vector<double> ff(12 * 6), gg(2);
      if (!ELDGET(in, lc, k1, k2, ng, ff.data(), gg.data(), grid) || (k1 != 11 && k1 != 12)) continue;
      EXPECT_EQ(ng, 1);
      EXPECT_EQ(grid[0], 2);
      EXPECT_EQ(k2, k1 - 9);  // rows 2 and 3 of the element table, after the rod
      keys.push_back(k1);
      f.push_back(std::vector<double>(ff.begin(), ff.begin() + 12));
      g.push_back(gg);
    }
    UREWIND(UNIT_RECOVER);
    RecIn rod;
    ASSERT_TRUE(SEQRD(UNIT_RECOVER, rod));
    for (int k = 0; k < 2; ++k) {
      double fa[12];
      StripRcv r;
      ASSERT_TRUE(RCV14R(lc, fa, r));
      EXPECT_EQ(r.EID, 11 + k);
      std::vector<double> s(6, 0.0);
      for (int i = 0; i < 6; ++i)
        for (int j = 0; j < 6; ++j) s[i] += r.E[6 * j + i] * fa[j];
      rcv.push_back(s);
    }
  };
  const zektest::DeckRun r = zektest::rundeck(source("stripres.dat"), zektest::DeckOpts(zektest::ctl(7.24, 1), [&] {
                                                DRVSET(WORKARR(), MAXWRD_STD);
                                                check();
                                              }));
  ASSERT_EQ(keys, (std::vector<int32_t>{11, 12}));
  const double l1 = 2.0 * PI * 1000.0 * 2.0 * 0.05 * 5.0;
  const std::vector<double> want11 = {0, 0, l1, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  const std::vector<double> want12 = {0, 0, 3000, 15000, 500, 0, 0, 0, 0, 0, 0, 0};
  for (int i = 0; i < 12; ++i) {
    EXPECT_NEAR(f[0][i], want11[i], 1e-9) << i;
    EXPECT_NEAR(f[1][i], want12[i], 1e-9) << i;
  }
  EXPECT_NEAR(g[0][0], l1 / 10.0, 1e-9);
  EXPECT_NEAR(g[1][0], 300.0, 1e-9);
  EXPECT_EQ(g[1][1], 0.0);
  const std::vector<double> s12 = {0, 0, 3000, 0, 500, 0};
  for (int i = 0; i < 6; ++i) EXPECT_NEAR(rcv[1][i], s12[i], 1e-9) << i;
}

}  // namespace
