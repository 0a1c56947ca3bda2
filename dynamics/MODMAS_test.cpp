// Modal matrices projected from the element records of a real model: the
// unit modal mass, the eigenvalues on the stiffness diagonal, structural
// damping GE K and a viscous damper; the projection kernel on its own; the
// listing of the matrices and of the modal system.
#include "dynamics/MODMAS.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <string>
#include <vector>

#include "common/AERREC.h"
#include "common/CONTROL.h"
#include "common/EDIT.h"
#include "common/MODEL.h"
#include "common/NWORDS.h"
#include "common/OPNFIL.h"
#include "common/REQUEST.h"
#include "common/UNITS.h"
#include "executive/DRVMOD.h"
#include "model/DRVSET.h"
#include "solve/NODRES.h"
#include "tests/support/deckgen.h"
#include "tests/support/testdeck.h"
#include "tests/support/zektest.h"

namespace zek {
namespace {

using zektest::card;
using zektest::find_line;

// T starts at 1 instead of 0, which shows both that the kernel adds to its target and that entries
// outside the leading nm x nm block stay as they were. The unsymmetric matrix would expose
// exchanged rows and columns.
TEST(MODPRJ, MatchesTheDenseProductOverTheElementEquations) {
  // Three modes over four equations; the element's DOFs on equations 3, none
  // and 1 (written negative), its matrix not symmetric.
  const int32_t neq = 4, lambda = 3, n = 3;
  // Stored by columns of four: the first mode is {1, 2, -1, 0.5}.
  const double phi[12] = {1, 2, -1, 0.5, 0.3, -2, 4, 1, 2, 0, 1, -3};
  const int32_t lm[3] = {3, 0, -1};
  double emat[EMATLD * 3] = {};
  const double e[3][3] = {{2, -1, 0.5}, {7, 3, 9}, {1.5, 8, -4}};  // e[i][j]: row i, column j
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) emat[i + EMATLD * j] = e[i][j];
  // With nm = 2 the third row and column of T must remain 1.
  for (int32_t nm : {3, 2}) {
    SCOPED_TRACE(nm);
    std::vector<double> T(lambda * lambda, 1.0);
    double w[3];
    MODPRJ(phi, T.data(), lm, emat, w, lambda, neq, nm, n);
    for (int a = 0; a < lambda; ++a)
      for (int b = 0; b < lambda; ++b) {
        // For a = b = 0 the mode has -1 at equation 3 and 1 at equation 1, so the four active
        // terms are 2 - 0.5 - 1.5 - 4 = -4 and the expected entry is 1 - 4 = -3.
        double want = 1.0;
        if (a < nm && b < nm)
          for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
              if (lm[i] != 0 && lm[j] != 0)
                want += phi[neq * b + std::abs(lm[i]) - 1] * e[i][j] * phi[neq * a + std::abs(lm[j]) - 1];
        EXPECT_NEAR(T[b + lambda * a], want, 1e-12) << a << " " << b;
      }
  }
}

class StripProjection : public zektest::RunDir {};

// The two strips differ only in nscorr and in their matrix values, so a contribution sent to the
// wrong block changes a checked number.
TEST_F(StripProjection, CorrectedMatricesGoToTheNonStationaryParts) {
  const int32_t neq = 4, L = 2;
  const double phi[8] = {1, 2, 3, 4, -1, 0.5, 2, -3};
  ASSERT_TRUE(UOPEN(UNIT_STRIPS, scratch_name(UNIT_STRIPS), UKind::DIR, UStat::NEW, 1300));
  StripRec s[2];
  for (int k = 0; k < 2; ++k) {
    s[k].n = 2;
    // The negative equation number checks that its sign is dropped: the expected values below use
    // equations 2 and 4.
    s[k].lm[0] = 2, s[k].lm[1] = -4;
    s[k].nscorr = k == 0 ? 1 : 2;
    for (int i = 0; i < 4; ++i) {
      s[k].aek1[i] = 1 + i + 10 * k, s[k].aek2[i] = 2 * i - 3 + k, s[k].aeb1[i] = 0.5 * i + k,
      s[k].aeb2[i] = 7 - i - k;
    }
    STRPWR(k + 1, s[k]);
  }
  // MODAER takes its record count and mode count from shared state. LMODES 0 selects both modes;
  // the record count is reset afterwards so that it does not reach other tests.
  MOD.NSTREC = 2;
  CTL.LMODES = 0;
  // Cleared here because the projection only adds.
  std::vector<double> A2(2 * L * L, 0.0), A4(2 * L * L, 0.0);
  MODAER(phi, A2.data(), A4.data(), L, neq);
  UCLOSE(UNIT_STRIPS);
  MOD.NSTREC = 0;
  // Phi_b' E Phi_a over equations 2 and 4 for a strip matrix.
  auto proj = [&](const double* e, int a, int b) {
    // Strip matrices are stored by columns of two. For a = b = 0 the modes give 2 and 4, and the
    // first strip's aek1 = {1, 2, 3, 4} yields 4 + 16 + 24 + 64 = 108.
    const int eq[2] = {2, 4};
    double v = 0.0;
    for (int i = 0; i < 2; ++i)
      for (int j = 0; j < 2; ++j) v += phi[neq * b + eq[i] - 1] * e[i + 2 * j] * phi[neq * a + eq[j] - 1];
    return v;
  };
  for (int a = 0; a < L; ++a)
    for (int b = 0; b < L; ++b) {
      const int at = b + L * a, st = at + L * L;
      // Only the first strip, with nscorr 1, reaches the first block.
      EXPECT_NEAR(A2[at], proj(s[0].aeb1, a, b), 1e-12);
      EXPECT_NEAR(A4[at], proj(s[0].aek1, a, b), 1e-12);
      // The second block collects three terms: both matrices of the second strip and the second
      // matrix of the first.
      EXPECT_NEAR(A2[st], proj(s[1].aeb1, a, b) + proj(s[0].aeb2, a, b) + proj(s[1].aeb2, a, b), 1e-12);
      EXPECT_NEAR(A4[st], proj(s[1].aek1, a, b) + proj(s[0].aek2, a, b) + proj(s[1].aek2, a, b), 1e-12);
    }
}

// A steel cantilever of ten BEAM elements (GE 0.02) along x with a viscous
// damper CE = 3 from its tip in y to a held grid.
std::string damped_cantilever() {
  std::string s = card({"GRID", "1", "", "0.", "0.", "0.", "", "123456"});
  // Grids 2 to 11 stand at x = 100 to 1000, so grid 11 is the free tip and lies 100 below the held
  // grid 12 in y.
  for (int g = 2; g <= 11; ++g) s += card({"GRID", std::to_string(g), "", fF(100.0 * (g - 1), 8, 1), "0.", "0."});
  s += card({"GRID", "12", "", "1000.", "100.", "0.", "", "123456"});
  for (int e = 1; e <= 10; ++e)
    s += card({"CBEAM", std::to_string(e), "1", std::to_string(e), std::to_string(e + 1), "0.", "0.", "1."});
  return s + card({"PBEAM", "1", "1", "100.", "", "", "2000.", "1000.", "1000."}) +
         card({"MAT1", "1", "2.1E5", "", "0.3", "7.85E-9", "", "", "0.02"}) + card({"CVISC", "20", "2", "11", "12"}) +
         card({"PVISC", "2", "3.", "0."});
}

class ModalMatrices : public zektest::RunDir {};

// The model is set up and solved inside the run's hook, where the projections and listings are
// also made. Results leave the hook through captured variables and are compared after the run,
// once the listing can be read.
TEST_F(ModalMatrices, ProjectionsOfAModelAndTheirListing) {
  const int32_t L = 4;
  std::vector<double> phi, lam, M, B2, B3, K, zero;
  int32_t neq = 0, tip = 0;
  bool gone[3] = {};
  int kgrp = 0;
  // Clears print requests left by earlier tests; the check that [B3HH] is absent depends on it.
  REQ = ReqData{};
  zektest::DeckOpts o;
  o.after = [&] {
    DRVSET(WORKARR(), MAXWRD_STD);
    DRVMOD(WORKARR(), MAXWRD_STD);
    neq = MOD.NEQ;
    ASSERT_EQ(CTL.LAMBDA, L);
    phi.assign(static_cast<size_t>(neq) * L, 0.0);
    UREWIND(UNIT_MODES);
    RecIn in;
    for (int m = 0; m < L; ++m) {
      ASSERT_TRUE(SEQRD(UNIT_MODES, in));
      // The record starts with a signed root, and s * |s| squares it while keeping the sign: -3
      // would give -9. The next value is read only to step over it.
      const double s = in.r();
      in.r();
      lam.push_back(s * std::fabs(s));
      in.R(phi.data() + static_cast<size_t>(neq) * m, neq);
    }
    std::vector<int32_t> id(6 * MOD.NUMNP), ielem(10 * MOD.NTOT);
    load_equation_numbers(id.data());
    // Six entries per grid: the eleventh grid starts at 60, and its second component is entry 61.
    tip = std::abs(id[6 * 10 + 1]);  // grid 11, y
    load_element_table(ielem.data());
    M.assign(L * L, 0.0);
    B2 = B3 = K = zero = M;
    // Each call deletes the scratch file it reads, so the file checks have to follow all three.
    MODMAS(phi.data(), M.data(), ielem.data(), L, neq);
    MODVIS(phi.data(), B2.data(), B3.data(), ielem.data(), L, neq);
    MODSTF(phi.data(), K.data(), ielem.data(), L, neq);
    kgrp = MOD.KGRP;
    gone[0] = !FEXIST(scratch_name(UNIT_MASS));
    gone[1] = !FEXIST(scratch_name(UNIT_DAMP));
    gone[2] = !FEXIST(scratch_name(UNIT_STIFF));
    // Rows 2..9 (cut to 4) of the mass, columns 1..2; the stiffness whole.
    REQ.SYSPRT(1, 1) = 2, REQ.SYSPRT(2, 1) = 9, REQ.SYSPRT(3, 1) = -1, REQ.SYSPRT(4, 1) = 2;
    REQ.SYSPRT(1, 8) = 1, REQ.SYSPRT(2, 8) = L, REQ.SYSPRT(3, 8) = 1, REQ.SYSPRT(4, 8) = L;
    std::vector<double> aero(2 * L * L, 0.0);
    MODPRT(M.data(), aero.data(), B2.data(), zero.data(), B3.data(), zero.data(), aero.data(), K.data(), nullptr,
           nullptr, nullptr, L, 0.0, 1);
    // Rows 3 to 7 are requested although only four modes exist, so rows 3 and 4 should appear.
    REQ.SYSPRT(1, 9) = 3, REQ.SYSPRT(2, 9) = 7;
    const std::complex<double> z[L] = {{1, 2}, {3, 4}, {5, 6}, {7, 8}};
    MODPRT(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, z, z, z, L, 12.5, 2);
  };
  const auto r = zektest::rundeck(zektest::deck("SOLUTION 6\nLAMBDA 4\n", damped_cantilever()), o);
  // A failed ASSERT inside the hook leaves only the hook. This check stops the test before it
  // indexes results that were not filled.
  ASSERT_EQ(lam.size(), static_cast<size_t>(L));
  for (int a = 0; a < L; ++a)
    for (int b = 0; b < L; ++b) {
      SCOPED_TRACE(testing::Message() << a << " " << b);
      // Modes normalised to unit mass make M the identity and K the diagonal of eigenvalues.
      // Structural damping is then the material's 0.02 times K. Stiffness tolerances scale with
      // the last eigenvalue.
      const double d = a == b ? 1.0 : 0.0, s = lam[a];
      EXPECT_NEAR(M[b + L * a], d, 1e-8);
      EXPECT_NEAR(K[b + L * a], d * s, 1e-8 * lam[L - 1]);
      EXPECT_NEAR(B3[b + L * a], 0.02 * d * s, 1e-8 * lam[L - 1]);
      // The damper's other end is held and has no equation, leaving one active term: its constant
      // times the tip's y value in both modes.
      EXPECT_NEAR(B2[b + L * a], 3.0 * phi[neq * a + tip - 1] * phi[neq * b + tip - 1], 1e-10);
    }
  EXPECT_TRUE(gone[0] && gone[1] && gone[2]);
  EXPECT_EQ(kgrp, 13);  // the damper is the last element of the table
  const auto& l = r.lst;
  const int m = find_line(l, "[M1HH] MODAL MASS MATRIX");
  ASSERT_GE(m, 0);
  EXPECT_EQ(l[m], " [M1HH] MODAL MASS MATRIX");
  EXPECT_EQ(l[m + 1], cat(fX(1), std::string(24, '-')));
  EXPECT_EQ(l[m + 3], cat("  ROW", fI(1, 12), fI(2, 12)));
  // Title, dashes, blank, column heads and blank precede the values, so m + 5 is the first
  // requested row, 2. M[1] and M[1 + L] are its columns 1 and 2.
  EXPECT_EQ(l[m + 5], cat(fI(2, 5), fPE(M[1], 12, 3), fPE(M[1 + L], 12, 3)));
  EXPECT_EQ(l[m + 7].substr(0, 5), fI(4, 5));
  EXPECT_EQ(find_line(l, "[B3HH]"), -1);
  const int k = find_line(l, "[K4HH] MODAL STRUCTURAL STIFFNESS");
  ASSERT_GE(k, 0);
  EXPECT_EQ(l[k + 3], cat("  ROW", fI(1, 12), fI(2, 12), fI(3, 12), fI(4, 12)));
  // The stiffness starts at row 1, so three lines further is row 4; stepping the index by L walks
  // along its columns.
  EXPECT_EQ(l[k + 5 + 3], cat(fI(4, 5), fPE(K[3], 12, 3), fPE(K[3 + L], 12, 3), fPE(K[3 + 2 * L], 12, 3),
                              fPE(K[3 + 3 * L], 12, 3)));
  const int s = find_line(l, "MODAL SYSTEM, OMEGA =");
  ASSERT_GE(s, 0);
  EXPECT_EQ(l[s], cat(" MODAL SYSTEM, OMEGA = ", fPE(12.5, 13, 4), " [Hz]"));
  EXPECT_EQ(l[s + 3], cat("  ROW", fX(9), "DIAG(R/I)", fX(16), "LOAD(R/I)", fX(16), "DISP(R/I)"));
  // All three vectors were passed as z, so row 3 repeats its third entry, 5 + 6i, under each
  // heading.
  const std::string p3 = cat(fPE(5, 12, 3), fPE(6, 12, 3));
  EXPECT_EQ(l[s + 5], cat(fI(3, 5), p3, " ", p3, " ", p3));
  EXPECT_EQ(l[s + 6].substr(0, 5), fI(4, 5));
  EXPECT_NE(l[s + 7].substr(0, 5), fI(5, 5));  // rows cut to the modes
}

}  // namespace
}  // namespace zek
