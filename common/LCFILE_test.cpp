/*
 * Writes load records to a scratch unit, rewinds it and reads them back, comparing values and
 * record lengths. The last checks of each test ask for counts or a record kind that do not fit,
 * and expect the reader to refuse. Writes go through UNIT_LOADS while many reads name unit 7, so
 * the two must be the same unit.
 */
#include "common/LCFILE.h"
#include "common/OPNFIL.h"
#include "common/UNITS.h"
#include "tests/support/zektest.h"

#include <gtest/gtest.h>


using namespace zek;

class LoadFiles : public zektest::RunDir {
 protected:
  void SetUp() override {
    RunDir::SetUp();
    ASSERT_TRUE(UOPEN(UNIT_LOADS, scratch_name(UNIT_LOADS), UKind::SEQ, UStat::REPLACE));
  }
  // The unit is closed before the base class tears down the run directory.
  void TearDown() override {
    UCLOSE(UNIT_LOADS);
    RunDir::TearDown();
  }
};

TEST_F(LoadFiles, LoadCaseFileKeepsIdentifiersThenOneVectorPerCase) {
  const int32_t lcid[3] = {10, 20, 0};
  std::vector<double> P(3 * 4);
  for (size_t q = 0; q < P.size(); ++q) P[q] = 0.5 * static_cast<double>(q);
  // Gives one record of three identifiers (12 bytes) and three of four reals (32 bytes); the
  // vectors begin with 0, 2 and 4.
  write_load_case_file(UNIT_LOADS, lcid, P.data(), 4, 4, 3);
  // The records as a reader of the layout sees them.
  UREWIND(UNIT_LOADS);
  RecIn r;
  ASSERT_TRUE(SEQRD(UNIT_LOADS, r));
  EXPECT_EQ(r.size(), 12u);
  for (int c = 0; c < 3; ++c) {
    ASSERT_TRUE(SEQRD(UNIT_LOADS, r));
    EXPECT_EQ(r.size(), 32u);
    EXPECT_EQ(r.r(), 0.5 * (4 * c));
  }
  EXPECT_FALSE(SEQRD(UNIT_LOADS, r));
  int32_t id[3];
  std::vector<double> Q(12);
  ASSERT_TRUE(read_load_case_file(UNIT_LOADS, id, Q.data(), 4, 4, 3));
  EXPECT_EQ(Q, P);
  EXPECT_EQ(id[1], 20);
  // A reader that expects longer vectors or more cases finds the file short.
  EXPECT_FALSE(read_load_case_file(UNIT_LOADS, id, Q.data(), 3, 3, 3));
  // Four cases want 16 bytes of identifiers where 12 stand, so the read fails before any vector.
  EXPECT_FALSE(read_load_case_file(UNIT_LOADS, id, Q.data(), 4, 4, 4));
}

TEST_F(LoadFiles, ElementLoadRecordsFollowTheIdentifiers) {
  const int32_t lcid[2] = {1, 2};
  write_case_ids(UNIT_LOADS, lcid, 2);
  ELDREC e;
  e.label = 501;
  e.row = 7;
  e.ng = 2;
  for (int q = 0; q < 6 * 2 * 2; ++q) e.F.push_back(q + 1.0);
  e.G = {3.5, -1.0};
  e.grid = {4, 9};
  write_face_load_record(UNIT_LOADS, e, 2);
  // The second record has one grid: F shrinks to 6*1*2 = 12 values, while G keeps one pressure per
  // case.
  e.ng = 1;
  e.F.resize(12);
  e.grid.resize(1);
  write_face_load_record(UNIT_LOADS, e, 2);
  UREWIND(UNIT_LOADS);
  int32_t id[2];
  ASSERT_TRUE(read_case_ids(7, id, 2));
  ELDREC a, b, c;
  ASSERT_TRUE(read_face_load_record(7, a, 2));
  EXPECT_EQ(a.label, 501);
  EXPECT_EQ(a.row, 7);
  EXPECT_EQ(a.F.size(), 24u);
  EXPECT_EQ(a.F[23], 24.0);
  EXPECT_EQ(a.G[0], 3.5);
  EXPECT_EQ(a.grid[1], 9);
  // Read with the wrong case count the record does not fit.
  EXPECT_FALSE(read_face_load_record(7, b, 3));
  EXPECT_FALSE(read_face_load_record(7, c, 2));  // the end of the file
}

// Three record kinds share one unit here and are read back in the order written; their lengths are
// 40, 144 and 176 bytes.
TEST_F(LoadFiles, StaticLoadAndPerCaseElementRecords) {
  CLOADREC c;
  c.kind = 2;
  c.lcase = 3;
  c.grid = 1001;
  c.system = 5;
  c.v[2] = -7.25;
  write_concentrated_load(UNIT_LOADS, c);
  const double g[6 * 2 * 1] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, tot[6] = {1, 0, 0, 0, 0, 9};
  write_static_loads(UNIT_LOADS, g, tot, 2, 1);
  const double ep[2] = {0.5, 0.0}, et[2] = {20.0, NOTEMP}, lf[6 * 3] = {1, 1, 1, 1, 1, 1};
  write_case_element_loads(UNIT_LOADS, ep, et, lf, 2, 3);
  UREWIND(UNIT_LOADS);
  CLOADREC d;
  ASSERT_TRUE(read_concentrated_load(7, d));
  EXPECT_EQ(d.kind, 2);
  EXPECT_EQ(d.lcase, 3);
  EXPECT_EQ(d.grid, 1001);
  EXPECT_EQ(d.system, 5);
  EXPECT_EQ(d.v[2], -7.25);
  double g2[12], t2[6];
  ASSERT_TRUE(read_static_loads(7, g2, t2, 2, 1));
  EXPECT_EQ(g2[11], 12.0);
  EXPECT_EQ(t2[5], 9.0);
  double e2[2], x2[2], l2[18];
  ASSERT_TRUE(read_case_element_loads(7, e2, x2, l2, 2, 3));
  EXPECT_EQ(x2[1], NOTEMP);
  EXPECT_EQ(l2[5], 1.0);
  UREWIND(UNIT_LOADS);
  // After the rewind the first record has 40 bytes, against the 18*8 = 144 asked for.
  EXPECT_FALSE(read_static_loads(7, g2, t2, 2, 1));  // a concentrated-load record is not a static-load record
}
