#include "elements/line/GEN01.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "common/ELMREC.h"
#include "common/MATMUL.h"
#include "deck/testdeck.h"
#include "elements/line/OVER01.h"

using namespace zek;
using namespace zektest;

namespace {

// Mass-summary calls seen by the stand-in below.
struct MassCall {
  double dm, xc, yc, zc;
  int nn;
};
std::vector<MassCall> masses;

}  // namespace

// ---------------------------------------------------------------------------
// INTERIM, until the mass summary is on main: a stand-in that notes the
// generator's calls (the real routine replaces it as soon as it is linked).
namespace zek {
__attribute__((weak)) void MASSCG(double& dm, const double* x, const double* y, const double* z, const int32_t* inod,
                                  int nn, int mode) {
  if (mode != 0) return;
  MassCall c{dm, 0, 0, 0, nn};
  for (int k = 0; k < nn; ++k) {
    c.xc += x[inod[k] - 1] / nn;
    c.yc += y[inod[k] - 1] / nn;
    c.zc += z[inod[k] - 1] / nn;
  }
  masses.push_back(c);
}
}  // namespace zek
// END INTERIM
// ---------------------------------------------------------------------------

namespace {

constexpr double PI = 3.14159265358979323846;

// 3x3 rotation by columns: angle deg about the unit axis (ax, ay, az).
void rot(double ax, double ay, double az, double deg, double* t) {
  const double n = std::sqrt(ax * ax + ay * ay + az * az);
  const double u[3] = {ax / n, ay / n, az / n};
  const double c = std::cos(deg * PI / 180), s = std::sin(deg * PI / 180);
  const double w[3][3] = {{0, -u[2], u[1]}, {u[2], 0, -u[0]}, {-u[1], u[0], 0}};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) t[3 * j + i] = (i == j ? c : 0.0) + s * w[i][j] + (1 - c) * u[i] * u[j];
}

void ident(double* t) {
  for (int k = 0; k < 9; ++k) t[k] = k % 4 == 0 ? 1.0 : 0.0;
}

// Full 12x12 by columns from 3x3 blocks: blk(I, J, i, j) gives entry (i, j)
// of block (I, J), I, J = 1..4, i, j = 1..3.
template <class F>
void full12(double* a, F blk) {
  for (int J = 1; J <= 4; ++J)
    for (int I = 1; I <= 4; ++I)
      for (int j = 1; j <= 3; ++j)
        for (int i = 1; i <= 3; ++i) a[12 * (3 * (J - 1) + j - 1) + 3 * (I - 1) + i - 1] = blk(I, J, i, j);
}

// Tb' A Tb for the block-diagonal Tb of (ta, ta, tb, tb), by hand.
void rotate12(const double* a, const double* ta, const double* tb, double* out) {
  const double* t[4] = {ta, ta, tb, tb};
  for (int J = 0; J < 4; ++J)
    for (int I = 0; I < 4; ++I)
      for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
          double s = 0;
          for (int p = 0; p < 3; ++p)
            for (int q = 0; q < 3; ++q) s += t[I][3 * i + p] * a[12 * (3 * J + q) + 3 * I + p] * t[J][3 * j + q];
          out[12 * (3 * J + j) + 3 * I + i] = s;
        }
}

void expect_near12(const double* got, const double* want, double tol) {
  for (int j = 0; j < 12; ++j)
    for (int i = 0; i < 12; ++i) EXPECT_NEAR(got[12 * j + i], want[12 * j + i], tol) << "(" << i + 1 << "," << j + 1 << ")";
}

ElSol all_flags() {
  ElSol f;
  f.STIF = f.RCVS = f.BUCK = f.MASS = true;
  return f;
}

}  // namespace

// --- The element formulation ------------------------------------------------

TEST(RodMatrices, AxialAndTorsionalTermsOfARodAlongX) {
  double t[9];
  ident(t);
  const double xa[3] = {0, 0, 0}, xb[3] = {2, 0, 0};
  RodGeo geo;
  ASSERT_TRUE(RODGEO(xa, xb, t, t, geo));
  RodSec s;
  s.A = 3, s.E = 7, s.J = 5, s.G = 11;
  RodMat m;
  RODMAT(geo, t, t, s, 1.0, all_flags(), m);
  const double k = 3.0 * 7 / 2, g = 5.0 * 11 / 2;
  double want[144] = {};
  auto w = [&want](int i, int j) -> double& { return want[12 * (j - 1) + i - 1]; };
  w(1, 1) = w(7, 7) = k;
  w(1, 7) = w(7, 1) = -k;
  w(4, 4) = w(10, 10) = g;
  w(4, 10) = w(10, 4) = -g;
  expect_near12(m.K, want, 1e-12);
}

TEST(RodMatrices, SkewRodInRotatedGridSystemsMatchesTheHandRotation) {
  // A skew rod; grid 1 turned 30 degrees about z, grid 2 50 degrees about (1,1,1).
  const double xa[3] = {1, 2, 3}, xb[3] = {4, -2, 15};
  const double L = 13.0;
  const double e[3] = {3 / L, -4 / L, 12 / L};
  double ta[9], tb[9];
  rot(0, 0, 1, 30, ta);
  rot(1, 1, 1, 50, tb);
  RodGeo geo;
  ASSERT_TRUE(RODGEO(xa, xb, ta, tb, geo));
  EXPECT_NEAR(geo.L, L, 1e-12);
  RodSec s;
  s.A = 2.5, s.E = 2.1e5, s.J = 4.0, s.G = 8.0e4, s.RHO = 7.8e-3, s.NSM = 0.3, s.ALPHA = 1.2e-5;
  const double grav = 9.81;
  RodMat m;
  RODMAT(geo, ta, tb, s, grav, all_flags(), m);

  // Basic system: axial dyads with the sign of the end pair; translations
  // are blocks 1 and 3, rotations 2 and 4.
  const double k = s.A * s.E / L, g = s.J * s.G / L;
  double kb[144], want[144];
  full12(kb, [&](int I, int J, int i, int j) {
    if ((I % 2) != (J % 2)) return 0.0;
    const double c = (I % 2 == 1) ? k : g;
    return (I == J ? 1.0 : -1.0) * c * e[i - 1] * e[j - 1];
  });
  rotate12(kb, ta, tb, want);
  expect_near12(m.K, want, 1e-9 * k);

  // Consistent mass: 2m on the diagonal, m coupling the ends, no rotary terms.
  const double mm = (s.RHO * s.A + s.NSM) * L / (6.0 * grav);
  double mb[144];
  full12(mb, [&](int I, int J, int i, int j) {
    if (I % 2 == 0 || J % 2 == 0 || i != j) return 0.0;
    return I == J ? 2.0 * mm : mm;
  });
  rotate12(mb, ta, tb, want);
  expect_near12(m.M, want, 1e-14);

  // Geometric stiffness: +-(I - e e')/L on the translations only.
  double gb[144];
  full12(gb, [&](int I, int J, int i, int j) {
    if (I % 2 == 0 || J % 2 == 0) return 0.0;
    return (I == J ? 1.0 : -1.0) * ((i == j ? 1.0 : 0.0) - e[i - 1] * e[j - 1]) / L;
  });
  rotate12(gb, ta, tb, want);
  expect_near12(m.KG, want, 1e-14);

  // Thermal load per degree stays in basic components.
  const double f = s.ALPHA * s.E * s.A;
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(m.V2[i], -f * e[i], 1e-12);
    EXPECT_NEAR(m.V2[6 + i], f * e[i], 1e-12);
    EXPECT_EQ(m.V2[3 + i], 0.0);
    EXPECT_EQ(m.V2[9 + i], 0.0);
  }
}

TEST(RodMatrices, StiffOnlyAlongTheAxisAndRecoveryGivesForceAndTorque) {
  const double xa[3] = {0, 0, 0}, xb[3] = {1, 2, 2};
  const double L = 3.0, e[3] = {1 / L, 2 / L, 2 / L};
  double ta[9], tb[9];
  rot(1, 0, 0, 90, ta);
  rot(0, 1, 0, -40, tb);
  RodGeo geo;
  RODGEO(xa, xb, ta, tb, geo);
  RodSec s;
  s.A = 2, s.E = 100, s.J = 3, s.G = 40;
  RodMat m;
  ElSol fl;
  fl.STIF = fl.RCVS = true;
  RODMAT(geo, ta, tb, s, 1.0, fl, m);
  // u: grid 2 moves delta along e and turns theta about e, grid 1 moves
  // transversely; components in each grid's displacement system.
  const double delta = 0.01, theta = 0.02;
  const double n[3] = {2 / L, -1 / L, 0};  // normal to e
  double ub[12] = {}, u[12] = {};
  for (int i = 0; i < 3; ++i) {
    ub[i] = 5.0 * n[i];
    ub[6 + i] = delta * e[i];
    ub[9 + i] = theta * e[i];
  }
  for (int blk = 0; blk < 4; ++blk) {
    const double* t = blk < 2 ? ta : tb;
    for (int j = 0; j < 3; ++j) u[3 * blk + j] = DOTP(t + 3 * j, ub + 3 * blk, 3);
  }
  double f[12];
  MATVEC(m.K, u, f, 12, 12);
  // End forces of the stretch and twist alone: the transverse move is free.
  const double k = s.A * s.E / L, g = s.J * s.G / L;
  for (int blk = 0; blk < 4; ++blk) {
    const double* t = blk < 2 ? ta : tb;
    const double c = (blk % 2 == 0 ? k * delta : g * theta) * (blk < 2 ? -1.0 : 1.0);
    for (int j = 0; j < 3; ++j) EXPECT_NEAR(f[3 * blk + j], c * DOTP(t + 3 * j, e, 3), 1e-12);
  }
  double axial = 0, torque = 0;
  for (int j = 0; j < 12; ++j) {
    axial += m.R[2 * j] * u[j];
    torque += m.R[2 * j + 1] * u[j];
  }
  EXPECT_NEAR(axial, k * delta, 1e-12);
  EXPECT_NEAR(torque, g * theta, 1e-12);
}

TEST(RodMatrices, ElementAxesAndTheStressTransformation) {
  double t[9];
  ident(t);
  // Along basic y from the origin: the first trial vector gives y = x1 x e.
  const double o[3] = {0, 0, 0}, yb[3] = {0, 4, 0};
  RodGeo geo;
  RODGEO(o, yb, t, t, geo);
  const double want[9] = {0, 1, 0, 0, 0, 1, 1, 0, 0};
  for (int k = 0; k < 9; ++k) EXPECT_NEAR(geo.E[k], want[k], 1e-15) << k;

  // A skew rod away from the origin: orthonormal right-handed axes, and T6
  // takes an element stress S (Voigt order xx, yy, zz, xy, yz, zx) to the
  // basic stress E S E'.
  const double xa[3] = {2, -1, 5}, xb[3] = {3, 1, 7};
  RODGEO(xa, xb, t, t, geo);
  const double* E = geo.E;
  for (int a = 0; a < 3; ++a)
    for (int b = 0; b < 3; ++b) EXPECT_NEAR(DOTP(E + 3 * a, E + 3 * b, 3), a == b ? 1.0 : 0.0, 1e-14);
  double zz[3];
  int nz = 0;
  CROSS(E, E + 3, zz, nz);
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(zz[i], E[6 + i], 1e-14);
  RodSec s;
  s.A = s.E = s.J = s.G = 1;
  ElSol fl;
  fl.RCVS = true;
  RodMat m;
  RODMAT(geo, t, t, s, 1.0, fl, m);
  const double S[3][3] = {{3, 0.5, -1}, {0.5, -2, 0.25}, {-1, 0.25, 4}};
  const double sv[6] = {S[0][0], S[1][1], S[2][2], S[0][1], S[1][2], S[2][0]};
  double got[6] = {};
  for (int i = 0; i < 6; ++i)
    for (int j = 0; j < 6; ++j) got[i] += m.T6[6 * j + i] * sv[j];
  auto basic = [&](int i, int j) {
    double v = 0;
    for (int p = 0; p < 3; ++p)
      for (int q = 0; q < 3; ++q) v += E[3 * p + i] * S[p][q] * E[3 * q + j];
    return v;
  };
  const double bv[6] = {basic(0, 0), basic(1, 1), basic(2, 2), basic(0, 1), basic(1, 2), basic(2, 0)};
  for (int i = 0; i < 6; ++i) EXPECT_NEAR(got[i], bv[i], 1e-13) << i;
}

TEST(RodMatrices, CoincidentGridsGetUnitLengthAndSomeAxes) {
  double t[9];
  ident(t);
  const double xa[3] = {1, 1, 1};
  RodGeo geo;
  EXPECT_FALSE(RODGEO(xa, xa, t, t, geo));
  EXPECT_EQ(geo.L, 1.0);
  EXPECT_NEAR(DOTP(geo.E + 3, geo.E + 3, 3), 1.0, 1e-14);
  EXPECT_NEAR(DOTP(geo.E + 6, geo.E + 6, 3), 1.0, 1e-14);
}
