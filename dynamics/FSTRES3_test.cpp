// The membrane, solid and shear-panel frequency items: membrane forces and
// stresses of plane stress, the solid's result-system rotation, and edge
// flows in equilibrium with the mean flow, a singular edge system refused.
#include "dynamics/FSTRES3.h"

#include <gtest/gtest.h>

#include <complex>

#include "common/CONTROL.h"
#include "common/EDIT.h"
#include "common/ELMREC.h"
#include "common/MATMUL.h"
#include "common/MODEL.h"
#include "common/OPNFIL.h"
#include "common/STOP.h"
#include "common/UNITS.h"
#include "dynamics/FRQINIT.h"
#include "dynamics/STRESSF.h"
#include "dynamics/frequency_group_fixture.h"
#include "tests/support/zektest.h"

namespace zek {
namespace {

using C = std::complex<double>;
constexpr double TOL = 1e-10;

TEST(FSTRES3, UniaxialMembraneStressAtAllThreeSurfaces) {
  // Plane stress E, nu, thickness t; the strains of a uniaxial stress S
  // (with a phase) give Nx = S t, Ny = Nxy = 0 and S at every surface.
  const double E = 2.1e5, nu = 0.3, t = 4.0;
  const double k = E * t / (1 - nu * nu);
  const double amem[9] = {k, nu * k, 0, nu * k, k, 0, 0, 0, k * (1 - nu) / 2};
  const C S(120.0, -35.0);
  const C eps[3] = {S / E, -nu * S / E, 0.0};
  for (double th : {t, 0.0}) {
    C item[30] = {};
    membrane_frequency_items(amem, th, eps, item);
    EXPECT_NEAR(std::abs(item[5] - S * t), 0.0, TOL * std::abs(S * t));
    EXPECT_NEAR(std::abs(item[6]), 0.0, TOL * std::abs(S * t));
    for (int s : {16, 19, 22}) {
      const C want = th != 0.0 ? S : C{};
      EXPECT_NEAR(std::abs(item[s - 1] - want), 0.0, TOL * std::abs(S)) << "item " << s << " t " << th;
      EXPECT_NEAR(std::abs(item[s]), 0.0, TOL * std::abs(S)) << "item " << s + 1;
    }
    for (int i : {9, 10, 11, 12, 13, 14, 15, 25, 30}) EXPECT_EQ(item[i - 1], C{}) << "item " << i;
  }
}

TEST(FSTRES3, SolidStressesGoIntoTheResultSystem) {
  // Axes turned 90 degrees about z: x' = y, y' = -x.
  double ts[36] = {};
  auto at = [&](int i, int j) -> double& { return ts[6 * (j - 1) + (i - 1)]; };
  at(1, 2) = at(2, 1) = at(3, 3) = 1.0;
  at(4, 4) = -1.0, at(5, 6) = -1.0, at(6, 5) = 1.0;
  const C s[6] = {C(1, 1), C(2, 0), C(3, -1), C(4, 2), C(5, 0), C(6, 3)};
  C item[30] = {};
  solid_frequency_items(ts, s, item);
  const C want[6] = {s[1], s[0], s[2], -s[3], -s[5], s[4]};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(item[15 + i], want[i]) << "item " << 16 + i;
  EXPECT_EQ(item[14], C{});
  EXPECT_EQ(item[21], C{});
}

TEST(FSTRES3, EdgeFlowsBalanceTheMeanFlow) {
  // An edge system as the generator keeps it: rows 1..3 equilibrium, row 4
  // the area-weighted mean; the flows solve it for (0, 0, 0, t tau).
  const double M[16] = {1.0, 0.0, -1.0, 0.25, 0.5, 1.0, 0.0, 0.25, -1.0, 0.5, 1.0, 0.25, 0.0, -1.0, 0.5, 0.25};
  double lu[16], det = 0.0;
  COPYR(M, lu, 16);
  GAUSSR(lu, nullptr, det, 4, 4, 1, 0);
  ASSERT_NE(det, 0.0);
  const double t = 0.8;
  const C tau(50.0, 20.0);
  C item[30] = {};
  ASSERT_TRUE(shear_frequency_items(lu, t, tau, item));
  EXPECT_EQ(item[7], t * tau);
  for (int r = 0; r < 4; ++r) {
    C s = 0.0;
    for (int k = 0; k < 4; ++k) s += M[4 * k + r] * item[11 + k];
    const C want = r == 3 ? t * tau : C{};
    EXPECT_NEAR(std::abs(s - want), 0.0, TOL * std::abs(t * tau)) << "row " << r + 1;
  }
  EXPECT_EQ(item[17], tau);
  EXPECT_EQ(item[20], tau);
  EXPECT_EQ(item[23], tau);
}

TEST(FSTRES3, ZeroPivotOfTheEdgeSystemIsRefused) {
  double lu[16] = {1.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 0.0, 1.0};
  C item[30] = {};
  EXPECT_FALSE(shear_frequency_items(lu, 1.0, C(3.0, 1.0), item));
  for (int k = 12; k <= 15; ++k) EXPECT_EQ(item[k - 1], C{}) << "item " << k;
  EXPECT_EQ(item[7], C(3.0, 1.0));
  EXPECT_EQ(item[17], C(3.0, 1.0));
}

TEST_F(FrequencyGroup, SingularEdgeFlowsOfARequestedPanelAreReported) {
  // Panel 1 is not asked for and only passes its record on; panel 2 has a
  // zero second pivot.  tau = sum of SM(j) u(j) = 0.5 (1 + ... + 12) = 39.
  double sm[12];
  for (double& x : sm) x = 0.5;
  double good[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}, bad[16] = {};
  bad[0] = bad[10] = bad[15] = 1.0;
  Rec r1, r2;
  RCD05B(r1, sm, 2.0, good);
  RCD05B(r2, sm, 2.0, bad);
  element(1, 5, 12, r1, false);
  element(2, 5, 12, r2, true);
  zektest::Console con;
  run(5, FSTRES5);
  EXPECT_EQ(irow, 2);
  EXPECT_TRUE(zektest::has_line(con.lines(), cat("ERROR : SHEAR element No :", fI(12, 8), " has a singular edge-flow matrix")));
  EXPECT_TRUE(run_failed());
  for (int f = 1; f <= NF; ++f) {
    const cplx tau = f == 1 ? cplx(39.0, 0.0) : cplx(0.0, 39.0);
    EXPECT_EQ(item(2, 8, f), 2.0 * tau);
    EXPECT_EQ(item(2, 18, f), tau);
    for (int j = 12; j <= 15; ++j) EXPECT_EQ(item(2, j, f), cplx{}) << "edge flow " << j;
  }
  // The run goes on to its end, and that end is not a clean one.
  int status = -1;
  try {
    ENDRUN();
  } catch (const RunEnded& e) {
    status = e.status;
  }
  EXPECT_EQ(status, EXIT_ERROR);
}

TEST_F(FrequencyGroup, RecoveryRecordOfAnotherDofCountIsAProgramError) {
  // A MEMB record of 3 grids (9 columns) for an element with 12 DOFs.
  double b[3 * 9] = {}, dm[9] = {};
  Rec r;
  RCD03B(r, 9, b, dm, 1.0);
  element(1, 3, 12, r, true);
  zektest::Console con;
  EXPECT_THROW(run(3, FSTRES3), ProgramStop);
  EXPECT_TRUE(zektest::has_line(con.lines(), "EX_FSTRES3 : Program error"));
}

}  // namespace
}  // namespace zek
