// BEAM and BAR through the model setup of a deck: the grids, materials and
// line-load sets as the setup modules leave them, the generators through
// the element dispatch, the records after the equation numbering.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "common/BEAMREC.h"
#include "common/ELMREC.h"
#include "common/MASSCG.h"
#include "common/MATMUL.h"
#include "common/STOP.h"
#include "common/UNITS.h"
#include "tests/support/testdeck.h"

using namespace zek;
using namespace zektest;

namespace {

constexpr double E = 200000.0, EI = 200000.0 * 10000.0, L = 1000.0, P = 10.0, q = 2.0;

using LineSet = SetupRun;

// A deck through the model setup, the checks before the end of the run.
LineSet setup(int sol, const std::string& bulk, const std::function<void()>& check = {}) {
  return setupdeck(sol, bulk, check);
}

// A beam cantilever 1-2 along X and a bar cantilever 11-12 whose axial
// offsets leave a flexible length L; grid 12 in a system whose x' is basic
// X, y' basic -Z and z' basic Y.  Both carry set 7: uniform q along basic Y
// in case 1, a unit element-y load in case 2.
std::string model() {
  return card({"GRID", "1", "", "0.", "0.", "0."}) + card({"GRID", "2", "", "1000.", "0.", "0."}) +
         card({"GRID", "3", "", "0.", "100.", "0."}) + card({"GRID", "11", "", "0.", "0.", "500."}) +
         card({"GRID", "12", "", "1200.", "0.", "500.", "5"}) +
         card({"CORD2R", "5", "0", "0.", "0.", "0.", "0.", "1.", "0."}) + card({"+", "1.", "0.", "0."}) +
         card({"MAT1", "1", "200000.", "80000.", "", "7.85-9"}) +
         card({"PBEAM", "1", "1", "100.", "", "", "5000.", "10000.", "10000."}) +
         card({"CBEAM", "1", "1", "1", "2", "0.", "1.", "0.", "7"}) +
         card({"PBAR", "2", "1", "100.", "10000.", "10000.", "5000."}) +
         card({"CBAR", "2", "2", "11", "12", "0.", "1.", "0.", "7"}) + card({"+", "", "", "100.", "0.", "0.", "-100.", "0.", "0."}) +
         card({"QLOAD1", "1", "7", "1", "3", "2."}) + card({"QLOAD2", "2", "7", "1", "0.", "0.", "1.", "1."});
}

class LineDeck : public RunDir {};

TEST_F(LineDeck, Sol7RecordsOfABeamAndABar) {
  const LineSet r = setup(7, model(), [] {
    int32_t ie[20];
    ASSERT_TRUE(read_element_table(ie, 2));
    ASSERT_EQ(element_word(ie, 1, IE_REC1), 1);
    ASSERT_EQ(element_word(ie, 2, IE_REC1), 2);
    // Tip deflections from the stiffness records, the first grid held.
    auto tip = [](int rec, int comp) {
      double p[78], k[144];
      EXPECT_TRUE(read_stiffness_record(rec, 12, p));
      unpack_symmetric(p, 12, k, 12);
      double a[36], b[6] = {};
      for (int j = 0; j < 6; ++j)
        for (int i = 0; i < 6; ++i) a[6 * j + i] = k[12 * (6 + j) + 6 + i];
      b[comp - 1] = P;
      double det = 0;
      GAUSSR(a, b, det, 6, 6, 1, 1);
      return b[comp - 1];
    };
    EXPECT_NEAR(tip(1, 2), P * L * L * L / (3 * EI), 1e-9);
    // The bar: the load reaches the flexible end with the moment of the
    // 100 arm, and the end's turn adds to the grid's deflection.
    const double m = 100 * P, db = P * L * L * L / (3 * EI) + m * L * L / (2 * EI);
    const double tb = P * L * L / (2 * EI) + m * L / EI;
    EXPECT_NEAR(tip(2, 3), db + 100 * tb, 1e-9);

    // Element loads of both elements, cases 1 and 2.
    UREWIND(7);
    RecIn in;
    ASSERT_TRUE(SEQRD(7, in));
    ASSERT_EQ(MOD.LCASES, 2);
    double f[2][24], g[2][2];
    for (int e = 0; e < 2; ++e) {
      ASSERT_TRUE(SEQRD(7, in));
      int32_t k1 = 0, k2 = 0, grid[6];
      int ng = 0;
      ASSERT_TRUE(parse_element_load(in, 2, k1, k2, ng, f[e], g[e], grid));
      EXPECT_EQ(k1, e + 1);
    }
    EXPECT_NEAR(f[0][1], q * L / 2, 1e-9);
    EXPECT_NEAR(f[0][5], q * L * L / 12, 1e-6);
    EXPECT_NEAR(f[0][11], -q * L * L / 12, 1e-6);
    EXPECT_NEAR(f[0][12 + 7], L / 2, 1e-9);
    EXPECT_NEAR(g[0][0], q, 1e-12);
    EXPECT_NEAR(f[1][1], q * L / 2, 1e-9);
    EXPECT_NEAR(f[1][5], q * L * L / 12 + 100 * q * L / 2, 1e-6);
    EXPECT_NEAR(f[1][11], -q * L * L / 12 - 100 * q * L / 2, 1e-6);

    // Recovery and buckling records in generation order.
    UREWIND(UNIT_RECOVER);
    UREWIND(UNIT_BUCKLE);
    BeamRcv br;
    double fef[24];
    ASSERT_TRUE(read_beam_recovery(br, fef, 2));
    EXPECT_EQ(br.EID, 1);
    for (int k = 0; k < 24; ++k) EXPECT_EQ(fef[k], f[0][k]);
    BarRcv ar;
    ASSERT_TRUE(read_bar_recovery(ar, fef, 2));
    EXPECT_EQ(ar.EID, 2);
    EXPECT_NEAR(ar.SEC[0], L, 1e-9);
    EXPECT_NEAR(ar.SEC[1], 1200.0, 1e-9);
    BeamBck bb;
    BarBck bk;
    EXPECT_TRUE(read_beam_buckling(bb));
    EXPECT_TRUE(read_bar_buckling(bk));
    EXPECT_NEAR(MAS.MASTOT[1] + MAS.MASTOT[2], 2 * 7.85e-9 * 100 * L, 1e-12);
  });
  EXPECT_TRUE(r.checked);
  EXPECT_EQ(r.status, EXIT_NORMAL);
}

// An input error ends a static run at the element; an input check reports
// every error and sets the model up without the rejected elements.
TEST_F(LineDeck, InputErrorsInAndOutOfTheCheckRun) {
  std::string bulk = model();
  bulk += card({"CBEAM", "3", "9", "1", "2", "0.", "1.", "0."}) +
          card({"CBAR", "4", "2", "11", "12", "1.", "0.", "0."});
  const LineSet run1 = setup(1, bulk);
  EXPECT_EQ(run1.status, EXIT_ERROR);
  EXPECT_FALSE(run1.checked);
  EXPECT_TRUE(has_line(run1.lst, "ERROR : BEAM element No :       3 containts unknown PBEAM card No :       9"));
  const LineSet run0 = setup(0, bulk, [] {
    int32_t ie[40];
    ASSERT_TRUE(read_element_table(ie, 4));
    // Rows: BEAM 1 and 3, then BAR 2 and 4; the rejected ones hold an
    // empty range.
    EXPECT_EQ(element_word(ie, 1, IE_REC1), 1);
    EXPECT_EQ(element_word(ie, 2, IE_REC1), 2);
    EXPECT_EQ(element_word(ie, 2, IE_REC2), 1);
    EXPECT_EQ(element_word(ie, 3, IE_REC1), 2);
    EXPECT_EQ(element_word(ie, 3, IE_REC2), 2);
    EXPECT_EQ(element_word(ie, 4, IE_REC1), 3);
    EXPECT_EQ(element_word(ie, 4, IE_REC2), 2);
  });
  EXPECT_TRUE(run0.checked);
  EXPECT_TRUE(has_line(run0.con, "ERROR : BEAM element No :       3 containts unknown PBEAM card No :       9"));
  EXPECT_TRUE(has_line(run0.con, "ERROR : Unregular BAR element No :       4 orientation."));
}

}  // namespace
