// Checks a structural engineer makes before trusting a run: small decks
// whose answers have closed forms, and runs that must not end as clean
// when they did not solve what the deck asked for.
#include <cmath>
#include <string>
#include <vector>

#include "common/STOP.h"
#include "tests/support/zektest.h"

namespace {

using zektest::find_line;
using zektest::fixture_deck;

class Verification : public zektest::RunDir {};

TEST_F(Verification, AControlEntryTheRunCorrectsIsNoCleanAnswer) {
  // The run goes on with a value of its own (an input check, five modes);
  // that is not the answer asked for, so it cannot end with status 0.
  struct Case {
    const char* what;
    zektest::DeckEdits edits;
    const char* warning;
  };
  const Case cases[] = {
      {"unknown solution type", {{"SOLUTION 2\n", "SOLUTION 77\n"}}, "WARNING : Solution option  SOLUTION =      77 does not exist."},
      {"too many modes", {{"LAMBDA 4\n", "LAMBDA 600\n"}}, "WARNING : Wrong number of modes  LAMBDA =     600"},
      {"as asked", {}, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto r = run_deck("L.DAT", fixture_deck("lumpbeam.dat", c.edits));
    if (!c.warning) {
      EXPECT_EQ(r.status, zek::EXIT_NORMAL);
      continue;
    }
    EXPECT_EQ(r.status, zek::EXIT_REJECTED);
    EXPECT_GE(find_line(r.con, c.warning), 0);
    EXPECT_GE(find_line(r.con, "WARNING : Run completed with 1 rejected input line"), 0);
  }
}

TEST_F(Verification, AStaticCaseThatNoLoadReachesIsNoCleanAnswer) {
  // A SUBCASE number without cards solves to zeros beside the loaded case;
  // an enforced displacement, a temperature or a combination is a load.
  struct Case {
    const char* what;
    zektest::DeckEdits edits;
    const char* warning;
    double tip;  // case 5 at grid 11 along Y
  };
  // P L^3 / 3 E I of the cantilever's tip load
  const double pl3 = 100.0 * 1.0e9 / (3 * 2.1e5 * 1000.0);
  const Case cases[] = {
      {"a case without cards", {{"SOLUTION 1\n", "SOLUTION 1\nSUBCASE 1\nSUBCASE 5\n"}},
       "WARNING : Load case       5 has no loads: its results are zero", 0.0},
      {"no load card at all", {{"FORCE   1       11              100.    0.      1.      0.\n", ""}},
       "WARNING : Load case       0 has no loads: its results are zero", -1.0},
      {"a combination of the loaded case",
       {{"SOLUTION 1\n", "SOLUTION 1\nSUBCASE 1\nSUBCASE 5\n"}, {"ENDDATA", "LOAD    5       1.      2.      1\nENDDATA"}},
       nullptr, 2 * pl3},
      {"a temperature", {{"SOLUTION 1\n", "SOLUTION 1\nSUBCASE 1\nSUBCASE 5\n"}, {"ENDDATA", "TEMPD   5       50.\nENDDATA"}},
       nullptr, 0.0},
      {"an enforced tip deflection",
       {{"SOLUTION 1\n", "SOLUTION 1\nSPC 1\nSUBCASE 1\nSUBCASE 5\n"}, {"ENDDATA", "SPC     1       11      2       1.\nENDDATA"}},
       nullptr, 1.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto r = run_deck("C.DAT", fixture_deck("cantbeam.dat", c.edits));
    EXPECT_EQ(r.status, c.warning ? zek::EXIT_REJECTED : zek::EXIT_NORMAL);
    if (c.warning) {
      EXPECT_GE(find_line(r.lst, c.warning), 0);
      EXPECT_GE(find_line(r.con, c.warning), 0);
    } else {
      EXPECT_EQ(find_line(r.con, "has no loads"), -1);
    }
    if (c.tip < 0) continue;
    const auto u = zektest::node_values(r.lst, "NODAL TRANSLATIONS - L.case :       5", 11);
    ASSERT_EQ(u.size(), 3u);
    EXPECT_NEAR(u[1], c.tip, 5e-4 * (1.0 + c.tip));
  }
}

}  // namespace
