// SHELL2 results of triangles on hand-made recovery records whose point
// strains are displacements (row k of a point's strain matrix picks DOF k
// plus the point's offset): listing rows by location option against the
// plate closed forms, the row forms, forces in material axes, the .ELS
// row, the buckling internal load, corner values of the universal file
// and layer rows.
#include "results/shell/STRES7.h"

#include <gtest/gtest.h>

#include <cmath>

#include "common/EDIT.h"
#include "common/SH12REC.h"
#include "elements/line/GEOME2.h"
#include "results/shell/shell12test.h"

using namespace zek;
using zektest::as_shown;

namespace {

constexpr double E = 1.0e7, NU = 0.3, T = 0.1;
const double Q = E / (1.0 - NU * NU);

// An isotropic SHELL2 triangle of material 1 and thickness T: section
// [A 0; 0 D], unit axes and transformations; at point p (10..17) strain k
// is DOF k + off(p - 10), default 0 everywhere.
struct Tria {
  Sh2Rcv r;
  Sh2Pts p;
};
Tria tria(int32_t eid, int32_t gside = 0, const int off[8] = nullptr) {
  Tria t;
  Sh2Rcv& r = t.r;
  const double a = Q * T, dd = Q * T * T * T / 12.0;
  for (int blk = 0; blk < 2; ++blk) {
    const double f = blk == 0 ? a : dd;
    const int o = 3 * blk;
    r.DMID[6 * (o + 0) + o + 0] = r.DMID[6 * (o + 1) + o + 1] = f;
    r.DMID[6 * (o + 1) + o + 0] = r.DMID[6 * (o + 0) + o + 1] = NU * f;
    r.DMID[6 * (o + 2) + o + 2] = f * (1.0 - NU) / 2.0;
  }
  for (int i = 0; i < 6; ++i) r.TSIG[7 * i] = r.TEPS[7 * i] = 1.0;
  const double rot[8] = {1, 0, 0, 1, 1, 0, 0, 1};
  std::copy(rot, rot + 8, r.MROT);
  r.G[0] = 101, r.G[1] = 102, r.G[2] = 103;
  r.NN = 3, r.EID = eid, r.MID = 1, r.ETYPE = 1, r.GSIDE = gside, r.MTYPE = 1;
  r.T = T, r.VOL = 0.5 * T;
  t.p.NN = 3;
  for (int s = 0; s < 8; ++s) {
    if (s == 4) continue;  // slot 14 is zeros
    for (int k = 0; k < 6; ++k) t.p.BPT[108 * s + 6 * (k + (off ? off[s] : 0)) + k] = 1.0;
  }
  return t;
}

void put(const Tria& t) {
  Rec rec;
  build_shell2_recovery(rec, t.r);
  SEQWR(UNIT_RECOVER, rec);
  build_shell2_points(rec, t.p);
  SEQWR(UNIT_RECOVER, rec);
}

class Shell2Results : public zektest::Shell12Results {
 protected:
  void shell2_run(int nel, std::vector<double> u) { run(7, nel, 18, std::move(u), STRES7); }
};

TEST_F(Shell2Results, CentreAndEdgeRowsOfABentTriangle) {
  // kx everywhere: sx = +/- 6M/t^2 at top and bottom, M = D kx.  Location
  // option 3: the centre and the three edge middles, the third "k-l"; the
  // first row full, the other points' first surfaces with their location.
  const double kx = 1e-3, sb = 6.0 * (Q * T * T * T / 12.0 * kx) / (T * T);
  put(tria(5));
  options({2, 1, 3});
  print_all(7);
  shell2_run(1, {0, 0, 0, kx});
  const auto l = listing();
  const int h = zektest::find_line(l, "SHELL2 ELEMENTS - L.case :       7");
  ASSERT_GE(h, 0);
  EXPECT_EQ(l[h], as_shown(cat(fX(26), "SHELL2 ELEMENTS - L.case :       7")));
  EXPECT_EQ(l[h + 4], as_shown(cat(fX(6), "Elem", fX(2), "Type", fX(4), "Ploc", fX(2), "Vloc", fX(8), "Sigx", fX(8),
                                   "Sigy", fX(8), "Taxy", fX(7), "Vm/Ts")));
  const int k = zektest::find_line(l, cat(fI(5, 8), "  istx"));
  ASSERT_GE(k, 0);
  EXPECT_EQ(l[k], as_shown(cat(fX(2), fI(5, 8), fX(2), "istx", "     cen", fX(3), "top", fF(sb, 12, 2),
                               fF(NU * sb, 12, 2), fF(0.0, 12, 2), fF(sb * std::sqrt(1 - NU + NU * NU), 12, 2), "  ")));
  EXPECT_EQ(l[k + 1].substr(0, 29), as_shown(cat(fX(27), "mid")));
  EXPECT_EQ(l[k + 2].substr(0, 29), as_shown(cat(fX(27), "bot")));
  static const char* EDGE[3] = {"i-j", "j-k", "k-l"};
  for (int q = 0; q < 3; ++q) {
    const std::string& row = l[k + 3 + 3 * q];
    EXPECT_EQ(row.substr(0, 29), as_shown(cat(fX(16), fX(5), EDGE[q], fX(3), "top"))) << row;
    EXPECT_NEAR(zektest::line_numbers(row, 29).at(0), sb, 0.006);
    EXPECT_NEAR(zektest::line_numbers(l[k + 5 + 3 * q], 29).at(0), -sb, 0.006);
  }
  EXPECT_EQ(zektest::find_line(l, "l-i"), -1);
}

TEST_F(Shell2Results, CornerRowsCarryTheGridLabelsAndTheirOwnStrains) {
  // Corner n (slot 15 + n) stretched by ex = u(6n + 1); the corners are
  // listed under their grid labels.  A reversed element's top is at -T/2:
  // with a curvature its top and bottom rows swap.
  const int off[8] = {0, 0, 0, 0, 0, 0, 6, 12};
  put(tria(6, 0, off));
  options({1, 1, 4});
  print_all(7);
  shell2_run(1, {1e-4, 0, 0, 0, 0, 0, 2e-4, 0, 0, 0, 0, 0, 3e-4});
  const auto l = listing();
  EXPECT_TRUE(zektest::has_line(l, as_shown(cat(fX(6), "Elem", fX(2), "Type", fX(4), "Node", fX(3), "Loc", fX(8),
                                                "Sigx", fX(8), "Sigy", fX(8), "Taxy", fX(7), "Vm/Ts"))));
  for (int n = 0; n < 3; ++n) {
    const auto v = zektest::row_after(l, cat(fI(101 + n, 8), fX(3), "mid"), 29);
    ASSERT_EQ(v.size(), 4u) << n;
    EXPECT_NEAR(v[0], Q * (n + 1) * 1e-4, 0.006);
  }
  EXPECT_EQ(zektest::find_line(l, "cen"), -1);
}

TEST_F(Shell2Results, ForcesInMaterialAxesOfAnOrthotropicSection) {
  // Material axes turned by 90 degrees: N'x = Ny, N'y = Nx, N'xy = -Nxy
  // for the orthotropic element 1; the isotropic element 2 stays in its
  // element axes whatever its material words say.
  const double ex = 1e-4, gxy = 5e-5;
  for (int32_t eid : {1, 2}) {
    Tria t = tria(eid);
    t.r.MTYPE = eid == 1 ? 2 : 1;
    const double mat[4] = {0, 1, -1, 0};
    std::copy(mat, mat + 4, t.r.MROT + 4);
    put(t);
  }
  options({5, 2});
  print_all(7);
  shell2_run(2, {ex, 0, gxy});
  const auto l = listing();
  const double Nx = Q * T * ex, Ny = NU * Nx, Nxy = E / (2 * (1 + NU)) * T * gxy;
  const auto a = zektest::row_after(l, cat(fI(1, 8), fX(3), "cst1", fX(5), "cen"), 28);
  ASSERT_EQ(a.size(), 4u);
  EXPECT_NEAR(a[0], Ny, 0.006);
  EXPECT_NEAR(a[1], Nx, 0.006);
  EXPECT_NEAR(a[2], -Nxy, 0.006);
  // The membrane von Mises stress of the principal forces over T.
  const double c = (Nx + Ny) / 2, rr = std::hypot((Nx - Ny) / 2, Nxy), n1 = c + rr, n2 = c - rr;
  EXPECT_NEAR(a[3], std::sqrt(n1 * n1 - n1 * n2 + n2 * n2) / T, 0.006);
  const int b = zektest::find_line(l, cat(fI(2, 8), fX(3), "istx", fX(5), "cen"));
  ASSERT_GE(b, 0);
  const auto v = zektest::line_numbers(l[b], 28), m = zektest::line_numbers(l[b + 1], 27);
  ASSERT_EQ(v.size(), 4u);
  EXPECT_NEAR(v[0], Nx, 0.006);
  EXPECT_NEAR(v[2], Nxy, 0.006);
  EXPECT_EQ(m.size(), 3u);  // the moments' line
}

TEST_F(Shell2Results, ElementRowAndBucklingLoadComeFromTheCentre) {
  // Centre strains ex, ey, gxy (the other points something else): the
  // .ELS row carries the centre forces, the buckling record -Nx, -Nxy,
  // -Nxy, -Ny of the centre.
  CTL.SOL = 3;
  const int off[8] = {0, 6, 6, 6, 0, 12, 12, 12};
  put(tria(8, 0, off));
  REQ.POSTOUT[8] = 11;
  const double ex = 1e-4, ey = -2e-4, g = 3e-5;
  shell2_run(1, {ex, ey, g, 0, 0, 0, 9e-4, 9e-4, 9e-4, 0, 0, 0, 7e-4});
  const double G = E / (2 * (1 + NU));
  const double Nx = Q * T * (ex + NU * ey), Ny = Q * T * (ey + NU * ex), Nxy = G * T * g;
  const auto e = els();
  ASSERT_GE(e.size(), 3u);
  EXPECT_EQ(e[0], cat(fI(8, 8), fI(3, 8)));
  EXPECT_NEAR(std::stod(e[1].substr(65, 13)), Nx, 1e-4);
  EXPECT_NEAR(std::stod(e[2].substr(0, 13)), Ny, 1e-4);
  EXPECT_NEAR(std::stod(e[2].substr(13, 13)), Nxy, 1e-4);
  double f[4];
  ASSERT_TRUE(read_internal_load(f, 4));
  EXPECT_NEAR(f[0], -Nx, 1e-9);
  EXPECT_NEAR(f[1], -Nxy, 1e-9);
  EXPECT_NEAR(f[2], -Nxy, 1e-9);
  EXPECT_NEAR(f[3], -Ny, 1e-9);
  EXPECT_FALSE(read_internal_load(f, 4));
}

TEST_F(Shell2Results, CornerValuesOfTheUniversalFileAndTheReversedSide) {
  // Corner n stretched by (n + 1) E-4 and bent by kx: each corner its own
  // values, bottom first; on the reversed element 12 the bottom is taken at
  // +T/2.  Unit forces per corner: Nx and the moment with the listing's
  // sign, then two zeros.
  const int off[8] = {0, 0, 0, 0, 0, 0, 6, 12};
  put(tria(11, 0, off));
  put(tria(12, -1, off));
  CTL.UFOUT[7] = CTL.UFOUT[8] = 1;
  const double kx = 1e-3;
  shell2_run(2, {1e-4, 0, 0, kx, 0, 0, 2e-4, 0, 0, kx, 0, 0, 3e-4, 0, 0, kx});
  const auto u = uf();
  const auto s = zektest::result_dataset(u, "SHELL2 STRESSES");
  ASSERT_EQ(s.size(), 8u + 2 * 7);
  for (int el = 0; el < 2; ++el) {
    const int at = 8 + 7 * el;
    EXPECT_EQ(s[at], cat(fI(11 + el, 10), fI(1, 10), fI(3, 10), fI(12, 10)));
    const double side = el == 0 ? 1.0 : -1.0;
    for (int n = 0; n < 3; ++n) {
      const double mem = Q * (n + 1) * 1e-4, ben = Q * kx * T / 2.0;
      EXPECT_NEAR(zektest::line_numbers(s[at + 1 + 2 * n]).at(0), mem - side * ben, 0.01);
      EXPECT_NEAR(zektest::line_numbers(s[at + 2 + 2 * n]).at(0), mem + side * ben, 0.01);
    }
  }
  const auto f = zektest::result_dataset(u, "SHELL2 INTERNAL FORCES");
  ASSERT_GE(f.size(), 15u);
  EXPECT_EQ(f[8], cat(fI(11, 10), fI(1, 10), fI(3, 10), fI(8, 10)));
  const auto f1 = zektest::line_numbers(f[9]), f2 = zektest::line_numbers(f[10]);
  ASSERT_EQ(f1.size(), 6u);
  ASSERT_EQ(f2.size(), 2u);
  EXPECT_NEAR(f1[0], Q * T * 1e-4, 1e-3);
  EXPECT_NEAR(f1[3], -Q * T * T * T / 12.0 * kx, 1e-5);
  EXPECT_EQ(f2[0], 0.0);
}

TEST_F(Shell2Results, LayerRowsAndLayerDatasetsOfALaminate) {
  // Two plies at 0 and 90 degrees under ex: rows labelled by angle at the
  // centre; the layer Tsai-Hill dataset lists the corner mean per ply, the
  // top ply first.
  properties({zektest::isotropic(E, NU, 1000.0, 500.0)}, {{{1, -0.025, 0.0}, {1, 0.025, 90.0}}});
  Tria t = tria(21);
  t.r.MTYPE = 3, t.r.LID = 1;
  put(t);
  options({1, 1, 1});
  print_all(7);
  CTL.UFOUT[12] = 1;
  const double ex = 1e-4;
  shell2_run(1, {ex});
  const auto l = listing();
  const int k = zektest::find_line(l, cat(fI(21, 8), "  lst0     cen   ", fI(0, 3)));
  ASSERT_GE(k, 0);
  EXPECT_EQ(l[k + 1].substr(0, 29), as_shown(cat(fX(27), " 90")));
  const double s1 = Q * ex, s2 = NU * Q * ex;
  const double th0 = (s1 * s1 - s1 * s2 + s2 * s2) / 1e6, th90 = (s2 * s2 - s2 * s1 + s1 * s1) / 1e6;
  EXPECT_NEAR(zektest::line_numbers(l[k], 29).at(3), th0, 0.006);
  EXPECT_NEAR(zektest::line_numbers(l[k + 1], 29).at(0), s2, 0.006);
  const auto d = zektest::result_dataset(uf(), "SHELL2 LAYERS TSAI-HILL");
  ASSERT_EQ(d.size(), 10u);
  EXPECT_EQ(d[8], cat(fI(21, 10), fI(2, 10)));
  const auto v = zektest::line_numbers(d[9]);
  ASSERT_EQ(v.size(), 2u);
  EXPECT_NEAR(v[0], th90, 1e-5);
  EXPECT_NEAR(v[1], th0, 1e-5);
}

TEST_F(Shell2Results, QuadrilateralCornersFitTheGaussPointsAndFeedTheBuckling) {
  // A 2 x 2 square (corners from the centre), u = ex x + a x y, v = 0:
  // ex + a y and gxy = a x are bilinear, so both Gauss rules recover them
  // at the corners exactly; a buckling run writes one internal load per
  // Gauss point, xi fastest.
  const double ex = 1e-4, a = 2e-5, XL[4] = {-1, 1, 1, -1}, YL[4] = {-1, -1, 1, 1};
  for (int ng : {2, 3}) {
    SCOPED_TRACE(ng);
    fresh_files();
    CTL.SOL = 3;
    Tria t = tria(31);
    t.r.NN = 4, t.r.G[3] = 104, t.r.VOL = 4 * T;
    t.p = Sh2Pts{};
    t.p.NN = 4;
    std::copy(XL, XL + 4, t.p.XL);
    std::copy(YL, YL + 4, t.p.YL);
    for (int b = 0; b < 8; ++b)
      for (int i = 0; i < 3; ++i) t.p.TNOD[9 * b + 4 * i] = 1.0;
    put(t);
    options({9, 1, 4, 1, ng});
    print_all(7);
    std::vector<double> u(24, 0.0);
    for (int k = 0; k < 4; ++k) u[6 * k] = ex * XL[k] + a * XL[k] * YL[k];
    run(7, 1, 24, u, STRES7);
    const auto l = listing();
    for (int k = 0; k < 4; ++k) {
      const auto v = zektest::row_after(l, cat(fI(101 + k, 8), fX(3), "mid"), 29);
      ASSERT_EQ(v.size(), 4u) << k;
      EXPECT_NEAR(v[0], (ex + a * YL[k]) * 1e6, 0.5) << k;
      EXPECT_NEAR(v[1], 0.0, 0.5) << k;
      EXPECT_NEAR(v[2], a * XL[k] * 1e6, 0.5) << k;
    }
    const double g = ng == 2 ? 0.577350269189626 : 0.7745966692414831;
    const double G = E / (2 * (1 + NU));
    for (int p = 0; p < ng * ng; ++p) {
      const int i = p % ng, j = p / ng;
      const double x = ng == 2 ? (i == 0 ? -g : g) : (i - 1) * g, y = ng == 2 ? (j == 0 ? -g : g) : (j - 1) * g;
      double f[4];
      ASSERT_TRUE(read_internal_load(f, 4)) << p;
      EXPECT_NEAR(f[0], -Q * T * (ex + a * y), 1e-9) << p;
      EXPECT_NEAR(f[1], -G * T * a * x, 1e-9) << p;
      EXPECT_NEAR(f[3], -NU * Q * T * (ex + a * y), 1e-9) << p;
    }
    double f[4];
    EXPECT_FALSE(read_internal_load(f, 4));
  }
}

}  // namespace
