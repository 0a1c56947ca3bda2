/*
 * Checks the ROD element at two levels. The RodMatrices tests call rod_geometry and rod_matrices
 * directly and compare them with matrices built from 3x3 blocks and rotated by an independent
 * triple product. The RodDeck tests write small bulk decks, run the set-up through gen and read
 * back the record files, the listing, the console lines and the universal file. Checks on the
 * records sit in the callback given to gen, while output text is examined after the run has
 * returned.
 */
#include "common/ELMREC.h"
#include "common/MASSCG.h"
#include "common/MATMUL.h"
#include "common/STOP.h"
#include "common/UNITS.h"
#include "deck/CRDTAB.h"
#include "elements/line/GEN01.h"
#include "elements/line/OVER01.h"
#include "tests/support/testdeck.h"
#include "tests/support/elemtest.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>


using namespace zek;
using namespace zektest;

namespace {


// The diagonal of a 3x3 array stored by columns sits at 0, 4 and 8, the multiples of 4.
void ident(double* t) {
  for (int k = 0; k < 9; ++k) t[k] = k % 4 == 0 ? 1.0 : 0.0;
}

// Full 12x12 by columns from 3x3 blocks: blk(I, J, i, j) gives entry (i, j)
// of block (I, J), I, J = 1..4, i, j = 1..3.
template <class F>
void full12(double* a, F blk) {
  // Blocks 1 and 2 are the translations and rotations of grid 1, 3 and 4 those of grid 2. For
  // example blk(3, 1, 2, 1) lands in row 8, column 1, which is a[7].
  for (int J = 1; J <= 4; ++J)
    for (int I = 1; I <= 4; ++I)
      for (int j = 1; j <= 3; ++j)
        for (int i = 1; i <= 3; ++i) a[12 * (3 * (J - 1) + j - 1) + 3 * (I - 1) + i - 1] = blk(I, J, i, j);
}

// Tb' A Tb for the block-diagonal Tb of (ta, ta, tb, tb), by hand.
void rotate12(const double* a, const double* ta, const double* tb, double* out) {
  // Translations and rotations of one grid share its transformation, so each of ta and tb appears
  // twice.
  const double* t[4] = {ta, ta, tb, tb};
  for (int J = 0; J < 4; ++J)
    for (int I = 0; I < 4; ++I)
      for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
          // Entry (i, j) of the block is column i of the row grid's matrix, times the 3x3 block,
          // times column j of the column grid's matrix. Written out in plain loops so that it does
          // not lean on TRMAT2 or BTDB, which the element code uses.
          double s = 0;
          for (int p = 0; p < 3; ++p)
            for (int q = 0; q < 3; ++q) s += t[I][3 * i + p] * a[12 * (3 * J + q) + 3 * I + p] * t[J][3 * j + q];
          out[12 * (3 * J + j) + 3 * I + i] = s;
        }
}

void expect_near12(const double* got, const double* want, double tol) {
  // The tolerance is absolute, so callers scale it to the size of the matrix. A failure prints row
  // and column counted from 1.
  for (int j = 0; j < 12; ++j)
    for (int i = 0; i < 12; ++i) EXPECT_NEAR(got[12 * j + i], want[12 * j + i], tol) << "(" << i + 1 << "," << j + 1 << ")";
}

ElSol all_flags() {
  ElSol f;
  // RCVD stays off: RCVS alone is enough to make rod_matrices form R and T6.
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
  ASSERT_TRUE(rod_geometry(xa, xb, t, t, geo));
  RodSec s;
  s.A = 3, s.E = 7, s.J = 5, s.G = 11;
  RodMat m;
  rod_matrices(geo, t, t, s, 1.0, all_flags(), m);
  // k = 10.5 and g = 27.5 differ, so an axial term landing in a twist position would show. Along x
  // the axial pair is DOF 1 and 7, the twist pair 4 and 10.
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
  // The grids differ by (3, -4, 12), and 9 + 16 + 144 = 169, so the length is a whole number and e
  // is known by hand.
  const double L = 13.0;
  const double e[3] = {3 / L, -4 / L, 12 / L};
  double ta[9], tb[9];
  // The two grids get different systems, so that exchanging ta and tb would change the expected
  // matrices.
  axis_rotation(0, 0, 1, 30, ta);
  axis_rotation(1, 1, 1, 50, tb);
  RodGeo geo;
  ASSERT_TRUE(rod_geometry(xa, xb, ta, tb, geo));
  EXPECT_NEAR(geo.L, L, 1e-12);
  RodSec s;
  s.A = 2.5, s.E = 2.1e5, s.J = 4.0, s.G = 8.0e4, s.RHO = 7.8e-3, s.NSM = 0.3, s.ALPHA = 1.2e-5;
  const double grav = 9.81;
  RodMat m;
  rod_matrices(geo, ta, tb, s, grav, all_flags(), m);

  // Basic system: axial dyads with the sign of the end pair; translations
  // are blocks 1 and 3, rotations 2 and 4.
  const double k = s.A * s.E / L, g = s.J * s.G / L;
  double kb[144], want[144];
  // Blocks of unlike kind, translation against rotation, are zero because a rod does not couple
  // stretch with twist. Like blocks are c e e', positive for the same grid and negative between
  // the two.
  full12(kb, [&](int I, int J, int i, int j) {
    if ((I % 2) != (J % 2)) return 0.0;
    const double c = (I % 2 == 1) ? k : g;
    return (I == J ? 1.0 : -1.0) * c * e[i - 1] * e[j - 1];
  });
  rotate12(kb, ta, tb, want);
  // The tolerance follows the stiffness: k is about 40385 here, so it comes to roughly 4e-5.
  expect_near12(m.K, want, 1e-9 * k);

  // Consistent mass: 2m on the diagonal, m coupling the ends, no rotary terms.
  const double mm = (s.RHO * s.A + s.NSM) * L / (6.0 * grav);
  double mb[144];
  // Rotation leaves the blocks of one grid at 2m times the identity, but the coupling block
  // becomes m Ta' Tb, which is full because the systems differ.
  full12(mb, [&](int I, int J, int i, int j) {
    if (I % 2 == 0 || J % 2 == 0 || i != j) return 0.0;
    return I == J ? 2.0 * mm : mm;
  });
  rotate12(mb, ta, tb, want);
  expect_near12(m.M, want, 1e-14);

  // Geometric stiffness: +-(I - e e')/L on the translations only.
  double gb[144];
  // I - e e' removes the part of a displacement along the rod. What is left is the transverse
  // motion, which a unit tension resists with 1/L.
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
    // The moment terms are compared exactly, since rod_matrices clears V2 and then sets only the
    // six force terms.
    EXPECT_EQ(m.V2[3 + i], 0.0);
    EXPECT_EQ(m.V2[9 + i], 0.0);
  }
}

TEST(RodMatrices, StiffOnlyAlongTheAxisAndRecoveryGivesForceAndTorque) {
  const double xa[3] = {0, 0, 0}, xb[3] = {1, 2, 2};
  // The grids differ by (1, 2, 2), so L = 3. The vector n below is normal to e because 2 - 2 + 0 =
  // 0; its length does not matter.
  const double L = 3.0, e[3] = {1 / L, 2 / L, 2 / L};
  double ta[9], tb[9];
  axis_rotation(1, 0, 0, 90, ta);
  axis_rotation(0, 1, 0, -40, tb);
  RodGeo geo;
  rod_geometry(xa, xb, ta, tb, geo);
  RodSec s;
  s.A = 2, s.E = 100, s.J = 3, s.G = 40;
  RodMat m;
  ElSol fl;
  fl.STIF = fl.RCVS = true;
  rod_matrices(geo, ta, tb, s, 1.0, fl, m);
  // u: grid 2 moves delta along e and turns theta about e, grid 1 moves
  // transversely; components in each grid's displacement system.
  const double delta = 0.01, theta = 0.02;
  const double n[3] = {2 / L, -1 / L, 0};  // normal to e
  // ub holds the motion in basic components, u the same motion in the grids' systems, which is
  // what K and R expect.
  double ub[12] = {}, u[12] = {};
  for (int i = 0; i < 3; ++i) {
    ub[i] = 5.0 * n[i];
    ub[6 + i] = delta * e[i];
    ub[9 + i] = theta * e[i];
  }
  for (int blk = 0; blk < 4; ++blk) {
    const double* t = blk < 2 ? ta : tb;
    // Component j in a grid's system is the basic vector dotted with column j of that grid's
    // matrix.
    for (int j = 0; j < 3; ++j) u[3 * blk + j] = DOTP(t + 3 * j, ub + 3 * blk, 3);
  }
  double f[12];
  MATVEC(m.K, u, f, 12, 12);
  // End forces of the stretch and twist alone: the transverse move is free.
  const double k = s.A * s.E / L, g = s.J * s.G / L;
  for (int blk = 0; blk < 4; ++blk) {
    const double* t = blk < 2 ? ta : tb;
    // The end forces oppose each other: grid 1 gets the minus sign, grid 2 the plus. With k =
    // 66.67 and g = 40 the force is 0.667 and the torque 0.8. The 5.0 n move of grid 1 must add
    // nothing.
    const double c = (blk % 2 == 0 ? k * delta : g * theta) * (blk < 2 ? -1.0 : 1.0);
    for (int j = 0; j < 3; ++j) EXPECT_NEAR(f[3 * blk + j], c * DOTP(t + 3 * j, e, 3), 1e-12);
  }
  double axial = 0, torque = 0;
  for (int j = 0; j < 12; ++j) {
    // R holds two words per DOF, the axial force row first and the torque row second.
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
  rod_geometry(o, yb, t, t, geo);
  // Columns e = (0, 1, 0), y = (0, 0, 1) and z = e x y = (1, 0, 0).
  const double want[9] = {0, 1, 0, 0, 0, 1, 1, 0, 0};
  for (int k = 0; k < 9; ++k) EXPECT_NEAR(geo.E[k], want[k], 1e-15) << k;

  // A skew rod away from the origin: orthonormal right-handed axes, and T6
  // takes an element stress S (Voigt order xx, yy, zz, xy, yz, zx) to the
  // basic stress E S E'.
  const double xa[3] = {2, -1, 5}, xb[3] = {3, 1, 7};
  rod_geometry(xa, xb, t, t, geo);
  const double* E = geo.E;
  for (int a = 0; a < 3; ++a)
    for (int b = 0; b < 3; ++b) EXPECT_NEAR(DOTP(E + 3 * a, E + 3 * b, 3), a == b ? 1.0 : 0.0, 1e-14);
  double zz[3];
  // E and E + 3 are already orthogonal unit vectors, so their plain cross product must equal the
  // third column, which also settles the handedness.
  int nz = 0;
  CROSS(E, E + 3, zz, nz);
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(zz[i], E[6 + i], 1e-14);
  RodSec s;
  s.A = s.E = s.J = s.G = 1;
  ElSol fl;
  fl.RCVS = true;
  RodMat m;
  rod_matrices(geo, t, t, s, 1.0, fl, m);
  // A symmetric stress with six different components, so that a wrong order of the shear terms in
  // T6 changes the result.
  const double S[3][3] = {{3, 0.5, -1}, {0.5, -2, 0.25}, {-1, 0.25, 4}};
  const double sv[6] = {S[0][0], S[1][1], S[2][2], S[0][1], S[1][2], S[2][0]};
  double got[6] = {};
  // T6 is stored by columns, so got is T6 times sv. The shears go in as plain tensor components,
  // without a factor of 2.
  for (int i = 0; i < 6; ++i)
    for (int j = 0; j < 6; ++j) got[i] += m.T6[6 * j + i] * sv[j];
  // Entry (i, j) of E S E', with E[3 * p + i] being basic component i of element axis p.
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
  // With e set to the x axis, the first trial vector from (1, 1, 1) is (0, -1, -1). It is not
  // parallel to e, so y and z come out as unit vectors.
  EXPECT_FALSE(rod_geometry(xa, xa, t, t, geo));
  EXPECT_EQ(geo.L, 1.0);
  EXPECT_NEAR(DOTP(geo.E + 3, geo.E + 3, 3), 1.0, 1e-14);
  EXPECT_NEAR(DOTP(geo.E + 6, geo.E + 6, 3), 1.0, 1e-14);
}

// --- The generator on a deck ------------------------------------------------

namespace {

struct Grid {
  int32_t id;
  double x, y, z;   // basic coordinates
  int32_t cd = 0;   // a displacement system of its own, given to it by a "CORD2R"
  double b[3] = {0, 0, 1};  // its z axis
  double c[3] = {1, 0, 0};  // a point of its x-z plane
};
struct Mat {
  int32_t id;
  int kind;  // 1 "MAT1", 2 "MAT2"
  double E, G, rho, alpha, tref, ge, st, sc, ss;
};

// Appends a decimal point when the text has neither a point nor an exponent, so a whole number is
// still a real on the card: 2 becomes "2." and 210000 becomes "210000.". Only six significant
// digits survive, so test values must fit in that.
std::string f(double v) {
  char b[32];
  std::snprintf(b, sizeof b, "%.6g", v);
  std::string s = b;
  if (s.find_first_of(".eE") == std::string::npos) s += ".";
  return s;
}
std::string i(int64_t v) { return std::to_string(v); }

// The displacement directions of a grid, 3x3 by columns.
void tmat(const Grid& g, double* t) {
  double* x = t;
  double* y = t + 3;
  double* z = t + 6;
  const double nz = std::sqrt(DOTP(g.b, g.b, 3));
  for (int k = 0; k < 3; ++k) z[k] = g.b[k] / nz;
  // Taking the z part out of c leaves x normal to z, so c need not be perpendicular itself, but it
  // must not be parallel to b. For b = (2, -1, 2) and c = (1, 2, 0) that part is already zero.
  const double cz = DOTP(g.c, z, 3);
  for (int k = 0; k < 3; ++k) x[k] = g.c[k] - cz * z[k];
  const double nx = std::sqrt(DOTP(x, x, 3));
  for (int k = 0; k < 3; ++k) x[k] /= nx;
  // z and x are orthogonal unit vectors, so y needs no scaling of its own.
  int in = 0;
  CROSS(z, x, y, in);
}

std::string grids(const std::vector<Grid>& g) {
  std::string s;
  for (const Grid& p : g) {
    s += card({"GRID", i(p.id), "", f(p.x), f(p.y), f(p.z), p.cd ? i(p.cd) : ""});
    // The CORD2R has its origin at the basic origin, so b and c serve directly as its z axis point
    // and x-z plane point. A grid with cd = 0 leaves the field blank and stays in the basic
    // system.
    if (p.cd)
      s += card({"CORD2R", i(p.cd), "0", "0.", "0.", "0.", f(p.b[0]), f(p.b[1]), f(p.b[2])}) +
           card({"+", f(p.c[0]), f(p.c[1]), f(p.c[2])});
  }
  return s;
}

std::string mats(const std::vector<Mat>& m) {
  std::string s;
  for (const Mat& p : m) {
    // A MAT2 card takes only E, G and rho from the structure; the other members are ignored for
    // that kind.
    if (p.kind == 1)
      s += card({"MAT1", i(p.id), f(p.E), f(p.G), "", f(p.rho), f(p.alpha), f(p.tref), f(p.ge)}) +
           card({"+", f(p.st), f(p.sc), f(p.ss)});
    else
      s += card({"MAT2", i(p.id), f(p.E), f(p.E), "0.3", f(p.G), "", "", f(p.rho)});
  }
  return s;
}

using GenRun = SetupRun;
// The check runs inside the set-up, while record units and common data can be read. The checked
// member is also expected to be true in runs without a callback, so it tells that the set-up got
// that far, not that something was asserted.
GenRun gen(int sol, const std::string& bulk, const std::function<void()>& check = {},
           const std::string& control = "") {
  return setupdeck(sol, bulk, check, control);
}

// The ROD element group.
int rodgrp() {
  // Groups count from 1, so 0 means there is no ROD group. The 1 compared with is the type number
  // GEN01 gives to begin_group.
  for (int k = 1; k <= MOD.NELTYP; ++k)
    if (MOD.EGRP[k][1] == 1) return k;
  return 0;
}

// The damping value 0.02 and the three different strengths can each be recognised in the records
// read back later.
const std::vector<Mat> STEEL = {{1, 1, 2.1e5, 8.0e4, 7.8e-3, 1.2e-5, 20.0, 0.02, 400.0, 350.0, 200.0}};

}  // namespace

class RodDeck : public RunDir {};

TEST_F(RodDeck, Sol7RecordsOfTwoRods) {
  // Rod 10 along x (L = 100) takes everything from PROD 1; rod 20 along z
  // (L = 50) keeps its own area.
  const std::vector<Grid> g = {{1, 0, 0, 0}, {2, 100, 0, 0}, {3, 100, 0, 50}};
  const std::string bulk = grids(g) + mats(STEEL) + card({"PROD", "1", "1", "2.", "3.", "0.5", "0.1", "1.5", "2"}) +
                           card({"CROD", "10", "1", "1", "2"}) + card({"CROD", "20", "1", "2", "3", "", "4."}) +
                           card({"AVECTOR", "1", "0", "1.", "0.", "0."});
  const double E = 2.1e5, G = 8.0e4, rho = 7.8e-3, grav = 9.81;
  const GenRun r = gen(7, bulk, [&] {
    EXPECT_EQ(CTL.MASTYP, 2);
    // Two elements of ten table words each.
    int32_t ie[20];
    ASSERT_TRUE(read_element_table(ie, 2));
    struct Want {
      int64_t rec;
      double A, L;
      int comp;  // component along the axis
    } want[2] = {{1, 2.0, 100.0, 1}, {2, 4.0, 50.0, 3}};
    for (int e = 0; e < 2; ++e) {
      const Want& w = want[e];
      EXPECT_EQ(element_word(ie, e + 1, IE_REC1), w.rec);
      EXPECT_EQ(element_word(ie, e + 1, IE_REC2), w.rec);
      int n = 0;
      int32_t l1[24], l2[24], map[48];
      ASSERT_TRUE(read_dof_record(w.rec, MAXDOF, n, l1, l2));
      ASSERT_EQ(n, 12);
      // As the equation numbering leaves it: equations and 6(grid-1)+component.
      for (int k = 0; k < 12; ++k) {
        EXPECT_NE(l1[k], 0);
        // The address uses the grid's position in the model: for rod 20 (e = 1) and k = 7 it is 6
        // * 2 + 2 = 14, component 2 of the third grid.
        EXPECT_EQ(l2[k], 6 * (e + k / 6) + k % 6 + 1);
      }
      double k[78], v1[12], v2[12], s1 = 0, s2 = 0;
      ASSERT_TRUE(read_stiffness_record(w.rec, 12, k, map, v1, &s1, v2, &s2));
      // Rod 10 has ax = 4200 and tw = 2400, rod 20 has ax = 16800 and tw = 4800. J comes from the
      // PROD card for both, as neither CROD gives one.
      const double ax = w.A * E / w.L, tw = 3.0 * G / w.L;
      const int a = w.comp, t = w.comp + 3;
      for (int ii = 1; ii <= 12; ++ii)
        for (int jj = ii; jj <= 12; ++jj) {
          double x = 0;
          // The two conditions pick rows and columns a and a + 6, for rod 20 that is 3 and 9. The
          // next line does the same for the twist pair, 6 and 12.
          if ((ii - a) % 6 == 0 && (jj - a) % 6 == 0 && ii >= a && jj >= a) x = ii == jj ? ax : -ax;
          if ((ii - t) % 6 == 0 && (jj - t) % 6 == 0 && ii >= t && jj >= t) x = ii == jj ? tw : -tw;
          EXPECT_NEAR(packed_entry(k, ii, jj), x, 1e-9 * ax) << e << " (" << ii << "," << jj << ")";
        }
      // The map holds a pair of grid and component for each of the 12 DOFs, so words 22 and 23
      // belong to the last one, component 6 of the second grid.
      EXPECT_EQ(map[0], e + 1);
      EXPECT_EQ(map[1], 1);
      EXPECT_EQ(map[22], e + 2);
      EXPECT_EQ(map[23], 6);
      EXPECT_EQ(s1, w.A);
      EXPECT_EQ(s2, 20.0);
      // 1.2e-5 * 2.1e5 = 2.52 per unit area, which gives 5.04 for rod 10 and 10.08 for rod 20.
      const double fth = 1.2e-5 * E * w.A;
      for (int c = 1; c <= 12; ++c) {
        EXPECT_EQ(v1[c - 1], 0.0);
        EXPECT_NEAR(v2[c - 1], c == a ? -fth : c == a + 6 ? fth : 0.0, 1e-12);
      }
      // Consistent mass with the density divided by GRAV.
      double m[78];
      ASSERT_TRUE(read_mass_record(w.rec, 12, m, map));
      // m is 11.56 / 58.86 = 0.1964 for rod 10 and 6.56 / 58.86 = 0.1115 for rod 20. The 0.1 is
      // the nonstructural mass per length from the PROD card.
      const double mm = (rho * w.A + 0.1) * w.L / (6.0 * grav);
      for (int c = 1; c <= 3; ++c) {
        EXPECT_NEAR(packed_entry(m, c, c), 2 * mm, 1e-12);
        EXPECT_NEAR(packed_entry(m, c + 6, c + 6), 2 * mm, 1e-12);
        EXPECT_NEAR(packed_entry(m, c, c + 6), mm, 1e-12);
        EXPECT_EQ(packed_entry(m, c + 3, c + 3), 0.0);
        EXPECT_EQ(packed_entry(m, c + 9, c + 9), 0.0);
      }
      EXPECT_EQ(map[23], 6);
    }
    // Static recovery and buckling records, in element order.
    UREWIND(UNIT_RECOVER);
    UREWIND(UNIT_BUCKLE);
    for (int e = 0; e < 2; ++e) {
      const Want& w = want[e];
      RodRcv rv;
      ASSERT_TRUE(read_rod_recovery(rv));
      const double ax = w.A * E / w.L, tw = 3.0 * G / w.L;
      // Column c of R starts at word 2 * (c - 1). For rod 10 the axial terms are words 0 and 12,
      // the torque terms words 7 and 19.
      EXPECT_NEAR(rv.R[2 * (w.comp - 1)], -ax, 1e-9 * ax);
      EXPECT_NEAR(rv.R[2 * (w.comp + 5)], ax, 1e-9 * ax);
      EXPECT_NEAR(rv.R[2 * (w.comp + 2) + 1], -tw, 1e-9 * tw);
      EXPECT_NEAR(rv.R[2 * (w.comp + 8) + 1], tw, 1e-9 * tw);
      EXPECT_EQ(rv.G1, g[e].id);
      EXPECT_EQ(rv.G2, g[e + 1].id);
      // N1 and N2 are positions in the grid table, G1 and G2 the card labels; in this deck the two
      // happen to agree.
      EXPECT_EQ(rv.N1, e + 1);
      EXPECT_EQ(rv.N2, e + 2);
      EXPECT_EQ(rv.EID, 10 * (e + 1));
      EXPECT_NEAR(rv.L, w.L, 1e-12);
      EXPECT_EQ(rv.A, w.A);
      EXPECT_EQ(rv.J, 3.0);
      EXPECT_EQ(rv.C, 0.5);
      EXPECT_EQ(rv.E, E);
      EXPECT_EQ(rv.ALPHA, 1.2e-5);
      EXPECT_EQ(rv.CRIT, 1.5);
      EXPECT_EQ(rv.FAILOP, 2);
      EXPECT_EQ(rv.ST, 400.0);
      EXPECT_EQ(rv.SC, 350.0);
      EXPECT_EQ(rv.SS, 200.0);
      double kg[144];
      ASSERT_TRUE(read_rod_buckling(kg));
      const int tr = w.comp == 1 ? 2 : 1;  // a transverse direction
      // Tension gives 1/L across the rod and nothing along it. The second check reads row tr,
      // column tr + 6, the coupling of the two ends.
      EXPECT_NEAR(kg[12 * (tr - 1) + tr - 1], 1.0 / w.L, 1e-15);
      EXPECT_NEAR(kg[12 * (tr + 5) + tr - 1], -1.0 / w.L, 1e-15);
      EXPECT_NEAR(kg[12 * (w.comp - 1) + w.comp - 1], 0.0, 1e-15);
    }
    RodRcv rv;
    // A third read must fail: there is one recovery record per rod and no more.
    EXPECT_FALSE(read_rod_recovery(rv));
    // Damping only in frequency response.
    EXPECT_FALSE(UISOPEN(UNIT_DAMP));
    // The mass summary receives the undivided masses at the rods' middles.
    const double m1 = (rho * 2.0 + 0.1) * 100.0, m2 = (rho * 4.0 + 0.1) * 50.0;
    EXPECT_NEAR(MAS.MASTOT[rodgrp()], m1 + m2, 1e-12);
    EXPECT_NEAR(MAS.MASMOM[1], m1 * 50.0 + m2 * 100.0, 1e-9);
    EXPECT_NEAR(MAS.MASMOM[3], m2 * 25.0, 1e-9);
    EXPECT_NEAR(MAS.MASINR[1], m2 * 25.0 * 25.0, 1e-9);  // Ixx: only rod 20 lies off the x axis
  }, "GRAV 9.81\nMASTYP LUMPED\n");  // the rod mass stays consistent
  EXPECT_EQ(r.status, EXIT_NORMAL);
  EXPECT_TRUE(r.checked);
  EXPECT_TRUE(has_line(r.con, "ROD    No       2 from       2"));
}

TEST_F(RodDeck, RotatedGridSystemsHoldTheMatricesLoadTermsStayBasic) {
  // A rod with every value on its card (PID 0, no PROD card); grid 1 turned
  // about z (cos 0.8), grid 2 with its z axis along (2,-1,2).
  const std::vector<Grid> g = {{1, 1, 2, 3, 51, {0, 0, 1}, {4, 3, 0}}, {2, 4, -2, 15, 52, {2, -1, 2}, {1, 2, 0}}};
  // The transformations are worked out from the CORD2R points by tmat, apart from the program's
  // own coordinate code.
  double ta[9], tb[9];
  tmat(g[0], ta);
  tmat(g[1], tb);
  const double L = 13.0, e[3] = {3 / L, -4 / L, 12 / L};
  const double A = 2.5, J = 4.0, nsm = 0.3, E = 2.1e5, G = 8.0e4, rho = 7.8e-3;
  // The fields after the element id are PID, the two grids, MID, A, J and C, and the nonstructural
  // mass stands first on the continuation card.
  const std::string bulk = grids(g) + mats(STEEL) + card({"CROD", "7", "0", "1", "2", "1", "2.5", "4.", "0.25"}) +
                           card({"+", "0.3"}) +
                           card({"AVECTOR", "1", "0", "1.", "0.", "0."});
  const GenRun r = gen(7, bulk, [&] {
    double kp[78], v2[12], s2 = 0, s1 = 0, v1[12];
    int32_t map[24];
    ASSERT_TRUE(read_stiffness_record(1, 12, kp, map, v1, &s1, v2, &s2));
    const double k = A * E / L, t = J * G / L;
    double kb[144], want[144], got[144];
    full12(kb, [&](int I, int J2, int i2, int j2) {
      if ((I % 2) != (J2 % 2)) return 0.0;
      return (I == J2 ? 1.0 : -1.0) * ((I % 2 == 1) ? k : t) * e[i2 - 1] * e[j2 - 1];
    });
    rotate12(kb, ta, tb, want);
    unpack_symmetric(kp, 12, got, 12);
    expect_near12(got, want, 1e-9 * k);
    const double fth = 1.2e-5 * E * A;
    for (int c = 0; c < 3; ++c) {
      EXPECT_NEAR(v2[c], -fth * e[c], 1e-12);
      EXPECT_NEAR(v2[6 + c], fth * e[c], 1e-12);
    }
    double mp[78], mb[144];
    ASSERT_TRUE(read_mass_record(1, 12, mp, map));
    // No GRAV is given in this deck, so the mass is expected undivided: 0.3195 * 13 / 6 = 0.69225.
    const double mm = (rho * A + nsm) * L / 6.0;
    full12(mb, [&](int I, int J2, int i2, int j2) {
      if (I % 2 == 0 || J2 % 2 == 0 || i2 != j2) return 0.0;
      return I == J2 ? 2.0 * mm : mm;
    });
    rotate12(mb, ta, tb, want);
    unpack_symmetric(mp, 12, got, 12);
    expect_near12(got, want, 1e-12);
    UREWIND(UNIT_RECOVER);
    RodRcv rv;
    ASSERT_TRUE(read_rod_recovery(rv));
    EXPECT_EQ(rv.C, 0.25);
    // Critical level and failure option come only from a PROD card, so a rod without one leaves
    // both at zero.
    EXPECT_EQ(rv.CRIT, 0.0);
    EXPECT_EQ(rv.FAILOP, 0);
  });
  EXPECT_EQ(r.status, EXIT_NORMAL);
  EXPECT_TRUE(r.checked);
}

namespace {

// Rod 10 holds the fault, rod 20 (grids 2 and 3) is sound.
struct ErrCase {
  const char* what;
  std::string bulk;
  std::string message;
  double mass;  // SOL 0 with an inertia load: rod 10's first mass term, 2m
};

std::vector<ErrCase> error_cases() {
  // Full-length cases expect 2 * 7.8e-3 * 2 * 10 / 6 = 0.052. An unknown material falls back on
  // the first one and an unknown second grid on grid 2, so both keep that value. The MAT2 case
  // uses its own density 1.0e-3, and coincident grids use the length 1.
  const double rho = 7.8e-3, A = 2.0;
  const std::string prod = card({"PROD", "1", "1", "2.", "3."});
  const std::string rod20 = card({"CROD", "20", "1", "2", "3"});
  return {
      {"unknown property", prod + card({"CROD", "10", "9", "1", "2", "1", "2.", "3."}) + rod20,
       "ERROR : ROD element No :      10 containts unknown PROD card No :       9", 2 * rho * A * 10 / 6},
      {"unknown material", prod + card({"PROD", "2", "5", "2.", "3."}) + card({"CROD", "10", "2", "1", "2"}) + rod20,
       "ERROR : ROD element No :      10 containts unknown MAT1 card No :       5", 2 * rho * A * 10 / 6},
      {"material of another kind",
       prod + card({"PROD", "3", "2", "2.", "3."}) + card({"CROD", "10", "3", "1", "2"}) + rod20,
       "ERROR : ROD element No :      10 containts unregular MAT* card No :       2", 2 * 1.0e-3 * A * 10 / 6},
      {"unknown grid", prod + card({"CROD", "10", "1", "1", "99"}) + rod20,
       "ERROR : ROD element No :      10 containts unknown nodal point No :      99", 2 * rho * A * 10 / 6},
      {"coincident grids", prod + card({"CROD", "10", "1", "1", "4"}) + rod20,
       "ERROR : ROD element No :      10 defined by two coincidente nodes", 2 * rho * A * 1 / 6},
      {"failure option outside 0..3",
       prod + card({"PROD", "4", "1", "2.", "3.", "", "", "", "4"}) + card({"CROD", "10", "4", "1", "2"}) + rod20,
       "ERROR : ROD element No :      10 containts unknown failure option :       4", 2 * rho * A * 10 / 6},
  };
}

// Grid 4 lies on grid 1, which gives the coincident case its zero length.
const std::vector<Grid> LINE3 = {{1, 0, 0, 0}, {2, 10, 0, 0}, {3, 20, 0, 0}, {4, 0, 0, 0}};
const std::vector<Mat> TWO_MATS = {STEEL[0], {2, 2, 1.0e5, 4.0e4, 1.0e-3, 0, 0, 0, 0, 0, 0}};

}  // namespace

TEST_F(RodDeck, InputErrorsEndTheRunOutsideTheInputCheck) {
  for (const ErrCase& c : error_cases()) {
    SCOPED_TRACE(c.what);
    // No check is passed, because the run must stop before the callback would be reached.
    const GenRun r = gen(7, grids(LINE3) + mats(TWO_MATS) + c.bulk);
    EXPECT_EQ(r.status, EXIT_ERROR);
    EXPECT_FALSE(r.checked);
    EXPECT_TRUE(has_line(r.lst, c.message));
    const int at = find_line(r.con, c.message);
    ASSERT_GE(at, 1);
    // The message comes directly below the progress line of rod 1, and the search after it shows
    // that rod 2 was never started.
    EXPECT_EQ(r.con[at - 1], "ROD    No       1 from       2");
    EXPECT_EQ(find_line(r.con, "ROD    No       2"), -1);
  }
}

TEST_F(RodDeck, InputErrorsInTheInputCheckAreReportedAndTheRodsStillWritten) {
  for (const ErrCase& c : error_cases()) {
    SCOPED_TRACE(c.what);
    // SOL 0 is the input check. The AVECTOR card adds an inertia load, which makes the run form
    // masses that can be compared with the expected values.
    const GenRun r = gen(0, grids(LINE3) + mats(TWO_MATS) + c.bulk + card({"AVECTOR", "1", "0", "1.", "0.", "0."}),
                         [&] {
                           int32_t ie[20];
                           ASSERT_TRUE(read_element_table(ie, 2));
                           EXPECT_EQ(element_word(ie, 1, IE_REC1), 1);
                           EXPECT_EQ(element_word(ie, 1, IE_REC2), 1);
                           EXPECT_EQ(element_word(ie, 2, IE_REC1), 2);
                           EXPECT_EQ(element_word(ie, 2, IE_REC2), 2);
                           int n = 0;
                           int32_t l1[24], l2[24], map[24];
                           ASSERT_TRUE(read_dof_record(1, MAXDOF, n, l1, l2));
                           // Addresses must stay within 6 * 4 = 24, the DOFs of the four grids,
                           // also when the card names the unknown grid 99.
                           for (int k = 0; k < n; ++k) {
                             EXPECT_GE(l2[k], 1);
                             EXPECT_LE(l2[k], 6 * 4);
                           }
                           double m[78];
                           ASSERT_TRUE(read_mass_record(1, 12, m, map));
                           // Word 0 of the packed matrix is entry (1, 1), the 2m of the first
                           // translation.
                           EXPECT_NEAR(m[0], c.mass, 1e-12);
                           // An input check writes no stiffness.
                           double k[78];
                           EXPECT_FALSE(read_stiffness_record(1, 12, k));
                         });
    EXPECT_TRUE(r.checked);
    EXPECT_EQ(r.status, EXIT_ERROR);  // the run is marked as failed
    EXPECT_TRUE(has_line(r.lst, c.message));
    // The next progress line starts below the message, which stays.
    const int at = find_line(r.con, c.message);
    ASSERT_GE(at, 1);
    ASSERT_LT(at + 1, static_cast<int>(r.con.size()));
    EXPECT_EQ(r.con[at + 1], "ROD    No       2 from       2");
  }
}

TEST_F(RodDeck, InputCheckStandInsAreGridsOfTheModel) {
  // One grid only: the stand-in for an unknown second grid cannot be grid 2.
  const std::vector<Grid> g = {{5, 0, 0, 0}};
  const std::string bulk = grids(g) + mats(STEEL) + card({"PROD", "1", "1", "2.", "3."}) +
                           card({"CROD", "10", "1", "5", "77"});
  // With both ends on grid 1 the length is zero, so the single wrong label brings two messages,
  // the unknown grid and the coincident nodes.
  const GenRun r = gen(0, bulk, [&] {
    int n = 0;
    int32_t l1[24], l2[24];
    ASSERT_TRUE(read_dof_record(1, MAXDOF, n, l1, l2));
    ASSERT_EQ(n, 12);
    for (int k = 0; k < n; ++k) EXPECT_EQ(l2[k], k % 6 + 1);  // grid 1 at both ends, numbered
  }, "ECHO ELEM ON\n");
  EXPECT_TRUE(r.checked);
  EXPECT_TRUE(has_line(r.con, "ERROR : ROD element No :      10 containts unknown nodal point No :      77"));
  EXPECT_TRUE(has_line(r.con, "ERROR : ROD element No :      10 defined by two coincidente nodes"));
  // The listing row shows the card's labels.
  EXPECT_TRUE(has_line(r.lst, "           10        1        5       77        1    2.000E+00    3.000E+00"));
}

TEST_F(RodDeck, RecordsBySolutionType) {
  // The rod runs along (0, 0.8, 0.6) with L = 10, so its axial stiffness is 2 * 2.1e5 / 10 =
  // 42000.
  const std::vector<Grid> g = {{1, 0, 0, 0}, {2, 0, 8, 6}};
  const std::string rod = mats(STEEL) + card({"PROD", "1", "1", "2.", "3."}) + card({"CROD", "10", "1", "1", "2"});
  // Superelement generation wants a boundary grid.
  const std::string boundary = card({"GRID", "1", "", "0.", "0.", "0.", "", "", "1"}) + card({"GRID", "2", "", "0.", "8.", "6."});
  struct Want {
    int sol;
    bool stif, mass, damp;
    int rcvs, rcvd, buck;  // sequential records
  };
  // Rows give the solution number, whether stiffness, mass and damping records exist, and the
  // counts of static recovery, dynamic recovery and buckling records. The rows with damping also
  // have stiffness, from which it is formed.
  const Want table[] = {
      {0, false, false, false, 0, 0, 0}, {1, true, false, false, 1, 0, 0}, {2, true, true, false, 0, 0, 0},
      {3, true, false, false, 1, 0, 1},  {4, true, false, false, 0, 0, 0}, {5, true, true, false, 1, 0, 0},
      {6, true, true, true, 0, 1, 0},    {7, true, false, false, 1, 0, 1}, {8, true, true, true, 0, 1, 0},
  };
  for (const Want& w : table) {
    SCOPED_TRACE(w.sol);
    const GenRun r = gen(w.sol, (w.sol == 4 ? boundary : grids(g)) + rod, [&] {
      int n = 0;
      int32_t l1[24], l2[24];
      EXPECT_TRUE(read_dof_record(1, MAXDOF, n, l1, l2));
      double k[78], m[78], d[78];
      EXPECT_EQ(read_stiffness_record(1, 12, k), w.stif);
      // A run may leave the mass or damping unit closed, so the unit is asked about before the
      // read.
      EXPECT_EQ(UISOPEN(UNIT_MASS) && read_mass_record(1, 12, m), w.mass);
      EXPECT_EQ(UISOPEN(UNIT_DAMP) && read_damping_record(1, 12, d), w.damp);
      if (w.damp) {  // GE times the stiffness
        for (int q = 0; q < 78; ++q) EXPECT_NEAR(d[q], 0.02 * k[q], 1e-12 * std::fabs(k[0]));
      }
      int rs = 0, rd = 0, bk = 0;
      if (UISOPEN(UNIT_RECOVER)) {
        UREWIND(UNIT_RECOVER);
        // Static and dynamic records share the unit and are told apart by length: 24 words of R
        // and the area make 25 reals of 8 bytes, and a record of another size counts as static.
        RecIn in;
        while (SEQRD(UNIT_RECOVER, in)) (in.size() == 25 * 8 ? rd : rs)++;
      }
      if (UISOPEN(UNIT_BUCKLE)) {
        UREWIND(UNIT_BUCKLE);
        RecIn in;
        while (SEQRD(UNIT_BUCKLE, in)) ++bk;
      }
      EXPECT_EQ(rs, w.rcvs);
      EXPECT_EQ(rd, w.rcvd);
      EXPECT_EQ(bk, w.buck);
      if (w.rcvd) {
        UREWIND(UNIT_RECOVER);
        double rr[24], a = 0;
        ASSERT_TRUE(read_rod_dynamic_recovery(rr, a));
        EXPECT_EQ(a, 2.0);
        // Word 2 * 7 is the axial row for DOF 8, the y translation of grid 2: 42000 * 0.8 = 33600.
        EXPECT_NEAR(rr[2 * 7 + 0], 2.0 * 2.1e5 / 10.0 * 0.8, 1e-9);  // axial force per grid-2 y displacement
      }
    });
    EXPECT_TRUE(r.checked);
  }
}

TEST_F(RodDeck, ListingTablesPagesAndUniversalFile) {
  std::vector<Grid> g;
  for (int k = 0; k <= 50; ++k) g.push_back({k + 1, 10.0 * k, 0, 0});
  std::string bulk = grids(g) + mats(STEEL);
  for (int p = 1; p <= 5; ++p) bulk += card({"PROD", i(p), "1", "2.", "3.", "0.5", "0.1", "1.5", "2"});
  // Property ids repeat 1 to 5 along the chain, so rod 46 has property 1 and rod 50 has property
  // 5.
  for (int e = 1; e <= 50; ++e) bulk += card({"CROD", i(e), i((e - 1) % 5 + 1), i(e), i(e + 1)});
  const GenRun r = gen(7, bulk, {}, "ECHO ELEM ON PROPTABL ON\nUNIVERSA GEOM ON\n");
  ASSERT_TRUE(r.checked);
  const auto& L = r.lst;
  // GEN01 writes 18 blanks but 17 are expected: the first character of a row does not reach the
  // listing text. The same holds for the 9, 29, 30 and 33 blanks below.
  const std::string x17(17, ' ');
  const int h = find_line(L, "R O D    E L E M E N T S");
  ASSERT_GE(h, 0);
  const std::vector<std::string> head = {x17 + "R O D    E L E M E N T S",
                                         x17 + std::string(24, '-'),
                                         "",
                                         x17 + "Number of elements                =      50",
                                         "",
                                         x17 + "Number of property cards          =       5"};
  for (size_t k = 0; k < head.size(); ++k) EXPECT_EQ(L[h + k], head[k]);

  // Four property cards to a page.
  EXPECT_EQ(count_lines(L, x17 + "ROD PROPERTY TABLES"), 2);
  const int p1 = find_line(L, x17 + "PROD No :       1");
  ASSERT_GE(p1, 0);
  const std::vector<std::string> block = {x17 + "PROD No :       1",
                                          x17 + std::string(17, '-'),
                                          "",
                                          x17 + "MID                =        1",
                                          x17 + "A                  =  2.0000E+00",
                                          x17 + "J                  =  3.0000E+00",
                                          x17 + "C                  =  5.0000E-01",
                                          x17 + "Nonstructural mass =  1.0000E-01",
                                          x17 + "Critical level     =  1.5000E+00",
                                          x17 + "Failure option     =        2"};
  for (size_t k = 0; k < block.size(); ++k) EXPECT_EQ(L[p1 + k], block[k]);
  const int second = find_line(L, "ROD PROPERTY TABLES", p1);
  // Card 5 must come below the second heading and card 4 above it.
  EXPECT_GT(find_line(L, "PROD No :       5"), second);
  EXPECT_LT(find_line(L, "PROD No :       4"), second);

  // Element table: 46 rows on the first page, then the continuation heading.
  const std::string titles = std::string(9, ' ') + "Elem      Pid       G1       G2      Mid         Area         Jtor";
  const int t = find_line(L, std::string(33, ' ') + "ROD ELEMENTS");
  ASSERT_GE(t, 0);
  EXPECT_EQ(L[t + 1], std::string(33, ' ') + std::string(12, '-'));
  EXPECT_EQ(L[t + 3], titles);
  EXPECT_EQ(L[t + 5], "            1        1        1        2        1    2.000E+00    3.000E+00");
  // The first 13 characters are the element id column, 5 blanks and 9 places less the one
  // character dropped. Rows start 5 lines below the heading, so row 46 is at t + 5 + 45.
  EXPECT_EQ(L[t + 5 + 45].substr(0, 13), "           46");
  const int c = find_line(L, "ROD ELEMENTS (continue)");
  ASSERT_GT(c, t + 5 + 45);
  EXPECT_EQ(L[c], std::string(29, ' ') + "ROD ELEMENTS (continue)");
  EXPECT_EQ(L[c + 1], std::string(30, ' ') + std::string(23, '-'));
  EXPECT_EQ(L[c + 3], titles);
  EXPECT_EQ(L[c + 5].substr(0, 13), "           47");
  // The remaining four rows fit on the second page, so there is no further continuation.
  EXPECT_EQ(find_line(L, "ROD ELEMENTS (continue)", c + 1), -1);

  // Datasets 731 and 71.
  const std::vector<std::string> uf = crlf_lines(read("ZEK.UF1"));
  int d = -1;
  // A "731" counts only after a "-1" line, which keeps a plain number elsewhere in the file from
  // being taken for a dataset header.
  for (size_t k = 1; k < uf.size(); ++k)
    if (uf[k] == "   731" && uf[k - 1] == "    -1") d = static_cast<int>(k);
  ASSERT_GE(d, 1);
  // One property takes five lines: the integers, the title and 15 reals at six to a line. GEN01
  // fills four of the reals and the others go out as zeros.
  const std::vector<std::string> prop1 = {
      "         1        10         7", "ROD PHYSICAL PROPERTY TABLE :       1",
      "  0.20000E+01  0.30000E+01  0.50000E+00  0.10000E+00  0.00000E+00  0.00000E+00",
      "  0.00000E+00  0.00000E+00  0.00000E+00  0.00000E+00  0.00000E+00  0.00000E+00",
      "  0.00000E+00  0.00000E+00  0.00000E+00"};
  for (size_t k = 0; k < prop1.size(); ++k) EXPECT_EQ(uf[d + 1 + k], prop1[k]);
  // Five properties of five lines end the dataset at d + 1 + 25. The first "-1" closes it, the
  // second opens dataset 71.
  EXPECT_EQ(uf[d + 1 + 5 * 5], "    -1");
  EXPECT_EQ(uf[d + 2 + 5 * 5], "    -1");
  EXPECT_EQ(uf[d + 3 + 5 * 5], "    71");
  const int e1 = d + 4 + 5 * 5;
  EXPECT_EQ(uf[e1], "         1         1        11         1         1        11         2");
  EXPECT_EQ(uf[e1 + 1], "         1         2");
  // Each rod takes two lines, so rod 50 starts 2 * 49 lines after the first and the closing "-1"
  // follows at 2 * 50.
  EXPECT_EQ(uf[e1 + 2 * 49], "        50         1        11         5         1        11         2");
  EXPECT_EQ(uf[e1 + 2 * 50], "    -1");
}

TEST_F(RodDeck, PropertyCardsWithoutRods) {
  const AssumeBuilt built;  // elements of types whose generator is to come
  // The ROD group reads and echoes its property cards and leaves the card
  // file at the next group's cards.
  const std::vector<Grid> g = {{1, 0, 0, 0}, {2, 1, 0, 0}};
  const std::string bulk = grids(g) + mats(STEEL) + card({"PROD", "1", "1", "2.", "3."}) +
                           card({"PROD", "2", "1", "4.", "3."}) + card({"CELAS2", "5", "100.", "1", "1", "2", "1"});
  const GenRun r = gen(7, bulk, {}, "ECHO ELEM ON PROPTABL ON\n");
  EXPECT_EQ(r.status, EXIT_NORMAL);
  EXPECT_TRUE(r.checked);
  EXPECT_TRUE(has_line(r.lst, std::string(17, ' ') + "PROD No :       2"));
  EXPECT_TRUE(has_line(r.lst, std::string(17, ' ') + "Number of elements                =       0"));
  // GEN01 returns before the element heading when the group has no rods, so the property echo is
  // there but no element table.
  EXPECT_EQ(find_line(r.lst, "ROD ELEMENTS"), -1);
}
