// STRIP elements end to end: the static lift of rigid wing strips against
// thin-aerofoil strip theory (tests/decks/stripres.dat), the aerodynamic
// and recovery records of frequency response read back, the element-load
// records, the properties' field rules and the input errors.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "common/AERREC.h"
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

// Strip results are checked at three stages: the records written during set-up, the listing and
// the post file. Tests of the listing and post file write a deck and run the whole program on it.
// Tests of the records pass a callback to setupdeck or rundeck; it reads the program's units while
// they are in use and copies what it finds into locals of the test, which are compared after the
// run. The decks come from stripres.dat or are built card by card, and most expected numbers
// follow from area, chord, lift and moment slopes and the offset of the control point from grid 2.
const double PI = std::acos(-1.0);

// Reads a deck from the source tree, not from the run directory. A file that cannot be opened
// gives an empty string, so the failure shows up only in the checks that follow.
std::string source(const std::string& name) {
  std::ifstream f(std::string(ZEK_SOURCE_DIR) + "/tests/decks/" + name);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

// Reading stops at the first token that is not a number, so a heading gives an empty or short
// vector. Callers that index the result check its size first.
std::vector<double> numbers(const std::string& l) {
  std::istringstream in(l);
  std::vector<double> v;
  double x;
  while (in >> x) v.push_back(x);
  return v;
}

// Takes 1-based row i and column j of a 6 x 6 matrix stored by columns: (3,5) is a[6 * 4 + 2] =
// a[26].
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
  // 2 pi * 1000 * 2 * 0.05 * 5 = 3141.59, and over the area of 10 a pressure of 314.16.
  const double lift1 = 2.0 * PI * q * c * alpha * w;  // 2 pi q c alpha per span
  // Strip 12 has lift slope 6 and moment slope 1: 1000 * 10 * 0.05 * 6 = 3000 and 1000 * 10 * 0.05
  // * 1 = 500, with pressure 3000 / 10 = 300. Its X/C is 0.25 + 1 / 12 = 0.3333. Case 2 carries no
  // load, yet X/C must still be printed, as it belongs to the geometry and not to the case.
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
      // Fatal, because the five values are indexed right after; a shifted table or a text line
      // would otherwise be read out of bounds.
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
  // Strip 11 leaves its property and its correction option blank and so tests the defaults. Strip
  // 12 names PSTRIP 7, whose 6. and 1. come back below as CLa and CMa, and sets the option to 1
  // itself.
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
  // These live outside the callback because they are filled while the set-up runs and compared
  // only after setupdeck has returned.
  StripRec a[2];
  double b35[2][12], c10[2][10];
  int32_t nsc[2] = {};
  int32_t dofl1[6] = {}, dofl2[6] = {};
  int nstrec = 0;
  auto check = [&] {
    nstrec = MOD.NSTREC;
    for (int k = 0; k < 2; ++k) ASSERT_TRUE(STRPRD(k + 1, a[k]));
    // The modal modules read the record by its byte offsets.
    RecIn raw;
    ASSERT_TRUE(DIRRD(UNIT_STRIPS, 2, raw));
    // The last item read is the four-byte integer at offset 1272, so 1276 bytes are the least the
    // record may have.
    ASSERT_GE(raw.buf.size(), 1276u);
    // Copied with memcpy because the doubles from offset 52 on are not aligned to 8 bytes. The
    // offsets run on without gaps: 52 + 2 * 288 = 628 for AK3, another 2 * 288 to FG at 1204, and
    // its six doubles end at 1252. A change of the record's layout must be carried over to these
    // numbers.
    auto i4 = [&](size_t o) { int32_t v; std::memcpy(&v, raw.buf.data() + o, 4); return v; };
    auto r8 = [&](size_t o) { double v; std::memcpy(&v, raw.buf.data() + o, 8); return v; };
    EXPECT_EQ(i4(0), 6);
    EXPECT_EQ(i4(28), 2);                       // LIST2(1)
    EXPECT_NEAR(r8(52 + 8 * (6 * 4 + 2)), -60.0, 1e-9);  // AK1(3,5)
    EXPECT_NEAR(r8(628 + 8 * 14), 60.0, 1e-9);  // AK3(3,3)
    EXPECT_NEAR(r8(1204 + 8 * 3), 300.0, 1e-9); // FG(4)
    EXPECT_EQ(i4(1252), 12);
    EXPECT_NEAR(r8(1256), 0.02, 1e-12);
    EXPECT_NEAR(r8(1264), 0.005, 1e-12);
    EXPECT_EQ(i4(1272), 1);
    int n = 0;
    ASSERT_TRUE(read_dof_record(2, 6, n, dofl1, dofl2));  // the first strip's record follows the rod's
    // RCD14R reads on from the unit's current position, so the unit is rewound and the rod's
    // record is read past first. The strips then come in element order, 11 and 12.
    UREWIND(UNIT_RECOVER);
    RecIn rod;
    ASSERT_TRUE(SEQRD(UNIT_RECOVER, rod));
    for (int k = 0; k < 2; ++k) ASSERT_TRUE(RCD14R(b35[k], c10[k], nsc[k]));
  };
  const zektest::SetupRun r = zektest::setupdeck(6, frequency_bulk(), check, "GUST 4\n");
  // Must hold before anything below is compared: if the callback did not run, the arrays hold no
  // values from the records. The last console line is shown as the reason.
  ASSERT_TRUE(r.checked) << (r.con.empty() ? "" : r.con.back());
  EXPECT_EQ(nstrec, 2);

  // Both strips ride on grid 2: its six equations, as in the strip's DOF list.
  for (int k = 0; k < 2; ++k) {
    EXPECT_EQ(a[k].n, 6);
    EXPECT_EQ(a[k].pid, 11 + k);
    for (int i = 0; i < 6; ++i) {
      EXPECT_EQ(a[k].lm[i], dofl1[i]) << i;
      // A zero would mean a component without an equation; grid 2 is free in all six.
      EXPECT_NE(a[k].lm[i], 0) << i;
      EXPECT_EQ(a[k].idof[i], 2);
    }
    for (double v : a[k].aek2) EXPECT_EQ(v, 0.0);
    EXPECT_NEAR(a[k].galpha, 0.02, 1e-12);  // V3.gust / V1.gust
  }
  EXPECT_EQ(a[0].nscorr, 2);  // the group's default
  EXPECT_EQ(a[1].nscorr, 1);
  EXPECT_EQ(nsc[0], 2);
  EXPECT_EQ(nsc[1], 1);

  // Strip 11: control point (0.5, 2.5, 0) on the grid, so B is the identity.
  // S CLa = 20 pi, e = c/4 = 0.5, 0.75 c - e = 1.
  const double sl = 20.0 * PI;
  // The zeros matter as much as the other entries: the lift of strip 11 acts at the grid itself,
  // so neither (5,5) of AEK1 nor (5,3) of AEB1 may show a pitching moment.
  const struct {
    const double* m;
    int i, j;
    double want;
  } ak[] = {
      {a[0].aek1, 3, 5, -sl}, {a[0].aek1, 5, 5, 0.0}, {a[0].aek1, 3, 3, 0.0},     {a[0].aeb1, 3, 3, sl},
      {a[0].aeb1, 3, 5, -sl}, {a[0].aeb1, 5, 3, 0.0}, {a[0].aeb2, 3, 5, -0.5 * sl}, {a[0].aeb2, 5, 5, 0.5 * sl},
      {a[0].aeb2, 3, 3, 0.0},
  };
  for (const auto& t : ak) EXPECT_NEAR(at6(t.m, t.i, t.j), t.want, 1e-9) << t.i << "," << t.j;
  // Both control points lie at x = 0.5, so at speed 100 each gust delay is 0.005; the different y
  // of the two strips has no part in it.
  EXPECT_NEAR(a[0].gdelay, 0.5 / 100.0, 1e-12);
  EXPECT_NEAR(a[1].gdelay, 0.5 / 100.0, 1e-12);

  // Strip 12: control point (0.5, 7.5, 0), 5 outboard of the grid: its
  // normal translation is w + 5 rx.  S CLa = 60, S CMa = 10.
  const double fg[6] = {0, 0, 60, 300, 10, 0};
  for (int i = 0; i < 6; ++i) EXPECT_NEAR(a[1].gust[i], fg[i], 1e-9) << i;
  const double b3[6] = {0, 0, 1, 5, 0, 0}, b5[6] = {0, 0, 0, 0, 1, 0};
  for (int k = 0; k < 6; ++k) {
    // The two kept rows of B are interleaved by column: entry 2k is row 3 and entry 2k + 1 is row
    // 5. The offset of 5 is therefore found at index 6, the rx column.
    EXPECT_NEAR(b35[1][2 * k], b3[k], 1e-12) << k;
    EXPECT_NEAR(b35[1][2 * k + 1], b5[k], 1e-12) << k;
  }
  // AK1 = B' Dm B with Dm(3,5) = -S CLa: the lift of a pitch felt in w and rx.
  EXPECT_NEAR(at6(a[1].aek1, 3, 5), -60.0, 1e-9);
  // The lift of -60 acts 5 outboard of the grid, which gives -300 about x.
  EXPECT_NEAR(at6(a[1].aek1, 4, 5), -300.0, 1e-9);
  EXPECT_NEAR(at6(a[1].aek1, 5, 5), -10.0, 1e-9);
  // A steady translation changes no incidence, so the w column of AK1 stays empty.
  EXPECT_NEAR(at6(a[1].aek1, 5, 3), 0.0, 1e-9);
  // e, w, c, S, CLa, CMa, CLo, CMo, ALPHAG, TDELAY
  const double coef[10] = {0.5 + 1.0 / 6.0, 5, 2, 10, 6, 1, 0, 0, 0.02, 0.005};
  for (int i = 0; i < 10; ++i) EXPECT_NEAR(c10[1][i], coef[i], 1e-12) << i;
}

// One rectangle 2 x 5 (corners 101..104), the structural grid 2 at its
// quarter-chord point (0.5, 2.5, 0).
std::string rectangle_bulk() {
  // With grid 2 at the quarter-chord point, a strip with default properties has no offset at all,
  // so each offset expected by the property test comes from the PSTRIP fields alone.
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
  // Offsets are the control point minus (0.5, 2.5). X/C 0.4 lies at 0.4 * 2 = 0.8 and gives dx =
  // 0.3; the basic point (1, 3) gives (0.5, 0.5); in system 9, whose origin is at x = 1, the point
  // 0.5 lies at 1.5 and gives dx = 1. In the last case the factors 1.5, 2, 3 and 4 turn 2 pi, 1,
  // 0.1 and 0.2 into 3 pi, 2, 0.3 and 0.8.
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
  // The factor card names strip 28, which is the eighth and last case when numbering starts at 21.
  // Adding, removing or reordering cases means changing that number too. System 9 is parallel to
  // the basic one, so it only shifts points.
  std::string bulk = rectangle_bulk() + card({"CORD2R", "9", "", "1.", "0.", "0.", "1.", "0.", "1."}) +
                     card({"+", "2.", "0.", "0."}) + card({"WTFACT", "3"}) +
                     card({"+", "28", "1.5", "2.", "3.", "4."});
  int eid = 20;
  for (const auto& c : cases) {
    // Fields 1 to 8 on the card's line, 9 to 11 on its continuation.
    std::vector<std::string> p = {"PSTRIP", std::to_string(++eid)}, more = {"+"};
    // Index f holds field f + 2, so f = 6 is field 8, the last one that fits on the first line.
    for (size_t f = 0; f < c.fields.size(); ++f) (f < 7 ? p : more).push_back(c.fields[f]);
    // The continuation is written only when a field beyond 8 is given. Each strip uses a property
    // card of its own number, which keeps the cases independent within one deck.
    bulk += card(p) + (more.size() > 1 ? card(more) : "") +
            card({"CSTRIP", std::to_string(eid), std::to_string(eid), "101", "102", "103", "104", "2"});
  }
  const int n = static_cast<int>(std::size(cases));
  // Sized before the run, since the callback writes to b[k] and coef[k] by index.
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
    // The record starts with the distance, width and chord, so the five coefficients of the table
    // begin at index 3.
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
    // The twelve values kept per strip and the buffers below are sized for exactly two load cases
    // of six components, so another count must stop the callback here.
    ASSERT_EQ(lc, 2);
    UREWIND(UNIT_LOADS);
    RecIn in;
    while (SEQRD(UNIT_LOADS, in)) {
      int32_t k1, k2, grid[6];
      int ng;
      std::vector<double> ff(12 * 6), gg(2);
      // The unit may hold loads of other elements too; only records that parse and belong to
      // strips 11 and 12 are kept.
      if (!parse_element_load(in, lc, k1, k2, ng, ff.data(), gg.data(), grid) || (k1 != 11 && k1 != 12)) continue;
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
      // Multiplies E, stored by columns, with the first six values of fa, which are those of case
      // 1.
      for (int i = 0; i < 6; ++i)
        for (int j = 0; j < 6; ++j) s[i] += r.E[6 * j + i] * fa[j];
      rcv.push_back(s);
    }
  };
  // DRVSET has to come first: it does the set-up that leaves the load and recovery records which
  // check then reads.
  const zektest::DeckRun r = zektest::rundeck(source("stripres.dat"), zektest::DeckOpts(zektest::ctl(7.24, 1), [&] {
                                                DRVSET(WORKARR(), MAXWRD_STD);
                                                check();
                                              }));
  // Also guards the indexing below: f and g grow together with keys, so two keys mean two entries
  // in each.
  ASSERT_EQ(keys, (std::vector<int32_t>{11, 12}));
  const double l1 = 2.0 * PI * 1000.0 * 2.0 * 0.05 * 5.0;
  const std::vector<double> want11 = {0, 0, l1, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  // The first six values are case 1, with 3000 * 5 = 15000 about x; the last six are the unloaded
  // case 2.
  const std::vector<double> want12 = {0, 0, 3000, 15000, 500, 0, 0, 0, 0, 0, 0, 0};
  for (int i = 0; i < 12; ++i) {
    EXPECT_NEAR(f[0][i], want11[i], 1e-9) << i;
    EXPECT_NEAR(f[1][i], want12[i], 1e-9) << i;
  }
  EXPECT_NEAR(g[0][0], l1 / 10.0, 1e-9);
  EXPECT_NEAR(g[1][0], 300.0, 1e-9);
  EXPECT_EQ(g[1][1], 0.0);
  // Back at the strip's own point the 15000 about x is gone: it came only from moving the lift to
  // the grid.
  const std::vector<double> s12 = {0, 0, 3000, 0, 500, 0};
  for (int i = 0; i < 6; ++i) EXPECT_NEAR(rcv[1][i], s12[i], 1e-9) << i;
}

// Strips with one input fault each, and the message each one gets.
struct Fault {
  std::string cards;
  std::vector<std::string> message;  // its lines as shown
};
// The order of this list is part of the contract: one test expects the messages in the same order,
// another picks entries 1 and 3 by position. A new fault is best added at the end with an element
// number of its own.
std::vector<Fault> faults() {
  const std::string no = "ERROR : STRIP element No :";
  auto strip = [](const char* eid, const char* pid, std::vector<std::string> g, const char* node) {
    std::vector<std::string> f = {"CSTRIP", eid, pid};
    f.insert(f.end(), g.begin(), g.end());
    f.push_back(node);
    return card(f);
  };
  const std::vector<std::string> rect = {"101", "102", "103", "104"};
  const std::string axis = "         X-axis must be coolinear with aero system X-axis";
  return {
      {strip("31", "99", rect, "2"), {no + "      31 refers to unknown PSTRIP card No :      99"}},
      {strip("32", "", {"101", "102", "999", "104"}, "2"), {no + "      32 refers to unknown AERO grid No :     999"}},
      {strip("33", "", rect, ""), {no + "      33 must have NODE defined in this ZEK version."}},
      {strip("34", "", rect, "77"), {no + "      34 is attached to unknown structural grid No :      77"}},
      {strip("35", "55", rect, "2") + card({"PSTRIP", "55", "55", "1.", "1.", "0."}),
       {"ERROR : STRIP element :      35 control point is",
        "        defined in unknown coordinate system No :      55"}},
      {strip("36", "56", rect, "2") + card({"PSTRIP", "56", "8", "1.", "1.", "0."}) +
           card({"CORD2C", "8", "", "0.", "0.", "0.", "0.", "0.", "1."}) + card({"+", "1.", "0.", "0."}),
       {no + "      36 coordinate system ", "        must be rectangular"}},
      // Chords along basic y, and against the flow.
      {strip("37", "", {"102", "103", "104", "101"}, "2"), {no + "      37 coordinate system ", axis.substr(1)}},
      {strip("38", "", {"103", "104", "101", "102"}, "2"), {no + "      38 coordinate system ", axis.substr(1)}},
      {strip("39", "", {"101", "101", "101", "101"}, "2"), {no + "      39 has corners that span no plane"}},
  };
}

TEST_F(Strip, InputCheckReportsEveryFaultyStrip) {
  std::string bulk = rectangle_bulk();
  for (const Fault& f : faults()) bulk += f.cards;
  write("DECK.DAT", zektest::deck("SOLUTION 0\n", bulk));
  const zektest::RunResult r = run({"DECK.DAT"});
  EXPECT_NE(r.status, 0);
  const V lst = shown(read("DECK.REZ")), con = shown(r.console);
  // Each search starts behind the previous message, so the test also checks that the faults are
  // reported in deck order.
  int at = 0;
  for (const Fault& f : faults()) {
    const int k = find_line(lst, f.message[0], at);
    ASSERT_GE(k, 0) << f.message[0];
    for (size_t i = 0; i < f.message.size(); ++i) EXPECT_EQ(lst[k + i], f.message[i]);
    // On the console only the first line of each message is looked for.
    EXPECT_GE(find_line(con, f.message[0]), 0) << f.message[0];
    at = k + 1;
  }
}

TEST_F(Strip, AnalysisEndsAtTheFirstFaultyStrip) {
  const std::vector<Fault> f = faults();
  // Entries 1 and 3 are strips 32 and 34. With SOLUTION 1 the run stops at strip 32, so the
  // message for strip 34 must be absent, while the input check above goes on through all of them.
  write("DECK.DAT", zektest::deck("SOLUTION 1\nSUBCASE 1\n", rectangle_bulk() + f[1].cards + f[3].cards));
  const zektest::RunResult r = run({"DECK.DAT"});
  EXPECT_EQ(r.status, 1);
  const V lst = shown(read("DECK.REZ"));
  EXPECT_GE(find_line(lst, f[1].message[0]), 0);
  EXPECT_EQ(find_line(lst, f[3].message[0]), -1);
}

// Puts control lines in front of the strip stress request. If the deck lacks that line, the
// expectation fails and insert then throws, which ends the test.
std::string with(const std::string& deck, const std::string& lines) {
  std::string d = deck;
  const size_t p = d.find("STRESS STRIP ALL\n");
  EXPECT_NE(p, std::string::npos);
  d.insert(p, lines);
  return d;
}

TEST_F(Strip, ElementRowOfThePostFile) {
  write("stripres.dat", with(source("stripres.dat"), "PATRAN STRESS ON FORCE ON\n"));
  ASSERT_EQ(run({"stripres.dat"}).status, 0);
  bool crlf = false;
  const V els = zektest::crlf_lines(read("ZEK_SUB1.ELS"), &crlf);
  EXPECT_TRUE(crlf);
  const int at = find_line(els, "      12       4");
  ASSERT_GE(at, 0);
  std::vector<double> v;
  // The element's line is followed by four lines of 13-column fields; a remainder shorter than 13
  // is ignored. Together they must give 24 values.
  for (int k = at + 1; k <= at + 4; ++k)
    for (size_t j = 0; j + 13 <= els[k].size(); j += 13) v.push_back(std::stod(els[k].substr(j, 13)));
  ASSERT_EQ(v.size(), 24u);
  // X/C, chord, width, area, -, force, moment, pressure, -, -, -, CLa, CMa, CLo, CMo.
  const double want[24] = {0.25 + 1.0 / 12.0, 2, 5, 10, 0, 3000, 500, 300, 0, 0, 0, 6, 1, 0, 0};
  // The tolerance is relative for large values and absolute below 1: 0.003 for the force of 3000,
  // 1e-6 for the zeros.
  for (int k = 0; k < 24; ++k) EXPECT_NEAR(v[k], want[k], 1e-6 * std::max(1.0, std::abs(want[k]))) << k;
}

TEST_F(Strip, ListingTables) {
  // Five property cards: four blocks to a page, the fifth under the heading
  // again; a point given in a system prints its nine lines.
  std::string cards;
  // Cards with nothing but a number are enough here, as no strip uses them; they only fill the
  // first page with four blocks.
  for (int p = 1; p <= 4; ++p) cards += "PSTRIP  " + std::to_string(p) + "\n";
  cards += "PSTRIP  7       0       1.      3.      0.\n";
  std::string d = with(source("stripres.dat"), "ECHO ELEM ON\nECHO PROP ON\n");
  const size_t p = d.find("PSTRIP  7");
  // Replaces the whole line including its line end, so the new cards, which end in one themselves,
  // leave no blank line behind.
  d.replace(p, d.find('\n', p) + 1 - p, cards);
  write("stripres.dat", d);
  ASSERT_EQ(run({"stripres.dat"}).status, 0);
  const V lst = shown(read("stripres.REZ"));
  const std::string b(17, ' ');  // 18X, the first blank the carriage control
  const int h = find_line(lst, "S T R I P    E L E M E N T S");
  ASSERT_GE(h, 0);
  const V head = {b + "S T R I P    E L E M E N T S", b + std::string(28, '-'), "",
                  b + "Number of elements         =       2", "", b + "Number of property cards   =       5", "",
                  b + "Nonstationary correction   =       2"};
  for (size_t k = 0; k < head.size(); ++k) EXPECT_EQ(lst[h + k], head[k]);
  EXPECT_EQ(zektest::count_lines(lst, b + "STRIP PROPERTY TABLES"), 2);
  // Searching again from the line after the first heading finds the second one, which must fall
  // between the blocks of properties 4 and 7.
  const int t2 = find_line(lst, "STRIP PROPERTY TABLES", find_line(lst, "STRIP PROPERTY TABLES") + 1);
  const int p7 = find_line(lst, "PSTRIP No :        7");
  EXPECT_GT(p7, t2);
  EXPECT_LT(find_line(lst, "PSTRIP No :        4"), t2);
  // The lift slope is blank on the new card, so the default 2 pi is printed as 6.2832.
  const V block = {b + "CID                =        0", b + "X                  =  1.0000E+00",
                   b + "Y                  =  3.0000E+00", b + "Z                  =  0.0000E+00",
                   b + "AREA               =  0.0000E+00", b + "CLa                =  6.2832E+00"};
  for (size_t k = 0; k < block.size(); ++k) EXPECT_EQ(lst[p7 + 3 + k], block[k]);
  const int e = find_line(lst, "STRIP ELEMENTS");
  ASSERT_GE(e, 0);
  EXPECT_EQ(lst[e + 3], "    Elem     Pid      G1      G2      G3      G4      Area     W*CLa     W*CMa");
  EXPECT_EQ(lst[e + 5], "      11       0     101     102     103     104  1.00E+01  6.28E+00  0.00E+00");
  // Strip 12 now shows 6.28 and 0 in place of 6 and 1, because its property 7 was replaced above.
  EXPECT_EQ(lst[e + 6], "      12       7     104     103     105     106  1.00E+01  6.28E+00  0.00E+00");
}

}  // namespace
