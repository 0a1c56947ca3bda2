// SHELL1 and SHELL2 sections: isotropic and orthotropic materials, the
// material axes of an angle and of a coordinate system (and the systems
// too close to the normal), a laminate, the reversed side, the offset of
// the reference surface, the blocks an element type keeps, and failed
// look-ups of an input check.
#include "elements/shell/SH1MAT.h"
#include "elements/shell/SH1STF.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "common/CONTROL.h"
#include "common/MATMUL.h"
#include "common/MODEL.h"
#include "common/PROPREC.h"
#include "tests/support/elemtest.h"
#include "tests/support/zektest.h"

using namespace zek;

namespace {

constexpr double PI = 3.14159265358979323846;

class ShellSections : public zektest::FreshModelTest<0> {
 protected:
  double mat[2 * 30] = {};
  int32_t lami[2] = {44, 0};
  double lamr[6] = {0.02, 1.5e-9, 0.03, 0, 0, 0};
  double lamd[64] = {};
  int32_t cid[1] = {5};
  double tc[9] = {};
  ShellWork w;

  void SetUp() override {
    FreshModelTest<0>::SetUp();
    // Material 1 isotropic (E 100, nu 0.25), material 2 orthotropic (E1
    // 100, E2 10, nu12 0.3, G12 5).
    double* m1 = mat;
    m1[MW_MID - 1] = 1, m1[MW_E1 - 1] = m1[MW_E2 - 1] = 100, m1[MW_NU12 - 1] = 0.25, m1[MW_G12 - 1] = 40;
    m1[MW_RHO - 1] = 2.0, m1[MW_GE - 1] = 0.01;
    double* m2 = mat + 30;
    m2[MW_MID - 1] = 2, m2[MW_E1 - 1] = 100, m2[MW_E2 - 1] = 10, m2[MW_NU12 - 1] = 0.3, m2[MW_G12 - 1] = 5;
    MOD.NMAT = 2;
    MOD.NLAYS = 1;
    MOD.NCORDS = 1;
    for (int j = 1; j <= 6; ++j)
      for (int i = 1; i <= 6; ++i) {
        // Each 3 x 3 block symmetric, both coupling blocks the same.
        const int bi = (i - 1) / 3, bj = (j - 1) / 3, li = (i - 1) % 3 + 1, lj = (j - 1) % 3 + 1;
        laminate_entry(lamd, i, j) = 100.0 * (bi + bj + 1) + 10.0 * std::min(li, lj) + std::max(li, lj);
      }
    const double id[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    COPYR(id, w.E1, 3), COPYR(id + 3, w.E2, 3), COPYR(id + 6, w.E3, 3);
    COPYR(id, tc, 9);
  }
  struct Out {
    double t, rho, ge, nsm;
    int32_t mid, mcid, lid;
    int mtype, nerr;
  };
  Out sh2(int32_t mid, int32_t lid = 0, int mcopt = 0, double theta = 0, int32_t mcid = 0, int etype = 1, int gside = 0,
          double zoffs = 0.0) {
    Out o{0.1, 0, 0, 0.5, mid, mcid, lid, 0, 0};
    SH2MAT(cid, tc, mat, lami, lamr, lamd, o.t, zoffs, o.rho, o.ge, o.nsm, o.mid, o.mcid, o.lid, mcopt, theta, etype,
           gside, o.mtype, 61, o.nerr, w);
    return o;
  }
  double dmid(int i, int j) const { return w.DMID[6 * (j - 1) + i - 1]; }
  double dsec(int i, int j) const { return w.DSEC[6 * (j - 1) + i - 1]; }
};

}  // namespace

TEST_F(ShellSections, IsotropicAndOrthotropicMaterialsInTheElementAxes) {
  // Isotropic: A = t Q, D = t^3/12 Q, no coupling, no material rotation.
  Out o = sh2(1);
  EXPECT_EQ(o.mtype, 1);
  EXPECT_EQ(o.mid, 1);
  EXPECT_EQ(o.rho, 2.0);
  EXPECT_EQ(o.ge, 0.01);
  const double q11 = 100 / (1 - 0.0625), q12 = 0.25 * q11;
  EXPECT_NEAR(dmid(1, 1), 0.1 * q11, 1e-12);
  EXPECT_NEAR(dmid(1, 2), 0.1 * q12, 1e-12);
  EXPECT_NEAR(dmid(3, 3), 0.1 * 40, 1e-12);
  EXPECT_NEAR(dmid(4, 4), 1e-3 / 12 * q11, 1e-15);
  EXPECT_EQ(dmid(4, 1), 0.0);
  for (int k = 0; k < 4; ++k) EXPECT_EQ(w.MROT[4 + k], w.MROT[k]);
  // Orthotropic along the element axes: Q22 = E2 / (1 - nu12 nu21), and the
  // material x direction is e1.
  o = sh2(2);
  EXPECT_EQ(o.mtype, 2);
  EXPECT_EQ(o.mid, 2);
  const double nu21 = 0.3 * 10 / 100, den = 1 - 0.3 * nu21;
  EXPECT_NEAR(dmid(1, 1), 0.1 * 100 / den, 1e-12);
  EXPECT_NEAR(dmid(2, 2), 0.1 * 10 / den, 1e-12);
  EXPECT_NEAR(dmid(1, 2), 0.1 * nu21 * 100 / den, 1e-12);
  EXPECT_NEAR(dmid(3, 3), 0.1 * 5, 1e-12);
  EXPECT_EQ(w.MDIR[0], 1.0);
  // E2 = 0: nu12 is taken as 0.
  mat[30 + MW_E2 - 1] = 0.0;
  sh2(2);
  EXPECT_EQ(dmid(1, 2), 0.0);
  EXPECT_EQ(dmid(2, 2), 0.0);
  EXPECT_NEAR(dmid(1, 1), 0.1 * 100, 1e-12);
}

TEST_F(ShellSections, MaterialAxesOfAnAngleAndOfACoordinateSystem) {
  // At 90 degrees the orthotropic stiffnesses change places; a system
  // whose x axis is the element's y axis does the same.
  sh2(2);
  const double a11 = dmid(1, 1), a22 = dmid(2, 2), a12 = dmid(1, 2), a33 = dmid(3, 3);
  sh2(2, 0, 2, PI / 2);
  EXPECT_NEAR(dmid(1, 1), a22, 1e-10);
  EXPECT_NEAR(dmid(2, 2), a11, 1e-10);
  EXPECT_NEAR(dmid(1, 2), a12, 1e-10);
  EXPECT_NEAR(dmid(3, 3), a33, 1e-10);
  EXPECT_NEAR(w.MDIR[1], 1.0, 1e-15);
  // 30 degrees: the material x direction, and A'11 of the rotation.
  sh2(2, 0, 2, PI / 6);
  const double c = std::cos(PI / 6), s = std::sin(PI / 6);
  EXPECT_NEAR(w.MDIR[0], c, 1e-15);
  EXPECT_NEAR(w.MDIR[1], s, 1e-15);
  EXPECT_NEAR(dmid(1, 1), a11 * c * c * c * c + 2 * (a12 + 2 * a33) * c * c * s * s + a22 * s * s * s * s, 1e-10);
  const double sys[9] = {0, 1, 0, -1, 0, 0, 0, 0, 1};
  COPYR(sys, tc, 9);
  const Out o = sh2(2, 0, 1, 0, 5);
  EXPECT_EQ(o.mcid, 1);
  EXPECT_EQ(o.nerr, 0);
  EXPECT_NEAR(dmid(1, 1), a22, 1e-10);
  EXPECT_NEAR(w.MDIR[1], 1.0, 1e-15);
}

TEST_F(ShellSections, ASystemAxisWithinADegreeOfTheNormalIsRejected) {
  // X tilted 0.5 degrees off the normal is rejected, 1.5 degrees passes;
  // the same for Y.
  struct Case {
    int axis;  // 0 X, 1 Y
    double deg;
    bool rejected;
  } cases[] = {{0, 0.5, true}, {0, 1.5, false}, {1, 0.5, true}, {1, 1.5, false}};
  for (const Case& k : cases) {
    const double a = (90.0 - k.deg) * PI / 180;
    // The tilted axis in the x-z plane, the other one along y or x.
    const double tilt[3] = {std::cos(a), 0, std::sin(a)};
    double sys[9] = {};
    if (k.axis == 0) {
      COPYR(tilt, sys, 3);
      sys[4] = 1.0;
    } else {
      sys[1] = 1.0;
      COPYR(tilt, sys + 3, 3);
    }
    COPYR(sys, tc, 9);
    zektest::Console con;
    const Out o = sh2(2, 0, 1, 0, 5);
    const std::string axis = k.axis == 0 ? "X" : "Y";
    const bool said = zektest::has_line(con.lines(), "ERROR : " + axis + " axis of the material orientation coordinate system") &&
                      zektest::has_line(con.lines(), "        is perpendicular to element No       61 plane");
    EXPECT_EQ(said, k.rejected) << axis << " " << k.deg << con.text();
    EXPECT_EQ(o.nerr, k.rejected ? 1 : 0);
  }
}

TEST_F(ShellSections, ALaminateGivesItsThicknessAndMassAndItsCouplingFollowsTheSide) {
  // T and RHO of the laminate, NSM 0, the material not searched; its B
  // block turns sign on a reversed element (GSIDE -1) only.
  zektest::Console con;
  Out o = sh2(999, 44);
  EXPECT_EQ(o.mtype, 3);
  EXPECT_EQ(o.lid, 1);
  EXPECT_EQ(o.t, 0.02);
  EXPECT_EQ(o.rho, 1.5e-9);
  EXPECT_EQ(o.ge, 0.03);
  EXPECT_EQ(o.nsm, 0.0);
  EXPECT_EQ(o.mid, 999);
  EXPECT_EQ(con.text().find("ERROR"), std::string::npos) << con.text();
  EXPECT_NEAR(dmid(4, 1), laminate_entry(lamd, 4, 1), 1e-12);
  EXPECT_NEAR(dmid(1, 1), laminate_entry(lamd, 1, 1), 1e-12);
  sh2(999, 44, 0, 0, 0, 1, -1);
  EXPECT_NEAR(dmid(4, 1), -laminate_entry(lamd, 4, 1), 1e-12);
  EXPECT_NEAR(dmid(1, 4), -laminate_entry(lamd, 4, 1), 1e-12);
  EXPECT_NEAR(dmid(4, 4), laminate_entry(lamd, 4, 4), 1e-12);
  sh2(999, 44, 0, 0, 0, 1, -2);
  EXPECT_NEAR(dmid(4, 1), laminate_entry(lamd, 4, 1), 1e-12);
}

TEST_F(ShellSections, TheOffsetMovesTheSectionToTheReferenceSurface) {
  // zoffs = 0.1: membrane A', coupling B' + 0.1 A', bending D' + 0.2 B' +
  // 0.01 A'; DMID keeps the mid-surface.
  sh2(999, 44, 0, 0, 0, 1, 0, 0.1);
  for (int j = 1; j <= 3; ++j)
    for (int i = 1; i <= 3; ++i) {
      const double a = laminate_entry(lamd, i, j), b = laminate_entry(lamd, i + 3, j);
      const double bt = laminate_entry(lamd, i, j + 3), d = laminate_entry(lamd, i + 3, j + 3);
      EXPECT_NEAR(dsec(i, j), a, 1e-12);
      EXPECT_NEAR(dsec(i + 3, j), b + 0.1 * a, 1e-12);
      EXPECT_NEAR(dsec(i, j + 3), bt + 0.1 * a, 1e-12);
      EXPECT_NEAR(dsec(i + 3, j + 3), d + 0.2 * b + 0.01 * a, 1e-12);
      EXPECT_NEAR(dmid(i + 3, j + 3), d, 1e-12);
    }
}

TEST_F(ShellSections, EachElementTypeKeepsItsOwnBlocksAndAnOffsetNeedsBoth) {
  struct Case {
    int etype;
    bool membrane, bending;
  } cases[] = {{1, true, true}, {2, true, false}, {3, false, true}};
  for (const Case& c : cases) {
    zektest::Console con;
    const Out o = sh2(999, 44, 0, 0, 0, c.etype, 0, 0.05);
    for (const double* six : {w.DMID, w.DSEC}) {
      EXPECT_EQ(six[0] != 0.0, c.membrane) << c.etype;
      EXPECT_EQ(six[6 * 3 + 3] != 0.0, c.bending) << c.etype;
      EXPECT_EQ(six[3] != 0.0, c.etype == 1) << c.etype;  // coupling (4,1)
    }
    const bool said = zektest::has_line(con.lines(), "ERROR : SHELL2 element No :      61 has offset ZOFFS specified,") &&
                      zektest::has_line(con.lines(), "        and does not have both in-plane and bending stiffness.");
    EXPECT_EQ(said, c.etype != 1) << c.etype << con.text();
    EXPECT_EQ(o.nerr, c.etype != 1 ? 1 : 0);
  }
}

TEST_F(ShellSections, FailedLookUpsOfAnInputCheckAreReportedOnceAndLeaveTheLabels) {
  // An unknown material, laminate or system: the message, the label kept
  // (never used as a position), an empty section.  SHELL1 reports on its
  // first sub-triangle only but looks up again on the others.
  struct Case {
    int32_t mid, lid, mcid;
    const char* text;
    int nerr;
  } cases[] = {{7, 0, 0, "ERROR : SHELL2 element No :      61 refers to unknown MAT* card No :       7", 1},
               {1, 45, 0, "ERROR : SHELL2 element No :      61 refers to unknown layered set No :      45", 0},
               {2, 0, 6, "ERROR : SHELL2 element No :      61 refers to unknown coordinate system No :       6", 1}};
  for (const Case& c : cases) {
    zektest::Console con;
    const Out o = sh2(c.mid, c.lid, c.mcid ? 1 : 0, 0, c.mcid);
    EXPECT_TRUE(zektest::has_line(con.lines(), c.text)) << con.text();
    EXPECT_EQ(o.nerr, c.nerr);
    EXPECT_EQ(o.mid, c.mid);
    EXPECT_EQ(o.lid, c.lid);
    for (double v : w.DSEC) EXPECT_EQ(v, 0.0);
  }
  Sh1Work s;
  const double id[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  COPYR(id, s.V1, 3), COPYR(id + 3, s.V2, 3), COPYR(id + 6, s.V3, 3), COPYR(id, s.RSUB, 9);
  zektest::Console con;
  int nerr = 0;
  for (int isub = 1; isub <= 4; ++isub) {
    double t = 0.1, rho = 0, ge = 0, nsm = 0;
    int32_t mid = 7, mcid = 0, lid = 0;
    int mtype = 0;
    SH1MAT(cid, tc, mat, lami, lamr, lamd, t, 0.0, rho, ge, nsm, mid, mcid, lid, 0, 0.0, 1, 0, mtype, 61, 4, isub, nerr, w,
           s);
    EXPECT_EQ(mid, 7);
  }
  EXPECT_EQ(nerr, 1);
  int said = 0;
  for (const std::string& l : con.lines()) said += l == "ERROR : CSHELL element No :      61 refers to unknown MAT* card No :       7";
  EXPECT_EQ(said, 1) << con.text();
}
