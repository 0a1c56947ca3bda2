// Results of the layered shells TRIA3, SHELL3 and QUAD4 end to end: the
// membrane and bending patch tests, a rotated ply against the stress
// transformation, the simply supported plate against the Navier series,
// the table headings, and the post-processor rows and nodal averages.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/deckgen.h"
#include "tests/support/shellrows.h"
#include "tests/support/zektest.h"

using namespace zektest;

namespace {

// The deck with control lines added after "SOLUTION" (a line of the deck
// that starts as one of them, up to its last word, gives way).
std::string with(std::string deck, const std::string& control) {
  std::istringstream in(control);
  for (std::string line; std::getline(in, line);) {
    const std::string head = line.substr(0, line.rfind(' ') + 1);
    const size_t old = deck.find("\n" + head);
    if (old != std::string::npos) deck.erase(old + 1, deck.find('\n', old + 1) - old);
  }
  const size_t at = deck.find("\n", deck.find("SOLUTION"));
  return deck.insert(at + 1, control);
}


class LayeredShells : public RunDir {
 protected:
  std::vector<std::string> solve(const std::string& deck, int want = 0) { return run_listing("DECK.DAT", deck, want); }
};

// The patch of ten triangles: grid coordinates and connections.
const double PX[9] = {0, 0, .24, .24, 0, .04, .18, .16, .08};
const double PY[9] = {0, 0, 0, .12, .12, .02, .03, .08, .08};
const int PE[11][3] = {{}, {1, 2, 6}, {1, 6, 5}, {2, 3, 7}, {2, 7, 6}, {3, 4, 8},
                       {3, 8, 7}, {4, 1, 5}, {4, 5, 8}, {5, 6, 7}, {5, 7, 8}};

// A basic-axes state (s, s, t) in the axes of element e, whose x axis runs
// from its first grid to its second.
void elementState(int e, double s, double t, double* v) {
  const int a = PE[e][0], b = PE[e][1];
  const double phi = std::atan2(PY[b] - PY[a], PX[b] - PX[a]);
  v[0] = s + t * std::sin(2 * phi);
  v[1] = s - t * std::sin(2 * phi);
  v[2] = t * std::cos(2 * phi);
}


TEST_F(LayeredShells, MembranePatchCarriesTheExactStressInEveryElement) {
  const auto rows = surface_rows(solve(fixture_deck("trimemb.dat")));
  // Ten elements, the centre and three edge middles, three surfaces.
  ASSERT_EQ(rows.size(), 120u);
  std::set<int> seen;
  for (const SurfRow& r : rows) {
    double v[3];
    elementState(r.eid, 1333.3333, 400.0, v);
    ASSERT_EQ(r.v.size(), 4u);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(r.v[i], v[i], 0.006) << r.eid << r.loc << r.surf << i;
    // von Mises of the principal values 1733.33 and 933.33
    EXPECT_NEAR(r.v[3], 1502.59, 0.006);
    seen.insert(r.eid);
  }
  EXPECT_EQ(seen.size(), 10u);
}

// A patch deck of triangles made one of the five QUAD4 elements.
std::string quadPatch(const std::string& tria) {
  std::string d;
  std::istringstream in(tria);
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("CTRIA3", 0) == 0) continue;
    if (line.rfind("PSHELL", 0) == 0)
      d += "CQUAD4  1       1       1       2       6       5\n"
           "CQUAD4  2       1       2       3       7       6\n"
           "CQUAD4  3       1       3       4       8       7\n"
           "CQUAD4  4       1       4       1       5       8\n"
           "CQUAD4  5       1       5       6       7       8\n";
    for (size_t at = line.find("TRIA3"); at != std::string::npos; at = line.find("TRIA3")) line.replace(at, 5, "QUAD4");
    d += line + "\n";
  }
  return d;
}

// The patch tests on QUAD4: the principal stresses of the patch state (in
// any element axes) at the centre, the edge middles and the corners.
TEST_F(LayeredShells, QuadrilateralPatchesHaveThePatchStateEverywhere) {
  struct Case {
    const char* deck;
    const char* control;
    // SIG-MAX, SIG-MIN, TAU-MAX at the bottom and the top surface (the
    // membrane prints its middle surface only, against "top")
    double bot[3], top[3];
    double tol;
  };
  const Case cases[] = {
      {"trimemb.dat", "PARAM QUAD4 3 1\n", {}, {1733.33, 933.33, 400.0}, 0.006},
      {"tribend.dat", "PARAM QUAD4 3 2\nFORMAT 1\n", {0.8667, 0.4667, 0.2}, {-0.4667, -0.8667, 0.2}, 6e-4},
  };
  for (const Case& c : cases)
    for (int planloc : {3, 4}) {
      SCOPED_TRACE(testing::Message() << c.deck << " PLANLOC " << planloc);
      const auto rows = surface_rows(solve(with(quadPatch(fixture_deck(c.deck)), std::string("PARAM QUAD4 2 4\n") + c.control +
                                                                              "PARAM QUAD4 4 " +
                                                                              std::to_string(planloc) + "\n")));
      expect_patch_state_rows(rows, c.bot, c.top, c.tol, planloc);
    }
}

TEST_F(LayeredShells, BendingPatchGivesTheExactSurfaceStresses) {
  const auto rows = surface_rows(solve(with(fixture_deck("tribend.dat"), "FORMAT 1\n")));
  ASSERT_EQ(rows.size(), 80u);  // bottom and top only
  for (const SurfRow& r : rows) {
    const double sign = r.surf == "bot" ? 1.0 : -1.0;
    double v[3];
    elementState(r.eid, sign * 0.66667, sign * 0.2, v);
    ASSERT_EQ(r.v.size(), 4u);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(r.v[i], v[i], 6e-4) << r.eid << r.loc << r.surf << i;
  }
  // Constant moments: no transverse shear, no membrane force.
  const auto l = solve(with(fixture_deck("tribend.dat"), "FORMAT 1\nPARAM TRIA3 2 3\n"));
  int n = 0;
  for (size_t k = 0; k + 1 < l.size(); ++k) {
    if (l[k].find("   elem  ") == std::string::npos) continue;
    const auto a = numeric_words(l[k].substr(26)), b = numeric_words(l[k + 1]);
    ASSERT_EQ(a.size(), 4u);
    ASSERT_EQ(b.size(), 4u);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(a[i], 0.0, 1e-12);
    EXPECT_NEAR(a[3], 0.0, 1e-12);  // Qx
    EXPECT_NEAR(b[3], 0.0, 1e-12);  // Qy
    // Mx = My = D (1 + nu) 1E-3 = 1.1111E-7, printed positive when it
    // compresses the top.
    EXPECT_NEAR((b[0] + b[1]) / 2, 1.1111e-7, 1e-10);
    ++n;
  }
  EXPECT_EQ(n, 40);
}

TEST_F(LayeredShells, OnePlyAtThirtyDegreesCarriesTheRotatedStress) {
  const auto l = solve(fixture_deck("triply.dat"));
  for (const char* row : {"          1     cen      1         75.00       25.00      -43.30     0.386 (3)",
                          "          2     cen      1         75.00       25.00      -43.30     0.386 (3)"})
    EXPECT_TRUE(has_line(l, row)) << row;
  // The same ply in strains, micro-strains under the "(1.E-6)" heading:
  // e = S sigma with E1 1E4, E2 5E3, nu12 0.3, G12 2E3.
  const auto s = solve(with(fixture_deck("triply.dat"), "PARAM TRIA3 2 9\n"));
  const int h = find_line(s, "C T R I A 3  LAYERED COMPOSITE STRAINS (1.E-6) - L.case :       1");
  ASSERT_GE(h, 0);
  const double e1 = (75.0 - 0.3 * 25.0) / 1e4, e2 = 25.0 / 5e3 - 0.3 * 75.0 / 1e4, g12 = -43.30127 / 2e3;
  int n = 0;
  for (int k = h; k < static_cast<int>(s.size()); ++k) {
    if (s[k].find("     cen      1") == std::string::npos) continue;
    const auto v = numeric_words(s[k].substr(28, 36));
    ASSERT_EQ(v.size(), 3u) << s[k];
    EXPECT_NEAR(v[0], e1 * 1e6, 0.5);
    EXPECT_NEAR(v[1], e2 * 1e6, 0.5);
    EXPECT_NEAR(v[2], g12 * 1e6, 0.5);
    EXPECT_NE(s[k].find("     0.386 (3)"), std::string::npos) << s[k];
    ++n;
  }
  EXPECT_EQ(n, 2);
}

// Quarter of a simply supported square plate of side 2 (the centre at
// grid (1, 1)) under the uniform pressure 1E-4, t = 1E-4, E = 1.7472E7,
// nu = 0.3 (D = 1.6E-6); n x n squares, each two TRIA3 or one QUAD4.
std::string plate(int n, bool quads) {
  auto field = [](const std::string& s) { return (s + std::string(8, ' ')).substr(0, 8); };
  auto num = [](double v) {
    std::string s = std::to_string(v);
    return s.substr(0, 8);
  };
  const std::string type = quads ? "QUAD4" : "TRIA3";
  std::string d = "VERSION 7.24\nTITLE Simply supported plate\nSOLUTION 1\nFORMAT 1\nSTRESS " + type +
                  " ALL\nPARAM " + type + " 2 3\nPARAM " + type + " 4 4\nBEGIN BULK\n";
  auto id = [n](int i, int j) { return j * (n + 1) + i + 1; };
  for (int j = 0; j <= n; ++j)
    for (int i = 0; i <= n; ++i) {
      const std::string ps = quarter_plate_constraints(i, j, n);
      d += field("GRID") + field(std::to_string(id(i, j))) + field("") + field(num(double(i) / n)) +
           field(num(double(j) / n)) + field("0.") + field("") + ps + "\n";
    }
  int e = 1;
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < n; ++i) {
      const std::string a = std::to_string(id(i, j)), b = std::to_string(id(i + 1, j)),
                        c = std::to_string(id(i + 1, j + 1)), f = std::to_string(id(i, j + 1));
      if (quads) {
        d += field("CQUAD4") + field(std::to_string(e++)) + field("1") + field(a) + field(b) + field(c) + field(f) +
             "\n";
      } else {
        d += field("CTRIA3") + field(std::to_string(e++)) + field("1") + field(a) + field(b) + field(c) + "\n";
        d += field("CTRIA3") + field(std::to_string(e++)) + field("1") + field(a) + field(c) + field(f) + "\n";
      }
    }
  d += "PSHELL  1       1       1.E-4   1\n+               5\n";
  d += "MAT1    1       1.7472E7        0.3     1.\n";
  d += "QPRESS  1       5               1.E-4\nENDDATA\n";
  return d;
}

// Navier series of the centre moment Mx = My of the square plate of side a.
double navierCentreMoment(double q, double a, double nu) {
  double m = 0.0;
  for (int i = 1; i < 400; i += 2)
    for (int j = 1; j < 400; j += 2) {
      const double s = ((i + j) / 2 - 1) % 2 == 0 ? 1.0 : -1.0;
      const double ii = double(i) * i, jj = double(j) * j;
      m += s * (ii + nu * jj) / (double(i) * j * (ii + jj) * (ii + jj));
    }
  return 16.0 * q * a * a / std::pow(M_PI, 4) * m;
}

TEST_F(LayeredShells, SimplySupportedPlateHasTheNavierCentreMoments) {
  const double navier = navierCentreMoment(1e-4, 2.0, 0.3);
  ASSERT_NEAR(navier, 0.0479 * 4e-4, 0.0001 * 4e-4);
  for (bool quads : {false, true}) {
    SCOPED_TRACE(quads ? "QUAD4" : "TRIA3");
    const int n = 8, centre = (n + 1) * (n + 1);
    const auto l = solve(plate(n, quads));
    // The corner rows at the centre grid: the plate bulges upward, so its
    // moments stretch the top and print negative.
    int rows = 0;
    for (size_t k = 0; k + 1 < l.size(); ++k) {
      const auto a = numeric_words(l[k]);
      if (a.size() != 6 || a[1] != centre || l[k].find("elem") == std::string::npos) continue;
      const auto b = numeric_words(l[k + 1]);
      ASSERT_EQ(b.size(), 4u);
      EXPECT_NEAR(-b[0], navier, 0.02 * navier);
      EXPECT_NEAR(-b[1], navier, 0.02 * navier);
      ++rows;
    }
    EXPECT_EQ(rows, quads ? 1 : 2);
  }
}

// Title line and column lines of every table kind in both number forms.
TEST_F(LayeredShells, HeadingsOfEveryTableKind) {
  struct Case {
    int kind, format;
    const char* title;
    const char* col1;
    const char* col2;
  };
  const std::string c1 = "    Element   Plane", c2 = "         ID     LOC";
  const Case cases[] = {
      {1, 0, "                 C T R I A 3  ELEMENT STRESSES - L.case :       1",
       "  Surface       - Stresses in element coordinate system -",
       "    LOC         SIG-X       SIG-Y      TAU-XY   VON MISES"},
      {2, 0, "             C T R I A 3  ELEMENT STRAINS (1.E-6) - L.case :       1",
       "  Surface       - Strains in element coordinate system -",
       "    LOC         EPS-X       EPS-Y    SHEAR-XY   VON MISES"},
      {2, 1, "                 C T R I A 3  ELEMENT STRAINS - L.case :       1",
       "  Surface       - Strains in element coordinate system -",
       "    LOC         EPS-X       EPS-Y    SHEAR-XY   VON MISES"},
      {3, 0, "              C T R I A 3  UNIT FORCES AND MOMENTS - L.case :       1",
       "    Ref        - Membrane, Bending and Transverse Shear -",
       "    SYS         NX/MX       NY/MY     NXY/MXY       QX/QY"},
      {4, 0, "                 C T R I A 3  ELEMENT STRESSES - L.case :       1",
       "  Surface       - Principal stresses in element system -",
       "    LOC       SIG-MAX     SIG-MIN     TAU-MAX       ANGLE"},
      {5, 0, "             C T R I A 3  ELEMENT STRAINS (1.E-6) - L.case :       1",
       "  Surface       - Principal strains in element system -",
       "    LOC       EPS-MAX     EPS-MIN   SHEAR-MAX       ANGLE"},
      {5, 1, "                 C T R I A 3  ELEMENT STRAINS - L.case :       1",
       "  Surface       - Principal strains in element system -",
       "    LOC       EPS-MAX     EPS-MIN   SHEAR-MAX       ANGLE"},
      {6, 0, "              C T R I A 3  UNIT FORCES AND MOMENTS - L.case :       1",
       "    Ref         - Principal membrane forces -      Princ.",
       "    SYS         N-MAX       N-MIN     NXY-MAX       ANGLE"},
      {7, 0, "              C T R I A 3  UNIT FORCES AND MOMENTS - L.case :       1",
       "    Ref         - Principal bending moments -      Princ.",
       "    SYS         M-MAX       M-MIN     MXY-MAX       ANGLE"},
      {8, 0, "            C T R I A 3  LAYERED COMPOSITE STRESSES - L.case :       1",
       "    Ply       - Fibre system, listing from bottom surface -",
       "     ID         SIG-1       SIG-2      TAU-12     PLY M.S."},
      {9, 0, "        C T R I A 3  LAYERED COMPOSITE STRAINS (1.E-6) - L.case :       1",
       "    Ply       - Fibre system, listing from bottom surface -",
       "     ID         EPS-1       EPS-2    SHEAR-12     PLY M.S."},
      {9, 1, "             C T R I A 3  LAYERED COMPOSITE STRAINS - L.case :       1",
       "    Ply       - Fibre system, listing from bottom surface -",
       "     ID         EPS-1       EPS-2    SHEAR-12     PLY M.S."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << c.kind << " format " << c.format);
    const auto l = solve(with(fixture_deck("triply.dat"), "PARAM TRIA3 2 " + std::to_string(c.kind) + "\nFORMAT " +
                                                        std::to_string(c.format) + "\n"));
    const int t = find_line(l, "C T R I A 3  ");
    ASSERT_GE(t, 0);
    EXPECT_EQ(l[t], c.title);
    const std::string title = std::string(c.title).substr(std::string(c.title).find('C'));
    EXPECT_EQ(l[t + 1], std::string(l[t].size() - title.size(), ' ') + std::string(title.size(), '-'));
    EXPECT_EQ(l[t + 2], "");
    EXPECT_EQ(l[t + 3], "");
    EXPECT_EQ(l[t + 4], c1 + c.col1);
    EXPECT_EQ(l[t + 5], c2 + c.col2);
    EXPECT_EQ(l[t + 6], "");
    // Every kind prints the two elements of the ply deck.
    EXPECT_GE(find_line(l, "          2     cen", t), 0);
  }
}

TEST_F(LayeredShells, Shell3PrintsItsOwnTitlesOneColumnEarlier) {
  std::string d = fixture_deck("triply.dat");
  for (const char* from : {"CTRIA3  ", "TRIA3 "}) {
    const std::string to = std::string(from) == "CTRIA3  " ? "CSHELL3 " : "SHELL3 ";
    for (size_t at = d.find(from); at != std::string::npos; at = d.find(from, at + to.size()))
      d.replace(at, std::string(from).size(), to);
  }
  const auto l = solve(d);
  const std::string title = "C S H E L L 3  LAYERED COMPOSITE STRESSES - L.case :       1";
  EXPECT_TRUE(has_line(l, std::string(11, ' ') + title));
  EXPECT_TRUE(has_line(l, std::string(11, ' ') + std::string(title.size(), '-')));
  EXPECT_TRUE(has_line(l, "          1     cen      1         75.00       25.00      -43.30     0.386 (3)"));
  EXPECT_LT(find_line(l, "C T R I A 3"), 0);
}

TEST_F(LayeredShells, PatchFeedsTheNodalAveragesAndTheElementRows) {
  solve(with(fixture_deck("trimemb.dat"), "PATRAN STRESS ON FORCE ON\n"));
  // Nodal averages in basic axes: every element's corners carried out of
  // its own axes give the patch state on all three surfaces.
  const auto g = patran_nodal_values(read("ZEK_SUB0.NOD"));
  ASSERT_EQ(g.size(), 8u);
  for (const auto& [label, v] : g) {
    ASSERT_EQ(v.size(), 41u) << label;
    for (int s = 0; s < 3; ++s) {
      const double* t = &v[23 + 6 * s];
      EXPECT_NEAR(t[0], 1333.333, 0.001) << label << " " << s;
      EXPECT_NEAR(t[1], 1333.333, 0.001) << label << " " << s;
      EXPECT_NEAR(t[2], 0.0, 0.001) << label << " " << s;
      EXPECT_NEAR(t[3], 400.0, 0.001) << label << " " << s;
    }
  }
  // Element rows: id and shape 3, then 24 values from the centre.
  const auto els = crlf_lines(read("ZEK_SUB0.ELS"));
  const int at = find_line(els, "       1       3");
  ASSERT_GE(at, 0);
  std::vector<double> v;
  for (int k = 1; k <= 4; ++k)
    for (size_t p = 0; p + 13 <= els[at + k].size(); p += 13) v.push_back(std::stod(els[at + k].substr(p, 13)));
  ASSERT_EQ(v.size(), 24u);
  const double want[24] = {1502.59, 0, 0, 0.001, 0, 1.333333, 1.333333, 0.4, 0, 0, 0, 0, 0,
                           1733.333, 933.333, 1333.333, 1333.333, 400, 1333.333, 1333.333, 400,
                           1333.333, 1333.333, 400};
  for (int k = 0; k < 24; ++k) EXPECT_NEAR(v[k], want[k], 1e-3 * std::max(1.0, std::abs(want[k]))) << k + 1;
}

TEST_F(LayeredShells, LocationsAndSurfacesOfTheOptions) {
  struct Case {
    int planloc, thruloc;
    std::vector<std::pair<std::string, std::string>> rows;  // element 1, grids 1 2 6
  };
  const Case cases[] = {
      {1, 1, {{"     cen", "mid"}}},
      {2, 2, {{"     i-j", "bot"}, {"     i-j", "top"}, {"     j-k", "bot"}, {"     j-k", "top"},
              {"     k-i", "bot"}, {"     k-i", "top"}}},
      {3, 3, {{"     cen", "bot"}, {"     cen", "mid"}, {"     cen", "top"}, {"     i-j", "bot"},
              {"     i-j", "mid"}, {"     i-j", "top"}, {"     j-k", "bot"}, {"     j-k", "mid"},
              {"     j-k", "top"}, {"     k-i", "bot"}, {"     k-i", "mid"}, {"     k-i", "top"}}},
      {4, 1, {{"       1", "mid"}, {"       2", "mid"}, {"       6", "mid"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "PLANLOC " << c.planloc << " THRULOC " << c.thruloc);
    const auto all = surface_rows(solve(with(fixture_deck("trimemb.dat"), "PARAM TRIA3 3 " + std::to_string(c.thruloc) +
                                                                       "\nPARAM TRIA3 4 " +
                                                                       std::to_string(c.planloc) + "\n")));
    std::vector<std::pair<std::string, std::string>> got;
    for (const SurfRow& r : all)
      if (r.eid == 1) got.push_back({r.loc, r.surf});
    EXPECT_EQ(got, c.rows);
    EXPECT_EQ(all.size(), 10 * c.rows.size());
  }
}

TEST_F(LayeredShells, NumberFormOfTheRows) {
  struct Case {
    const char* control;
    const char* row;  // element 1, centre, bottom
  };
  const Case cases[] = {
      // strains in micro-strains, equivalent strain sqrt(7/9) 1E-3
      {"PARAM TRIA3 2 2\n", "          1     cen    bot         1000.       1000.       1000.        882."},
      {"PARAM TRIA3 2 2\nFORMAT 1\n", "          1     cen    bot     1.000E-03   1.000E-03   1.000E-03   8.819E-04"},
      {"PARAM TRIA3 2 1\n", "          1     cen    bot       1333.33     1333.33      400.00     1502.59"},
      // principal stresses: the angle of the larger from x is 45 degrees
      {"PARAM TRIA3 2 4\n", "          1     cen    bot       1733.33      933.33      400.00      45.000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.control);
    EXPECT_TRUE(has_line(solve(with(fixture_deck("trimemb.dat"), c.control)), c.row));
  }
  // A stiffer patch: stresses beyond 9999999.99 switch the row to the
  // exponent form.
  std::string d = fixture_deck("trimemb.dat");
  d.replace(d.find("1.E6"), 4, "1.E12");
  EXPECT_TRUE(has_line(solve(d), "          1     cen    bot     1.333E+09   1.333E+09   4.000E+08   1.503E+09"));
}

TEST_F(LayeredShells, ReferenceSystemOfTheUnitForces) {
  for (const char* deck : {"trimemb.dat", "triply.dat"}) {
    SCOPED_TRACE(deck);
    const bool laminate = std::string(deck) == "triply.dat";
    const auto l = solve(with(fixture_deck(deck), "PARAM TRIA3 2 3\nPARAM TRIA3 4 1\nPARAM TRIA3 5 2\n"));
    EXPECT_GE(find_line(l, laminate ? "          1     cen   0-90  " : "          1     cen   elem  "), 0);
    EXPECT_LT(find_line(l, laminate ? "   elem  " : "   0-90  "), 0);
  }
}

TEST_F(LayeredShells, LongTablesRepeatTheirHeadingOnEveryPage) {
  const auto l = solve(plate(8, false));
  const std::string title = "              C T R I A 3  UNIT FORCES AND MOMENTS - L.case :       1";
  int pages = 0;
  for (int k = find_line(l, title); k >= 0; k = find_line(l, title, k + 1)) {
    ++pages;
    EXPECT_EQ(l[k + 1], std::string(14, ' ') + std::string(title.size() - 14, '-'));
    EXPECT_EQ(l[k + 4], "    Element   Plane    Ref        - Membrane, Bending and Transverse Shear -");
    // a two-line row never splits over a page
    const auto a = numeric_words(l[k + 7]), b = numeric_words(l[k + 8]);
    EXPECT_EQ(a.size(), 6u) << l[k + 7];
    EXPECT_EQ(b.size(), 4u) << l[k + 8];
  }
  // 128 elements of three corner rows, 40 rows to a page at most
  EXPECT_GE(pages, 128 * 3 / 40);
}

TEST_F(LayeredShells, LaminateFeedsItsIndexAndMarginToTheNodalAverages) {
  solve(with(fixture_deck("triply.dat"), "PATRAN STRESS ON FORCE ON\n"));
  // Tsai-Hill (75/300)^2 - 75 25/300^2 + (25/50)^2 + (43.30/60)^2 = 0.8125,
  // margin 60/43.30 - 1.
  const double fi = 0.8125, ms = 60.0 / (25.0 * std::sqrt(3.0)) - 1.0;
  const auto g = patran_nodal_values(read("ZEK_SUB1.NOD"));
  ASSERT_EQ(g.size(), 4u);
  for (const auto& [label, v] : g) {
    ASSERT_EQ(v.size(), 41u);
    EXPECT_NEAR(v[1], fi, 1e-6) << label;
    EXPECT_NEAR(v[2], ms, 1e-6) << label;
    // the uniaxial stress in basic axes on every surface, from both
    // elements whatever their axes
    for (int s = 0; s < 3; ++s)
      for (int i = 0; i < 6; ++i) EXPECT_NEAR(v[23 + 6 * s + i], i == 0 ? 100.0 : 0.0, 1e-9) << label << " " << s;
  }
  const auto els = crlf_lines(read("ZEK_SUB1.ELS"));
  for (const char* head : {"       1       3", "       2       3"}) {
    const int at = find_line(els, head);
    ASSERT_GE(at, 0) << head;
    EXPECT_NEAR(std::stod(els[at + 1].substr(13, 13)), fi, 1e-6);
    EXPECT_NEAR(std::stod(els[at + 1].substr(26, 13)), ms, 1e-6);
    EXPECT_NEAR(std::stod(els[at + 1].substr(39, 13)), 1.0, 1e-9);  // thickness
  }
}

// The membrane between two walls heated by 100 (alpha 1.2E-5, E 2.1E5,
// nu 0.3, t 0.1): the forces come from the mechanical strains, Nx =
// -alpha E dT t = -25.2, the surface strains are the total ones, ex = 0
// and ey = alpha dT (1 + nu) = 1560E-6, equivalent strain 2/3 of ey.
TEST_F(LayeredShells, HeatedMembraneCarriesTheMechanicalForceAndTheTotalStrain) {
  struct Case {
    const char* control;
    std::vector<std::string> rows;
  };
  const Case cases[] = {
      {"PARAM TRIA3 2 3\n",
       {"          1     cen   elem        -25.20        0.00        0.00        0.00",
        "                                    0.00        0.00        0.00        0.00"}},
      {"PARAM TRIA3 2 2\n",
       {"          1     cen    bot            0.       1560.          0.       1040.",
        "                       top            0.       1560.          0.       1040."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.control);
    const auto l = solve(with(fixture_deck("shellheat.dat"), std::string("STRESS TRIA3 ALL\n") + c.control));
    const int at = find_line(l, c.rows[0]);
    ASSERT_GE(at, 0);
    EXPECT_EQ(l[at], c.rows[0]);
    EXPECT_EQ(l[at + 1], c.rows[1]);
  }
}

// The bending patch made a laminate of two plies of 0.0005, 0 and 90
// degrees, of an isotropic material (E 1E6, nu 0.25, G 4E5): at the ply
// middles z = -+0.00025 the stresses are sx = sy = +-0.3333, txy = +-0.1
// (element 1's axes are the basic axes); the 90-degree ply turns them
// into its fibre axes, s1 = sy, t12 = -txy.  No allowables: margin 5.
TEST_F(LayeredShells, TwoPlyLaminateInBendingGivesEachPlyItsStress) {
  std::string d = with(fixture_deck("tribend.dat"), "PARAM TRIA3 2 8\nFORMAT 1\n");
  d.replace(d.find("PSHELL"), d.find("ENDDATA") - d.find("PSHELL"),
            "LAYERS  1\n"
            "+       1       .0005   0.      1       1       .0005   90.     1\n"
            "MAT2    1       1.E6    1.E6    0.25    4.E5    4.E5    4.E5    0.\n");
  const auto l = solve(d);
  for (const char* loc : {"     cen", "     i-j", "     j-k", "     k-i"}) {
    EXPECT_TRUE(has_line(l, std::string("          1") + loc + "      1     3.333E-01   3.333E-01   1.000E-01     5.000 (1)"))
        << loc;
    EXPECT_TRUE(has_line(l, std::string("          1") + loc + "      2    -3.333E-01  -3.333E-01   1.000E-01     5.000 (1)"))
        << loc;
  }
}

// The listing selection: a range prints its elements only, a range that
// holds none still starts the table on a new page with its heading; the
// element rows of the post file are written for every element.
TEST_F(LayeredShells, PrintRangeSelectsTheRowsAndNotThePostFile) {
  struct Case {
    const char* range;
    std::set<int> printed;
  };
  const Case cases[] = {{"RANGE 3 4", {3, 4}}, {"RANGE 50 60", {}}, {"ALL", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.range);
    std::string d = fixture_deck("trimemb.dat");
    d.erase(d.find("STRESS TRIA3 ALL\n"), 17);
    const auto l = solve(with(d, std::string("STRESS TRIA3 ") + c.range +
                                                         "\nPARAM TRIA3 3 1\nPARAM TRIA3 4 1\nPATRAN FORCE ON\n"));
    const int t = find_line(l, "C T R I A 3  ELEMENT STRESSES - L.case :       0");
    ASSERT_GE(t, 8);
    EXPECT_EQ(l[t - 8].substr(0, 1), "\f") << "the table starts a page";
    std::set<int> printed;
    for (const SurfRow& r : surface_rows(l)) printed.insert(r.eid);
    EXPECT_EQ(printed, c.printed);
    const auto els = crlf_lines(read("ZEK_SUB0.ELS"));
    for (int e = 1; e <= 10; ++e) {
      std::string head = "       " + std::to_string(e) + "       3";
      head = head.substr(head.size() - 16);
      EXPECT_GE(find_line(els, head), 0) << e;
    }
  }
}

}  // namespace
