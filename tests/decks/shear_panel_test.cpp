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

std::string source(const std::string& name) {
  std::ifstream f(std::string(ZEK_SOURCE_DIR) + "/tests/decks/" + name);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

// Closed forms of the deck: q = V/h, tau = q/t; flange forces M/h at the
// middle of the bays (the panels hand their flow to the flanges).
constexpr double Q = 1000.0 / 50.0, TAU = Q / 2.0;
constexpr double CHORD[3] = {5000.0, 3000.0, 1000.0};

std::vector<double> numbers(const std::string& l) {
  std::istringstream in(l);
  std::vector<double> v;
  double x;
  while (in >> x) v.push_back(x);
  return v;
}

class ShearBeam : public zektest::RunDir {
 protected:
  // Runs shearbeam.dat with the edits (each replaces one line); the run.
  zektest::RunResult go(const std::vector<std::pair<std::string, std::string>>& edits = {}) {
    std::string d = source("shearbeam.dat");
    for (auto& [from, to] : edits) {
      const size_t p = d.find(from);
      EXPECT_NE(p, std::string::npos) << from;
      if (p != std::string::npos) d.replace(p, from.size(), to);
    }
    write("shearbeam.dat", d);
    return run({"shearbeam.dat"});
  }
  V solve(const std::vector<std::pair<std::string, std::string>>& edits = {}) {
    const zektest::RunResult r = go(edits);
    EXPECT_EQ(r.status, zek::EXIT_NORMAL) << r.console;
    return shown(read("shearbeam.REZ"));
  }
};

// The lines after the SHEAR table's row of panel EID (the row first).
V panel(const V& l, int eid, int count = 1) {
  const int h = find_line(l, "SHEAR ELEMENTS - L.case :       1");
  if (h < 0) return {};
  for (int k = h + 1; k < static_cast<int>(l.size()); ++k)
    if (l[k].size() > 12 && l[k].substr(3, 8) == fI(eid, 8)) return V(l.begin() + k, l.begin() + k + count);
  return {};
}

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
    const std::vector<double> v = numbers(p[0]);
    ASSERT_EQ(v.size(), 6u);
    EXPECT_NEAR(v[1], TAU, 0.005);
    for (int k = 2; k < 6; ++k) EXPECT_NEAR(v[k], Q, 0.005);
    EXPECT_EQ(p[0].size(), 78u);  // the mark's place stays blank
    EXPECT_EQ(p[1], "");           // option 0: no rod rows, a blank line
  }
  for (int b = 0; b < 3; ++b) {
    EXPECT_NEAR(numbers(rodrow(l, 1 + b))[1], CHORD[b], 0.005) << "bottom flange " << b;
    EXPECT_NEAR(numbers(rodrow(l, 4 + b))[1], -CHORD[b], 0.005) << "top flange " << b;
    EXPECT_NEAR(numbers(rodrow(l, 7 + b))[1], 0.0, 0.005) << "stiffener " << b;
  }
}

TEST_F(ShearBeam, PanelRodsShareTheFlangeStrainAndLeaveTheFlowAlone) {
  // Rods on edges 1 and 3 (the chords) of area t h / 6 = 50/3 beside the
  // flanges of area 10: the chord force M/h splits by area.
  const double ar = 2.0 * 50.0 / 6.0;
  const V l = solve({{"PSHEAR  1       1       2.\n", "PSHEAR  1       1       2.      0.      1\n"},
                     {"BEGIN BULK\n", "PARAM   SHEAR   3       4\nBEGIN BULK\n"}});
  const int h = find_line(l, "SHEAR ELEMENTS - L.case :       1");
  ASSERT_GE(h, 0);
  EXPECT_EQ(l[h + 4], cat(fX(7), "Elem", fX(9), "Taxy", fX(6), "QFSA-21", fX(6), "QFSA-23", fX(6), "QFSA-43", fX(6),
                          "QFSA-41"));
  for (int b = 0; b < 3; ++b) {
    SCOPED_TRACE(b);
    const V p = panel(l, 11 + b, 5);
    ASSERT_EQ(p.size(), 5u);
    const std::vector<double> v = numbers(p[0]);
    ASSERT_EQ(v.size(), 6u);
    EXPECT_NEAR(v[1], TAU, 0.005);
    for (int k = 2; k < 6; ++k) EXPECT_NEAR(v[k], Q, 0.005);
    const double s = CHORD[b] / (10.0 + ar);
    const std::vector<double> rs = {s, 0.0, -s, 0.0}, area = {ar, 0.0, ar, 0.0};
    const std::vector<std::vector<double>> rows = {{s * ar, 0.0, -s * ar, 0.0}, rs, area};
    for (int r = 0; r < 3; ++r) {
      EXPECT_EQ(p[1 + r].substr(0, 24), std::string(24, ' '));
      const std::vector<double> got = numbers(p[1 + r]);
      ASSERT_EQ(got.size(), 4u);
      for (int k = 0; k < 4; ++k) EXPECT_NEAR(got[k], rows[r][k], 0.006) << r << "," << k;
    }
    EXPECT_EQ(p[4], "");
    EXPECT_NEAR(numbers(rodrow(l, 1 + b))[1], 10.0 * s, 0.005);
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
    const V l = solve({{"PSHEAR  1       1       2.\n", c.prop},
                       {"MAT1    1       70000.  27000.  0.3\n",
                        "MAT1    1       70000.  27000.  0.3\n+       0.      0.      " + c.ss + "\n"}});
    for (int eid : {11, 12, 13}) {
      const V p = panel(l, eid);
      ASSERT_EQ(p.size(), 1u);
      const std::vector<double> v = numbers(p[0].substr(0, 76));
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
    for (const char* sol : {"SOLUTION 1", "SOLUTION 0"}) {
      SCOPED_TRACE(sol);
      const zektest::RunResult r = go({{c.from, c.to}, {"SOLUTION 1", sol}});
      EXPECT_EQ(r.status, zek::EXIT_ERROR);
      const V con = shown(r.console), lst = shown(read("shearbeam.REZ"));
      EXPECT_GE(find_line(con, c.message), 0) << r.console;
      EXPECT_GE(find_line(lst, c.message), 0);
      EXPECT_LT(find_line(lst, "SHEAR ELEMENTS - L.case"), 0);
    }
  }
}

}  // namespace
