// The flat and the warped quadrilateral: rigid modes and drilling
// freedoms, zero strain under rigid motion of warped shapes, mass, the
// membrane and bending patch tests on the irregular five-element patch,
// the thermal load, and the rejection of elements that cannot be formed.
#include "common/CONTROL.h"
#include "common/EIGRS.h"
#include "common/ELMREC.h"
#include "common/MATMUL.h"
#include "common/MODEL.h"
#include "common/PROPREC.h"
#include "elements/shell/QD4AXES.h"
#include "elements/shell/QD4STF.h"
#include "elements/shell/TR3MAT.h"
#include "elements/shell/patchfix.h"
#include "elements/shell/shellgrids.h"
#include "tests/support/elemtest.h"
#include "tests/support/zektest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

using namespace zek;
using zektest::axis_rotation;

namespace {

constexpr double E = 2.1e5, NU = 0.3, TH = 0.01, ALPHA = 1.2e-5;

// Grids with their displacement systems, one isotropic material for
// membrane, bending and transverse shear, and the matrices of one
// quadrilateral of them.
struct Model : shelltest::GridSet {
  double mat[30] = {};
  double rho = 0.0;

  explicit Model(double density = 0.0) : rho(density) {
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
  // Forms element (a, b, c, d); false when it is rejected.
  bool form(const std::array<int, 4>& g, ShellWork& w, QuadWork& q, Qd4Work& m, double& area, int& nerr) {
    std::copy(g.begin(), g.end(), w.IX);
    QD4AXES(x.data(), y.data(), z.data(), tg.data(), 7, nerr, w, q);
    double r = 0, ge = 0, tref = 0, theta = 0;
    int32_t mcid = 0;
    int mtype = 0;
    QD4MAT(nullptr, nullptr, mat, nullptr, nullptr, 7, 0.0, TH, 1, 1, 1, 1.0, 5.0 / 6.0, r, ge, tref, mcid, 0, 2,
           theta, 1, mtype, nerr, w);
    QD4STF(7, TH, r, 0.0, area, nerr, w, q, m);
    return area > 0.0;
  }
};


class Quad : public zektest::FreshModelTest<1> {
 protected:
  ShellWork w;
  QuadWork q;
  Qd4Work m;
};

using patchtest::DIRS;
using patchtest::ZERO3;

}  // namespace

TEST_F(Quad, FlatSkewQuadHasSixRigidAndFourDrillingZeroModes) {
  // An irregular flat quadrilateral, two grids in turned displacement
  // systems: in a plane of basic z (no warping at all, the block-diagonal
  // path) and in the plane with normal (1, 1, 1).
  const double s2 = 1 / std::sqrt(2.0), s6 = 1 / std::sqrt(6.0);
  struct Case {
    const char* name;
    double ex[3], ey[3];
  } cases[] = {{"plane z = 0.3", {1, 0, 0}, {0, 1, 0}}, {"plane normal (1, 1, 1)", {s2, -s2, 0}, {s6, s6, -2 * s6}}};
  for (const Case& cs : cases) {
    Model md;
    double t2[9], t3[9];
    axis_rotation(1, 2, 3, 40, t2);
    axis_rotation(0, 1, 1, -25, t3);
    const double pl[4][2] = {{0, 0}, {2.1, 0.2}, {1.8, 1.3}, {-0.2, 1.1}};
    std::array<int, 4> ix;
    for (int i = 0; i < 4; ++i) {
      const double* t = i == 1 ? t2 : i == 2 ? t3 : nullptr;
      ix[i] = md.grid(0.4 + pl[i][0] * cs.ex[0] + pl[i][1] * cs.ey[0], -0.1 + pl[i][0] * cs.ex[1] + pl[i][1] * cs.ey[1],
                      0.3 + pl[i][0] * cs.ex[2] + pl[i][1] * cs.ey[2], t);
    }
    double area = 0;
    int nerr = 0;
    ASSERT_TRUE(md.form(ix, w, q, m, area, nerr)) << cs.name;
    EXPECT_EQ(nerr, 0);
    if (cs.ex[0] == 1) {
      EXPECT_TRUE(q.FLAT);
    }
    // Shoelace area of the plane corners.
    double a2 = 0;
    for (int i = 0; i < 4; ++i) a2 += pl[i][0] * pl[(i + 1) % 4][1] - pl[(i + 1) % 4][0] * pl[i][1];
    EXPECT_NEAR(area, a2 / 2, 1e-13) << cs.name;
    const std::vector<double> k = patchtest::full_matrix(w.KE);
    double kmax = 0;
    for (double v : k) kmax = std::max(kmax, std::fabs(v));
    for (const auto& d : DIRS)
      for (int mode = 0; mode < 2; ++mode) {
        const std::vector<double> r =
            mode == 0 ? md.rigid(ix.data(), 4, d, ZERO3) : md.rigid(ix.data(), 4, ZERO3, d);
        for (int i = 0; i < 24; ++i) {
          double f = 0;
          for (int j = 0; j < 24; ++j) f += k[24 * j + i] * r[j];
          EXPECT_NEAR(f, 0.0, 1e-10 * kmax) << cs.name << " mode " << mode << " dof " << i + 1;
        }
      }
    std::vector<double> p(packed_size(24)), ev(24), z(1), wk(1);
    pack_symmetric(k.data(), 24, 24, p.data());
    int ier = 0;
    EIGRS(p.data(), 24, 0, ev.data(), z.data(), 24, wk.data(), ier);
    ASSERT_EQ(ier, 0);
    int zeros = 0;
    for (double v : ev) zeros += std::fabs(v) < 1e-10 * ev[23];
    EXPECT_EQ(zeros, 10) << cs.name;
    EXPECT_GT(ev[10], 1e-8 * ev[23]) << cs.name;  // the eleventh is a true stiffness
  }
}

TEST_F(Quad, WarpedShapesStrainNeitherUnderRigidRotationNorUnderTranslation) {
  // Corners at heights +-h above their mean plane: the rectangle of sides 2
  // and 1 (each side its own length in the warping coupling), an irregular
  // warped quadrilateral, and both turned off the basic axes.
  struct Case {
    const char* name;
    double p[4][3];
    bool turned;
  } cases[] = {{"warped rectangle", {{0, 0, 0.1}, {2, 0, -0.1}, {2, 1, 0.1}, {0, 1, -0.1}}, false},
               {"warped rectangle, turned", {{0, 0, 0.1}, {2, 0, -0.1}, {2, 1, 0.1}, {0, 1, -0.1}}, true},
               {"irregular warped", {{0, 0, 0.05}, {2.2, 0.3, -0.12}, {1.9, 1.4, 0.08}, {-0.1, 1.0, -0.02}}, true}};
  for (const Case& cs : cases) {
    Model md;
    double t[9], tg2[9];
    axis_rotation(0.2, 1, 0.4, cs.turned ? 35 : 0, t);
    axis_rotation(1, 0, 1, 50, tg2);
    std::array<int, 4> ix;
    for (int i = 0; i < 4; ++i) {
      double b[3];
      MATVEC(t, cs.p[i], b, 3, 3);
      ix[i] = md.grid(b[0], b[1], b[2], cs.turned && i == 2 ? tg2 : nullptr);
    }
    double area = 0;
    int nerr = 0;
    ASSERT_TRUE(md.form(ix, w, q, m, area, nerr)) << cs.name;
    EXPECT_NE(w.XE[2], 0.0) << cs.name;
    EXPECT_NEAR(w.XE[2] + w.XE[5], 0.0, 1e-14) << cs.name;
    const std::vector<double> k = patchtest::full_matrix(w.KE);
    double kmax = 0;
    for (double v : k) kmax = std::max(kmax, std::fabs(v));
    for (const auto& d : DIRS)
      for (int mode = 0; mode < 2; ++mode) {
        const std::vector<double> r = mode == 0 ? md.rigid(ix.data(), 4, d, ZERO3) : md.rigid(ix.data(), 4, ZERO3, d);
        // All eight strains at the five points.
        for (int pt = 1; pt <= 5; ++pt)
          for (int row = 0; row < 8; ++row) {
            double s = 0;
            for (int j = 0; j < 24; ++j) s += m.bgrd(pt)[8 * j + row] * r[j];
            EXPECT_NEAR(s, 0.0, 1e-12) << cs.name << " mode " << mode << " point " << pt << " strain " << row + 1;
          }
        for (int i = 0; i < 24; ++i) {
          double f = 0;
          for (int j = 0; j < 24; ++j) f += k[24 * j + i] * r[j];
          EXPECT_NEAR(f, 0.0, 1e-10 * kmax) << cs.name << " mode " << mode << " dof " << i + 1;
        }
      }
  }
}

TEST_F(Quad, ConsistentMassOfEachTranslationIsRhoTAOverGrav) {
  const double rho = 7.85e-9;
  for (double grav : {1.0, 9.81}) {
    Model md(rho);
    CTL.SOL = 2;
    CTL.GRAV = grav;
    double t3[9];
    axis_rotation(0, 1, 1, 25, t3);
    const std::array<int, 4> ix = {md.grid(0, 0, 0), md.grid(2, 0, 0), md.grid(2.4, 1.5, 0, t3), md.grid(0.3, 1.2, 0)};
    double area = 0;
    int nerr = 0;
    ASSERT_TRUE(md.form(ix, w, q, m, area, nerr));
    EXPECT_NEAR(area, 0.5 * (2 * 1.5 + 2.4 * 1.2 - 0.3 * 1.5), 1e-14);
    const std::vector<double> mm = patchtest::full_matrix(w.ME);
    const double want = rho * TH * area / grav;
    const double dirs[4][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0.6, 0, 0.8}};
    SCOPED_TRACE(grav);
    patchtest::expect_translation_mass(mm, md, ix.data(), dirs, 4, want);
  }
}

namespace {

// The irregular patch: a 0.24 x 0.12 rectangle, four interior grids, five
// quadrilaterals.
struct Patch {
  Model md;
  std::vector<std::array<int, 4>> quads = patchtest::QUADS;
  Patch() {
    for (auto& c : patchtest::XY) md.grid(c[0], c[1], 0.0);
  }
  std::vector<double> stiffness(std::vector<Qd4Work>& ms) {
    const int n = 48;
    std::vector<double> k(n * n, 0.0);
    ms.resize(quads.size());
    for (size_t e = 0; e < quads.size(); ++e) {
      ShellWork w;
      QuadWork q;
      double area = 0;
      int nerr = 0;
      EXPECT_TRUE(md.form(quads[e], w, q, ms[e], area, nerr));
      const std::vector<double> ke = patchtest::full_matrix(w.KE);
      for (int j = 0; j < 24; ++j)
        for (int i = 0; i < 24; ++i) {
          const int gi = 6 * (quads[e][i / 6] - 1) + i % 6, gj = 6 * (quads[e][j / 6] - 1) + j % 6;
          k[n * gj + gi] += ke[24 * j + i];
        }
    }
    return k;
  }
};


struct PatchCase {
  const char* name;
  std::vector<int> comps;  // the components solved at the interior grids
  void (*field)(double x, double y, double* u);
  double strain[8];  // the field's constant strains
};

void PrintTo(const PatchCase& c, std::ostream* os) { *os << c.name; }

}  // namespace

class QuadPatch : public Quad, public ::testing::WithParamInterface<PatchCase> {};

TEST_P(QuadPatch, BoundaryValuesGiveTheExactInteriorAndConstantStrains) {
  const PatchCase& pc = GetParam();
  Patch p;
  std::vector<Qd4Work> ms;
  const std::vector<double> k = p.stiffness(ms);
  std::vector<double> u(48, 0.0), exact(48);
  for (int g = 0; g < 8; ++g) pc.field(p.md.x[g], p.md.y[g], &exact[6 * g]);
  for (int g = 0; g < 4; ++g)
    for (int c = 0; c < 6; ++c) u[6 * g + c] = exact[6 * g + c];
  std::vector<int> free;
  for (int g = 4; g < 8; ++g)
    for (int c : pc.comps) free.push_back(6 * g + c - 1);
  patchtest::solve_free(k, 48, free, u);
  for (int f : free) EXPECT_NEAR(u[f], exact[f], 1e-9 * std::fabs(exact[f]) + 1e-15) << pc.name << " dof " << f;
  // The strains at every point of every element; the element x axes of
  // this patch are not along basic x, so the strains are compared after
  // turning them with each element's axes.
  for (size_t e = 0; e < p.quads.size(); ++e) {
    ShellWork w2;
    QuadWork q2;
    Qd4Work m2;
    double area = 0;
    int nerr = 0;
    ASSERT_TRUE(p.md.form(p.quads[e], w2, q2, m2, area, nerr));
    const double c = w2.E1[0], sn = w2.E1[1];
    double want[8] = {0, 0, 0, 0, 0, 0, pc.strain[6], pc.strain[7]};
    for (int h = 0; h < 2; ++h) {
      const double a = pc.strain[3 * h], b = pc.strain[3 * h + 1], g = pc.strain[3 * h + 2];
      want[3 * h] = a * c * c + b * sn * sn + g * c * sn;
      want[3 * h + 1] = a * sn * sn + b * c * c - g * c * sn;
      want[3 * h + 2] = 2 * (b - a) * c * sn + g * (c * c - sn * sn);
    }
    for (int pt = 1; pt <= 5; ++pt)
      for (int r = 0; r < 8; ++r) {
        double s = 0;
        for (int j = 0; j < 24; ++j) s += m2.bgrd(pt)[8 * j + r] * u[6 * (p.quads[e][j / 6] - 1) + j % 6];
        EXPECT_NEAR(s, want[r], 1e-9 * 1e-3) << pc.name << " element " << e + 1 << " point " << pt << " row " << r;
      }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Fields, QuadPatch,
    ::testing::Values(PatchCase{"membrane", {1, 2}, patchtest::membrane, {1e-3, 1e-3, 1e-3, 0, 0, 0, 0, 0}},
                      PatchCase{"bending", {3, 4, 5}, patchtest::bending, {0, 0, 0, -1e-3, -1e-3, -1e-3, 0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Quad, ThermalLoadPerDegreeHoldsTheFreeExpansion) {
  // K u = PT for the free expansion u = alpha (P - P1) of a flat
  // quadrilateral off the basic planes.
  Model md;
  double ex[3] = {0.6, 0.8, 0}, ey[3] = {0, 0, 1};
  const double pl[4][2] = {{0, 0}, {1.7, -0.1}, {1.5, 0.9}, {0.1, 1.2}};
  std::array<int, 4> ix;
  for (int i = 0; i < 4; ++i)
    ix[i] = md.grid(pl[i][0] * ex[0] + pl[i][1] * ey[0], pl[i][0] * ex[1] + pl[i][1] * ey[1],
                    pl[i][0] * ex[2] + pl[i][1] * ey[2]);
  double area = 0;
  int nerr = 0;
  ASSERT_TRUE(md.form(ix, w, q, m, area, nerr));
  patchtest::expect_free_expansion_load(md, ix.data(), 4, ALPHA, patchtest::full_matrix(w.KE), w.EAXEST, w.PT,
                                        1e-12 * E * TH);
}

TEST_F(Quad, ElementsThatCannotBeFormedAreRejectedWithTheirNumber) {
  // An input check goes on after one message per element; the element has
  // zero matrices and area, nothing of the element before it.
  struct Case {
    const char* name;
    double p[4][3];
    const char* message;
  } cases[] = {
      {"coincident corners", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {1, 1, 0}},
       "ERROR : CQUAD4 element No :       7 has unregular geometry."},
      {"corners on one line", {{0, 0, 0}, {1, 1, 1}, {2, 2, 2}, {3, 3, 3}},
       "ERROR : CQUAD4 element No :       7 has unregular geometry."},
      {"corners on one line off the axes", {{0.1, 0.2, 0.3}, {0.4, 0.5, 0.9}, {0.7, 0.8, 1.5}, {0.5, 0.6, 1.1}},
       "ERROR : CQUAD4 element No :       7 has unregular geometry."},
      {"re-entrant corner", {{0, 0, 0}, {2, 0, 0}, {0.3, 0.3, 0}, {0, 2, 0}},
       "ERROR : CQUAD4 element No :       7 has Jacobian DET ="},
  };
  CTL.SOL = 0;
  for (const Case& cs : cases) {
    Model md(1.0);
    MOD.NINERT = 1;
    // A good element first, so that a rejected one could only reuse it.
    const std::array<int, 4> good = {md.grid(0, 0, 0), md.grid(1, 0, 0), md.grid(1, 1, 0), md.grid(0, 1, 0)};
    double area = 0;
    int nerr = 0;
    ASSERT_TRUE(md.form(good, w, q, m, area, nerr));
    std::array<int, 4> ix;
    for (int i = 0; i < 4; ++i) ix[i] = md.grid(cs.p[i][0], cs.p[i][1], cs.p[i][2]);
    zektest::Console con;
    EXPECT_FALSE(md.form(ix, w, q, m, area, nerr)) << cs.name;
    EXPECT_EQ(area, 0.0) << cs.name;
    EXPECT_EQ(nerr, 1) << cs.name;
    const auto l = con.lines();
    EXPECT_EQ(std::count_if(l.begin(), l.end(), [](const std::string& s) { return s.find("ERROR") != std::string::npos; }), 1)
        << cs.name;
    bool found = false;
    for (const auto& s : l) found = found || s.find(cs.message) != std::string::npos;
    EXPECT_TRUE(found) << cs.name;
    for (int i = 0; i < 576; ++i) ASSERT_TRUE(w.ME[i] == 0.0 && w.KE[i] == 0.0) << cs.name;
    for (int i = 0; i < 24; ++i) ASSERT_EQ(w.PT[i], 0.0) << cs.name;
  }
}

TEST_F(Quad, ASingularShearFitLeavesNoStrainsOfTheElementBefore) {
  const double good[12] = {-1, -0.5, 0, 1, -0.5, 0, 1, 0.5, 0, -1, 0.5, 0};
  const double flat[12] = {-1, 0, 0, 1, 0, 0, 2, 0, 0, -2, 0, 0};  // all sides along x
  ASSERT_TRUE(QD4AUX(good, m.GSH));
  EXPECT_NE(*std::max_element(m.GSH, m.GSH + 480), 0.0);
  EXPECT_FALSE(QD4AUX(flat, m.GSH));
  for (double v : m.GSH) ASSERT_EQ(v, 0.0);
}
