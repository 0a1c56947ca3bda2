// The SHELL2 quadrilateral: pure in-plane bending of a 2 x 1 rectangle
// with and without the incompatible modes, for both Gauss rules; rigid
// motions strain nothing on an irregular shape; the area and the mass of
// each translation; bending-only sections add no modes; the Jacobian
// check of a re-entrant corner.
#include "elements/shell/SH2INT.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "common/CONTROL.h"
#include "common/MATMUL.h"
#include "common/MODEL.h"
#include "tests/support/elemtest.h"
#include "tests/support/zektest.h"

using namespace zek;

namespace {

constexpr double E = 1.0, NU = 0.3;

class Shell2Quad : public zektest::FreshModelTest<1> {
 protected:
  ShellWork w;
  Sh2Work s;

  // Corners (x, y) from the centre, grid axes = element axes, an isotropic
  // shell section of thickness t (membrane and bending unless etype says).
  void shape(const double (&xy)[4][2], double t = 1.0, int etype = 1) {
    for (int k = 0; k < 4; ++k) w.XL[k] = xy[k][0], w.YL[k] = xy[k][1];
    ZEROR(w.TNOD, 72);
    ZEROR(w.TMAS, 72);
    for (int b = 0; b < 8; ++b)
      for (int i = 0; i < 3; ++i) w.TNOD[9 * b + 4 * i] = w.TMAS[9 * b + 4 * i] = 1.0;
    const double c = E / (1 - NU * NU);
    const double q[9] = {c, c * NU, 0, c * NU, c, 0, 0, 0, E / (2 * (1 + NU))};
    ZEROR(w.DSEC, 36);
    for (int j = 0; j < 3; ++j)
      for (int i = 0; i < 3; ++i) {
        if (etype != 3) w.DSEC[6 * j + i] = t * q[3 * j + i];
        if (etype != 2) w.DSEC[6 * (j + 3) + i + 3] = t * t * t / 12 * q[3 * j + i];
      }
  }
  double energy(const std::vector<double>& u) const {
    double e = 0;
    for (int j = 0; j < 24; ++j)
      for (int i = 0; i < 24; ++i) e += 0.5 * u[i] * w.KE[24 * j + i] * u[j];
    return e;
  }
};

constexpr double RECT[4][2] = {{-1, -0.5}, {1, -0.5}, {1, 0.5}, {-1, 0.5}};
constexpr double IRREG[4][2] = {{-1.1, -0.6}, {0.9, -0.4}, {1.2, 0.7}, {-0.8, 0.4}};

}  // namespace

TEST_F(Shell2Quad, PureInPlaneBendingOfARectangleStoresTheExactEnergyOnlyWithTheModes) {
  // u = x y, v = -x^2/2 - nu y^2/2: ex = y, ey = -nu y, gxy = 0, so the
  // exact energy is E t / 12 on the 2 x 1 rectangle.  Without the modes the
  // bilinear field shears: (1/(1-nu^2) / 6 + 1/(2(1+nu)) 2/3) / 2 over it,
  // 2.637 for nu = 0.3.
  shape(RECT);
  std::vector<double> u(24);
  for (int k = 0; k < 4; ++k) {
    const double x = w.XL[k], y = w.YL[k];
    u[6 * k] = x * y, u[6 * k + 1] = -x * x / 2 - NU * y * y / 2;
  }
  const double exact = E / 12.0;
  const double locked = (1.0 / (1 - NU * NU) / 6 + 1.0 / (2 * (1 + NU)) * 2.0 / 3) / 2 / exact;
  EXPECT_NEAR(locked, 2.637, 5e-4);
  for (int ng : {2, 3})
    for (int incomp : {1, 2}) {
      double area = 0;
      int nerr = 0;
      SH2INT(7, 1.0, 0.0, 0.0, area, nerr, incomp, ng, 2, w, s);
      EXPECT_EQ(nerr, 0);
      EXPECT_NEAR(energy(u) / exact, incomp == 1 ? 1.0 : locked, 1e-10) << ng << " " << incomp;
    }
}

TEST_F(Shell2Quad, RigidMotionsOfAnIrregularShapeStrainNothing) {
  shape(IRREG, 0.1);
  // Translations, the rotation about the normal (in-plane) and the two
  // tilts w = y, w = -x with their rotations.
  std::vector<std::vector<double>> modes;
  for (int d = 0; d < 3; ++d) {
    std::vector<double> u(24);
    for (int k = 0; k < 4; ++k) u[6 * k + d] = 1.0;
    modes.push_back(u);
  }
  std::vector<double> rz(24), tx(24), ty(24);
  for (int k = 0; k < 4; ++k) {
    rz[6 * k] = -w.YL[k], rz[6 * k + 1] = w.XL[k], rz[6 * k + 5] = 1.0;
    tx[6 * k + 2] = w.YL[k], tx[6 * k + 3] = 1.0;
    ty[6 * k + 2] = -w.XL[k], ty[6 * k + 4] = 1.0;
  }
  modes.push_back(rz), modes.push_back(tx), modes.push_back(ty);
  for (int incomp : {1, 2}) {
    double area = 0;
    int nerr = 0;
    SH2INT(7, 0.1, 0.0, 0.0, area, nerr, incomp, 2, 1, w, s);
    double kmax = 0;
    for (double v : w.KE) kmax = std::max(kmax, std::fabs(v));
    for (const auto& u : modes)
      for (int i = 0; i < 24; ++i) {
        double f = 0;
        for (int j = 0; j < 24; ++j) f += w.KE[24 * j + i] * u[j];
        EXPECT_NEAR(f, 0.0, 1e-12 * kmax) << incomp << " row " << i + 1;
      }
    // No stiffness about the normal.
    for (int k = 0; k < 4; ++k)
      for (int j = 0; j < 24; ++j) EXPECT_EQ(w.KE[24 * j + 6 * k + 5], 0.0);
  }
}

TEST_F(Shell2Quad, AreaAndMassOfEachTranslationAreExactForBothRules) {
  // Shoelace area of the irregular shape; the consistent mass of each
  // translation sums to (rho t + nsm) area / grav.
  CTL.SOL = 2;
  CTL.GRAV = 9.81;
  shape(IRREG, 0.1);
  double geo = 0;
  for (int k = 0; k < 4; ++k) geo += 0.5 * (IRREG[k][0] * IRREG[(k + 1) % 4][1] - IRREG[(k + 1) % 4][0] * IRREG[k][1]);
  for (int ng : {2, 3}) {
    double area = 0;
    int nerr = 0;
    SH2INT(7, 0.1, 7.8, 0.05, area, nerr, 1, ng, 1, w, s);
    EXPECT_NEAR(area, geo, 1e-13) << ng;
    for (int d = 0; d < 6; ++d) {
      double m = 0;
      for (int a = 0; a < 4; ++a)
        for (int b = 0; b < 4; ++b) m += w.ME[24 * (6 * b + d) + 6 * a + d];
      EXPECT_NEAR(m, d < 3 ? (7.8 * 0.1 + 0.05) * geo / 9.81 : 0.0, 1e-13) << ng << " " << d;
    }
  }
}

TEST_F(Shell2Quad, ModesAreCondensedOnlyForAMembraneWithThickness) {
  // A plate section (ETYPE 3) takes no modes; a zero thickness forms them
  // but drops them; in both cases the stored factors are zero.
  struct Case {
    int etype;
    double t;
    bool factors;
  } cases[] = {{1, 0.1, true}, {2, 0.1, true}, {3, 0.1, false}, {1, 0.0, false}};
  for (const Case& c : cases) {
    shape(IRREG, c.t > 0 ? c.t : 0.1, c.etype);
    double area = 0;
    int nerr = 0;
    SH2INT(7, c.t, 0.0, 0.0, area, nerr, 1, 2, c.etype, w, s);
    double amax = 0;
    for (double v : s.AINC) amax = std::max(amax, std::fabs(v));
    EXPECT_EQ(amax > 0.0, c.factors) << c.etype << " " << c.t;
  }
}

TEST_F(Shell2Quad, AReEntrantCornerIsAJacobianErrorThatAnInputCheckPassesOver) {
  CTL.SOL = 0;
  const double bad[4][2] = {{-1, -1}, {1, -1}, {-0.7, -0.7}, {-1, 1}};
  shape(bad);
  zektest::Console con;
  double area = 0;
  int nerr = 0;
  SH2INT(77, 1.0, 0.0, 0.0, area, nerr, 1, 2, 1, w, s);
  EXPECT_GT(nerr, 0);
  EXPECT_GE(zektest::find_line(con.lines(), "ERROR : Element No :      77 has Jacobian DET ="), 0) << con.text();
}

TEST_F(Shell2Quad, CentreRecoveryOfTheFrequencyResponseGivesThePatchStates) {
  // SOL 6 keeps the centre strains condensed and in grid components: u =
  // c x, v = c y, w = k (x^2 + y^2)/2 give ex = ey = c, kx = ky = -k.
  CTL.SOL = 6;
  const double c = 1e-3, k = 2e-3;
  shape(IRREG, 0.1);
  for (int incomp : {1, 2}) {
    double area = 0;
    int nerr = 0;
    SH2INT(7, 0.1, 1.0, 0.0, area, nerr, incomp, 2, 1, w, s);
    std::vector<double> u(24);
    for (int g = 0; g < 4; ++g) {
      const double x = w.XL[g], y = w.YL[g];
      u[6 * g] = c * x, u[6 * g + 1] = c * y;
      u[6 * g + 2] = k * (x * x + y * y) / 2, u[6 * g + 3] = k * y, u[6 * g + 4] = -k * x;
    }
    const double want[6] = {c, c, 0, -k, -k, 0};
    const double* b = s.bpt(10);
    for (int r = 0; r < 6; ++r) {
      double e = 0;
      for (int j = 0; j < 24; ++j) e += b[6 * j + r] * u[j];
      EXPECT_NEAR(e, want[r], 1e-12) << incomp << " row " << r + 1;
    }
  }
}
