// SHEAR panel formulation against closed forms: the unit square and the
// 2 x 1 rectangle (stiffness, energies, mean shear row, edge-flow matrix,
// rods, mass, pressure load) and the failures of degenerate panels.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "common/MATMUL.h"
#include "elements/line/GEN05.h"

namespace {

using namespace zek;

struct Quad {
  double x[4], y[4], z[4];
  double t[36];  // grid systems: basic unless a test turns them
  explicit Quad(std::vector<std::array<double, 3>> p) {
    for (int i = 0; i < 4; ++i) {
      x[i] = p[i][0], y[i] = p[i][1], z[i] = p[i][2];
      for (int k = 0; k < 9; ++k) t[9 * i + k] = (k % 4 == 0) ? 1.0 : 0.0;
    }
  }
};

ElSol all() {
  ElSol f;
  f.STIF = f.RCVS = f.MASS = true;
  return f;
}

struct Formed {
  ShrWork w;
  ShrPanel p;
  int bad = 0;
};

Formed form(const Quad& q, double G = 1.0, double t = 1.0, int f13 = 0, int f24 = 0, double E = 0.0,
            ElSol fl = all()) {
  Formed f;
  for (int i = 0; i < 4; ++i) f.w.NOD[i] = i + 1;
  f.p.EID = 7, f.p.G = G, f.p.T = t, f.p.E = E, f.p.RHO = 1.0, f.p.F13 = f13, f.p.F24 = f24;
  f.bad = formShearPanel(f.w, f.p, q.x, q.y, q.z, q.t, fl, nullptr);
  return f;
}

double energy(const double* k, const std::vector<double>& u) {
  double e = 0.0;
  for (int j = 0; j < 12; ++j)
    for (int i = 0; i < 12; ++i) e += 0.5 * u[i] * k[12 * j + i] * u[j];
  return e;
}

// Displacements u(i, c) = f(corner position).
template <class F>
std::vector<double> field(const Quad& q, F f) {
  std::vector<double> u(12);
  for (int i = 0; i < 4; ++i) {
    const auto d = f(q.x[i], q.y[i], q.z[i]);
    for (int c = 0; c < 3; ++c) u[3 * i + c] = d[c];
  }
  return u;
}

const Quad SQUARE({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
const Quad RECT({{0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {0, 1, 0}});

TEST(ShearPanel, UnitSquareIsTheOuterProductOfItsMeanShearRow) {
  Formed f = form(SQUARE);
  ASSERT_EQ(f.bad, SHR_OK);
  EXPECT_DOUBLE_EQ(f.p.ASUM, 1.0);
  EXPECT_DOUBLE_EQ(f.p.VOL, 1.0);
  const double sm[12] = {-0.5, -0.5, 0, -0.5, 0.5, 0, 0.5, 0.5, 0, 0.5, -0.5, 0};
  for (int i = 0; i < 12; ++i) EXPECT_NEAR(f.p.SM[i], sm[i], 1e-12) << i;
  for (int j = 0; j < 12; ++j)
    for (int i = 0; i < 12; ++i) EXPECT_NEAR(f.p.K[12 * j + i], sm[i] * sm[j], 1e-12) << i << "," << j;
  // Simple shear u_x = y: energy 0.5 G t A, mean stress 1.
  const std::vector<double> u = field(SQUARE, [](double, double y, double) { return std::array{y, 0.0, 0.0}; });
  EXPECT_NEAR(energy(f.p.K, u), 0.5, 1e-12);
  EXPECT_NEAR(DOTP(f.p.SM, u.data(), 12), 1.0, 1e-12);
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(f.p.V1[3 * i + 0], 0.0, 1e-15);
    EXPECT_NEAR(f.p.V1[3 * i + 1], 0.0, 1e-15);
    EXPECT_NEAR(f.p.V1[3 * i + 2], 0.25, 1e-15);
  }
}

TEST(ShearPanel, UnitSquareEdgeMatrixGivesFourEqualFlows) {
  // Columns before the division of row 4 and the factorisation.
  Quad q = SQUARE;
  ShrWork w;
  for (int i = 0; i < 4; ++i) w.NOD[i] = i + 1;
  double asum = 0.0;
  SHRAXES(w, q.x, q.y, q.z, q.t, 0, asum);
  for (int k = 1; k <= 4; ++k) SHRAXES(w, q.x, q.y, q.z, q.t, k, asum);
  const double Q[16] = {-1, 0, -0.5, 0.25, 0, 1, 0.5, 0.25, 1, 0, -0.5, 0.25, 0, -1, 0.5, 0.25};
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(w.Q[i], Q[i], 1e-12) << i;
  EXPECT_DOUBLE_EQ(asum, 1.0);

  // The recovery factor solves Q q = (0, 0, 0, tau t) for q = tau t on every edge.
  for (double th : {1.0, 0.25}) {
    Formed f = form(SQUARE, 1.0, th);
    const double tau = 3.0;
    double rhs[4] = {0, 0, 0, tau * th}, det = 0;
    GAUSSR(f.w.Q, rhs, det, 4, 4, 0, 1);
    for (double v : rhs) EXPECT_NEAR(v, tau * th, 1e-12);
  }
}

TEST(ShearPanel, RigidMotionsAndTheFlatTwistCarryNothing) {
  for (const Quad& q : {SQUARE, RECT}) {
    Formed f = form(q, 1.0, 1.0, 1, 1, 10.0);
    const std::vector<std::vector<double>> modes = {
        field(q, [](double, double, double) { return std::array{1.0, 0.0, 0.0}; }),
        field(q, [](double, double, double) { return std::array{0.0, 1.0, 0.0}; }),
        field(q, [](double, double, double) { return std::array{0.0, 0.0, 1.0}; }),
        field(q, [](double x, double y, double) { return std::array{-y, x, 0.0}; }),  // in-plane rotation
        {0, 0, 1, 0, 0, -1, 0, 0, 1, 0, 0, -1},                                        // twist
    };
    for (const auto& u : modes) {
      const std::vector<double> r = [&] {
        std::vector<double> v(12, 0.0);
        for (int j = 0; j < 12; ++j)
          for (int i = 0; i < 12; ++i) v[i] += f.p.K[12 * j + i] * u[j];
        return v;
      }();
      for (double v : r) EXPECT_NEAR(v, 0.0, 1e-12);
    }
  }
}

TEST(ShearPanel, RectangleShearAndEdgeRods) {
  const auto shear = field(RECT, [](double, double y, double) { return std::array{y, 0.0, 0.0}; });
  const auto stretch = field(RECT, [](double x, double, double) { return std::array{x, 0.0, 0.0}; });
  {
    Formed f = form(RECT);
    EXPECT_NEAR(energy(f.p.K, shear), 1.0, 1e-12);
    EXPECT_NEAR(DOTP(f.p.SM, shear.data(), 12), 1.0, 1e-12);
    EXPECT_NEAR(energy(f.p.K, stretch), 0.0, 1e-12);
    for (double a : f.w.AREA) EXPECT_EQ(a, 0.0);
  }
  Formed f = form(RECT, 1.0, 1.0, 1, 1, 10.0);
  const double area[4] = {1.0 / 6, 1.0 / 3, 1.0 / 6, 1.0 / 3};
  for (int k = 0; k < 4; ++k) EXPECT_NEAR(f.w.AREA[k], area[k], 1e-14) << k;
  EXPECT_NEAR(energy(f.p.K, stretch), 10.0 / 3.0, 1e-12);
  EXPECT_NEAR(energy(f.p.K, shear), 1.0, 1e-12);
  // Rod stress rows: u_x = x stretches the rods of edges 1 and 3 by strain
  // 1 (stress E); the rods of edges 2 and 4 stay unstrained.
  const int ea[4] = {0, 1, 2, 3}, eb[4] = {1, 2, 3, 0};
  for (int k = 0; k < 4; ++k) {
    double s = 0.0;
    for (int c = 0; c < 3; ++c)
      s += f.w.ROD[6 * k + c] * stretch[3 * ea[k] + c] + f.w.ROD[6 * k + 3 + c] * stretch[3 * eb[k] + c];
    EXPECT_NEAR(s, k % 2 == 0 ? 10.0 : 0.0, 1e-12) << k;
  }
}

TEST(ShearPanel, UnitSquareMassTiesTheCentreToTheCorners) {
  Formed f = form(SQUARE);
  const double m[4][4] = {{11, 5, 3, 5}, {5, 11, 5, 3}, {3, 5, 11, 5}, {5, 3, 5, 11}};
  for (int a = 0; a < 4; ++a)
    for (int b = 0; b < 4; ++b)
      for (int c = 0; c < 3; ++c)
        for (int d = 0; d < 3; ++d)
          EXPECT_NEAR(f.p.M[12 * (3 * b + d) + 3 * a + c], c == d ? m[a][b] / 96.0 : 0.0, 1e-14)
              << a << b << c << d;
}

TEST(ShearPanel, GridSystemsTurnTheMatricesButNotTheEnergy) {
  // Corner 3 in a system turned 90 degrees about z: its x is basic y.
  Quad q = SQUARE;
  const double turn[9] = {0, 1, 0, -1, 0, 0, 0, 0, 1};
  for (int k = 0; k < 9; ++k) q.t[18 + k] = turn[k];
  Formed f = form(q, 1.0, 1.0, 1, 1, 10.0);
  Formed b = form(SQUARE, 1.0, 1.0, 1, 1, 10.0);
  // Basic displacement (1, 0, 0) at corner 3 is (0, -1, 0) in its system.
  std::vector<double> ub(12, 0.0), ug(12, 0.0);
  ub[6] = 1.0, ub[7] = 0.5;
  ug = ub;
  ug[6] = 0.5, ug[7] = -1.0;
  EXPECT_NEAR(energy(f.p.K, ug), energy(b.p.K, ub), 1e-12);
  EXPECT_NEAR(DOTP(f.p.SM, ug.data(), 12), DOTP(b.p.SM, ub.data(), 12), 1e-12);
  EXPECT_NEAR(energy(f.p.M, ug), energy(b.p.M, ub), 1e-14);
}

TEST(ShearPanel, DegeneratePanelsAreReported) {
  struct Case {
    const char* what;
    Quad q;
    double G, t;
    int bad;
  };
  const Case cases[] = {
      {"centre on the line of edge 1", Quad({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, -1, 0}}), 1, 1, SHR_JACOBIAN},
      {"two coincident corners", Quad({{0, 0, 0}, {1, 0, 0}, {1, 0, 0}, {0, 1, 0}}), 1, 1, SHR_JACOBIAN},
      {"no shear modulus", SQUARE, 0, 1, SHR_CENTRE},
      {"no thickness", SQUARE, 1, 0, SHR_CENTRE},
      // Crossed edges: every sub-triangle has its centre off the edge line,
      // but edge 1 stands square to the panel x axis.
      {"edge 1 across the panel axis", Quad({{0, 0, 0}, {0, 1, 0}, {3, 0.5, 0}, {1, 1.5, 0}}), 1, 1, SHR_EDGEFLOW},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Formed f = form(c.q, c.G, c.t);
    EXPECT_EQ(f.bad & c.bad, c.bad);
    for (double v : f.p.K) EXPECT_TRUE(std::isfinite(v));
    for (double v : f.p.SM) EXPECT_TRUE(std::isfinite(v));
  }
}

}  // namespace
