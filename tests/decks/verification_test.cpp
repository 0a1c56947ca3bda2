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

}  // namespace
