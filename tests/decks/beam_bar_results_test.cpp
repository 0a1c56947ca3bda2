// BEAM, BAR and ELAS2 element results end to end against the closed forms
// of tests/decks/beamres.dat, beamfix.dat, barres.dat and elasres.dat: the
// listing tables, universal dataset 57, the element post-file rows, the end
// forces of the panel post-processing and the internal loads of a buckling
// run.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "common/EDIT.h"
#include "common/RESREC.h"
#include "common/UNITS.h"
#include "elements/line/GEOME2.h"
#include "executive/DRVSTA.h"
#include "model/DRVSET.h"
#include "results/line/STRESS.h"
#include "tests/support/testdeck.h"
#include "tests/support/zektest.h"

namespace {

using zek::cat;
using zek::fI;
using zek::fX;
using zektest::crlf_lines;
using zektest::find_line;
using zektest::fixture_deck;
using zektest::line_numbers;
using zektest::shown;
using V = std::vector<std::string>;
using Edits = zektest::DeckEdits;

// The numbers of a line up to its first word that is not one.
void near(const std::vector<double>& got, const std::vector<double>& want, double tol) {
  ASSERT_EQ(got.size(), want.size());
  for (size_t k = 0; k < want.size(); ++k) EXPECT_NEAR(got[k], want[k], tol) << "value " << k;
}

// The switch to the stress table and the BAR options, put before the cases.
std::string param(const std::string& p) { return p + "SUBCASE 1\n"; }

class LineResults : public zektest::RunDir {
 protected:
  V solve(const std::string& name, const Edits& edits = {}, int status = 0) {
    return run_listing(name, fixture_deck(name, edits), status);
  }
  V lines(const std::string& name) {
    bool crlf = false;
    V l = crlf_lines(read(name), &crlf);
    EXPECT_TRUE(crlf) << name;
    return l;
  }
};

// ---------------------------------------------------------------------------
// BEAM

constexpr double P = 100.0, L = 1000.0;

TEST_F(LineResults, BeamCantileverEndForcesBalanceTheTipLoad) {
  const V l = solve("beamres.dat");
  const int h = find_line(l, "BEAM ELEMENTS - L.case :       1");
  ASSERT_GE(h, 0);
  EXPECT_EQ(l[h], cat(fX(24), "BEAM ELEMENTS - L.case :       1"));
  EXPECT_EQ(l[h + 1], cat(fX(24), std::string(32, '-')));
  EXPECT_EQ(l[h + 2], "");
  EXPECT_EQ(l[h + 3], "");
  EXPECT_EQ(l[h + 4], cat(fX(10), "Elem", fX(4), "Loc", fX(7), "X-comp", fX(7), "Y-comp", fX(7), "Z-comp", fX(8), "Total"));
  EXPECT_EQ(l[h + 5], "");
  // Rows of element 1, the element number on its first row only.
  EXPECT_EQ(l[h + 6].substr(0, 21), cat(fX(6), fI(1, 8), fX(2), "For-A"));
  EXPECT_EQ(l[h + 7].substr(0, 21), cat(fX(16), "For-B"));
  EXPECT_EQ(l[h + 10], "");
  EXPECT_EQ(l[h + 11].substr(0, 21), cat(fX(6), fI(2, 8), fX(2), "For-A"));
  struct Row {
    int id, at;  // case, line after the title
    std::vector<double> v;
  };
  const double tot1 = std::sqrt(P * P + P * P / 4);
  const Row rows[] = {
      // Case 1: P along Y and P/2 along X at the tip.
      {1, 6, {-P / 2, -P, 0, tot1}},          {1, 7, {P / 2, P, 0, tot1}},
      {1, 8, {0, 0, -P * L, P * L}},          {1, 9, {0, 0, P * L / 2, P * L / 2}},
      {1, 13, {0, 0, -P * L / 2, P * L / 2}}, {1, 14, {0, 0, 0, 0}},
      // Case 2: P along Z, the root moment about y.
      {2, 6, {0, 0, -P, P}},                  {2, 8, {0, P * L, 0, P * L}},
      {2, 9, {0, -P * L / 2, 0, P * L / 2}},  {2, 13, {0, P * L / 2, 0, P * L / 2}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(cat("case ", fI(r.id, 1), " line ", fI(r.at, 2)));
    const int t = find_line(l, cat("BEAM ELEMENTS - L.case :", fI(r.id, 8)));
    ASSERT_GE(t, 0);
    near(line_numbers(l[t + r.at], 21), r.v, 0.005);
  }
}

TEST_F(LineResults, BeamPointStressesAndTheirRating) {
  // Root of element 1 in case 1: N/A = 0.5, bending 1000; St 2000 and Sc
  // 1500 give the rating 999.5/1500 = 0.666 at end A and 0.333 at end B.
  struct Case {
    const char* level;
    char markA;
  };
  for (const Case& c : {Case{"0.6", '*'}, Case{"0.7", ' '}, Case{"", ' '}}) {
    SCOPED_TRACE(c.level);
    const V l = solve("beamres.dat", {{"SUBCASE 1\n", param("PARAM BEAM 1 2\n")},
                                      {"+                       0.6", cat("+                       ", c.level)}});
    const int h = find_line(l, "BEAM ELEMENTS - L.case :       1");
    ASSERT_GE(h, 0);
    EXPECT_EQ(l[h + 4],
              cat(fX(10), "Elem", fX(2), "Loc", fX(8), "Sig-C", fX(8), "Sig-D", fX(8), "Sig-E", fX(8), "Sig-F"));
    const std::string a = l[h + 6], b = l[h + 7];
    EXPECT_EQ(a.substr(0, 19), cat(fX(6), fI(1, 8), fX(4), "A"));
    EXPECT_EQ(b.substr(0, 19), cat(fX(18), "B"));
    near(line_numbers(a, 19), {0.5 - 1000, 0.5 - 1000, 0.5 + 1000, 0.5 + 1000}, 0.005);
    near(line_numbers(b, 19), {0.5 - 500, 0.5 - 500, 0.5 + 500, 0.5 + 500}, 0.005);
    ASSERT_EQ(a.size(), 19u + 4 * 13 + 3);
    EXPECT_EQ(a.back(), c.markA);
    EXPECT_EQ(b.substr(19 + 4 * 13), "   ");
    EXPECT_EQ(l[h + 8], "");
  }
  // Case 2, plane 2: -z My/Iy at the points C (z 5), D (-5), E (-5), F (5).
  const V l = solve("beamres.dat", {{"SUBCASE 1\n", param("PARAM BEAM 1 2\n")}});
  const int h = find_line(l, "BEAM ELEMENTS - L.case :       2");
  ASSERT_GE(h, 0);
  near(line_numbers(l[h + 6], 19), {-250, 250, 250, -250}, 0.005);
  near(line_numbers(l[h + 7], 19), {-125, 125, 125, -125}, 0.005);
}

TEST_F(LineResults, FixedFixedBeamUnderUniformLoadAndHeat) {
  const double w = 2.0, wl2 = w * L * L;
  {
    const V l = solve("beamfix.dat");
    const int h = find_line(l, "BEAM ELEMENTS - L.case :       1");
    ASSERT_GE(h, 0);
    // Walls wL^2/12 and the supports' wL/2; midspan wL^2/24 without shear.
    near(line_numbers(l[h + 6], 21), {0, w * L / 2, 0, w * L / 2}, 0.005);
    near(line_numbers(l[h + 7], 21), {0, 0, 0, 0}, 0.005);
    near(line_numbers(l[h + 8], 21), {0, 0, wl2 / 12, wl2 / 12}, 0.005);
    near(line_numbers(l[h + 9], 21), {0, 0, wl2 / 24, wl2 / 24}, 0.005);
    near(line_numbers(l[h + 13], 21), {0, 0, -wl2 / 24, wl2 / 24}, 0.005);
    near(line_numbers(l[h + 14], 21), {0, 0, -wl2 / 12, wl2 / 12}, 0.005);
    // Heated between walls: E alpha dT A in compression.
    const int t = find_line(l, "BEAM ELEMENTS - L.case :       2");
    ASSERT_GE(t, 0);
    near(line_numbers(l[t + 6], 21), {25200, 0, 0, 25200}, 0.005);
    near(line_numbers(l[t + 7], 21), {-25200, 0, 0, 25200}, 0.005);
    // Twice the line load through a LOAD combination.
    const int c = find_line(l, "BEAM ELEMENTS - L.case :       3");
    ASSERT_GE(c, 0);
    near(line_numbers(l[c + 6], 21), {0, w * L, 0, w * L}, 0.005);
    near(line_numbers(l[c + 8], 21), {0, 0, wl2 / 6, wl2 / 6}, 0.005);
    near(line_numbers(l[c + 14], 21), {0, 0, -wl2 / 6, wl2 / 6}, 0.005);
  }
  const V l = solve("beamfix.dat", {{"SUBCASE 1\n", param("PARAM BEAM 1 2\n")}});
  const int t = find_line(l, "BEAM ELEMENTS - L.case :       2");
  ASSERT_GE(t, 0);
  for (int at : {6, 7, 9, 10}) near(line_numbers(l[t + at], 19), {-252, -252, -252, -252}, 0.005);
}

TEST_F(LineResults, BeamSelectionPrintsItsElementsAndEveryFileGetsThemAll) {
  // Element 2 alone in the listing; no request at all prints no heading.
  {
    const V l = solve("beamres.dat", {{"STRESS BEAM ALL\n", "STRESS BEAM RANGE 2 2\n"}});
    const int h = find_line(l, "BEAM ELEMENTS - L.case :       1");
    ASSERT_GE(h, 0);
    EXPECT_EQ(l[h + 6].substr(0, 21), cat(fX(6), fI(2, 8), fX(2), "For-A"));
    EXPECT_EQ(find_line(l, cat(fX(6), fI(1, 8), fX(2), "For-A")), -1);
  }
  const V l = solve("beamres.dat", {{"STRESS BEAM ALL\n", ""}});
  EXPECT_EQ(find_line(l, "BEAM ELEMENTS - L.case"), -1);
  const V u = lines("ZEK.UF2");
  EXPECT_EQ(std::count(u.begin(), u.end(), "ZEK_7.2 : BEAM STRESSES"), 2);
  EXPECT_EQ(std::count(u.begin(), u.end(), "         2         1         2         6"), 2);
  EXPECT_TRUE(exists("ZEK_SUB2.ELS"));
}

TEST_F(LineResults, BeamDataset57OfEachCase) {
  solve("beamres.dat");
  const V u = lines("ZEK.UF2");
  // End B of both elements: axial P/2 / A = 0.5 in case 1, shear P / 80 =
  // 1.25 in xy (case 1) and xz (case 2); element y along basic Y.
  const std::string z = zek::fPE(0.0, 13, 5), s = zek::fPE(1.25, 13, 5);
  const std::string row[2] = {cat(zek::fPE(0.5, 13, 5), s, z, z, z, z), cat(z, z, z, s, z, z)};
  for (int id : {1, 2}) {
    SCOPED_TRACE(id);
    const int h = find_line(u, cat("ZEK_7.2 : Load case :", fI(id, 8), "    ")) - 3;
    ASSERT_GE(h, 0);
    const V want = {"    -1",
                    "    57",
                    "ZEK_7.2 : BEAM STRESSES",
                    cat("ZEK_7.2 : Load case :", fI(id, 8), "    "),
                    "NONE",
                    "NONE",
                    "NONE",
                    "         1         1         4         2         2         6",
                    cat("         1         1", fI(id, 10)),
                    "  0.00000E+00",
                    "         1         1         2         6",
                    row[id - 1],
                    row[id - 1],
                    "         2         1         2         6",
                    row[id - 1],
                    row[id - 1],
                    "    -1"};
    ASSERT_LE(h + want.size(), u.size());
    for (size_t k = 0; k < want.size(); ++k) EXPECT_EQ(u[h + k], want[k]) << k;
  }
}

TEST_F(LineResults, BeamElementRowsOfThePostFile) {
  solve("beamres.dat");
  const V els = lines("ZEK_SUB1.ELS");
  const int at = find_line(els, "       1       2");
  ASSERT_GE(at, 0);
  std::vector<double> v;
  for (int k = at + 1; k <= at + 4; ++k)
    for (size_t j = 0; j + 13 <= els[k].size(); j += 13) v.push_back(std::stod(els[k].substr(j, 13)));
  ASSERT_EQ(v.size(), 24u);
  // Element 1 of case 1: N = P/2, root moment PL, PL/2 at end B, shear P.
  const double N = P / 2, want[24] = {N / 100, 0, 0, 100, 0, N, N, N, 0, P * L, P * L / 2, P, P, 0, 0, 0, 0, 0,
                                      N / 100, N / 100, N / 100, 0, 0, 0};
  for (int k = 0; k < 24; ++k) EXPECT_NEAR(v[k], want[k], 1e-5 * std::max(1.0, std::abs(want[k]))) << "column " << k + 1;
}

TEST_F(LineResults, ExponentFormForLargeValuesAndForFormat) {
  struct Case {
    const char* what;
    Edits edits;
    bool rootMoment, force;  // Mom-A and For-A of element 1 in exponent form
  };
  const std::string load = "FORCE   1       3               100.    ";
  for (const Case& c : {Case{"P 1.0E5: root moment 1.0E8", {{load, "FORCE   1       3               1.0E5   "}}, true, false},
                        Case{"FORMAT 1", {{"SUBCASE 1\n", param("FORMAT 1\n")}}, true, true},
                        Case{"neither", {}, false, false}}) {
    SCOPED_TRACE(c.what);
    const V l = solve("beamres.dat", c.edits);
    const int h = find_line(l, "BEAM ELEMENTS - L.case :       1");
    ASSERT_GE(h, 0);
    EXPECT_EQ(l[h + 8].find('E') != std::string::npos, c.rootMoment) << l[h + 8];
    EXPECT_EQ(l[h + 6].find('E') != std::string::npos, c.force) << l[h + 6];
  }
  const V l = solve("beamres.dat", {{load, "FORCE   1       3               1.0E5   "}});
  const int h = find_line(l, "BEAM ELEMENTS - L.case :       1");
  ASSERT_GE(h, 0);
  EXPECT_EQ(l[h + 8].substr(21, 39), cat("   0.0000E+00   0.0000E+00  -1.0000E+08"));
}

TEST_F(LineResults, TenElementCantileversRepeatTheElementAfterAPageBreak) {
  // cantbeam.dat and cantbar.dat: P = 100 at x = 1000 along basic Y, the
  // element axes y along basic Z; element k's end A at 100 (k - 1) carries
  // P (L - x).
  struct Case {
    const char* deck;
    const char* request;
    std::string cont;  // continuation title, first column of the line
  };
  const Case cases[] = {
      {"cantbeam.dat", "STRESS BEAM ALL\n", cat(fX(18), "BEAM ELEMENTS - L.case :       1 (continue)")},
      {"cantbar.dat", "STRESS BAR ALL\nPARAM BAR 1 4\n", cat(fX(16), "BAR ELEMENTS (E) - L.case :       1 (continue)")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.deck);
    const V l = solve(c.deck, {{"REACT ALL\n", cat("REACT ALL\n", c.request)}});
    std::vector<double> root;
    for (const std::string& r : l)
      if (r.size() > 21 && r.substr(16, 5) == "Mom-A") root.push_back(line_numbers(r, 21).at(3));
    ASSERT_EQ(root.size(), 10u);
    for (int k = 0; k < 10; ++k) EXPECT_NEAR(root[k], P * (L - 100.0 * k), 0.005) << k + 1;
    const int h = find_line(l, "(continue)");
    ASSERT_GE(h, 0);
    EXPECT_EQ(l[h], c.cont);
    EXPECT_EQ(l[h + 1], cat(c.cont.substr(0, c.cont.find_first_not_of(' ')),
                            std::string(c.cont.size() - c.cont.find_first_not_of(' '), '-')));
    EXPECT_EQ(l[h + 4].substr(10, 4), "Elem");
    // The row after the break names its element, whichever row it is.
    const std::string& r = l[h + 6];
    ASSERT_GT(r.size(), 21u);
    EXPECT_NE(r.substr(6, 8), fX(8));
    const std::string label = r.substr(16, 5);
    EXPECT_TRUE(label == "For-A" || label == "For-B" || label == "Mom-A" || label == "Mom-B") << r;
  }
}

// ---------------------------------------------------------------------------
// BAR: grid distance 1000, offset ends at 100 and 900.

struct BarWant {
  // Internal loads of options 1 to 3 per case: moment A and B of plane 1
  // and 2, shears, axial force, torque.
  std::vector<double> load[2];
  // Option 4 rows of case 1.
  std::vector<double> momA, momB;
};

const BarWant& barWant(bool grid) {
  // At the grids the whole arm: PL at grid 1, none at the loaded grid 2; at
  // the offset ends 900 P and the 100 P of the rigid arm.
  static const BarWant g{{{P * L, 0, 0, 0, P, 0, 0, 0}, {0, P * L, 0, 0, 0, P, 0, 0}},
                         {0, 0, -P * L, P * L},
                         {0, 0, 0, 0}};
  static const BarWant e{{{900 * P, 0, 100 * P, 0, P, 0, 0, 0}, {0, 900 * P, 0, 100 * P, 0, P, 0, 0}},
                         {0, 0, -900 * P, 900 * P},
                         {0, 0, 100 * P, 100 * P}};
  return grid ? g : e;
}

TEST_F(LineResults, BarOptionsAtTheGridsAndAtTheOffsetEnds) {
  const std::string cols1a = cat(fX(5), "ELEMENT", fX(9), "BEND-MOMENT END-A", fX(12), "BEND-MOMENT END-B", fX(16),
                                 "- SHEAR -", fX(16), "AXIAL");
  const std::string cols1b = cat(fX(7), "ID.", fX(1), fX(8), "PLANE 1", fX(7), "PLANE 2", fX(8), "PLANE 1", fX(7),
                                 "PLANE 2", fX(8), "PLANE 1", fX(7), "PLANE 2", fX(10), "FORCE", fX(8), "TORQUE");
  auto cols23 = [](const char* plane) {
    return V{cat(fX(5), "ELEMENT", fX(9), "BEND-MOMENT ", plane, fX(8), "-SHEAR-", fX(9), "AXIAL"),
             cat(fX(7), "ID.", fX(11), "END-A", fX(9), "END-B", fX(8), plane, fX(9), "FORCE")};
  };
  for (int loc : {1, 2}) {
    const bool grid = loc == 1;
    const BarWant& w = barWant(grid);
    const std::string tag = grid ? "(G)" : "(E)";
    for (int opt = 1; opt <= 5; ++opt) {
      SCOPED_TRACE(cat("option ", fI(opt, 1), " location ", fI(loc, 1)));
      const V l = solve("barres.dat",
                        {{"SUBCASE 1\n", param(cat("PARAM BAR 1 ", fI(opt, 1), "\nPARAM BAR 2 ", fI(loc, 1), "\n"))}});
      for (int id : {1, 2}) {
        SCOPED_TRACE(id);
        const std::string title = cat("BAR ELEMENTS ", tag, " - L.case :", fI(id, 8));
        const int h = find_line(l, title);
        ASSERT_GE(h, 0);
        EXPECT_EQ(l[h], cat(fX(21), title));
        EXPECT_EQ(l[h + 1], cat(fX(21), std::string(35, '-')));
        EXPECT_EQ(l[h + 2], "");
        EXPECT_EQ(l[h + 3], "");
        const std::vector<double>& v = w.load[id - 1];
        if (opt <= 3) {
          const V cols = opt == 1 ? V{cols1a, cols1b} : cols23(opt == 2 ? "PLANE 1" : "PLANE 2");
          EXPECT_EQ(l[h + 4], cols[0]);
          EXPECT_EQ(l[h + 5], cols[1]);
          EXPECT_EQ(l[h + 6], "");
          const std::string& r = l[h + 7];
          EXPECT_EQ(r.substr(0, 11), cat(fX(1), fI(1, 8), fX(2)));
          std::vector<double> want = v;
          if (opt == 2) want = {v[0], v[2], v[4], v[6]};
          if (opt == 3) want = {v[1], v[3], v[5], v[6]};
          near(line_numbers(r, 11), want, 0.005);
          // Pairs of 2X, F13.2, 1X, F13.2; the line ends after its last value.
          EXPECT_EQ(r.substr(0, 11 + want.size() / 2 * 29).size(), 11 + want.size() / 2 * 29);
        } else if (opt == 4) {
          EXPECT_EQ(l[h + 4],
                    cat(fX(10), "Elem", fX(4), "Loc", fX(7), "X-comp", fX(7), "Y-comp", fX(7), "Z-comp", fX(8), "Total"));
          EXPECT_EQ(l[h + 6].substr(0, 21), cat(fX(6), fI(1, 8), fX(2), "For-A"));
          if (id == 1) {
            near(line_numbers(l[h + 6], 21), {0, -P, 0, P}, 0.005);
            near(line_numbers(l[h + 7], 21), {0, P, 0, P}, 0.005);
            near(line_numbers(l[h + 8], 21), w.momA, 0.005);
            near(line_numbers(l[h + 9], 21), w.momB, 0.005);
          }
        } else {
          // Point stresses from the element-end loads wherever the location.
          EXPECT_EQ(l[h + 4],
                    cat(fX(10), "Elem", fX(2), "Loc", fX(8), "Sig-C", fX(8), "Sig-D", fX(8), "Sig-E", fX(8), "Sig-F"));
          EXPECT_EQ(l[h + 6].substr(0, 19), cat(fX(6), fI(1, 8), fX(4), "A"));
          EXPECT_EQ(l[h + 7].substr(0, 19), cat(fX(18), "B"));
          // No rating: the row ends after its last stress.
          EXPECT_EQ(l[h + 6].size(), 19u + 4 * 13);
          if (id == 1) {
            near(line_numbers(l[h + 6], 19), {-900, -900, 900, 900}, 0.005);
            near(line_numbers(l[h + 7], 19), {-100, -100, 100, 100}, 0.005);
          } else {
            near(line_numbers(l[h + 6], 19), {-225, 225, 225, -225}, 0.005);
            near(line_numbers(l[h + 7], 19), {-25, 25, 25, -25}, 0.005);
          }
        }
      }
    }
  }
}

TEST_F(LineResults, BarLineLoadAtTheGridsAndAtTheOffsetEnds) {
  // Cases 3 and 4 (twice set 3 by LOAD): W = 800 on the flexible length,
  // centred 400 from end A and 500 from grid 1; nothing beyond end B.
  const double W = 800.0;
  for (int loc : {1, 2}) {
    SCOPED_TRACE(loc);
    const V l = solve("barres.dat", {{"SUBCASE 1\n", param(cat("PARAM BAR 1 4\nPARAM BAR 2 ", fI(loc, 1), "\n"))}});
    const double arm = loc == 1 ? 500.0 : 400.0;
    for (int id : {3, 4}) {
      SCOPED_TRACE(id);
      const double f = id == 3 ? 1.0 : 2.0;
      const int h = find_line(l, cat("BAR ELEMENTS ", loc == 1 ? "(G)" : "(E)", " - L.case :", fI(id, 8)));
      ASSERT_GE(h, 0);
      near(line_numbers(l[h + 6], 21), {0, f * W, 0, f * W}, 0.005);
      near(line_numbers(l[h + 7], 21), {0, 0, 0, 0}, 0.005);
      near(line_numbers(l[h + 8], 21), {0, 0, f * W * arm, f * W * arm}, 0.005);
      near(line_numbers(l[h + 9], 21), {0, 0, 0, 0}, 0.005);
    }
  }
}

TEST_F(LineResults, BarOffsetAcrossTheAxisBendsUnderAnAxialLoad) {
  // Both ends offset by e = 100 along Y and P along X at grid 2: the
  // flexible part carries P and the constant moment P e, the grids only P.
  const Edits across = {
      {"+                       100.    0.      0.      -100.   0.      0.",
       "+                       0.      100.    0.      0.      100.    0."},
      {"FORCE   1       2               100.    0.      1.      0.", "FORCE   1       2               100.    1.      0.      0."}};
  for (int loc : {1, 2}) {
    SCOPED_TRACE(loc);
    Edits e = across;
    e.push_back({"SUBCASE 1\n", param(cat("PARAM BAR 1 4\nPARAM BAR 2 ", fI(loc, 1), "\n"))});
    const V l = solve("barres.dat", e);
    const int h = find_line(l, "L.case :       1");
    ASSERT_GE(h, 0);
    const double m = loc == 1 ? 0.0 : P * 100.0;
    near(line_numbers(l[h + 6], 21), {-P, 0, 0, P}, 0.005);
    near(line_numbers(l[h + 7], 21), {P, 0, 0, P}, 0.005);
    near(line_numbers(l[h + 8], 21), {0, 0, -m, m}, 0.005);
    near(line_numbers(l[h + 9], 21), {0, 0, m, m}, 0.005);
  }
  // Tension P/A = 1 and the bending of P e at every section: 1 -+ 100.
  Edits e = across;
  e.push_back({"SUBCASE 1\n", param("PARAM BAR 1 5\n")});
  const V l = solve("barres.dat", e);
  const int h = find_line(l, "BAR ELEMENTS (E) - L.case :       1");
  ASSERT_GE(h, 0);
  near(line_numbers(l[h + 6], 19), {-99, -99, 101, 101}, 0.005);
  near(line_numbers(l[h + 7], 19), {-99, -99, 101, 101}, 0.005);
}

TEST_F(LineResults, BarDataset57OfEachCase) {
  solve("barres.dat");
  const V u = lines("ZEK.UF2");
  // Shear P over K A = 80 at end B, in xy (case 1) and xz (case 2).
  const std::string z = zek::fPE(0.0, 13, 5), s = zek::fPE(1.25, 13, 5);
  const std::string row[2] = {cat(z, s, z, z, z, z), cat(z, z, z, s, z, z)};
  for (int id : {1, 2}) {
    SCOPED_TRACE(id);
    const int h = find_line(u, cat("ZEK_7.2 : Load case :", fI(id, 8), "    ")) - 3;
    ASSERT_GE(h, 0);
    const V want = {"    -1",
                    "    57",
                    "ZEK_7.2 : BAR STRESSES ",
                    cat("ZEK_7.2 : Load case :", fI(id, 8), "    "),
                    "NONE",
                    "NONE",
                    "NONE",
                    "         1         1         4         2         2         6",
                    cat("         1         1", fI(id, 10)),
                    "  0.00000E+00",
                    "         1         1         2         6",
                    row[id - 1],
                    row[id - 1],
                    "    -1"};
    ASSERT_LE(h + want.size(), u.size());
    for (size_t k = 0; k < want.size(); ++k) EXPECT_EQ(u[h + k], want[k]) << k;
  }
}

// ---------------------------------------------------------------------------
// The records of the later phases, the driver run in-process.

class LineRecords : public zektest::RunDir {};

TEST_F(LineRecords, PanelEndForcesOfBeamAndBarPerCase) {
  using namespace zek;
  // The BAR with offsets and a BEAM cantilever beside it in one model (the
  // BEAM orientation is a point, so its grids lie on the basic X axis too).
  std::string d = fixture_deck("barres.dat", {{"STRESS BAR ALL\n", "POST ALL\n"}});
  const std::string beams = "GRID    11              0.      0.      0.              123456\n"
                            "GRID    12              1000.   0.      0.\n"
                            "CBEAM   11      11      11      12      0.      1.      0.\n"
                            "PBEAM   11      1       100.    80.     80.     3000.   2000.   1000.\n"
                            "FORCE   1       12              100.    0.      1.      0.\n"
                            "FORCE   2       12              100.    0.      0.      1.\n";
  d.insert(d.find("ENDDATA"), beams);
  bool checked = false;
  zektest::DeckOpts o;
  o.after = [&] {
    DRVSET(WORKARR(), MAXWRD_STD);
    DRVSTA(WORKARR(), MAXWRD_STD);
    DRVPST(WORKARR(), MAXWRD_STD);
    ASSERT_TRUE(UISOPEN(UNIT_ENDF));
    struct Want {
      int row;
      double le, l;
      bool bar;
    };
    // The BEAM group comes first in the element table.
    for (const Want& w : {Want{1, 1000, 1000, false}, Want{2, 800, 1000, true}}) {
      SCOPED_TRACE(w.row);
      int n = 0;
      double f[48], sec[3], tpost[144];
      int32_t ga, gb, eid;
      ASSERT_TRUE(parse_end_force_record(w.row, n, f, 4, ga, gb, eid, sec, w.bar ? tpost : nullptr));
      EXPECT_EQ(n, 12);
      EXPECT_EQ(eid, w.bar ? 1 : 11);
      EXPECT_NE(ga, gb);
      EXPECT_NEAR(sec[0], w.le, 1e-9);
      EXPECT_NEAR(sec[1], w.l, 1e-9);
      EXPECT_EQ(sec[2], 100.0);
      // Column c holds case c: the root moment PL about z (case 1) and about
      // y (case 2) at the grid, the tip force P; the BAR's line load of
      // cases 3 and 4 (W = 800, 500 from grid 1, twice in case 4).
      for (int c = 0; c < 4; ++c) {
        double want[12] = {};
        if (c < 2) {
          want[c == 0 ? 1 : 2] = -P;
          want[c == 0 ? 7 : 8] = P;
          if (c == 0) want[5] = -P * L; else want[4] = P * L;
        } else if (w.bar) {
          want[1] = (c - 1) * 800.0;
          want[5] = (c - 1) * 800.0 * 500.0;
        }
        for (int k = 0; k < 12; ++k) EXPECT_NEAR(f[12 * c + k], want[k], 1e-6 * P * L) << c << " " << k;
      }
      if (w.bar) {
        // TPOST takes the grid loads back to the offset ends: 900 P at A.
        double fe[12] = {};
        for (int i = 0; i < 12; ++i)
          for (int j = 0; j < 12; ++j) fe[i] += tpost[12 * j + i] * f[j];
        EXPECT_NEAR(fe[5], -900 * P, 1e-6 * P * L);
        EXPECT_NEAR(fe[11], 100 * P, 1e-6 * P * L);
      }
    }
    checked = true;
  };
  auto r = zektest::rundeck(d, o);
  EXPECT_EQ(r.status, EXIT_NORMAL);
  EXPECT_TRUE(checked);
}

TEST_F(LineRecords, BucklingRunFilesOneInternalLoadPerElementAndCase) {
  using namespace zek;
  // Two BEAM elements, then a BAR group of one, two cases: in file order
  // case 1 (beams 1 and 2, bar 5), then case 2, each -F(1..12) at the
  // element ends.
  std::string d = fixture_deck("beamres.dat", {{"SOLUTION 1\n", "SOLUTION 3\n"},
                                         {"STRESS BEAM ALL\n", ""},
                                         {"UNIVERSA STRESS ON\n", ""},
                                         {"PATRAN STRESS ON FORCE ON\n", ""}});
  d.insert(d.find("MAT1"), "CBAR    5       5       2       3       0.      1.      0.\n"
                           "+                       100.    0.      0.      -100.   0.      0.\n"
                           "PBAR    5       1       100.    1000.   2000.   3000.\n");
  std::vector<std::vector<double>> recs;
  zektest::DeckOpts o;
  o.after = [&] {
    DRVSET(WORKARR(), MAXWRD_STD);
    DRVSTA(WORKARR(), MAXWRD_STD);
    static_stresses(WORKARR(), MAXWRD_STD);
    UREWIND(UNIT_PHASE);
    double f[12];
    while (read_internal_load(f, 12)) recs.emplace_back(f, f + 12);
  };
  zektest::rundeck(d, o);
  ASSERT_EQ(recs.size(), 6u);
  // The bar shares the load of beam 2, so only the root element's loads
  // are those of statics; every element's forces balance.
  for (size_t k = 0; k < recs.size(); ++k) {
    SCOPED_TRACE(k);
    const std::vector<double>& f = recs[k];
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(f[i] + f[6 + i], 0.0, 1e-6 * P);
  }
  // Beam 1 carries the whole tip load at the root: -F = (P/2, P, 0) and the
  // moment PL about z in case 1, -PL about y in case 2.
  EXPECT_NEAR(recs[0][0], P / 2, 1e-6 * P);
  EXPECT_NEAR(recs[0][1], P, 1e-6 * P);
  EXPECT_NEAR(recs[0][5], P * L, 1e-6 * P * L);
  EXPECT_NEAR(recs[3][2], P, 1e-6 * P);
  EXPECT_NEAR(recs[3][4], -P * L, 1e-6 * P * L);
}

TEST_F(LineRecords, TransientOutputTimeTitlesAndDataset) {
  using namespace zek;
  // The BEAM cantilever with a BAR and a spring, its element results called
  // as the transient response calls them: output step 3 at 0.5.
  std::string d = fixture_deck("beamres.dat", {{"SUBCASE 2\n", "SUBCASE 2\nSTRESS ALL\nPARAM BAR 1 5\n"},
                                         {"STRESS BEAM ALL\n", ""},
                                         {"PATRAN STRESS ON FORCE ON\n", ""}});
  d.insert(d.find("MAT1"), "CBAR    5       5       2       3       0.      1.      0.\n"
                           "PBAR    5       1       100.    1000.   2000.   3000.\n"
                           "CELAS2  6       100.    3       3\n");
  bool called = false;
  zektest::DeckOpts o;
  o.after = [&] {
    DRVSET(WORKARR(), MAXWRD_STD);
    DRVSTA(WORKARR(), MAXWRD_STD);
    CTL.SOL = 5;
    const int64_t nt = MOD.NTOT, nx = std::max<int64_t>(MOD.NUMNP, nt);
    std::vector<int32_t> lcid(MOD.LCASES + 1), ielem(10 * nt), nodcnt(3 * nx), setid(MOD.NSET + 1),
        member((MOD.MAXSET + 1) * MOD.NSET + 1);
    std::vector<double> u(MOD.NEQ, 0.0), nodsum(50 * nx), pe(nt), te(nt), lf(6 * MOD.LCASE + 1), rest(1000);
    zektest::Console con;
    STRESS(lcid.data(), u.data(), ielem.data(), nodcnt.data(), nodsum.data(), setid.data(), member.data(), pe.data(),
           te.data(), lf.data(), rest.data(), 0.5, 3, MOD.MAXSET + 1, 1000);
    // No progress lines and no buckling records outside the static runs.
    EXPECT_EQ(zektest::find_line(con.lines(), "STRESS No"), -1);
    called = true;
  };
  auto r = zektest::rundeck(d, o);
  ASSERT_TRUE(called);
  const V& l = r.lst;
  struct Title {
    std::string text;
    int indent, dashes;
  };
  for (const Title& t : {Title{"BEAM ELEMENTS - Time : 5.00000E-01", 23, 34},
                         Title{"BAR ELEMENTS (E) - Time : 5.00000E-01", 21, 36},
                         Title{"ELAS2 ELEMENTS - Time : 5.00000E-01", 23, 35}}) {
    SCOPED_TRACE(t.text);
    const int h = find_line(l, t.text);
    ASSERT_GE(h, 0);
    EXPECT_EQ(l[h], cat(fX(t.indent), t.text));
    EXPECT_EQ(l[h + 1], cat(fX(t.indent), std::string(t.dashes, '-')));
  }
  // The dataset of an output time: analysis kind 4, the step and the time.
  const V u = crlf_lines(zektest::slurp("ZEK.UF2"));
  for (const char* what : {"ZEK_7.2 : BEAM STRESSES", "ZEK_7.2 : BAR STRESSES "}) {
    SCOPED_TRACE(what);
    const int h = find_line(u, what);
    ASSERT_GE(h, 0);
    ASSERT_LT(h + 7, static_cast<int>(u.size()));
    EXPECT_EQ(u[h + 1], "ZEK_7.2 : Time : 5.00000E-01     ");
    EXPECT_EQ(u[h + 5], "         1         4         4         2         2         6");
    EXPECT_EQ(u[h + 6], "         1         1         3         3");
    EXPECT_EQ(u[h + 7], "  5.00000E-01");
  }
}

// ---------------------------------------------------------------------------
// ELAS2

TEST_F(LineResults, SpringForcesTwoToALine) {
  const V l = solve("elasres.dat");
  const int h = find_line(l, "ELAS2 ELEMENTS - L.case :       1");
  ASSERT_GE(h, 0);
  EXPECT_EQ(l[h], cat(fX(24), "ELAS2 ELEMENTS - L.case :       1"));
  EXPECT_EQ(l[h + 1], cat(fX(24), std::string(33, '-')));
  const std::string col = cat(fX(11), "Elem", fX(4), "Dof", fX(9), "Load");
  EXPECT_EQ(l[h + 4], (col + col).substr(1));
  EXPECT_EQ(l[h + 6], cat(fX(6), fI(1, 8), fI(1, 7), "      1000.00", fX(7), fI(2, 8), fI(1, 7), "     -1000.00"));
  // The third spring alone on the last line.
  EXPECT_EQ(l[h + 7].substr(0, 34), cat(fX(6), fI(3, 8), fI(2, 7), "         0.00"));
  EXPECT_EQ(line_numbers(l[h + 7]).size(), 3u);

  // A selection: the printed springs fill the lines, the last one alone
  // also when the group's last spring is not printed.
  for (const auto& [range, first, second] : {std::tuple{"1 1", 1, 0}, std::tuple{"2 3", 2, 3}, std::tuple{"1 2", 1, 2}}) {
    SCOPED_TRACE(range);
    const V s = solve("elasres.dat", {{"STRESS ELAS2 ALL\n", cat("STRESS ELAS2 RANGE ", range, "\n")}});
    const int t = find_line(s, "ELAS2 ELEMENTS - L.case :       1");
    ASSERT_GE(t, 0);
    const std::vector<double> v = line_numbers(s[t + 6]);
    ASSERT_EQ(v.size(), second ? 6u : 3u);
    EXPECT_EQ(v[0], first);
    if (second) {
      EXPECT_EQ(v[3], second);
    }
    EXPECT_TRUE(line_numbers(s[t + 7]).empty());
  }

  const V f = solve("elasres.dat", {{"STRESS ELAS2 ALL\n", "STRESS ELAS2 ALL\nFORMAT 1\n"}});
  const int t = find_line(f, "ELAS2 ELEMENTS - L.case :       1");
  ASSERT_GE(t, 0);
  EXPECT_EQ(f[t + 6].substr(21, 13), "   1.0000E+03");
  EXPECT_EQ(f[t + 6].substr(56, 13), "  -1.0000E+03");
}

TEST_F(LineResults, SpringRowsOfThePostFile) {
  solve("elasres.dat");
  const V els = lines("ZEK_SUB1.ELS");
  struct Want {
    int eid;
    double k, f;
  };
  for (const Want& w : {Want{1, 250, 1000}, Want{2, 500, -1000}, Want{3, 1000, 0}}) {
    SCOPED_TRACE(w.eid);
    const int at = find_line(els, cat(fI(w.eid, 8), fI(2, 8)));
    ASSERT_GE(at, 0);
    std::vector<double> v;
    for (int k = at + 1; k <= at + 4; ++k)
      for (size_t j = 0; j + 13 <= els[k].size(); j += 13) v.push_back(std::stod(els[k].substr(j, 13)));
    ASSERT_EQ(v.size(), 24u);
    for (int c = 1; c <= 24; ++c) {
      const double want = c == 4 ? w.k : (c >= 6 && c <= 11) ? w.f : 0.0;
      EXPECT_NEAR(v[c - 1], want, 1e-4) << "column " << c;
    }
  }
}

}  // namespace
