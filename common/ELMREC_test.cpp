/*
 * The tests push element records through the record-set routines and read them back, checking
 * values, file lengths and refusals. The usual path is to open a unit on a scratch file, write,
 * close or rewind, then read. A direct file is addressed by record number, so it must be reopened
 * with the record length it was written with; a sequential file gives its records back in the
 * order written. Fill values are computed from the index, often with the element or record number,
 * so a misplaced entry shows as a wrong number.
 */
#include "common/ELMREC.h"
#include "common/OPNFIL.h"
#include "common/STOP.h"
#include "common/UNITS.h"
#include "tests/support/zektest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>


using namespace zek;

namespace {

// The direct files of the record set for elements of up to m DOFs.
void open_direct(int64_t m, UStat st = UStat::NEW) {
  ASSERT_TRUE(UOPEN(UNIT_DOFS, scratch_name(36), UKind::DIR, st, dof_record_length(m)));
  ASSERT_TRUE(UOPEN(UNIT_STIFF, scratch_name(10), UKind::DIR, st, stiffness_record_length(m)));
  ASSERT_TRUE(UOPEN(UNIT_MASS, scratch_name(13), UKind::DIR, st, mass_record_length(m)));
  ASSERT_TRUE(UOPEN(UNIT_DAMP, scratch_name(27), UKind::DIR, st, damping_record_length(m)));
}

}  // namespace

TEST(Packing, UpperTriangleByColumnsAndBack) {
  // A(i,j) = 10 i + j above the diagonal, mirrored below.
  const int n = 4;
  double a[16];
  for (int j = 1; j <= n; ++j)
    for (int i = 1; i <= n; ++i) a[(j - 1) * n + (i - 1)] = i <= j ? 10 * i + j : 10 * j + i;
  double p[10];
  pack_symmetric(a, n, n, p);
  // Column 3 of the triangle is 13, 23, 33. Entry (2,3) has packed_index 3 * 2 / 2 + 2 = 5, a
  // position counted from 1, so it is p[4] = 23.
  const double want[10] = {11, 12, 22, 13, 23, 33, 14, 24, 34, 44};
  for (int k = 0; k < 10; ++k) EXPECT_EQ(p[k], want[k]) << k;
  for (int j = 1; j <= n; ++j)
    for (int i = 1; i <= j; ++i) EXPECT_EQ(p[packed_index(i, j) - 1], 10 * i + j);
  EXPECT_EQ(packed_size(12), 78);
  double b[25] = {};
  // Columns of b start 5 apart and those of a 4 apart, so entry (4,4) is b[18] but a[15]. Mixing
  // up n and lda would put every column after the first in the wrong place.
  unpack_symmetric(p, n, b, 5);  // into a larger leading dimension
  for (int j = 1; j <= n; ++j)
    for (int i = 1; i <= n; ++i) EXPECT_EQ(b[(j - 1) * 5 + (i - 1)], a[(j - 1) * n + (i - 1)]);
}

class RecordSet : public zektest::ClearedRunDir {};

TEST_F(RecordSet, OneElementStandsAtOneNumberInEveryDirectFile) {
  // With m = 24 the records take 196, 3376, 2592 and 2400 bytes in the DOF, stiffness, mass and
  // damping files.
  const int64_t m = 24;
  open_direct(m);
  // Element 1 of 12 DOFs, element 2 of 24: the shorter fills the start of
  // its record.
  for (int e = 1; e <= 2; ++e) {
    const int n = 12 * e;
    // The arrays are sized for the larger element: 24 DOFs give packed_size(24) = 300 matrix
    // values and 48 DOFMAP words.
    int32_t l1[24], l2[24], map[48];
    double k[300], v1[24], v2[24], mm[300], d[300];
    for (int i = 0; i < n; ++i) {
      // Six components per grid: DOF 7 (i = 6) is component 1 of the second grid, index 101 for
      // element 1 and 201 for element 2.
      l1[i] = i % 6 + 1;
      l2[i] = 100 * e + i / 6;
      map[2 * i] = l2[i];
      map[2 * i + 1] = l1[i];
      v1[i] = e + 0.25 * i;
      v2[i] = -e - 0.5 * i;
    }
    for (int i = 0; i < packed_size(n); ++i) {
      // Within one element the three matrices cover separate ranges, 1000 to 1077, 2000 to 2077
      // and 3000 to 3077 for element 1, so a matrix read from the wrong file cannot pass.
      k[i] = 1000.0 * e + i;
      mm[i] = 2000.0 * e + i;
      d[i] = 3000.0 * e + i;
    }
    write_dof_record(e, n, l1, l2);
    write_stiffness_record(e, n, k, map, v1, 7.5 * e, v2, 20.0 * e);
    write_mass_record(e, n, mm, map);
    write_damping_record(e, n, d);
  }
  UCLOSEALL();
  EXPECT_EQ(file_length(scratch_name(36)), static_cast<int64_t>(2 * (8 * m + 4)));
  // The last record counts at full length although its contents are shorter: 24 DOFs fill 2400 +
  // 192 + 192 + 8 + 192 + 8 = 2992 of the 3376 bytes.
  EXPECT_EQ(file_length(scratch_name(10)), static_cast<int64_t>(2 * (4 * m * (m + 1) + 40 * m + 16)));
  EXPECT_EQ(file_length(scratch_name(13)), static_cast<int64_t>(2 * (4 * m * (m + 1) + 8 * m)));
  EXPECT_EQ(file_length(scratch_name(27)), static_cast<int64_t>(2 * (4 * m * (m + 1))));
  open_direct(m, UStat::OLD);

  // Reading backwards shows that the record number alone fixes the position, not where the
  // previous read stopped.
  for (int e = 2; e >= 1; --e) {
    const int n0 = 12 * e;
    // The start value -1 is no valid count, so the check on n proves that the reader set it.
    int n = -1;
    int32_t l1[24], l2[24], map[48];
    ASSERT_TRUE(read_dof_record(e, MAXDOF, n, l1, l2));
    ASSERT_EQ(n, n0);
    EXPECT_EQ(l1[n - 1], (n - 1) % 6 + 1);
    EXPECT_EQ(l2[n - 1], 100 * e + (n - 1) / 6);
    double k[300], v1[24], v2[24], s1 = 0, s2 = 0;
    // The DOF record has to be read first, because the stiffness record holds no count of its own
    // and its items can be located only with the right n.
    ASSERT_TRUE(read_stiffness_record(e, n, k, map, v1, &s1, v2, &s2));
    EXPECT_EQ(k[0], 1000.0 * e);
    EXPECT_EQ(k[packed_size(n) - 1], 1000.0 * e + packed_size(n) - 1);
    EXPECT_EQ(map[2 * (n - 1)], l2[n - 1]);
    EXPECT_EQ(map[2 * (n - 1) + 1], l1[n - 1]);
    EXPECT_EQ(v1[n - 1], e + 0.25 * (n - 1));
    EXPECT_EQ(s1, 7.5 * e);
    EXPECT_EQ(v2[n - 1], -e - 0.5 * (n - 1));
    EXPECT_EQ(s2, 20.0 * e);
    // A reader that wants the matrix only.
    double k2[300];
    // The null DOFMAP default ends the read after the packed matrix, so the load terms are not
    // fetched.
    ASSERT_TRUE(read_stiffness_record(e, n, k2));
    EXPECT_EQ(k2[5], k[5]);
    double mm[300], d[300];
    ASSERT_TRUE(read_mass_record(e, n, mm, map));
    EXPECT_EQ(mm[packed_size(n) - 1], 2000.0 * e + packed_size(n) - 1);
    ASSERT_TRUE(read_damping_record(e, n, d));
    EXPECT_EQ(d[packed_size(n) - 1], 3000.0 * e + packed_size(n) - 1);
  }
  // A record that was never written is not there.
  int n = 0;
  int32_t l1[24], l2[24];
  EXPECT_FALSE(read_dof_record(3, MAXDOF, n, l1, l2));
}

TEST_F(RecordSet, StiffnessWithoutLoadTermsCarriesZeros) {
  open_direct(12);
  const int32_t map[4] = {1, 1, 1, 2};
  const double k[3] = {1, 2, 3};
  write_stiffness_record(1, 2, k, map, nullptr, 4.0, nullptr, 5.0);
  // The vectors start at 9, so the zeros checked below must come from the record. S1 and S2 coming
  // back right shows that a null vector still takes up its n places in the layout.
  double kk[3], v1[2] = {9, 9}, v2[2] = {9, 9}, s1 = 0, s2 = 0;
  int32_t m[4];
  ASSERT_TRUE(read_stiffness_record(1, 2, kk, m, v1, &s1, v2, &s2));
  EXPECT_EQ(v1[0], 0.0);
  EXPECT_EQ(v1[1], 0.0);
  EXPECT_EQ(v2[1], 0.0);
  EXPECT_EQ(s1, 4.0);
  EXPECT_EQ(s2, 5.0);
}

TEST_F(RecordSet, RecordNumberTimesLengthPassesFourGigabytes) {
  ASSERT_TRUE(UOPEN(UNIT_DOFS, scratch_name(36), UKind::DIR, UStat::NEW, dof_record_length(24)));
  // (30,000,000 - 1) * 196 bytes is far beyond 2**32.
  const int64_t rec = 30000000;
  // The offset is 29,999,999 * 196 = 5,879,999,804 bytes; held in 32 bits it would wrap to
  // 1,585,032,508 and the record would land far too early in the file.
  const int32_t l1[2] = {3, 4}, l2[2] = {77, 78};
  write_dof_record(rec, 2, l1, l2);
  UCLOSE(UNIT_DOFS);
  ASSERT_TRUE(UOPEN(UNIT_DOFS, scratch_name(36), UKind::DIR, UStat::OLD, dof_record_length(24)));
  // Two DOFs fill 20 bytes, yet the file ends on the record boundary at 5,880,000,000 bytes.
  EXPECT_EQ(file_length(scratch_name(36)), static_cast<int64_t>(rec * dof_record_length(24)));
  int n = 0;
  int32_t a[24], b[24];
  ASSERT_TRUE(read_dof_record(rec, MAXDOF, n, a, b));
  EXPECT_EQ(n, 2);
  EXPECT_EQ(a[1], 4);
  EXPECT_EQ(b[1], 78);
}

TEST_F(RecordSet, DofListWithImpossibleCountIsRefused) {
  ASSERT_TRUE(UOPEN(UNIT_DOFS, scratch_name(36), UKind::DIR, UStat::NEW, dof_record_length(12)));
  int32_t l[12] = {};
  // These two records carry just a count word, one too large and one negative. The reader has to
  // judge N before it uses it as the length of the lists.
  DIRWR(UNIT_DOFS, 1, Rec().i(99));
  DIRWR(UNIT_DOFS, 2, Rec().i(-1));
  write_dof_record(3, 12, l, l);
  // A nonzero start shows that a refusal also clears n, so a caller looping to n does nothing.
  int n = 5;
  int32_t a[12], b[12];
  EXPECT_FALSE(read_dof_record(1, 12, n, a, b));
  EXPECT_EQ(n, 0);
  EXPECT_FALSE(read_dof_record(2, 12, n, a, b));
  EXPECT_FALSE(read_dof_record(3, 6, n, a, b));  // more than the reader holds
  // The same record is accepted once maxn equals its N: the limit itself is allowed.
  EXPECT_TRUE(read_dof_record(3, 12, n, a, b));
}

// The equation numbering's pass over every DOF record: records in whole
// blocks and in the tail after them, a row with an empty range and one
// whose record numbers run backwards, each record rewritten once and read
// back by the one reader; a range reaching past the file is refused.
TEST_F(RecordSet, DofRecordsRewrittenInBlocksReadBackByTheOneReader) {
  // A 12-DOF record is 100 bytes, so a block of 65536 bytes holds per = 655 records and nrec = 2 *
  // 655 + 5 = 1315.
  const int64_t m = 12, per = (int64_t{1} << 16) / dof_record_length(m);
  const int nrec = static_cast<int>(2 * per + 5);  // two whole blocks and a tail
  open_direct(m);
  auto lists = [](int r, int32_t* l1, int32_t* l2) {
    for (int i = 0; i < 12; ++i) l1[i] = i % 6 + 1, l2[i] = r + i / 6;
  };
  for (int r = 1; r <= nrec; ++r) {
    int32_t l1[12], l2[12];
    lists(r, l1, l2);
    // Every third record has 6 DOFs, so N changes from record to record inside a block and must be
    // taken from each one.
    write_dof_record(r, r % 3 == 0 ? 6 : 12, l1, l2);
  }
  // Row k holds records 3k-2 .. 3k; row 2 none, row 3 a backward range.
  const int64_t ntot = (nrec + 2) / 3;
  std::vector<int32_t> ielem(IEWDS * ntot, 0);
  for (int64_t k = 1; k <= ntot; ++k) {
    element_word(ielem.data(), k, IE_REC1) = static_cast<int32_t>(3 * k - 2);
    // There are (1315 + 2) / 3 = 439 rows. The last would run from 1315 to 1317 and is cut at
    // 1315, so it holds a single record.
    element_word(ielem.data(), k, IE_REC2) = static_cast<int32_t>(std::min<int64_t>(3 * k, nrec));
  }
  // Rows 2 and 3 would have held records 4 to 6 and 7 to 9. With both ranges spoiled no row owns
  // these six, and the pass must leave them as written.
  element_word(ielem.data(), 2, IE_REC1) = 7;  // empty: first one past last
  element_word(ielem.data(), 2, IE_REC2) = 6;
  element_word(ielem.data(), 3, IE_REC1) = 9;
  element_word(ielem.data(), 3, IE_REC2) = 7;
  std::vector<int> seen(nrec + 1, 0), order;
  const bool ok = rewrite_dof_records(ielem.data(), ntot, [&](int64_t row, int n, int32_t* l1, int32_t* l2) {
    // The first grid word was written as the record number, so it tells which record the callback
    // was given. It has to be read before the lists are changed below.
    const int r = l2[0];
    ++seen[r];
    order.push_back(r);
    EXPECT_EQ(row, (r + 2) / 3);
    EXPECT_EQ(n, r % 3 == 0 ? 6 : 12) << r;
    // Both changes can be traced to one call: record 10 belongs to row 4, so its components rise
    // by 40 and its grid words turn negative.
    for (int i = 0; i < n; ++i) l1[i] += 10 * static_cast<int32_t>(row), l2[i] = -l2[i];
  });
  ASSERT_TRUE(ok);
  EXPECT_TRUE(std::is_sorted(order.begin(), order.end())) << "table order, the tail last";
  for (int r = 1; r <= nrec; ++r) {
    SCOPED_TRACE(r);
    const bool rewritten = !(r >= 4 && r <= 9);
    EXPECT_EQ(seen[r], rewritten ? 1 : 0);
    int n = 0;
    int32_t l1[24], l2[24], w1[12], w2[12];
    ASSERT_TRUE(read_dof_record(r, 24, n, l1, l2));
    lists(r, w1, w2);
    ASSERT_EQ(n, r % 3 == 0 ? 6 : 12);
    const int row = (r + 2) / 3;
    for (int i = 0; i < n; ++i) {
      EXPECT_EQ(l1[i], w1[i] + (rewritten ? 10 * row : 0));
      EXPECT_EQ(l2[i], rewritten ? -w2[i] : w2[i]);
    }
  }
  EXPECT_EQ(URECL(UNIT_DOFS), dof_record_length(m)) << "the unit keeps its own record length";
  // The last row now reaches to record 1317 while the file ends at 1315.
  element_word(ielem.data(), ntot, IE_REC2) = nrec + 2;  // past the file
  EXPECT_FALSE(rewrite_dof_records(ielem.data(), ntot, [](int64_t, int, int32_t*, int32_t*) {}));
}

TEST_F(RecordSet, ElementLoadRecordsFollowTheLoadCaseList) {
  ASSERT_TRUE(UOPEN(UNIT_LOADS, scratch_name(7), UKind::SEQ, UStat::NEW));
  const int32_t lcid[3] = {10, 20, 30};
  // The list goes first because element-load records follow it; the readings below therefore pass
  // over one record before parsing.
  SEQWR(UNIT_LOADS, Rec().I(lcid, 3));
  const int lc = 3, ng = 2;
  double f[36], g[3] = {1.5, 2.5, 3.5};
  for (int k = 0; k < 6 * ng * lc; ++k) f[k] = k + 0.5;
  const int32_t grid[2] = {4, 9};
  write_element_load(101, 7, ng, lc, f, g, grid);
  // Another layout on the same file (a dynamic face load) is told apart.
  SEQWR(UNIT_LOADS, Rec().i(101).i(7).i(2).r(1.0));
  UREWIND(UNIT_LOADS);
  RecIn in;
  ASSERT_TRUE(SEQRD(UNIT_LOADS, in));
  ASSERT_TRUE(SEQRD(UNIT_LOADS, in));
  int32_t k1 = 0, k2 = 0, gr[6];
  int n = 0;
  // NG is known only after parsing, so ff has room for the largest case, 6 grids of 6 values in 3
  // load cases.
  double ff[36 * 3], gg[3];
  ASSERT_TRUE(parse_element_load(in, lc, k1, k2, n, ff, gg, gr));
  EXPECT_EQ(k1, 101);
  EXPECT_EQ(k2, 7);
  EXPECT_EQ(n, 2);
  // Case 2, grid 2, component 4.
  EXPECT_EQ(ff[3 + 6 * 1 + 6 * ng * 1], 3 + 6 + 12 + 0.5);
  EXPECT_EQ(gg[2], 3.5);
  EXPECT_EQ(gr[1], 9);
  ASSERT_TRUE(SEQRD(UNIT_LOADS, in));
  // Its third word, 2, is a valid NG, so the length has to give it away: 20 bytes against 12 + 288
  // + 24 + 8 = 332.
  EXPECT_FALSE(parse_element_load(in, lc, k1, k2, n, ff, gg, gr));
  // The same record read as if there were another number of cases.
  UREWIND(UNIT_LOADS);
  SEQRD(UNIT_LOADS, in);
  SEQRD(UNIT_LOADS, in);
  // For two cases the layout would be 12 + 192 + 16 + 8 = 228 bytes, not the 332 on file. A caller
  // must pass the lcases used in writing.
  EXPECT_FALSE(parse_element_load(in, 2, k1, k2, n, ff, gg, gr));
}

TEST_F(RecordSet, ElementTableRoundTrip) {
  int32_t t[30];
  for (int k = 0; k < 30; ++k) t[k] = k;
  EXPECT_FALSE(read_element_table(t, 3));  // no file yet
  ASSERT_TRUE(UOPEN(UNIT_ELTAB, scratch_name(16), UKind::SEQ, UStat::NEW));
  // The unit is closed again, so the table routines are called with just the file in place.
  UCLOSE(UNIT_ELTAB);
  write_element_table(t, 3);
  int32_t b[30] = {};
  ASSERT_TRUE(read_element_table(b, 3));
  // Row 3 starts at t[20] and word 6 is five further on, hence 25.
  EXPECT_EQ(element_word(b, 3, IE_REC2), 25);
  EXPECT_EQ(element_word(b, 2, IE_EID), 10);
  int32_t more[40];
  // Four rows need 160 bytes and the record holds 120.
  EXPECT_FALSE(read_element_table(more, 4));  // the table holds three rows
}

TEST_F(RecordSet, RodRecoveryAndBucklingRecords) {
  ASSERT_TRUE(UOPEN(UNIT_RECOVER, scratch_name(11), UKind::SEQ, UStat::NEW));
  ASSERT_TRUE(UOPEN(UNIT_BUCKLE, scratch_name(12), UKind::SEQ, UStat::NEW));
  RodRcv r;
  for (int k = 0; k < 24; ++k) r.R[k] = k;
  for (int k = 0; k < 36; ++k) r.T6[k] = -k;
  r.G1 = 11, r.G2 = 12, r.N1 = 1, r.N2 = 2, r.EID = 5;
  r.L = 2, r.A = 3, r.J = 4, r.C = 5, r.E = 6, r.ALPHA = 7, r.CRIT = 8;
  r.FAILOP = 9;
  r.ST = 10, r.SC = 11, r.SS = 12;
  // One buffer serves three records, which works because each builder clears it first.
  Rec rec;
  build_rod_recovery(rec, r);
  SEQWR(UNIT_RECOVER, rec);
  double rd[24];
  for (int k = 0; k < 24; ++k) rd[k] = 2 * k;
  build_rod_dynamic_recovery(rec, rd, 3.0);
  SEQWR(UNIT_RECOVER, rec);
  double kg[144];
  for (int k = 0; k < 144; ++k) kg[k] = k * 0.5;
  build_rod_buckling(rec, kg);
  SEQWR(UNIT_BUCKLE, rec);
  UREWIND(UNIT_RECOVER);
  UREWIND(UNIT_BUCKLE);

  RodRcv b;
  ASSERT_TRUE(read_rod_recovery(b));
  EXPECT_EQ(b.R[23], 23.0);
  EXPECT_EQ(b.T6[35], -35.0);
  EXPECT_EQ(b.G2, 12);
  EXPECT_EQ(b.EID, 5);
  EXPECT_EQ(b.CRIT, 8.0);
  EXPECT_EQ(b.FAILOP, 9);
  EXPECT_EQ(b.SS, 12.0);
  // The dynamic record is not a static one.
  EXPECT_FALSE(read_rod_recovery(b));
  UREWIND(UNIT_RECOVER);
  double rr[24], a = 0;
  // The static record comes first and is refused, but the read still moves past it, so the next
  // call finds the dynamic record. After a false return the same record cannot be had again
  // without a rewind.
  EXPECT_FALSE(read_rod_dynamic_recovery(rr, a));
  ASSERT_TRUE(read_rod_dynamic_recovery(rr, a));
  EXPECT_EQ(rr[23], 46.0);
  EXPECT_EQ(a, 3.0);
  EXPECT_FALSE(read_rod_dynamic_recovery(rr, a));  // end of file
  double k2[144];
  ASSERT_TRUE(read_rod_buckling(k2));
  EXPECT_EQ(k2[143], 71.5);
}
