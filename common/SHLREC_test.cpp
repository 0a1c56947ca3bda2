// Shell recovery and buckling records: the item counts of each layout, the
// items back in their places, and readers that refuse another type's record.
#include "common/SHLREC.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/support/zektest.h"

using namespace zek;

namespace {

// Each test starts with both units open and new, so the records it reads back are those it wrote
// itself.
class ShellRecords : public zektest::ClearedRunDir {
 protected:
  void SetUp() override {
    ClearedRunDir::SetUp();
    UOPENX(UNIT_RECOVER, "ZEK011.BIN", UKind::SEQ, UStat::NEW);
    UOPENX(UNIT_BUCKLE, "ZEK012.BIN", UKind::SEQ, UStat::NEW);
  }
};

// Reals 1, 2, 3, ... so that a shifted item shows.
std::vector<double> ramp(int n, double from = 1.0) {
  // With the default start, v[107] is 108; another start sets the arrays of one record apart.
  std::vector<double> v(n);
  for (int k = 0; k < n; ++k) v[k] = from + k;
  return v;
}

}  // namespace

TEST_F(ShellRecords, EachLayoutHoldsItsItemsInOrder) {
  // Bytes of each record: 8 per real, 4 per integer, as the layouts count.
  Tr3Rcv t3;
  // Most marks sit on the last item of an array, and BRATIO closes the record, so a count that is
  // off by one anywhere before them shows.
  t3.DB[863] = 7, t3.G[2] = 33, t3.YL[2] = 5, t3.EID = 15, t3.BRATIO = 0.5;
  Qd4Rcv q4;
  q4.BGRD[959] = 7, q4.DMID[63] = 8, q4.TSIG[0] = 9, q4.G[3] = 44, q4.XYPT[7] = 6, q4.EID = 16, q4.BRATIO = 0.25;
  Sh4Rcv s4;
  s4.DB[2015] = 7, s4.G[3] = 45, s4.XP[17] = 3, s4.DJ[8] = 2, s4.EID = 18, s4.BRATIO = 0.75;
  Rec r;
  build_tria_recovery(r, t3);
  // The last 3 of the reals are T, ZOFFS and BRATIO; the integers are G and then EID, LID and
  // MTYPE. The total is 7696 bytes.
  EXPECT_EQ(r.size(), 8u * (864 + 36 + 36 + 8 + 6 + 3 + 3 + 3) + 4u * (3 + 3));
  SEQWR(UNIT_RECOVER, r);
  RCV16B(r, q4);
  EXPECT_EQ(r.size(), 8u * (960 + 64 + 36 + 8 + 6 + 4 + 8 + 3) + 4u * (4 + 3));
  SEQWR(UNIT_RECOVER, r);
  RCV18B(r, s4);
  EXPECT_EQ(r.size(), 8u * (2016 + 36 + 36 + 8 + 6 + 9 + 18 + 3) + 4u * (4 + 3));
  SEQWR(UNIT_RECOVER, r);
  // Sized for the largest dynamic record, QUAD4 with 192 and 64 reals; the other two builders take
  // only the leading part.
  const auto a = ramp(192), b = ramp(64, 1000);
  build_tria_dynamic_recovery(r, a.data(), b.data(), 0.1, 0.2, 0.3);
  EXPECT_EQ(r.size(), 8u * (108 + 36 + 3));
  SEQWR(UNIT_RECOVER, r);
  RCD16B(r, a.data(), b.data(), 0.1, 0.2, 0.3);
  EXPECT_EQ(r.size(), 8u * (192 + 64 + 3));
  SEQWR(UNIT_RECOVER, r);
  RCD18B(r, a.data(), b.data(), 0.1, 0.2, 0.3);
  EXPECT_EQ(r.size(), 8u * (144 + 36 + 3));
  SEQWR(UNIT_RECOVER, r);

  UREWIND(UNIT_RECOVER);
  Tr3Rcv t;
  ASSERT_TRUE(read_tria_recovery(t));
  EXPECT_EQ(t.DB[863], 7);
  EXPECT_EQ(t.G[2], 33);
  EXPECT_EQ(t.YL[2], 5);
  EXPECT_EQ(t.EID, 15);
  EXPECT_EQ(t.BRATIO, 0.5);
  Tr3Rcv wrong;
  EXPECT_FALSE(read_tria_recovery(wrong)) << "a QUAD4 record is not a TRIA3 record";
  // The refused read has used up the QUAD4 record. Rewinding and reading the TRIA3 record again
  // puts the file back in front of it.
  UREWIND(UNIT_RECOVER);
  read_tria_recovery(t);
  Qd4Rcv q;
  ASSERT_TRUE(RCV16R(q));
  EXPECT_EQ(q.BGRD[959], 7);
  EXPECT_EQ(q.DMID[63], 8);
  EXPECT_EQ(q.TSIG[0], 9);
  EXPECT_EQ(q.G[3], 44);
  EXPECT_EQ(q.XYPT[7], 6);
  EXPECT_EQ(q.EID, 16);
  EXPECT_EQ(q.BRATIO, 0.25);
  Sh4Rcv s;
  ASSERT_TRUE(RCV18R(s));
  EXPECT_EQ(s.DB[2015], 7);
  EXPECT_EQ(s.G[3], 45);
  EXPECT_EQ(s.DJ[8], 2);
  EXPECT_EQ(s.XP[17], 3);
  EXPECT_EQ(s.EID, 18);
  EXPECT_EQ(s.BRATIO, 0.75);
  std::vector<double> m(192), d(64);
  double tt = 0, z = 0, br = 0;
  ASSERT_TRUE(read_tria_dynamic_recovery(m.data(), d.data(), tt, z, br));
  // The last items taken from the two ramps, 108 of one and 36 of the other: a[107] = 108 and
  // b[35] = 1000 + 35.
  EXPECT_EQ(m[107], 108);
  EXPECT_EQ(d[35], 1035);
  EXPECT_EQ(br, 0.3);
  ASSERT_TRUE(RCD16R(m.data(), d.data(), tt, z, br));
  EXPECT_EQ(m[191], 192);
  EXPECT_EQ(d[63], 1063);
  // The vectors are used again without clearing. m[143] held 144 after the QUAD4 read too, so the
  // length check and z carry the proof here.
  ASSERT_TRUE(RCD18R(m.data(), d.data(), tt, z, br));
  EXPECT_EQ(m[143], 144);
  EXPECT_EQ(z, 0.2);
  EXPECT_FALSE(RCD18R(m.data(), d.data(), tt, z, br));  // the end of the file
}

TEST_F(ShellRecords, BucklingRecordsOfTheThreeLayouts) {
  // Each array starts at a value of its own, so an item that lands in the wrong array shows as
  // well as a shifted one.
  const auto gw = ramp(216), gu = ramp(36, 300), gv = ramp(36, 400), big = ramp(576, 1000), tn = ramp(72, 2000),
             xe = ramp(12, 3000), fac = ramp(108, 4000);
  Rec r;
  build_tria_buckling(r, gw.data(), gu.data(), gv.data(), 2.5);
  SEQWR(UNIT_BUCKLE, r);
  BCK16B(r, big.data(), xe.data());
  SEQWR(UNIT_BUCKLE, r);
  BCK18B(r, big.data(), tn.data(), xe.data(), fac.data());
  SEQWR(UNIT_BUCKLE, r);
  UREWIND(UNIT_BUCKLE);
  // Each vector has the size of the largest array it receives: a takes GW with 216 reals and later
  // two matrices of 576, b takes GU with 36 and later TNOD with 72.
  std::vector<double> a(576), b(72), c(12), d(108), e(36);
  double det2 = 0;
  ASSERT_TRUE(read_tria_buckling(a.data(), b.data(), e.data(), det2));
  EXPECT_EQ(a[215], 216);
  EXPECT_EQ(b[35], 335);
  EXPECT_EQ(e[35], 435);
  EXPECT_EQ(det2, 2.5);
  ASSERT_TRUE(BCK16R(a.data(), c.data()));
  EXPECT_EQ(a[575], 1575);
  EXPECT_EQ(c[11], 3011);
  ASSERT_TRUE(BCK18R(a.data(), b.data(), c.data(), d.data()));
  // TNOD replaces the GU values in b. The contents of a and c are not checked again, since this
  // record repeats what the QUAD4 record left there.
  EXPECT_EQ(b[71], 2071);
  EXPECT_EQ(d[107], 4107);
}
