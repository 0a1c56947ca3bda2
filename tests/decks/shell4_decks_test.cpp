// SHELL4 shells end to end against closed forms: the straight cantilever
// under an in-plane tip shear, with and without the incompatible modes,
// the membrane and bending patch tests with their exact stresses at the
// centre, the edge middles and the corners, the simply supported plate
// under pressure and in its first mode, the Scordelis-Lo roof, the
// buckling of a simply supported square plate, and the Jacobian check of
// an input check.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "common/STOP.h"
#include "tests/support/deckgen.h"
#include "tests/support/shellrows.h"
#include "tests/support/zektest.h"

using namespace zektest;

namespace {

const char* const TRANS = "NODAL TRANSLATIONS - L.case :       ";

std::string shell4(int e, int a, int b, int c, int d) {
  return card({"CSHELL4", std::to_string(e), "1", std::to_string(a), std::to_string(b), std::to_string(c),
               std::to_string(d)});
}


// A triangle patch deck made the five SHELL4 elements of the same grids,
// its TRIA3 control lines turned to SHELL4 and the lines of `control`
// added after "SOLUTION".
std::string shell4Patch(const std::string& tria, const std::string& control) {
  std::string d;
  std::istringstream in(tria);
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("CTRIA3", 0) == 0) continue;
    if (line.rfind("PSHELL", 0) == 0)
      for (int e = 1; e <= 5; ++e) {
        static const int Q[5][4] = {{1, 2, 6, 5}, {2, 3, 7, 6}, {3, 4, 8, 7}, {4, 1, 5, 8}, {5, 6, 7, 8}};
        d += shell4(e, Q[e - 1][0], Q[e - 1][1], Q[e - 1][2], Q[e - 1][3]);
      }
    if (line.rfind("PARAM TRIA3", 0) == 0) continue;
    for (size_t at = line.find("TRIA3"); at != std::string::npos; at = line.find("TRIA3")) line.replace(at, 5, "SHELL4");
    d += line + "\n";
    if (line.rfind("SOLUTION", 0) == 0) d += control;
  }
  return d;
}



class Shell4Decks : public RunDir {
 protected:
  std::vector<std::string> solve(const std::string& name, const std::string& deck, int want = 0) {
    return run_listing(name + ".DAT", deck, want);
  }
};

}  // namespace

// The straight cantilever of 6 x 1 elements (6 x 0.2, t = 0.1, E = 1E7, nu
// = 0.3), the root held (its second grid free along the depth).
std::string cantilever(const std::string& loads) {
  return strip_cantilever_bulk("CSHELL4", card({"PSHELL", "1", "1", "0.1", "1"})) + loads;
}

TEST_F(Shell4Decks, StraightCantileverUnderInPlaneShearMeetsTheBeamWithModes) {
  // A unit tip shear in the plane: 0.1081 with the shear deflection.
  // Without the modes the bilinear membrane locks in bending and falls far
  // short.
  std::string f;
  for (int g : {7, 14}) f += card({"FORCE", "1", std::to_string(g), "", "0.5", "0.", "1.", "0."});
  const std::string b = cantilever(f);
  struct Case {
    const char* modes;
    double lo, hi;
  } cases[] = {{"", 0.98 * 0.1081, 1.02 * 0.1081}, {"PARAM SHELL4 6 2\n", 0.0, 0.5 * 0.1081}};
  for (const Case& c : cases) {
    const auto l = solve("CANT", deck_text(std::string("SOLUTION 1\nDISPLACE ALL\nFORMAT 1\n") + c.modes, b));
    for (int g : {7, 14}) {
      const auto u = node_values(l, std::string(TRANS) + "1", g);
      ASSERT_EQ(u.size(), 3u) << g;
      EXPECT_GT(u[1], c.lo) << c.modes << g;
      EXPECT_LT(u[1], c.hi) << c.modes << g;
      EXPECT_NEAR(u[2], 0.0, 1e-12) << g;
    }
  }
}

TEST_F(Shell4Decks, PatchTestsGiveThePatchStressesAtEveryPrintedLocation) {
  // The irregular five-element patch in the membrane state (sx = sy =
  // 1333.33, txy = 400: principal 1733.33, 933.33) and the bending state
  // (surfaces -+0.667, -+0.200), as principal stresses so that every
  // element's own axes give the same row; the corners come from the fit.
  struct Case {
    const char* deck;
    const char* control;
    double bot[3], top[3];  // the membrane prints its middle against "top"
    double tol;
  };
  const Case cases[] = {
      {"trimemb.dat", "PARAM SHELL4 3 1\n", {}, {1733.33, 933.33, 400.0}, 0.006},
      {"tribend.dat", "PARAM SHELL4 3 2\nFORMAT 1\n", {0.8667, 0.4667, 0.2}, {-0.4667, -0.8667, 0.2}, 6e-4},
  };
  for (const Case& c : cases)
    for (int modes : {1, 2})
      for (int planloc : {3, 4}) {
        SCOPED_TRACE(testing::Message() << c.deck << " modes " << modes << " PLANLOC " << planloc);
        const std::string control = std::string("PARAM SHELL4 2 4\n") + c.control + "PARAM SHELL4 4 " +
                                    std::to_string(planloc) + "\nPARAM SHELL4 6 " + std::to_string(modes) + "\n";
        const auto rows = surface_rows(solve("PATCH", shell4Patch(fixture_deck(c.deck), control)));
        expect_patch_state_rows(rows, c.bot, c.top, c.tol, planloc);
      }
}

TEST_F(Shell4Decks, CantileverOutOfPlaneCarriesItsShearAndMomentInTheUnitForces) {
  // A unit tip load across the plane: Qx = P / b = 5 at every location,
  // Mx = P (L - x) / b at the element centres.
  std::string f;
  for (int g : {7, 14}) f += card({"FORCE", "1", std::to_string(g), "", "0.5", "0.", "0.", "1."});
  const auto l = solve("BEND", deck_text("SOLUTION 1\nSTRESS SHELL4 ALL\nPARAM SHELL4 2 3\nPARAM SHELL4 4 3\n",
                                        cantilever(f)));
  int at = find_line(l, "C S H E L L 4  UNIT FORCES AND MOMENTS - L.case :       1");
  ASSERT_GE(at, 0);
  int rows = 0;
  for (size_t k = at; k + 1 < l.size(); ++k) {
    const auto v = numeric_words(l[k]);
    if (v.size() != 5 || l[k].find("elem") == std::string::npos) continue;
    const auto m = numeric_words(l[k + 1]);
    ASSERT_EQ(m.size(), 4u) << l[k + 1];
    ++rows;
    const int eid = static_cast<int>(v[0]);
    EXPECT_NEAR(v[4], 5.0, 0.005) << l[k];   // Qx
    EXPECT_NEAR(m[3], 0.0, 0.005) << l[k + 1];  // Qy
    if (l[k].find("cen") != std::string::npos) {
      EXPECT_NEAR(m[0], (6.0 - (eid - 0.5)) / 0.2, 0.005) << l[k + 1];
    }
  }
  EXPECT_EQ(rows, 30);  // six elements, centre and four edge middles
}

namespace {

// A simply supported square plate of side PA and thickness PT in n x n
// squares, compressed by PNX per unit length on x = 0 and x = PA: u held on
// x = 0, v at (0, 0), w on the four edges, the drilling rotation everywhere.
constexpr double PA = 1000.0, PT = 10.0, PNX = 100.0, PE = 2.1e5, PNU = 0.3;
std::string squarePlate(int n) {
  std::string s;
  auto id = [n](int i, int j) { return j * (n + 1) + i + 1; };
  for (int j = 0; j <= n; ++j)
    for (int i = 0; i <= n; ++i) {
      std::string fix = i == 0 ? "1" : "";
      if (i == 0 && j == 0) fix += "2";
      if (i == 0 || i == n || j == 0 || j == n) fix += "3";
      s += grid_card(id(i, j), PA * i / n, PA * j / n, 0.0, fix + "6");
    }
  int e = 1;
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < n; ++i) s += shell4(e++, id(i, j), id(i + 1, j), id(i + 1, j + 1), id(i, j + 1));
  for (int j = 0; j <= n; ++j) {
    const double f = PNX * PA / n * (j == 0 || j == n ? 0.5 : 1.0);
    s += card({"FORCE", "1", std::to_string(id(n, j)), "", real8(f), "-1.", "0.", "0."});
  }
  return s + card({"PSHELL", "1", "1", real8(PT), "1"}) + card({"MAT1", "1", "2.1E5", "", "0.3"});
}

// The multipliers of the table of case 1.
std::vector<double> multipliers(const std::vector<std::string>& l) {
  std::vector<double> v;
  const int h = find_line(l, "BUCKLING LOAD MULTIPLIERS - L.case :       1");
  if (h < 0) return v;
  for (int r = h + 6; r < static_cast<int>(l.size()) && l[r].size() > 35 && l[r].substr(0, 12) == std::string(12, ' '); ++r)
    v.push_back(std::stod(l[r].substr(20, 15)));
  return v;
}

}  // namespace

TEST_F(Shell4Decks, SquarePlateBucklesAtFourPiSquaredDOverASquared) {
  // 4 pi^2 D / a^2 per unit length, then two half-waves along x at
  // 6.25 pi^2 D / a^2, with the modes on and off.
  const double D = PE * PT * PT * PT / (12 * (1 - PNU * PNU)), closed = 4 * M_PI * M_PI * D / (PA * PA) / PNX;
  for (int modes : {1, 2}) {
    SCOPED_TRACE(modes);
    const auto l = solve("P", deck_text("SOLUTION 3\nLAMBDA 2\nPARAM SHELL4 6 " + std::to_string(modes) + "\n",
                                       squarePlate(8)));
    const auto lam = multipliers(l);
    ASSERT_EQ(lam.size(), 2u);
    EXPECT_NEAR(lam[0], closed, 0.03 * closed);
    EXPECT_NEAR(lam[1], closed * 6.25 / 4, 0.05 * closed * 6.25 / 4);
  }
}

namespace {

// Quarter of a simply supported square plate of side 2 (x, y in 0..1, the
// centre at (1, 1)) in n x n squares under the pressure q = 1E-4 of its
// property: t = 1E-4, E = 1.7472E7, nu = 0.3, so that q a^4 / D = 1000 and
// the centre deflects 4.062.  SOL 2 asks for the lowest modes, the plate of
// unit density.
std::string pressedPlate(int n, int sol) {
  std::string d = "VERSION 7.24\nTITLE Simply supported plate of SHELL4, quarter\nSOLUTION " + std::to_string(sol) +
                  (sol == 2 ? "\nMODES 3" : "\nDISPLACE ALL") + "\nBEGIN BULK\n";
  auto id = [n](int i, int j) { return j * (n + 1) + i + 1; };
  for (int j = 0; j <= n; ++j)
    for (int i = 0; i <= n; ++i) {
      std::string ps = "126";
      if (i == 0) ps += "34";
      if (j == 0) ps += "35";
      if (i == n) ps += "5";
      if (j == n) ps += "4";
      std::sort(ps.begin(), ps.end());
      ps.erase(std::unique(ps.begin(), ps.end()), ps.end());
      d += grid_card(id(i, j), double(i) / n, double(j) / n, 0.0, ps);
    }
  int e = 1;
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < n; ++i) d += shell4(e++, id(i, j), id(i + 1, j), id(i + 1, j + 1), id(i, j + 1));
  d += "PSHELL  1       1       1.E-4   1\n+               5\n";
  d += "MAT1    1       1.7472E7        0.3     1.\n";
  d += "QPRESS  1       5               1.E-4\nENDDATA\n";
  return d;
}

}  // namespace

TEST_F(Shell4Decks, SimplySupportedPlateDeflectsAndVibratesAsTheClosedForms) {
  const double closed = 4.062;
  for (int n : {4, 8}) {
    const auto l = solve("PLATE", pressedPlate(n, 1));
    const auto v = node_values(l, std::string(TRANS) + "1", (n + 1) * (n + 1));
    ASSERT_EQ(v.size(), 3u) << n;
    EXPECT_NEAR(v[2], closed, (n == 4 ? 0.02 : 0.01) * closed) << n;
  }
  // f11 = (pi^2 2 / a^2) sqrt(D / (rho t)) / (2 pi), a = 2, D / (rho t) = 0.016.
  const double f11 = M_PI * M_PI * 2 / 4 * std::sqrt(0.016) / (2 * M_PI);
  const auto l = solve("MODES", pressedPlate(8, 2));
  const int k = find_line(l, "MODE      FREQUENCY     MODAL MASS");
  ASSERT_GE(k, 0);
  std::istringstream in(l[k + 2]);
  int mode = 0;
  double f = 0;
  ASSERT_TRUE(in >> mode >> f);
  EXPECT_EQ(mode, 1);
  EXPECT_NEAR(f, f11, 0.02 * f11);
}

TEST_F(Shell4Decks, InputCheckReportsTheJacobianOfAReEntrantElementAndGoesOn) {
  std::string b;
  const double p[5][2] = {{0, 0}, {2, 0}, {0.3, 0.3}, {0, 2}, {2, 2}};
  for (int g = 0; g < 5; ++g) b += grid_card(g + 1, p[g][0], p[g][1], 0.0, "6");
  b += shell4(3, 1, 2, 3, 4) + shell4(4, 2, 5, 4, 3);
  b += card({"PSHELL", "1", "1", "0.1", "1"}) + card({"MAT1", "1", "1.E7", "", "0.3"});
  write("CHK.DAT", deck_text("SOLUTION 0\n", b));
  const RunResult r = run({"CHK.DAT"});
  EXPECT_EQ(r.status, zek::EXIT_ERROR);
  const auto con = shown(r.console);
  EXPECT_GE(find_line(con, "ERROR : CSHELL4 element No :       3 has Jacobian DET ="), 0) << r.console;
  EXPECT_GE(find_line(con, "SYSTEM"), 0) << r.console;  // the check went on
  // Solving the same deck ends on the first message.
  write("RUN.DAT", deck_text("SOLUTION 1\n", b));
  const RunResult s = run({"RUN.DAT"});
  EXPECT_EQ(s.status, zek::EXIT_ERROR);
  EXPECT_GE(find_line(shown(s.console), "ERROR : CSHELL4 element No :       3 has Jacobian DET ="), 0) << s.console;
}

TEST_F(Shell4Decks, ScordelisLoRoofDeflectsAtItsFreeEdgeAsTheReference) {
  // The roof of scordelis_lo_roof_bulk; the middle of the free edge
  // (grid 121) deflects 0.3024 in the reference.
  const std::string b = scordelis_lo_roof_bulk("CSHELL4", card({"PSHELL", "1", "1", "0.25", "1"}));
  const auto l = solve("ROOF", deck_text("SOLUTION 1\nDISPLACE ALL\nFORMAT 1\n", b));
  const auto v = node_values(l, std::string(TRANS) + "1", 121);
  ASSERT_EQ(v.size(), 3u);
  EXPECT_NEAR(v[2], -0.3024, 0.05 * 0.3024);
}
