// VISC element: the damping matrix along the line of its grids, the
// records it writes, its property cards, listing and input errors.
#include "common/ELMREC.h"
#include "common/MATMUL.h"
#include "common/STOP.h"
#include "common/UNITS.h"
#include "elements/line/GEN13.h"
#include "tests/support/testdeck.h"
#include "tests/support/elemtest.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>


using namespace zek;
using namespace zektest;

TEST(ViscMatrix, DamperAlongXCouplesAxialAndTwistOnly) {
  const double t[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  const double xa[3] = {0, 0, 0}, xb[3] = {7, 0, 0};
  RodGeo geo;
  ASSERT_TRUE(rod_geometry(xa, xb, t, t, geo));
  double cv[144], r[24];
  visc_matrices(geo, 3.0, 5.0, cv, r);
  double want[144] = {};
  // Takes 1-based row and column and finds the entry in column storage: w(1, 7) is want[72].
  auto w = [&want](int i, int j) -> double& { return want[12 * (j - 1) + i - 1]; };
  w(1, 1) = w(7, 7) = 3.0;
  w(1, 7) = w(7, 1) = -3.0;
  w(4, 4) = w(10, 10) = 5.0;
  w(4, 10) = w(10, 4) = -5.0;
  // The ends are 7 apart, so a stray division by the length would show up here as 3 / 7 instead of
  // 3.
  for (int k = 0; k < 144; ++k) EXPECT_NEAR(cv[k], want[k], 1e-15) << k;  // the length does not enter
  for (int j = 1; j <= 12; ++j) {
    EXPECT_NEAR(r[2 * (j - 1)], j == 1 ? -3.0 : j == 7 ? 3.0 : 0.0, 1e-15) << j;
    EXPECT_NEAR(r[2 * (j - 1) + 1], j == 4 ? -5.0 : j == 10 ? 5.0 : 0.0, 1e-15) << j;
  }
}

TEST(ViscMatrix, SkewDamperInTurnedGridSystems) {
  // Grid 2 moves with velocity v relative to grid 1 and spins with w;
  // the damper resists the parts along e only.
  const double xa[3] = {1, 2, 3}, xb[3] = {4, -2, 15};
  // The ends differ by (3, -4, 12), whose length is exactly 13.
  const double e[3] = {3 / 13.0, -4 / 13.0, 12 / 13.0};
  double ta[9], tb[9];
  // The two grids turn about different axes by different angles, so a matrix that used one grid's
  // system for both ends would fail.
  axis_rotation(0, 0, 1, 30, ta);
  axis_rotation(1, 1, 1, 50, tb);
  RodGeo geo;
  ASSERT_TRUE(rod_geometry(xa, xb, ta, tb, geo));
  const double ce = 2.5, cr = 0.75;
  double cv[144], r[24];
  visc_matrices(geo, ce, cr, cv, r);
  const double vb[3] = {0.3, -1.1, 0.4}, wb[3] = {-0.2, 0.5, 0.9};  // basic velocities of grid 2
  double u[12] = {};
  for (int j = 0; j < 3; ++j) {
    // The columns of tb are grid 2's axes in basic components, so a dot product with a column
    // gives the velocity along that axis. Grid 1's six entries stay zero, which makes these the
    // relative velocities as well.
    u[6 + j] = DOTP(tb + 3 * j, vb, 3);  // in grid 2's system
    u[9 + j] = DOTP(tb + 3 * j, wb, 3);
  }
  double f[12];
  MATVEC(cv, u, f, 12, 12);
  // With these numbers e.vb = 10.1 / 13, so fa = 2.5 * 0.7769 = 1.942, and e.wb = 8.2 / 13, so ma
  // = 0.75 * 0.6308 = 0.473.
  const double fa = ce * DOTP(e, vb, 3), ma = cr * DOTP(e, wb, 3);
  for (int j = 0; j < 3; ++j) {
    // The forces at the two ends are equal and opposite in the basic system. They are compared in
    // their own grid's axes, hence ta for the first six and tb for the rest.
    EXPECT_NEAR(f[j], -fa * DOTP(ta + 3 * j, e, 3), 1e-12);
    EXPECT_NEAR(f[3 + j], -ma * DOTP(ta + 3 * j, e, 3), 1e-12);
    EXPECT_NEAR(f[6 + j], fa * DOTP(tb + 3 * j, e, 3), 1e-12);
    EXPECT_NEAR(f[9 + j], ma * DOTP(tb + 3 * j, e, 3), 1e-12);
  }
  double axial = 0, moment = 0;
  for (int j = 0; j < 12; ++j) {
    // r has two rows stored by columns, so the force row sits at even places and the moment row at
    // odd ones.
    axial += r[2 * j] * u[j];
    moment += r[2 * j + 1] * u[j];
  }
  EXPECT_NEAR(axial, fa, 1e-12);
  EXPECT_NEAR(moment, ma, 1e-12);
  for (int j = 0; j < 12; ++j)
    for (int i = 0; i < 12; ++i) EXPECT_NEAR(cv[12 * j + i], cv[12 * i + j], 1e-14);
}

namespace {

// Grid 2 lies 10 away from grid 1, which gives the axis (0, 0.6, 0.8) in round numbers. Grid 3
// repeats grid 2's place on purpose: the coincident-grids case needs two known grids at one point.
std::string grids() {
  return card({"GRID", "1", "", "0.", "0.", "0."}) + card({"GRID", "2", "", "0.", "6.", "8."}) +
         card({"GRID", "3", "", "0.", "6.", "8."});
}

// Properties 4 (CE 2, CR 3) and 9 (CE 5, CR 7) on one card; 6 alone on another.
std::string props() { return card({"PVISC", "4", "2.", "3.", "", "9", "5.", "7."}) + card({"PVISC", "6", "1.", "1."}); }

}  // namespace

class ViscDeck : public RunDir {};

// The element names property 9, which sits in the second half of its card. Reading the first half
// by mistake would give coefficients 2 and 3 instead of 5 and 7.
TEST_F(ViscDeck, RecordsInFrequencyResponseFromTheSecondPropertyOfACard) {
  const SetupRun r = setupdeck(6, grids() + props() + card({"CVISC", "11", "9", "1", "2"}), [&] {
    int n = 0;
    int32_t l1[24], l2[24];
    ASSERT_TRUE(read_dof_record(1, MAXDOF, n, l1, l2));
    ASSERT_EQ(n, 12);
    for (int k = 0; k < 12; ++k) EXPECT_EQ(l2[k], k + 1);
    double k[78], m[78], d[78];
    int32_t map[24];
    ASSERT_TRUE(read_stiffness_record(1, 12, k, map));
    ASSERT_TRUE(read_mass_record(1, 12, m));
    // Stiffness and mass records must exist in this solution although the element contributes
    // zeros to both.
    for (int q = 0; q < 78; ++q) {
      EXPECT_EQ(k[q], 0.0);
      EXPECT_EQ(m[q], 0.0);
    }
    EXPECT_EQ(map[22], 2);
    EXPECT_EQ(map[23], 6);
    // Along e = (0, 0.6, 0.8): CE e e' and CR e e' with the end signs.
    const double e[3] = {0, 0.6, 0.8};
    ASSERT_TRUE(read_damping_record(1, 12, d));
    for (int i = 1; i <= 12; ++i)
      for (int j = i; j <= 12; ++j) {
        const int bi = (i - 1) / 3, bj = (j - 1) / 3;  // blocks: trans 1, rot 1, trans 2, rot 2
        double want = 0.0;
        // Translations couple with translations and rotations with rotations, so blocks of unlike
        // kind stay zero. Entry (2, 3) is 5 * 0.6 * 0.8 = 2.4, entry (2, 9) at the other end is
        // -2.4, and the rotational entry (5, 6) is 7 * 0.48 = 3.36.
        if (bi % 2 == bj % 2) {
          const double c = bi % 2 == 0 ? 5.0 : 7.0;
          want = (bi == bj ? 1.0 : -1.0) * c * e[(i - 1) % 3] * e[(j - 1) % 3];
        }
        EXPECT_NEAR(packed_entry(d, i, j), want, 1e-14) << "(" << i << "," << j << ")";
      }
    UREWIND(UNIT_RECOVER);
    double rr[24];
    ASSERT_TRUE(read_visc_dynamic_recovery(rr));
    for (int j = 0; j < 3; ++j) {
      // Column 6 + j is a translation of grid 2 and column 9 + j a rotation; the force row is the
      // even place and the moment row the odd one.
      EXPECT_NEAR(rr[2 * (6 + j)], 5.0 * e[j], 1e-14);
      EXPECT_NEAR(rr[2 * (9 + j) + 1], 7.0 * e[j], 1e-14);
      EXPECT_NEAR(rr[2 * j], -5.0 * e[j], 1e-14);
    }
    // One element leaves one recovery record, so the second read must fail.
    EXPECT_FALSE(read_visc_dynamic_recovery(rr));
  });
  EXPECT_EQ(r.status, EXIT_NORMAL);
  EXPECT_TRUE(r.checked);
}

TEST_F(ViscDeck, RecordsBySolutionType) {
  struct Want {
    int sol;
    bool stif, mass, damp;
    int rcv;
  };
  // Solution 0 expects none of the four records, and stiffness appears in the other rows. Damping
  // and recovery go together here, in solutions 6 and 9, which matches the flags that GEN13 tests
  // before calling visc_matrices.
  const Want table[] = {{0, false, false, false, 0}, {1, true, false, false, 0}, {2, true, true, false, 0},
                        {5, true, true, false, 0},   {6, true, true, true, 1},   {9, true, true, true, 1}};
  for (const Want& w : table) {
    SCOPED_TRACE(w.sol);
    const SetupRun r = setupdeck(w.sol, grids() + props() + card({"CVISC", "11", "6", "1", "2"}), [&] {
      const FirstElementRecords got = first_element_records();
      EXPECT_EQ(got.stif, w.stif);
      EXPECT_EQ(got.mass, w.mass);
      EXPECT_EQ(got.damp, w.damp);
      EXPECT_EQ(got.rcv, w.rcv);
    });
    EXPECT_TRUE(r.checked);
  }
}

namespace {

struct ErrCase {
  const char* what;
  std::string card;  // element 10
  std::string message;
  int first, second;  // element 10's grids, internal
};

std::vector<ErrCase> error_cases() {
  // Numbers are printed in a field of 8, so element 10 needs six blanks before it. The blanks are
  // part of the comparison.
  const std::string head = "ERROR : VISC element No :      10";
  return {
      {"unknown property", card({"CVISC", "10", "5", "1", "2"}), head + " containts unknown PVISC card No :       5", 1,
       2},
      {"unknown grid", card({"CVISC", "10", "6", "1", "77"}), head + " containts unknown nodal point No :      77", 1,
       2},
      {"coincident grids", card({"CVISC", "10", "6", "2", "3"}), head + " defined by two coincident nodes", 2, 3},
  };
}

}  // namespace

// Element 20 is correct and follows the faulty one. In solution 6 the run must still end with an
// error status, and the message must come straight after the progress line of element 1.
TEST_F(ViscDeck, InputErrorsEndTheRunOutsideTheInputCheck) {
  for (const ErrCase& c : error_cases()) {
    SCOPED_TRACE(c.what);
    const SetupRun r = setupdeck(6, grids() + props() + c.card + card({"CVISC", "20", "4", "1", "2"}));
    EXPECT_EQ(r.status, EXIT_ERROR);
    EXPECT_FALSE(r.checked);
    const int at = find_line(r.con, c.message);
    // The message must not be the first line, since the next check reads the line before it.
    ASSERT_GE(at, 1);
    EXPECT_EQ(r.con[at - 1], "VISC   No       1 from       2");
    EXPECT_TRUE(has_line(r.lst, c.message));
  }
}

// The same cards under solution 0 must let the run go on: element 20 is still processed, and both
// elements get a record.
TEST_F(ViscDeck, InputErrorsInTheInputCheckTakeTheStandIns) {
  for (const ErrCase& c : error_cases()) {
    SCOPED_TRACE(c.what);
    const SetupRun r = setupdeck(0, grids() + props() + c.card + card({"CVISC", "20", "4", "1", "2"}), [&] {
      int32_t ie[20];
      ASSERT_TRUE(read_element_table(ie, 2));
      EXPECT_EQ(element_word(ie, 1, IE_REC1), 1);
      EXPECT_EQ(element_word(ie, 2, IE_REC2), 2);
      int n = 0;
      int32_t l1[24], l2[24];
      ASSERT_TRUE(read_dof_record(1, MAXDOF, n, l1, l2));
      ASSERT_EQ(n, 12);
      // A grid with internal number n owns DOFs 6 * (n - 1) + 1 onwards, so the coincident case
      // with grids 2 and 3 expects 7 here and 13 below.
      EXPECT_EQ(l2[0], 6 * (c.first - 1) + 1);
      EXPECT_EQ(l2[6], 6 * (c.second - 1) + 1);  // an unknown second grid stands in as grid 2
    });
    EXPECT_TRUE(r.checked);
    const int at = find_line(r.con, c.message);
    ASSERT_GE(at, 1);
    // The progress line of the second element right after the message shows that the loop carried
    // on.
    EXPECT_EQ(r.con[at + 1], "VISC   No       2 from       2");
  }
}

TEST_F(ViscDeck, UnknownPropertyTakesTheFirstInTheInputCheck) {
  const SetupRun r = setupdeck(0, grids() + props() + card({"CVISC", "10", "5", "1", "2"}), {}, "ECHO ELEM ON\n");
  EXPECT_TRUE(r.checked);
  // The row keeps the property number 5 from the card but shows 2 and 3, the coefficients of
  // property 4, which is the first one read.
  EXPECT_TRUE(has_line(r.lst, "             10         5         1         2    2.000E+00    3.000E+00"));
}

TEST_F(ViscDeck, ListingOfPropertiesAndElements) {
  std::string bulk = grids() + props() + card({"PVISC", "21", "1.5", "0.25", "", "22", "1.", "2."}) +
                     card({"PVISC", "23", "1.", "2."});
  bulk += card({"CVISC", "11", "9", "1", "2"});
  const SetupRun r = setupdeck(7, bulk, {}, "ECHO ELEM ON PROPTABL ON\n");
  ASSERT_TRUE(r.checked);
  const auto& L = r.lst;
  // Expected lines have one blank fewer than the writer's formats: 18 there is 17 here, and 35 is
  // 34.
  const std::string x17(17, ' ');
  const int h = find_line(L, x17 + "V I S C    E L E M E N T S");
  ASSERT_GE(h, 0);
  // Four cards are counted here although they hold six properties.
  const std::vector<std::string> head = {x17 + "V I S C    E L E M E N T S",
                                         x17 + std::string(26, '-'),
                                         "",
                                         x17 + "Number of elements          =       1",
                                         "",
                                         x17 + "Number of property cards    =       4"};
  for (size_t k = 0; k < head.size(); ++k) EXPECT_EQ(L[h + k], head[k]);
  // Six properties from four cards, four to a page.
  const int p = find_line(L, x17 + "VISC PROPERTY TABLES");
  ASSERT_GT(p, h);
  EXPECT_EQ(L[p + 1], x17 + std::string(20, '-'));
  const int b = find_line(L, x17 + "PVISC No :        9");
  ASSERT_GT(b, p);
  const std::vector<std::string> block = {x17 + "PVISC No :        9", x17 + std::string(18, '-'), "",
                                          x17 + "CE   =  5.0000E+00", x17 + "CR   =  7.0000E+00"};
  for (size_t k = 0; k < block.size(); ++k) EXPECT_EQ(L[b + k], block[k]);
  // Three blank lines come before a property block; the first and last of them are checked.
  EXPECT_EQ(L[b - 1], "");
  EXPECT_EQ(L[b - 3], "");
  const int second = find_line(L, "VISC PROPERTY TABLES", p + 1);
  ASSERT_GT(second, p);
  // The order of reading is 4, 9, 6, 21, 22, 23, so 21 is the fourth and closes the first page,
  // while 22 opens the second. Six properties need no third heading, hence the -1 below.
  EXPECT_LT(find_line(L, "PVISC No :       21"), second);
  EXPECT_GT(find_line(L, "PVISC No :       22"), second);
  EXPECT_EQ(find_line(L, "VISC PROPERTY TABLES", second + 1), -1);
  // The element table.
  const int t = find_line(L, std::string(34, ' ') + "VISC ELEMENTS");
  ASSERT_GT(t, second);
  EXPECT_EQ(L[t + 1], std::string(34, ' ') + std::string(13, '-'));
  // Blank lines surround the titles, which puts them 3 lines and the first row 5 lines below the
  // heading.
  EXPECT_EQ(L[t + 3], std::string(11, ' ') + "Elem       Pid        G1        G2           CE           CR");
  EXPECT_EQ(L[t + 5], "             11         9         1         2    5.000E+00    7.000E+00");
}
