// CMASS element: the mass matrix of an offset mass with its inertia, the
// records and mass-summary sums it leaves, its listing, universal-file
// datasets and input errors.
#include "common/ELMREC.h"
#include "common/MASSCG.h"
#include "common/MATMUL.h"
#include "common/STOP.h"
#include "common/UNITS.h"
#include "elements/line/GEN08.h"
#include "tests/support/testdeck.h"
#include "tests/support/elemtest.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>


using namespace zek;
using namespace zektest;

namespace {

const double IDENT[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
// Axes x' = basic Y, y' = basic Z, z' = basic X, by columns.
const double CYCLE[9] = {0, 1, 0, 0, 0, 1, 1, 0, 0};

// Entry (i, j), counted from 1, of a 6 x 6 matrix stored by columns.
double at6(const double* m, int i, int j) { return m[6 * (j - 1) + i - 1]; }
}  // namespace

// Checks the matrix from the simplest case upwards: mass alone, mass with an offset, offset with
// inertia, and last a turned displacement system.
TEST(ConMassMatrix, ClosedFormsOfMassOffsetAndInertia) {
  // A pure mass: diag(m, m, m, 0, 0, 0) / grav.
  ConMass c;
  // Mass and grav are equal, so the translation diagonal must come out as 1.
  c.M = 9.81;
  double m[36];
  cmass_matrix(c, IDENT, 9.81, m);
  for (int j = 1; j <= 6; ++j)
    for (int i = 1; i <= 6; ++i) EXPECT_NEAR(at6(m, i, j), i == j && i <= 3 ? 1.0 : 0.0, 1e-15);

  // A pure offset d along x: m d^2 about y and z, nothing about x, and no
  // translation-rotation coupling.
  c = ConMass{};
  c.M = 4.0;
  c.D[0] = 3.0;
  cmass_matrix(c, IDENT, 1.0, m);
  EXPECT_EQ(at6(m, 4, 4), 0.0);
  EXPECT_EQ(at6(m, 5, 5), 36.0);
  EXPECT_EQ(at6(m, 6, 6), 36.0);
  // Both off-diagonal blocks are checked, and exactly, since no arithmetic should put anything
  // there.
  for (int i = 1; i <= 3; ++i)
    for (int j = 4; j <= 6; ++j) {
      EXPECT_EQ(at6(m, i, j), 0.0);
      EXPECT_EQ(at6(m, j, i), 0.0);
    }

  // Offset and inertia: parallel axes term by term.
  c.M = 2.0;
  // The components differ in size and one is negative, so a swapped axis or a lost sign shows.
  // Entry (4, 4) is (5 + 2 * 13) / 2 = 15.5 and entry (4, 5) is -(0.5 + 2 * 1 * -2) / 2 = 1.75.
  const double d[3] = {1.0, -2.0, 3.0};
  for (int k = 0; k < 3; ++k) c.D[k] = d[k];
  const double I[6] = {5.0, 6.0, 7.0, 0.5, -0.25, 0.75};  // Ixx Iyy Izz Ixy Ixz Iyz
  for (int k = 0; k < 6; ++k) c.I[k] = I[k];
  cmass_matrix(c, IDENT, 2.0, m);
  const double mm = 2.0;
  EXPECT_NEAR(at6(m, 1, 1), 1.0, 1e-15);
  EXPECT_NEAR(at6(m, 4, 4), (I[0] + mm * (4 + 9)) / 2, 1e-14);
  EXPECT_NEAR(at6(m, 5, 5), (I[1] + mm * (1 + 9)) / 2, 1e-14);
  EXPECT_NEAR(at6(m, 6, 6), (I[2] + mm * (1 + 4)) / 2, 1e-14);
  EXPECT_NEAR(at6(m, 4, 5), -(I[3] + mm * d[0] * d[1]) / 2, 1e-14);
  EXPECT_NEAR(at6(m, 4, 6), -(I[4] + mm * d[0] * d[2]) / 2, 1e-14);
  EXPECT_NEAR(at6(m, 5, 6), -(I[5] + mm * d[1] * d[2]) / 2, 1e-14);
  // Symmetry is required exactly, not within a tolerance.
  for (int j = 1; j <= 6; ++j)
    for (int i = 1; i <= 6; ++i) EXPECT_EQ(at6(m, i, j), at6(m, j, i));

  // In a grid's displacement system the kinetic energy is that of the
  // basic matrix: u' M2 u = (T u)' M1 (T u).
  double mb[36], mg[36];
  // Same mass, offset and inertia in both calls; only the displacement system differs.
  cmass_matrix(c, IDENT, 1.0, mb);
  cmass_matrix(c, CYCLE, 1.0, mg);
  const double u[6] = {0.3, -0.7, 1.1, 0.2, 0.9, -0.4};
  double ub[6];
  // Applies CYCLE to the translations and then to the rotations, giving the basic components of
  // the motion u.
  for (int blk = 0; blk < 2; ++blk)
    for (int i = 0; i < 3; ++i)
      ub[3 * blk + i] = CYCLE[i] * u[3 * blk] + CYCLE[3 + i] * u[3 * blk + 1] + CYCLE[6 + i] * u[3 * blk + 2];
  double yb[6], yg[6];
  MATVEC(mb, ub, yb, 6, 6);
  MATVEC(mg, u, yg, 6, 6);
  // The energy does not depend on the axes, so this catches a transformation applied the wrong way
  // round without writing out the turned matrix.
  EXPECT_NEAR(DOTP(u, yg, 6), DOTP(ub, yb, 6), 1e-12);
}

// The six card values all differ, so each result can be traced to one card entry.
TEST(ConMassMatrix, CardInertiaOfATurnedSystemInBasicAxes) {
  // Card values about x' = Y, y' = Z, z' = X.
  const double card[6] = {1.0, 0.1, 2.0, 0.2, 0.3, 3.0};  // I11 I21 I22 I31 I32 I33
  double inr[6];
  cmass_inertia(card, nullptr, inr);
  // With no system the values only move from card order to ConMass order: the diagonal first, then
  // the products with their sign kept.
  const double same[6] = {1.0, 2.0, 3.0, 0.1, 0.2, 0.3};
  for (int k = 0; k < 6; ++k) EXPECT_EQ(inr[k], same[k]) << k;
  cmass_inertia(card, CYCLE, inr);
  // Ixx = I33, Iyy = I11, Izz = I22; Ixy = I31 (z' x'), Ixz = I32 (z' y'), Iyz = I21 (x' y').
  const double want[6] = {3.0, 1.0, 2.0, 0.2, 0.3, 0.1};
  for (int k = 0; k < 6; ++k) EXPECT_NEAR(inr[k], want[k], 1e-15) << k;
}

namespace {

// Grid 1 at (1, 2, 3) in the basic system, grid 2 at (0, 0, 5) in system 5
// (axes CYCLE, origin (10, 0, 0)); system 6 cylindrical about basic z.
std::string model() {
  // Both systems are defined in basic axes. For system 5 the second point (11, 0, 0) puts z' along
  // basic X, and the third (10, 1, 0) puts x' along basic Y, which are the CYCLE axes.
  return card({"GRID", "1", "", "1.", "2.", "3."}) + card({"GRID", "2", "", "0.", "0.", "5.", "5"}) +
         card({"CORD2R", "5", "0", "10.", "0.", "0.", "11.", "0.", "0."}) + card({"+", "10.", "1.", "0."}) +
         card({"CORD2C", "6", "0", "0.", "0.", "0.", "0.", "0.", "1."}) + card({"+", "1.", "0.", "0."});
}

// A "CMASS" card of the current layout: EID, grid, CID, m, X1..X3, then
// the inertia I11, I21, I22, I31, I32, I33 on the second line.
std::string cmass(int eid, int grid, int cid, double m, std::vector<std::string> off,
                  std::vector<std::string> inr = {}) {
  std::vector<std::string> f = {"CMASS", std::to_string(eid), std::to_string(grid), std::to_string(cid),
                                std::to_string(m)};
  // Missing offsets become blank fields, which are read as zero, so a caller may give none, one or
  // three.
  off.resize(3);
  for (auto& s : off) f.push_back(s);
  // Field 8 stays blank, so the inertia starts on the second line as the layout from 7.0 on
  // expects.
  f.push_back("");
  std::string s = card(f);
  if (!inr.empty()) {
    std::vector<std::string> g = {"+"};
    for (auto& v : inr) g.push_back(v);
    s += card(g);
  }
  return s;
}

// In card order I11, I21, I22, I31, I32, I33; the tests below repeat these numbers as doubles when
// they work out the expected tensor.
const std::vector<std::string> INR = {"1.", "0.1", "2.", "0.2", "0.3", "3."};

// One way of giving the offset on the card, with the basic offset that must come out of it.
struct Case {
  const char* what;
  int grid, cid;
  std::vector<std::string> off;
  double d[3];  // expected basic offset of the centre from the grid
  bool turned;  // the inertia card values are about the CYCLE axes
};

// Offsets from grid 1 at (1, 2, 3) unless it is grid 2 at (0, 0, 5).
std::vector<Case> cases() {
  // In system 5 the point (2, 0, 1) is 2 along basic Y and 1 along basic X, hence (1, 2, 0). In
  // system 6 a radius of 2 at 90 degrees lies on basic Y, hence (0, 2, 1). The cylindrical case is
  // not marked as turned, because its inertia follows the system's own axes, which here are the
  // basic ones.
  return {
      {"basic offset", 1, 0, {"2.", "0.", "0."}, {2, 0, 0}, false},
      {"CID -1: the basic centre", 1, -1, {"3.", "2.", "3."}, {2, 0, 0}, false},
      {"CID -7 at the grid itself", 1, -7, {"1.", "2.", "3."}, {0, 0, 0}, false},
      {"rectangular system: offset from the system origin", 1, 5, {"2.", "0.", "1."}, {1, 2, 0}, true},
      {"cylindrical system: r, theta, z", 1, 6, {"2.", "90.", "1."}, {0, 2, 1}, false},
      {"grid in a displacement system of its own", 2, 0, {"0.", "1.", "0."}, {0, 1, 0}, false},
  };
}

}  // namespace

class ConMassDeck : public RunDir {};

// Runs a deck with one mass for each case and compares the records read back with cmass_matrix,
// which the tests above check by closed forms. What is tested here is therefore the way GEN08
// brings offset, inertia and displacement system together.
TEST_F(ConMassDeck, MassRecordsAndMassSummaryOfEachOffsetKind) {
  for (const Case& c : cases()) {
    SCOPED_TRACE(c.what);
    const double m = 10.0, grav = 2.0;
    // Grid 2 is entered as (0, 0, 5) in system 5; z' is basic X and the origin is at X = 10, so
    // this holds its coordinates as this test uses them for the centre of gravity.
    const double xg[3] = {c.grid == 1 ? 1.0 : 0.0, c.grid == 1 ? 2.0 : 0.0, c.grid == 1 ? 3.0 : 5.0};
    const SetupRun r = setupdeck(
        2, model() + cmass(7, c.grid, c.cid, m, c.off, INR),
        [&] {
          int n = 0;
          int32_t l1[24], l2[24];
          ASSERT_TRUE(read_dof_record(1, MAXDOF, n, l1, l2));
          ASSERT_EQ(n, 6);
          // Six unknowns to a grid: grid 1 has 1 to 6 and grid 2 has 7 to 12.
          for (int k = 0; k < 6; ++k) EXPECT_EQ(l2[k], 6 * (c.grid - 1) + k + 1);
          double k[21], mp[21];
          int32_t map[12];
          ASSERT_TRUE(read_stiffness_record(1, 6, k));
          // Solution 2 asks for a stiffness record, and a mass has nothing but zeros to put in it.
          for (double v : k) EXPECT_EQ(v, 0.0);
          ASSERT_TRUE(read_mass_record(1, 6, mp, map));
          EXPECT_EQ(map[0], c.grid);
          EXPECT_EQ(map[11], 6);
          ConMass want;
          want.M = m;
          for (int q = 0; q < 3; ++q) want.D[q] = c.d[q];
          const double card[6] = {1.0, 0.1, 2.0, 0.2, 0.3, 3.0};
          cmass_inertia(card, c.turned ? CYCLE : nullptr, want.I);
          double w[36];
          // Only grid 2 has a displacement system of its own, so only there is the expected matrix
          // turned.
          cmass_matrix(want, c.grid == 2 ? CYCLE : IDENT, grav, w);
          for (int i = 1; i <= 6; ++i)
            for (int j = i; j <= 6; ++j) EXPECT_NEAR(packed_entry(mp, i, j), at6(w, i, j), 1e-12) << "(" << i << "," << j << ")";
          // No damping of its own, no recovery, no grid pair.
          EXPECT_FALSE(UISOPEN(UNIT_DAMP));
          // The summary: the card's mass at the centre, plus its own inertia.
          int g = 0;
          // Finds the group by its type number 8 instead of assuming its place in the table.
          for (int q = 1; q <= MOD.NELTYP; ++q)
            if (MOD.EGRP[q][1] == 8) g = q;
          // Stays 10 although GRAV is 2: the summary holds the card's mass, while the matrix above
          // is divided by GRAV.
          EXPECT_EQ(MAS.MASTOT[g], m);
          const double cg[3] = {xg[0] + c.d[0], xg[1] + c.d[1], xg[2] + c.d[2]};
          for (int q = 0; q < 3; ++q) EXPECT_NEAR(MAS.MASMOM[q + 1], m * cg[q], 1e-12);
          // The summary's moments are about the basic origin. For the first case the centre is at
          // (3, 2, 3), so the value about x is 1 + 10 * (4 + 9) = 131.
          EXPECT_NEAR(MAS.MASINR[1], want.I[0] + m * (cg[1] * cg[1] + cg[2] * cg[2]), 1e-12);
          EXPECT_NEAR(MAS.MASINR[2], want.I[1] + m * (cg[0] * cg[0] + cg[2] * cg[2]), 1e-12);
          EXPECT_NEAR(MAS.MASINR[3], want.I[2] + m * (cg[0] * cg[0] + cg[1] * cg[1]), 1e-12);
          // The products are summed with a positive sign, as in ConMass, unlike the negative
          // entries of the mass matrix.
          EXPECT_NEAR(MAS.MASINR[4], want.I[3] + m * cg[0] * cg[1], 1e-12);
          EXPECT_NEAR(MAS.MASINR[5], want.I[4] + m * cg[0] * cg[2], 1e-12);
          EXPECT_NEAR(MAS.MASINR[6], want.I[5] + m * cg[1] * cg[2], 1e-12);
        },
        "GRAV 2.0\n");
    EXPECT_EQ(r.status, EXIT_NORMAL);
    EXPECT_TRUE(r.checked);
  }
}

// Runs the same inertia through both card layouts; the mass has no offset and there is no GRAV
// card, so the packed matrix shows the card values directly.
TEST_F(ConMassDeck, OldLayoutTakesTheInertiaFromField8) {
  // Nine fields to a line before 7.0: I11 and I21 end the first line.
  const std::string bulk = card({"GRID", "1", "", "0.", "0.", "0."}) +
                           card({"CMASS", "7", "1", "0", "3.", "", "", "", "4.", "0.5"}) +
                           card({"+", "6.", "0.", "0.", "8."});
  const DeckRun r = rundeck("VERSION 6.50\nSOLUTION 2\nBEGIN BULK\n" + bulk + "ENDDATA\n", DeckOpts(ctl(6.5, 2), [&] {
                              DRVSET(WORKARR(), MAXWRD_STD);
                              double mp[21];
                              ASSERT_TRUE(read_mass_record(1, 6, mp));
                              // I11 = 4 and I21 = 0.5 come from the end of the first line, I22 = 6
                              // and I33 = 8 from the second. The product appears negated in the
                              // matrix.
                              EXPECT_EQ(packed_entry(mp, 4, 4), 4.0);
                              EXPECT_EQ(packed_entry(mp, 4, 5), -0.5);
                              EXPECT_EQ(packed_entry(mp, 5, 5), 6.0);
                              EXPECT_EQ(packed_entry(mp, 6, 6), 8.0);
                            }));
  EXPECT_EQ(r.status, EXIT_NORMAL);
  // With 7.0 or more field 8 is passed over.
  const SetupRun s =
      setupdeck(2,
                card({"GRID", "1", "", "0.", "0.", "0."}) + card({"CMASS", "7", "1", "0", "3.", "", "", "", "99."}) +
                    card({"+", "4.", "0.5", "6.", "", "", "8."}),
                [&] {
                  double mp[21];
                  ASSERT_TRUE(read_mass_record(1, 6, mp));
                  // Had the 99 in field 8 been taken as I11, this entry would be 99 and the later
                  // values would have moved up by one.
                  EXPECT_EQ(packed_entry(mp, 4, 4), 4.0);
                  EXPECT_EQ(packed_entry(mp, 4, 5), -0.5);
                  EXPECT_EQ(packed_entry(mp, 6, 6), 8.0);
                });
  EXPECT_TRUE(s.checked);
}

// Which records exist depends on the solution and, for solution 0, on whether inertia loads are
// asked for.
TEST_F(ConMassDeck, RecordsBySolutionType) {
  struct Want {
    int sol;
    const char* more;
    bool stif, mass, damp;
  };
  // Solution 0 alone writes no matrix; an AVECTOR card adds the mass record. Solution 6 is the one
  // row that also wants damping.
  const Want table[] = {{0, "", false, false, false},
                        {0, "INERTIA", false, true, false},
                        {1, "", true, false, false},
                        {2, "", true, true, false},
                        {6, "", true, true, true}};
  for (const Want& w : table) {
    SCOPED_TRACE(std::to_string(w.sol) + w.more);
    std::string bulk = card({"GRID", "1", "", "0.", "0.", "0."}) + cmass(7, 1, 0, 3.0, {"1."});
    if (std::string(w.more) == "INERTIA") bulk += card({"AVECTOR", "1", "0", "1.", "0.", "0."});
    const SetupRun r = setupdeck(w.sol, bulk, [&] {
      int n = 0;
      int32_t l1[24], l2[24];
      // The record of unknowns is expected in every row, even where no matrix is written.
      EXPECT_TRUE(read_dof_record(1, MAXDOF, n, l1, l2));
      double k[21], m[21], d[21];
      EXPECT_EQ(read_stiffness_record(1, 6, k), w.stif);
      // The open test comes first, so no read is tried on a unit that this solution never opened.
      EXPECT_EQ(UISOPEN(UNIT_MASS) && read_mass_record(1, 6, m), w.mass);
      EXPECT_EQ(UISOPEN(UNIT_DAMP) && read_damping_record(1, 6, d), w.damp);
      if (w.damp) {
        // The damping record exists but holds only zeros.
        for (double v : d) EXPECT_EQ(v, 0.0);
      }
      // If the recovery file was opened at all, it must be empty, since the element leaves no
      // recovery record.
      if (UISOPEN(UNIT_RECOVER)) {
        UREWIND(UNIT_RECOVER);
        RecIn in;
        EXPECT_FALSE(SEQRD(UNIT_RECOVER, in));
      }
    });
    EXPECT_TRUE(r.checked);
  }
}

// Elements of three other kinds surround the group, so a counter restarted at the group's start
// would show in the table.
TEST_F(ConMassDeck, RecordNumbersRunOnFromTheTypeBefore) {
  // A rod (row 1), two masses (rows 2, 3), a spring (row 4).
  const std::string bulk = card({"GRID", "1", "", "0.", "0.", "0."}) + card({"GRID", "2", "", "1.", "0.", "0."}) +
                           card({"MAT1", "1", "2.1E5", "8.E4"}) + card({"PROD", "1", "1", "2.", "3."}) +
                           card({"CROD", "1", "1", "1", "2"}) + cmass(2, 2, 0, 3.0, {}) + cmass(3, 1, 0, 5.0, {}) +
                           card({"CELAS2", "4", "10.", "2", "1"});
  const SetupRun r = setupdeck(2, bulk, [&] {
    // Ten words for each of the four rows.
    int32_t ie[40];
    ASSERT_TRUE(read_element_table(ie, 4));
    for (int row = 1; row <= 4; ++row) {
      // Every element here has one record, so first and last record both equal the row number.
      EXPECT_EQ(element_word(ie, row, IE_REC1), row);
      EXPECT_EQ(element_word(ie, row, IE_REC2), row);
    }
    double m[21];
    // Record 1 belongs to the rod, so the two masses are records 2 and 3, in card order.
    ASSERT_TRUE(read_mass_record(2, 6, m));
    EXPECT_EQ(m[0], 3.0);
    ASSERT_TRUE(read_mass_record(3, 6, m));
    EXPECT_EQ(m[0], 5.0);
    int n = 0;
    int32_t l1[24], l2[24];
    ASSERT_TRUE(read_dof_record(4, MAXDOF, n, l1, l2));
    EXPECT_EQ(n, 6);
    EXPECT_EQ(l2[0], 7);  // the spring at grid 2
  });
  EXPECT_EQ(r.status, EXIT_NORMAL);
  EXPECT_TRUE(r.checked);
}

namespace {

// A faulty card for element 10 and the message it must give, with the numbers padded to eight
// places.
struct ErrCase {
  const char* what;
  std::string card;  // element 10
  std::string message;
};

// The mass on each card is valid; the fault is in one label only, grid 99 or system 8, neither of
// which model() defines.
std::vector<ErrCase> error_cases() {
  return {
      {"unknown grid", cmass(10, 99, 0, 3.0, {}),
       "ERROR : CMASS element No :      10 is conencted to unknown nodal point No :      99"},
      {"unknown system", cmass(10, 1, 8, 3.0, {}),
       "ERROR : CMASS element No :      10 containts unknown coordinate system No :       8"},
  };
}

}  // namespace

// Solution 2 is a real run, so the first faulty element must end it, although a good element
// follows.
TEST_F(ConMassDeck, InputErrorsEndTheRunOutsideTheInputCheck) {
  for (const ErrCase& c : error_cases()) {
    SCOPED_TRACE(c.what);
    const SetupRun r = setupdeck(2, model() + c.card + cmass(20, 1, 0, 5.0, {}));
    EXPECT_EQ(r.status, EXIT_ERROR);
    EXPECT_FALSE(r.checked);
    EXPECT_TRUE(has_line(r.lst, c.message));
    const int at = find_line(r.con, c.message);
    ASSERT_GE(at, 1);
    // The progress line just before the message shows that the run stopped at the first of the two
    // elements.
    EXPECT_EQ(r.con[at - 1], "CMASS  No       1 from       2");
    EXPECT_EQ(count_lines(r.con, c.message), 1);
  }
}

// In solution 0 the run goes on after the message. The good mass and the spring that follow show
// that the numbering stays right, and the AVECTOR card makes the mass records exist.
TEST_F(ConMassDeck, RejectedElementOfTheInputCheckKeepsItsRowWithoutRecords) {
  for (const ErrCase& c : error_cases()) {
    SCOPED_TRACE(c.what);
    const SetupRun r = setupdeck(0,
                                 model() + c.card + cmass(20, 1, 0, 5.0, {}) + card({"CELAS2", "30", "1.", "1", "1"}) +
                                     card({"AVECTOR", "1", "0", "1.", "0.", "0."}),
                                 [&] {
                                   int32_t ie[30];
                                   ASSERT_TRUE(read_element_table(ie, 3));
                                   // Row 1 an empty range, rows 2 and 3 the records 1 and 2.
                                   EXPECT_EQ(element_word(ie, 1, IE_REC1), 1);
                                   // The last record lies before the first, which marks a row that
                                   // owns no records.
                                   EXPECT_EQ(element_word(ie, 1, IE_REC2), 0);
                                   EXPECT_EQ(element_word(ie, 2, IE_REC1), 1);
                                   EXPECT_EQ(element_word(ie, 2, IE_REC2), 1);
                                   EXPECT_EQ(element_word(ie, 3, IE_REC1), 2);
                                   double m[21];
                                   // Record 1 is that of element 20, because element 10 used up no
                                   // number.
                                   ASSERT_TRUE(read_mass_record(1, 6, m));
                                   EXPECT_EQ(m[0], 5.0);
                                   int g = 0;
                                   for (int q = 1; q <= MOD.NELTYP; ++q)
                                     if (MOD.EGRP[q][1] == 8) g = q;
                                   // The rejected mass of 3 is not in the sum; only the 5 of
                                   // element 20 is.
                                   EXPECT_EQ(MAS.MASTOT[g], 5.0);
                                 });
    EXPECT_TRUE(r.checked);
    EXPECT_EQ(r.status, EXIT_ERROR);
    EXPECT_EQ(count_lines(r.lst, c.message), 1);
    EXPECT_EQ(count_lines(r.con, c.message), 1);
    const int at = find_line(r.con, c.message);
    ASSERT_GE(at, 0);
    // The next progress line is for the second element, so the loop went on. The run still ends
    // with the error status checked above.
    EXPECT_EQ(r.con[at + 1], "CMASS  No       2 from       2");
  }
}

// Element 7 is good and element 8 names an unknown grid, so the test also shows that a rejected
// card still reaches the listing and both datasets.
TEST_F(ConMassDeck, ListingAndUniversalFile) {
  const std::string bulk = model() + cmass(7, 1, -1, 2.5, {"1.", "2.", "3.5"}, INR) + cmass(8, 99, 0, 1.0, {});
  const SetupRun r = setupdeck(0, bulk, {}, "ECHO ELEM ON\nUNIVERSA GEOM ON\n");
  ASSERT_TRUE(r.checked);
  const auto& L = r.lst;
  // The code writes 18 blanks, but the first column of a listing line is not part of the text
  // compared here, so all expected lines are one column shorter.
  const std::string x17(17, ' ');
  const int h = find_line(L, x17 + "C O N M A S S    E L E M E N T S");
  ASSERT_GE(h, 0);
  EXPECT_EQ(L[h + 1], x17 + std::string(32, '-'));
  EXPECT_EQ(L[h + 2], "");
  EXPECT_EQ(L[h + 3], x17 + "Number of elements               =       2");
  const int t = find_line(L, std::string(32, ' ') + "CMASS ELEMENTS");
  ASSERT_GT(t, h);
  EXPECT_EQ(L[t + 1], std::string(32, ' ') + std::string(14, '-'));
  EXPECT_EQ(L[t + 3], "      Elem     Node      Cid        Mass   X/I11/I31   Y/I21/I32   Z/I22/I33");
  // The centre is shown as given on the card, before the grid's position is taken off for system
  // -1.
  EXPECT_EQ(L[t + 5], "         7        1       -1   2.500E+00   1.000E+00   2.000E+00   3.500E+00");
  // The inertia follows on two lines in card order, so I21 stands second and I33 last.
  EXPECT_EQ(L[t + 6], std::string(40, ' ') + "   1.000E+00   1.000E-01   2.000E+00");
  EXPECT_EQ(L[t + 7], std::string(40, ' ') + "   2.000E-01   3.000E-01   3.000E+00");
  // The rejected element is listed as read.
  EXPECT_EQ(L[t + 8], "         8       99        0   1.000E+00   0.000E+00   0.000E+00   0.000E+00");

  const std::vector<std::string> uf = crlf_lines(read("ZEK.UF1"));
  int d = -1;
  // A dataset starts with a line of -1 and then its number; looking for the pair avoids a chance
  // match on 731 alone. The search starts at 1 because it looks one line back.
  for (size_t k = 1; k < uf.size(); ++k)
    if (uf[k] == "   731" && uf[k - 1] == "    -1") d = static_cast<int>(k);
  ASSERT_GE(d, 1);
  const std::vector<std::string> prop = {
      "         7       161        16", "CMASS PHYSICAL PROPERTY TABLE :       7",
      "  0.25000E+01 -0.10000E+01  0.00000E+00  0.10000E+01  0.20000E+01  0.35000E+01",
      "  0.10000E+01  0.10000E+00  0.20000E+01  0.20000E+00  0.30000E+00  0.30000E+01"};
  for (size_t k = 0; k < prop.size(); ++k) EXPECT_EQ(uf[d + 1 + k], prop[k]);
  // 61 values: 11 lines of them per element.
  EXPECT_EQ(uf[d + 1 + 13], "         8       161        16");
  // Two elements take 26 lines. Then one -1 closes dataset 731 and the next opens dataset 71.
  EXPECT_EQ(uf[d + 1 + 26], "    -1");
  EXPECT_EQ(uf[d + 1 + 27], "    -1");
  EXPECT_EQ(uf[d + 1 + 28], "    71");
  const std::vector<std::string> el = {
      "         7        33       161         7         7         9         1", "         1",
      "         8        33       161         8         8         9         1", "        99", "    -1"};
  // Two lines for each element, the second with the grid's label. Element 8 shows 99 although no
  // such grid exists, and the last -1 closes the dataset.
  for (size_t k = 0; k < el.size(); ++k) EXPECT_EQ(uf[d + 1 + 29 + k], el[k]);
}
