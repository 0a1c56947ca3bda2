#include "common/UNITS.h"

#include <sys/stat.h>

#include <cstdint>
#include <cstring>
#include <numeric>
#include <vector>

#include "common/STOP.h"
#include "tests/support/zektest.h"

namespace zek {
namespace {

class RecordInto : public zektest::ClearedRunDir {
 protected:
  // Two records on unit 60: ints 1..ni then reals 0.5..(nr - 0.5), and a
  // small one (7, 8) after them; rewound for reading.
  void write_records(int ni, int nr) {
    std::vector<int32_t> a(ni);
    std::iota(a.begin(), a.end(), 1);
    std::vector<double> b(nr);
    for (int k = 0; k < nr; ++k) b[k] = k + 0.5;
    UOPEN(60, "rec.bin", UKind::SEQ, UStat::REPLACE);
    SEQWR(60, Rec().I(a.data(), ni).R(b.data(), nr));
    SEQWR(60, Rec().i(7).i(8));
    UREWIND(60);
  }
};

// Records of many segments land in the arrays exactly as SEQRD gives them,
// whatever parts are read past, and the next record reads on from its start.
TEST_F(RecordInto, SegmentsGoStraightIntoTheParts) {
  struct Case {
    int ni, nr;
    bool skip_ints;  // the ints read past (a null part)
    bool tail_only;  // only the ints asked for: the reals read past unnamed
  };
  for (const Case c : {Case{3, 2, false, false}, Case{700, 900, false, false}, Case{700, 900, true, false},
                       Case{5000, 3, false, true}, Case{0, 600, false, false}}) {
    SCOPED_TRACE(testing::Message() << c.ni << " ints, " << c.nr << " reals");
    write_records(c.ni, c.nr);
    RecIn ref;
    ASSERT_TRUE(SEQRD(60, ref));
    UREWIND(60);
    std::vector<int32_t> a(c.ni, -1);
    std::vector<double> b(c.nr, -1.0);
    std::vector<RecPart> parts{{c.skip_ints ? nullptr : a.data(), 4 * a.size()}};
    if (!c.tail_only) parts.push_back({b.data(), 8 * b.size()});
    size_t size = 0;
    ASSERT_TRUE(read_record_into(60, parts, size));
    EXPECT_EQ(size, ref.size());
    std::vector<int32_t> ra(c.ni);
    std::vector<double> rb(c.nr);
    ref.I(ra.data(), c.ni);
    ref.R(rb.data(), c.nr);
    if (!c.skip_ints) {
      EXPECT_EQ(a, ra);
    } else {
      EXPECT_EQ(a, std::vector<int32_t>(c.ni, -1));
    }
    if (!c.tail_only) {
      EXPECT_EQ(b, rb);
    }
    int32_t next[2] = {};
    const RecPart p{next, sizeof next};
    ASSERT_TRUE(read_record_into(60, {&p, 1}, size));
    EXPECT_EQ(size, 8u);
    EXPECT_EQ(next[0], 7);
    EXPECT_EQ(next[1], 8);
    EXPECT_FALSE(read_record_into(60, {&p, 1}, size));
    UCLOSE(60);
  }
}

// A record shorter than the parts gives its own length and leaves the rest
// of the arrays alone, for the caller to refuse.
TEST_F(RecordInto, ShortRecordGivesItsLength) {
  write_records(300, 0);
  std::vector<int32_t> a(400, -1);
  const RecPart p{a.data(), 4 * a.size()};
  size_t size = 0;
  ASSERT_TRUE(read_record_into(60, {&p, 1}, size));
  EXPECT_EQ(size, 1200u);
  EXPECT_EQ(a[299], 300);
  EXPECT_EQ(a[300], -1);
}

// A file cut inside a record is a damaged record, never a partial success.
TEST_F(RecordInto, CutFileIsDamaged) {
  write_records(1000, 0);
  UCLOSE(60);
  std::string bytes = read("rec.bin");
  write("cut.bin", bytes.substr(0, 2500));
  UOPEN(61, "cut.bin", UKind::SEQ, UStat::OLD);
  std::vector<int32_t> a(1000);
  const RecPart p{a.data(), 4 * a.size()};
  size_t size = 0;
  zektest::Console console;
  int status = -1;
  try {
    read_record_into(61, {&p, 1}, size);
  } catch (const RunEnded& e) {
    status = e.status;
  }
  EXPECT_NE(status, -1);
  EXPECT_NE(status, 0);
}

// Text lines come back without their line end whichever end they have, a
// '\r' inside a line and a NUL byte kept, the last line without an end
// still read, and nothing after it.
TEST_F(RecordInto, TextLinesLoseOnlyTheirLineEnd) {
  const char text[] = "CRLF\r\nLF\n\r\n\nTWO\r\r\nA\0B\nIN\rSIDE\nTAIL";
  write("deck.txt", std::string(text, sizeof text - 1));
  ASSERT_TRUE(UOPEN(62, "deck.txt", UKind::TXT, UStat::OLD));
  const std::string want[] = {"CRLF", "LF", "", "", "TWO\r", std::string("A\0B", 3), "IN\rSIDE", "TAIL"};
  std::string line = "old";
  for (const std::string& w : want) {
    ASSERT_TRUE(TXTRD(62, line));
    EXPECT_EQ(line, w);
  }
  EXPECT_FALSE(TXTRD(62, line));
  EXPECT_EQ(line, "");
  UCLOSE(62);
}

// Dropping the scratch units at the end of a run closes them and leaves
// what the files that outlive the run hold to be written.
TEST_F(RecordInto, DroppingScratchUnitsKeepsOtherFiles) {
  for (const char* name : {"GSTIFF.BIN", "result.bin", "ZEK051.BIN"}) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(UOPEN(63, name, UKind::DIR, UStat::REPLACE, 16));
    ASSERT_TRUE(UOPEN(64, "seq.txt", UKind::TXT, UStat::REPLACE));
    ASSERT_TRUE(UOPEN(65, "ZEK010.BIN", UKind::DIR, UStat::REPLACE, 16));
    DIRWR(63, 3, Rec().i(7).r(2.5));
    DIRWR(65, 1, Rec().i(7));
    TXTWR(64, "LINE");
    drop_scratch_units();
    EXPECT_FALSE(UISOPEN(65));
    UCLOSEALL();
    const std::string bytes = read(name);
    ASSERT_EQ(bytes.size(), 48u);
    int32_t i = 0;
    double r = 0.0;
    std::memcpy(&i, bytes.data() + 32, 4);
    std::memcpy(&r, bytes.data() + 36, 8);
    EXPECT_EQ(i, 7);
    EXPECT_EQ(r, 2.5);
    EXPECT_EQ(read("seq.txt"), "LINE\r\n");
  }
}

// A direct record written from its bytes is padded with blanks to the
// record length, whether it spans file pages or not; read back, its first
// bytes come whole and a reader that asks for more than a record gets
// zeros past it; a record beyond the file is not there.
TEST_F(RecordInto, DirectRecordsFromTheirBytes) {
  for (const int64_t reclen : {int64_t{20}, int64_t{1} << 17}) {
    SCOPED_TRACE(reclen);
    ASSERT_TRUE(UOPEN(66, "direct.bin", UKind::DIR, UStat::REPLACE, reclen));
    write_direct_record(66, 2, "ABCDEFG", 7);
    write_direct_record(66, 1, "", 0);
    std::string got(static_cast<size_t>(reclen) + 4, 'x');
    ASSERT_TRUE(read_direct_record(66, 2, got.data(), got.size()));
    EXPECT_EQ(got, "ABCDEFG" + std::string(static_cast<size_t>(reclen) - 7, ' ') + std::string(4, '\0'));
    ASSERT_TRUE(read_direct_record(66, 1, got.data(), 3));
    EXPECT_EQ(got.substr(0, 4), "   D");  // only three bytes read
    RecIn rec;
    ASSERT_TRUE(DIRRD(66, 2, rec));
    EXPECT_EQ(rec.t(7), "ABCDEFG");
    EXPECT_FALSE(read_direct_record(66, 3, got.data(), 3));
    EXPECT_FALSE(read_direct_record(66, 0, got.data(), 3));
    UCLOSE(66);
    EXPECT_EQ(read("direct.bin").size(), static_cast<size_t>(2 * reclen));
  }
}

// A record written from its bytes is the record a Rec of the same items
// makes, byte for byte, at every count around the segment boundary.
TEST_F(RecordInto, SequentialRecordFromItsBytes) {
  for (const int n : {0, 1, 255, 256, 257, 1000}) {
    SCOPED_TRACE(n);
    std::vector<int32_t> a(static_cast<size_t>(n));
    std::iota(a.begin(), a.end(), -7);
    UOPEN(67, "byrec.bin", UKind::SEQ, UStat::REPLACE);
    UOPEN(68, "bybytes.bin", UKind::SEQ, UStat::REPLACE);
    for (int k = 0; k < 2; ++k) {
      SEQWR(67, Rec().I(a.data(), n));
      write_sequential_record(68, a.data(), n, 4);
    }
    UCLOSE(67);
    UCLOSE(68);
    EXPECT_EQ(read("bybytes.bin"), read("byrec.bin"));
  }
}

// A pipe or a device of the name is no file to open, whatever the status
// asked for: opening a pipe would wait for its other end.
TEST_F(RecordInto, OnlyFilesOpen) {
  ASSERT_EQ(mkfifo("pipe.bin", 0600), 0);
  for (UStat st : {UStat::OLD, UStat::NEW, UStat::REPLACE, UStat::APPEND}) {
    EXPECT_FALSE(UOPEN(60, "pipe.bin", UKind::SEQ, st)) << static_cast<int>(st);
    EXPECT_FALSE(UOPEN(60, "/dev/null", UKind::TXT, st)) << static_cast<int>(st);
  }
  EXPECT_TRUE(UOPEN(60, "file.bin", UKind::SEQ, UStat::REPLACE));
  UCLOSE(60);
}

}  // namespace
}  // namespace zek
