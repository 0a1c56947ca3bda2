// SHELL1 and SHELL2 recovery and buckling records: every item comes back in
// its place for both shapes, the byte counts are those of the layouts, and
// a reader refuses a record of another layout.
#include "common/SH12REC.h"

#include <gtest/gtest.h>

#include "tests/support/zektest.h"

using namespace zek;

namespace {

// The base SetUp runs first, then both units are opened, because the builders only fill a Rec and
// SEQWR and the readers need an open unit.
class Shell12Records : public zektest::ClearedRunDir {
 protected:
  void SetUp() override {
    ClearedRunDir::SetUp();
    UOPENX(UNIT_RECOVER, "ZEK011.BIN", UKind::SEQ, UStat::NEW);
    UOPENX(UNIT_BUCKLE, "ZEK012.BIN", UKind::SEQ, UStat::NEW);
  }
};

// 1, 2, 3, ... so that a shifted item shows.
template <size_t K>
void ramp(double (&a)[K], double from) {
  // K comes from the array itself, so the whole array is filled, also the part a smaller shape
  // leaves unused. The values are whole numbers that a double holds exactly, which is why the
  // tests can compare with EXPECT_EQ.
  for (size_t k = 0; k < K; ++k) a[k] = from + double(k);
}

}  // namespace

TEST_F(Shell12Records, Shell1StaticAndDynamicBothShapes) {
  Rec rec;
  for (int nsub : {1, 4}) {
    // Columns of one strain matrix: EPSM then uses 6 * n * nsub reals, 108 for one part and 576
    // for four.
    const int n = nsub == 4 ? 24 : 18;
    Sh1Rcv s;
    s.NSUB = nsub;
    ramp(s.EPSM, 1), ramp(s.TSIG, 2000), ramp(s.TEPS, 3000), ramp(s.DMID, 4000), ramp(s.MROT, 5000);
    s.MID = 7, s.LID = 2, s.ETYPE = 3, s.GSIDE = -1, s.EID = 61, s.MTYPE = 2;
    s.T = 0.1, s.ZOFFS = 0.02, s.VOL = 3.5, s.RESERVED = 0.0;
    build_shell1_recovery(rec, s);
    // Per part there are 6 * n reals of EPSM, 108 of TSIG, TEPS and DMID together, and 8 of MROT.
    // NSUB leads, six integers and four reals follow: 1852 bytes for nsub 1, 8380 for nsub 4.
    EXPECT_EQ(rec.size(), 4u + 8u * nsub * (6 * n + 108 + 8) + 24u + 32u);
    SEQWR(UNIT_RECOVER, rec);
    Sh1Dyn d;
    d.NSUB = nsub;
    ramp(d.EPSM, 1), ramp(d.DMID, 4000), ramp(d.MROT, 5000);
    d.GSIDE = -1, d.T = 0.1, d.ZOFFS = 0.02;
    build_shell1_dynamic_recovery(rec, d);
    // The dynamic record leaves out TSIG and TEPS and keeps 4 MROT reals per part: 1208 bytes for
    // nsub 1, 5912 for nsub 4.
    EXPECT_EQ(rec.size(), 4u + 8u * nsub * (6 * n + 36 + 4) + 4u + 16u);
    SEQWR(UNIT_RECOVER, rec);
  }
  UREWIND(UNIT_RECOVER);
  // The file is sequential, so the reads must follow the writing order: static, then dynamic, for
  // each shape.
  for (int nsub : {1, 4}) {
    const int n = nsub == 4 ? 24 : 18;
    Sh1Rcv s;
    ASSERT_TRUE(read_shell1_recovery(s));
    EXPECT_EQ(s.NSUB, nsub);
    EXPECT_EQ(s.EPSM[6 * n * nsub - 1], 6 * n * nsub);
    EXPECT_EQ(s.TSIG[36 * nsub - 1], 2000 + 36 * nsub - 1);
    EXPECT_EQ(s.TEPS[0], 3000);
    EXPECT_EQ(s.DMID[36 * nsub - 1], 4000 + 36 * nsub - 1);
    EXPECT_EQ(s.MROT[8 * nsub - 1], 5000 + 8 * nsub - 1);
    EXPECT_EQ(s.MID, 7);
    EXPECT_EQ(s.LID, 2);
    EXPECT_EQ(s.ETYPE, 3);
    EXPECT_EQ(s.GSIDE, -1);
    EXPECT_EQ(s.EID, 61);
    EXPECT_EQ(s.MTYPE, 2);
    EXPECT_EQ(s.T, 0.1);
    EXPECT_EQ(s.ZOFFS, 0.02);
    EXPECT_EQ(s.VOL, 3.5);
    Sh1Rcv wrong;
    EXPECT_FALSE(read_shell1_recovery(wrong)) << "a dynamic record is not a static one";
    // The refused read has already moved past the dynamic record; without this step back the right
    // reader would miss it.
    UBACKSP(UNIT_RECOVER);
    Sh1Dyn d;
    ASSERT_TRUE(read_shell1_dynamic_recovery(d));
    EXPECT_EQ(d.NSUB, nsub);
    EXPECT_EQ(d.EPSM[6 * n * nsub - 1], 6 * n * nsub);
    EXPECT_EQ(d.DMID[36 * nsub - 1], 4000 + 36 * nsub - 1);
    EXPECT_EQ(d.MROT[4 * nsub - 1], 5000 + 4 * nsub - 1);
    EXPECT_EQ(d.GSIDE, -1);
    EXPECT_EQ(d.ZOFFS, 0.02);
  }
}

TEST_F(Shell12Records, Shell2RecoveryRecordsBothShapes) {
  Rec rec;
  for (int nn : {3, 4}) {
    Sh2Rcv s;
    ramp(s.TSIG, 1), ramp(s.TEPS, 100), ramp(s.DMID, 200), ramp(s.MROT, 300);
    // A triangle has no fourth grid, but its label keeps its place as 0, so the record length does
    // not depend on the shape.
    s.G[0] = 11, s.G[1] = 12, s.G[2] = 13, s.G[3] = nn == 4 ? 14 : 0;
    s.NN = nn, s.EID = 70 + nn, s.MID = 1, s.LID = 0, s.ETYPE = 2, s.GSIDE = -1, s.MTYPE = 1;
    s.T = 0.25, s.ZOFFS = 0.0, s.VOL = 0.5;
    build_shell2_recovery(rec, s);
    EXPECT_EQ(rec.size(), 8u * (108 + 8) + 4u * 11 + 32u);
    SEQWR(UNIT_RECOVER, rec);
    Sh2Pts p;
    p.NN = nn;
    ramp(p.BPT, 1), ramp(p.XL, 1000), ramp(p.YL, 1010), ramp(p.AINC, 1100), ramp(p.TNOD, 1300);
    build_shell2_points(rec, p);
    // The triangle stores 864 reals of BPT; the quadrilateral stores 4 + 4 + 108 + 72 = 188 reals
    // of XL, YL, AINC and TNOD. NN is not among the bytes counted, so the length has to tell the
    // shape.
    EXPECT_EQ(rec.size(), nn == 3 ? 8u * 864 : 8u * 188);
    SEQWR(UNIT_RECOVER, rec);
    Sh2Dyn d;
    d.N = 6 * nn;
    ramp(d.BPT10, 1), ramp(d.DMID, 200);
    d.GSIDE = -1, d.T = 0.25, d.ZOFFS = 0.01;
    build_shell2_dynamic_recovery(rec, d);
    // BPT10 takes 6 * N = 36 * nn reals, so the record has 1172 bytes for nn 3 and 1460 for nn 4.
    // N itself is not counted either.
    EXPECT_EQ(rec.size(), 8u * (36 * nn + 36) + 4u + 16u);
    SEQWR(UNIT_RECOVER, rec);
  }
  UREWIND(UNIT_RECOVER);
  for (int nn : {3, 4}) {
    Sh2Rcv s;
    ASSERT_TRUE(read_shell2_recovery(s));
    EXPECT_EQ(s.TSIG[35], 36);
    EXPECT_EQ(s.TEPS[0], 100);
    EXPECT_EQ(s.DMID[35], 235);
    EXPECT_EQ(s.MROT[7], 307);
    EXPECT_EQ(s.G[3], nn == 4 ? 14 : 0);
    EXPECT_EQ(s.NN, nn);
    EXPECT_EQ(s.EID, 70 + nn);
    EXPECT_EQ(s.ETYPE, 2);
    EXPECT_EQ(s.GSIDE, -1);
    EXPECT_EQ(s.T, 0.25);
    EXPECT_EQ(s.VOL, 0.5);
    Sh2Pts p;
    ASSERT_TRUE(read_shell2_points(p));
    EXPECT_EQ(p.NN, nn);
    // Only the arrays that the shape's record holds can be checked; the others were filled before
    // building but not stored.
    if (nn == 3) {
      EXPECT_EQ(p.BPT[863], 864);
    } else {
      EXPECT_EQ(p.XL[3], 1003);
      EXPECT_EQ(p.YL[0], 1010);
      EXPECT_EQ(p.AINC[107], 1207);
      EXPECT_EQ(p.TNOD[71], 1371);
    }
    Sh2Dyn d;
    ASSERT_TRUE(read_shell2_dynamic_recovery(d));
    EXPECT_EQ(d.N, 6 * nn);
    EXPECT_EQ(d.BPT10[36 * nn - 1], 36 * nn);
    EXPECT_EQ(d.DMID[35], 235);
    EXPECT_EQ(d.GSIDE, -1);
    EXPECT_EQ(d.ZOFFS, 0.01);
  }
  {
    Sh2Pts end;
    EXPECT_FALSE(read_shell2_points(end)) << "at the end of the file";
  }
  // Record 1 is the static one of 1004 bytes, which fits neither length of a points record, 6912
  // or 1504.
  UREWIND(UNIT_RECOVER);
  Sh2Pts p;
  EXPECT_FALSE(read_shell2_points(p)) << "record 1 is not record 2";
  Sh1Rcv s1;
  EXPECT_FALSE(read_shell1_recovery(s1)) << "a SHELL2 record is not a SHELL1 record";
}

TEST_F(Shell12Records, Shell2BucklingRecordsBothShapes) {
  Rec rec;
  for (int nn : {3, 4}) {
    Sh2Buck1 a;
    a.NN = nn;
    ramp(a.TNOD, 1);
    build_shell2_buckling_axes(rec, a);
    // NN and 18 * nn reals: 436 bytes for nn 3, 580 for nn 4.
    EXPECT_EQ(rec.size(), 4u + 8u * 18 * nn);
    SEQWR(UNIT_BUCKLE, rec);
    Sh2Buck2 b;
    b.NN = nn, b.DET = 2.5;
    ramp(b.BWT, 1), ramp(b.GXT, 500), ramp(b.GYT, 600), ramp(b.XL, 700), ramp(b.YL, 710), ramp(b.AINC, 800);
    build_shell2_buckling_field(rec, b);
    // The triangle stores BWT, GXT, GYT and DET, 216 + 36 + 36 + 1 reals; the quadrilateral stores
    // XL, YL and AINC, 4 + 4 + 108. DET is therefore checked for nn 3 alone.
    EXPECT_EQ(rec.size(), nn == 3 ? 8u * 289 : 8u * 116);
    SEQWR(UNIT_BUCKLE, rec);
  }
  UREWIND(UNIT_BUCKLE);
  for (int nn : {3, 4}) {
    Sh2Buck1 a;
    ASSERT_TRUE(read_shell2_buckling_axes(a));
    EXPECT_EQ(a.NN, nn);
    EXPECT_EQ(a.TNOD[18 * nn - 1], 18 * nn);
    Sh2Buck2 b;
    ASSERT_TRUE(read_shell2_buckling_field(b));
    EXPECT_EQ(b.NN, nn);
    if (nn == 3) {
      EXPECT_EQ(b.DET, 2.5);
      EXPECT_EQ(b.BWT[215], 216);
      EXPECT_EQ(b.GXT[35], 535);
      EXPECT_EQ(b.GYT[0], 600);
    } else {
      EXPECT_EQ(b.XL[3], 703);
      EXPECT_EQ(b.YL[3], 713);
      EXPECT_EQ(b.AINC[107], 907);
    }
  }
  UREWIND(UNIT_BUCKLE);
  Sh2Buck2 b;
  // The first record has 436 bytes, while a field record has 2312 or 928.
  EXPECT_FALSE(read_shell2_buckling_field(b)) << "record 1 is not record 2";
}
