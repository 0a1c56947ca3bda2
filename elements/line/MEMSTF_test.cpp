// The MEMB formulation on single elements: linear and quadratic
// displacement fields recovered exactly, pure bending of a rectangle solved
// exactly by the element with incompatible modes (and not without them),
// the 8-node element in pure bending, mass sums, laminate and orthotropic
// section matrices.
#include "elements/line/MEMSTF.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "common/CONTROL.h"
#include "common/MATMUL.h"
#include "common/MODEL.h"
#include "common/PROPREC.h"

namespace {

using zek::MemWork;

struct Pt {
  double x, y;
};

// An element in the basic XY plane: nodes (in node order) with their slots,
// grids with identity displacement systems.
struct Elem {
  std::vector<double> X, Y, Z, T;
  MemWork w;
  Elem(const std::vector<Pt>& p, const std::vector<int>& slots) {
    const int nn = static_cast<int>(p.size());
    for (int k = 0; k < nn; ++k) {
      X.push_back(p[k].x), Y.push_back(p[k].y), Z.push_back(0.0);
      for (int i = 0; i < 9; ++i) T.push_back(i % 4 == 0 ? 1.0 : 0.0);
      w.NODE[k] = k + 1;
      w.SLOT[k] = slots[k];
    }
    w.NN = nn;
    zek::MEMAXES(w, X.data(), Y.data(), Z.data(), T.data(), nn);
  }
};

constexpr double E = 1000.0, NU = 0.3, TH = 0.1;

// One MAT1 column with E, NU, G and a density.
std::vector<double> mat1(double e1, double e2, double nu, double g) {
  std::vector<double> m(zek::MATWDS, 0.0);
  m[zek::MW_MID - 1] = 1, m[zek::MW_KIND - 1] = 1;
  m[zek::MW_E1 - 1] = e1, m[zek::MW_E2 - 1] = e2, m[zek::MW_NU12 - 1] = nu, m[zek::MW_G12 - 1] = g;
  m[zek::MW_RHO - 1] = 7.5;
  return m;
}

// Section and stiffness of an isotropic element; returns NERR.
int form(Elem& e, int incop, int sol = 1) {
  zek::MOD.NMAT = 1;
  auto m = mat1(E, E, NU, E / (2 * (1 + NU)));
  double rho = 0, ge = 0, tref = 0, theta = 0, area = 0;
  int64_t matidx = 0;
  int32_t mcid = 0;
  int kind = 0, nerr = 0;
  zek::MEMMAT(e.w, nullptr, nullptr, m.data(), nullptr, nullptr, 7, TH, 1, 0, 1.0, rho, ge, matidx, tref, mcid, 0, 2,
              theta, kind, nerr);
  zek::MEMSTF(e.w, rho, 0.0, 1.0, TH, area, e.w.NN, 7, incop, sol, 0, nerr);
  return nerr;
}

// Element-axis strains of the displacement field with gradient H (basic XY).
std::array<double, 3> local_strain(const MemWork& w, const double H[2][2]) {
  const double ex[2] = {w.EAXES[0], w.EAXES[3]}, ey[2] = {w.EAXES[1], w.EAXES[4]};
  auto h = [&](const double* a, const double* b) {  // a . H . b
    double s = 0;
    for (int i = 0; i < 2; ++i)
      for (int j = 0; j < 2; ++j) s += a[i] * H[i][j] * b[j];
    return s;
  };
  return {h(ex, ex), h(ey, ey), h(ex, ey) + h(ey, ex)};
}

std::array<double, 3> strain_at(const MemWork& w, int ip, const std::vector<double>& u) {
  std::array<double, 3> s{};
  for (int r = 0; r < 3; ++r)
    for (size_t c = 0; c < u.size(); ++c) s[r] += w.BGRID[ip][3 * c + r] * u[c];
  return s;
}

struct PatchCase {
  const char* name;
  std::vector<Pt> p;
  std::vector<int> slots;
  int incop;
};

// Mid-side node of edge a-b moved off the straight edge by (dx, dy).
Pt mid(Pt a, Pt b, double dx = 0, double dy = 0) { return {0.5 * (a.x + b.x) + dx, 0.5 * (a.y + b.y) + dy}; }

const Pt Q1{0.1, -0.2}, Q2{2.3, 0.3}, Q3{1.9, 1.7}, Q4{-0.3, 1.2};  // a distorted quadrilateral
const Pt R1{0, 0}, R2{2, 0.5}, R3{2.6, 2.0}, R4{0.6, 1.5};          // a parallelogram

const std::vector<PatchCase> PATCH = {
    {"triangle", {{0.2, 0.1}, {2.1, 0.4}, {0.7, 1.8}}, {1, 2, 3}, 2},
    {"4-node distorted", {Q1, Q2, Q3, Q4}, {1, 2, 3, 4}, 2},
    {"4-node parallelogram, incompatible modes", {R1, R2, R3, R4}, {1, 2, 3, 4}, 1},
    {"5-node, slot 7 only", {Q1, Q2, Q3, Q4, mid(Q3, Q4, 0.05, 0.1)}, {1, 2, 3, 4, 7}, 1},
    {"6-node, slots 5 and 7", {Q1, Q2, Q3, Q4, mid(Q1, Q2, 0, -0.1), mid(Q3, Q4)}, {1, 2, 3, 4, 5, 7}, 2},
    {"8-node, curved edges",
     {Q1, Q2, Q3, Q4, mid(Q1, Q2, 0.05, -0.1), mid(Q2, Q3, 0.1, 0), mid(Q3, Q4, 0, 0.1), mid(Q4, Q1, -0.1, 0.05)},
     {1, 2, 3, 4, 5, 6, 7, 8},
     2},
};

// Constant strain: a linear field gives its strains at every recovery and
// integration point, and a rigid motion no forces.
TEST(MembPatch, LinearFieldsAreExactAtEveryPoint) {
  for (const PatchCase& c : PATCH) {
    SCOPED_TRACE(c.name);
    Elem e(c.p, c.slots);
    ASSERT_EQ(form(e, c.incop), 0);
    const double H[2][2] = {{0.003, -0.0012}, {0.0021, -0.0007}};
    std::vector<double> u;
    for (const Pt& p : c.p) u.insert(u.end(), {1e-3 + H[0][0] * p.x + H[0][1] * p.y, -2e-3 + H[1][0] * p.x + H[1][1] * p.y, 0.4});
    const auto want = local_strain(e.w, H);
    const int npt = e.w.NN == 3 ? 1 : 9;
    for (int ip = 0; ip < npt; ++ip) {
      const auto s = strain_at(e.w, ip, u);
      for (int r = 0; r < 3; ++r) EXPECT_NEAR(s[r], want[r], 1e-12) << "point " << ip + 1 << " row " << r;
    }
    // Rigid rotation about Z plus a translation: no nodal forces.
    const int n = 3 * e.w.NN;
    std::vector<double> rig;
    for (const Pt& p : c.p) rig.insert(rig.end(), {0.5 - 0.01 * p.y, -0.2 + 0.01 * p.x, 0.3});
    for (int i = 0; i < n; ++i) {
      double f = 0;
      for (int j = 0; j < n; ++j) f += e.w.KGRD[27 * j + i] * rig[j];
      EXPECT_NEAR(f, 0.0, 1e-9) << "row " << i;
    }
  }
}

// The 8-node element reproduces a quadratic field: linear strains.
TEST(MembPatch, EightNodeQuadraticFieldIsExact) {
  const Pt P[4] = {{0, 0}, {3, 0}, {3, 2}, {0, 2}};
  Elem e({P[0], P[1], P[2], P[3], mid(P[0], P[1]), mid(P[1], P[2]), mid(P[2], P[3]), mid(P[3], P[0])},
         {1, 2, 3, 4, 5, 6, 7, 8});
  ASSERT_EQ(form(e, 1), 0);  // incompatible modes are for the 4-node element only
  auto U = [](double x, double y) { return 1e-3 * (x * x + 2 * x * y - y * y); };
  auto V = [](double x, double y) { return 1e-3 * (0.5 * x * x - x * y + 3 * y * y); };
  std::vector<double> u;
  for (int k = 0; k < 8; ++k) u.insert(u.end(), {U(e.X[k], e.Y[k]), V(e.X[k], e.Y[k]), 0.0});
  // Recovery points in element coordinates (centroid origin, axes along X, Y).
  const double xs[5] = {1.5, 1.5, 3.0, 1.5, 0.0}, ys[5] = {1.0, 0.0, 1.0, 2.0, 1.0};
  for (int ip = 0; ip < 5; ++ip) {
    const double x = xs[ip], y = ys[ip];
    const auto s = strain_at(e.w, ip, u);
    EXPECT_NEAR(s[0], 1e-3 * (2 * x + 2 * y), 1e-12) << ip;
    EXPECT_NEAR(s[1], 1e-3 * (-x + 6 * y), 1e-12) << ip;
    EXPECT_NEAR(s[2], 1e-3 * (2 * x - 2 * y + x - y), 1e-12) << ip;
  }
}

// Pure bending of a rectangle 2a x 2b by edge tractions sigma0*y/b on the
// edges x = +-a.  The DOFs `held` take the exact displacements
// u = s0 x y/(E b), v = -s0 (x^2 + nu y^2)/(2 E b); the other in-plane
// DOFs are solved for.  Returns the strains at the recovery points.
std::vector<std::array<double, 3>> bend(Elem& e, int incop, double a, double b, double s0,
                                        bool (*held)(int node, int comp, double x)) {
  EXPECT_EQ(form(e, incop), 0);
  const int nn = e.w.NN, n = 3 * nn;
  std::vector<double> f(n, 0.0), u(n, 0.0);
  // Consistent loads of the linear traction: s0*t*b/3 at the corners, and
  // nothing at a mid-side node (the load is odd about it).
  const double fc = s0 * TH * b / 3.0;
  std::vector<int> dof;
  for (int k = 0; k < nn; ++k) {
    const double x = e.X[k], y = e.Y[k];
    if (std::abs(std::abs(x) - a) < 1e-12 && std::abs(std::abs(y) - b) < 1e-12)
      f[3 * k] = (x > 0 ? 1 : -1) * (y > 0 ? 1 : -1) * fc;
    u[3 * k] = s0 * x * y / (E * b);
    u[3 * k + 1] = -s0 * (x * x + NU * y * y) / (2 * E * b);
    for (int c = 0; c < 2; ++c)
      if (!held(k, c, x)) dof.push_back(3 * k + c);
  }
  const int m = static_cast<int>(dof.size());
  std::vector<double> K(m * m), r(m);
  for (int j = 0; j < m; ++j) {
    r[j] = f[dof[j]];
    for (int i = 0; i < m; ++i) K[m * j + i] = e.w.KGRD[27 * dof[j] + dof[i]];
  }
  for (int k = 0; k < nn; ++k)  // the held DOFs move the free ones
    for (int c = 0; c < 2; ++c)
      if (held(k, c, e.X[k]))
        for (int j = 0; j < m; ++j) r[j] -= e.w.KGRD[27 * (3 * k + c) + dof[j]] * u[3 * k + c];
  double det = 0;
  zek::GAUSSR(K.data(), r.data(), det, m, m, 1, 1);
  EXPECT_NE(det, 0.0);
  for (int j = 0; j < m; ++j) u[dof[j]] = r[j];
  for (int k = 0; k < nn; ++k) u[3 * k + 2] = 0.0;
  std::vector<std::array<double, 3>> s;
  for (int ip = 0; ip < 5; ++ip) s.push_back(strain_at(e.w, ip, u));
  return s;
}

// Node 1 in x and y, node 2 in y: the rigid motions only.
bool rigid_only(int node, int comp, double) { return node == 0 || (node == 1 && comp == 1); }
// The whole edge x = -a: also holds the 2 x 2 rule's spurious mode of the
// single 8-node element.
bool left_edge(int, int, double x) { return x < 0.0; }

// Exact strains at the centre and the edge mid-points: eps_x = s0*y/(E b),
// eps_y = -nu*eps_x, no shear (points at y = 0, -b, 0, +b, 0).
void expect_bending(const std::vector<std::array<double, 3>>& s, double b, double s0, double tol) {
  const double ys[5] = {0, -b, 0, b, 0};
  for (int ip = 0; ip < 5; ++ip) {
    const double ex = s0 * ys[ip] / (E * b);
    EXPECT_NEAR(s[ip][0], ex, tol) << ip;
    EXPECT_NEAR(s[ip][1], -NU * ex, tol) << ip;
    EXPECT_NEAR(s[ip][2], 0.0, tol) << ip;
  }
}

TEST(MembBending, IncompatibleModesMakeTheRectangleExact) {
  const double a = 2.0, b = 0.5, s0 = 10.0;
  Elem e({{-a, -b}, {a, -b}, {a, b}, {-a, b}}, {1, 2, 3, 4});
  expect_bending(bend(e, 1, a, b, s0, rigid_only), b, s0, 1e-12);
  // Without them the element locks in shear: the top fibre strain falls
  // well short of s0/E.
  Elem f({{-a, -b}, {a, -b}, {a, b}, {-a, b}}, {1, 2, 3, 4});
  const auto s = bend(f, 2, a, b, s0, rigid_only);
  EXPECT_LT(s[3][0], 0.5 * s0 / E);
}

TEST(MembBending, EightNodeRectangleIsExact) {
  const double a = 2.0, b = 0.5, s0 = 10.0;
  const Pt P[4] = {{-a, -b}, {a, -b}, {a, b}, {-a, b}};
  Elem e({P[0], P[1], P[2], P[3], mid(P[0], P[1]), mid(P[1], P[2]), mid(P[2], P[3]), mid(P[3], P[0])},
         {1, 2, 3, 4, 5, 6, 7, 8});
  expect_bending(bend(e, 2, a, b, s0, left_edge), b, s0, 1e-12);
}

// Mass: each direction sums to (rho t + nsm) A / GRAV; the normal
// translations carry mass but no stiffness.
TEST(MembMass, DirectionSumsAndNormalStiffness) {
  for (const PatchCase& c : PATCH) {
    SCOPED_TRACE(c.name);
    Elem e(c.p, c.slots);
    zek::MOD.NMAT = 1;
    auto m = mat1(E, E, NU, E / 2.6);
    double rho = 0, ge = 0, tref = 0, theta = 0, area = 0;
    int64_t matidx = 0;
    int32_t mcid = 0;
    int kind = 0, nerr = 0;
    zek::MEMMAT(e.w, nullptr, nullptr, m.data(), nullptr, nullptr, 7, TH, 1, 0, 1.0, rho, ge, matidx, tref, mcid, 0,
                2, theta, kind, nerr);
    zek::MEMSTF(e.w, rho, 0.25, 2.0, TH, area, e.w.NN, 7, c.incop, 2, 0, nerr);
    ASSERT_EQ(nerr, 0);
    const int n = 3 * e.w.NN;
    for (int d = 0; d < 3; ++d) {
      double s = 0;
      for (int i = d; i < n; i += 3)
        for (int j = d; j < n; j += 3) s += e.w.MGRD[27 * j + i];
      EXPECT_NEAR(s, (7.5 * TH + 0.25) * area / 2.0, 1e-12);
    }
    for (int i = 2; i < n; i += 3)
      for (int j = 0; j < n; ++j) EXPECT_EQ(e.w.KGRD[27 * j + i], 0.0);
  }
}

// An orthotropic material at 90 degrees from edge G1-G2: the element's
// section matrix swaps E1 and E2.
TEST(MembMaterial, OrthotropicAngleCountsFromTheFirstEdge) {
  Elem e({{0, 0}, {2, 0}, {2, 1}, {0, 1}}, {1, 2, 3, 4});
  zek::MOD.NMAT = 1;
  auto m = mat1(2000.0, 500.0, 0.25, 300.0);
  double rho = 0, ge = 0, tref = 0, theta = 90.0 * std::acos(-1.0) / 180.0;
  int64_t matidx = 0;
  int32_t mcid = 0;
  int kind = 0, nerr = 0;
  zek::MEMMAT(e.w, nullptr, nullptr, m.data(), nullptr, nullptr, 7, 1.0, 1, 0, 1.0, rho, ge, matidx, tref, mcid, 0, 2,
              theta, kind, nerr);
  ASSERT_EQ(nerr, 0);
  EXPECT_EQ(kind, 2);
  const double nu21 = 0.25 * 500.0 / 2000.0, den = 1 - 0.25 * nu21;
  EXPECT_NEAR(e.w.D6[0], 500.0 / den, 1e-9);
  EXPECT_NEAR(e.w.D6[7], 2000.0 / den, 1e-9);
  EXPECT_NEAR(e.w.D6[14], 300.0, 1e-9);
}

// A laminate's section blocks come from its 8 x 8 matrix: A, B (rows 4..6
// of columns 1..3) and D.
TEST(MembMaterial, LaminateBlocks) {
  Elem e({{0, 0}, {2, 0}, {2, 1}, {0, 1}}, {1, 2, 3, 4});
  std::vector<double> abd(64), alf = {1e-5, 2e-5, 0, 0, 0, 0};
  for (int j = 1; j <= 8; ++j)
    for (int i = 1; i <= 8; ++i) zek::laminate_entry(abd.data(), i, j) = 10.0 * i + j;
  double rho = 0, ge = 0, tref = 0, theta = 0;
  int64_t matidx = 0;
  int32_t mcid = 0;
  int kind = 0, nerr = 0;
  zek::MEMMAT(e.w, nullptr, nullptr, nullptr, alf.data(), abd.data(), 7, 1.0, 0, 0, 1.0, rho, ge, matidx, tref, mcid,
              1, 1, theta, kind, nerr);
  ASSERT_EQ(nerr, 0);
  EXPECT_EQ(kind, 3);
  // MCID 0 by system: material x along basic X, which is the element x here.
  EXPECT_DOUBLE_EQ(e.w.D6[0], 11.0);        // A11
  EXPECT_DOUBLE_EQ(e.w.D6[6 * 1 + 2], 32.0);  // A32
  EXPECT_DOUBLE_EQ(e.w.D6[3], 41.0);        // B11 under A
  EXPECT_DOUBLE_EQ(e.w.D6[6 * 5 + 5], 66.0);  // D33
  EXPECT_NEAR(e.w.NT6[0], 11.0 * 1e-5 + 12.0 * 2e-5, 1e-15);
}

}  // namespace
