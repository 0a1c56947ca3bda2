// SHELL1 results on hand-made recovery records whose generalised strains
// are the element's first displacements (row k of the strain matrix picks
// DOF k): surface stresses of bending and membrane states against the
// plate closed forms, the side reversal, force rows, strain margins, ply
// rows and Tsai-Hill indices, the quadrilateral's sub-triangles, the .ELS
// row and the universal-file datasets.
#include "results/shell/STRES6.h"

#include <gtest/gtest.h>

#include <cmath>

#include "common/EDIT.h"
#include "common/SH12REC.h"
#include "common/STOP.h"
#include "results/shell/STRES7.h"
#include "results/shell/shell12test.h"

using namespace zek;
using zektest::as_shown;

namespace {

constexpr double E = 1.0e7, NU = 0.3, T = 0.1;
const double Q = E / (1.0 - NU * NU);  // plane-stress modulus

// An isotropic SHELL1 record of NSUB sub-triangles: section [A 0; 0 D] of
// material 1 and thickness T, unit axes and transformations; in
// sub-triangle s strain k is DOF k + OFF(s).
Sh1Rcv shell1(int32_t eid, int nsub, int32_t gside = 0, int etype = 1, const int off[4] = nullptr) {
  Sh1Rcv r;
  r.NSUB = nsub;
  const int n = nsub == 4 ? 24 : 18;
  for (int s = 0; s < nsub; ++s) {
    double* b = r.EPSM + 6 * n * s;
    for (int k = 0; k < 6; ++k) b[6 * (k + (off ? off[s] : 0)) + k] = 1.0;
    double* d = r.DMID + 36 * s;
    const double a = Q * T, dd = Q * T * T * T / 12.0;
    for (int blk = 0; blk < 2; ++blk) {
      const double f = blk == 0 ? a : dd;
      const int o = 3 * blk;
      d[6 * (o + 0) + o + 0] = d[6 * (o + 1) + o + 1] = f;
      d[6 * (o + 1) + o + 0] = d[6 * (o + 0) + o + 1] = NU * f;
      d[6 * (o + 2) + o + 2] = f * (1.0 - NU) / 2.0;
    }
    for (int i = 0; i < 6; ++i) r.TSIG[36 * s + 7 * i] = r.TEPS[36 * s + 7 * i] = 1.0;
    const double rot[8] = {1, 0, 0, 1, 1, 0, 0, 1};
    std::copy(rot, rot + 8, r.MROT + 8 * s);
  }
  r.MID = 1, r.ETYPE = etype, r.GSIDE = gside, r.EID = eid, r.MTYPE = 1;
  r.T = T, r.VOL = T * 0.5;
  return r;
}

void put(const Sh1Rcv& r) {
  Rec rec;
  build_shell1_recovery(rec, r);
  SEQWR(UNIT_RECOVER, rec);
}

class Shell1Results : public zektest::Shell12Results {
 protected:
  void shell1_run(int nel, int nd, std::vector<double> u) { run(6, nel, nd, std::move(u), STRES6); }
};

TEST_F(Shell1Results, SurfaceStressesOfBendingAndStretchingAgainstThePlateFormulas) {
  // Curvature kx gives sx = -/+ 6M/t^2 at the surfaces, M = D kx; a
  // membrane strain ex gives N/t at all three; a reversed element swaps top
  // and bottom.  DOF 4 carries kx, DOF 7 ex (the third element's strains
  // start at DOF 7).
  const double kx = 1.0e-3, ex = 2.0e-4;
  const double M = Q * T * T * T / 12.0 * kx, sb = 6.0 * M / (T * T), sm = Q * ex;
  struct Case {
    int32_t eid, gside, off;
    double top, mid, bot;  // sx
  };
  const Case cases[] = {
      {1, 0, 0, sb, 0.0, -sb},   // bending
      {2, -1, 0, -sb, 0.0, sb},  // reversed bending
      {3, 0, 6, sm, sm, sm},     // stretching
  };
  for (const Case& c : cases) {
    const int off[1] = {c.off};
    put(shell1(c.eid, 1, c.gside, 1, off));
  }
  options({2});
  print_all(6);
  shell1_run(3, 18, {0, 0, 0, kx, 0, 0, ex});
  const auto l = listing();
  const int h = zektest::find_line(l, "SHELL1 ELEMENTS - L.case :       7");
  ASSERT_GE(h, 0);
  EXPECT_EQ(l[h], as_shown(cat(fX(25), "SHELL1 ELEMENTS - L.case :       7")));
  EXPECT_EQ(l[h + 1], as_shown(cat(fX(25), std::string(34, '-'))));
  EXPECT_TRUE(zektest::has_line(l, as_shown(cat(fX(8), "Elem", fX(3), "Type", fX(4), "Loc", fX(8), "Sigx", fX(8),
                                                "Sigy", fX(8), "Taxy", fX(7), "Vm/Ts"))));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.eid);
    const double want[3] = {c.top, c.mid, c.bot};
    const int k = zektest::find_line(l, cat(fI(c.eid, 8), "   Aisx    top"));
    ASSERT_GE(k, 0);
    for (int p = 0; p < 3; ++p) {
      const auto v = zektest::line_numbers(l[k + p], 25);
      ASSERT_EQ(v.size(), 4u) << l[k + p];
      EXPECT_NEAR(v[0], want[p], 0.006);
      EXPECT_NEAR(v[1], NU * want[p], 0.006);  // no strain across
      EXPECT_NEAR(v[3], std::abs(want[p]) * std::sqrt(1.0 - NU + NU * NU), 0.006);
    }
    EXPECT_EQ(l[k].substr(0, 25), as_shown(cat(fX(4), fI(c.eid, 8), fX(3), "Aisx", fX(4), "top")));
    EXPECT_EQ(l[k + 1].substr(0, 25), as_shown(cat(fX(23), "mid")));
    EXPECT_EQ(l[k + 2].substr(0, 25), as_shown(cat(fX(23), "bot")));
    EXPECT_EQ(l[k].substr(73), "   ");  // the blank mark column
  }
}

TEST_F(Shell1Results, ForceRowsCarryTheUnitForcesAndMomentsOnTwoLines) {
  // ex and kx: Nx = A ex, Ny = nu Nx; the moments with the listing's sign
  // (M = -D k); the membrane von Mises over the thickness.
  const double ex = 1.0e-4, kx = 2.0e-3;
  put(shell1(9, 1));
  options({5, 1});
  print_all(6);
  shell1_run(1, 18, {ex, 0, 0, kx});
  const auto l = listing();
  const int k = zektest::find_line(l, "       9   Aisx");
  ASSERT_GE(k, 0);
  const double Nx = Q * T * ex, Mx = -Q * T * T * T / 12.0 * kx;
  const auto a = zektest::line_numbers(l[k], 20), b = zektest::line_numbers(l[k + 1], 20);
  ASSERT_EQ(a.size(), 4u);
  ASSERT_EQ(b.size(), 3u);
  EXPECT_NEAR(a[0], Nx, 0.006);
  EXPECT_NEAR(a[1], NU * Nx, 0.006);
  EXPECT_NEAR(a[3], Nx * std::sqrt(1.0 - NU + NU * NU) / T, 0.006);
  EXPECT_NEAR(b[0], Mx, 0.006);
  EXPECT_NEAR(b[1], NU * Mx, 0.006);
  EXPECT_EQ(l[k + 1].substr(0, 20), as_shown(fX(21)));
}

TEST_F(Shell1Results, MembraneElementHasNoCurvatureAndPlateNoStretching) {
  // The same displacements (ex and kx) on a membrane and a plate element:
  // the membrane keeps only ex (equal surfaces), the plate only kx (zero
  // middle).
  put(shell1(1, 1, 0, 2));
  put(shell1(2, 1, 0, 3));
  options({2});
  print_all(6);
  const double ex = 1.0e-4, kx = 1.0e-3;
  shell1_run(2, 18, {ex, 0, 0, kx});
  const auto l = listing();
  const int m = zektest::find_line(l, "       1   Aimx    top"), p = zektest::find_line(l, "       2   Aipx    top");
  ASSERT_GE(m, 0);
  ASSERT_GE(p, 0);
  for (int s = 0; s < 3; ++s) {
    EXPECT_NEAR(zektest::line_numbers(l[m + s], 25).at(0), Q * ex, 0.006);
    EXPECT_NEAR(zektest::line_numbers(l[p + s], 25).at(0), (1 - s) * Q * kx * T / 2.0, 0.006);
  }
}

TEST_F(Shell1Results, StrainRowsInMicroStrainWithTheirMargins) {
  // Allowable strain Xt/E = 1E-4; ex = 5E-5 at the middle: margin 1.00,
  // the top (ex + kx T/2 = 1.5E-4) -0.33, the bottom (-5E-5) 1.00.
  properties({zektest::isotropic(E, NU, 1000.0, 0.0)});
  put(shell1(3, 1));
  options({10});
  print_all(6);
  shell1_run(1, 18, {5e-5, 0, 0, 2e-3});
  const auto l = listing();
  EXPECT_TRUE(zektest::has_line(l, as_shown(cat(fX(7), "Elem", fX(3), "Type", fX(4), "Loc", fX(4), "Epsx(E-6)",
                                                fX(4), "Epsy(E-6)", fX(3), "Epsxy(E-6)", fX(6), "M.S."))));
  const int k = zektest::find_line(l, "       3   Aisx    top");
  ASSERT_GE(k, 0);
  EXPECT_EQ(l[k], as_shown(cat(fX(3), fI(3, 8), fX(3), "Aisx", fX(4), "top", fF(150.0, 13, 0), fF(0.0, 13, 0),
                               fF(0.0, 13, 0), fF(1e-4 / 1.5e-4 - 1.0, 10, 2))));
  EXPECT_EQ(l[k + 1], as_shown(cat(fX(22), "mid", fF(50.0, 13, 0), fF(0.0, 13, 0), fF(0.0, 13, 0), fF(1.0, 10, 2))));
  EXPECT_EQ(l[k + 2], as_shown(cat(fX(22), "bot", fF(-50.0, 13, 0), fF(0.0, 13, 0), fF(0.0, 13, 0), fF(1.0, 10, 2))));
}

TEST_F(Shell1Results, ARowBeyondTheFixedFormTurnsToExponentOnItsOwn) {
  // The middle sx = E ex (ey = -nu ex): 9999999.99 stays fixed, more turns
  // that row to exponent form; the top row (curvatures that cancel the
  // strains there) decides for itself.  Element 2 reads DOFs 7..
  const double ex1 = 9999999.99 / E, ex2 = 1.0e8 / E;
  for (int32_t eid : {1, 2}) {
    const int off[1] = {eid == 1 ? 0 : 6};
    put(shell1(eid, 1, 0, 1, off));
  }
  options({2});
  print_all(6);
  shell1_run(2, 18, {ex1, -NU * ex1, 0, -2.0 * ex1 / T, 2.0 * NU * ex1 / T, 0, ex2, -NU * ex2, 0, -2.0 * ex2 / T,
                     2.0 * NU * ex2 / T});
  const auto l = listing();
  const int a = zektest::find_line(l, "       1   Aisx    top"), b = zektest::find_line(l, "       2   Aisx    top");
  ASSERT_GE(a, 0);
  ASSERT_GE(b, 0);
  EXPECT_EQ(l[a + 1], as_shown(cat(fX(23), "mid", fF(9999999.99, 12, 2), fF(0.0, 12, 2), fF(0.0, 12, 2),
                                   fF(9999999.99, 12, 2), "   ")));
  EXPECT_EQ(l[b + 1], as_shown(cat(fX(23), "mid", fPE(1.0e8, 12, 4), fPE(0.0, 12, 4), fPE(0.0, 12, 4),
                                   fPE(1.0e8, 12, 4), "   ")));
  EXPECT_EQ(l[b].find('E'), std::string::npos) << l[b];
}

TEST_F(Shell1Results, PliesListTheirAnglesAndTsaiHillIndices) {
  // Two plies of the isotropic material (strengths 1000, shear 500) at
  // 0 and -45.7 degrees; ex = 1E-4 only.  Ply stresses in fibre axes from
  // the rotated strains; the row location is the angle cut toward zero.
  properties({zektest::isotropic(E, NU, 1000.0, 500.0)}, {{{1, -0.025, 0.0}, {1, 0.025, -45.7}}});
  Sh1Rcv r = shell1(8, 1);
  r.MTYPE = 3, r.LID = 1, r.MID = 0;
  for (int k = 0; k < 4; ++k) r.MROT[4 + k] = r.MROT[k];
  put(r);
  options({1});
  print_all(6);
  const double ex = 1.0e-4;
  shell1_run(1, 18, {ex});
  const auto l = listing();
  const int k = zektest::find_line(l, "       8   Als0      0");
  ASSERT_GE(k, 0);
  EXPECT_EQ(l[k + 1].substr(0, 25), as_shown(cat(fX(23), "-45")));
  const double G = E / (2 * (1 + NU));
  for (int p = 0; p < 2; ++p) {
    const double a = (p == 0 ? 0.0 : -45.7) * M_PI / 180.0, c = std::cos(a), s = std::sin(a);
    const double e1 = c * c * ex, e2 = s * s * ex, g12 = -2 * s * c * ex;
    const double s1 = Q * (e1 + NU * e2), s2 = Q * (e2 + NU * e1), t12 = G * g12;
    const double th = (s1 * s1 - s1 * s2) / 1e6 + s2 * s2 / 1e6 + t12 * t12 / 2.5e5;
    const auto v = zektest::line_numbers(l[k + p], 25);
    ASSERT_EQ(v.size(), 4u) << l[k + p];
    EXPECT_NEAR(v[0], s1, 0.006);
    EXPECT_NEAR(v[1], s2, 0.006);
    EXPECT_NEAR(v[2], t12, 0.006);
    EXPECT_NEAR(v[3], th, 0.006);
  }
}

TEST_F(Shell1Results, QuadrilateralListsFourSubTrianglesAndAveragesThemInTheElementRow) {
  // Sub-triangle s has ex = u(6s - 5) (its strain k is DOF k + 6(s - 1)):
  // 1, 2, 3, 4 E-4.  The .ELS row carries the mean force.
  const int off[4] = {0, 6, 12, 18};
  put(shell1(11, 4, 0, 1, off));
  options({1});
  print_all(6);
  REQ.POSTOUT[8] = 24;
  shell1_run(1, 24, {1e-4, 0, 0, 0, 0, 0, 2e-4, 0, 0, 0, 0, 0, 3e-4, 0, 0, 0, 0, 0, 4e-4});
  const auto l = listing();
  const int k = zektest::find_line(l, "      11   Aisx    mid");
  ASSERT_GE(k, 0);
  for (int s = 0; s < 4; ++s) {
    if (s > 0) {
      EXPECT_EQ(l[k + s].substr(0, 25), as_shown(cat(fX(15), std::string(1, "ABCD"[s]), "isx", fX(4), "mid")));
    }
    EXPECT_NEAR(zektest::line_numbers(l[k + s], 25).at(0), Q * (s + 1) * 1e-4, 0.006);
  }
  const auto e = els();
  ASSERT_GE(e.size(), 5u);
  EXPECT_EQ(e[0], cat(fI(11, 8), fI(4, 8)));
  const double Nx = Q * T * 2.5e-4;
  EXPECT_NEAR(std::stod(e[1].substr(65, 13)), Nx, 1e-3);   // column 6
  EXPECT_NEAR(std::stod(e[1].substr(0, 13)), Nx / T * std::sqrt(1 - NU + NU * NU), 1e-3);
  EXPECT_NEAR(std::stod(e[3].substr(39, 13)), Nx / T, 1e-3);  // column 16, top sx
  EXPECT_NEAR(std::stod(e[3].substr(13, 13)), Nx / T, 1e-3);  // column 14, largest principal
  EXPECT_NEAR(std::stod(e[1].substr(39, 13)), T, 1e-12);      // column 4
}

TEST_F(Shell1Results, WithoutAPrintRequestOnlyThePostRowIsWritten) {
  put(shell1(12, 1));
  REQ.POSTOUT[8] = 5;
  shell1_run(1, 18, {1e-4});
  for (const auto& line : listing()) EXPECT_EQ(line.find("SHELL1"), std::string::npos) << line;
  const auto e = els();
  ASSERT_GE(e.size(), 2u);
  EXPECT_EQ(e[0], cat(fI(12, 8), fI(3, 8)));
  EXPECT_EQ(e[1].size(), 65u);
}

TEST_F(Shell1Results, NodeValuesOfAQuadrilateralAreTheMeansOfItsTwoSubTriangles) {
  // Sub-triangle s stretched by ex = s E-4: node n carries the mean of
  // sub-triangles n - 1 and n (node 1 of 4 and 1).  Unit forces in the
  // element axes, stresses in basic axes (unit transformations), bottom
  // before top.  The file's six digits: tolerance 0.01 on values near 3000.
  const int off[4] = {0, 6, 12, 18};
  put(shell1(21, 4, 0, 1, off));
  CTL.UFOUT[7] = CTL.UFOUT[8] = 1;
  shell1_run(1, 24, {1e-4, 0, 0, 0, 0, 0, 2e-4, 0, 0, 0, 0, 0, 3e-4, 0, 0, 0, 0, 0, 4e-4});
  const auto u = uf();
  const auto s = zektest::result_dataset(u, "SHELL1 STRESSES");
  ASSERT_GE(s.size(), 6u + 4 * 2 + 1);
  EXPECT_EQ(s[5], cat(fI(1, 10), fI(1, 10), fI(4, 10), fI(2, 10), fI(2, 10), fI(6, 10)));
  EXPECT_EQ(s[8], cat(fI(21, 10), fI(1, 10), fI(4, 10), fI(12, 10)));
  const double mean[4] = {2.5, 1.5, 2.5, 3.5};
  for (int n = 0; n < 4; ++n)
    for (int q = 0; q < 2; ++q) {
      const auto v = zektest::line_numbers(s[9 + 2 * n + q]);
      ASSERT_EQ(v.size(), 6u);
      EXPECT_NEAR(v[0], Q * mean[n] * 1e-4, 0.01);       // xx
      EXPECT_NEAR(v[2], NU * Q * mean[n] * 1e-4, 0.01);  // yy
    }
  const auto f = zektest::result_dataset(u, "SHELL1 INTERNAL FORCES");
  ASSERT_GE(f.size(), 11u);
  EXPECT_EQ(f[8], cat(fI(21, 10), fI(1, 10), fI(4, 10), fI(8, 10)));
  EXPECT_NEAR(zektest::line_numbers(f[9]).at(0), Q * T * 2.5e-4, 0.001);
  EXPECT_EQ(zektest::line_numbers(f[10]).size(), 2u);
}

TEST_F(Shell1Results, TriangleNodesShareItsValuesAndAReversedElementTakesTheTopBelow) {
  // kx on a triangle: every node the same, bottom (z = -T/2) first; on the
  // reversed element 32 the top is taken at -T/2, so its first line is +.
  const double kx = 1e-3, sb = Q * kx * T / 2.0;
  put(shell1(31, 1, 0));
  put(shell1(32, 1, -1));
  CTL.UFOUT[5] = CTL.UFOUT[14] = 1;
  shell1_run(2, 18, {0, 0, 0, kx});
  const auto u = uf();
  const auto e = zektest::result_dataset(u, "SHELL1 STRAINS");
  ASSERT_EQ(e.size(), 8u + 2 * 7);
  for (int el = 0; el < 2; ++el) {
    const int at = 8 + 7 * el;
    EXPECT_EQ(e[at], cat(fI(31 + el, 10), fI(1, 10), fI(3, 10), fI(12, 10)));
    const double sgn = el == 0 ? 1.0 : -1.0;
    for (int n = 0; n < 3; ++n) {
      EXPECT_NEAR(zektest::line_numbers(e[at + 1 + 2 * n]).at(0), -sgn * kx * T / 2.0, 1e-12);
      EXPECT_NEAR(zektest::line_numbers(e[at + 2 + 2 * n]).at(0), sgn * kx * T / 2.0, 1e-12);
    }
  }
  const auto vm = zektest::result_dataset(u, "SHELL1 VON-MISES");
  ASSERT_GE(vm.size(), 9u + 6);
  EXPECT_NEAR(zektest::line_numbers(vm[9]).at(0), sb * std::sqrt(1 - NU + NU * NU), 0.01);
}

TEST_F(Shell1Results, PlyDatasetsListOnlyLaminatedElementsPliesFromTheTop) {
  // A single-material element and a three-ply laminate; the laminate's
  // plies are stretched alike (ex only), so ply p's index follows its
  // angle.  The layer datasets list the laminate alone, plies 3, 2, 1.
  properties({zektest::isotropic(E, NU, 1000.0, 500.0)},
             {{{1, -0.03, 0.0}, {1, 0.0, 90.0}, {1, 0.03, 45.0}}});
  put(shell1(41, 1));
  Sh1Rcv r = shell1(42, 1);
  r.MTYPE = 3, r.LID = 1;
  put(r);
  CTL.UFOUT[12] = CTL.UFOUT[13] = CTL.UFOUT[7] = 1;
  shell1_run(2, 18, {1e-4});
  const auto u = uf();
  const auto st = zektest::result_dataset(u, "SHELL1 STRESSES");
  EXPECT_GE(zektest::find_line(st, cat(fI(41, 10), fI(1, 10), fI(3, 10), fI(12, 10))), 0);
  const auto th = zektest::result_dataset(u, "SHELL1 LAYERS TSAI-HILL");
  ASSERT_EQ(th.size(), 10u);
  EXPECT_EQ(th[8], cat(fI(42, 10), fI(3, 10)));
  auto tsai = [](double deg) {
    const double a = deg * M_PI / 180.0, c = std::cos(a), s = std::sin(a), ex = 1e-4, G = E / (2 * (1 + NU));
    const double e1 = c * c * ex, e2 = s * s * ex, g12 = -2 * s * c * ex;
    const double s1 = Q * (e1 + NU * e2), s2 = Q * (e2 + NU * e1), t12 = G * g12;
    return (s1 * s1 - s1 * s2) / 1e6 + s2 * s2 / 1e6 + t12 * t12 / 2.5e5;
  };
  const auto v = zektest::line_numbers(th[9]);
  ASSERT_EQ(v.size(), 3u);
  EXPECT_NEAR(v[0], tsai(45.0), 1e-5);
  EXPECT_NEAR(v[1], tsai(90.0), 1e-5);
  EXPECT_NEAR(v[2], tsai(0.0), 1e-5);
  const auto ls = zektest::result_dataset(u, "SHELL1 LAYERS STRESSES");
  ASSERT_GE(ls.size(), 10u);
  EXPECT_EQ(ls[8], cat(fI(42, 10), fI(1, 10), fI(3, 10), fI(18, 10)));
  // Ply 3 (45 degrees) back in element axes is the plane stress of ex.
  const auto p3 = zektest::line_numbers(ls[9]);
  ASSERT_EQ(p3.size(), 6u);
  EXPECT_NEAR(p3[0], Q * 1e-4, 0.01);
  EXPECT_NEAR(p3[1], 0.0, 0.01);
  EXPECT_NEAR(p3[2], NU * Q * 1e-4, 0.01);
}

TEST_F(Shell1Results, AGroupWithoutElementsStillWritesItsDatasetFrames) {
  CTL.UFOUT[7] = 1;
  print_all(6);
  shell1_run(0, 18, {});
  EXPECT_GE(zektest::find_line(listing(), "SHELL1 ELEMENTS - L.case :"), 0);
  const auto u = uf();
  EXPECT_EQ(zektest::result_dataset(u, "SHELL1 STRESSES").size(), 8u);
}

TEST_F(Shell1Results, ARecordOfAnotherShapeIsADamagedFile) {
  // A quadrilateral's record (24 DOFs) meeting a triangle's DOF list.
  put(shell1(51, 4));
  zektest::Console con;
  int status = 0;
  try {
    shell1_run(1, 18, {});
  } catch (const RunEnded& e) {
    status = e.status;
  }
  EXPECT_NE(status, 0);
}

TEST_F(Shell1Results, HeadingsOfStaticAndTransientRunsFirstAndContinued) {
  struct Case {
    int type, sol, kind;
    const char* title;  // as written
    int dashes;
  };
  const Case cases[] = {
      {6, 1, 1, "                         SHELL1 ELEMENTS - L.case :       7", 34},
      {6, 3, 2, "                   SHELL1 ELEMENTS - L.case :       7 (continue)", 45},
      {6, 5, 1, "                        SHELL1 ELEMENTS - Time : 2.50000E-01", 36},
      {6, 5, 2, "                  SHELL1 ELEMENTS - Time : 2.50000E-01 (continue)", 47},
      {7, 1, 1, "                          SHELL2 ELEMENTS - L.case :       7", 34},
      {7, 3, 2, "                    SHELL2 ELEMENTS - L.case :       7 (continue)", 45},
      {7, 5, 1, "                         SHELL2 ELEMENTS - Time : 2.50000E-01", 36},
      {7, 5, 2, "                   SHELL2 ELEMENTS - Time : 2.50000E-01 (continue)", 47},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    ASSERT_TRUE(open_listing("H.REZ"));
    if (c.type == 6)
      STHEAD6(1, c.kind, 0, c.sol, 7, 0.25);
    else
      STHEAD7(1, 1, c.kind, 0, c.sol, 7, 0.25);
    close_listing();
    const auto l = zektest::shown(read("H.REZ"));
    ASSERT_EQ(l.size(), 6u);
    EXPECT_EQ(l[0], as_shown(c.title));
    const size_t lead = std::string(c.title).find('S') - 1;
    EXPECT_EQ(l[1], std::string(lead, ' ') + std::string(c.dashes, '-'));
    EXPECT_EQ(l[2], "");
    EXPECT_EQ(l[3], "");
    EXPECT_EQ(l[5], "");
  }
}

TEST_F(Shell1Results, APageBreakRepeatsTheHeadingAndTheNextRowIsFull) {
  // Twenty elements of three rows: the page turns within an element, and
  // its next row carries the element number and type again.
  for (int e = 1; e <= 20; ++e) put(shell1(e, 1));
  options({2});
  print_all(6);
  shell1_run(20, 18, {1e-4});
  const auto l = listing();
  const int k = zektest::find_line(l, "SHELL1 ELEMENTS - L.case :       7 (continue)");
  ASSERT_GE(k, 0);
  EXPECT_EQ(l[k + 1], as_shown(cat(fX(19), std::string(45, '-'))));
  const std::string& row = l[k + 6];
  ASSERT_GE(row.size(), 25u);
  EXPECT_NE(row.substr(3, 8), fX(8)) << row;  // the element number
  EXPECT_EQ(row.substr(14, 4), "Aisx") << row;
  EXPECT_EQ(row.substr(22, 3), "mid") << row;  // the page turned within element 16
}

}  // namespace
