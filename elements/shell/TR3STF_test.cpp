// The flat triangle: rigid modes and drilling freedoms, mass, membrane and
// bending patch tests on an irregular patch, constant strains in every
// recovery slot, and the rejection of degenerate triangles.
#include "common/CONTROL.h"
#include "common/EIGRS.h"
#include "common/ELMREC.h"
#include "common/MATMUL.h"
#include "common/MODEL.h"
#include "common/PROPREC.h"
#include "elements/shell/TR3MAT.h"
#include "elements/shell/TR3STF.h"
#include "elements/shell/patchfix.h"
#include "elements/shell/tr3fix.h"
#include "tests/support/zektest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>


using namespace zek;

namespace {

using namespace tr3test;

// Each test gets a new fixture and so its own work data. Tests that form several elements reuse w
// on purpose or by need, and what one element leaves there is what the next one finds.
class Triangle : public zektest::FreshModelTest<1> {
 protected:
  ShellWork w;
};

}  // namespace

// Checks the null space of KE from two sides. Rigid motions must give no forces, which shows that
// the six modes are there; the eigenvalue count then shows that nothing beyond them and the three
// rotations about the normal is free.
TEST_F(Triangle, SkewTriangleHasSixRigidAndThreeDrillingZeroModes) {
  Model m;
  double t2[9];
  // The turned system at one grid brings the TNOD transformation into the test: with a wrong block
  // there, rigid motions would leave forces at that grid.
  axis_rotation(1, 2, 3, 40, t2);
  // A triangle off every basic plane; grid 2 in a turned displacement system.
  const int a = m.grid(0.1, 0.2, 0.3), b = m.grid(1.3, 0.5, -0.2, t2), c = m.grid(0.4, 1.1, 0.9);
  double area = 0;
  int nerr = 0;
  ASSERT_TRUE(m.form(a, b, c, w, area, nerr));
  EXPECT_EQ(nerr, 0);
  std::vector<double> k = lead18(w.KE);
  const int ix[3] = {a, b, c};
  double kmax = 0;
  for (double v : k) kmax = std::max(kmax, std::fabs(v));
  const double dirs[6][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0.3, -0.5, 0.8}, {1, 1, 0}, {0, 0.2, -1}};
  const double zero[3] = {0, 0, 0};
  for (const auto& d : dirs) {
    for (int mode = 0; mode < 2; ++mode) {
      std::vector<double> r = mode == 0 ? m.rigid(ix, 3, d, zero) : m.rigid(ix, 3, zero, d);
      std::vector<double> f(18, 0.0);
      // k is stored by columns, so f = K r runs over the columns outside.
      for (int j = 0; j < 18; ++j)
        for (int i = 0; i < 18; ++i) f[i] += k[18 * j + i] * r[j];
      for (int i = 0; i < 18; ++i) EXPECT_NEAR(f[i], 0.0, 1e-10 * kmax) << "mode " << mode << " dof " << i + 1;
    }
  }
  std::vector<double> p(packed_size(18)), ev(18), z(1), wk(1);
  pack_symmetric(k.data(), 18, 18, p.data());
  int ier = 0;
  EIGRS(p.data(), 18, 0, ev.data(), z.data(), 18, wk.data(), ier);
  ASSERT_EQ(ier, 0);
  // The eigenvalues are read in ascending order: ev[17] is the largest and sets the scale for a
  // zero, and ev[9] is the first that must carry stiffness. Without this lower bound a nearly
  // singular bending mode could pass.
  int zeros = 0;
  for (double v : ev) zeros += std::fabs(v) < 1e-10 * ev[17];
  EXPECT_EQ(zeros, 9);
  EXPECT_GT(ev[9], 1e-6 * ev[17]);  // the tenth is a true stiffness
}

// SOL 2 makes TR3STF form the mass. The test moves the element rigidly by a unit vector r, so that
// r' M r is the total mass in that direction whatever its split among the grids.
TEST_F(Triangle, ConsistentMassOfEachTranslationIsRhoTAOverGrav) {
  const double rho = 7.85e-9;
  Model m(rho);
  CTL.SOL = 2;
  CTL.GRAV = 9.81;
  double t3[9];
  axis_rotation(0, 1, 1, 25, t3);
  const int a = m.grid(0, 0, 0), b = m.grid(2, 0, 1), c = m.grid(0.5, 1.5, 0, t3);
  double area = 0;
  int nerr = 0;
  ASSERT_TRUE(m.form(a, b, c, w, area, nerr));
  // |(P2-P1) x (P3-P1)| / 2
  const double ux[3] = {2, 0, 1}, vx[3] = {0.5, 1.5, 0};
  // The sides (2, 0, 1) and (0.5, 1.5, 0) give the cross product (-1.5, 0.5, 3), so the area is
  // sqrt(11.5) / 2, about 1.696.
  const double cx[3] = {ux[1] * vx[2] - ux[2] * vx[1], ux[2] * vx[0] - ux[0] * vx[2], ux[0] * vx[1] - ux[1] * vx[0]};
  const double want_area = 0.5 * std::sqrt(DOTP(cx, cx, 3));
  EXPECT_NEAR(area, want_area, 1e-14);
  std::vector<double> mm = lead18(w.ME);
  const int ix[3] = {a, b, c};
  const double zero[3] = {0, 0, 0};
  // The directions must have unit length for r' M r to be the mass itself; the oblique one has
  // 0.36 + 0.64 = 1.
  const double dirs[4][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0.6, 0, 0.8}};
  for (const auto& d : dirs) {
    std::vector<double> r = m.rigid(ix, 3, d, zero);
    double e = 0;
    for (int j = 0; j < 18; ++j)
      for (int i = 0; i < 18; ++i) e += r[i] * mm[18 * j + i] * r[j];
    EXPECT_NEAR(e, rho * TH * want_area / 9.81, 1e-12 * rho * TH * want_area);
  }
  // No rotary inertia.
  for (int n = 0; n < 3; ++n)
    for (int c2 = 3; c2 < 6; ++c2) EXPECT_EQ(mm[18 * (6 * n + c2) + 6 * n + c2], 0.0);
}

namespace {

// The standard irregular patch: a 0.24 x 0.12 rectangle, four interior
// grids, ten triangles.
struct Patch {
  Model m;
  // Grid numbers count from 1. Every triangle runs counter-clockwise, so all normals point along
  // +z; the strain rotation in the patch test depends on this.
  std::vector<std::array<int, 3>> tri = {{1, 2, 6}, {1, 6, 5}, {2, 3, 7}, {2, 7, 6}, {3, 4, 8},
                                         {3, 8, 7}, {4, 1, 5}, {4, 5, 8}, {5, 6, 7}, {5, 7, 8}};
  // The order matters: grids 1 to 4 are the corners with given values and 5 to 8 the interior ones
  // to be solved, and tri refers to them by these numbers.
  Patch() {
    const double p[8][2] = {{0, 0},       {0.24, 0},    {0.24, 0.12}, {0, 0.12},
                            {0.04, 0.02}, {0.18, 0.03}, {0.16, 0.08}, {0.08, 0.08}};
    for (auto& q : p) m.grid(q[0], q[1], 0.0);
  }
  // Assembles the patch; the element matrices of each triangle stay in ws.
  std::vector<double> stiffness(std::vector<ShellWork>& ws) {
    const int n = 48;
    std::vector<double> k(n * n, 0.0);
    ws.resize(tri.size());
    for (size_t e = 0; e < tri.size(); ++e) {
      double area = 0;
      int nerr = 0;
      // An ASSERT macro returns without a value and would not compile in a function that returns
      // the matrix, so a failed triangle is only recorded here.
      EXPECT_TRUE(m.form(tri[e][0], tri[e][1], tri[e][2], ws[e], area, nerr));
      for (int j = 0; j < 18; ++j)
        for (int i = 0; i < 18; ++i) {
          // Element unknown i belongs to grid i / 6 of the triangle and component i % 6. In
          // triangle {1, 6, 5}, i = 8 is the third component of grid 6, global index 6 * 5 + 2 =
          // 32.
          const int gi = 6 * (tri[e][i / 6] - 1) + i % 6, gj = 6 * (tri[e][j / 6] - 1) + j % 6;
          // KE has a leading dimension of 24 although only 18 unknowns are in use; the patch
          // matrix has 48.
          k[n * gj + gi] += ws[e].KE[24 * j + i];
        }
    }
    return k;
  }
};

struct PatchCase {
  const char* name;
  // Numbered from 1. Component 6 must stay out: in this flat patch no element gives stiffness to
  // the rotation about the normal, and the system to be solved would be singular.
  std::vector<int> comps;  // the components solved at the interior grids
  // exact field: components 1..6 at (x, y)
  void (*field)(double x, double y, double* u);
  // Order ex, ey, gxy, kx, ky, kxy in the basic axes, with the full engineering shear.
  double strain[6];  // the constant strains of the field
};

// googletest finds this by argument-dependent lookup, so it must stay in the namespace of
// PatchCase; without it a failure prints the raw bytes of the case.
void PrintTo(const PatchCase& c, std::ostream* os) { *os << c.name; }

}  // namespace

// The fixture already brings the googletest base class, so only the parameter interface is added.
class PatchTest : public Triangle, public ::testing::WithParamInterface<PatchCase> {};

// Prescribes the exact field at the four corners, solves the interior grids with no load on them
// and compares both the displacements and the recovered strains. An element that passes reproduces
// constant strain on any mesh refinement of this kind, which convergence needs.
TEST_P(PatchTest, BoundaryValuesGiveTheExactInteriorAndConstantStrains) {
  const PatchCase& pc = GetParam();
  Patch p;
  std::vector<ShellWork> ws;
  const std::vector<double> k = p.stiffness(ws);
  std::vector<double> u(48, 0.0), exact(48);
  for (int g = 0; g < 8; ++g) pc.field(p.m.x[g], p.m.y[g], &exact[6 * g]);
  for (int g = 0; g < 4; ++g)
    for (int c = 0; c < 6; ++c) u[6 * g + c] = exact[6 * g + c];
  std::vector<int> free;
  for (int g = 4; g < 8; ++g)
    for (int c : pc.comps) free.push_back(6 * g + c - 1);
  patchtest::solve_free(k, 48, free, u);
  // The second term is a floor for components whose exact value is 0, where the relative tolerance
  // vanishes.
  for (int f : free) EXPECT_NEAR(u[f], exact[f], 1e-9 * std::fabs(exact[f]) + 1e-15) << pc.name << " dof " << f;
  // Every recovery slot of every triangle shows the field's constant strains.
  for (size_t e = 0; e < p.tri.size(); ++e)
    for (int slot : {10, 11, 12, 13, 15, 16, 17}) {
      const double* db = ws[e].db(slot);
      // The strains in the element axes (x along G1-G2).
      const double c = ws[e].E1[0], sn = ws[e].E1[1];
      double want[6];
      for (int h = 0; h < 2; ++h) {
        const double a = pc.strain[3 * h], b = pc.strain[3 * h + 1], g = pc.strain[3 * h + 2];
        // In-plane rotation of strains; the shear is gxy, not half of it, hence the factor 2 in
        // the third line. Triangle {2, 3, 7} has its x axis along basic y (c = 0, sn = 1): ex and
        // ey change places and a shear of 1e-3 becomes -1e-3.
        want[3 * h] = a * c * c + b * sn * sn + g * c * sn;
        want[3 * h + 1] = a * sn * sn + b * c * c - g * c * sn;
        want[3 * h + 2] = 2 * (b - a) * c * sn + g * (c * c - sn * sn);
      }
      for (int r = 0; r < 6; ++r) {
        double s = 0;
        for (int j = 0; j < 18; ++j) s += db[6 * j + r] * u[6 * (p.tri[e][j / 6] - 1) + j % 6];
        EXPECT_NEAR(s, want[r], 1e-9 * 1e-3) << pc.name << " element " << e + 1 << " slot " << slot;
      }
    }
}

// Curvatures are derivatives of beta = -grad w, so a deflection with a second derivative of +1e-3
// in x shows kx = -1e-3. The case names become part of the test names and may hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Fields, PatchTest,
    ::testing::Values(PatchCase{"membrane", {1, 2}, patchtest::membrane, {1e-3, 1e-3, 1e-3, 0, 0, 0}},
                      PatchCase{"bending", {3, 4, 5}, patchtest::bending, {0, 0, 0, -1e-3, -1e-3, -1e-3}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Triangle, SectionKindsKeepOnlyTheirOwnStiffness) {
  Model m;
  const int a = m.grid(0, 0, 0), b = m.grid(1, 0.1, 0), c = m.grid(0.2, 0.9, 0);
  struct Case {
    int etype;
    bool membrane, bending;
  } cases[] = {{2, true, false}, {3, false, true}};
  for (const Case& cs : cases) {
    double area = 0;
    int nerr = 0;
    ASSERT_TRUE(m.form(a, b, c, w, area, nerr, cs.etype));
    double mem = 0, ben = 0, drill = 0;
    for (int n = 0; n < 3; ++n) {
      // The triangle lies in the basic x-y plane, so components 1 and 2 are pure membrane and 3 to
      // 5 pure bending. Diagonal terms suffice: in a semi-definite matrix a zero diagonal term
      // means a zero row.
      for (int c2 : {0, 1}) mem += w.KE[24 * (6 * n + c2) + 6 * n + c2];
      for (int c2 : {2, 3, 4}) ben += w.KE[24 * (6 * n + c2) + 6 * n + c2];
      drill += std::fabs(w.KE[24 * (6 * n + 5) + 6 * n + 5]);
    }
    EXPECT_EQ(mem > 0, cs.membrane) << cs.etype;
    EXPECT_EQ(ben > 0, cs.bending) << cs.etype;
    EXPECT_EQ(drill, 0.0);
  }
}

// The cases reach the rejection in different ways: exact and rounded collinear grids through the
// relative test on the normal, coincident grids through a side of length zero.
TEST_F(Triangle, DegenerateTrianglesAreRejectedWithTheirElementNumber) {
  struct Case {
    const char* name;
    double p[3][3];
  } cases[] = {{"collinear", {{0, 0, 0}, {1, 1, 1}, {2, 2, 2}}},
               {"collinear off the axes", {{0.1, 0.2, 0.3}, {0.4, 0.5, 0.9}, {0.7, 0.8, 1.5}}},
               {"collinear, third between", {{1.0 / 3, 0.1, 7.0}, {7.0 / 3, 0.3, 1.0}, {4.0 / 3, 0.2, 4.0}}},
               {"coincident", {{0, 0, 0}, {0, 0, 0}, {1, 0, 0}}},
               {"all at one point", {{1, 2, 3}, {1, 2, 3}, {1, 2, 3}}}};
  // SOL 0 lets the run go on after the error message, so the results can be inspected.
  CTL.SOL = 0;
  MOD.NINERT = 1;
  for (const Case& cs : cases) {
    Model m;
    const int a = m.grid(cs.p[0][0], cs.p[0][1], cs.p[0][2]), b = m.grid(cs.p[1][0], cs.p[1][1], cs.p[1][2]),
              c = m.grid(cs.p[2][0], cs.p[2][1], cs.p[2][2]);
    MOD.NINERT = 1;
    zektest::Console con;
    // Starts at 1 so that the zero expected below must have been written by the element.
    double area = 1;
    int nerr = 0;
    EXPECT_FALSE(m.form(a, b, c, w, area, nerr)) << cs.name;
    EXPECT_EQ(area, 0.0);
    EXPECT_EQ(nerr, 1);
    // The printed zero is exact only because TR3AXES sets the plane coordinates to 0; coordinates
    // projected from the rounded grids could leave a tiny determinant of either sign.
    EXPECT_TRUE(zektest::has_line(con.lines(), "ERROR : Element No :       7 has Jacobian DET =  0.000E+00"))
        << cs.name;
    for (int i = 0; i < 24 * 24; ++i) ASSERT_TRUE(std::isfinite(w.ME[i]) && w.ME[i] == 0.0) << cs.name;
  }
}

TEST_F(Triangle, ThermalLoadPerDegreeHoldsTheFreeExpansion) {
  // K u = PT for the free expansion u = alpha (P - P1) of a triangle off the
  // basic planes: the thermal load is exactly what the free expansion needs.
  Model m;
  const int a = m.grid(0.3, -0.2, 0.1), b = m.grid(1.1, 0.4, 0.6), c = m.grid(-0.1, 0.9, 1.2);
  double area = 0;
  int nerr = 0;
  ASSERT_TRUE(m.form(a, b, c, w, area, nerr));
  // PT is in the element axes and KE in the displacement systems of the grids, so the transposed
  // element axes go along for the comparison.
  patchtest::expect_free_expansion_load(m, w.IX, 3, ALPHA, lead18(w.KE), w.EAXEST, w.PT, 1e-12 * E * TH);
}

TEST_F(Triangle, BucklingArraysGiveTheGradientsAndTheRotationField) {
  // In a triangle whose axes are the basic ones, the buckling arrays applied
  // to a field give its in-plane gradients and, for a quadratic deflection,
  // the rotation field beta = -grad w on (1, xi, eta, xi^2, xi eta, eta^2).
  CTL.SOL = 3;
  Model m;
  // G1-G2 runs along x and the grids go counter-clockwise, which makes the element axes the basic
  // ones.
  const int a = m.grid(0.1, 0.2, 0), b = m.grid(1.3, 0.2, 0), c = m.grid(0.5, 1.1, 0);
  double area = 0;
  int nerr = 0;
  ASSERT_TRUE(m.form(a, b, c, w, area, nerr));
  auto wf = [](double x, double y) { return 0.3 + 0.2 * x - 0.1 * y + 0.5 * x * x - 0.4 * x * y + 0.7 * y * y; };
  auto wx = [](double x, double y) { return 0.2 + x - 0.4 * y; };
  auto wy = [](double x, double y) { return -0.1 - 0.4 * x + 1.4 * y; };
  std::vector<double> u(18, 0.0);
  double px[3], py[3];
  for (int n = 0; n < 3; ++n) {
    px[n] = m.x[w.IX[n] - 1], py[n] = m.y[w.IX[n] - 1];
    u[6 * n] = 2.0 * px[n] + 3.0 * py[n];  // u = 2x + 3y
    u[6 * n + 1] = -py[n];                 // v = -y
    // Grid rotations consistent with the deflection: tx = dw/dy and ty = -dw/dx. At G1 (0.1, 0.2)
    // the slopes are 0.22 and 0.14, so the field must return beta x = -0.22 and beta y = -0.14
    // there.
    u[6 * n + 2] = wf(px[n], py[n]);
    u[6 * n + 3] = wy(px[n], py[n]);
    u[6 * n + 4] = -wx(px[n], py[n]);
  }
  auto apply = [&u](const double* g, int rows, int r) {
    double s = 0;
    for (int j = 0; j < 18; ++j) s += g[rows * j + r] * u[j];
    return s;
  };
  EXPECT_NEAR(apply(w.GU, 2, 0), 2.0, 1e-12);
  EXPECT_NEAR(apply(w.GU, 2, 1), 3.0, 1e-12);
  EXPECT_NEAR(apply(w.GV, 2, 0), 0.0, 1e-12);
  EXPECT_NEAR(apply(w.GV, 2, 1), -1.0, 1e-12);
  double h[12];
  for (int r = 0; r < 12; ++r) h[r] = apply(w.GW, 12, r);
  // The three corners and the centroid. The exact rotations are linear in xi and eta, so the
  // quadratic coefficients have to cancel for all four points to agree.
  const double pts[4][2] = {{0, 0}, {1, 0}, {0, 1}, {1.0 / 3, 1.0 / 3}};
  for (const auto& p : pts) {
    const double xi = p[0], eta = p[1];
    const double basis[6] = {1, xi, eta, xi * xi, xi * eta, eta * eta};
    double bx = 0, by = 0;
    for (int k = 0; k < 6; ++k) bx += h[k] * basis[k], by += h[6 + k] * basis[k];
    const double x = px[0] + xi * (px[1] - px[0]) + eta * (px[2] - px[0]);
    const double y = py[0] + xi * (py[1] - py[0]) + eta * (py[2] - py[0]);
    EXPECT_NEAR(bx, -wx(x, y), 1e-12) << xi << " " << eta;
    EXPECT_NEAR(by, -wy(x, y), 1e-12) << xi << " " << eta;
  }
}

TEST_F(Triangle, EitherOrderOfTheGridsGivesTheSameElement) {
  // The normal follows G1, G2, G3, so the area is positive in both orders
  // and the stiffness is the same between the same grids.
  Model m;
  const int a = m.grid(0.2, 0.1, 0.4), b = m.grid(1.5, 0.3, 0.1), c = m.grid(0.6, 1.2, -0.3);
  double a1 = 0, a2 = 0;
  int nerr = 0;
  ShellWork w2;
  ASSERT_TRUE(m.form(a, b, c, w, a1, nerr));
  ASSERT_TRUE(m.form(a, c, b, w2, a2, nerr));
  EXPECT_NEAR(a1, a2, 1e-14);
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(w.E3[i], -w2.E3[i], 1e-14);
  // Only the last two grids change places, so the permutation is its own inverse. Unknown i = 8,
  // the third of grid 1, is compared with 6 * 2 + 2 = 14 of the second element.
  const int perm[3] = {0, 2, 1};  // grid n of the first order is grid perm[n] of the second
  double kmax = 0;
  for (int k = 0; k < 24 * 24; ++k) kmax = std::max(kmax, std::fabs(w.KE[k]));
  for (int j = 0; j < 18; ++j)
    for (int i = 0; i < 18; ++i) {
      const int i2 = 6 * perm[i / 6] + i % 6, j2 = 6 * perm[j / 6] + j % 6;
      // The matrices can be compared term by term although the element axes differ, because KE is
      // already in the displacement systems of the grids.
      ASSERT_NEAR(w.KE[24 * j + i], w2.KE[24 * j2 + i2], 1e-9 * kmax) << i << " " << j;
    }
}
