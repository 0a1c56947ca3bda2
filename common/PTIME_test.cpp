/*
 * Checks page headers, the time log and console carriage control by comparing exact output text.
 * The listing tests share a fixture that opens a fresh listing in a cleared run directory and
 * replaces the clock with a variable, so elapsed times are exact. Each test writes its output
 * first and then calls lines() to read it back.
 */
#include "common/CONTROL.h"
#include "common/LISTING.h"
#include "common/PTIME.h"
#include "tests/support/zektest.h"

#include <gtest/gtest.h>


using namespace zek;

namespace {
double fake_now = 0.0;
double fake_clock() { return fake_now; }

class Listing : public zektest::ClearedRunDir {
 protected:
  // The clock is global, so TearDown must restore it or later tests would run on the fake one.
  void SetUp() override {
    ClearedRunDir::SetUp();
    reset_listing();
    set_clock(fake_clock);
    fake_now = 1786000000.0;
    ASSERT_TRUE(open_listing("L.REZ"));
  }
  void TearDown() override {
    close_listing();
    set_clock(nullptr);
    ClearedRunDir::TearDown();
  }
  // The listing is closed before it is read. A second one is opened under another name, so that
  // TearDown has a listing to close and L.REZ is not overwritten.
  std::vector<std::string> lines() {
    close_listing();
    auto l = zektest::shown(read("L.REZ"));
    open_listing("L2.REZ");
    return l;
  }
};
}  // namespace

// The day is padded with blanks and the time with zeros. August is expected as AVG, so that
// spelling is part of the format.
TEST(Pagehd, DateText) {
  EXPECT_EQ(page_date_text(5, 8, 2026, 9, 7, 3), ",    5-AVG-2026   09:07:03");
  EXPECT_EQ(page_date_text(21, 12, 2026, 23, 59, 0), ",   21-DEC-2026   23:59:00");
}

TEST_F(Listing, HeaderEveryFortySixLinesWithGrowingPageNumber) {
  int line = -1;
  PAGEHD(0, line);
  std::vector<int> got;
  // These 425 calls take the page number to two digits, which the checks on page 10 need.
  for (int k = 0; k < 47 * 9 + 2; ++k) {
    PAGEHD(1, line);
    got.push_back(line);
    LSTLIN(" x");
  }
  EXPECT_EQ(got[0], 1);
  EXPECT_EQ(got[45], 46);
  EXPECT_EQ(got[46], 0);  // the call that started the second page
  EXPECT_EQ(got[47], 2);
  auto l = lines();
  int first = zektest::find_line(l, "Page : 1");
  ASSERT_GE(first, 0);
  EXPECT_EQ(l[first], "\f" + std::string(65, ' ') + "Page : 1");
  EXPECT_EQ(l[first + 1], "");
  EXPECT_EQ(l[first + 2].substr(0, 37), "        ZEK_7.2 : Pre/Post Processing");
  EXPECT_EQ(l[first + 3], "        ZEK_7.2 : " + std::string(60, ' '));
  for (int k = 4; k < 8; ++k) EXPECT_EQ(l[first + k], "");
  EXPECT_EQ(l[first + 8], "x");
  EXPECT_GE(zektest::find_line(l, "Page : 10"), 0);
  EXPECT_TRUE(zektest::has_line(l, "\f" + std::string(65, ' ') + "Page : 10"));
}

// A wrapped counter would print a negative number, which the search for a minus sign would find.
TEST_F(Listing, LargestPageNumberStaysPut) {
  CTL.PAGES = INT32_MAX;
  int line = -1;
  PAGEHD(0, line);
  PAGEHD(0, line);
  EXPECT_EQ(CTL.PAGES, INT32_MAX);
  EXPECT_EQ(zektest::find_line(lines(), "Page : -"), -1);
}

TEST_F(Listing, UnnumberedPagesHaveNoHeaderInsideTables) {
  CTL.PAGES = 0;
  int line = -1;
  PAGEHD(0, line);
  std::vector<int> got;
  for (int k = 0; k < 50; ++k) {
    PAGEHD(1, line);
    got.push_back(line);
  }
  // Without a header the call that starts a page already returns 1, where a numbered page returns
  // 0.
  EXPECT_EQ(got[45], 46);
  EXPECT_EQ(got[46], 1);
  EXPECT_EQ(got[49], 4);
  auto l = lines();
  EXPECT_TRUE(zektest::has_line(l, "\f"));
  EXPECT_EQ(zektest::find_line(l, "Page"), -1);
}

TEST_F(Listing, TimeLogPrintsPhasesAndTotal) {
  PTIME(38, 1);
  fake_now += 2.5;
  PTIME(38, 2);
  PTIME(23, 1);
  // This passes 999999.99, so the line switches to exponent form, and so does the total of
  // 1000003.00. CPU equals REAL because the fake clock serves both.
  fake_now += 1000000.5;
  PTIME(23, 2);
  PTIME(0, 3);
  auto l = lines();
  int h = zektest::find_line(l, "SOLUTION PROCESS TIME LOG");
  ASSERT_GE(h, 0);
  EXPECT_EQ(l[h], "       SOLUTION PROCESS TIME LOG");
  EXPECT_EQ(l[h + 1], "       " + std::string(25, '-'));
  EXPECT_TRUE(zektest::has_line(l, "       SOLUTION TYPE" + std::string(40, ' ') + "CPU        REAL"));
  EXPECT_TRUE(zektest::has_line(l, "       BDC cards preprocessing ____________________        2.50        2.50"));
  EXPECT_TRUE(zektest::has_line(l, "       STATIC load forming ________________________  1.0000E+06  1.0000E+06"));
  EXPECT_TRUE(zektest::has_line(l, "       TOTAL PROCESS TIME _________________________  1.0000E+06  1.0000E+06"));
}

TEST_F(Listing, EmptiedLogAndMidnight) {
  PTIME(21, 1);
  PTIME(21, 2);
  PTIME(0, 0);
  // A phase across midnight at the end of a 31-day month.
  fake_now = 1798761599.0;  // 2026-12-31 23:59:59 UTC
  PTIME(22, 1);
  fake_now += 3.0;
  PTIME(22, 2);
  EXPECT_DOUBLE_EQ(last_phase_time(), 3.0);
  PTIME(0, 0);
  PTIME(0, 3);
  auto l = lines();
  // The labels of phases 21 and 22 both begin with this text, so one search covers both.
  EXPECT_EQ(zektest::find_line(l, "GRID points"), -1);
  EXPECT_TRUE(zektest::has_line(l, "       TOTAL PROCESS TIME _________________________        0.00        0.00"));
}

// Of 600 one-second phases the last 101 find no room. The total is 499 and not 600, since it adds
// logged entries only.
TEST_F(Listing, LogCapacityDropsEntriesBeyondIt) {
  for (int k = 0; k < 600; ++k) {
    PTIME(33, 1);
    fake_now += 1.0;
    PTIME(33, 2);
  }
  PTIME(0, 3);
  auto l = lines();
  int n = 0;
  for (auto& s : l)
    if (s.find("STRESS calculation") != std::string::npos) ++n;
  EXPECT_EQ(n, 499);
  EXPECT_TRUE(zektest::has_line(l, "       TOTAL PROCESS TIME _________________________      499.00      499.00"));
}

// No line feed separates second from the progress line, so on a console the '+' line overwrites
// it.
TEST(Console, CarriageControlBytes) {
  zektest::Console con;
  CONLIN(" first");
  CONLIN("0second");
  progress_line('+', "DECOMP", 3, 10);
  CONLIN("1page");
  EXPECT_EQ(con.text(), "first\r\n\r\nsecond\rDECOMP No       3 from      10\r\fpage\r");
}
