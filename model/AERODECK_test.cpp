// The model setup of an aeroelastic model, run as the main program runs it:
// aerodynamic grids in a cylindrical system, a spline with ranges, the
// aerodynamic reference values, trim variables, gust and corrections.
#include <cmath>
#include <string>
#include <vector>

#include "common/AERREC.h"
#include "common/GRDREC.h"
#include "common/MODEL.h"
#include "common/NWORDS.h"
#include "common/STOP.h"
#include "common/UNITS.h"
#include "model/aero_fixture.h"
#include "tests/support/testdeck.h"

using namespace zektest;

namespace {

// The numbers tie this text to the cards of bulk(): GUST 7 and WTFACT 3 select the cards that
// carry these set numbers, so both places have to change together.
const std::string CONTROL = "SOLUTION 7\nSUBCASE 1\nGUST 7\nWTFACT 3\nECHO GRID ON PROPTABL ON LOADS ON TABLES ON\n";

// A card that begins with "+" continues the one before it, so such pairs must stay adjacent. The
// text in more goes in between the GUST and WTFACT cards, hence it has to consist of complete
// cards.
std::string bulk(const std::string& more = "") {
  std::string s;
  for (int i = 1; i <= 6; ++i) s += card({"GRID", std::to_string(i), "", std::to_string(i) + ".", "0.", "0."});
  // Systems 5 and 8 are given by the same three points and coincide with the basic axes, so the
  // expected positions can be worked out by hand. GRIDA 103 names no system and keeps 9, 9, 9. The
  // two NODE ranges overlap on purpose, and grid 6 and aerodynamic grid 103 lie outside the
  // ranges.
  return s + card({"CORD2C", "5", "", "0.", "0.", "0.", "0.", "0.", "1."}) + card({"+", "1.", "0.", "0."}) +
         card({"CORD2R", "8", "", "0.", "0.", "0.", "0.", "0.", "1."}) + card({"+", "1.", "0.", "0."}) +
         card({"GRIDA", "101", "5", "2.", "90.", "3.", "5"}) + card({"GRIDA", "102", "5", "2.", "0.", "3.", "5"}) +
         card({"GRIDA", "103", "", "9.", "9.", "9."}) +
         card({"SPLINE", "1", "8"}) + card({"+", "NODE", "1", "THRU", "4", "AERO", "101", "THRU", "102"}) +
         card({"+", "NODE", "2", "THRU", "5"}) +
         card({"AERO", "8", "8", "1.5", "10.", "15.", "2000.", "120.", ".6"}) + card({"AESTAT", "1", ".05", ".01"}) +
         card({"GUST", "7", ".01", ".02", "4"}) + more + card({"WTFACT", "3"}) +
         card({"+", "1", "1.1", "1.2", "1.3", "1.4"}) + card({"CROD", "1", "1", "1", "2"}) +
         card({"PROD", "1", "100", "1."}) + card({"MAT1", "100", "1000.", "", ".3"});
}

class AeroModel : public RunDir {};

TEST_F(AeroModel, TablesPrintedAndFilesWritten) {
  write("DECK.DAT", deck(CONTROL, bulk()));
  const RunResult r = run({"DECK.DAT"});
  EXPECT_EQ(r.status, 0);
  const auto lst = shown(read("DECK.REZ"));
  for (const char* t : {"AERO GRID POINTS DATA", "A E R O D Y N A M I C   P A R A M E T E R S",
                        "AERODYNAMIC TRIM VARIABLES", "AERODYNAMIC GUST VECTOR",
                        "AERODYNAMIC CORRECTIONS WTFACT No :       3"})
    EXPECT_GE(find_line(lst, t), 0) << t;
  EXPECT_EQ(find_line(shown(r.console), "ERROR"), -1);
}

TEST_F(AeroModel, RecordsOfTheSetup) {
  using namespace zek;
  using aerotest::record;
  using aerotest::take;
  std::vector<int32_t> gida, owner, splcs, splgrd;
  std::vector<double> xa, ya, za, ta, wtf, trim;
  ModData mod;
  // Runs as a step inside the deck run and copies what it needs out of the shared data and the
  // records, so the checks can wait until rundeck has returned.
  auto setup = [&] {
    DRVSET(WORKARR(), MAXWRD_STD);
    mod = MOD;
    const int64_t na = MOD.NUMNPA, n = MOD.NUMNP;
    RecIn agr = record(3, 2), spl = record(3, 3), wt = record(34, 1), tr = record(34, 2);
    gida = take<int32_t>(agr, na);
    xa = take<double>(agr, na);
    ya = take<double>(agr, na);
    za = take<double>(agr, na);
    // The takes walk through the record in order. This one drops its values but has to stay, or ta
    // would start na integers too early.
    take<int32_t>(agr, na);
    ta = take<double>(agr, 9 * na);
    owner = take<int32_t>(agr, na);
    splcs = take<int32_t>(spl, MOD.NSPLIN);
    splgrd = take<int32_t>(spl, n * MOD.NSPLIN);
    wtf = take<double>(wt, WTFWDS * int64_t{MOD.NWTELM});
    trim = take<double>(tr, TRMWDS * int64_t{MOD.LCASES});
  };
  DeckRun r = rundeck(deck(CONTROL, bulk()), {ctl(7.24, 7), setup});
  EXPECT_EQ(r.status, 0);
  // Fatal on a mismatch, because the loops below index xa, ya, za and ta, which stay empty if the
  // setup step did not run.
  ASSERT_EQ(gida, (std::vector<int32_t>{101, 102, 103}));
  // (r, theta, z) = (2, 90, 3) and (2, 0, 3) in the cylindrical system.
  const double want[3][3] = {{0, 2, 3}, {2, 0, 3}, {9, 9, 9}};
  for (int k = 0; k < 3; ++k) {
    EXPECT_NEAR(xa[k], want[k][0], 1e-12);
    EXPECT_NEAR(ya[k], want[k][1], 1e-12);
    EXPECT_NEAR(za[k], want[k][2], 1e-12);
  }
  // The directions are stored by columns. At theta 90 the radial one is basic y, (0, 1, 0), and
  // the tangential one is minus basic x, (-1, 0, 0).
  const double ta1[9] = {0, 1, 0, -1, 0, 0, 0, 0, 1}, ta2[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  for (int i = 0; i < 9; ++i) {
    EXPECT_NEAR(ta[i], ta1[i], 1e-12) << i;
    EXPECT_NEAR(ta[9 + i], ta2[i], 1e-12) << i;  // at theta 0 the radial direction is x
  }
  // Spline 1 names 101 THRU 102, so 103 has owner 0.
  EXPECT_EQ(owner, (std::vector<int32_t>{1, 1, 0}));
  EXPECT_EQ(splcs, (std::vector<int32_t>{2}));  // CORD2R 8 follows CORD2C 5
  // Ranges 1-4 and 2-5 merge to 1-5 without repeats; the sixth slot, one per grid, stays 0.
  EXPECT_EQ(splgrd, (std::vector<int32_t>{1, 2, 3, 4, 5, 0}));
  // Aerodynamic data in the shared data and on ZEK034.BIN.
  EXPECT_EQ(mod.REFC, 1.5);
  EXPECT_EQ(mod.Q, 2000.0);
  EXPECT_EQ(mod.VELO, 120.0);
  EXPECT_EQ(mod.MACH, 0.6);
  EXPECT_EQ(mod.GUSTID, 7);
  EXPECT_EQ(mod.GUSTTB, 4);
  // The gust vector is the velocity times (1, .01, .02): 120, 120 * .01 = 1.2 and 120 * .02 = 2.4.
  // These are products, hence the tolerance, while values taken straight from a card are compared
  // exactly.
  EXPECT_NEAR(mod.GUSTV[0], 120.0, 1e-12);
  EXPECT_NEAR(mod.GUSTV[1], 1.2, 1e-12);
  EXPECT_NEAR(mod.GUSTV[2], 2.4, 1e-12);
  EXPECT_EQ(wtf, (std::vector<double>{1, 1.1, 1.2, 1.3, 1.4}));
  EXPECT_EQ(trim, (std::vector<double>{0.05, 0.01}));
}

TEST_F(AeroModel, TwoSelectedGustCardsEndTheRun) {
  // The second card repeats set number 7 with other values, so it is the number alone that makes
  // it a duplicate.
  write("DECK.DAT", deck(CONTROL, bulk(card({"GUST", "7", ".03", ".04", "5"}))));
  const RunResult r = run({"DECK.DAT"});
  EXPECT_EQ(r.status, zek::EXIT_ERROR);
  const std::string msg = "ERROR : Selected GUST set :       7 has more than one GUST cards";
  EXPECT_TRUE(has_line(shown(r.console), msg));
  EXPECT_TRUE(has_line(shown(read("DECK.REZ")), msg));
}

}  // namespace
