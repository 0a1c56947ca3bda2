/*
 * Checks the generator frame on small element tables built in memory, and the record set through
 * scratch files. The helpers put the model counts and group 1 in the global MOD, which begin_group
 * and find_first_row then read, so group must run before begin_group. Expected stops of the run
 * are seen as exceptions.
 */
#include "common/CONTROL.h"
#include "common/ELMREC.h"
#include "common/MODEL.h"
#include "common/OPNFIL.h"
#include "common/STOP.h"
#include "common/UNITS.h"
#include "elements/line/ELMSET.h"
#include "tests/support/zektest.h"

#include <gtest/gtest.h>

#include <vector>


using namespace zek;

namespace {

// An element table of the given type codes, group g of type `type` with
// nel element cards.
std::vector<int32_t> table(const std::vector<int>& types) {
  // Zeros in words 5 and 6 stand for rows not yet numbered.
  std::vector<int32_t> t(10 * types.size(), 0);
  for (size_t r = 0; r < types.size(); ++r) {
    t[10 * r] = static_cast<int32_t>(100 + r);
    t[10 * r + 1] = types[r];
  }
  return t;
}

void group(int type, int nel, int64_t ntot) {
  // Resetting all of MOD keeps counts from an earlier case out of this one.
  MOD = ModData{};
  MOD.NTOT = static_cast<int>(ntot);
  MOD.NELTYP = 1;
  MOD.KGRP = 1;
  MOD.EGRP[1][1] = type;
  MOD.EGRP[1][3] = nel;
}

}  // namespace

class Frame : public zektest::ClearedRunDir {};

TEST_F(Frame, RecordNumbersRunOnAcrossTypesInTableOrder) {
  // ROD rows numbered 1..3 by their generator; the BEAM rows' generator has
  // not numbered them; a SUPEL of three subelements, then an element that
  // its generator abandons, then one more.
  std::vector<int32_t> t = table({1, 1, 1, 2, 2, 9, 9, 9});
  for (int r = 1; r <= 3; ++r) element_word(t.data(), r, IE_REC1) = element_word(t.data(), r, IE_REC2) = r;
  group(9, 3, 8);
  ElGen g;
  begin_group(g, 9, "SUPEL", "GEN09", t.data());
  EXPECT_EQ(g.NEL, 3);
  find_first_row(g);
  EXPECT_EQ(g.ROW, 5);
  EXPECT_EQ(number_records(g, 3), 4);
  // Record 3 is the largest before the group, so three subelements take 4 to 6; the empty range
  // then reports 7 without using it, and the next element gets 7 as well.
  EXPECT_EQ(number_records(g, 0), 7);
  EXPECT_EQ(number_records(g, 1), 7);
  const int32_t want[][2] = {{4, 6}, {7, 6}, {7, 7}};
  for (int e = 0; e < 3; ++e) {
    EXPECT_EQ(element_word(t.data(), 6 + e, IE_REC1), want[e][0]) << e;
    EXPECT_EQ(element_word(t.data(), 6 + e, IE_REC2), want[e][1]) << e;
  }
  // The first type of the table starts at 1.
  std::vector<int32_t> u = table({1, 1, 3});
  group(1, 2, 3);
  begin_group(g, 1, "ROD", "GEN01", u.data());
  find_first_row(g);
  EXPECT_EQ(number_records(g), 1);
  EXPECT_EQ(number_records(g), 2);
  EXPECT_EQ(element_word(u.data(), 2, IE_REC2), 2);
  // Row 3 has another type and stays unnumbered.
  EXPECT_EQ(element_word(u.data(), 3, IE_REC1), 0);
}

TEST_F(Frame, ATableThatDisagreesWithTheCardsStopsTheRun) {
  struct Case {
    std::vector<int> types;
    int nel;
  } cases[] = {
      {{1, 1, 2}, 3},     // fewer rows than element cards
      {{1, 2, 1}, 2},     // rows of the type not together
      {{2, 2}, 1},        // no row of the type
  };
  // In the first case the size test passes (1 + 3 - 1 = 3) and the type of row 3 stops the run; in
  // the second it is the type of row 2; in the third r reaches 3, and 3 + 1 - 1 exceeds the two
  // rows.
  for (const Case& c : cases) {
    std::vector<int32_t> t = table(c.types);
    group(1, c.nel, static_cast<int64_t>(c.types.size()));
    ElGen g;
    begin_group(g, 1, "ROD", "GEN01", t.data());
    EXPECT_THROW(find_first_row(g), ProgramStop);
  }
}

TEST_F(Frame, LookUps) {
  // Property columns of 3 words, word 1 the identifier.
  const double sorted[] = {3, 0, 0, 5, 1, 0, 5, 2, 0, 9, 0, 0};
  // 5 stands in columns 2 and 4 here, and the scan must return 2; bisection is not tried, as it
  // needs ascending identifiers.
  const double mixed[] = {9, 0, 0, 5, 1, 0, 3, 0, 0, 5, 2, 0};
  EXPECT_TRUE(columns_ascend(sorted, 3, 4));
  EXPECT_FALSE(columns_ascend(mixed, 3, 4));
  const struct {
    int64_t id, in_sorted, in_mixed;
  } want[] = {{5, 2, 2}, {9, 4, 1}, {3, 1, 3}, {4, 0, 0}, {10, 0, 0}, {0, 0, 0}};
  for (const auto& w : want) {
    EXPECT_EQ(find_column(sorted, 3, 4, w.id, true), w.in_sorted) << w.id;
    EXPECT_EQ(find_column(sorted, 3, 4, w.id, false), w.in_sorted) << w.id;
    EXPECT_EQ(find_column(mixed, 3, 4, w.id, false), w.in_mixed) << w.id;
  }
  // With no columns the result is 0 before anything of the table is read.
  EXPECT_EQ(find_column(sorted, 3, 0, 3, true), 0);
  // Grid labels ascend; a stand-in index stays within the grids.
  const int32_t gid[] = {2, 7, 40};
  EXPECT_EQ(grid_index(gid, 3, 7), 2);
  EXPECT_EQ(grid_index(gid, 3, 40), 3);
  EXPECT_EQ(grid_index(gid, 3, 8), 0);
  EXPECT_EQ(grid_index(gid, 3, 1), 0);
  EXPECT_EQ(grid_stand_in(2, 3), 2);
  // The second grid of an element in a model with one grid falls back to index 1.
  EXPECT_EQ(grid_stand_in(2, 1), 1);
  EXPECT_EQ(grid_stand_in(4, 3), 3);
}

TEST_F(Frame, DofListsOfSixAndThreeComponents) {
  const int32_t grid[3] = {4, 9, 2};
  int32_t l1[24], l2[24], map[48];
  ASSERT_EQ(element_dof_lists(2, grid, 6, l1, l2, map), 12);
  // Entry 6 is the first component of the second grid.
  EXPECT_EQ(l1[6], 1);
  EXPECT_EQ(l2[6], 9);
  EXPECT_EQ(l1[11], 6);
  ASSERT_EQ(element_dof_lists(3, grid, 3, l1, l2, map), 9);
  const int32_t c[9] = {1, 2, 3, 1, 2, 3, 1, 2, 3}, gg[9] = {4, 4, 4, 9, 9, 9, 2, 2, 2};
  for (int k = 0; k < 9; ++k) {
    EXPECT_EQ(l1[k], c[k]);
    EXPECT_EQ(l2[k], gg[k]);
    EXPECT_EQ(map[2 * k], gg[k]);
    EXPECT_EQ(map[2 * k + 1], c[k]);
  }
}

TEST_F(Frame, InputErrorsStopOutsideTheInputCheck) {
  std::vector<int32_t> t = table({1});
  group(1, 1, 1);
  ElGen g;
  begin_group(g, 1, "ROD", "GEN01", t.data());
  // Both calls return under SOL 0, and the count gathers them because next_element does not run
  // between.
  CTL.SOL = 0;
  element_error(g, " ERROR : first");
  element_error(g, " ERROR : second");
  EXPECT_EQ(g.NERR, 2);
  EXPECT_TRUE(run_failed());
  CTL.SOL = 1;
  try {
    element_error(g, " ERROR : third");
    ADD_FAILURE() << "the run goes on";
  } catch (const RunEnded& e) {
    EXPECT_EQ(e.status, EXIT_ERROR);
  }
}

TEST_F(Frame, OneElementsRecordSet) {
  // Only the units this record set writes are opened; the mass, damping and buckling pointers stay
  // null.
  ASSERT_TRUE(UOPEN(UNIT_DOFS, scratch_name(UNIT_DOFS), UKind::DIR, UStat::NEW, dof_record_length(12)));
  ASSERT_TRUE(UOPEN(UNIT_STIFF, scratch_name(UNIT_STIFF), UKind::DIR, UStat::NEW, stiffness_record_length(12)));
  ASSERT_TRUE(UOPEN(UNIT_RECOVER, scratch_name(UNIT_RECOVER), UKind::SEQ, UStat::NEW));
  ASSERT_TRUE(UOPEN(UNIT_EDGES, scratch_name(UNIT_EDGES), UKind::SEQ, UStat::NEW));
  MOD = ModData{};
  MOD.NEDGE = 4;  // pairs of the grid reader before
  const int32_t grid[2] = {3, 8};
  int32_t l1[12], l2[12], map[24];
  ElRecs r;
  r.IREC = 2;
  r.N = element_dof_lists(2, grid, 6, l1, l2, map);
  r.LIST1 = l1, r.LIST2 = l2, r.DOFMAP = map;
  // 78 = 12 * 13 / 2, the packed triangle of a symmetric 12 by 12 matrix.
  double k[78];
  for (int q = 0; q < 78; ++q) k[q] = q;
  r.K = k;
  r.S1 = 1.5;
  Rec rcv;
  rcv.r(42.0);
  r.RCVS = &rcv;
  r.PAIRS = grid;
  r.NPAIR = 1;
  ELMSET(r);
  int n = 0;
  int32_t a[12], b[12];
  ASSERT_TRUE(read_dof_record(2, 12, n, a, b));
  EXPECT_EQ(b[11], 8);
  double kk[78], v1[12], s1 = 0;
  int32_t mm[24];
  ASSERT_TRUE(read_stiffness_record(2, 12, kk, mm, v1, &s1));
  EXPECT_EQ(kk[77], 77.0);
  EXPECT_EQ(s1, 1.5);
  // V1 was left null, and its first entry must read back as 0.
  EXPECT_EQ(v1[0], 0.0);
  EXPECT_EQ(MOD.NEDGE, 5);
  // Both sequential files stand at their end after ELMSET and must be rewound before reading.
  UREWIND(UNIT_EDGES);
  UREWIND(UNIT_RECOVER);
  RecIn in;
  ASSERT_TRUE(SEQRD(UNIT_EDGES, in));
  EXPECT_EQ(in.i(), 3);
  EXPECT_EQ(in.i(), 8);
  ASSERT_TRUE(SEQRD(UNIT_RECOVER, in));
  EXPECT_EQ(in.r(), 42.0);
  UCLOSEALL();
}
