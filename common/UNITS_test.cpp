#include "common/UNITS.h"

#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <numeric>
#include <thread>
#include <vector>

#include "common/MEMBUDGET.h"
#include "common/OPNFIL.h"
#include "common/STOP.h"
#include "solve/BLKSTO.h"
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

// Scratch files whose bytes the store may hold in memory; the budget goes
// back to the default and every kept byte is let go at the end.
class ScratchStore : public zektest::ClearedRunDir {
 protected:
  void TearDown() override {
    UCLOSEALL();
    delete_scratch_files();
    clear_block_store();
    // Nothing held is left uncounted, nor counted twice.
    set_memory_budget(0);
    EXPECT_EQ(memory_in_use(), 0);
    set_memory_budget(-1);
    ClearedRunDir::TearDown();
  }
  static int64_t disk_size(const std::string& name) {
    std::error_code ec;
    const auto n = std::filesystem::file_size(name, ec);
    return ec ? -1 : static_cast<int64_t>(n);
  }
};

constexpr int64_t MB = int64_t{1} << 20;

// The words of big record k.
std::vector<double> big_record(int k) {
  std::vector<double> v(100000);
  for (size_t i = 0; i < v.size(); ++i) v[i] = 1e6 * k + static_cast<double>(i);
  return v;
}

// Direct record r of the exercise below: its first bytes.
std::string direct_bytes(int64_t r) { return "R" + std::to_string(r) + std::string(static_cast<size_t>(r % 7), '*'); }

// The same sequential and direct records, written, appended, cut, reopened
// and read back, whether the bytes stay in memory, are on disk from the
// start or go there in mid-write; the files' bytes are the same each way.
TEST_F(ScratchStore, RecordsReadBackTheSameFromMemoryAndDisk) {
  struct Backing {
    const char* what;
    int64_t budget;  // bytes; -1 the default
    bool on_disk;    // the disk file holds the bytes at the end
  };
  const std::string seq = scratch_name(UNIT_SCRATCH), dir = scratch_name(UNIT_DOFS);
  const int64_t reclen = 1000;  // records straddle the store's chunks
  std::string seq_bytes, dir_bytes;
  for (const Backing b : {Backing{"in memory", -1, false}, Backing{"on disk", 0, true}, Backing{"spilled", 3 * MB, true}}) {
    SCOPED_TRACE(b.what);
    set_memory_budget(b.budget);
    // Six records of 800 KB, a small one, and one more appended later.
    ASSERT_TRUE(UOPEN(UNIT_SCRATCH, seq, UKind::SEQ, UStat::REPLACE));
    for (int k = 1; k <= 6; ++k) SEQWR(UNIT_SCRATCH, Rec().R(big_record(k).data(), 100000));
    SEQWR(UNIT_SCRATCH, Rec().i(7));
    UCLOSE(UNIT_SCRATCH);
    ASSERT_TRUE(UOPEN(UNIT_SCRATCH, seq, UKind::SEQ, UStat::APPEND));
    SEQWR(UNIT_SCRATCH, Rec().i(8));
    UCLOSE(UNIT_SCRATCH);
    ASSERT_TRUE(UOPEN(UNIT_SCRATCH, seq, UKind::SEQ, UStat::OLD));
    RecIn in;
    for (int k = 1; k <= 6; ++k) {
      ASSERT_TRUE(SEQRD(UNIT_SCRATCH, in)) << k;
      std::vector<double> v(100000);
      in.R(v.data(), 100000);
      EXPECT_EQ(v, big_record(k)) << k;
    }
    for (const int32_t want : {7, 8}) {
      ASSERT_TRUE(SEQRD(UNIT_SCRATCH, in));
      EXPECT_EQ(in.i(), want);
    }
    EXPECT_FALSE(SEQRD(UNIT_SCRATCH, in));
    // A write after the second record cuts the file there.
    UREWIND(UNIT_SCRATCH);
    ASSERT_TRUE(SEQRD(UNIT_SCRATCH, in));
    ASSERT_TRUE(SEQRD(UNIT_SCRATCH, in));
    SEQWR(UNIT_SCRATCH, Rec().i(9));
    UBACKSP(UNIT_SCRATCH);
    ASSERT_TRUE(SEQRD(UNIT_SCRATCH, in));
    EXPECT_EQ(in.i(), 9);
    EXPECT_FALSE(SEQRD(UNIT_SCRATCH, in));
    UCLOSE(UNIT_SCRATCH);

    // A file deleted leaves its chunks, its bytes in them, to the next.
    ASSERT_TRUE(UOPEN(UNIT_FIXDIR, scratch_name(UNIT_FIXDIR), UKind::SEQ, UStat::REPLACE));
    for (int k = 1; k <= 8; ++k) SEQWR(UNIT_FIXDIR, Rec().R(big_record(k).data(), 100000));
    UCLOSE(UNIT_FIXDIR, true);
    // Records 5000 and 4000 first, then 3000 .. 1.
    ASSERT_TRUE(UOPEN(UNIT_DOFS, dir, UKind::DIR, UStat::NEW, reclen));
    write_direct_record(UNIT_DOFS, 5000, "LAST", 4);
    write_direct_record(UNIT_DOFS, 4000, direct_bytes(4000).data(), direct_bytes(4000).size());
    for (int64_t r = 3000; r >= 1; --r) write_direct_record(UNIT_DOFS, r, direct_bytes(r).data(), direct_bytes(r).size());
    UCLOSE(UNIT_DOFS);
    ASSERT_TRUE(UOPEN(UNIT_DOFS, dir, UKind::DIR, UStat::OLD, reclen));
    std::string got(static_cast<size_t>(reclen), 'x');
    for (const int64_t r : {int64_t{1}, int64_t{2097}, int64_t{3000}, int64_t{4000}}) {
      ASSERT_TRUE(read_direct_record(UNIT_DOFS, r, got.data(), got.size())) << r;
      EXPECT_EQ(got, direct_bytes(r) + std::string(static_cast<size_t>(reclen) - direct_bytes(r).size(), ' ')) << r;
    }
    // Never written, inside the file: zeros.  Past its end: not there.
    for (const int64_t r : {int64_t{3001}, int64_t{3999}, int64_t{4001}, int64_t{4999}}) {
      ASSERT_TRUE(read_direct_record(UNIT_DOFS, r, got.data(), got.size())) << r;
      EXPECT_EQ(got, std::string(static_cast<size_t>(reclen), '\0')) << r;
    }
    ASSERT_TRUE(read_direct_record(UNIT_DOFS, 5000, got.data(), 4));
    EXPECT_EQ(got.substr(0, 4), "LAST");
    EXPECT_FALSE(read_direct_record(UNIT_DOFS, 5001, got.data(), 4));
    {
      // Blocks of seven records: the file's length as the unit left it.
      DirectBlocks blocks(UNIT_DOFS, 7);
      EXPECT_EQ(blocks.whole(), 4998);
      std::string block(static_cast<size_t>(7 * reclen), 'x');
      ASSERT_TRUE(read_direct_record(UNIT_DOFS, 2, block.data(), block.size()));
      for (int64_t r = 8; r <= 14; ++r) EXPECT_EQ(block.substr(static_cast<size_t>((r - 8) * reclen), direct_bytes(r).size()), direct_bytes(r));
    }
    EXPECT_EQ(URECL(UNIT_DOFS), reclen);
    UCLOSE(UNIT_DOFS);

    EXPECT_EQ(file_length(dir), 5000 * reclen);
    EXPECT_EQ(disk_size(dir), b.on_disk ? 5000 * reclen : 0);
    EXPECT_EQ(disk_size(seq), b.on_disk ? file_length(seq) : 0);
    if (seq_bytes.empty()) {
      seq_bytes = read(seq);
      dir_bytes = read(dir);
      EXPECT_EQ(static_cast<int64_t>(seq_bytes.size()), file_length(seq));
    } else {
      EXPECT_TRUE(read(seq) == seq_bytes);
      EXPECT_TRUE(read(dir) == dir_bytes);
    }
    delete_scratch_files();
  }
}

// What the store holds for a file lives as long as the file: closing and
// opening again keep it; deleting it, replacing it or a change to the disk
// file by anyone else let it go.
TEST_F(ScratchStore, BytesLiveAsLongAsTheirFile) {
  const std::string name = scratch_name(UNIT_LOADS);
  // Record (5) as a sequential file's bytes.
  const std::string outside("\x04\0\0\0\x05\0\0\0\x04\0\0\0", 12);
  struct Case {
    const char* what;
    std::function<void()> act;  // after record (1) was written and the unit closed
    bool opens;                 // UOPEN OLD finds the file
    int32_t first;              // its first record, 0 for none
  } cases[] = {
      {"closed and opened again", [] {}, true, 1},
      {"closed with delete", [] { UOPEN(UNIT_LOADS, scratch_name(UNIT_LOADS), UKind::SEQ, UStat::OLD); UCLOSE(UNIT_LOADS, true); }, false, 0},
      {"deleted", [&] { FDELETE(name); }, false, 0},
      {"replaced", [&] { UOPEN(UNIT_LOADS, name, UKind::SEQ, UStat::REPLACE); UCLOSE(UNIT_LOADS); }, true, 0},
      {"written by another program", [&] { write(name, outside); }, true, 5},
      {"removed by another program", [&] { std::filesystem::remove(name); }, false, 0},
      {"removed by another program and created again", [&] {
         std::filesystem::remove(name);
         write(name, outside);
       }, true, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(UOPEN(UNIT_LOADS, name, UKind::SEQ, UStat::REPLACE));
    SEQWR(UNIT_LOADS, Rec().i(1));
    UCLOSE(UNIT_LOADS);
    EXPECT_EQ(disk_size(name), 0) << "the bytes are held in memory";
    c.act();
    ASSERT_EQ(UOPEN(UNIT_LOADS, name, UKind::SEQ, UStat::OLD), c.opens);
    if (!c.opens) continue;
    RecIn in;
    EXPECT_EQ(SEQRD(UNIT_LOADS, in), c.first != 0);
    if (c.first != 0) {
      EXPECT_EQ(in.i(), c.first);
    }
    UCLOSE(UNIT_LOADS);
  }
}

// A record damaged on the disk file behind the units' back is read from
// the disk and refused, never taken from the bytes held before.
TEST_F(ScratchStore, RecordDamagedOnDiskIsRefused) {
  const std::string name = scratch_name(UNIT_LOADS);
  ASSERT_TRUE(UOPEN(UNIT_LOADS, name, UKind::SEQ, UStat::REPLACE));
  SEQWR(UNIT_LOADS, Rec().i(1).i(2));
  SEQWR(UNIT_LOADS, Rec().i(3));
  UCLOSE(UNIT_LOADS);
  std::string bytes = read(name);
  ASSERT_EQ(bytes.size(), 28u);
  bytes[12] = 9;  // the first record's closing length word
  write(name, bytes);
  ASSERT_TRUE(UOPEN(UNIT_LOADS, name, UKind::SEQ, UStat::OLD));
  zektest::Console console;
  int status = -1;
  try {
    RecIn in;
    SEQRD(UNIT_LOADS, in);
  } catch (const RunEnded& e) {
    status = e.status;
  }
  EXPECT_EQ(status, EXIT_ERROR);
  EXPECT_TRUE(zektest::has_line(console.lines(), "ERROR : Damaged record in file ZEK007.BIN"));
}

// The block store and the scratch files share one budget: what one holds
// the other cannot take, and chunks kept for reuse give way to a vector.
TEST_F(ScratchStore, BlockStoreAndScratchFilesShareTheBudget) {
  set_memory_budget(8 * MB);
  write(block_file_name(1), "");  // the store's file, as the block planner leaves it
  const std::string name = scratch_name(UNIT_SCRATCH);
  ASSERT_TRUE(UOPEN(UNIT_SCRATCH, name, UKind::SEQ, UStat::REPLACE));
  for (int k = 1; k <= 7; ++k) SEQWR(UNIT_SCRATCH, Rec().R(big_record(k).data(), 100000));  // 5.6 MB
  UCLOSE(UNIT_SCRATCH);
  EXPECT_EQ(disk_size(name), 0);
  // 4 MB of words do not fit beside the file's 6 MB of chunks.
  EXPECT_EQ(new_block_in_memory(1, MB / 2), nullptr);
  // Deleted, the file leaves its chunks for reuse; the vector takes their room.
  FDELETE(name);
  EXPECT_NE(new_block_in_memory(1, MB / 2), nullptr);
  // And now the vector holds room a scratch file cannot have: it goes to
  // disk, whole.
  ASSERT_TRUE(UOPEN(UNIT_SCRATCH, name, UKind::SEQ, UStat::REPLACE));
  for (int k = 1; k <= 7; ++k) SEQWR(UNIT_SCRATCH, Rec().R(big_record(k).data(), 100000));
  UCLOSE(UNIT_SCRATCH);
  EXPECT_EQ(disk_size(name), file_length(name));
  ASSERT_TRUE(UOPEN(UNIT_SCRATCH, name, UKind::SEQ, UStat::OLD));
  RecIn in;
  for (int k = 1; k <= 7; ++k) {
    ASSERT_TRUE(SEQRD(UNIT_SCRATCH, in));
    std::vector<double> v(100000);
    in.R(v.data(), 100000);
    EXPECT_EQ(v, big_record(k)) << k;
  }
  UCLOSE(UNIT_SCRATCH);
}

// Two units written on two threads at once, past a budget that holds one
// of them: each file reads back whole, wherever its bytes went.
TEST_F(ScratchStore, TwoThreadsShareTheBudget) {
  set_memory_budget(10 * MB);
  auto write_file = [](int unit, int k0) {
    UOPEN(unit, scratch_name(unit), UKind::SEQ, UStat::REPLACE);
    for (int k = k0; k < k0 + 8; ++k) SEQWR(unit, Rec().R(big_record(k).data(), 100000));
  };
  std::thread a(write_file, UNIT_SCRATCH, 0), b(write_file, UNIT_MODES, 100);
  a.join();
  b.join();
  for (const int unit : {UNIT_SCRATCH, UNIT_MODES}) {
    UREWIND(unit);
    RecIn in;
    for (int k = unit == UNIT_SCRATCH ? 0 : 100, n = 0; n < 8; ++k, ++n) {
      ASSERT_TRUE(SEQRD(unit, in));
      std::vector<double> v(100000);
      in.R(v.data(), 100000);
      EXPECT_EQ(v, big_record(k)) << unit << " " << k;
    }
    EXPECT_FALSE(SEQRD(unit, in));
    UCLOSE(unit);
  }
}

// A file whose bytes leave memory for the disk only as its unit flushes
// or closes, under a file-size limit the disk file cannot hold: the run
// ends with the disk-full message, never with the file cut short without a
// word.  The limit is set in a process of its own.
TEST_F(ScratchStore, SpillRefusedAtAFlushEndsTheRun) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // Records of 12 bytes up to just past one chunk: the head moves into a
  // chunk, the budget has no room for a second one, and the last bytes go
  // out at the flush.
  const int records = static_cast<int>(SCRATCH_CHUNK / 12 + 1);
  const std::string name = scratch_name(UNIT_SCRATCH);
  for (const bool at_close : {true, false}) {
    auto limited = [&] {
      signal(SIGXFSZ, SIG_IGN);
      const rlimit lim{SCRATCH_CHUNK / 2, SCRATCH_CHUNK / 2};
      if (setrlimit(RLIMIT_FSIZE, &lim) != 0) std::_Exit(20);
      set_memory_budget(SCRATCH_CHUNK + SCRATCH_CHUNK / 2);
      zektest::Console console;
      if (!UOPEN(UNIT_SCRATCH, name, UKind::SEQ, UStat::REPLACE)) std::_Exit(21);
      int status = -1;
      try {
        for (int k = 0; k < records; ++k) SEQWR(UNIT_SCRATCH, Rec().i(k));
        if (at_close) UCLOSE(UNIT_SCRATCH);
        else UREWIND(UNIT_SCRATCH);
      } catch (const RunEnded& e) {
        status = e.status;
      }
      if (status != EXIT_ERROR) std::_Exit(10 + (status < 0 ? 9 : status));
      if (!zektest::has_line(console.lines(), "ERROR : Disk write failure - disk full ?")) std::_Exit(30);
      std::_Exit(0);
    };
    EXPECT_EXIT(limited(), ::testing::ExitedWithCode(0), "") << (at_close ? "close" : "rewind");
  }
}

}  // namespace
}  // namespace zek
