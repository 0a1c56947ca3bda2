// QUAD4 shells end to end against closed forms: the straight cantilever in
// extension and out of plane, the simply supported square plate under
// pressure and in its first mode, and the Scordelis-Lo roof.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>

#include "common/EDIT.h"
#include "common/STOP.h"
#include "tests/support/deckgen.h"
#include "tests/support/zektest.h"

using namespace zektest;

namespace {

const char* const TRANS = "NODAL TRANSLATIONS - L.case :       ";

std::string quad(int e, int a, int b, int c, int d) {
  return card({"CQUAD4", std::to_string(e), "1", std::to_string(a), std::to_string(b), std::to_string(c),
               std::to_string(d)});
}

// Quarter of a simply supported square plate of side 2 (x, y in 0..1, the
// centre at (1, 1)) in n x n squares, under a uniform pressure q = 1E-4
// from the set of its property: t = 1E-4, E = 1.7472E7, nu = 0.3, so that
// q a^4 / D = 1000 and the centre deflects 4.062.  The edges x = 0 and
// y = 0 are supported, x = 1 and y = 1 are lines of symmetry.  SOL 2 asks
// for the lowest modes, the plate of unit density.
std::string plate(int n, int sol = 1) {
  std::string d = "VERSION 7.24\nTITLE Simply supported plate of QUAD4, quarter\nSOLUTION " + std::to_string(sol) +
                  (sol == 2 ? "\nMODES 3" : "\nDISPLACE ALL") + "\nECHO ELEM ON\nBEGIN BULK\n";
  auto id = [n](int i, int j) { return j * (n + 1) + i + 1; };
  for (int j = 0; j <= n; ++j)
    for (int i = 0; i <= n; ++i) {
      const std::string ps = quarter_plate_constraints(i, j, n);
      d += grid_card(id(i, j), double(i) / n, double(j) / n, 0.0, ps);
    }
  int e = 1;
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < n; ++i) d += quad(e++, id(i, j), id(i + 1, j), id(i + 1, j + 1), id(i, j + 1));
  d += "PSHELL  1       1       1.E-4   1\n+               5\n";
  d += "MAT1    1       1.7472E7        0.3     1.\n";
  d += "QPRESS  1       5               1.E-4\nENDDATA\n";
  return d;
}

class Quad4Decks : public RunDir {
 protected:
  std::vector<std::string> solve(const std::string& name, const std::string& deck, int want = 0) {
    return run_listing(name + ".DAT", deck, want);
  }
};

}  // namespace

TEST_F(Quad4Decks, StraightCantileverStretchesExactlyAndBendsAsTheBeam) {
  // 6 x 0.2, t = 0.1, E = 1E7, nu = 0.3 in 6 x 1 squares of 1 x 0.2, the
  // root held (its second grid free across, so that the contraction is
  // free); case 1 a unit tip load along the axis, PL / EA = 3.0E-5; case 2
  // a unit load out of the plane, PL^3 / 3EI with the shear deflection
  // 0.4321.
  std::string b = strip_cantilever_bulk("CQUAD4", card({"PSHELL", "1", "1", "0.1", "1", "", "1"}));
  for (int g : {7, 14}) {
    b += card({"FORCE", "1", std::to_string(g), "", "0.5", "1.", "0.", "0."});
    b += card({"FORCE", "2", std::to_string(g), "", "0.5", "0.", "0.", "1."});
  }
  const auto l = solve("CANT", deck_text("SOLUTION 1\nDISPLACE ALL\nFORMAT 1\n", b));
  for (int g : {7, 14}) {
    const auto u = node_values(l, std::string(TRANS) + "1", g);
    ASSERT_EQ(u.size(), 3u) << g;
    EXPECT_NEAR(u[0], 3.0e-5, 1e-10) << g;  // the printed digits
    EXPECT_NEAR(u[2], 0.0, 1e-15) << g;
    const auto w = node_values(l, std::string(TRANS) + "2", g);
    ASSERT_EQ(w.size(), 3u) << g;
    EXPECT_NEAR(w[2], 0.4321, 0.02 * 0.4321) << g;
    EXPECT_NEAR(w[0], 0.0, 1e-12) << g;
  }
}

TEST_F(Quad4Decks, SimplySupportedPlateMeetsTheClosedForm) {
  const double closed = 4.062;
  struct Case {
    int n;
    double tol;
  } cases[] = {{4, 0.02}, {8, 0.01}};
  for (const Case& c : cases) {
    const auto l = solve("PLATE" + std::to_string(c.n), plate(c.n));
    const auto v = node_values(l, std::string(TRANS) + "1", (c.n + 1) * (c.n + 1));
    ASSERT_EQ(v.size(), 3u) << c.n;
    EXPECT_NEAR(v[2], closed, c.tol * closed) << c.n;
    if (c.n != 4) continue;
    // The element table of the listing (as shown: the carriage-control
    // column taken off).
    for (const char* s : {"                 C Q U A D 4    E L E M E N T S", "                                CQUAD4 ELEMENTS",
                          "      Elem      Pid       G1       G2       G3       G4      Mid    Thickness",
                          "         1        1        1        2        7        6        1    1.000E-04"})
      EXPECT_GE(find_line(l, s), 0) << s;
  }
}

TEST_F(Quad4Decks, SimplySupportedPlateVibratesAtItsClosedFormFrequency) {
  // f11 = (pi^2 2 / a^2) sqrt(D / (rho t)) / (2 pi), a = 2, D / (rho t) = 0.016.
  const double f11 = M_PI * M_PI * 2 / 4 * std::sqrt(0.016) / (2 * M_PI);
  const auto l = solve("MODES", plate(8, 2));
  const int k = find_line(l, "MODE      FREQUENCY     MODAL MASS");
  ASSERT_GE(k, 0);
  std::istringstream in(l[k + 2]);
  int mode = 0;
  double f = 0;
  ASSERT_TRUE(in >> mode >> f);
  EXPECT_EQ(mode, 1);
  EXPECT_NEAR(f, f11, 0.02 * f11);
}

TEST_F(Quad4Decks, ScordelisLoRoofDeflectsAtItsFreeEdgeAsTheReference) {
  // The roof of scordelis_lo_roof_bulk; the middle of the free edge
  // (grid 121) deflects 0.3024 in the reference.
  const std::string b = scordelis_lo_roof_bulk("CQUAD4", card({"PSHELL", "1", "1", "0.25", "1", "", "1"}));
  const auto l = solve("ROOF", deck_text("SOLUTION 1\nDISPLACE ALL\nFORMAT 1\n", b));
  const auto v = node_values(l, std::string(TRANS) + "1", 121);
  ASSERT_EQ(v.size(), 3u);
  EXPECT_NEAR(v[2], -0.3024, 0.05 * 0.3024);
}

TEST_F(Quad4Decks, InputCheckReportsEveryFaultyQuad4CardAndFinishes) {
  std::filesystem::copy_file(std::string(ZEK_SOURCE_DIR) + "/tests/decks/quad4chk.dat", "quad4chk.dat");
  const RunResult r = run({"quad4chk.dat"});
  EXPECT_EQ(r.status, zek::EXIT_ERROR);
  const auto con = shown(r.console);
  for (const char* m : {"ERROR : CQUAD4 element No :       2 has unregular geometry.",
                        "ERROR : CQUAD4 element No :       3 has Jacobian DET =",
                        "ERROR : CQUAD4 element No :       4 refers to unknown PSHELL/LAYERS card No :       9",
                        "ERROR : CQUAD4 element No :       5 refers to unknown nodal point No :      77",
                        "ERROR : CQUAD4 element No :       6 has unregular geometry."})
    EXPECT_GE(find_line(con, m), 0) << m << "\n" << r.console;
  // One message for each faulty element, none for the good ones.
  EXPECT_LT(find_line(con, "element No :       1 "), 0);
  EXPECT_LT(find_line(con, "element No :       7 "), 0);
  EXPECT_EQ(find_line(con, "element No :       2 ", find_line(con, "element No :       2 ") + 1), -1);
  // The check went on to the phases after the elements.
  EXPECT_GE(find_line(con, "SYSTEM"), 0) << r.console;
  const auto lst = shown(read("quad4chk.REZ"));
  EXPECT_GE(find_line(lst, "         7        1        2        6        3        4        1    1.000E-01"), 0);
}
