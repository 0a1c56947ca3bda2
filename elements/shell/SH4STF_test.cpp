// SHELL4: the discrete-Kirchhoff rotation fields reproduce quadratic
// deflections, rigid motions of flat and warped shapes strain nothing,
// membrane and bending patch tests on an irregular patch with the
// incompatible modes on and off, mass and area, thermal load, and the
// Jacobian check.
#include "common/CONTROL.h"
#include "common/MATMUL.h"
#include "common/MODEL.h"
#include "common/PROPREC.h"
#include "elements/shell/QD4AXES.h"
#include "elements/shell/SH4STF.h"
#include "elements/shell/TR3MAT.h"
#include "elements/shell/tr3fix.h"
#include "tests/support/zektest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

using namespace zek;

namespace {

using tr3test::ALPHA;
using tr3test::E;
using tr3test::NU;
using tr3test::rot;
using tr3test::TH;

struct Model {
  std::vector<double> x, y, z, tg;
  double mat[30] = {};
  int imode = 1, etype = 1;

  explicit Model(double rho = 0.0) {
    mat[MW_MID - 1] = 1, mat[MW_KIND - 1] = 1;
    mat[MW_E1 - 1] = mat[MW_E2 - 1] = E;
    mat[MW_NU12 - 1] = NU;
    mat[MW_G12 - 1] = mat[MW_G13 - 1] = mat[MW_G23 - 1] = E / (2 * (1 + NU));
    mat[MW_RHO - 1] = rho;
    mat[MW_A1 - 1] = mat[MW_A2 - 1] = ALPHA;
    MOD.NMAT = 1;
    MOD.NCORDS = 0;
    CTL.GRAV = 1.0;
  }
  int grid(double px, double py, double pz, const double* t = nullptr) {
    x.push_back(px), y.push_back(py), z.push_back(pz);
    const double id[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    tg.insert(tg.end(), t ? t : id, (t ? t : id) + 9);
    return static_cast<int>(x.size());
  }
  bool form(const std::array<int, 4>& g, ShellWork& w, QuadWork& q, Sh4Work& s, double& area, int& nerr) {
    std::copy(g.begin(), g.end(), w.IX);
    w.WORD = "CSHELL4";
    SH4AXES(x.data(), y.data(), z.data(), tg.data(), 7, nerr, w, q);
    double r = 0, ge = 0, tref = 0, theta = 0;
    int32_t mcid = 0;
    int mtype = 0;
    SH4MAT(nullptr, nullptr, mat, nullptr, nullptr, 7, 0.0, TH, etype != 3 ? 1 : 0, etype != 2 ? 1 : 0, 1.0, r, ge,
           tref, mcid, 0, 2, theta, etype, mtype, nerr, w);
    SH4STF(7, TH, r, 0.0, area, nerr, imode, 2, etype, w, q, s);
    return area > 0.0;
  }
  // Rigid motion: translation d, rotation om about the origin, in the
  // grids' displacement components.
  std::vector<double> rigid(const int* ix, const double* d, const double* om) const {
    std::vector<double> r(24);
    for (int n = 0; n < 4; ++n) {
      const int g = ix[n] - 1;
      const double p[3] = {x[g], y[g], z[g]};
      double u[3] = {d[0] + om[1] * p[2] - om[2] * p[1], d[1] + om[2] * p[0] - om[0] * p[2],
                     d[2] + om[0] * p[1] - om[1] * p[0]};
      const double* t = &tg[9 * g];
      for (int j = 0; j < 3; ++j) {
        r[6 * n + j] = DOTP(t + 3 * j, u, 3);
        r[6 * n + 3 + j] = DOTP(t + 3 * j, om, 3);
      }
    }
    return r;
  }
};

std::vector<double> full(const double* ke) {
  std::vector<double> k(ke, ke + 576);
  SYMMAT(k.data(), 24, 24);
  return k;
}

double kmax(const std::vector<double>& k) {
  double m = 0;
  for (double v : k) m = std::max(m, std::fabs(v));
  return m;
}

class Shell4 : public ::testing::Test {
 protected:
  void SetUp() override {
    CTL = CtlData{};
    MOD = ModData{};
    CTL.SOL = 1;
  }
  void TearDown() override {
    CTL = CtlData{};
    MOD = ModData{};
  }
  ShellWork w;
  QuadWork q;
  Sh4Work s;
};

const double ZERO3[3] = {0, 0, 0};
const double DIRS[6][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0.3, -0.5, 0.8}, {1, 1, 0}, {0, 0.2, -1}};
const int SLOTS[9] = {1, 2, 3, 4, 10, 11, 12, 13, 14};

}  // namespace

TEST(Shell4Fields, QuadraticDeflectionsGiveExactSlopesOnAnIrregularQuad) {
  const double xe[12] = {0, 0, 0, 2.1, 0.2, 0, 1.8, 1.3, 0, -0.2, 1.1, 0};
  double bs[4], cs[4], l2[4], side[24], h[384];
  SH4SHP(xe, bs, cs, l2, side, h);
  // w = c0 + c1 x + c2 y + c3 x^2 + c4 xy + c5 y^2
  const double fields[][6] = {{0, 1, 0, 0, 0, 0}, {0, 0, 1, 0, 0, 0}, {1, 0, 0, 1, 0, 0},
                              {0, 0, 0, 0, 1, 0}, {0, 0, 0, 0, 0, 1}, {0.3, -0.2, 0.5, 0.7, -1.1, 0.4}};
  for (const auto& c : fields) {
    double d[24] = {};
    for (int k = 0; k < 4; ++k) {
      const double x = xe[3 * k], y = xe[3 * k + 1];
      d[6 * k + 2] = c[0] + c[1] * x + c[2] * y + c[3] * x * x + c[4] * x * y + c[5] * y * y;
      d[6 * k + 3] = c[2] + c[4] * x + 2 * c[5] * y;   // dw/dy
      d[6 * k + 4] = -(c[1] + 2 * c[3] * x + c[4] * y);  // -dw/dx
    }
    for (double xi : {-1.0, -0.3, 0.5, 1.0})
      for (double eta : {-1.0, 0.2, 0.8}) {
        const double mono[8] = {1, xi, eta, xi * xi, xi * eta, eta * eta, xi * xi * eta, xi * eta * eta};
        double x = 0, y = 0;
        const double cx[4] = {-1, 1, 1, -1}, cy[4] = {-1, -1, 1, 1};
        for (int k = 0; k < 4; ++k) {
          const double n = 0.25 * (1 + cx[k] * xi) * (1 + cy[k] * eta);
          x += n * xe[3 * k], y += n * xe[3 * k + 1];
        }
        double bx = 0, by = 0;
        for (int j = 0; j < 24; ++j) {
          bx += DOTP(h + 8 * j, mono, 8) * d[j];
          by += DOTP(h + 192 + 8 * j, mono, 8) * d[j];
        }
        EXPECT_NEAR(bx, -(c[1] + 2 * c[3] * x + c[4] * y), 1e-12) << xi << " " << eta;
        EXPECT_NEAR(by, -(c[2] + c[4] * x + 2 * c[5] * y), 1e-12) << xi << " " << eta;
      }
  }
}

TEST_F(Shell4, FlatAndWarpedShapesStrainNothingUnderRigidMotion) {
  struct Case {
    const char* name;
    double p[4][3];
    double turn;
    int imode;
  } cases[] = {{"flat skew, modes", {{0, 0, 0}, {2.1, 0.2, 0}, {1.8, 1.3, 0}, {-0.2, 1.1, 0}}, 0, 1},
               {"flat skew turned, no modes", {{0, 0, 0}, {2.1, 0.2, 0}, {1.8, 1.3, 0}, {-0.2, 1.1, 0}}, 35, 2},
               {"warped rectangle, modes", {{0, 0, 0.1}, {2, 0, -0.1}, {2, 1, 0.1}, {0, 1, -0.1}}, 0, 1},
               {"irregular warped turned, modes",
                {{0, 0, 0.05}, {2.2, 0.3, -0.12}, {1.9, 1.4, 0.08}, {-0.1, 1.0, -0.02}},
                35,
                1}};
  for (const Case& cs : cases) {
    Model md;
    md.imode = cs.imode;
    double t[9], tg2[9];
    rot(0.2, 1, 0.4, cs.turn, t);
    rot(1, 0, 1, 50, tg2);
    std::array<int, 4> ix;
    for (int i = 0; i < 4; ++i) {
      double b[3];
      MATVEC(t, cs.p[i], b, 3, 3);
      ix[i] = md.grid(b[0], b[1], b[2], cs.turn != 0 && i == 2 ? tg2 : nullptr);
    }
    double area = 0;
    int nerr = 0;
    ASSERT_TRUE(md.form(ix, w, q, s, area, nerr)) << cs.name;
    EXPECT_EQ(nerr, 0);
    const std::vector<double> k = full(w.KE);
    const double km = kmax(k);
    for (const auto& d : DIRS)
      for (int mode = 0; mode < 2; ++mode) {
        const std::vector<double> r = mode == 0 ? md.rigid(ix.data(), d, ZERO3) : md.rigid(ix.data(), ZERO3, d);
        for (int slot : SLOTS)
          for (int row = 0; row < 6; ++row) {
            double e = 0;
            for (int j = 0; j < 24; ++j) e += s.db(slot)[6 * j + row] * r[j];
            EXPECT_NEAR(e, 0.0, 1e-12) << cs.name << " mode " << mode << " slot " << slot << " row " << row + 1;
          }
        for (int i = 0; i < 24; ++i) {
          double f = 0;
          for (int j = 0; j < 24; ++j) f += k[24 * j + i] * r[j];
          EXPECT_NEAR(f, 0.0, 1e-10 * km) << cs.name << " mode " << mode << " dof " << i + 1;
        }
      }
  }
}

namespace {

// The irregular patch: a 0.24 x 0.12 rectangle, four interior grids, five
// quadrilaterals.
struct Patch {
  Model md;
  std::vector<std::array<int, 4>> quads = {{1, 2, 6, 5}, {2, 3, 7, 6}, {3, 4, 8, 7}, {4, 1, 5, 8}, {5, 6, 7, 8}};
  explicit Patch(int imode) {
    md.imode = imode;
    const double p[8][2] = {{0, 0},       {0.24, 0},    {0.24, 0.12}, {0, 0.12},
                            {0.04, 0.02}, {0.18, 0.03}, {0.16, 0.08}, {0.08, 0.08}};
    for (auto& c : p) md.grid(c[0], c[1], 0.0);
  }
  std::vector<double> stiffness() {
    const int n = 48;
    std::vector<double> k(n * n, 0.0);
    for (const auto& qd : quads) {
      ShellWork w;
      QuadWork q;
      static Sh4Work s;
      double area = 0;
      int nerr = 0;
      EXPECT_TRUE(md.form(qd, w, q, s, area, nerr));
      const std::vector<double> ke = full(w.KE);
      for (int j = 0; j < 24; ++j)
        for (int i = 0; i < 24; ++i)
          k[n * (6 * (qd[j / 6] - 1) + j % 6) + 6 * (qd[i / 6] - 1) + i % 6] += ke[24 * j + i];
    }
    return k;
  }
};

// Solves K u = 0 for the DOFs `free`, the others held at u.
void solve_free(const std::vector<double>& k, int n, const std::vector<int>& free, std::vector<double>& u) {
  const int nf = static_cast<int>(free.size());
  std::vector<double> a(nf * nf), b(nf, 0.0);
  std::vector<bool> isfree(n, false);
  for (int f : free) isfree[f] = true;
  for (int j = 0; j < nf; ++j)
    for (int i = 0; i < nf; ++i) a[nf * j + i] = k[n * free[j] + free[i]];
  for (int i = 0; i < nf; ++i)
    for (int j = 0; j < n; ++j)
      if (!isfree[j]) b[i] -= k[n * j + free[i]] * u[j];
  double det = 0;
  GAUSSR(a.data(), b.data(), det, nf, nf, 1, 1);
  ASSERT_NE(det, 0.0);
  for (int i = 0; i < nf; ++i) u[free[i]] = b[i];
}

void membrane(double x, double y, double* u) {
  u[0] = 1e-3 * (x + y / 2), u[1] = 1e-3 * (y + x / 2);
  u[2] = u[3] = u[4] = u[5] = 0.0;
}
void bending(double x, double y, double* u) {
  u[0] = u[1] = u[5] = 0.0;
  u[2] = 1e-3 * (1 + x + y + x * x + x * y + y * y) / 2;
  u[3] = 1e-3 * (1 + x + 2 * y) / 2;   // dw/dy
  u[4] = -1e-3 * (1 + 2 * x + y) / 2;  // -dw/dx
}

}  // namespace

TEST_F(Shell4, PatchBoundaryValuesGiveTheExactInteriorAndConstantStrains) {
  struct Case {
    const char* name;
    int imode;
    std::vector<int> comps;  // solved at the interior grids
    void (*field)(double, double, double*);
    double strain[6];
  } cases[] = {{"membrane, modes", 1, {1, 2}, membrane, {1e-3, 1e-3, 1e-3, 0, 0, 0}},
               {"membrane, no modes", 2, {1, 2}, membrane, {1e-3, 1e-3, 1e-3, 0, 0, 0}},
               {"bending, modes", 1, {3, 4, 5}, bending, {0, 0, 0, -1e-3, -1e-3, -1e-3}},
               {"bending, no modes", 2, {3, 4, 5}, bending, {0, 0, 0, -1e-3, -1e-3, -1e-3}}};
  for (const Case& pc : cases) {
    Patch p(pc.imode);
    const std::vector<double> k = p.stiffness();
    std::vector<double> u(48, 0.0), exact(48);
    for (int g = 0; g < 8; ++g) pc.field(p.md.x[g], p.md.y[g], &exact[6 * g]);
    for (int g = 0; g < 4; ++g)
      for (int c = 0; c < 6; ++c) u[6 * g + c] = exact[6 * g + c];
    std::vector<int> free;
    for (int g = 4; g < 8; ++g)
      for (int c : pc.comps) free.push_back(6 * g + c - 1);
    solve_free(k, 48, free, u);
    for (int f : free) EXPECT_NEAR(u[f], exact[f], 1e-9 * std::fabs(exact[f]) + 1e-15) << pc.name << " dof " << f;
    for (size_t e = 0; e < p.quads.size(); ++e) {
      double area = 0;
      int nerr = 0;
      ASSERT_TRUE(p.md.form(p.quads[e], w, q, s, area, nerr));
      const double c = w.E1[0], sn = w.E1[1];
      double want[6];
      for (int h = 0; h < 2; ++h) {
        const double a = pc.strain[3 * h], b = pc.strain[3 * h + 1], g = pc.strain[3 * h + 2];
        want[3 * h] = a * c * c + b * sn * sn + g * c * sn;
        want[3 * h + 1] = a * sn * sn + b * c * c - g * c * sn;
        want[3 * h + 2] = 2 * (b - a) * c * sn + g * (c * c - sn * sn);
      }
      for (int slot : SLOTS)
        for (int r = 0; r < 6; ++r) {
          double v = 0;
          for (int j = 0; j < 24; ++j) v += s.db(slot)[6 * j + r] * u[6 * (p.quads[e][j / 6] - 1) + j % 6];
          EXPECT_NEAR(v, want[r], 1e-9 * 1e-3) << pc.name << " element " << e + 1 << " slot " << slot << " row " << r;
        }
    }
  }
}

TEST_F(Shell4, ModesAreAddedOnlyWithAMembraneAndCondensedOnlyWithThickness) {
  // The element's condensation multipliers show whether the modes were
  // eliminated; a bending-only section never has them.
  struct Case {
    const char* name;
    int imode, etype;
    bool condensed;
  } cases[] = {{"membrane and bending", 1, 1, true},
               {"membrane only", 1, 2, true},
               {"bending only", 1, 3, false},
               {"modes off", 2, 1, false}};
  for (const Case& cs : cases) {
    Model md;
    md.imode = cs.imode, md.etype = cs.etype;
    const std::array<int, 4> ix = {md.grid(0, 0, 0), md.grid(2, 0.2, 0), md.grid(1.8, 1.3, 0), md.grid(-0.2, 1.1, 0)};
    double area = 0;
    int nerr = 0;
    ASSERT_TRUE(md.form(ix, w, q, s, area, nerr)) << cs.name;
    const double fmax = std::fabs(*std::max_element(s.FAC, s.FAC + 108, [](double a, double b) {
      return std::fabs(a) < std::fabs(b);
    }));
    EXPECT_EQ(fmax > 0.0, cs.condensed) << cs.name;
  }
}

TEST_F(Shell4, MassOfEachTranslationIsRhoTAOverGravAndTheAreaIsExact) {
  const double rho = 7.85e-9;
  for (double grav : {1.0, 9.81}) {
    Model md(rho);
    CTL.SOL = 2;
    CTL.GRAV = grav;
    double t3[9];
    rot(0, 1, 1, 25, t3);
    const std::array<int, 4> ix = {md.grid(0, 0, 0), md.grid(2, 0, 0), md.grid(2.4, 1.5, 0, t3), md.grid(0.3, 1.2, 0)};
    double area = 0;
    int nerr = 0;
    ASSERT_TRUE(md.form(ix, w, q, s, area, nerr));
    EXPECT_NEAR(area, 0.5 * (2 * 1.5 + 2.4 * 1.2 - 0.3 * 1.5), 1e-14);
    const std::vector<double> mm = full(w.ME);
    const double want = rho * TH * area / grav;
    for (const auto& d : DIRS) {
      const double n = std::sqrt(DOTP(d, d, 3));
      const double du[3] = {d[0] / n, d[1] / n, d[2] / n};
      const std::vector<double> r = md.rigid(ix.data(), du, ZERO3);
      double e = 0;
      for (int j = 0; j < 24; ++j)
        for (int i = 0; i < 24; ++i) e += r[i] * mm[24 * j + i] * r[j];
      EXPECT_NEAR(e, want, 1e-12 * want) << grav;
    }
    for (int g = 0; g < 4; ++g)
      for (int c = 3; c < 6; ++c) EXPECT_EQ(mm[24 * (6 * g + c) + 6 * g + c], 0.0);
  }
}

TEST_F(Shell4, ThermalLoadPerDegreeHoldsTheFreeExpansion) {
  // K u = PT for the free expansion of an irregular element off the basic
  // planes, modes on (the load is not condensed: a constant stress does no
  // work on the modes).
  Model md;
  const double ex[3] = {0.6, 0.8, 0}, ey[3] = {0, 0, 1};
  const double pl[4][2] = {{0, 0}, {1.7, -0.1}, {1.5, 0.9}, {0.1, 1.2}};
  std::array<int, 4> ix;
  for (int i = 0; i < 4; ++i)
    ix[i] = md.grid(pl[i][0] * ex[0] + pl[i][1] * ey[0], pl[i][0] * ex[1] + pl[i][1] * ey[1],
                    pl[i][0] * ex[2] + pl[i][1] * ey[2]);
  double area = 0;
  int nerr = 0;
  ASSERT_TRUE(md.form(ix, w, q, s, area, nerr));
  std::vector<double> u(24, 0.0);
  for (int n = 0; n < 4; ++n) {
    const int g = ix[n] - 1;
    u[6 * n] = ALPHA * (md.x[g] - md.x[0]);
    u[6 * n + 1] = ALPHA * (md.y[g] - md.y[0]);
    u[6 * n + 2] = ALPHA * (md.z[g] - md.z[0]);
  }
  const std::vector<double> k = full(w.KE);
  for (int n = 0; n < 4; ++n)
    for (int h = 0; h < 2; ++h) {
      double basic[3];
      MATVEC(w.EAXEST, w.PT + 6 * n + 3 * h, basic, 3, 3);
      for (int i = 0; i < 3; ++i) {
        double f = 0;
        for (int j = 0; j < 24; ++j) f += k[24 * j + 6 * n + 3 * h + i] * u[j];
        EXPECT_NEAR(basic[i], f, 1e-12 * E * TH) << n << " " << h << " " << i;
      }
    }
  EXPECT_GT(std::fabs(w.PT[0]) + std::fabs(w.PT[1]), 0.0);
}

TEST_F(Shell4, ARe_entrantCornerIsAJacobianErrorWithTheElementNumber) {
  CTL.SOL = 0;
  Model md;
  const std::array<int, 4> ix = {md.grid(0, 0, 0), md.grid(2, 0, 0), md.grid(0.3, 0.3, 0), md.grid(0, 2, 0)};
  zektest::Console con;
  double area = 0;
  int nerr = 0;
  md.form(ix, w, q, s, area, nerr);
  EXPECT_GE(nerr, 1);
  EXPECT_GE(zektest::find_line(con.lines(), "ERROR : CSHELL4 element No :       7 has Jacobian DET ="), 0)
      << con.text();
}
