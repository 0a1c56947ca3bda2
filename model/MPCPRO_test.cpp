// Constraint-equation cards from decks: a real number where a grid label
// or a set stands is an unknown grid, reported, and the run ends cleanly.
#include <string>
#include <vector>

#include "tests/support/testdeck.h"

using zektest::card;
using zektest::find_line;
using zektest::shown;
using zektest::soldeck;

namespace {

class Mpc : public zektest::RunDir {};

// Grids 1 and 2 are the known labels; a card naming another grid is in error.
const std::string MODEL = card({"GRID", "1", "", "0.", "0.", "0."}) + card({"GRID", "2", "", "1.", "0.", "0."}) +
                          card({"MAT1", "1", "2.1E5", "", "0.3"}) + card({"PROD", "7", "1", "1."}) +
                          card({"CROD", "100", "7", "1", "2"});

TEST_F(Mpc, HugeRealLabelsAreUnknownGrids) {
  // The real number stands in a different grid field in each case. As an integer it is too wide
  // for eight columns, hence the asterisks.
  struct Case {
    std::string bulk, message;
  } cases[] = {
      {card({"MPC", "3", "1.E30", "1", "1.", "2", "1", "-1."}),
       "ERROR : MPC set       3 contains unknown grid point :********"},
      {card({"COUPG", "3", "1", "-1.E30", "123"}), "ERROR : COUPG card contains unknown grid point :********"},
      {card({"RBE2", "9", "1.E30", "123456", "2"}), "ERROR : RBE2        9 contains unknown grid point : ********"},
      {card({"RBE2", "9", "1", "123456", "1.E30"}), "ERROR : RBE2        9 contains unknown grid point : ********"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bulk);
    // The COUPG case needs set 3 selected, since its grids are looked up after the set test.
    write("BAD.DAT", soldeck(1, MODEL + c.bulk, "MPC 3\n"));
    zektest::RunResult r = run({"BAD.DAT"});
    EXPECT_NE(r.status, 0);
    EXPECT_GE(find_line(shown(r.console), c.message), 0);
    // The time line in the listing shows that the run got to its end in spite of the error.
    EXPECT_GE(find_line(shown(read("BAD.REZ")), "TOTAL PROCESS TIME"), 0);
  }
}

TEST_F(Mpc, HugeRealSetOfMpcaddSelectsNothing) {
  // Set 4 is neither the selected set nor in the MPCADD list, so its MPC card makes no equation
  // and the run succeeds.
  write("ADD.DAT", soldeck(7, MODEL + card({"MPCADD", "3", "1.E30"}) + card({"MPC", "4", "1", "1", "1.", "2", "1", "-1."}),
                          "MPC 3\n"));
  zektest::RunResult r = run({"ADD.DAT"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(find_line(shown(r.console), "ERROR"), -1);
}

}  // namespace
