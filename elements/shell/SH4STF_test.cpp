// SHELL4: the discrete-Kirchhoff rotation fields reproduce quadratic
// deflections, rigid motions of flat and warped shapes strain nothing,
// membrane and bending patch tests on an irregular patch with the
// incompatible modes on and off, mass and area, thermal load, and the
// Jacobian check.
#include "common/CONTROL.h"
#include "common/MATMUL.h"
#include "common/MODEL.h"
#include "common/PROPREC.h"
#include "elements/shell/GEOM18.h"
#include "elements/shell/QD4AXES.h"
#include "elements/shell/SH4STF.h"
#include "elements/shell/TR3MAT.h"
#include "elements/shell/tr3fix.h"
#include "elements/shell/patchfix.h"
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
using zektest::axis_rotation;
using tr3test::TH;

// Grids with their displacement systems, one isotropic material and the
// matrices of one SHELL4 of them.
struct Model : shelltest::GridSet {
  double mat[30] = {};
  int imode = 1, etype = 1;

  // Writes the global model and sets GRAV to 1.0, so a test that wants another GRAV must set it
  // after building the Model. The MW_ positions count from 1, hence the - 1.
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
  // Runs the generator's sequence for one element numbered 7: axes, then material, then stiffness,
  // each step filling the work areas the next one reads. The density r comes back from SH4MAT and
  // is passed on to SH4STF. The result is false when no Gauss point added any area.
  bool form(const std::array<int, 4>& g, ShellWork& w, QuadWork& q, Sh4Work& s, double& area, int& nerr) {
    std::copy(g.begin(), g.end(), w.IX);
    w.WORD = "CSHELL4";
    SH4AXES(x.data(), y.data(), z.data(), tg.data(), 7, nerr, w, q);
    double r = 0, ge = 0, tref = 0, theta = 0;
    int32_t mcid = 0;
    int mtype = 0;
    // The two flags switch membrane and bending on: etype 3 leaves out the membrane, etype 2 the
    // bending.
    SH4MAT(nullptr, nullptr, mat, nullptr, nullptr, 7, 0.0, TH, etype != 3 ? 1 : 0, etype != 2 ? 1 : 0, 1.0, r, ge,
           tref, mcid, 0, 2, theta, etype, mtype, nerr, w);
    SH4STF(7, TH, r, 0.0, area, nerr, imode, 2, etype, w, q, s);
    return area > 0.0;
  }
  // Rigid motion of the element's four grids.
  std::vector<double> rigid(const int* ix, const double* d, const double* om) const {
    return GridSet::rigid(ix, 4, d, om);
  }
};


// Largest magnitude in the matrix, used to make force tolerances relative to the stiffness.
double kmax(const std::vector<double>& k) {
  double m = 0;
  for (double v : k) m = std::max(m, std::fabs(v));
  return m;
}

// The element routines read the globals CTL and MOD, so both are reset before and after each test
// to keep settings from leaking into the next. SOL = 1 makes SH4STF form the stiffness and turn
// the recovery slots into grid components, which the strain checks rely on.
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

using patchtest::DIRS;
using patchtest::ZERO3;
// The slots SH4STF fills; 5 to 9 stay zero and would pass a zero-strain check without proving
// anything.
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
    // The points include corners and side ends as well as interior ones, so the match is not
    // limited to places where the values were prescribed.
    for (double xi : {-1.0, -0.3, 0.5, 1.0})
      for (double eta : {-1.0, 0.2, 0.8}) {
        // Must keep the order of the coefficient rows in HROT.
        const double mono[8] = {1, xi, eta, xi * xi, xi * eta, eta * eta, xi * xi * eta, xi * eta * eta};
        double x = 0, y = 0;
        const double cx[4] = {-1, 1, 1, -1}, cy[4] = {-1, -1, 1, 1};
        for (int k = 0; k < 4; ++k) {
          const double n = 0.25 * (1 + cx[k] * xi) * (1 + cy[k] * eta);
          x += n * xe[3 * k], y += n * xe[3 * k + 1];
        }
        double bx = 0, by = 0;
        // beta y starts 192 entries on, after the 8 x 24 block of beta x.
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
    // The first rotation turns the whole shape out of the basic planes; tg2 is a separate
    // displacement system.
    axis_rotation(0.2, 1, 0.4, cs.turn, t);
    axis_rotation(1, 0, 1, 50, tg2);
    std::array<int, 4> ix;
    for (int i = 0; i < 4; ++i) {
      double b[3];
      MATVEC(t, cs.p[i], b, 3, 3);
      // In the turned cases only the third grid uses tg2, so a transformation applied to the wrong
      // grid would show up as strain.
      ix[i] = md.grid(b[0], b[1], b[2], cs.turn != 0 && i == 2 ? tg2 : nullptr);
    }
    double area = 0;
    int nerr = 0;
    ASSERT_TRUE(md.form(ix, w, q, s, area, nerr)) << cs.name;
    EXPECT_EQ(nerr, 0);
    const std::vector<double> k = patchtest::full_matrix(w.KE);
    const double km = kmax(k);
    // Mode 0 moves the grids along d without turning, mode 1 turns them about d without
    // translation.
    for (const auto& d : DIRS)
      for (int mode = 0; mode < 2; ++mode) {
        const std::vector<double> r = mode == 0 ? md.rigid(ix.data(), d, ZERO3) : md.rigid(ix.data(), ZERO3, d);
        for (int slot : SLOTS)
          for (int row = 0; row < 6; ++row) {
            double e = 0;
            for (int j = 0; j < 24; ++j) e += s.db(slot)[6 * j + row] * r[j];
            // The strain limit is absolute because the motions are of unit size, while the force
            // limit below scales with the largest stiffness term.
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
  std::vector<std::array<int, 4>> quads = patchtest::QUADS;
  // Grids are numbered in the order of XY. The patch test relies on the first four being the outer
  // corners and the last four the interior grids.
  explicit Patch(int imode) {
    md.imode = imode;
    for (auto& c : patchtest::XY) md.grid(c[0], c[1], 0.0);
  }
  // Adds the five elements into one 48 x 48 matrix by columns, six DOFs for each of eight grids.
  // Element DOF 8 (index 7) is component 2 of the second corner; if that corner is grid 5, it
  // lands at global index 6 x 4 + 1 = 25.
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
      const std::vector<double> ke = patchtest::full_matrix(w.KE);
      for (int j = 0; j < 24; ++j)
        for (int i = 0; i < 24; ++i)
          k[n * (6 * (qd[j / 6] - 1) + j % 6) + 6 * (qd[i / 6] - 1) + i % 6] += ke[24 * j + i];
    }
    return k;
  }
};



}  // namespace

// Prescribes the exact field on the outer corners, solves the interior grids and expects the same
// field back, then the constant strains at each slot of each element. An element that cannot hold
// a constant strain state on a distorted shape would fail here.
TEST_F(Shell4, PatchBoundaryValuesGiveTheExactInteriorAndConstantStrains) {
  struct Case {
    const char* name;
    int imode;
    std::vector<int> comps;  // solved at the interior grids
    void (*field)(double, double, double*);
    double strain[6];
  } cases[] = {{"membrane, modes", 1, {1, 2}, patchtest::membrane, {1e-3, 1e-3, 1e-3, 0, 0, 0}},
               {"membrane, no modes", 2, {1, 2}, patchtest::membrane, {1e-3, 1e-3, 1e-3, 0, 0, 0}},
               {"bending, modes", 1, {3, 4, 5}, patchtest::bending, {0, 0, 0, -1e-3, -1e-3, -1e-3}},
               {"bending, no modes", 2, {3, 4, 5}, patchtest::bending, {0, 0, 0, -1e-3, -1e-3, -1e-3}}};
  for (const Case& pc : cases) {
    Patch p(pc.imode);
    const std::vector<double> k = p.stiffness();
    std::vector<double> u(48, 0.0), exact(48);
    for (int g = 0; g < 8; ++g) pc.field(p.md.x[g], p.md.y[g], &exact[6 * g]);
    for (int g = 0; g < 4; ++g)
      for (int c = 0; c < 6; ++c) u[6 * g + c] = exact[6 * g + c];
    std::vector<int> free;
    // Only the components of the tested field are released. The rotation about the normal is never
    // among them: the element has no stiffness for it and the system would be singular. Components
    // not released stay zero at the interior grids.
    for (int g = 4; g < 8; ++g)
      for (int c : pc.comps) free.push_back(6 * g + c - 1);
    patchtest::solve_free(k, 48, free, u);
    // The small absolute part covers exact values of zero, for which the relative part vanishes.
    for (int f : free) EXPECT_NEAR(u[f], exact[f], 1e-9 * std::fabs(exact[f]) + 1e-15) << pc.name << " dof " << f;
    for (size_t e = 0; e < p.quads.size(); ++e) {
      double area = 0;
      int nerr = 0;
      ASSERT_TRUE(p.md.form(p.quads[e], w, q, s, area, nerr));
      // Cosine and sine of the angle from basic x to the element's own x axis; the recovered
      // strains are in element axes, so the expected ones must be turned by it.
      const double c = w.E1[0], sn = w.E1[1];
      double want[6];
      // Pass 0 turns the membrane strains, pass 1 the curvatures, both with engineering shear. For
      // a = b = g = 1e-3 at 45 degrees all the products c c, sn sn and c sn are 0.5, giving
      // 1.5e-3, 0.5e-3 and 0.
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
    // Largest magnitude over the 27 x 4 multipliers. SH4STF clears FAC on each call, so a nonzero
    // value cannot be left over from the case before.
    const double fmax = std::fabs(*std::max_element(s.FAC, s.FAC + 108, [](double a, double b) {
      return std::fabs(a) < std::fabs(b);
    }));
    EXPECT_EQ(fmax > 0.0, cs.condensed) << cs.name;
  }
}

TEST_F(Shell4, MassOfEachTranslationIsRhoTAOverGravAndTheAreaIsExact) {
  const double rho = 7.85e-9;
  // The second value shows that the mass is divided by GRAV.
  for (double grav : {1.0, 9.81}) {
    Model md(rho);
    CTL.SOL = 2;
    // Set after the Model, whose constructor would overwrite it.
    CTL.GRAV = grav;
    double t3[9];
    axis_rotation(0, 1, 1, 25, t3);
    // One corner has its own displacement system; the mass of a translation must not depend on
    // that.
    const std::array<int, 4> ix = {md.grid(0, 0, 0), md.grid(2, 0, 0), md.grid(2.4, 1.5, 0, t3), md.grid(0.3, 1.2, 0)};
    double area = 0;
    int nerr = 0;
    ASSERT_TRUE(md.form(ix, w, q, s, area, nerr));
    // Shoelace sum of the four corners: 0.5 (3 + 2.88 - 0.45) = 2.715.
    EXPECT_NEAR(area, 0.5 * (2 * 1.5 + 2.4 * 1.2 - 0.3 * 1.5), 1e-14);
    const std::vector<double> mm = patchtest::full_matrix(w.ME);
    const double want = rho * TH * area / grav;
    SCOPED_TRACE(grav);
    patchtest::expect_translation_mass(mm, md, ix.data(), DIRS, 6, want);
  }
}

TEST_F(Shell4, ThermalLoadPerDegreeHoldsTheFreeExpansion) {
  // K u = PT for the free expansion of an irregular element off the basic
  // planes, modes on (the load is not condensed: a constant stress does no
  // work on the modes).
  Model md;
  // Perpendicular unit vectors spanning a plane through the basic z axis with normal (0.8, -0.6,
  // 0), so the element axes differ from the basic ones.
  const double ex[3] = {0.6, 0.8, 0}, ey[3] = {0, 0, 1};
  const double pl[4][2] = {{0, 0}, {1.7, -0.1}, {1.5, 0.9}, {0.1, 1.2}};
  std::array<int, 4> ix;
  for (int i = 0; i < 4; ++i)
    ix[i] = md.grid(pl[i][0] * ex[0] + pl[i][1] * ey[0], pl[i][0] * ex[1] + pl[i][1] * ey[1],
                    pl[i][0] * ex[2] + pl[i][1] * ey[2]);
  double area = 0;
  int nerr = 0;
  ASSERT_TRUE(md.form(ix, w, q, s, area, nerr));
  // The tolerance is scaled by E TH, the size of a membrane stiffness term.
  patchtest::expect_free_expansion_load(md, ix.data(), 4, ALPHA, patchtest::full_matrix(w.KE), w.EAXEST, w.PT,
                                        1e-12 * E * TH);
}

TEST_F(Shell4, ARe_entrantCornerIsAJacobianErrorWithTheElementNumber) {
  // With SOL = 0 the error is only counted; otherwise it would end the run before the checks.
  CTL.SOL = 0;
  Model md;
  // Grid 3 lies inside the triangle of the other three. The sides meeting there, (-1.7, 0.3) and
  // (-0.3, 1.7), have the cross product -2.8, so the determinant at that corner is -0.7.
  const std::array<int, 4> ix = {md.grid(0, 0, 0), md.grid(2, 0, 0), md.grid(0.3, 0.3, 0), md.grid(0, 2, 0)};
  zektest::Console con;
  double area = 0;
  int nerr = 0;
  md.form(ix, w, q, s, area, nerr);
  // A lower bound, since the points are checked one by one and more than one can fail.
  EXPECT_GE(nerr, 1);
  EXPECT_GE(zektest::find_line(con.lines(), "ERROR : CSHELL4 element No :       7 has Jacobian DET ="), 0)
      << con.text();
}

TEST_F(Shell4, GeometricStiffnessFollowsTheCondensedInPlaneField) {
  // The condensation multipliers of the element carry the mode gradients
  // into the in-plane part of its geometric stiffness exactly as the
  // static condensation u_m = -Kmm^-1 Kmr u_r of the modes does.  The
  // uncondensed K28 comes from the same element formed without thickness.
  Model md;
  const std::array<int, 4> ix = {md.grid(0, 0, 0), md.grid(2.1, 0.2, 0), md.grid(1.8, 1.3, 0), md.grid(-0.2, 1.1, 0)};
  double area = 0;
  int nerr = 0;
  ASSERT_TRUE(md.form(ix, w, q, s, area, nerr));
  // Copied now because the second SH4STF call clears FAC.
  std::vector<double> fac(s.FAC, s.FAC + 108);
  double xe[12];
  COPYR(w.XE, xe, 12);
  // T = -1 fails the T > 0 test that guards the condensation. K28 is otherwise the same, as it is
  // integrated from DSEC and not from T.
  SH4STF(7, -1.0, 0.0, 0.0, area, nerr, 1, 2, 1, w, q, s);  // modes in K28, not condensed
  // T (28 x 24): the element DOFs, then the mode amplitudes they give.
  double kmm[16], kmr[4 * 24], t[28 * 24] = {};
  for (int j = 0; j < 4; ++j)
    for (int i = 0; i < 4; ++i) kmm[4 * j + i] = s.K28[28 * (24 + j) + 24 + i];
  // The minus sign of the static condensation is put in here, so the solutions below are the mode
  // amplitudes themselves.
  for (int j = 0; j < 24; ++j)
    for (int i = 0; i < 4; ++i) kmr[4 * j + i] = -s.K28[28 * j + 24 + i];
  double det = 0;
  // Reduces kmm once; the calls in the loop reuse it for one right-hand side per element DOF.
  GAUSSR(kmm, nullptr, det, 4, 4, 1, 0);
  for (int j = 0; j < 24; ++j) {
    GAUSSR(kmm, kmr + 4 * j, det, 4, 4, 0, 1);
    // The top 24 rows are the identity, so an element DOF passes through unchanged.
    t[28 * j + j] = 1.0;
    for (int i = 0; i < 4; ++i) t[28 * j + 24 + i] = kmr[4 * j + i];
  }
  // One symmetric in-plane stress state, repeated below for the four points.
  const double smem[4] = {2.0, -0.7, -0.7, 1.3};
  double four[16];
  for (int p = 0; p < 4; ++p) COPYR(smem, four + 4 * p, 4);
  std::vector<double> warpt(576, 0.0), tnod(72, 0.0), kg(576);
  // Identity warping and grid transformations (25 i walks the diagonal of a 24 x 24 matrix) keep
  // kg in element axes, where it can be compared with want directly.
  for (int i = 0; i < 24; ++i) warpt[25 * i] = 1.0;
  for (int b = 0; b < 8; ++b) tnod[9 * b] = tnod[9 * b + 4] = tnod[9 * b + 8] = 1.0;
  shell4_geometric_stiffness(warpt.data(), tnod.data(), xe, fac.data(), 1, 7, four, kg.data());
  std::vector<double> want(576, 0.0);
  const double g = 0.577350269189626;
  // Builds the reference by explicit products: at each point the gradients of u and v, including
  // the mode columns, are reduced by t and weighted with the stress and the determinant. This
  // bypasses the multipliers in fac, so the two results reach the condensed field by separate
  // routes.
  for (int p = 0; p < 4; ++p) {
    double x, y, dj, gu[56], gv[56], ru[48], rv[48], wk[2];
    int err = 0;
    // MODE 2 needs no strain or shape function arrays, hence the null pointers. Points run with xi
    // inner and eta outer, as in SH4STF.
    ASSERT_TRUE(SH4JAC(p % 2 ? g : -g, p < 2 ? -g : g, 7, 2, 1, 1, err, x, y, xe, dj, s.HROT, nullptr, nullptr, gu, gv));
    MATMUL(gu, t, ru, 2, 28, 2, 2, 28, 24);
    MATMUL(gv, t, rv, 2, 28, 2, 2, 28, 24);
    BTDB(smem, ru, want.data(), wk, dj, 2, 2, 24, 2, 24);
    BTDB(smem, rv, want.data(), wk, dj, 2, 2, 24, 2, 24);
  }
  double big = 0;
  for (double v : want) big = std::max(big, std::fabs(v));
  // want holds only the contributions of the u and v gradients, so the comparison is limited to
  // those two components of each grid.
  for (int j = 0; j < 24; ++j)
    for (int i = 0; i < 24; ++i)
      if (i % 6 < 2 && j % 6 < 2) {
        EXPECT_NEAR(kg[24 * j + i], want[24 * j + i], 1e-10 * big) << i + 1 << " " << j + 1;
      }
}
