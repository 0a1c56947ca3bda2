// Model setup from decks: a SOL 7 model with coordinate systems, and the
// input errors of grids and systems with and without the input check.
#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "common/CARDS.h"
#include "common/LISTING.h"
#include "common/OPNFIL.h"
#include "common/REQUEST.h"
#include "common/STOP.h"
#include "common/UNITS.h"
#include "tests/support/testdeck.h"

using zektest::card;
using zektest::find_line;
using zektest::has_line;
using zektest::shown;
using zektest::soldeck;

namespace {

// Offers two ways to run a deck: setup() stays in the process, so scratch files can be read while
// they exist, and the inherited run() takes the program through to its final files.
class Decks : public zektest::RunDir {
 protected:
  // The main program's phases in-process, with a look at the scratch files
  // after the setup and before the end of the run.
  int setup(const std::string& text, const std::function<void()>& look) {
    using namespace zek;
    write("DECK.DAT", text);
    // The program keeps its state in globals, so they are reset here; otherwise counts and options
    // of an earlier deck would leak into this one.
    CTL = CtlData{};
    REQ = ReqData{};
    MOD = ModData{};
    CRD = CrdData{};
    reset_listing();
    zektest::Console con;
    // Stays -1 when the deck or the listing cannot be opened, so a test expecting 0 fails instead
    // of passing on a run that never began.
    int status = -1;
    if (UOPEN(1, "DECK.DAT", UKind::TXT, UStat::OLD) && open_listing("DECK.REZ")) {
      try {
        DRVBDC(WORKARR(), MAXWRD_STD);
        DRVSET(WORKARR(), MAXWRD_STD);
        // Has to come before ENDRUN, as the scratch files do not outlive the run. If the setup
        // itself ends the run, look is skipped.
        look();
        ENDRUN();
      } catch (const RunEnded& e) {
        // ENDRUN leaves by throwing, on a normal end too, so the status is picked up here in both
        // cases.
        status = e.status;
      }
    }
    return status;
  }
};

// A cylindrical system at the origin, a rectangular one turned by 90
// degrees about z, grids given and displaced in them, and one rod.
std::string model(int sol, const std::string& control = "") {
  // The GRID fields are label, position system, three coordinates, displacement system and fixed
  // components. For system 2 the axis point minus the origin gives axis 3 = (0, 0, 1), and (1, 3,
  // 3) - (1, 2, 3) gives axis 1 = (0, 1, 0), so axis 2 is (-1, 0, 0).
  const std::string bulk = card({"GRID", "1", "1", "2.", "90.", "3.", "1"}) +
                           card({"GRID", "2", "2", "1.", "0.", "0.", "2"}) +
                           card({"GRID", "3", "", "0.", "0.", "0.", "", "123456"}) +
                           card({"CORD2C", "1", "", "0.", "0.", "0.", "0.", "0.", "1."}) + card({"+", "1.", "0.", "0."}) +
                           card({"CORD2R", "2", "", "1.", "2.", "3.", "1.", "2.", "4."}) + card({"+", "1.", "3.", "3."}) +
                           card({"MAT1", "1", "2.1E5", "", "0.3"}) + card({"PROD", "7", "1", "1."}) +
                           card({"CROD", "100", "7", "1", "2"});
  return soldeck(sol, bulk, control);
}

TEST_F(Decks, GridsInCylindricalAndTurnedSystems) {
  std::vector<double> x, td;
  int status = setup(model(7), [&] {
    zek::RecIn in;
    zek::UOPENX(60, zek::scratch_name(3), zek::UKind::SEQ, zek::UStat::OLD);
    zek::SEQRD(60, in);
    zek::UCLOSE(60);
    // Steps over one 4-byte integer for each of the three grids; a second such column lies between
    // the coordinates and the direction matrices.
    in.skip(3 * 4);
    x.resize(9);
    for (int k = 0; k < 3; ++k) in.R(&x[3 * k], 3);  // x of grids 1..3, then y, then z
    in.skip(3 * 4);
    td.resize(27);
    in.R(td.data(), 27);
  });
  EXPECT_EQ(status, 0);
  // (2, 90 deg, 3) in the cylindrical system lies at (0, 2, 3).
  EXPECT_NEAR(x[0], 0.0, 1e-12);
  // Coordinates are stored by axis, so grid 1 owns entries 0, 3 and 6, and grid 2 owns 1, 4 and 7.
  EXPECT_NEAR(x[3], 2.0, 1e-12);
  EXPECT_NEAR(x[6], 3.0, 1e-12);
  // (1, 0, 0) in the turned system: its origin (1, 2, 3) plus its axis 1, basic y.
  EXPECT_NEAR(x[1], 1.0, 1e-12);
  EXPECT_NEAR(x[4], 3.0, 1e-12);
  EXPECT_NEAR(x[7], 3.0, 1e-12);
  // Grid 1 moves radially along basic y and tangentially along -x.
  const double dir[9] = {0, 1, 0, -1, 0, 0, 0, 0, 1};
  for (int k = 0; k < 9; ++k) EXPECT_NEAR(td[k], dir[k], 1e-12) << k;
  // Grid 2 gets the same nine numbers by another route: axis 1 of its turned system is basic y and
  // axis 2 is -x, just as the radial and tangential directions are at 90 degrees.
  for (int k = 0; k < 9; ++k) EXPECT_NEAR(td[9 + k], dir[k], 1e-12) << k;
}

TEST_F(Decks, Sol7RunListsTablesAndWritesDatasets) {
  write("MODEL.DAT", model(7, "ECHO GRID ON COORD ON\nUNIVERSA GEOM ON\n"));
  zektest::RunResult r = run({"MODEL.DAT"});
  EXPECT_EQ(r.status, 0);
  // An exact list, so a scratch file left behind by the run fails the test as well as a missing
  // result.
  EXPECT_EQ(files(), (std::vector<std::string>{"MODEL.DAT", "MODEL.REZ", "ZEK.UF1"}));
  auto lst = shown(read("MODEL.REZ"));
  int g = find_line(lst, "GRID POINTS DATA");
  ASSERT_GE(g, 0);
  // Grid rows start five lines below the title and follow one another, so grid 3 is at g + 7.
  EXPECT_EQ(lst[g + 5], "          1       1       2.000      90.000       3.000       1         ");
  EXPECT_EQ(lst[g + 7], "          3       0       0.000       0.000       0.000       0   123456");
  int c = find_line(lst, "COORDINATE SYSTEMS");
  ASSERT_GT(c, g);
  // Each system takes three lines, one per axis: c + 5 is axis 1 of system 1, and c + 8 is axis 1
  // of system 2, which points along basic y.
  EXPECT_EQ(lst[c + 5], "             CYLIND       1       1      1.000      0.000      0.000");
  EXPECT_EQ(lst[c + 8], "             RECTAN       2       1      0.000      1.000      0.000");
  EXPECT_GT(find_line(lst, "ROD elements processing", c), c);
  auto uf = shown(read("ZEK.UF1"));
  // Gives the index of a line, or uf.size() when it is absent. The assertions below rule out that
  // value before the index is used: a missing 15 fails the upper limit, and a missing 18 leaves no
  // larger index for d15.
  auto at = [&uf](const std::string& l) { return std::find(uf.begin(), uf.end(), l) - uf.begin(); };
  const long d18 = at("    18"), d15 = at("    15");
  ASSERT_GE(d18, 1);
  ASSERT_GT(d15, d18);
  ASSERT_LT(d15, static_cast<long>(uf.size()) - 1);
  EXPECT_EQ(uf[d18 - 1], "    -1");
  EXPECT_EQ(uf[d18 + 2], "CYLINDRICAL COORDINATE SYSTEM :       1");
  EXPECT_EQ(uf[d18 + 6], "RECTANGULAR COORDINATE SYSTEM :       2");
  // The coordinates appear as given on the card, in system 1, and not as the basic point (0, 2,
  // 3).
  EXPECT_EQ(uf[d15 + 1], "         1         1         1        15  2.00000E+00  9.00000E+01  3.00000E+00");
}

// The error decks: each message, and the end of the run outside SOL 0.
struct Bad {
  const char* name;
  std::string bulk;
  std::string message;  // as shown
};

// Closes each error deck with a rod between grids 1 and 2, so the listing shows whether the run
// got as far as element generation.
const std::string ROD = card({"MAT1", "1", "2.1E5", "", "0.3"}) + card({"PROD", "7", "1", "1."}) +
                        card({"CROD", "100", "7", "1", "2"});

// Every deck starts from two good grids and adds a single fault. In the last one the points (0, 0,
// 0), (0, 0, 1) and (0, 0, 2) lie on one line and leave axis 1 undefined.
std::vector<Bad> bad() {
  const std::string g12 = card({"GRID", "1", "", "0.", "0.", "0."}) + card({"GRID", "2", "", "1.", "0.", "0."});
  return {
      {"two grids with one label", g12 + card({"GRID", "2", "", "5.", "0.", "0."}),
       "ERROR : Two GRID points with the same label :       2"},
      {"system through itself",
       g12 + card({"CORD2R", "3", "3", "0.", "0.", "0.", "0.", "0.", "1."}) + card({"+", "1.", "0.", "0."}),
       "ERROR : Coordinate systems defined in the closed loop manner."},
      {"unknown reference system",
       g12 + card({"CORD2R", "4", "9", "0.", "0.", "0.", "0.", "0.", "1."}) + card({"+", "1.", "0.", "0."}),
       "ERROR : Coordinate system :       4 is defined in the unknown  coordinate system :       9"},
      {"colinear points",
       g12 + card({"CORD2R", "5", "", "0.", "0.", "0.", "0.", "0.", "1."}) + card({"+", "0.", "0.", "2."}),
       "ERROR : Coordinate system :       5 is defined by three colinear grids points."},
  };
}

TEST_F(Decks, ErrorsEndTheRun) {
  for (const auto& b : bad()) {
    SCOPED_TRACE(b.name);
    write("BAD.DAT", soldeck(1, b.bulk + ROD));
    zektest::RunResult r = run({"BAD.DAT"});
    EXPECT_NE(r.status, 0);
    auto con = shown(r.console);
    int at = find_line(con, b.message);
    // At least 1, because the line before the message is read below to check that it is blank.
    ASSERT_GE(at, 1);
    EXPECT_EQ(con[at], b.message);
    EXPECT_EQ(con[at - 1], "");
    EXPECT_EQ(con[at + 1], "");
    auto lst = shown(read("BAD.REZ"));
    EXPECT_TRUE(has_line(lst, b.message));
    EXPECT_EQ(find_line(lst, "ROD elements processing"), -1);  // ended in the grid module
    // The closing time table is written even when the run ends on an error.
    EXPECT_GE(find_line(lst, "TOTAL PROCESS TIME"), 0);
    EXPECT_EQ(files(), (std::vector<std::string>{"BAD.DAT", "BAD.REZ"}));
  }
}

// The same decks under SOL 0: the message still appears and the status is still a failure, but the
// run does not stop in the grid module.
TEST_F(Decks, InputCheckReportsEachErrorAndFinishes) {
  for (const auto& b : bad()) {
    SCOPED_TRACE(b.name);
    write("BAD.DAT", soldeck(0, b.bulk + ROD));
    zektest::RunResult r = run({"BAD.DAT"});
    EXPECT_NE(r.status, 0);
    EXPECT_TRUE(has_line(shown(r.console), b.message));
    EXPECT_GE(find_line(shown(read("BAD.REZ")), "ROD elements processing"), 0);  // the setup went on
  }
}

// Puts the faults together to show that one does not hide another: a repeated grid label, a system
// on unknown grid 99, one defined through itself, one with unknown reference 9 and one with
// colinear points. They come from separate cards, so each must produce its own message.
TEST_F(Decks, InputCheckReportsAllErrorsOfOneDeck) {
  const std::string bulk =
      card({"GRID", "1", "", "0.", "0.", "0."}) + card({"GRID", "2", "", "1.", "0.", "0."}) +
      card({"GRID", "2", "", "5.", "0.", "0."}) + card({"CORD1R", "6", "1", "2", "99"}) +
      card({"CORD2R", "3", "3", "0.", "0.", "0.", "0.", "0.", "1."}) + card({"+", "1.", "0.", "0."}) +
      card({"CORD2R", "4", "9", "0.", "0.", "0.", "0.", "0.", "1."}) + card({"+", "1.", "0.", "0."}) +
      card({"CORD2R", "5", "", "0.", "0.", "0.", "0.", "0.", "1."}) + card({"+", "0.", "0.", "2."});
  write("ALL.DAT", soldeck(0, bulk + ROD));
  zektest::RunResult r = run({"ALL.DAT"});
  auto con = shown(r.console);
  EXPECT_TRUE(has_line(con, "ERROR : Two GRID points with the same label :       2"));
  EXPECT_TRUE(has_line(con, "ERROR : Coordinate system :       6 contains unknown grid point :      99"));
  EXPECT_TRUE(has_line(con, "ERROR : Coordinate system :       4 is defined in the unknown  coordinate system :       9"));
  EXPECT_TRUE(has_line(con, "ERROR : Coordinate system :       5 is defined by three colinear grids points."));
  EXPECT_TRUE(has_line(con, "ERROR : Coordinate systems defined in the closed loop manner."));
  EXPECT_NE(r.status, 0);
}

}  // namespace
