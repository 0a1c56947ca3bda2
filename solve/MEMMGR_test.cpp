/*
 * Checks the block planner through small skylines whose block cuts can be worked out by hand. A
 * test describes the matrix by its column heights, runs the planner with a chosen number of words,
 * and then looks at MOD, the rewritten profile record, the block files and the printed text. The
 * profile must be written before each plan, since the planner replaces that record with its own.
 * Runs that end early are caught and turned into a status, so a test can also check what was left
 * untouched.
 */
#include "common/CONTROL.h"
#include "common/LOCATE.h"
#include "common/MODEL.h"
#include "common/NWORDS.h"
#include "common/OPNFIL.h"
#include "common/STOP.h"
#include "common/UNITS.h"
#include "solve/MEMMGR.h"
#include "solve/SKYTEST.h"
#include "tests/support/zektest.h"

#include <gtest/gtest.h>


using namespace zek;
using namespace zektest;

namespace {

// Each test starts from a cleared run directory with one load case; the other settings are made in
// the test itself.
class Plan : public ClearedRunDir {
 protected:
  void SetUp() override {
    ClearedRunDir::SetUp();
    MOD.LCASES = 1;
  }

  // ZEK004.BIN as the skyline builder leaves it, from column heights.
  std::vector<int32_t> profile(const std::vector<int32_t>& heights) {
    std::vector<int32_t> maxa;
    int32_t s = 0;
    // Running sums turn heights into diagonal positions: 1, 2, 3 become 1, 3, 6.
    for (int32_t hgt : heights) maxa.push_back(s += hgt);
    UOPEN(UNIT_PROFILE, scratch_name(UNIT_PROFILE), UKind::SEQ, UStat::REPLACE);
    Rec r;
    r.I(maxa.data(), static_cast<int64_t>(maxa.size()));
    SEQWR(UNIT_PROFILE, r);
    UCLOSE(UNIT_PROFILE);
    MOD.NEQ = static_cast<int32_t>(maxa.size());
    // An interface beyond the last equation keeps the planner from cutting a block for it.
    // Superelement tests overwrite this after the call.
    MOD.IEQINT = MOD.NEQ + 1;
    // The full skyline length serves as a marker: if it is still there after a run, the planner
    // ended before storing a block length.
    MOD.LBLOCK = s;
    return maxa;
  }

  // MEMMGR with MAXWRD words; the status of a run it ends, else -1.
  int plan(int64_t maxwrd) {
    // The array has NEQ + 1 words whatever maxwrd says. That is enough because the planner stores
    // only NEQ integers in it and treats maxwrd purely as a number.
    work.assign(static_cast<size_t>(MOD.NEQ) + 1, 0.0);
    try {
      MEMMGR(work.data(), maxwrd, nprof);
    } catch (const RunEnded& e) {
      // A planner that returns normally yields -1, so the tests can tell it from the status of an
      // ended run.
      return e.status;
    }
    return -1;
  }

  // The plan record that MEMMGR leaves on ZEK004.BIN.
  std::vector<int32_t> record() {
    UOPEN(UNIT_PROFILE, scratch_name(UNIT_PROFILE), UKind::SEQ, UStat::OLD);
    RecIn r;
    SEQRD(UNIT_PROFILE, r);
    UCLOSE(UNIT_PROFILE);
    std::vector<int32_t> v(r.size() / 4);
    r.I(v.data(), static_cast<int64_t>(v.size()));
    return v;
  }

  std::vector<double> work;
  int64_t nprof = 0;
};

// Heights 1..9, then 10s: the columns of a band of ten.
std::vector<int32_t> band(int32_t n, int32_t b) {
  std::vector<int32_t> hg;
  for (int32_t j = 1; j <= n; ++j) hg.push_back(std::min(j, b));
  return hg;
}

}  // namespace

// The 1000 words need 64 * 15 + 63 = 1023 as block length, so one block takes all 105 columns. One
// block means 2 * 1 + 2 = 4 empty files and no fifth.
TEST_F(Plan, WholeProfileInOneBlock) {
  std::vector<int32_t> hg = band(104, 10);
  hg.push_back(5);  // 45 + 95*10 + 5 = 1000 words
  const auto maxa = profile(hg);
  ASSERT_EQ(maxa.back(), 1000);
  CTL.SOL = 1;
  ASSERT_EQ(plan(MAXWRD_STD), -1);
  EXPECT_EQ(nprof, 1000);
  EXPECT_EQ(MOD.LBLOCK, 1023);
  EXPECT_EQ(MOD.NBLK, 1);
  EXPECT_EQ(MOD.BLKPOS[0], 0);
  EXPECT_EQ(MOD.BLKLST[0], 105);
  for (int f = 1; f <= 4; ++f) {
    ASSERT_TRUE(exists(block_file_name(f)));
    EXPECT_EQ(read(block_file_name(f)), "");
  }
  EXPECT_FALSE(exists(block_file_name(5)));
  std::vector<int32_t> want = maxa;
  // The three tables follow MAXA with one entry each: offset 0, link column 1 and last column 105.
  want.insert(want.end(), {0, 1, 105});
  EXPECT_EQ(record(), want);
  // MAXA stays at the start of the work array.
  EXPECT_EQ(reinterpret_cast<int32_t*>(work.data())[104], 1000);
}

// A skyline of exactly 64 words moves on to 127, because 63 no longer holds it, while 63 and 127
// words fit exactly.
TEST_F(Plan, BlockLengthIsTheNextSixtyFourMinusOne) {
  struct C {
    int32_t nsky;
    int64_t lblock;
  } cases[] = {{64, 127}, {63, 63}, {1, 63}, {127, 127}, {128, 191}};
  for (const C& c : cases) {
    // One full column on top of single terms.
    std::vector<int32_t> hg;
    // Heights grow to 3 and the last column takes what is left, so the sum is exactly nsky. For 64
    // that is 1, 2, twenty columns of 3, and a final 1.
    int32_t rest = c.nsky;
    int32_t j = 0;
    while (rest > 0) {
      ++j;
      const int32_t hgt = std::min(rest, std::min(j, 3));
      hg.push_back(hgt);
      rest -= hgt;
    }
    profile(hg);
    ASSERT_EQ(plan(MAXWRD_STD), -1) << c.nsky;
    EXPECT_EQ(MOD.LBLOCK, c.lblock) << c.nsky;
  }
}

TEST_F(Plan, ColumnEndingAtTheBlockLengthJoinsTheBlock) {
  // MAXWRD 350 leaves DECOMP two blocks of 127 words; column 18 ends at
  // word 127 exactly.
  std::vector<int32_t> hg = band(17, 10);
  // The first 17 columns hold 125 words, so column 18 ends at 127, column 19 at 137 and column 20
  // at 147.
  hg.insert(hg.end(), {2, 10, 10});
  profile(hg);
  CTL.SOL = 1;
  REQ.ECHO[14] = 1;
  Listing lst;
  ASSERT_EQ(plan(350), -1);
  EXPECT_EQ(MOD.LBLOCK, 127);
  ASSERT_EQ(MOD.NBLK, 2);
  EXPECT_EQ(MOD.BLKLST[0], 18);
  EXPECT_EQ(MOD.BLKPOS[1], 127);
  EXPECT_EQ(MOD.BLKLST[1], 20);
  EXPECT_EQ(MOD.BLKLNK[0], 1);
  // Column 20 starts at row 11, above column 19 where the second block begins, so it is the last
  // column reaching back.
  EXPECT_EQ(MOD.BLKLNK[1], 20);
  const auto l = lst.lines();
  // The planner indents by 14 blanks and the expected text by 13: lines read back through lines()
  // or shown() are one column shorter on the left. The warnings below lose a blank in the same
  // way.
  const std::string x(13, ' ');
  for (const std::string& want : {
           x + "M E M O R Y    M A N A G E M E N T",
           x + "AVAILABLE MEMORY SPACE        =       350  (words)",
           x + "DECOMP SPACE",
           x + "------------",
           x + "Diagonal elements positions   =        10  (words)",
           x + "Sparse hole pointers          =        20  (words)",
           x + "Diagonal elements             =        20  (words)",
           x + "TOTAL                         =        50  (words)",
           x + "BLOCK LENGHT                  =       127  (words)",
           x + "TOTAL FREE SPACE              =       277  (words)",
           x + "TOTAL REQUIRED SPACE          =       147  (words)",
           x + "ONE BLOCK LENGHT              =       127  (words)",
           x + "TOTAL BLOCKS NUMBER           =         2",
           x + "S T I F F N E S S    B L O C K S    D A T A",
           x + "<----BLOCK---->    <---------EQUATIONS-------->    <-PRINT->",
           x + "  Numb  Link     First    Last    Imax  Lenght      Lblock",
           x + "     1     1         1      18       1      18         127",
           x + "     2     1        19      20      10       2          20",
       })
    EXPECT_TRUE(has_line(l, want)) << want;
  // Solution 1 without FIXOTO or CHECK leaves both cases unsized, so their headings are not
  // printed. The second block reaches only into the first, its direct predecessor, so there is no
  // warning.
  EXPECT_EQ(find_line(l, "FIXOTO SPACE"), -1);
  EXPECT_EQ(find_line(l, "EIGENVALUE ANALYSE SPACE"), -1);
  EXPECT_EQ(find_line(l, "CROSS LINKED"), -1);
}

// With CHECK zero even 500 modes for 20 equations stay as they are. With it set, the count is
// brought into 1..20.
TEST_F(Plan, ModesClampedOnlyWhenTheEigenCaseIsSized) {
  struct C {
    int check;
    int32_t lambda, want;
  } cases[] = {{0, 0, 0}, {0, 500, 500}, {1, 0, 1}, {1, 500, 20}, {1, 7, 7}};
  for (const C& c : cases) {
    profile(band(20, 10));
    CTL.SOL = 1;
    CTL.CHECK = c.check;
    CTL.LAMBDA = c.lambda;
    ASSERT_EQ(plan(MAXWRD_STD), -1);
    EXPECT_EQ(CTL.LAMBDA, c.want);
  }
}

// The block length is 63 here, so the blocks end at columns 17, 32, 40 and 41. Block 4 links to
// block 1, past its predecessor, block 3.
TEST_F(Plan, CrossLinkedBlocksWarn) {
  // Column 41 reaches row 1 from the fourth block.
  std::vector<int32_t> hg = band(40, 4);
  hg.push_back(41);
  profile(hg);
  CTL.SOL = 1;
  Listing lst;
  Console con;
  ASSERT_EQ(plan(300), -1);
  ASSERT_GT(MOD.NBLK, 2);
  const std::vector<std::string> warn = {"WARNING: CROSS LINKED STIFFNESS MATRIX BLOCKS,",
                                         "         A LARGE SOLVING TIME IS LIKELY TO OCCUR.",
                                         "         INCREASE ALLOCATED MEMORY OR RE-SORT SYSTEM.", ""};
  for (const auto& lines : {lst.lines(), shown(con.text())}) {
    const int at = find_line(lines, "CROSS LINKED");
    ASSERT_GE(at, 0);
    for (size_t q = 0; q < warn.size(); ++q) EXPECT_EQ(lines[at + q], warn[q]);
  }
}

// Filling by length alone would end the first block at column 18. The interface at 15 pulls that
// back to 14, and the 52 words left fit in one further block.
TEST_F(Plan, SuperelementInterfaceStartsABlock) {
  std::vector<int32_t> hg = band(17, 10);
  hg.insert(hg.end(), {2, 10, 10});
  profile(hg);
  CTL.SOL = 4;
  MOD.IEQINT = 15;
  MOD.NUMNP = 4;
  ASSERT_EQ(plan(350), -1);
  ASSERT_EQ(MOD.NBLK, 2);
  EXPECT_EQ(MOD.BLKLST[0], 14);
  EXPECT_EQ(MOD.BLKLST[1], 20);
}

// The blocks end at columns 16, 19 and 20. Block 3 reaches into block 1, which makes the plan
// cross linked, and equation 17 lies at or before column 19, so the interface is not confined to
// the last block.
TEST_F(Plan, SuperelementOverSeveralCrossLinkedBlocksStops) {
  // Interface 17..20, every interface column reaching row 1.
  std::vector<int32_t> hg = band(16, 3);
  hg.insert(hg.end(), {17, 18, 19, 20});
  profile(hg);
  CTL.SOL = 4;
  MOD.IEQINT = 17;
  MOD.NUMNP = 4;
  Console con;
  EXPECT_EQ(plan(300), EXIT_ERROR);
  const auto l = shown(con.text());
  EXPECT_TRUE(has_line(l, "WARNING: SOLUTION = 4 (superelement generation) should be performed"));
  EXPECT_TRUE(has_line(l, "ERROR:   SOLUTION = 4 (superelement generation), but"));
  EXPECT_TRUE(has_line(l, "         superelement span more than one stiffness block."));
  EXPECT_TRUE(has_line(l, "         Superelement interface equations:       17 thru       20"));
  EXPECT_FALSE(exists(block_file_name(1)));
}

// DECOMP needs 50 of the 100 words for its fixed arrays, leaving 25 for each buffer. That is less
// than 64, so the block length comes out as -1.
TEST_F(Plan, TooSmallWorkArrayStopsBeforeTheBlockFiles) {
  profile(band(20, 10));
  CTL.SOL = 1;
  Console con;
  EXPECT_EQ(plan(100), EXIT_ERROR);
  const auto l = shown(con.text());
  const int at = find_line(l, "EX_MEMMGR: AVAILABLE ONE STIFFNESS BLOCK SPACE IS");
  ASSERT_GE(at, 0);
  EXPECT_EQ(l[at + 1], "           LOWER THAN NUMBER OF SYSTEM EQUATIONS.");
  EXPECT_FALSE(exists(block_file_name(1)));
}

// 9550 words are chosen to pass the earlier checks: the block length 2111 covers the 2100
// equations, and the load reduction needs 9466. The 2206050 skyline words then overrun the 1000
// table entries.
TEST_F(Plan, MoreBlocksThanTheTablesHoldStops) {
  // A full triangle of 2100 columns in blocks of 2111 words needs over a
  // thousand blocks.
  std::vector<int32_t> hg;
  for (int32_t j = 1; j <= 2100; ++j) hg.push_back(j);
  profile(hg);
  CTL.SOL = 1;
  Console con;
  EXPECT_EQ(plan(9550), EXIT_ERROR);
  EXPECT_TRUE(has_line(shown(con.text()), "EX_MEMMGR: NUMBER OF BLOCKS LARGER THAN 1000."));
  EXPECT_FALSE(exists(block_file_name(1)));
}

// The load reduction adds up to 10 + 50 + 2000 + 20 + 20 + 127 + 3 + 1 = 2231 words against 2208,
// although the solver's 2080 fixed words leave 128 for the block.
TEST_F(Plan, LoadReductionThatCannotFitStopsInThePlanner) {
  // With 100 load cases the solver's arrays fit beside a block of 127
  // words, the load reduction's two more vectors do not.
  std::vector<int32_t> hg = band(17, 10);
  hg.insert(hg.end(), {2, 10, 10});
  profile(hg);
  CTL.SOL = 1;
  MOD.LCASES = 100;
  Console con;
  EXPECT_EQ(plan(2208), EXIT_ERROR);
  EXPECT_EQ(MOD.LBLOCK, 147);  // still the skyline length: no plan was made
  EXPECT_TRUE(has_line(shown(con.text()), "EXIT from sub-module : REDUCE  "));
  EXPECT_FALSE(exists(block_file_name(1)));
}

// Even the smallest plan creates files 1 to 4, so file 2 is among those replaced.
TEST_F(Plan, OldBlockFileIsReplacedByAnEmptyOne) {
  write(block_file_name(2), "old contents");
  profile(band(20, 10));
  CTL.SOL = 1;
  ASSERT_EQ(plan(MAXWRD_STD), -1);
  EXPECT_EQ(read(block_file_name(2)), "");
}

TEST_F(Plan, SystemParameters) {
  profile(band(20, 10));
  CTL.SOL = 1;
  // The planner does not compute these three, so they are set by hand. The banded size then is 20
  // * 10 = 200 words.
  MOD.MAXBW = 10;
  MOD.RMSBW = 8;
  MOD.NFIXOT = 3;
  REQ.ECHO[14] = 1;
  ASSERT_EQ(plan(350), -1);
  Listing lst;
  SYSPAR(nprof);
  const auto l = lst.lines();
  const std::string x(13, ' ');
  const int at = find_line(l, "S Y S T E M    P A R A M E T E R S");
  ASSERT_GE(at, 0);
  // The mass summary comes first, on its own page.
  const int mass = find_line(l, "S T R U C T U R A L   M A S S   A N D   I N E R T I A");
  EXPECT_GE(mass, 0);
  EXPECT_LT(mass, at);
  const std::vector<std::string> want = {
      x + "S Y S T E M    P A R A M E T E R S",  x + std::string(34, '-'), "",
      x + "Number of equations        =          20", "",
      x + "MAX band width             =          10", "",
      x + "RMS band width             =           8", "",
      x + "Banded matrix   (words)    =         200", "",
      x + "Skyline matrix  (words)    =         155", "",
      x + "One block size  (words)    =         127", "",
      x + "Number of blocks           =           2", "",
      x + "Number of FIXOTO supports  =           3"};
  // The expected lines must follow one another without a gap, so the blank lines between the rows
  // are checked too.
  for (size_t q = 0; q < want.size(); ++q) EXPECT_EQ(l[at + q], want[q]) << q;
}
