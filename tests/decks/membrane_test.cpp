// MEMB membranes end to end: the constant-strain patch of membpatch.dat
// (every point of a distorted quadrilateral and two triangles carries the
// applied stress), the incompatible-mode rectangle of membbend.dat in pure
// bending, and the [0/90] laminate of memblam.dat under uniaxial load with
// its ply stresses worked by hand from the ply stiffnesses.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "common/EDIT.h"
#include "common/STOP.h"
#include "tests/support/zektest.h"

namespace {

using zek::cat;
using zek::fX;
using zektest::find_line;
using zektest::shown;
using V = std::vector<std::string>;


// The numbers of a table row after its labels (the last `count` words).
std::vector<double> tail(const std::string& l, size_t count) {
  std::istringstream in(l);
  std::vector<std::string> w;
  std::string x;
  while (in >> x) w.push_back(x);
  std::vector<double> v;
  for (size_t k = w.size() >= count ? w.size() - count : 0; k < w.size(); ++k) v.push_back(std::stod(w[k]));
  return v;
}

// The [0/90] laminate of memblam.dat under Nx = 100, by hand.  Ply
// stiffnesses: nu21 = nu12 E2 / E1, Q11 = E1 / (1 - nu12 nu21), ...; plies
// of 0.5: A11 = A22 = (Q11 + Q22) / 2, A12 = Q12.  Fibre-axis stresses
// (s1, s2) of the 0- and 90-degree plies.
struct Ply {
  double ex, s0[2], s90[2];
};
Ply byHand() {
  const double E1 = 1.0e4, E2 = 5.0e3, nu12 = 0.3, nu21 = nu12 * E2 / E1, d = 1 - nu12 * nu21;
  const double Q11 = E1 / d, Q22 = E2 / d, Q12 = nu21 * Q11;
  const double A = 0.5 * (Q11 + Q22), ex = 100.0 * A / (A * A - Q12 * Q12), ey = -Q12 / A * ex;
  return {ex, {Q11 * ex + Q12 * ey, Q12 * ex + Q22 * ey}, {Q11 * ey + Q12 * ex, Q12 * ey + Q22 * ex}};
}

class Membrane : public zektest::RunDir {
 protected:
  V solve(const std::string& deck, const std::string& from = "", const std::string& to = "") {
    zektest::DeckEdits edits;
    if (!from.empty()) edits.push_back({from, to});
    return run_listing(deck, zektest::fixture_deck(deck, edits), zek::EXIT_NORMAL);
  }
  // The rows of the MEMB table (from the first element row).
  static V table(const V& l, int rows) {
    const int h = find_line(l, "MEMB ELEMENTS - L.case :       1");
    if (h < 0 || h + 6 + rows > static_cast<int>(l.size())) return {};
    return V(l.begin() + h + 6, l.begin() + h + 6 + rows);
  }
};

TEST_F(Membrane, PatchGivesTheAppliedStressAtEveryPoint) {
  const V l = solve("membpatch.dat");
  const int h = find_line(l, "MEMB ELEMENTS - L.case :       1");
  ASSERT_GE(h, 0);
  EXPECT_EQ(l[h], cat(fX(25), "MEMB ELEMENTS - L.case :       1"));
  EXPECT_EQ(l[h + 4], cat(fX(5), "Elem", fX(2), "Type", fX(4), "Ploc", fX(2), "Vloc", fX(8), "Sigx", fX(8), "Sigy",
                          fX(8), "Taxy", fX(7), "Vm/Ts"));
  // (Rows as shown, without their carriage-control column.)  The quadrilateral: centre and four edges; each triangle: centre and its
  // three edges.
  const V t = table(l, 13);
  ASSERT_EQ(t.size(), 13u);
  EXPECT_EQ(t[0].substr(0, 23), cat(fX(1), "       1", fX(2), "imqx", "     cen"));
  EXPECT_EQ(t[8].substr(15, 8), "     k-i");
  EXPECT_EQ(t[9].substr(0, 23), cat(fX(1), "       3", fX(2), "imtx", "     cen"));
  // Element axes: x along G1-G2 of a triangle; element 3 runs from (1.1, 0)
  // to (2, 1), so Sigx = 100 c^2, Sigy = 100 s^2, Taxy = -100 c s there.
  const double c2 = 0.81 / 1.81, s2 = 1.0 / 1.81, cs = 0.9 / 1.81;
  for (int k = 0; k < 13; ++k) {
    SCOPED_TRACE(t[k]);
    const std::vector<double> v = tail(t[k], 4);
    ASSERT_EQ(v.size(), 4u);
    const bool rotated = k >= 9;
    EXPECT_NEAR(v[0], rotated ? 100 * c2 : 100.0, 0.005);
    EXPECT_NEAR(v[1], rotated ? 100 * s2 : 0.0, 0.005);
    EXPECT_NEAR(std::abs(v[2]), rotated ? 100 * cs : 0.0, 0.005);
    EXPECT_NEAR(v[3], 100.0, 0.005);
  }
}

TEST_F(Membrane, EachTableOfThePatch) {
  // Element 1 of the patch (element axes along x): eps_x = 0.1,
  // eps_y = -0.03, Nx = 10, with the options of word 4 (table) and word 6
  // (points).
  struct Case {
    const char* param;
    const char* head;  // the column heading as shown
    const char* row;   // element 1's first row as shown
  };
  const Case cases[] = {
      {"PARAM MEMB 1 2", "     Elem  Type    Ploc  Vloc        Smax        Smin        Tmax       Vm/Ts",
       "        1  imqx     cen   mid      100.00        0.00       50.00      100.00  "},
      {"PARAM MEMB 1 3", "     Elem  Type    Ploc  Vloc    Epsx(E-6)    Epsy(E-6)   Epsxy(E-6)      M.S.",
       "        1  imqx     cen   cen      100000.      -30000.           0.      5.00"},
      {"PARAM MEMB 1 4", "     Elem  Type    Ploc  Vloc    Emax(E-6)    Emin(E-6)  Exymax(E-6)      M.S.",
       "        1  imqx     cen   cen      100000.      -30000.       65000.      5.00"},
      {"PARAM MEMB 1 5", "        Elem   Type     Loc          Nx          Ny         Nxy        Vmis",
       "           1   imqx     cen       10.00        0.00        0.00      100.00  "},
      {"PARAM MEMB 1 6\nPARAM MEMB 3 4", "        Elem   Type    Node        Nmax        Nmin      Nxymax        Vmis",
       "           1   imqx       1       10.00        0.00        5.00      100.00  "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.param);
    const V l = solve("membpatch.dat", "PARAM MEMB 3 3", c.param);
    const int h = find_line(l, "MEMB ELEMENTS - L.case :       1");
    ASSERT_GE(h, 0);
    EXPECT_EQ(l[h + 4], c.head);
    EXPECT_EQ(l[h + 6], c.row);
  }
}

TEST_F(Membrane, NodalStressesAndElementRowsOfThePatch) {
  // Every grid of the patch, whichever elements meet there, averages to
  // Sx = 100, Sy = Txy = 0 in basic axes (nodal columns 24, 25 and 27).
  solve("membpatch.dat", "BEGIN BULK\n", "PATRAN STRESS ON FORCE ON\nBEGIN BULK\n");
  const V nod = zektest::crlf_lines(read("ZEK_SUB1.NOD"));
  ASSERT_GE(nod.size(), 4u + 6 * 9);
  for (int g = 0; g < 6; ++g) {
    SCOPED_TRACE(g + 1);
    const int at = 4 + 9 * g;
    EXPECT_EQ(nod[at].substr(0, 8), zek::fI(g + 1, 8));
    std::vector<double> v;
    for (int k = 0; k < 9; ++k) {
      const std::string l = k == 0 ? nod[at].substr(8) : nod[at + k];
      for (size_t p = 0; p + 13 <= l.size(); p += 13) v.push_back(std::stod(l.substr(p, 13)));
    }
    ASSERT_EQ(v.size(), 41u);
    EXPECT_NEAR(v[23], 100.0, 1e-9);
    EXPECT_NEAR(v[24], 0.0, 1e-9);
    EXPECT_NEAR(v[26], 0.0, 1e-9);
  }
  // Element rows: von Mises, largest Tsai-Hill index, smallest margin,
  // thickness, pressure, then Nx, Ny, Nxy (element axes); the shape code of
  // a quadrilateral, then of a triangle.
  const V els = zektest::crlf_lines(read("ZEK_SUB1.ELS"));
  ASSERT_GE(els.size(), 4u + 2 * 5);
  EXPECT_EQ(els[4], "       1       4");
  EXPECT_EQ(els[9], "       2       3");
  const double want[8] = {100.0, 0.0, 5.0, 0.1, 0.0, 10.0, 0.0, 0.0};
  for (int k = 0; k < 8; ++k) EXPECT_NEAR(std::stod(els[5 + k / 6].substr(13 * (k % 6), 13)), want[k], 1e-9) << k;
}

TEST_F(Membrane, IncompatibleModesMakePureBendingExact) {
  const V t = table(solve("membbend.dat"), 5);
  ASSERT_EQ(t.size(), 5u);
  const double sigx[5] = {0.0, -10.0, 0.0, 10.0, 0.0};  // cen, i-j (bottom), j-k, k-l (top), l-i
  for (int k = 0; k < 5; ++k) {
    SCOPED_TRACE(t[k]);
    const std::vector<double> v = tail(t[k], 4);
    EXPECT_NEAR(v[0], sigx[k], 0.005);
    EXPECT_NEAR(v[1], 0.0, 0.005);
    EXPECT_NEAR(v[2], 0.0, 0.005);
  }
  // Without incompatible modes the element locks: the edge stress falls short.
  const V s = table(solve("membbend.dat", "PARAM MEMB 3 3", "PARAM MEMB 3 3\nPARAM MEMB 4 2"), 5);
  ASSERT_EQ(s.size(), 5u);
  EXPECT_LT(tail(s[3], 4)[0], 5.0);
}

TEST_F(Membrane, LaminatePlyStressesByHand) {
  const Ply P = byHand();
  const double ex = P.ex, *ply0 = P.s0, *ply90 = P.s90;
  // Tsai-Hill with Xt = 300, Yt = 50 (tension) and Xc = 300, Yc = 50.
  auto th = [](const double* s) {
    const double X = 300.0, Y = 50.0;
    return s[0] * s[0] / (X * X) - s[0] * s[1] / (X * X) + s[1] * s[1] / (Y * Y);
  };
  const V t = table(solve("memblam.dat", "BEGIN BULK\n", "UNIVERSA ON\nBEGIN BULK\n"), 2);
  ASSERT_EQ(t.size(), 2u);
  EXPECT_EQ(t[0].substr(0, 26), cat(fX(1), "       1", fX(2), "lmq0", "     cen", fX(3)));
  EXPECT_EQ(t[0].substr(26, 3), "  0");
  EXPECT_EQ(t[1].substr(0, 29), cat(fX(26), " 90"));
  const std::vector<double> a = tail(t[0], 4), b = tail(t[1], 4);
  EXPECT_NEAR(a[0], ply0[0], 0.005);
  EXPECT_NEAR(a[1], ply0[1], 0.005);
  EXPECT_NEAR(a[2], 0.0, 0.005);
  EXPECT_NEAR(a[3], th(ply0), 0.005);
  EXPECT_NEAR(b[0], ply90[0], 0.005);
  EXPECT_NEAR(b[1], ply90[1], 0.005);
  EXPECT_NEAR(b[3], th(ply90), 0.005);

  // The universal-file datasets of the case: every node of the square
  // carries the same values.
  const V uf = zektest::crlf_lines(read("ZEK.UF2"));
  auto e5 = [](double v) { return zek::fPE(v, 13, 5); };
  const std::string zero = e5(0.0), z5 = zero + zero + zero + zero + zero;
  auto near = [&](const std::string& line, std::vector<double> want) {
    ASSERT_EQ(line.size(), 13 * want.size()) << line;
    for (size_t k = 0; k < want.size(); ++k)
      EXPECT_NEAR(std::stod(line.substr(13 * k, 13)), want[k], 1e-5 * (1 + std::abs(want[k]))) << line;
  };
  auto dataset = [&](const char* title, const char* number, const char* line6, const char* elem) {
    const int h = find_line(uf, cat("ZEK_7.2 : ", title));
    EXPECT_GE(h, 2) << title;
    if (h < 2) return -1;
    EXPECT_EQ(uf[h - 1], number);
    EXPECT_EQ(uf[h + 5], line6);
    EXPECT_EQ(uf[h + 8], elem);
    return h + 9;
  };
  // Von Mises of the mean stress Nx / T = 100, both surfaces.
  int at = dataset("MEMB VON-MISES", "    57", "         1         1         4         0         2         6",
                   "         1         1         4        12");
  ASSERT_GE(at, 0);
  for (int k = 0; k < 8; ++k) near(uf[at + k], {100.0, 0, 0, 0, 0, 0});
  EXPECT_EQ(uf[at + 8], "    -1");
  // The largest layer index at each node: the 90-degree ply's.
  at = dataset("MEMB LAMINATE MAXIMAL TSAI-HILL", "    57", "         1         1         4         0         2         6",
               "         1         1         4        12");
  ASSERT_GE(at, 0);
  for (int k = 0; k < 8; ++k) near(uf[at + k], {th(ply90), 0, 0, 0, 0, 0});
  // Element means of the layers, from the last layer down.
  at = dataset("MEMB LAYERS TSAI-HILL", "    56", "         1         1         1        21         2         1",
               "         1         2");
  ASSERT_GE(at, 0);
  near(uf[at], {th(ply90), th(ply0)});
  // Layer stresses in basic axes (xx, xy, yy, ...), last layer first: the
  // 90-degree ply's fibre runs along y.
  at = dataset("MEMB LAYERS STRESSES", "    57", "         1         1         4        19         2         6",
               "         1         1         4        12");
  ASSERT_GE(at, 0);
  for (int n = 0; n < 4; ++n) {
    near(uf[at + 2 * n], {ply90[1], 0, ply90[0], 0, 0, 0});
    near(uf[at + 2 * n + 1], {ply0[0], 0, ply0[1], 0, 0, 0});
  }
  // Strain energy per volume: N ex / 2 over a unit square of unit thickness.
  at = dataset("MEMB STRAIN ENERGY DENSITY", "    56", "         1         1         1        13         2         1",
               "         1         1");
  ASSERT_GE(at, 0);
  near(uf[at], {0.5 * 100.0 * ex});
}

TEST_F(Membrane, EightNodeLaminateStagesEveryNode) {
  // The square as one 8-node element with the consistent edge loads
  // (1/6, 2/3, 1/6 of Nx) and the whole left edge held in x: the layer
  // datasets carry all eight nodes, each with the uniform ply stresses.
  const std::string q8 =
      "CMEMB   1       7       1       2       3       4       5       6\n+       7       8\n"
      "GRID    5               .5      0.      0.              3456\n"
      "GRID    6               1.      .5      0.              3456\n"
      "GRID    7               .5      1.      0.              3456\n"
      "GRID    8               0.      .5      0.              13456\n";
  std::string d = zektest::fixture_deck("memblam.dat");
  auto edit = [&d](const std::string& from, const std::string& to) {
    const size_t p = d.find(from);
    ASSERT_NE(p, std::string::npos) << from;
    d.replace(p, from.size(), to);
  };
  edit("CMEMB   1       7       1       2       3       4\n", q8);
  edit("BEGIN BULK\n", "UNIVERSA ON\nBEGIN BULK\n");
  edit("FORCE   1       2       0       50.     1.      0.      0.\nFORCE   1       3       0       50.     1.      0.      0.\n",
       "FORCE   1       2       0       16.666671.      0.      0.\nFORCE   1       3       0       16.666671.      0.      0.\n"
       "FORCE   1       6       0       66.666671.      0.      0.\n");
  write("memb8.dat", d);
  const zektest::RunResult r = run({"memb8.dat"});
  ASSERT_EQ(r.status, zek::EXIT_NORMAL) << r.console;
  const V uf = zektest::crlf_lines(read("ZEK.UF2"));
  const int h = find_line(uf, "ZEK_7.2 : MEMB LAYERS STRESSES");
  ASSERT_GE(h, 0);
  EXPECT_EQ(uf[h + 8], "         1         1         8        12");
  const Ply P = byHand();
  for (int n = 0; n < 8; ++n) {
    SCOPED_TRACE(n);
    // Layer 2 (90 degrees) first: xx is its s2; then layer 1: yy is its s2.
    EXPECT_NEAR(std::stod(uf[h + 9 + 2 * n].substr(0, 13)), P.s90[1], 1e-3);
    EXPECT_NEAR(std::stod(uf[h + 9 + 2 * n].substr(26, 13)), P.s90[0], 1e-3);
    EXPECT_NEAR(std::stod(uf[h + 10 + 2 * n].substr(0, 13)), P.s0[0], 1e-3);
    EXPECT_NEAR(std::stod(uf[h + 10 + 2 * n].substr(26, 13)), P.s0[1], 1e-3);
  }
  EXPECT_EQ(uf[h + 25], "    -1");
}

TEST_F(Membrane, NoLayerDatasetsWithoutALaminate) {
  solve("membpatch.dat", "BEGIN BULK\n", "UNIVERSA ON\nBEGIN BULK\n");
  const V uf = zektest::crlf_lines(read("ZEK.UF2"));
  EXPECT_GE(find_line(uf, "ZEK_7.2 : MEMB STRESSES"), 0);
  for (const char* t : {"MEMB LAMINATE MAXIMAL TSAI-HILL", "MEMB LAYERS TSAI-HILL", "MEMB LAYERS STRESSES"})
    EXPECT_LT(find_line(uf, cat("ZEK_7.2 : ", t)), 0) << t;
  // A triangle's element line carries its three nodes.
  const int h = find_line(uf, "ZEK_7.2 : MEMB STRESSES");
  EXPECT_GE(find_line(uf, "         2         1         3        12", h), 0);
}

}  // namespace
