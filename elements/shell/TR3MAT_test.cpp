// Shell sections: isotropic and orthotropic plane properties, laminates,
// the offset of the reference surface, the section kinds, the thermal
// terms, and the material and coordinate-system errors.
#include "common/CONTROL.h"
#include "common/MODEL.h"
#include "common/PROPREC.h"
#include "common/STOP.h"
#include "elements/shell/TR3MAT.h"
#include "tests/support/zektest.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>


using namespace zek;

namespace {

constexpr double T = 0.2;

class Section : public ::testing::Test {
 protected:
  void SetUp() override {
    CTL = CtlData{};
    MOD = ModData{};
    CTL.SOL = 0;
    // Element axes turned 90 degrees about the normal: x along basic Y.
    const double e1[3] = {0, 1, 0}, e2[3] = {-1, 0, 0}, e3[3] = {0, 0, 1};
    for (int i = 0; i < 3; ++i) w.E1[i] = e1[i], w.E2[i] = e2[i], w.E3[i] = e3[i];
    material(1, 7e4, 7e4, 0.3, 7e4 / 2.6, 2e-5, 2e-5);  // isotropic
    material(2, 1.4e5, 1e4, 0.3, 5e3, 1e-6, 3e-5);      // orthotropic
    MOD.NMAT = 2;
    // System 4: its X axis along basic Y; system 6 along the normal.
    cid = {4, 6};
    tc = {0, 1, 0, -1, 0, 0, 0, 0, 1, 0, 0, 1, 0, 1, 0, 1, 0, 0};
    MOD.NCORDS = 2;
  }
  void material(int id, double e1, double e2, double nu, double g, double a1, double a2) {
    double c[30] = {};
    c[MW_MID - 1] = id, c[MW_E1 - 1] = e1, c[MW_E2 - 1] = e2, c[MW_NU12 - 1] = nu;
    c[MW_G12 - 1] = c[MW_G13 - 1] = c[MW_G23 - 1] = g;
    c[MW_RHO - 1] = 2.7e-9 * id, c[MW_GE - 1] = 0.01 * id, c[MW_TREF - 1] = 10.0 * id;
    c[MW_A1 - 1] = a1, c[MW_A2 - 1] = a2;
    mat.insert(mat.end(), c, c + 30);
  }
  struct Out {
    double rho = 0, ge = 0, tref = 0;
    int mtype = 0, nerr = 0;
    int32_t mcid = 0;
  };
  Out section(int mid1, int mid2, int etype, int mcopt, double orient, double zoffs = 0.0, int lid = 0) {
    Out o;
    o.mcid = mcopt == 1 ? static_cast<int32_t>(orient) : 0;
    double theta = mcopt == 2 ? orient : 0.0;
    TR3MAT(cid.data(), tc.data(), mat.data(), lamz.data(), lamd.data(), 9, zoffs, T, mid1, mid2, 1.0, o.rho, o.ge,
           o.tref, o.mcid, lid, mcopt, theta, etype, o.mtype, o.nerr, w);
    return o;
  }
  double a(int i, int j) { return w.dmid(i, j); }

  ShellWork w;
  std::vector<double> mat, tc, lamz = std::vector<double>(6), lamd = std::vector<double>(64);
  std::vector<int32_t> cid;
};

}  // namespace

TEST_F(Section, IsotropicPlateHasThePlateStiffnessesWhateverTheAxes) {
  const Out o = section(1, 1, 1, 1, 4.0);
  EXPECT_EQ(o.mtype, 1);
  EXPECT_EQ(o.nerr, 0);
  const double a11 = 7e4 * T / (1 - 0.09);
  EXPECT_NEAR(a(1, 1), a11, 1e-9 * a11);
  EXPECT_NEAR(a(2, 2), a11, 1e-9 * a11);
  EXPECT_NEAR(a(1, 2), 0.3 * a11, 1e-9 * a11);
  EXPECT_NEAR(a(3, 3), 7e4 / 2.6 * T, 1e-9 * a11);
  for (int i = 1; i <= 3; ++i)
    for (int j = 1; j <= 3; ++j) {
      EXPECT_NEAR(a(i + 3, j + 3), a(i, j) * T * T / 12, 1e-12 * a11);
      EXPECT_EQ(a(i + 3, j), 0.0);
    }
  // The last material found gives density, damping and reference temperature.
  EXPECT_EQ(o.rho, 2.7e-9);
  EXPECT_EQ(o.tref, 10.0);
  // Thermal forces per degree: A alpha in the membrane rows only.
  EXPECT_NEAR(w.NT[0], (a(1, 1) + a(1, 2)) * 2e-5, 1e-12);
  EXPECT_EQ(w.NT[3], 0.0);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(w.MDIR[i], w.E1[i]);
}

TEST_F(Section, OrthotropicMaterialIsTurnedIntoTheElementAxes) {
  // The material 1 axis as seen from the element x axis: system 4 (basic
  // Y) and the element x axis is basic Y, so 0 degrees; system 0 (basic X)
  // is -90 degrees; an angle of 90 degrees likewise puts the material 1
  // axis along the element y axis.
  const double q11 = 1.4e5 * T / (1 - 0.3 * 0.3 * 1e4 / 1.4e5), q22 = 1e4 * T / (1 - 0.3 * 0.3 * 1e4 / 1.4e5);
  struct Case {
    const char* name;
    int mcopt;
    double orient;
    double exx, eyy;  // DMID(1,1), DMID(2,2)
    double s;         // sine of the angle
  } cases[] = {{"system 4", 1, 4.0, q11, q22, 0.0},
               {"basic X", 1, 0.0, q22, q11, -1.0},
               {"90 degrees", 2, M_PI / 2, q22, q11, 1.0},
               {"no angle", 2, 0.0, q11, q22, 0.0}};
  for (const Case& cs : cases) {
    const Out o = section(2, 2, 1, cs.mcopt, cs.orient);
    EXPECT_EQ(o.mtype, 2) << cs.name;
    EXPECT_EQ(o.nerr, 0) << cs.name;
    EXPECT_NEAR(a(1, 1), cs.exx, 1e-9 * q11) << cs.name;
    EXPECT_NEAR(a(2, 2), cs.eyy, 1e-9 * q11) << cs.name;
    EXPECT_NEAR(a(4, 4), cs.exx * T * T / 12, 1e-9 * q11) << cs.name;
    EXPECT_NEAR(w.MROT[5], cs.s, 1e-15) << cs.name;
    // The expansion follows the material: alpha 1 along the stiff axis.
    EXPECT_NEAR(w.ALFE[0], cs.exx == q11 ? 1e-6 : 3e-5, 1e-18) << cs.name;
  }
}

TEST_F(Section, OffsetMovesTheReferenceSurface) {
  const double z = 0.05;
  const Out o = section(1, 1, 1, 2, 0.0, z);
  EXPECT_EQ(o.nerr, 0);
  for (int i = 1; i <= 3; ++i)
    for (int j = 1; j <= 3; ++j) {
      EXPECT_NEAR(w.dsec(i, j), a(i, j), 1e-9);
      EXPECT_NEAR(w.dsec(i, j + 3), z * a(i, j), 1e-9);
      EXPECT_NEAR(w.dsec(i + 3, j), z * a(i, j), 1e-9);
      EXPECT_NEAR(w.dsec(i + 3, j + 3), a(i + 3, j + 3) + z * z * a(i, j), 1e-9);
      EXPECT_EQ(a(i + 3, j), 0.0);  // DMID keeps the mid-surface
    }
  EXPECT_NEAR(w.NT[3], z * w.NT[0], 1e-15);
}

TEST_F(Section, LaminateTakesItsOwnMatrixTurnedLikeAnOrthotropicMaterial) {
  for (int k = 0; k < 64; ++k) lamd[k] = 0.0;
  laminate_entry(lamd.data(), 1, 1) = 100.0, laminate_entry(lamd.data(), 2, 2) = 10.0, laminate_entry(lamd.data(), 4, 4) = 3.0;
  laminate_entry(lamd.data(), 5, 5) = 1.0, laminate_entry(lamd.data(), 4, 1) = laminate_entry(lamd.data(), 1, 4) = 7.0;
  lamz = {1e-6, 2e-6, 0, 0, 0, 0};
  // Laminate reference axes along basic X, the element x along basic Y.
  const Out o = section(0, 0, 1, 1, 0.0, 0.0, 1);
  EXPECT_EQ(o.mtype, 3);
  EXPECT_NEAR(a(1, 1), 10.0, 1e-12);
  EXPECT_NEAR(a(2, 2), 100.0, 1e-12);
  EXPECT_NEAR(a(4, 4), 1.0, 1e-12);
  EXPECT_NEAR(a(5, 5), 3.0, 1e-12);
  EXPECT_NEAR(a(5, 2), 7.0, 1e-12);  // the coupling turns with the rest
  EXPECT_NEAR(w.ALFE[0], 2e-6, 1e-18);
}

TEST_F(Section, SectionKindKeepsOnlyItsBlocksAndAnOffsetNeedsBoth) {
  struct Case {
    int etype, mid1, mid2;
    bool membrane, bending;
  } cases[] = {{2, 1, 0, true, false}, {3, 0, 1, false, true}};
  for (const Case& cs : cases) {
    zektest::Console con;
    const Out o = section(cs.mid1, cs.mid2, cs.etype, 2, 0.0, 0.01);
    EXPECT_EQ(o.nerr, 1);
    EXPECT_TRUE(zektest::has_line(con.lines(), "ERROR : TRIA3 element No :       9 has offset ZOFFS specified,"));
    EXPECT_TRUE(
        zektest::has_line(con.lines(), "        and does not have both in-plane and bending stiffness."));
    for (int i = 1; i <= 6; ++i)
      for (int j = 1; j <= 6; ++j) {
        const bool mem = i <= 3 && j <= 3, ben = i > 3 && j > 3;
        if (!(mem && cs.membrane) && !(ben && cs.bending)) {
          EXPECT_EQ(w.dsec(i, j), 0.0) << cs.etype << " " << i << j;
          EXPECT_EQ(a(i, j), 0.0) << cs.etype << " " << i << j;
        }
      }
  }
}

TEST_F(Section, MaterialAndAxisErrorsNameTheElement) {
  w.WORD = "SHELL3";
  struct Case {
    int mid;
    int mcopt;
    double orient;
    std::vector<std::string> text;
  } cases[] = {
      {5, 2, 0.0, {"ERROR : SHELL3 element No :       9 refers to unknown MAT* card No :       5"}},
      {2, 1, 3.0, {"ERROR : SHELL3 element No :       9 refers to unknown coordinate system No :       3"}},
      {2, 1, 6.0,
       {"ERROR : X axis of the material orientation coordinate system",
        "        is perpendicular to element No        9 plane"}},
  };
  for (const Case& cs : cases) {
    zektest::Console con;
    const Out o = section(cs.mid, cs.mid, 1, cs.mcopt, cs.orient);
    EXPECT_EQ(o.nerr, 1) << cs.mid;
    for (const std::string& s : cs.text) EXPECT_TRUE(zektest::has_line(con.lines(), s)) << s;
    // Nothing of an earlier element is left for the rest of the check.
    EXPECT_EQ(w.dsec(1, 1), 0.0);
  }
  CTL.SOL = 1;
  zektest::Console con;
  EXPECT_THROW(section(5, 5, 1, 2, 0.0), RunEnded);
}

TEST_F(Section, QuadrilateralShearIsCorrectedForThinPlates) {
  // Per direction the shear stiffness becomes 1 / (1/S + h^2 / (12 D)):
  // 12 D / h^2 without a shear material, S without bending, 0 without both.
  w.WORD = "CQUAD4";
  w.LXY[0] = 0.5, w.LXY[1] = 0.25;
  const double g = 7e4 / 2.6, ts = T * 5.0 / 6.0, s = g * ts;
  struct Case {
    const char* name;
    int32_t mid2, mid3;
    double bratio;
  } cases[] = {{"shear and bending", 1, 1, 1.0}, {"bending only", 1, 0, 1.0}, {"shear only", 1, 1, 0.0},
               {"neither", 1, 0, 0.0}};
  for (const Case& cs : cases) {
    double rho = 0, ge = 0, tref = 0, theta = 0;
    int32_t mcid = 0;
    int mtype = 0, nerr = 0;
    QD4MAT(cid.data(), tc.data(), mat.data(), lamz.data(), lamd.data(), 9, 0.0, T, 1, cs.mid2, cs.mid3, cs.bratio,
           5.0 / 6.0, rho, ge, tref, mcid, 0, 2, theta, 1, mtype, nerr, w);
    EXPECT_EQ(nerr, 0);
    for (int d = 0; d < 2; ++d) {
      const double h = w.LXY[d], dd = a(4 + d, 4 + d), sd = cs.mid3 ? s : 0.0;
      double want = 0.0;
      if (sd > 0 && dd > 0) want = 1.0 / (1.0 / sd + h * h / (12.0 * dd));
      if (sd == 0 && dd > 0) want = 12.0 * dd / (h * h);
      if (sd > 0 && dd == 0) want = sd;
      EXPECT_NEAR(w.SMID[3 * d], want, 1e-9 * s) << cs.name << " direction " << d + 1;
    }
    EXPECT_NEAR(w.SMID[1], 0.0, 1e-9 * s) << cs.name;
  }
}

TEST_F(Section, QuadrilateralAnglesRunFromTheSideG1G2) {
  // Side G1-G2 at 30 degrees to the element x axis; an orthotropic
  // material at 0 degrees lies along that side.
  w.XE[0] = -0.5, w.XE[1] = -0.2;
  w.XE[3] = -0.5 + std::cos(M_PI / 6), w.XE[4] = -0.2 + std::sin(M_PI / 6);
  double rho = 0, ge = 0, tref = 0, theta = 0;
  int32_t mcid = 0;
  int mtype = 0, nerr = 0;
  SH4MAT(cid.data(), tc.data(), mat.data(), lamz.data(), lamd.data(), 9, 0.0, T, 2, 2, 1.0, rho, ge, tref, mcid, 0, 2,
         theta, 1, mtype, nerr, w);
  EXPECT_NEAR(theta, M_PI / 6, 1e-15);
  EXPECT_NEAR(w.MROT[4], std::cos(M_PI / 6), 1e-15);
  EXPECT_NEAR(w.MROT[5], std::sin(M_PI / 6), 1e-15);
  // The perpendicular-axis message of the quadrilaterals ends with a stop.
  w.WORD = "CSHELL4";
  zektest::Console con;
  mcid = 6;
  SH4MAT(cid.data(), tc.data(), mat.data(), lamz.data(), lamd.data(), 9, 0.0, T, 2, 2, 1.0, rho, ge, tref, mcid, 0, 1,
         theta, 1, mtype, nerr, w);
  EXPECT_TRUE(zektest::has_line(con.lines(), "        is perpendicular to element No        9 plane."));
}
