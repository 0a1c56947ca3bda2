// Triangular shells end to end: the simply supported plate against its
// closed form, SHELL3 against TRIA3, and the input check of faulty shell
// cards.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>

#include "common/STOP.h"
#include "tests/support/deckgen.h"
#include "tests/support/zektest.h"

using namespace zektest;

namespace {

std::string num(double v) {
  char b[32];
  std::snprintf(b, sizeof b, "%.6f", v);
  std::string s = b;
  while (s.back() == '0') s.pop_back();
  return s.substr(0, 8);
}

// Quarter of a simply supported square plate of side 2 (x, y in 0..1, the
// centre at (1, 1)) in n x n squares of two triangles, under a uniform
// pressure q = 1E-4 from the set of its property: t = 1E-4, E = 1.7472E7,
// nu = 0.3, so that q a^4 / D = 1000 and the centre deflects 4.062.  The
// edges x = 0 and y = 0 are supported, x = 1 and y = 1 are lines of
// symmetry; no in-plane or drilling freedom is loaded.
// SOL 2 asks for the lowest modes, the plate of unit density.
std::string plate(int n, const std::string& name, int sol = 1) {
  std::string d = "VERSION 7.24\nTITLE Simply supported plate, quarter\nSOLUTION " + std::to_string(sol) +
                  (sol == 2 ? "\nMODES 3" : "\nDISPLACE ALL") + "\nECHO ELEM ON\nBEGIN BULK\n";
  auto id = [n](int i, int j) { return j * (n + 1) + i + 1; };
  for (int j = 0; j <= n; ++j)
    for (int i = 0; i <= n; ++i) {
      const std::string ps = quarter_plate_constraints(i, j, n);
      d += card({"GRID", std::to_string(id(i, j)), "", num(double(i) / n), num(double(j) / n), "0.", "",
                 ps});
    }
  int e = 1;
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < n; ++i) {
      const int a = id(i, j), b = id(i + 1, j), c = id(i + 1, j + 1), f = id(i, j + 1);
      for (auto [p, q, r] : {std::array<int, 3>{a, b, c}, std::array<int, 3>{a, c, f}})
        d += card({name, std::to_string(e++), "1", std::to_string(p), std::to_string(q), std::to_string(r)});
    }
  d += "PSHELL  1       1       1.E-4   1\n+               5\n";
  d += "MAT1    1       1.7472E7        0.3     1.\n";
  d += "QPRESS  1       5               1.E-4\nENDDATA\n";
  return d;
}

class Shells : public RunDir {
 protected:
  std::vector<std::string> solve(const std::string& name, const std::string& deck, int want = 0) {
    return run_listing(name + ".DAT", deck, want);
  }
};

}  // namespace

TEST_F(Shells, SimplySupportedPlateConvergesFromBelowToTheClosedForm) {
  const double closed = 4.062;
  double last = 0.0;
  for (int n : {2, 4, 8}) {
    const auto l = solve("PLATE" + std::to_string(n), plate(n, "CTRIA3"));
    const int centre = (n + 1) * (n + 1);
    const auto v = node_values(l, "NODAL TRANSLATIONS - L.case :       1", centre);
    ASSERT_EQ(v.size(), 3u) << n;
    EXPECT_LT(v[2], closed) << n;
    EXPECT_GT(v[2], last) << n;
    last = v[2];
    if (n != 8) continue;
    EXPECT_NEAR(v[2], closed, 0.01 * closed);
    // 128 element rows run over pages: each new page repeats the heading.
    const int c = find_line(l, "                          CTRIA3 ELEMENTS (continue)");
    ASSERT_GE(c, 0);
    EXPECT_EQ(l[c + 1], "                          " + std::string(26, '-'));
  }
}

TEST_F(Shells, SimplySupportedPlateVibratesAtItsClosedFormFrequency) {
  // f11 = pi / 2 (1/a^2 + 1/b^2) sqrt(D / (rho t)), a = b = 2, D / (rho t) = 0.016;
  // the consistent mass takes it from above.
  const double f11 = M_PI / 2 * 0.5 * std::sqrt(0.016);
  const auto l = solve("MODES", plate(8, "CTRIA3", 2));
  const int k = find_line(l, "MODE      FREQUENCY     MODAL MASS");
  ASSERT_GE(k, 0);
  std::istringstream in(l[k + 2]);
  int mode = 0;
  double f = 0;
  ASSERT_TRUE(in >> mode >> f);
  EXPECT_EQ(mode, 1);
  EXPECT_GT(f, f11);
  EXPECT_NEAR(f, f11, 0.01 * f11);
}

TEST_F(Shells, HeatedMembraneBetweenWallsCarriesMinusAlphaETDeltaT) {
  std::filesystem::copy_file(std::string(ZEK_SOURCE_DIR) + "/tests/decks/shellheat.dat", "shellheat.dat");
  const RunResult r = run({"shellheat.dat"});
  ASSERT_EQ(r.status, 0) << r.console;
  const auto l = shown(read("shellheat.REZ"));
  for (int g = 1; g <= 4; ++g) {
    const auto f = node_values(l, "NODAL REACTIVE FORCES - L.case :       1", g);
    ASSERT_GE(f.size(), 2u) << g;
    EXPECT_NEAR(f[0], g == 1 || g == 4 ? 12600.0 : -12600.0, 0.005) << g;
    EXPECT_NEAR(f[1], 0.0, 0.005) << g;
    const auto u = node_values(l, "NODAL TRANSLATIONS - L.case :       1", g);
    ASSERT_EQ(u.size(), 3u) << g;
    EXPECT_NEAR(u[1], g >= 3 ? 1.56 : 0.0, 0.0005) << g;
  }
}

TEST_F(Shells, EachLoadCaseTakesItsOwnPressureOfTheSet) {
  // Case 2 presses three times as hard; set 9 is on no element.
  std::string d = plate(4, "CTRIA3");
  const std::string q = "QPRESS  1       5               1.E-4\n";
  d.replace(d.find(q), q.size(),
            "QPRESS  9       9               5.E-4\n" + q + "QPRESS  2       5               3.E-4\n");
  // Case 9 loads nothing: its zeros are reported, and the run is not clean.
  const auto l = solve("CASES", d, zek::EXIT_REJECTED);
  EXPECT_GE(find_line(l, "WARNING : Load case       9 has no loads: its results are zero"), 0);
  const auto w1 = node_values(l, "NODAL TRANSLATIONS - L.case :       1", 25);
  const auto w2 = node_values(l, "NODAL TRANSLATIONS - L.case :       2", 25);
  const auto w9 = node_values(l, "NODAL TRANSLATIONS - L.case :       9", 25);
  ASSERT_EQ(w1.size(), 3u);
  ASSERT_EQ(w2.size(), 3u);
  ASSERT_EQ(w9.size(), 3u);
  EXPECT_NEAR(w2[2], 3 * w1[2], 0.002);
  EXPECT_GT(w1[2], 4.0);
  EXPECT_EQ(w9[2], 0.0);
}

TEST_F(Shells, Shell3GivesTheDisplacementsOfTria3) {
  auto tria = solve("TRIA", plate(4, "CTRIA3"));
  auto shell = solve("SHELL", plate(4, "CSHELL3"));
  EXPECT_GE(find_line(shell, "C S H E L L 3    E L E M E N T S"), 0);
  EXPECT_GE(find_line(shell, "CSHELL3 ELEMENTS"), 0);
  EXPECT_LT(find_line(shell, "CTRIA3 ELEMENTS"), 0);
  for (const char* h : {"NODAL TRANSLATIONS - L.case :       1", "NODAL ROTATIONS - L.case :       1"})
    for (int g = 1; g <= 25; ++g) {
      const auto a = node_values(tria, h, g), b = node_values(shell, h, g);
      ASSERT_EQ(a.size(), 3u) << h << " " << g;
      EXPECT_EQ(a, b) << h << " " << g;
    }
  EXPECT_NE(node_values(tria, "NODAL ROTATIONS - L.case :       1", 2)[0], 0.0);
}

TEST_F(Shells, InputCheckReportsEveryFaultyShellCardAndFinishes) {
  std::filesystem::copy_file(std::string(ZEK_SOURCE_DIR) + "/tests/decks/shellchk.dat", "shellchk.dat");
  const RunResult r = run({"shellchk.dat"});
  EXPECT_EQ(r.status, zek::EXIT_ERROR);
  const auto con = shown(r.console);
  for (const char* m : {"ERROR : TRIA3 element No :       2 refers to unknown PSHELL/LAYERS card No :       9",
                        "ERROR : TRIA3 element No :       3 refers to unknown nodal point No :      77",
                        "ERROR : Element No :       4 has Jacobian DET =  0.000E+00",
                        "ERROR : TRIA3 element No :       5 has thickness T =  0.000E+00",
                        "ERROR : TRIA3 element No :       6 refers to unknown MAT* card No :       8",
                        "ERROR : TRIA3 element No :       7 has no grid point G3",
                        "ERROR : QPRESS card :       6 contains grid point that lays in",
                        "ERROR : TRIA3 element No :       9 has no grid point G2",
                        "ERROR : Element No :      10 has Jacobian DET =  0.000E+00",
                        "ERROR : TRIA3 element No :      11 has thickness T = -1.000E-01"})
    EXPECT_TRUE(has_line(con, m)) << m << "\n" << r.console;
  // The progress line after a message starts below it, so that it stays.
  const int at = find_line(con, "ERROR : TRIA3 element No :       2 refers to unknown PSHELL/LAYERS card No :");
  ASSERT_GE(at, 0);
  ASSERT_LT(at + 1, static_cast<int>(con.size()));
  EXPECT_EQ(con[at + 1], "TRIA3  No       3 from      11");
  // The check went on to the phases after the elements.
  EXPECT_GE(find_line(con, "SYSTEM"), 0) << r.console;
  const auto lst = shown(read("shellchk.REZ"));
  const int t = find_line(lst, "CTRIA3 ELEMENTS");
  ASSERT_GE(t, 0);
  EXPECT_GE(find_line(lst, "          8         1         2         5         3         1    1.000E-01", t), 0);
  EXPECT_GE(find_line(lst, "         11         1         1         2         3         1   -1.000E-01", t), 0);
}
