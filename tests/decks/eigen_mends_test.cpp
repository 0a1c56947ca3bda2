// Eigen solutions that must list every eigenvalue below their last one:
// the exact double modes of a square plate, a buckling multiplier shared
// by several torsion modes, and a buckling case whose loads only stretch
// the structure.  Checked against closed forms and against a dense
// solution of the stiffness and second matrix that the run itself wrote.
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "common/CONTROL.h"
#include "common/EDIT.h"
#include "tests/support/deckgen.h"
#include "tests/support/eigen_runs.h"
#include "tests/support/zektest.h"

namespace {

using namespace zek;
using zektest::find_line;

constexpr double PI = std::numbers::pi;

class EigenMends : public zektest::RunDir {};

TEST_F(EigenMends, SquarePlateListsBothModesOfEveryPair) {
  // A simply supported QUAD4 plate of 8 x 8 (370 equations) or 4 x 4
  // squares: (1,2)/(2,1) and (1,3)/(3,1) are exact pairs, 2-3 and 8-9 of
  // the list.  The vector of ones reaches each pair once; the second of
  // 8-9 used to be missed with ten modes asked for, and modes 9 and 10
  // came out wrong.  On the 4 x 4 plate the modes converged after the
  // first restart must be kept for the next one.
  const double a = 1000.0, t = 10.0, E = 2.1e5, nu = 0.3, rho = 7.85e-9;
  const double D = E * t * t * t / (12 * (1 - nu * nu)), root = std::sqrt(D / (rho * t));
  auto f_mn = [&](int m, int n) { return PI / 2 * (m * m + n * n) / (a * a) * root; };
  struct Case {
    const char* control;
    int n;       // squares along a side
    int lambda;
    int below;   // modes below the shift
  };
  const Case cases[] = {{"LAMBDA 10\n", 8, 10, 0},
                        {"LAMBDA 8\n", 8, 8, 0},  // the list ends on the first of a pair
                        {"LAMBDA 9\nSHIFT 90.\n", 8, 9, 1},
                        {"LAMBDA 9\n", 4, 9, 0}};
  for (const Case& k : cases) {
    SCOPED_TRACE(cat(k.control, fI(k.n, 2)));
    const zektest::ModeRun m = zektest::modes_run(k.control, zektest::plate_pressure_bulk(k.n, a, t));
    EXPECT_EQ(m.r.status, 0);
    EXPECT_EQ(find_line(m.r.lst, "not confirmed"), -1);
    ASSERT_EQ(m.negpiv, k.below);
    ASSERT_EQ(m.lam.size(), static_cast<size_t>(k.lambda));
    // The stiffness file holds K + SHIFT M.
    std::vector<double> K = m.K;
    for (size_t i = 0; i < K.size(); ++i) K[i] -= CTL.SHIFT * m.M[i];
    const auto ex = zektest::dense_pencil_eigenvalues(K, m.M, m.neq);
    ASSERT_GE(ex.size(), 11u);
    EXPECT_NEAR(ex[1], ex[2], 1e-9 * ex[1]);
    EXPECT_NEAR(ex[7], ex[8], 1e-9 * ex[7]);
    for (int i = 0; i < k.lambda; ++i) EXPECT_NEAR(m.lam[i], ex[k.below + i], 1e-8 * ex[k.below + i]) << i + 1;
    if (k.below == 0 && k.n == 8) {
      // The mesh is stiff by 0.4 % in the first mode, 3.5 % in the pair.
      const double f1 = std::sqrt(m.lam[0]) / (2 * PI), f12 = std::sqrt(m.lam[1]) / (2 * PI);
      EXPECT_NEAR(f1, f_mn(1, 1), 0.01 * f_mn(1, 1));
      EXPECT_NEAR(f12, f_mn(1, 2), 0.05 * f_mn(1, 2));
    }
  }
}

TEST_F(EigenMends, BucklingMultiplierSharedByTorsionModes) {
  // The column of torsioncol.dat: sixteen bending multipliers, then one
  // torsional multiplier four times.  A list that reaches it holds as many
  // copies as it has room for, confirmed, with a clean end; one that asks
  // for more than there are says how many lie above the shift.
  const double E = 2.1e5, G = E / 2.6, J = 3000.0, A = 100.0, Ip = 3000.0, P = 1000.0, L = 1000.0;
  const double torsion = G * J * A / (P * Ip), euler = PI * PI * E * 1000.0 / (L * L * P);
  struct Case {
    int lambda, listed;
  };
  for (const Case k : {Case{17, 17}, Case{18, 18}, Case{20, 20}, Case{22, 20}}) {
    SCOPED_TRACE(k.lambda);
    const auto r = run_deck("C.DAT", zektest::fixture_deck("torsioncol.dat", {{"LAMBDA 20", "LAMBDA " + std::to_string(k.lambda)}}));
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(find_line(r.lst, "WARNING"), -1);
    const auto lam = zektest::buckling_multipliers(r.lst, 1);
    ASSERT_EQ(lam.size(), static_cast<size_t>(k.listed));
    EXPECT_NEAR(lam[0], euler, 0.002 * euler);
    for (int i = 16; i < k.listed; ++i) EXPECT_NEAR(lam[i], torsion, 1e-5 * torsion) << i + 1;
    int32_t n = 0, n2 = 0;
    const auto K = zektest::global_matrix("GSTIFF.BIN", n), B = zektest::global_matrix("GMASS.BIN", n2);
    const auto ex = zektest::dense_pencil_eigenvalues(K, B, n);
    ASSERT_EQ(ex.size(), 20u);  // no negative multiplier, four axial directions at infinity
    for (int i = 0; i < k.listed; ++i) EXPECT_NEAR(lam[i], ex[i], 1e-5 * ex[i]) << i + 1;
    const std::string only = cat("ONLY", fI(20, 8), " BUCKLING LOAD MULTIPLIERS ABOVE", fPE(0.0, 12, 4));
    EXPECT_EQ(find_line(r.lst, only) >= 0, k.listed < k.lambda);
    EXPECT_EQ(find_line(r.con, only) >= 0, k.listed < k.lambda);
  }
}

TEST_F(EigenMends, TensionOnlyCaseHasNoMultiplierAboveTheShift) {
  // The column pulled instead of pushed: every multiplier is negative (the
  // reversed load buckles it).  Above a shift of 0 or 3 there is none: the
  // table says so and the run ends clean.  A negative shift would need the
  // form for an indefinite factor, which takes a positive second matrix:
  // the run ends on an error instead of listing the values of another
  // problem.
  struct Case {
    const char* shift;
    int status;
    const char* text;
  };
  const Case cases[] = {
      {"", 0, "NO BUCKLING LOAD MULTIPLIER ABOVE  0.0000E+00"},
      {"SHIFT 3.\n", 0, "NO BUCKLING LOAD MULTIPLIER ABOVE  3.0000E+00"},
      {"SHIFT -3.\n", 1, "ERROR : Matrix B of the eigenproblem has"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.shift);
    const auto r = run_deck("T.DAT", zektest::fixture_deck("torsioncol.dat", {{"LAMBDA 20\n", cat("LAMBDA 4\n", k.shift)},
                                                                              {"-1.     0.      0.", "1.      0.      0."}}));
    EXPECT_EQ(r.status, k.status);
    EXPECT_GE(find_line(r.lst, k.text), 0);
    EXPECT_GE(find_line(r.con, k.text), 0);
    EXPECT_EQ(find_line(r.lst, "WARNING"), -1);
    EXPECT_TRUE(zektest::buckling_multipliers(r.lst, 1).empty());
    if (k.status == 0) {
      EXPECT_EQ(find_line(r.lst, "THERE ARE"), -1);
      const int h = find_line(r.lst, "BUCKLING LOAD MULTIPLIERS - L.case :       1");
      ASSERT_GE(h, 0);
      EXPECT_EQ(r.lst[h + 7], cat(fX(12), k.text));
    }
    if (k.shift[0] == '\0') {
      int32_t n = 0, n2 = 0;
      const auto K = zektest::global_matrix("GSTIFF.BIN", n), B = zektest::global_matrix("GMASS.BIN", n2);
      const auto ex = zektest::dense_pencil_eigenvalues(K, B, n);
      ASSERT_FALSE(ex.empty());
      EXPECT_LT(ex.back(), 0.0);
      // The reversed load's first multiplier is Euler's.
      const double euler = PI * PI * 2.1e5 * 1000.0 / (1000.0 * 1000.0 * 1000.0);
      EXPECT_NEAR(ex.back(), -euler, 0.002 * euler);
    }
  }
}

}  // namespace
