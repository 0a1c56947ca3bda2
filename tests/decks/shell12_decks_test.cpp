// SHELL1 and SHELL2 shells end to end against closed forms and against
// TRIA3: the three-grid elements on the TRIA3 patch decks, the membrane and
// bending patch tests of triangles and quadrilaterals, the simply
// supported plate under pressure, the buckling of a simply supported
// square plate, and the input errors of the generators.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "common/STOP.h"
#include "tests/support/deckgen.h"
#include "tests/support/zektest.h"

using namespace zektest;

namespace {

const std::string TRANS = "NODAL TRANSLATIONS - L.case :";
const std::string ROTS = "NODAL ROTATIONS - L.case :";

std::string num(double v) {
  char b[32];
  std::snprintf(b, sizeof b, "%#.7g", v);
  return std::string(b).substr(0, 8);
}

std::string source(const std::string& name) {
  std::ifstream in(std::string(ZEK_SOURCE_DIR) + "/tests/decks/" + name);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// A TRIA3 patch deck made of `card` elements, displacements asked for.
std::string patch(const std::string& tria, const std::string& card, bool quads, const std::string& control = "") {
  return shell_patch_deck(tria, card, quads, "DISPLACE ALL\nFORMAT 1\n" + control);
}

class Shell12Decks : public RunDir {
 protected:
  std::vector<std::string> solve(const std::string& name, const std::string& deck, int want = 0) {
    write(name + ".DAT", deck);
    const RunResult r = run({name + ".DAT"});
    EXPECT_EQ(r.status, want) << r.console;
    console = r.console;
    return shown(read(name + ".REZ"));
  }
  std::string console;
};

// Grid coordinates of the patch decks.
constexpr double PX[9] = {0, 0.0, 0.24, 0.24, 0.0, 0.04, 0.18, 0.16, 0.08};
constexpr double PY[9] = {0, 0.0, 0.0, 0.12, 0.12, 0.02, 0.03, 0.08, 0.08};

}  // namespace

TEST_F(Shell12Decks, ThreeGridElementsReproduceTheTria3Displacements) {
  // The same ten triangles as TRIA3, SHELL1 and SHELL2 elements, in both
  // patch states: every inner grid moves as under TRIA3 (same triangle,
  // same section), to rounding.
  for (const char* deck : {"trimemb.dat", "tribend.dat"}) {
    const auto ref = solve("REF", patch(source(deck), "CTRIA3", false));
    for (const char* card : {"CSHELL1", "CSHELL2"}) {
      SCOPED_TRACE(testing::Message() << deck << " " << card);
      const auto l = solve("SH", patch(source(deck), card, false));
      for (int g = 5; g <= 8; ++g)
        for (const std::string& h : {TRANS, ROTS}) {
          const auto a = node_values(ref, h, g), b = node_values(l, h, g);
          ASSERT_EQ(a.size(), 3u) << g;
          ASSERT_EQ(b.size(), 3u) << g;
          for (int i = 0; i < 3; ++i) EXPECT_NEAR(b[i], a[i], 1e-5 * std::fabs(a[i]) + 1e-10) << h << g;
        }
    }
  }
}

TEST_F(Shell12Decks, PatchTestsMoveTheInnerGridsAsTheExactFields) {
  // Membrane: u = 1E-3 (x + y/2), v = 1E-3 (y + x/2).  Bending: w = 1E-3
  // (x^2 + xy + y^2)/2, tx = dw/dy, ty = -dw/dx.  Triangles and the five
  // quadrilaterals, SHELL2 with and without incompatible modes.
  struct Case {
    const char* card;
    bool quads;
    const char* control;
  } cases[] = {{"CSHELL1", false, ""},
               {"CSHELL1", true, ""},
               {"CSHELL2", false, ""},
               {"CSHELL2", true, ""},
               {"CSHELL2", true, "PARAM SHELL2 5 2\n"},
               {"CSHELL2", true, "PARAM SHELL2 6 3\n"}};
  for (const Case& c : cases)
    for (int bending : {0, 1}) {
      SCOPED_TRACE(testing::Message() << c.card << (c.quads ? " quads " : " triangles ") << c.control
                                      << (bending ? "bending" : "membrane"));
      const auto l = solve("PATCH", patch(source(bending ? "tribend.dat" : "trimemb.dat"), c.card, c.quads, c.control));
      for (int g = 5; g <= 8; ++g) {
        const double x = PX[g], y = PY[g];
        const auto t = node_values(l, TRANS, g), r = node_values(l, ROTS, g);
        ASSERT_EQ(t.size(), 3u) << g;
        ASSERT_EQ(r.size(), 3u) << g;
        if (!bending) {
          EXPECT_NEAR(t[0], 1e-3 * (x + y / 2), 1e-9) << g;
          EXPECT_NEAR(t[1], 1e-3 * (y + x / 2), 1e-9) << g;
        } else {
          EXPECT_NEAR(t[2], 1e-3 * (x * x + x * y + y * y) / 2, 1e-10) << g;
          EXPECT_NEAR(r[0], 1e-3 * (x / 2 + y), 1e-9) << g;
          EXPECT_NEAR(r[1], -1e-3 * (x + y / 2), 1e-9) << g;
        }
      }
    }
}

namespace {

// Quarter of a simply supported square plate of side 2 (x, y in 0..1, the
// centre at (1, 1)) in n x n squares, each one quadrilateral or two
// triangles of `card`, under the pressure q = 1E-4 of its property: t =
// 1E-4, E = 1.7472E7, nu = 0.3, so that q a^4 / D = 1000 and the centre
// deflects 4.062.  SOL 2 asks for the lowest modes, the plate of unit
// density.
std::string pressed_plate(const std::string& card, bool triangles, int n, int sol, const std::string& control = "") {
  std::string d = "VERSION 7.24\nTITLE Simply supported plate, quarter\nSOLUTION " + std::to_string(sol) +
                  (sol == 2 ? "\nMODES 3" : "\nDISPLACE ALL") + "\n" + control + "BEGIN BULK\n";
  auto id = [n](int i, int j) { return std::to_string(j * (n + 1) + i + 1); };
  for (int j = 0; j <= n; ++j)
    for (int i = 0; i <= n; ++i)
      d += zektest::card({"GRID", id(i, j), "", num(double(i) / n), num(double(j) / n), "0.", "",
                          quarter_plate_constraints(i, j, n)});
  int e = 1;
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < n; ++i) {
      const std::string a = id(i, j), b = id(i + 1, j), c = id(i + 1, j + 1), q = id(i, j + 1);
      if (triangles) {
        d += zektest::card({card, std::to_string(e++), "1", a, b, c});
        d += zektest::card({card, std::to_string(e++), "1", a, c, q});
      } else {
        d += zektest::card({card, std::to_string(e++), "1", a, b, c, q});
      }
    }
  d += "PSHELL  1       1       1.E-4   1\n+               5\n";
  d += "MAT1    1       1.7472E7        0.3     1.\n";
  d += "QPRESS  1       5               1.E-4\nENDDATA\n";
  return d;
}

// The first frequency of a modes listing; 0 when there is none.
double first_frequency(const std::vector<std::string>& l) {
  const int k = find_line(l, "MODE      FREQUENCY     MODAL MASS");
  if (k < 0) return 0.0;
  std::istringstream in(l[k + 2]);
  int mode = 0;
  double f = 0;
  return in >> mode >> f && mode == 1 ? f : 0.0;
}

}  // namespace

TEST_F(Shell12Decks, SimplySupportedPlateDeflectsAndVibratesAsTheClosedForms) {
  // Centre deflection 4.062 within 2 % on 4 x 4 and 1 % on 8 x 8 cells
  // (the SHELL1 quadrilateral, four facets meeting at the centre, 3 % on
  // 4 x 4: it converges from below at second order, which the error ratio
  // checks); f11 = (pi^2 2 / a^2) sqrt(D / (rho t)) / (2 pi), a = 2,
  // D / (rho t) = 0.016, within 2 % on 8 x 8.
  const double closed = 4.062, f11 = M_PI * M_PI * 2 / 4 * std::sqrt(0.016) / (2 * M_PI);
  struct Case {
    const char* card;
    bool triangles;
    const char* control;
    double tol4;
  } cases[] = {{"CSHELL1", false, "", 0.03},
               {"CSHELL1", true, "", 0.02},
               {"CSHELL2", false, "", 0.02},
               {"CSHELL2", false, "PARAM SHELL2 6 3\n", 0.02},
               {"CSHELL2", true, "", 0.02}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.card << (c.triangles ? " triangles " : " quads ") << c.control);
    double err[2] = {};
    for (int n : {4, 8}) {
      const auto l = solve("PLATE", pressed_plate(c.card, c.triangles, n, 1, c.control));
      const auto v = node_values(l, TRANS, (n + 1) * (n + 1));
      ASSERT_EQ(v.size(), 3u) << n;
      EXPECT_NEAR(v[2], closed, (n == 4 ? c.tol4 : 0.01) * closed) << n;
      err[n / 8] = std::fabs(v[2] - closed);
    }
    if (c.tol4 > 0.02) EXPECT_LT(err[1], err[0] / 3.0);
    const double f = first_frequency(solve("MODES", pressed_plate(c.card, c.triangles, 8, 2, c.control)));
    EXPECT_NEAR(f, f11, 0.02 * f11);
  }
}

namespace {

// One quadrilateral on three held corners, loaded at the fourth.
std::string held_quad(const std::string& card, const std::string& mat, const std::string& more = "") {
  return "VERSION 7.24\nTITLE One shell\nSOLUTION 1\nBEGIN BULK\n"
         "GRID    1               0.      0.      0.              123456\n"
         "GRID    2               1.      0.      0.              123456\n"
         "GRID    3               1.      1.      0.\n"
         "GRID    4               0.      1.      0.              123456\n" +
         card + std::string(8 - card.size(), ' ') + "1       1       1       2       3       4\n" +
         "PSHELL  1       1       0.1     1\n" + mat + "FORCE   1       3               1.      0.      0.      1.\n" + more +
         "ENDDATA\n";
}

}  // namespace

TEST_F(Shell12Decks, AQuadrilateralWithoutStiffnessAtItsCentreIsAnInputError) {
  // A material of no stiffness leaves the SHELL1 centre nothing to be
  // condensed against: the run ends on the message, not on a division.
  solve("ZERO", held_quad("CSHELL1", "MAT1    1       0.      0.      0.3\n"), zek::EXIT_ERROR);
  EXPECT_TRUE(has_line(shown(console), "ERROR : SHELL1 element No :       1 has no stiffness at its centre (zero pivot)"))
      << console;
}

TEST_F(Shell12Decks, TemperatureLoadsTheseElementsDoNotTakeAreNamed) {
  for (const char* card : {"CSHELL1", "CSHELL2"}) {
    const auto l = solve("TEMP", held_quad(card, "MAT1    1       2.1E5           0.3             1.E-5   20.\n",
                                            "TEMP    1       3       120.\n"));
    const std::string name = std::string(card).substr(1);
    EXPECT_TRUE(has_line(shown(console), "WARNING : Temperature loads are not applied to " + name + " elements"))
        << console;
  }
}

TEST_F(Shell12Decks, TrianglesAfterQuadrilateralsKeepTheMembranePatch) {
  // The five-quadrilateral patch with its middle element as two triangles
  // behind the quadrilaterals: each element counts its own grids.
  for (const char* card : {"CSHELL1", "CSHELL2"}) {
    std::string d = patch(source("trimemb.dat"), card, true);
    const std::string q5 = zektest::card({card, "5", "1", "5", "6", "7", "8"});
    d.replace(d.find(q5), q5.size(),
              zektest::card({card, "5", "1", "5", "6", "7"}) + zektest::card({card, "6", "1", "5", "7", "8"}));
    const auto l = solve("MIXED", d);
    for (int g = 5; g <= 8; ++g) {
      const auto t = node_values(l, TRANS, g);
      ASSERT_EQ(t.size(), 3u) << card << g;
      EXPECT_NEAR(t[0], 1e-3 * (PX[g] + PY[g] / 2), 1e-9) << card << g;
      EXPECT_NEAR(t[1], 1e-3 * (PY[g] + PX[g] / 2), 1e-9) << card << g;
    }
  }
}

TEST_F(Shell12Decks, ResultsOfAGroupAfterShell2FindTheirOwnRecords) {
  // SHELL2 quadrilaterals and two TRIA3 triangles in the middle of the
  // membrane patch: the TRIA3 results come after both SHELL2 records of
  // every element and give the patch stress, von Mises sqrt(sx^2 + sy^2 -
  // sx sy + 3 txy^2) = 1502.6 for sx = sy = 1333.33, txy = 400, on both
  // surfaces of both triangles.
  std::string d = patch(source("trimemb.dat"), "CSHELL2", true, "STRESS TRIA3 ALL\n");
  const std::string q5 = zektest::card({"CSHELL2", "5", "1", "5", "6", "7", "8"});
  d.replace(d.find(q5), q5.size(),
            zektest::card({"CTRIA3", "5", "1", "5", "6", "7"}) + zektest::card({"CTRIA3", "6", "1", "5", "7", "8"}));
  const auto l = solve("AFTER", d);
  const int h = find_line(l, "C T R I A 3  ELEMENT STRESSES");
  ASSERT_GE(h, 0) << console;
  int rows = 0;
  for (int k = h; k < static_cast<int>(l.size()) && k < h + 12; ++k)
    if (l[k].find("bot") != std::string::npos || l[k].find("top") != std::string::npos) {
      const auto v = line_numbers(l[k], 26);
      ASSERT_GE(v.size(), 4u) << l[k];
      EXPECT_NEAR(v[3], 1502.6, 0.6) << l[k];
      ++rows;
    }
  EXPECT_EQ(rows, 4);
}
