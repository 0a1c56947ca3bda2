// The SHELL1 facets: a three-grid element is the TRIA3 triangle; rigid
// motions of flat and warped quadrilaterals strain nothing; a flat
// quadrilateral keeps no stiffness about the normal; the mass of each
// translation, the centre's share handed to the corners; the membrane
// and plate sections condense only their own centre freedoms.
#include "elements/shell/SH1STF.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "common/CONTROL.h"
#include "common/MATMUL.h"
#include "common/MODEL.h"
#include "elements/shell/SH1MAT.h"
#include "elements/shell/tr3fix.h"
#include "tests/support/elemtest.h"
#include "tests/support/zektest.h"

using namespace zek;
using tr3test::TH;

namespace {

class Shell1Facets : public zektest::FreshModelTest<1> {
 protected:
  ShellWork w;
  Sh1Work s;

  // Forms element ix (nn grids) of model m into w.KE and w.ME, grid
  // components; etype 1 shell, 2 membrane, 3 plate.
  // Material axes: the coordinate system `sys` (3 x 3 by columns) when given.
  const double* sys = nullptr;

  double form(tr3test::Model& m, const int* ix, int nn, int etype = 1, double rho = 0.0, double nsm = 0.0,
              double th = TH) {
    std::copy(ix, ix + nn, w.IX);
    w.NN = nn;
    double area = 0;
    int32_t gside = 0;
    int nerr = 0;
    if (nn == 4) SH1AXES(m.x.data(), m.y.data(), m.z.data(), m.tg.data(), gside, 0, nn, 61, area, w, s);
    ZEROR(s.KSH, 900);
    ZEROR(s.MSH, 900);
    area = 0;
    for (int isub = 1; isub <= (nn == 4 ? 4 : 1); ++isub) {
      SH1AXES(m.x.data(), m.y.data(), m.z.data(), m.tg.data(), gside, isub, nn, 61, area, w, s);
      double t = th, r = 0, ge = 0, ns = nsm;
      int32_t mid = 1, mcid = sys ? 9 : 0, lid = 0;
      int mtype = 0;
      const int32_t cid[1] = {9};
      MOD.NCORDS = sys ? 1 : 0;
      SH1MAT(cid, sys, m.mat, nullptr, nullptr, nullptr, t, 0.0, r, ge, ns, mid, mcid, lid, sys ? 1 : 0, 0.0, etype,
             gside, mtype, 61, nn, isub, nerr, w, s);
      SH1TRI(t, rho, ns, nn, isub, w, s);
    }
    if (nn == 4) SH1DRL(etype, 61, nerr, s);
    EXPECT_EQ(nerr, 0);
    double wk[30];
    ZEROR(w.KE, 576);
    ZEROR(w.ME, 576);
    TRMAT2(s.KSH, w.TNOD, w.KE, wk, 30, 24, 6 * nn);
    TRMAT2(s.MSH, w.TMAS, w.ME, wk, 30, 24, 6 * nn);
    return area;
  }
  double kmax(int n) const {
    double k = 0;
    for (int j = 0; j < n; ++j)
      for (int i = 0; i < n; ++i) k = std::max(k, std::fabs(w.KE[24 * j + i]));
    return k;
  }
};

}  // namespace

TEST_F(Shell1Facets, AThreeGridElementIsTheTria3Triangle) {
  // A triangle out of the basic planes, its grids in rotated systems: the
  // same stiffness and mass as TRIA3 with the same material.
  tr3test::Model m(7.8e-9);
  double r1[9], r2[9];
  zektest::axis_rotation(1, 2, 3, 30, r1);
  zektest::axis_rotation(-1, 0, 2, 50, r2);
  const int ix[3] = {m.grid(0.1, 0.2, 0.3, r1), m.grid(1.3, 0.4, 0.1), m.grid(0.5, 1.1, 0.9, r2)};
  CTL.SOL = 6;
  ShellWork t;
  double at = 0;
  int nerr = 0;
  ASSERT_TRUE(m.form(ix[0], ix[1], ix[2], t, at, nerr));
  const double a = form(m, ix, 3, 1, 7.8e-9);
  EXPECT_NEAR(a, at, 1e-14);
  double big = 0;
  for (int j = 0; j < 18; ++j)
    for (int i = 0; i < 18; ++i) big = std::max(big, std::fabs(t.KE[24 * j + i]));
  for (int j = 0; j < 18; ++j)
    for (int i = 0; i < 18; ++i) {
      EXPECT_NEAR(w.KE[24 * j + i], t.KE[24 * j + i], 1e-11 * big) << i + 1 << " " << j + 1;
      EXPECT_NEAR(w.ME[24 * j + i], t.ME[24 * j + i], 1e-20) << i + 1 << " " << j + 1;
    }
}

TEST_F(Shell1Facets, RigidMotionsOfFlatAndWarpedQuadrilateralsStrainNothing) {
  for (double warp : {0.0, 0.15}) {
    tr3test::Model m;
    double r1[9];
    zektest::axis_rotation(0.3, 1, 0.2, 40, r1);
    const int ix[4] = {m.grid(0, 0, 0), m.grid(1.2, 0.1, warp, r1), m.grid(1.0, 0.9, 0), m.grid(-0.1, 1.1, warp)};
    form(m, ix, 4);
    const double big = kmax(24);
    for (int k = 0; k < 6; ++k) {
      double d[3] = {}, om[3] = {};
      (k < 3 ? d : om)[k % 3] = 1.0;
      const auto u = m.rigid(ix, 4, d, om);
      for (int i = 0; i < 24; ++i) {
        double f = 0;
        for (int j = 0; j < 24; ++j) f += w.KE[24 * j + i] * u[j];
        EXPECT_NEAR(f, 0.0, 1e-10 * big) << "warp " << warp << " motion " << k << " row " << i + 1;
      }
    }
  }
}

TEST_F(Shell1Facets, AFlatQuadrilateralKeepsNoStiffnessAboutTheNormal) {
  // Shell and plate sections: the centre's stabilising term vanishes with
  // the centre rotation condensed, so the corner drilling rows are zero.
  for (int etype : {1, 3}) {
    tr3test::Model m;
    const int ix[4] = {m.grid(0, 0, 0), m.grid(1.2, 0.1, 0), m.grid(1.0, 0.9, 0), m.grid(-0.1, 1.1, 0)};
    form(m, ix, 4, etype);
    const double big = kmax(24);
    ASSERT_GT(big, 0.0);
    for (int c = 0; c < 4; ++c)
      for (int j = 0; j < 24; ++j) EXPECT_NEAR(w.KE[24 * j + 6 * c + 5], 0.0, 1e-12 * big) << etype << " " << j + 1;
  }
}

TEST_F(Shell1Facets, MassOfEachTranslationIsTheWholeElementsAfterTheCentreIsHandedOn) {
  // (rho t + nsm) area / grav per translation component, none for the
  // rotations, for a triangle and a quadrilateral.
  CTL.SOL = 2;
  tr3test::Model m;
  CTL.GRAV = 9.81;
  const int q[4] = {m.grid(0, 0, 0), m.grid(1.2, 0.1, 0), m.grid(1.0, 0.9, 0.1), m.grid(-0.1, 1.1, 0)};
  for (int nn : {3, 4}) {
    const double area = form(m, q, nn, 1, 7.8, 0.05);
    for (int d = 0; d < 6; ++d) {
      double sum = 0;
      for (int a = 0; a < nn; ++a)
        for (int b = 0; b < nn; ++b) sum += w.ME[24 * (6 * b + d) + 6 * a + d];
      EXPECT_NEAR(sum, d < 3 ? (7.8 * TH + 0.05) * area / 9.81 : 0.0, 1e-13) << nn << " " << d;
    }
  }
}

TEST_F(Shell1Facets, MembraneAndPlateSectionsKeepOnlyTheirOwnFreedoms) {
  // A membrane element carries no deflection or rotation stiffness, a
  // plate element no in-plane stiffness.
  tr3test::Model m;
  const int ix[4] = {m.grid(0, 0, 0), m.grid(1.2, 0.1, 0), m.grid(1.0, 0.9, 0), m.grid(-0.1, 1.1, 0)};
  for (int etype : {2, 3}) {
    form(m, ix, 4, etype);
    const double big = kmax(24);
    ASSERT_GT(big, 0.0);
    for (int j = 0; j < 24; ++j)
      for (int i = 0; i < 24; ++i) {
        const bool inplane = i % 6 < 2, kept = etype == 2 ? inplane : (i % 6 >= 2 && i % 6 <= 4);
        if (!kept) {
          EXPECT_NEAR(w.KE[24 * j + i], 0.0, 1e-12 * big) << etype << " " << i + 1 << " " << j + 1;
        }
      }
  }
}

TEST_F(Shell1Facets, ASubTriangleWithoutAreaIsNamedAndAnInputCheckGoesOn) {
  // Corners 3 and 4 at one point: sub-triangle 3 (3, 4, centre) has no
  // area.  The check names element and triangle and carries on with the
  // other three.
  CTL.SOL = 0;
  tr3test::Model m;
  const int ix[4] = {m.grid(0, 0, 0), m.grid(1, 0, 0), m.grid(1, 1, 0), m.grid(1, 1, 0)};
  zektest::Console con;
  const double area = form(m, ix, 4);
  const auto l = con.lines();
  EXPECT_TRUE(zektest::has_line(l, "ERROR : Element No :      61, triangle :       3")) << con.text();
  EXPECT_TRUE(zektest::has_line(l, "        has Jacobian DET =  0.000E+00")) << con.text();
  // The three triangles with area, and the stand-in of 1.0 for the other.
  EXPECT_NEAR(area, 0.5 + 0.5, 1e-14);
}

TEST_F(Shell1Facets, RecoveryRowsGiveTheStrainsAndCurvaturesOfThePatchStates) {
  // u = c x, v = c y and w = k (x^2 + y^2)/2 with their rotations: every
  // sub-triangle's recovery rows give ex = ey = c, gxy = 0 and kx = ky = -k,
  // kxy = 0 in its own axes (the states are the same in every axis), the
  // centre condensed as the generator leaves it.
  const double c = 1e-3, k = 2e-3;
  tr3test::Model m;
  const int q[4] = {m.grid(0, 0, 0), m.grid(1.2, 0.1, 0), m.grid(1.0, 0.9, 0), m.grid(-0.1, 1.1, 0)};
  for (int nn : {3, 4}) {
    form(m, q, nn);
    const int n = 6 * nn;
    std::vector<double> u(n);
    for (int g = 0; g < nn; ++g) {
      const double x = m.x[q[g] - 1], y = m.y[q[g] - 1];
      u[6 * g] = c * x, u[6 * g + 1] = c * y;
      u[6 * g + 2] = k * (x * x + y * y) / 2, u[6 * g + 3] = k * y, u[6 * g + 4] = -k * x;
    }
    const double want[6] = {c, c, 0, -k, -k, 0};
    for (int t = 1; t <= (nn == 4 ? 4 : 1); ++t) {
      double epsm[6 * 24];
      TRMAT1(s.bgen(t), w.TNOD, epsm, 12, 6, 6, n);
      for (int r = 0; r < 6; ++r) {
        double e = 0;
        for (int j = 0; j < n; ++j) e += epsm[6 * j + r] * u[j];
        EXPECT_NEAR(e, want[r], 1e-12) << nn << " triangle " << t << " row " << r + 1;
      }
    }
  }
}

TEST_F(Shell1Facets, AnOrthotropicElementDoesNotDependOnItsFirstCorner) {
  // Material axes of a system turned 30 degrees about z, E2 = E1 / 5: the
  // stiffness of the corners numbered from G2 is that of G1 first, the
  // grids permuted, for a triangle and a warped quadrilateral.
  tr3test::Model m;
  m.mat[MW_E2 - 1] = m.mat[MW_E1 - 1] / 5;
  double turn[9];
  zektest::axis_rotation(0, 0, 1, 30, turn);
  sys = turn;
  const int g[4] = {m.grid(0, 0, 0), m.grid(1.2, 0.1, 0.05), m.grid(1.0, 0.9, 0), m.grid(-0.1, 1.1, 0.05)};
  for (int nn : {3, 4}) {
    form(m, g, nn);
    std::vector<double> k1(w.KE, w.KE + 576);
    int h[4];
    for (int i = 0; i < nn; ++i) h[i] = g[(i + 1) % nn];
    form(m, h, nn);
    const int n = 6 * nn;
    double big = 0;
    for (double v : k1) big = std::max(big, std::fabs(v));
    // DOF i of the second numbering is DOF p(i) of the first.
    auto p = [nn](int i) { return (6 * (i / 6 + 1)) % (6 * nn) + i % 6; };
    for (int j = 0; j < n; ++j)
      for (int i = 0; i < n; ++i)
        EXPECT_NEAR(w.KE[24 * j + i], k1[24 * p(j) + p(i)], 1e-10 * big) << nn << " " << i + 1 << " " << j + 1;
  }
  sys = nullptr;
}

TEST_F(Shell1Facets, AVeryThinShellCondensesItsCentreWithoutAnError) {
  // t / L = 1E-6: bending 1E-13 of the membrane diagonal, still no zero
  // pivot, and the deflection keeps its stiffness (t^3 scaling against the
  // element of t = 1E-2).
  tr3test::Model m;
  const int ix[4] = {m.grid(0, 0, 0), m.grid(1.2, 0.1, 0), m.grid(1.0, 0.9, 0), m.grid(-0.1, 1.1, 0)};
  form(m, ix, 4, 1, 0.0, 0.0, 1e-6);
  const double kw = w.KE[24 * 2 + 2];
  form(m, ix, 4);
  EXPECT_NEAR(kw / w.KE[24 * 2 + 2], 1e-12, 1e-18);
}
