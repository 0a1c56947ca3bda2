/*
 * Checks the word counts behind the work array, the layout of its slices and the message that ends
 * a run short of memory. Slices are compared as addresses only, so their contents are never
 * touched. The MEMERR tests open a listing first and see the end of the run as a RunEnded
 * exception.
 */
#include "common/LISTING.h"
#include "common/NWORDS.h"
#include "common/STOP.h"
#include "tests/support/zektest.h"

#include <gtest/gtest.h>


using namespace zek;

TEST(Nwords, CountsToWords) {
  struct { char k; int64_t n, w; } cases[] = {
      {'I', 0, 1}, {'I', 1, 1}, {'I', 2, 1}, {'I', 3, 2}, {'I', 7314283, 3657142},
      {'R', 0, 1}, {'R', 5, 5}, {'C', 3, 6}, {'I', -5, 1}, {'I', 5000000000LL, 2500000000LL},
  };
  for (auto& c : cases) EXPECT_EQ(NWORDS(c.k, c.n), c.w) << c.k << " " << c.n;
}

TEST(Nwords, CarveLaysSlicesEndToEnd) {
  Carve cv(WORKARR());
  int32_t* a = cv.I(3);
  double* b = cv.R(2);
  // The three slices take 2 words each, so the next free word is 7, and words 7 to 10 leave 4.
  auto* c = cv.C(1);
  EXPECT_EQ(reinterpret_cast<double*>(a), WORKARR());
  EXPECT_EQ(b, WORKARR() + 2);
  EXPECT_EQ(reinterpret_cast<double*>(c), WORKARR() + 4);
  EXPECT_EQ(cv.next, 7);
  EXPECT_EQ(cv.rest(10), 4);
  // A product of counts past the array never wraps into a small count.
  Carve big(WORKARR());
  // The first product, 9e18, still fits in 64 bits; the second overflows and is held at a quarter
  // of the int64 maximum.
  big.R(mulw(3000000000LL, 3000000000LL, 3000000000LL));
  EXPECT_GT(big.next, MAXWRD_STD);
}

class Memerr : public zektest::RunDir {};

TEST_F(Memerr, MessageTextAndFigures) {
  zektest::Console console;
  ASSERT_TRUE(open_listing("M.REZ"));
  int status = -1;
  try {
    // One word over the limit is only 8 bytes, so both figures round to 1024.00.
    MEMERR(128000001, 128000000, "SLOAD   ");
  } catch (const RunEnded& e) {
    status = e.status;
  }
  EXPECT_EQ(status, EXIT_ERROR);
  const std::string con = console.text();
  for (const auto& text : {read("M.REZ"), con}) {
    auto lines = zektest::shown(text);
    int at = zektest::find_line(lines, "EXIT from sub-module : ");
    ASSERT_GE(at, 2);
    EXPECT_EQ(lines[at - 1], "");
    EXPECT_EQ(lines[at - 2], "");
    EXPECT_EQ(lines[at], "EXIT from sub-module : SLOAD   ");
    EXPECT_EQ(lines[at + 1], "Required working set :  1024.00 MB (MegaBytes).");
    EXPECT_EQ(lines[at + 2], "Available working set:  1024.00 MB (MegaBytes).");
    EXPECT_EQ(lines[at + 3], "Increase working set by Executive Command MEM=Num (in MB).");
    EXPECT_EQ(lines[at + 4], "");
  }
  // The listing gets it before the console: the time log follows it there.
  EXPECT_LT(read("M.REZ").find("EXIT from"), read("M.REZ").find("SOLUTION PROCESS TIME LOG"));
}

TEST_F(Memerr, LargeRequestDoesNotWrap) {
  zektest::Console con;
  ASSERT_TRUE(open_listing("M.REZ"));
  // The request is 2.4e9 bytes, more than a signed 32-bit integer holds.
  EXPECT_THROW(MEMERR(300000000, 128000000, "BDCSORT "), RunEnded);
  EXPECT_TRUE(zektest::has_line(zektest::shown(read("M.REZ")), "Required working set :  2400.00 MB (MegaBytes)."));
}
