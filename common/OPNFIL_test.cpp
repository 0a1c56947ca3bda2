/*
 * Checks the file layer under the scratch files byte by byte: segmented sequential records,
 * blank-padded direct records and the text frame of a universal file, along with the name rules of
 * OPNFIL. The record tests write through a unit, close it to get everything into the file, then
 * inspect the raw bytes or reopen the file and read it back. The sequential and direct cases fix
 * the on-disk format, so a change there would make existing files unreadable.
 */
#include "common/EDIT.h"
#include "common/OPNFIL.h"
#include "common/STOP.h"
#include "common/UFILE.h"
#include "common/UNITS.h"
#include "tests/support/zektest.h"

#include <gtest/gtest.h>

#include <cstring>


using namespace zek;

namespace {
uint32_t word(const std::string& b, size_t at) {
  uint32_t v;
  // Copied because a length word can sit at any offset in the string.
  std::memcpy(&v, b.data() + at, 4);
  return v;
}
}  // namespace

class Records : public zektest::RunDir {};

TEST_F(Records, OneIntegerAnd200RealsMakeTwoSegments) {
  ASSERT_TRUE(UOPEN(30, "S.BIN", UKind::SEQ, UStat::NEW));
  double r[200];
  for (int k = 0; k < 200; ++k) r[k] = k + 0.5;
  Rec rec;
  // The record is 4 + 200 * 8 = 1604 bytes, which is split into segments of 1020 and 584, each
  // between two length words.
  rec.i(7).R(r, 200);
  SEQWR(30, rec);
  UCLOSE(30);
  std::string b = read("S.BIN");
  ASSERT_EQ(b.size(), 4 + 1020 + 4 + 4 + 584 + 4u);
  EXPECT_EQ(word(b, 0), 1020u);
  EXPECT_EQ(word(b, 1024), 1020u);
  // The high bit marks a segment that continues the one before it; the remaining bits still give
  // its length.
  EXPECT_EQ(word(b, 1028), 584u | 0x80000000u);
  EXPECT_EQ(word(b, 1028 + 4 + 584), 584u | 0x80000000u);
  EXPECT_EQ(word(b, 4), 7u);
  double last;
  // The last real ends just before the closing length word of the second segment.
  std::memcpy(&last, b.data() + 1028 + 4 + 584 - 8, 8);
  EXPECT_EQ(last, 199.5);

  // Read back across the segments, then the end of the file.
  ASSERT_TRUE(UOPEN(30, "S.BIN", UKind::SEQ, UStat::OLD));
  RecIn in;
  ASSERT_TRUE(SEQRD(30, in));
  EXPECT_EQ(in.i(), 7);
  double back[200];
  in.R(back, 200);
  EXPECT_EQ(0, std::memcmp(back, r, sizeof r));
  EXPECT_FALSE(in.short_read);
  EXPECT_FALSE(SEQRD(30, in));
  UCLOSE(30);
}

TEST_F(Records, SmallRecordsAndBackspace) {
  ASSERT_TRUE(UOPEN(30, "S.BIN", UKind::SEQ, UStat::NEW));
  int32_t a[100];
  for (int k = 0; k < 100; ++k) a[k] = k;
  SEQWR(30, Rec().I(a, 100));
  double big[300] = {};
  SEQWR(30, Rec().R(big, 300));  // three segments
  SEQWR(30, Rec().i(-5));
  UREWIND(30);
  RecIn in;
  ASSERT_TRUE(SEQRD(30, in));
  EXPECT_EQ(in.size(), 400u);
  ASSERT_TRUE(SEQRD(30, in));
  EXPECT_EQ(in.size(), 2400u);
  ASSERT_TRUE(SEQRD(30, in));
  EXPECT_EQ(in.i(), -5);
  // Two steps back pass the -5 record and then the whole 2400-byte record, whatever its number of
  // segments, so the next read returns the latter.
  UBACKSP(30);
  UBACKSP(30);
  ASSERT_TRUE(SEQRD(30, in));
  EXPECT_EQ(in.size(), 2400u);
  // A write after a read drops the records behind it.
  SEQWR(30, Rec().i(9));
  UREWIND(30);
  int n = 0;
  while (SEQRD(30, in)) ++n;
  // Left are the 100 integers, the 300 reals and the new 9; the -5 record is gone.
  EXPECT_EQ(n, 3);
  UCLOSE(30, true);
  EXPECT_FALSE(exists("S.BIN"));
  EXPECT_EQ(std::string(read("")).size(), 0u);
}

TEST_F(Records, DirectRecordsArePaddedWithBlanks) {
  ASSERT_TRUE(UOPEN(4, "D.BIN", UKind::DIR, UStat::NEW, 120));
  char data[100];
  std::memset(data, 'x', sizeof data);
  DIRWR(4, 2, Rec().t(std::string_view(data, 100)));
  UCLOSE(4);
  std::string b = read("D.BIN");
  // Writing record 2 alone still gives a file of two full records, with record 2 starting at byte
  // 120.
  ASSERT_EQ(b.size(), 240u);
  EXPECT_EQ(b.substr(120, 100), std::string(100, 'x'));
  EXPECT_EQ(b.substr(220, 20), std::string(20, ' '));
  ASSERT_TRUE(UOPEN(4, "D.BIN", UKind::DIR, UStat::OLD, 120));
  RecIn in;
  EXPECT_TRUE(DIRRD(4, 2, in));
  EXPECT_EQ(in.t(3), "xxx");
  EXPECT_FALSE(DIRRD(4, 3, in));
  UCLOSE(4);
}

TEST_F(Records, DirectRecordsInAnyOrderOverManyPagesReadBackAsWritten) {
  // Records of 200 bytes straddle the cache's pages; 9000 of them are more
  // than it holds, so pages go back to the file and are read again while
  // records are written and read in turn, in and out of order.
  const int64_t n = 9000, len = 200;
  auto text = [](int64_t r, int pass) { return zek::cat(zek::fI(r, 10), zek::fI(pass, 4)); };
  ASSERT_TRUE(UOPEN(4, "D.BIN", UKind::DIR, UStat::NEW, len));
  for (int64_t r = 1; r <= n; r += 2) DIRWR(4, r, Rec().t(text(r, 1)));  // odd records first
  RecIn in;
  // Starts at the highest even number not above n and goes down, so each step writes a new record
  // and reads its odd neighbour from the first pass.
  for (int64_t r = n - (n % 2 == 0 ? 0 : 1); r >= 2; r -= 2) {
    DIRWR(4, r, Rec().t(text(r, 1)));
    ASSERT_TRUE(DIRRD(4, r - 1, in)) << r;
    EXPECT_EQ(in.t(14), text(r - 1, 1));
  }
  // Rewrites records 1, 98, 195 and so on, those with (r - 1) % 97 == 0; the checks below use the
  // same test to choose the expected pass number.
  for (int64_t r = 1; r <= n; r += 97) DIRWR(4, r, Rec().t(text(r, 2)));  // rewritten
  EXPECT_FALSE(DIRRD(4, n + 1, in));
  UCLOSE(4);
  // Everything reached the file, in record order and blank-padded.
  const std::string b = read("D.BIN");
  ASSERT_EQ(static_cast<int64_t>(b.size()), n * len);
  // Records 1 and 98 carry pass 2; 2, 4321 and 9000 still carry pass 1.
  for (int64_t r : {int64_t{1}, int64_t{2}, int64_t{98}, int64_t{4321}, n}) {
    const std::string want = text(r, (r - 1) % 97 == 0 ? 2 : 1);
    EXPECT_EQ(b.substr((r - 1) * len, 14), want) << r;
    EXPECT_EQ(b.substr((r - 1) * len + 14, len - 14), std::string(len - 14, ' ')) << r;
  }
  ASSERT_TRUE(UOPEN(4, "D.BIN", UKind::DIR, UStat::OLD, len));
  for (int64_t r = n; r >= 1; r -= 331) {
    ASSERT_TRUE(DIRRD(4, r, in)) << r;
    EXPECT_EQ(in.t(14), text(r, (r - 1) % 97 == 0 ? 2 : 1)) << r;
  }
  EXPECT_FALSE(DIRRD(4, n + 1, in));
  UCLOSE(4);
}

TEST_F(Records, NamesAndReservedFiles) {
  EXPECT_EQ(scratch_name(5), "ZEK005.BIN");
  EXPECT_EQ(scratch_name(50), "ZEK050.BIN");
  EXPECT_EQ(block_file_name(1), "US0001.BIN");
  EXPECT_TRUE(is_reserved_name("zek001.bin"));
  EXPECT_TRUE(is_reserved_name("dir/US0012.BIN"));
  EXPECT_TRUE(is_reserved_name("ZEK.UF1"));
  EXPECT_FALSE(is_reserved_name("ZEK1.BIN"));
  EXPECT_FALSE(is_reserved_name("MODEL.DAT"));
  // The per-case post-processor files of every case identifier.
  for (const char* f : {"ZEK_SUB1.NOD", "zek_su12.els", "ZEK_SUB5.DIS", "12345678.NOD", "123456789.ELS"})
    EXPECT_TRUE(is_reserved_name(f)) << f;
  // ZEK_SUBX, MODEL and ZEK_SUB have no digit in the tail, ZEK_SU1 and 1234567 are one character
  // short of eight, and .DAT is not one of the three extensions.
  for (const char* f : {"ZEK_SUBX.NOD", "MODEL.NOD", "ZEK_SUB1.DAT", "ZEK_SU1.ELS", "1234567.NOD", "ZEK_SUB.ELS"})
    EXPECT_FALSE(is_reserved_name(f)) << f;
}

TEST_F(Records, UniversalFileFrame) {
  ASSERT_TRUE(UOPEN(40, "ZEK.UF1", UKind::TXT, UStat::NEW));
  uf_begin(755);
  TXTWR(40, "body");
  uf_end();
  UCLOSE(40);
  // The opening frame is a -1 line and the set number, the closing one a single -1 line, with the
  // numbers right-aligned in six columns.
  EXPECT_EQ(read("ZEK.UF1"), "    -1\r\n   755\r\nbody\r\n    -1\r\n");
}
