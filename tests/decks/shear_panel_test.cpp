// SHEAR panels end to end: the cantilever shear beam of
// tests/decks/shearbeam.dat (panels between ROD flanges, tip load V), whose
// panels all carry the shear flow V/h whatever else the deck changes, with
// the rods of the panels' edges, critical marks, properties from plane
// property cards, and the panels a run cannot form.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "common/EDIT.h"
#include "common/STOP.h"
#include "common/UNITS.h"
#include "tests/support/zektest.h"

namespace {

using zek::cat;
using zek::fI;
using zek::fX;
using zektest::find_line;
using zektest::shown;
using V = std::vector<std::string>;


// Closed forms of the deck: q = V/h, tau = q/t; flange forces M/h at the
// middle of the bays (the panels hand their flow to the flanges).
constexpr double Q = 1000.0 / 50.0, TAU = Q / 2.0;
// With bays 100 long and the load at x = 300, the moment arms to the bay middles are 250, 150 and
// 50, so M/h is 1000 * 250 / 50 = 5000, then 3000 and 1000.
constexpr double CHORD[3] = {5000.0, 3000.0, 1000.0};


// Fixture that writes the edited deck, runs it and hands back either the raw run or its listing.
// Tests that expect a failing run call go(); solve() is for runs that must end normally, since it
// checks the exit status before it reads the listing.
class ShearBeam : public zektest::RunDir {
 protected:
  // Runs shearbeam.dat with the edits (each replaces one line); the run.
  zektest::RunResult go(const std::vector<std::pair<std::string, std::string>>& edits = {}) {
    // The second string of an edit may hold several lines, which is how the tests add cards: they
    // repeat the old line and put the new ones beside it.
    write("shearbeam.dat", zektest::fixture_deck("shearbeam.dat", edits));
    return run({"shearbeam.dat"});
  }
  V solve(const std::vector<std::pair<std::string, std::string>>& edits = {}) {
    const zektest::RunResult r = go(edits);
    // EXPECT rather than ASSERT, because a gtest fatal assertion cannot be used in a function that
    // returns a value. After a bad status the caller still goes on with whatever listing there is,
    // so the console text is attached to the failure.
    EXPECT_EQ(r.status, zek::EXIT_NORMAL) << r.console;
    return shown(read("shearbeam.REZ"));
  }
};

// The lines after the SHEAR table's row of panel EID (the row first).
V panel(const V& l, int eid, int count = 1) {
  // Searches from the heading of load case 1 down to the end of the listing and takes the first
  // line whose columns 3 to 10 hold the element number. A missing table or row gives an empty
  // vector, which callers catch by checking the size. The row must have at least count - 1 lines
  // after it.
  const int h = find_line(l, "SHEAR ELEMENTS - L.case :       1");
  if (h < 0) return {};
  for (int k = h + 1; k < static_cast<int>(l.size()); ++k)
    if (l[k].size() > 12 && l[k].substr(3, 8) == fI(eid, 8)) return V(l.begin() + k, l.begin() + k + count);
  return {};
}

// Finds the rod's row as panel() does, but with the number in columns 9 to 16. The length test
// comes first because substr throws when it starts past the end of a line. A missing table or row
// gives an empty string.
std::string rodrow(const V& l, int eid) {
  const int h = find_line(l, "ROD ELEMENTS - L.case :       1");
  for (int k = h + 1; h >= 0 && k < static_cast<int>(l.size()); ++k)
    if (l[k].size() > 17 && l[k].substr(9, 8) == fI(eid, 8)) return l[k];
  return "";
}

TEST_F(ShearBeam, EveryPanelCarriesTheFlowOfTheTipLoad) {
  const V l = solve();
  const int h = find_line(l, "SHEAR ELEMENTS - L.case :       1");
  ASSERT_GE(h, 0);
  EXPECT_EQ(l[h], cat(fX(23), "SHEAR ELEMENTS - L.case :       1"));
  EXPECT_EQ(l[h + 1], cat(fX(23), std::string(33, '-')));
  EXPECT_EQ(l[h + 4], cat(fX(7), "Elem", fX(9), "Taxy", fX(9), "Q-21", fX(9), "Q-23", fX(9), "Q-43", fX(9), "Q-41"));
  for (int eid : {11, 12, 13}) {
    SCOPED_TRACE(eid);
    const V p = panel(l, eid, 2);
    ASSERT_EQ(p.size(), 2u);
    // The six numbers are the element number, the shear stress and the four edge flows, so v[1] is
    // compared with TAU and v[2] to v[5] with Q.
    const std::vector<double> v = zektest::line_numbers(p[0]);
    ASSERT_EQ(v.size(), 6u);
    EXPECT_NEAR(v[1], TAU, 0.005);
    for (int k = 2; k < 6; ++k) EXPECT_NEAR(v[k], Q, 0.005);
    EXPECT_EQ(p[0].size(), 78u);  // the mark's place stays blank
    EXPECT_EQ(p[1], "");           // option 0: no rod rows, a blank line
  }
  // Rods 1 to 3 are the bottom flange, 4 to 6 the top flange and 7 to 9 the stiffeners, numbered
  // from the root on. The bottom is in tension and the top in compression, hence the sign change.
  // Index 1 skips the element number.
  for (int b = 0; b < 3; ++b) {
    EXPECT_NEAR(zektest::line_numbers(rodrow(l, 1 + b))[1], CHORD[b], 0.005) << "bottom flange " << b;
    EXPECT_NEAR(zektest::line_numbers(rodrow(l, 4 + b))[1], -CHORD[b], 0.005) << "top flange " << b;
    EXPECT_NEAR(zektest::line_numbers(rodrow(l, 7 + b))[1], 0.0, 0.005) << "stiffener " << b;
  }
}

TEST_F(ShearBeam, PanelRodsShareTheFlangeStrainAndLeaveTheFlowAlone) {
  // Rods on edges 1 and 3 (the chords) of area t h / 6 = 50/3 beside the
  // flanges of area 10: the chord force M/h splits by area.
  const double ar = 2.0 * 50.0 / 6.0;
  // The 1 added to the PSHEAR card switches on the rods of edges 1 and 3, and the PARAM line asks
  // for their rows in the table. It goes in front of BEGIN BULK by replacing that line with both.
  const V l = solve({{"PSHEAR  1       1       2.\n", "PSHEAR  1       1       2.      0.      1\n"},
                     {"BEGIN BULK\n", "PARAM   SHEAR   3       4\nBEGIN BULK\n"}});
  const int h = find_line(l, "SHEAR ELEMENTS - L.case :       1");
  ASSERT_GE(h, 0);
  EXPECT_EQ(l[h + 4], cat(fX(7), "Elem", fX(9), "Taxy", fX(6), "QFSA-21", fX(6), "QFSA-23", fX(6), "QFSA-43", fX(6),
                          "QFSA-41"));
  for (int b = 0; b < 3; ++b) {
    SCOPED_TRACE(b);
    // Five lines are the panel's own row, three rod rows and the closing blank.
    const V p = panel(l, 11 + b, 5);
    ASSERT_EQ(p.size(), 5u);
    const std::vector<double> v = zektest::line_numbers(p[0]);
    ASSERT_EQ(v.size(), 6u);
    EXPECT_NEAR(v[1], TAU, 0.005);
    for (int k = 2; k < 6; ++k) EXPECT_NEAR(v[k], Q, 0.005);
    // Flange and panel rod strain together and share one modulus, so they have one stress. In the
    // first bay s = 5000 / (10 + 16.667) = 187.5; the panel rod then takes 3125 and the flange
    // 1875, which add up to 5000 again.
    const double s = CHORD[b] / (10.0 + ar);
    // Edge 1 lies on the bottom chord and edge 3 on the top one, hence s and -s. Edges 2 and 4
    // have no rod and print zeros. The rows come in the order force, stress, area.
    const std::vector<double> rs = {s, 0.0, -s, 0.0}, area = {ar, 0.0, ar, 0.0};
    const std::vector<std::vector<double>> rows = {{s * ar, 0.0, -s * ar, 0.0}, rs, area};
    for (int r = 0; r < 3; ++r) {
      // The rod rows leave the element and stress columns blank, so they parse to four numbers
      // where the panel row gives six.
      EXPECT_EQ(p[1 + r].substr(0, 24), std::string(24, ' '));
      const std::vector<double> got = zektest::line_numbers(p[1 + r]);
      ASSERT_EQ(got.size(), 4u);
      for (int k = 0; k < 4; ++k) EXPECT_NEAR(got[k], rows[r][k], 0.006) << r << "," << k;
    }
    EXPECT_EQ(p[4], "");
    EXPECT_NEAR(zektest::line_numbers(rodrow(l, 1 + b))[1], 10.0 * s, 0.005);
  }
}

TEST_F(ShearBeam, CriticalMarksCompareTheStressWithTheAllowable) {
  // tau = 10 against Ss; the level from the PSHEAR card, or none from a
  // PSHELL card whatever its bending ratio.
  struct Case {
    const char* what;
    std::string prop, ss;
    char mark;
  };
  const std::string pshell = "PSHELL  1       1       2.\n";
  // With Ss = 20 the ratio is 10 / 20 = 0.5, which lies between the levels 0.4 and 0.6. The cases
  // without a level use Ss = 5, a ratio of 2, so that a blank mark can come only from the missing
  // level and not from a low stress. The bending ratio 0.1 would give a mark if it were taken for
  // a level.
  const Case cases[] = {
      {"ratio 0.5 above level 0.4", "PSHEAR  1       1       2.      0.      0       0       0.4\n", "20.", '*'},
      {"ratio 0.5 below level 0.6", "PSHEAR  1       1       2.      0.      0       0       0.6\n", "20.", ' '},
      {"negative level counts by size", "PSHEAR  1       1       2.      0.      0       0       -0.4\n", "20.", '*'},
      {"no allowable", "PSHEAR  1       1       2.      0.      0       0       0.4\n", "0.", ' '},
      {"no level", "PSHEAR  1       1       2.\n", "5.", ' '},
      {"plane property: its 12I/T3 is not a level", pshell, "5.", ' '},
      {"plane property with a bending ratio given", "PSHELL  1       1       2.              0.1\n", "5.", ' '},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The allowable Ss is the third value on the continuation line of MAT1, after two zeros.
    const V l = solve({{"PSHEAR  1       1       2.\n", c.prop},
                       {"MAT1    1       70000.  27000.  0.3\n",
                        "MAT1    1       70000.  27000.  0.3\n+       0.      0.      " + c.ss + "\n"}});
    for (int eid : {11, 12, 13}) {
      const V p = panel(l, eid);
      ASSERT_EQ(p.size(), 1u);
      // The cut at column 76 keeps the mark in the last column, 77, out of the numbers.
      const std::vector<double> v = zektest::line_numbers(p[0].substr(0, 76));
      ASSERT_EQ(v.size(), 6u);
      EXPECT_NEAR(v[1], TAU, 0.005);  // the plane property gives the thickness
      ASSERT_EQ(p[0].size(), 78u);
      EXPECT_EQ(p[0].back(), c.mark);
    }
  }
}

TEST_F(ShearBeam, PanelsARunCannotFormAreInputErrors) {
  // Panel 12 without thickness; panel 13 with its corners crossed so that
  // edge 1 stands square to the panel axis (every sub-triangle is sound,
  // the edge-flow matrix is not).
  struct Case {
    const char* what;
    std::string from, to, message;
  };
  // The product G t vanishes once through t and once through G: element 12 loses its property card
  // and names material 1 with the thickness blank, while element 14 has t = 2 with a material
  // whose G is zero. Element 15 gets four fully fixed grids of its own, so the rest of the beam is
  // left as it was.
  const Case cases[] = {
      {"no thickness", "CSHEAR  12      1       2       3       7       6\n",
       "CSHEAR  12              2       3       7       6               1\n",
       "ERROR : SHEAR element No :      12 has no shear stiffness (G t = 0)"},
      {"no shear modulus", "MAT1    1       70000.  27000.  0.3\n",
       "MAT1    1       70000.  27000.  0.3\nMAT1    2       70000.  0.      0.3\n"
       "CSHEAR  14      0       3       4       8       7       2.      2\n",
       "ERROR : SHEAR element No :      14 has no shear stiffness (G t = 0)"},
      {"crossed corners", "GRID    8               300.    50.     0.              3456\n",
       "GRID    8               300.    50.     0.              3456\n"
       "GRID    20              0.      0.      0.              123456\n"
       "GRID    21              0.      100.    0.              123456\n"
       "GRID    22              300.    50.     0.              123456\n"
       "GRID    23              100.    150.    0.              123456\n"
       "CSHEAR  15      1       20      21      22      23\n",
       "ERROR : SHEAR element No :      15 has a singular edge-flow matrix"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The error must stop the run under both solution numbers, with the message on the console as
    // well as in the listing, and no SHEAR table may be printed.
    for (const char* sol : {"SOLUTION 1", "SOLUTION 0"}) {
      SCOPED_TRACE(sol);
      // go() and not solve(), which would report the error status as a failure.
      const zektest::RunResult r = go({{c.from, c.to}, {"SOLUTION 1", sol}});
      EXPECT_EQ(r.status, zek::EXIT_ERROR);
      const V con = shown(r.console), lst = shown(read("shearbeam.REZ"));
      EXPECT_GE(find_line(con, c.message), 0) << r.console;
      EXPECT_GE(find_line(lst, c.message), 0);
      EXPECT_LT(find_line(lst, "SHEAR ELEMENTS - L.case"), 0);
    }
  }
}

// The listing is not looked at here. The test reads the universal file and the element results
// file that the run leaves behind, and checks their layout line by line against the closed forms.
TEST_F(ShearBeam, UniversalFileAndPostProcessorRowsOfThePanels) {
  // tau = 10 in basic axes, t = 2, Ss = 20, G = 27000.
  solve({{"BEGIN BULK\n", "UNIVERSA ON\nPATRAN STRESS ON FORCE ON\nBEGIN BULK\n"},
         {"MAT1    1       70000.  27000.  0.3\n", "MAT1    1       70000.  27000.  0.3\n+       0.      0.      20.\n"}});
  bool crlf = false;
  const V uf = zektest::crlf_lines(read("ZEK.UF2"), &crlf);
  EXPECT_TRUE(crlf);
  auto e5 = [](double v) { return zek::fPE(v, 13, 5); };
  const std::string zero = e5(0.0), z5 = zero + zero + zero + zero + zero;
  // Pure shear gives a von Mises stress of sqrt(3) * 10 = 17.32 and an energy density of 100 /
  // 54000 = 0.00185. The Tsai-Hill value expected below is (10 / 20)^2 = 0.25.
  const double vm = std::sqrt(3.0) * TAU, ed = TAU * TAU / (2.0 * 27000.0);
  struct Set {
    const char* title;
    const char* number;
    const char* line8;
    const char* elem;
    std::vector<std::string> grid;  // the lines of each of the four grids
  };
  // The values of a grid are split six to a line, so the 12 that ends an element line means two
  // full lines, and the 8 of the internal forces means one of six and one of two.
  const Set sets[] = {
      {"SHEAR VON-MISES", "    57", "         1         1         4         0         2         6",
       "        11         1         4        12", {e5(vm) + z5, e5(vm) + z5}},
      {"SHEAR TSAI-HILL", "    57", "         1         1         4         0         2         6",
       "        11         1         4        12", {e5(0.25) + z5, e5(0.25) + z5}},
      {"SHEAR STRESSES", "    57", "         1         1         4         2         2         6",
       "        11         1         4        12", {zero + e5(TAU) + zero + zero + zero + zero,
                                                    zero + e5(TAU) + zero + zero + zero + zero}},
      {"SHEAR INTERNAL FORCES", "    57", "         1         1         6        27         2         8",
       "        11         1         4         8", {zero + e5(Q) + zero + zero + zero + zero, zero + zero}},
  };
  for (const Set& d : sets) {
    SCOPED_TRACE(d.title);
    const int t = find_line(uf, cat("ZEK_7.2 : ", d.title));
    ASSERT_GE(t, 2);
    EXPECT_EQ(uf[t - 2], "    -1");
    EXPECT_EQ(uf[t - 1], d.number);
    EXPECT_EQ(uf[t + 1], "ZEK_7.2 : Load case :       1    ");
    EXPECT_EQ(uf[t + 5], d.line8);
    EXPECT_EQ(uf[t + 6], "         1         1         1");
    EXPECT_EQ(uf[t + 7], e5(0.0));
    // An element takes its own line and two lines for each of four grids, nine in all. The three
    // panels thus fill t + 8 to t + 34, and the closing -1 stands at t + 35.
    const int per = 1 + 4 * static_cast<int>(d.grid.size());
    for (int p = 0; p < 3; ++p) {
      const int at = t + 8 + per * p;
      // The sets give the line of element 11; for 12 and 13 the first ten columns are swapped for
      // the new number and the rest must stay the same.
      EXPECT_EQ(uf[at], cat(zek::fI(11 + p, 10), std::string(d.elem).substr(10)));
      for (int g = 0; g < 4; ++g)
        for (size_t k = 0; k < d.grid.size(); ++k) EXPECT_EQ(uf[at + 1 + 2 * g + k], d.grid[k]) << p << g << k;
    }
    EXPECT_EQ(uf[t + 8 + 3 * per], "    -1");
  }
  const int t = find_line(uf, "ZEK_7.2 : SHEAR STRAIN ENERGY DENSITY");
  ASSERT_GE(t, 2);
  EXPECT_EQ(uf[t - 1], "    56");
  EXPECT_EQ(uf[t + 5], "         1         1         1        13         2         1");
  // Here a panel takes two lines, its header and one value, so three panels end at t + 13 and the
  // closing -1 follows.
  for (int p = 0; p < 3; ++p) {
    EXPECT_EQ(uf[t + 8 + 2 * p], cat(zek::fI(11 + p, 10), zek::fI(1, 10)));
    EXPECT_NEAR(std::stod(uf[t + 9 + 2 * p]), ed, 1e-5 * ed);
  }
  EXPECT_EQ(uf[t + 14], "    -1");

  const V els = zektest::crlf_lines(read("ZEK_SUB1.ELS"));
  int at = -1;
  for (size_t k = 0; k < els.size(); ++k)
    if (els[k] == "      12       4") at = static_cast<int>(k);
  ASSERT_GE(at, 0);
  std::vector<double> v;
  // Four lines of six fields, 13 columns wide, make the 24 values of panel 12.
  for (int k = at + 1; k < at + 5; ++k)
    for (size_t j = 0; j + 13 <= els[k].size(); j += 13) v.push_back(std::stod(els[k].substr(j, 13)));
  ASSERT_EQ(v.size(), 24u);
  // Columns are counted from 1, and those not named here must be zero. The tolerance is relative
  // for large values but never tighter than 1e-5, so that zeros can be compared as well.
  for (int k = 1; k <= 24; ++k) {
    double want = 0.0;
    if (k == 1) want = vm;
    if (k == 4) want = 2.0;
    if (k == 8 || (k >= 12 && k <= 15)) want = Q;
    if (k == 18 || k == 21 || k == 24) want = TAU;
    EXPECT_NEAR(v[k - 1], want, 1e-5 * std::max(1.0, want)) << "column " << k;
  }
}

// A shear beam of n bays (bay 100, h 50, t 2) with the tip load 1000 and
// rod results option 4: each panel takes four counted lines and a blank.
std::string long_beam(int n) {
  // Pads a field to the eight columns of a card. The text must not be longer than eight
  // characters, because 8 - s.size() is unsigned and would wrap round.
  auto f = [](const std::string& s) { return s + std::string(8 - s.size(), ' '); };
  auto num = [](double v) { return std::to_string(static_cast<int>(v)) + "."; };
  std::string d = "VERSION 7.24\nTITLE Long shear beam\nSOLUTION 1\nSUBCASE 1\nSTRESS SHEAR ALL\nPARAM SHEAR 3 4\n"
                  "BEGIN BULK\n";
  // The bottom grids are 1 to n + 1 and the top ones n + 2 to 2n + 2; for n = 30 that is 1 to 31
  // and 32 to 62. The two grids at x = 0 are fully fixed, the others are free in directions 1 and
  // 2.
  for (int i = 0; i <= n; ++i)
    for (int top = 0; top < 2; ++top)
      d += f("GRID") + f(std::to_string(1 + i + top * (n + 1))) + f("") + f(num(100.0 * i)) + f(num(50.0 * top)) +
           f("0.") + f("") + (i == 0 ? "123456" : "3456") + "\n";
  int rod = 1;
  for (int i = 0; i < n; ++i) {
    const int b = 1 + i, t = 1 + i + (n + 1);
    // The corners go round the panel: bottom left, bottom right, top right, top left.
    d += f("CSHEAR") + f(std::to_string(1000 + i)) + f("1") + f(std::to_string(b)) + f(std::to_string(b + 1)) +
         f(std::to_string(t + 1)) + std::to_string(t) + "\n";
    // A bay adds its bottom flange, its top flange and the stiffener on its far side. The fixed
    // edge at x = 0 needs none.
    for (auto [a, c] : {std::pair{b, b + 1}, std::pair{t, t + 1}, std::pair{b + 1, t + 1}})
      d += f("CROD") + f(std::to_string(rod++)) + f("2") + f(std::to_string(a)) + std::to_string(c) + "\n";
  }
  d += "PSHEAR  1       1       2.\nPROD    2       1       10.\nMAT1    1       70000.  27000.  0.3\n";
  // The tip load is halved between the bottom and top end grids, 500 on each. With the same h and
  // t as the short beam, Q and TAU hold here too.
  for (int g : {n + 1, 2 * (n + 1)}) d += f("FORCE") + f("1") + f(std::to_string(g)) + f("") + "500.    0.      1.\n";
  return d + "ENDDATA\n";
}

TEST_F(ShearBeam, PagesOfALongTableKeepEveryPanelWhole) {
  const int n = 30;
  write("long.dat", long_beam(n));
  const zektest::RunResult r = run({"long.dat"});
  ASSERT_EQ(r.status, zek::EXIT_NORMAL) << r.console;
  const V l = shown(read("long.REZ"));
  const int h = find_line(l, "SHEAR ELEMENTS - L.case :       1");
  ASSERT_GE(h, 0);
  const std::string cont = cat(fX(17), "SHEAR ELEMENTS - L.case :       1 (continue)");
  // The first panel row stands six lines below the heading. From here k walks the table line by
  // line, and skip() moves it over page heads.
  int k = h + 6, breaks = 0;
  for (int e = 0; e < n; ++e) {
    SCOPED_TRACE(e);
    // A new page inside the panel: the page head, then the continuation
    // heading.
    auto skip = [&] {
      if (k >= static_cast<int>(l.size()) || l[k].empty() || l[k][0] != '\f') return;
      // The heading must turn up within ten lines of the form feed, so that it belongs to this
      // page and not to a later one.
      const int c = find_line(l, cont, k);
      ASSERT_GT(c, k);
      EXPECT_LT(c - k, 10);
      EXPECT_EQ(l[c + 1], cat(fX(17), std::string(44, '-')));
      EXPECT_EQ(l[c + 4].substr(0, 24), cat(fX(7), "Elem", fX(9), "Taxy"));
      // A continued table has the same head as the first, so its rows also begin six lines below
      // the heading.
      k = c + 6;
      ++breaks;
    };
    skip();
    ASSERT_LT(k, static_cast<int>(l.size()));
    const std::vector<double> v = zektest::line_numbers(l[k]);
    ASSERT_EQ(v.size(), 6u) << l[k];
    EXPECT_EQ(v[0], 1000 + e);
    EXPECT_NEAR(v[1], TAU, 0.005);
    for (int j = 2; j < 6; ++j) EXPECT_NEAR(v[j], Q, 0.005);
    ++k;
    // The three rod rows of option 4. A page may turn before any of them, so skip() is called for
    // each row.
    for (int row = 0; row < 3; ++row) {
      skip();
      EXPECT_EQ(zektest::line_numbers(l[k]).size(), 4u) << l[k];
      ++k;
    }
    if (e < n - 1) {
      // The blank line, or a new page with the continuation heading.
      if (l[k].empty())
        ++k;
      else
        skip();
    }
  }
  // Without a page break the test would prove nothing about paging, so n must be large enough for
  // the table to overflow a page.
  EXPECT_GT(breaks, 0);
  // After the last panel no continuation heading may follow, which would open a page with no
  // panels on it.
  EXPECT_EQ(find_line(l, cont, k), -1);
}

}  // namespace
