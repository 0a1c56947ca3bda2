// Geometric stiffness of the flat triangle under given membrane forces:
// none without forces, none for a rigid translation, and the exact
// initial-stress energy of a quadratic deflection with linear in-plane
// displacements.
#include "elements/shell/GEOM15.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "elements/shell/tr3fix.h"

using namespace zek;
using namespace tr3test;

namespace {

class TriangleGeometric : public ::testing::Test {
 protected:
  void SetUp() override {
    CTL = CtlData{};
    MOD = ModData{};
    CTL.SOL = 3;
  }
  void TearDown() override {
    CTL = CtlData{};
    MOD = ModData{};
  }
  ShellWork w;
};

// SMEM by columns: -(Nx, Nxy; Nxy, Ny).
struct Forces {
  const char* name;
  double s[4];
};
const Forces FORCES[] = {{"biaxial compression", {3.0, 0.0, 0.0, 3.0}},
                         {"tension and shear", {-2.0, 0.7, 0.7, 1.5}},
                         {"shear only", {0.0, -1.1, -1.1, 0.0}}};

TEST_F(TriangleGeometric, NoForcesNoStiffnessAndRigidTranslationsLoadNothing) {
  // A skew triangle out of the basic plane whose grids have turned
  // displacement systems.
  Model m;
  double t1[9], t2[9];
  rot(1, 2, 3, 40, t1);
  rot(-1, 0, 2, 75, t2);
  const int a = m.grid(0.1, 0.2, 0.3, t1), b = m.grid(1.3, 0.4, -0.2), c = m.grid(0.5, 1.1, 0.6, t2);
  double area = 0;
  int nerr = 0;
  ASSERT_TRUE(m.form(a, b, c, w, area, nerr));
  double kg[18 * 18];
  const double zero[4] = {};
  tria_geometric_stiffness(w.GW, w.GU, w.GV, 2 * area, zero, kg);
  for (double v : kg) ASSERT_EQ(v, 0.0);
  const double d[3][3] = {{1, 0, 0}, {0, 1, 0}, {0.3, -0.5, 0.8}}, om[3] = {};
  for (const Forces& f : FORCES) {
    SCOPED_TRACE(f.name);
    tria_geometric_stiffness(w.GW, w.GU, w.GV, 2 * area, f.s, kg);
    double big = 0;
    for (double v : kg) big = std::max(big, std::fabs(v));
    ASSERT_GT(big, 0.1);
    for (const auto& dd : d) {
      const std::vector<double> u = rigid(m, w.IX, dd, om);
      for (int i = 0; i < 18; ++i) {
        double r = 0;
        for (int j = 0; j < 18; ++j) r += kg[18 * j + i] * u[j];
        EXPECT_NEAR(r, 0.0, 1e-12 * big) << i;
      }
    }
  }
}

TEST_F(TriangleGeometric, QuadraticDeflectionGivesTheExactInitialStressEnergy) {
  // Element axes are the basic ones (G1-G2 along x).  u'KG u equals the
  // integral of grad w' S grad w + grad u' S grad u + grad v' S grad v,
  // integrated exactly by the mid-side rule (the integrand is quadratic).
  Model m;
  const int a = m.grid(0.1, 0.2, 0), b = m.grid(1.3, 0.2, 0), c = m.grid(0.5, 1.1, 0);
  double area = 0;
  int nerr = 0;
  ASSERT_TRUE(m.form(a, b, c, w, area, nerr));
  auto wx = [](double x, double y) { return 0.2 + x - 0.4 * y; };
  auto wy = [](double x, double y) { return -0.1 - 0.4 * x + 1.4 * y; };
  auto wf = [](double x, double y) { return 0.3 + 0.2 * x - 0.1 * y + 0.5 * x * x - 0.4 * x * y + 0.7 * y * y; };
  std::vector<double> u(18, 0.0);
  double px[3], py[3];
  for (int n = 0; n < 3; ++n) {
    px[n] = m.x[w.IX[n] - 1], py[n] = m.y[w.IX[n] - 1];
    u[6 * n] = 2.0 * px[n] + 3.0 * py[n];  // grad u = (2, 3)
    u[6 * n + 1] = -py[n];                 // grad v = (0, -1)
    u[6 * n + 2] = wf(px[n], py[n]);
    u[6 * n + 3] = wy(px[n], py[n]);
    u[6 * n + 4] = -wx(px[n], py[n]);
  }
  for (const Forces& f : FORCES) {
    SCOPED_TRACE(f.name);
    const double* s = f.s;
    auto form = [s](double gx, double gy) { return s[0] * gx * gx + 2 * s[1] * gx * gy + s[3] * gy * gy; };
    double exact = area * (form(2, 3) + form(0, -1));
    for (int k = 0; k < 3; ++k) {
      const double x = 0.5 * (px[k] + px[(k + 1) % 3]), y = 0.5 * (py[k] + py[(k + 1) % 3]);
      exact += area / 3 * form(wx(x, y), wy(x, y));
    }
    double kg[18 * 18];
    tria_geometric_stiffness(w.GW, w.GU, w.GV, 2 * area, s, kg);
    double e = 0;
    for (int i = 0; i < 18; ++i)
      for (int j = 0; j < 18; ++j) e += u[i] * kg[18 * j + i] * u[j];
    EXPECT_NEAR(e, exact, 1e-10 * std::fabs(exact));
    // Symmetric, as the packed record assumes.
    for (int i = 0; i < 18; ++i)
      for (int j = 0; j < i; ++j) EXPECT_NEAR(kg[18 * j + i], kg[18 * i + j], 1e-12);
  }
}

}  // namespace
