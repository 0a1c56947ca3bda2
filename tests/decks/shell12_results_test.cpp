// SHELL1 and SHELL2 element results end to end on the ten-triangle patch
// decks (as triangles and as the five quadrilaterals of the same grids):
// the exact membrane state gives N/t at every point and surface, with its
// principal values; the exact bending state gives -/+ 6M/t^2 at top and
// bottom and zero in the middle; the universal-file stresses are the same
// tensor in basic axes at every node.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "common/EDIT.h"
#include "tests/support/deckgen.h"
#include "tests/support/zektest.h"

using namespace zektest;
using zek::cat;
using zek::fI;
using zek::fX;

namespace {

// The membrane patch: E = 1E6, nu = 0.25, ex = ey = gxy = 1E-3 (trimemb.dat);
// the bending patch: the same material, t = 0.001, kx = ky = kxy = 1E-3
// (tribend.dat).
constexpr double E = 1.0e6, NU = 0.25, T = 0.001;
const double Q = E / (1.0 - NU * NU), G = E / (2.0 * (1.0 + NU));
const double SM = Q * (1.0 + NU) * 1e-3, TM = G * 1e-3;  // membrane sx = sy, txy
const double SB = SM * T / 2.0, TB = TM * T / 2.0;      // bending at the top, in size
const double VM = std::sqrt((SM + TM) * (SM + TM) - (SM + TM) * (SM - TM) + (SM - TM) * (SM - TM));

// The radius of the Mohr circle of row x (sx, sy, txy).
double radius(const std::vector<double>& x) { return std::hypot((x[0] - x[1]) / 2.0, x[2]); }

struct Variant {
  const char* card;
  bool quads;
  const char* options;  // PARAM lines of the type
  int rows;             // stress rows of the whole patch
};

class Shell12Results : public RunDir {
 protected:
  std::vector<std::string> listing(const std::string& patch, const Variant& v, const std::string& more,
                                   const DeckEdits& edits = {}) {
    const std::string type = std::string(v.card).substr(1);
    const std::string control = cat("STRESS ", type, " ALL\n", v.options, more);
    write("P.DAT", shell_patch_deck(fixture_deck(patch, edits), v.card, v.quads, control));
    const RunResult r = run({"P.DAT"});
    EXPECT_EQ(r.status, 0) << r.console;
    return shown(read("P.REZ"));
  }
  // The four numbers of every row of the type's stress table, from the
  // values' column on.
  static std::vector<std::vector<double>> rows(const std::vector<std::string>& l, const Variant& v) {
    const bool shell1 = std::string(v.card) == "CSHELL1";
    const size_t col = shell1 ? 25 : 29;
    std::vector<std::vector<double>> got;
    bool in = false;
    for (const std::string& line : l) {
      if (line.find(shell1 ? "SHELL1 ELEMENTS" : "SHELL2 ELEMENTS") != std::string::npos) in = true;
      if (!in || line.size() < col + 48) continue;
      const auto n = line_numbers(line, col);
      if (n.size() == 4) got.push_back(n);
    }
    return got;
  }
};

const Variant VARIANTS[] = {
    {"CSHELL1", false, "", 30},
    {"CSHELL1", true, "", 60},
    {"CSHELL2", false, "PARAM SHELL2 4 3\n", 120},
    {"CSHELL2", true, "PARAM SHELL2 4 3\n", 75},
    {"CSHELL2", true, "PARAM SHELL2 4 4\nPARAM SHELL2 5 2\n", 60},
    {"CSHELL2", true, "PARAM SHELL2 4 2\nPARAM SHELL2 6 3\n", 60},
};

TEST_F(Shell12Results, MembranePatchGivesNOverTAtEveryPointAndSurface) {
  // In basic axes sx = sy = Q (1 + nu) 1E-3 = 1333.33, txy = G 1E-3 = 400;
  // each element lists them in its own axes, so every listed row has the
  // mean 1333.33, the circle radius 400 and their von Mises stress:
  // sub-triangles, centres, edge middles and the corners' fit, with and
  // without incompatible modes, 2 x 2 and 3 x 3 rules.
  for (const Variant& v : VARIANTS) {
    SCOPED_TRACE(testing::Message() << v.card << (v.quads ? " quads " : " triangles ") << v.options);
    const auto r = rows(listing("trimemb.dat", v, ""), v);
    EXPECT_EQ(static_cast<int>(r.size()), v.rows);
    for (const auto& x : r) {
      EXPECT_NEAR((x[0] + x[1]) / 2.0, SM, 0.006);
      EXPECT_NEAR(radius(x), TM, 0.006);
      EXPECT_NEAR(x[3], VM, 0.006);
    }
  }
}

TEST_F(Shell12Results, MembranePatchPrincipalStressesAndUnitForces) {
  // Stress type 4: Smax, Smin = sx +/- txy, Tmax = txy, von Mises of the
  // two; type 5: the unit forces of N = s t (mean and circle radius in the
  // element's axes) and zero moments.
  const double s1 = SM + TM, s2 = SM - TM;
  for (const Variant& v : {Variant{"CSHELL1", true, "PARAM SHELL1 2 4\n", 60},
                           Variant{"CSHELL2", true, "PARAM SHELL2 2 4\n", 15}}) {
    SCOPED_TRACE(v.card);
    const auto r = rows(listing("trimemb.dat", v, ""), v);
    EXPECT_EQ(static_cast<int>(r.size()), v.rows);
    for (const auto& x : r) {
      EXPECT_NEAR(x[0], s1, 0.006);
      EXPECT_NEAR(x[1], s2, 0.006);
      EXPECT_NEAR(x[2], TM, 0.006);
      EXPECT_NEAR(x[3], VM, 0.006);
    }
  }
  const Variant f{"CSHELL2", true, "PARAM SHELL2 2 5\n", 0};
  const auto l = listing("trimemb.dat", f, "FORMAT 1\n");
  const int k = find_line(l, cat(fI(1, 8), fX(3), "isqx", fX(5), "cen"));
  ASSERT_GE(k, 0);
  const auto a = line_numbers(l[k], 28), b = line_numbers(l[k + 1], 27);
  ASSERT_EQ(a.size(), 4u);
  ASSERT_EQ(b.size(), 3u);
  EXPECT_NEAR((a[0] + a[1]) / 2.0, SM * T, 1e-4 * SM * T);
  EXPECT_NEAR(radius(a), TM * T, 1e-4 * TM * T);
  EXPECT_NEAR(a[3], VM, 1e-4 * VM);  // the membrane von Mises stress, N over t
  for (double m : b) EXPECT_NEAR(m, 0.0, 1e-9);
}

TEST_F(Shell12Results, BendingPatchGivesSixMOverTSquaredAtTheSurfaces) {
  // M = D (1 + nu) k, so 6M/t^2 = Q (1 + nu) k t/2 = 0.667: the top -, the
  // bottom +, the middle 0 (the mean of sx and sy, which the element axes
  // do not change); the circle radius G k t/2 at both surfaces.
  for (const Variant& v : VARIANTS) {
    SCOPED_TRACE(testing::Message() << v.card << (v.quads ? " quads " : " triangles ") << v.options);
    const auto r = rows(listing("tribend.dat", v, ""), v);
    ASSERT_EQ(static_cast<int>(r.size()), v.rows);
    for (size_t i = 0; i < r.size(); ++i) {
      const double sgn = i % 3 == 0 ? -1.0 : i % 3 == 1 ? 0.0 : 1.0;  // top, mid, bot
      EXPECT_NEAR((r[i][0] + r[i][1]) / 2.0, sgn * SB, 0.006) << i;
      EXPECT_NEAR(radius(r[i]), std::abs(sgn) * TB, 0.006) << i;
    }
  }
}

TEST_F(Shell12Results, AReversedElementTakesItsTopAtTheOtherFace) {
  // The property's side mark -1: the same deflections, the top row now at
  // z = -t/2, so +0.667 there and -0.667 at the bottom.
  for (const Variant& v : {VARIANTS[0], VARIANTS[1], VARIANTS[2], VARIANTS[3]}) {
    SCOPED_TRACE(testing::Message() << v.card << (v.quads ? " quads" : " triangles"));
    const std::string prop = card({cat("P", std::string(v.card).substr(1)), "1", "1", "0.001"}) + card({"+", "", "-1"});
    const auto r = rows(listing("tribend.dat", v, "", {{"PSHELL  1       1       0.001   1\n", prop}}), v);
    ASSERT_EQ(static_cast<int>(r.size()), v.rows);
    for (size_t i = 0; i < r.size(); ++i) {
      const double sgn = i % 3 == 0 ? 1.0 : i % 3 == 1 ? 0.0 : -1.0;  // top, mid, bot
      EXPECT_NEAR((r[i][0] + r[i][1]) / 2.0, sgn * SB, 0.006) << i;
    }
  }
}

TEST_F(Shell12Results, BendingMomentsListedAgainstTheSurfaceStresses) {
  // The force table's moments (their mean in the element's axes): top
  // stress = -6 M / t^2, with M = D (1 + nu) k, D = E t^3 / 12 (1 - nu^2).
  const double M = E * T * T * T / (12.0 * (1.0 - NU * NU)) * (1.0 + NU) * 1e-3;
  for (const char* card : {"CSHELL1", "CSHELL2"}) {
    SCOPED_TRACE(card);
    const std::string opt = cat("PARAM ", std::string(card).substr(1), " 2 5\n");
    const auto l = listing("tribend.dat", Variant{card, true, opt.c_str(), 0}, "FORMAT 1\n");
    const bool shell1 = std::string(card) == "CSHELL1";
    const int k = find_line(l, shell1 ? cat(fI(1, 8), fX(3), "Aisx") : cat(fI(1, 8), fX(3), "isqx", fX(5), "cen"));
    ASSERT_GE(k, 0);
    const auto b = line_numbers(l[k + 1], shell1 ? 20 : 27);
    ASSERT_EQ(b.size(), 3u);
    EXPECT_NEAR(-6.0 * (b[0] + b[1]) / 2.0 / (T * T), -SB, 1e-4 * SB);
    EXPECT_NEAR((b[0] + b[1]) / 2.0, M, 1e-4 * M);
  }
}

TEST_F(Shell12Results, UniversalFileStressesAreOneTensorInBasicAxes) {
  // Whatever the element or sub-triangle axes, every node of every element
  // carries xx = yy = 1333.33, xy = 400, zero out of plane, on both surfaces.
  for (const Variant& v : {VARIANTS[0], VARIANTS[1], VARIANTS[3]}) {
    SCOPED_TRACE(testing::Message() << v.card << (v.quads ? " quads" : " triangles"));
    listing("trimemb.dat", v, "UNIVERSA STRESS ON\n");
    const auto uf = crlf_lines(read("ZEK.UF2"));
    const std::string title = cat("ZEK_7.2 : ", std::string(v.card).substr(1), " STRESSES");
    const int h = find_line(uf, title);
    ASSERT_GE(h, 0);
    const int nn = v.quads ? 4 : 3, nel = v.quads ? 5 : 10;
    int at = h + 8;
    for (int e = 1; e <= nel; ++e) {
      ASSERT_EQ(uf[at], cat(fI(e, 10), fI(1, 10), fI(nn, 10), fI(12, 10)));
      for (int k = 1; k <= 2 * nn; ++k) {
        const auto x = line_numbers(uf[at + k]);
        ASSERT_EQ(x.size(), 6u);
        EXPECT_NEAR(x[0], SM, 0.01) << e;
        EXPECT_NEAR(x[1], TM, 0.01) << e;
        EXPECT_NEAR(x[2], SM, 0.01) << e;
        for (int i = 3; i < 6; ++i) EXPECT_NEAR(x[i], 0.0, 0.01) << e;
      }
      at += 1 + 2 * nn;
    }
    EXPECT_EQ(uf[at], "    -1");
  }
}

TEST_F(Shell12Results, NodalAveragesAndElementRowsOfThePatch) {
  // SHELL2 quadrilaterals: every grid's average of the corner stresses is
  // the patch state in basic axes on all three surfaces.  Element rows of
  // both types carry their node count, the thickness and the values that
  // the element axes do not change: the largest von Mises stress and the
  // principal stresses of the middle.
  const double vm3 = std::sqrt(SM * SM - SM * SM + SM * SM + 3 * TM * TM);
  for (const Variant& v : {VARIANTS[1], VARIANTS[3], VARIANTS[2]}) {
    SCOPED_TRACE(testing::Message() << v.card << (v.quads ? " quads" : " triangles"));
    listing("trimemb.dat", v, "PATRAN STRESS ON FORCE ON\n");
    if (std::string(v.card) == "CSHELL2") {
      const auto g = patran_nodal_values(read("ZEK_SUB0.NOD"));
      ASSERT_EQ(g.size(), 8u);
      for (const auto& [label, x] : g) {
        ASSERT_EQ(x.size(), 41u) << label;
        for (int s = 0; s < 3; ++s) {
          const double* t = &x[23 + 6 * s];
          EXPECT_NEAR(t[0], SM, 0.001) << label << " " << s;
          EXPECT_NEAR(t[1], SM, 0.001) << label << " " << s;
          EXPECT_NEAR(t[2], 0.0, 0.001) << label << " " << s;
          EXPECT_NEAR(t[3], TM, 0.001) << label << " " << s;
        }
      }
    }
    const auto els = crlf_lines(read("ZEK_SUB0.ELS"));
    const int nn = v.quads ? 4 : 3;
    const int at = find_line(els, cat(fI(1, 8), fI(nn, 8)));
    ASSERT_GE(at, 0);
    std::vector<double> x;
    for (int k = 1; k <= 4; ++k)
      for (size_t p = 0; p + 13 <= els[at + k].size(); p += 13) x.push_back(std::stod(els[at + k].substr(p, 13)));
    ASSERT_EQ(x.size(), 24u);
    EXPECT_NEAR(x[0], vm3, 1e-3);
    EXPECT_NEAR(x[3], T, 1e-9);
    EXPECT_NEAR(x[13], SM + TM, 1e-3);
    EXPECT_NEAR(x[14], SM - TM, 1e-3);
    EXPECT_NEAR((x[5] + x[6]) / 2.0, SM * T, 1e-6);
  }
}

TEST_F(Shell12Results, StrainEnergyDensityOfThePatchInEveryElement) {
  // Only the energy density asked for: (sx ex + sy ey + txy gxy)/2 =
  // (2 x 1333.33 + 400) 1E-3 / 2 = 1.5333 in every element, one value per
  // element line; no other dataset.
  const double sed = (2.0 * SM + TM) * 1e-3 / 2.0;
  for (const Variant& v : {VARIANTS[0], VARIANTS[1], VARIANTS[2], VARIANTS[3]}) {
    SCOPED_TRACE(testing::Message() << v.card << (v.quads ? " quads" : " triangles"));
    listing("trimemb.dat", v, "UNIVERSA ENERGY ON\n");
    const auto uf = crlf_lines(read("ZEK.UF2"));
    const std::string type = std::string(v.card).substr(1);
    const int h = find_line(uf, cat("ZEK_7.2 : ", type, " STRAIN ENERGY DENSITY"));
    ASSERT_GE(h, 0);
    EXPECT_EQ(uf[h - 1], "    56");
    EXPECT_LT(find_line(uf, cat("ZEK_7.2 : ", type, " STRESSES")), 0);
    const int nel = v.quads ? 5 : 10;
    for (int e = 1; e <= nel; ++e) {
      EXPECT_EQ(uf[h + 6 + 2 * e], cat(fI(e, 10), fI(1, 10)));
      const auto x = line_numbers(uf[h + 7 + 2 * e]);
      ASSERT_EQ(x.size(), 1u);
      EXPECT_NEAR(x[0], sed, 1e-5 * sed) << e;
    }
    EXPECT_EQ(uf[h + 8 + 2 * nel], "    -1");
  }
}

TEST_F(Shell12Results, OnePlyLaminateListsItsFibreStressesAndStagesThemInBasicAxes) {
  // triply.dat's square under sx = 100 as SHELL1 and SHELL2 triangles and
  // as one quadrilateral, its one ply at 30 degrees: s1 = 75, s2 = 25, t12
  // = -43.30; Tsai-Hill (Xt = 300, Yt = 50, S = 60) 0.0625 - 0.0208 + 0.25
  // + 0.5208 = 0.8125.  The layer datasets carry the ply stress back in
  // basic axes, (100, 0, 0), and the index at every node.
  const double th = 75.0 * 75.0 / 9e4 - 75.0 * 25.0 / 9e4 + 25.0 * 25.0 / 2500.0 + 43.30127 * 43.30127 / 3600.0;
  const std::string tris = "CTRIA3  1       7       1       2       3\nCTRIA3  2       7       3       4       1\n";
  for (const char* card : {"CSHELL1", "CSHELL2"})
    for (bool quad : {false, true}) {
      SCOPED_TRACE(testing::Message() << card << (quad ? " quadrilateral" : " triangles"));
      const std::string type = std::string(card).substr(1);
      std::string elems = quad ? zektest::card({card, "1", "7", "1", "2", "3", "4"})
                               : zektest::card({card, "1", "7", "1", "2", "3"}) + zektest::card({card, "2", "7", "3", "4", "1"});
      elems += zektest::card({cat("P", type), "7", "1", "", "", "", "", "7"});
      write("L.DAT", fixture_deck("triply.dat", {{"STRESS TRIA3 ALL\nPARAM TRIA3 2 8\nPARAM TRIA3 4 1\n",
                                                   cat("STRESS ", type, " ALL\nPARAM ", type, " 2 1\nUNIVERSA ON\n")},
                                                  {tris, elems}}));
      const RunResult r = run({"L.DAT"});
      ASSERT_EQ(r.status, 0) << r.console;
      const auto l = shown(read("L.REZ"));
      const int k = find_line(l, cat(fI(1, 8), type == "SHELL1" ? "   Al" : "  l"));
      ASSERT_GE(k, 0);
      const auto v = line_numbers(l[k], type == "SHELL1" ? 25 : 29);
      ASSERT_EQ(v.size(), 4u) << l[k];
      EXPECT_NEAR(v[0], 75.0, 0.006);
      EXPECT_NEAR(v[1], 25.0, 0.006);
      EXPECT_NEAR(v[2], -43.30, 0.006);
      EXPECT_NEAR(v[3], th, 0.006);
      EXPECT_NE(l[k].find(" 30 "), std::string::npos) << l[k];

      const auto uf = crlf_lines(read("ZEK.UF2"));
      const int nn = quad ? 4 : 3, nel = quad ? 1 : 2;
      const int h = find_line(uf, cat("ZEK_7.2 : ", type, " LAYERS STRESSES"));
      ASSERT_GE(h, 0);
      EXPECT_EQ(uf[h + 8], cat(fI(1, 10), fI(1, 10), fI(nn, 10), fI(6, 10)));
      for (int n = 1; n <= nn; ++n) {
        const auto x = line_numbers(uf[h + 8 + n]);
        ASSERT_EQ(x.size(), 6u);
        EXPECT_NEAR(x[0], 100.0, 1e-3);
        EXPECT_NEAR(x[1], 0.0, 1e-3);
        EXPECT_NEAR(x[2], 0.0, 1e-3);
      }
      const int m = find_line(uf, cat("ZEK_7.2 : ", type, " LAMINATE MAXIMAL TSAI-HILL"));
      ASSERT_GE(m, 0);
      EXPECT_NEAR(line_numbers(uf[m + 9]).at(0), th, 1e-4);
      const int t = find_line(uf, cat("ZEK_7.2 : ", type, " LAYERS TSAI-HILL"));
      ASSERT_GE(t, 0);
      for (int e = 0; e < nel; ++e) {
        EXPECT_EQ(uf[t + 8 + 2 * e], cat(fI(e + 1, 10), fI(1, 10)));
        EXPECT_NEAR(line_numbers(uf[t + 9 + 2 * e]).at(0), th, 1e-4);
      }
    }
}

}  // namespace
