// The aerodynamic grid module on decks: "GRIDA" positions and displacement
// directions in the model's systems, the spline lists, the grid file's three
// records, the echo and the messages.
#include <cmath>
#include <string>
#include <vector>

#include "common/GETCRD.h"
#include "common/OPNFIL.h"
#include "common/STOP.h"
#include "common/UNITS.h"
#include "model/aero_fixture.h"

using namespace zektest;
using namespace aerotest;

namespace {

std::string b(int n) { return std::string(n, ' '); }

// Grids 1..12, one rod, and the control entries that a test adds.
std::string model() {
  std::string s;
  for (int i = 1; i <= 12; ++i) s += card({"GRID", std::to_string(i), "", std::to_string(i) + ".", "0.", "0."});
  return s + card({"CROD", "1", "1", "1", "2"}) + card({"PROD", "1", "100", "1."}) +
         card({"MAT1", "100", "1000.", "", ".3"});
}

// Cylindrical 5 and spherical 9 on the basic axes; rectangular 7 at
// (1, 2, 3) turned 90 degrees about z.
const std::vector<Sys> SYSTEMS = {
    {5, 1, {0, 0, 0}, {1, 0, 0, 0, 1, 0, 0, 0, 1}},
    {7, 2, {1, 2, 3}, {0, 1, 0, -1, 0, 0, 0, 0, 1}},
    {9, 3, {0, 0, 0}, {1, 0, 0, 0, 1, 0, 0, 0, 1}},
};

// What the module left: the grid file's records 2 and 3, and the card type
// the cursor reached next.
struct Aero {
  int nrec = 0;
  size_t bytes2 = 0, bytes3 = 0;
  std::vector<int32_t> gida, cda, owner, splcs, splgrd;
  std::vector<double> xa, ya, za, ta;
  int after = -1;
  // Column s (1-based) of the spline grid table, without its trailing zeros.
  std::vector<int32_t> col(int s, int n = 12) const {
    std::vector<int32_t> c(splgrd.begin() + (s - 1) * n, splgrd.begin() + s * n);
    while (!c.empty() && c.back() == 0) c.pop_back();
    return c;
  }
};

void run_inputa(Aero& a) {
  using namespace zek;
  skipto(ICARD("GRIDA"));
  grdrec(SYSTEMS);
  inputa();
  int it = 0, nx = 0;
  GETCRD(0, it, nx);
  a.after = it;
  const int64_t na = MOD.NUMNPA, nsp = MOD.NSPLIN, n = MOD.NUMNP;
  UOPENX(60, scratch_name(3), UKind::SEQ, UStat::OLD);
  RecIn in;
  while (SEQRD(60, in)) ++a.nrec;
  UCLOSE(60);
  RecIn r2 = record(3, 2);
  a.bytes2 = r2.size();
  a.gida = take<int32_t>(r2, na);
  a.xa = take<double>(r2, na);
  a.ya = take<double>(r2, na);
  a.za = take<double>(r2, na);
  a.cda = take<int32_t>(r2, na);
  a.ta = take<double>(r2, 9 * na);
  a.owner = take<int32_t>(r2, na);
  EXPECT_EQ(r2.left(), 0u);
  RecIn r3 = record(3, 3);
  a.bytes3 = r3.size();
  a.splcs = take<int32_t>(r3, nsp);
  a.splgrd = take<int32_t>(r3, n * nsp);
  EXPECT_EQ(r3.left(), 0u);
}

DeckRun deckrun(Aero& a, int sol, const std::string& bulk, const std::string& control = "") {
  return rundeck(soldeck(sol, bulk, control), {ctl(7.24, sol), [&a] { run_inputa(a); }});
}

void expect_mat(const std::vector<double>& t, int k, const std::vector<double>& want) {
  for (int i = 0; i < 9; ++i) EXPECT_NEAR(t[9 * k + i], want[i], 1e-12) << "grid " << k + 1 << " entry " << i;
}

class InputaDeck : public RunDir {};

TEST_F(InputaDeck, GridsInTheModelsSystems) {
  Aero a;
  const std::string bulk = model() + card({"GRIDA", "101", "5", "2.", "90.", "3.", "5"}) +
                           card({"GRIDA", "102", "", "0.", "0.", "3.", "5"}) +
                           card({"GRIDA", "103", "7", "1.", "0.", "0.", "7"}) +
                           card({"GRIDA", "104", "", "0.", "0.", "2.", "9"}) +
                           card({"GRIDA", "105", "", "1.", "0.", "0.", "9"}) +
                           card({"GRIDA", "106", "", "2.0+6", "1.", "-1.5"});
  DeckRun r = deckrun(a, 7, bulk, "ECHO GRID ON\n");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(a.after, zek::ICARD("MAT1"));  // the next module's first card
  ASSERT_EQ(a.nrec, 3);
  EXPECT_EQ(a.gida, (std::vector<int32_t>{101, 102, 103, 104, 105, 106}));
  EXPECT_EQ(a.cda, (std::vector<int32_t>{5, 5, 7, 9, 9, 0}));
  // Positions in basic: (r, theta, z) = (2, 90, 3) in 5; (1, 0, 0) in 7.
  const double want[6][3] = {{0, 2, 3}, {0, 0, 3}, {1, 3, 3}, {0, 0, 2}, {1, 0, 0}, {2.0e6, 1, -1.5}};
  for (int k = 0; k < 6; ++k) {
    EXPECT_NEAR(a.xa[k], want[k][0], 1e-12) << k;
    EXPECT_NEAR(a.ya[k], want[k][1], 1e-12) << k;
    EXPECT_NEAR(a.za[k], want[k][2], 1e-12) << k;
  }
  expect_mat(a.ta, 0, {0, 1, 0, -1, 0, 0, 0, 0, 1});       // radial, tangential, axial
  expect_mat(a.ta, 1, {1, 0, 0, 0, 1, 0, 0, 0, 1});        // on the axis: the system's axes
  expect_mat(a.ta, 2, {0, 1, 0, -1, 0, 0, 0, 0, 1});       // rectangular: its axes
  expect_mat(a.ta, 3, {1, 0, 0, 0, 1, 0, 0, 0, 1});        // on the spherical axis
  expect_mat(a.ta, 4, {1, 0, 0, 0, 0, -1, 0, 1, 0});       // radial, polar, azimuthal
  expect_mat(a.ta, 5, {1, 0, 0, 0, 1, 0, 0, 0, 1});        // basic
  EXPECT_EQ(a.owner, std::vector<int32_t>(6, 0));
  // The echo: the card as read, fixed form unless a coordinate passes 1.0E6.
  const int h = find_line(r.lst, "AERO GRID POINTS DATA");
  ASSERT_GE(h, 0);
  EXPECT_EQ(r.lst[h], b(27) + "AERO GRID POINTS DATA");
  EXPECT_EQ(r.lst[h + 1], b(27) + std::string(21, '-'));
  EXPECT_EQ(r.lst[h + 2], "");
  EXPECT_EQ(r.lst[h + 3], b(8) + "GRIDA" + b(5) + "Csys" + b(8) + "X1-co" + b(8) + "X2-co" + b(8) + "X3-co" + b(5) +
                              "Dsys");
  EXPECT_EQ(r.lst[h + 4], "");
  EXPECT_EQ(r.lst[h + 5], b(5) + "     101        5        2.000       90.000        3.000        5");
  EXPECT_EQ(r.lst[h + 10], b(5) + "     106        0   2.0000E+06   1.0000E+00  -1.5000E+00        0");
  EXPECT_EQ(find_line(r.con, "ERROR"), -1);
}

TEST_F(InputaDeck, SplineListsAndOwners) {
  Aero a;
  std::string bulk = model();
  for (int k = 101; k <= 112; ++k) bulk += card({"GRIDA", std::to_string(k), "", "0.", "0.", "0."});
  bulk +=
      // Grids 1..10 and the aerodynamic grids 101..110.
      card({"SPLINE", "1", "7"}) + card({"+", "NODE", "1", "THRU", "10", "AERO", "101", "THRU", "110"}) +
      // Grids 5 and 7, then 4..8 overlapping them: each grid once.
      card({"SPLINE", "2", "7"}) + card({"+", "NODE", "5", "7"}) + card({"+", "4", "THRU", "8"}) +
      // Every grid, named three times over: the column holds each once.
      card({"SPLINE", "3", "7"}) + card({"+", "1", "THRU", "12", "12", "THRU", "1", "1", "THRU"}) +
      card({"+", "12", "2", "THRU", "7", "THRU", "12"}) +
      // A THRU in field 1 or 8 forms no range; a range does not run across
      // lines; a real field and a range running down name nothing.
      card({"SPLINE", "4", "7"}) + card({"+", "THRU", "11", "12", "3.", "9", "THRU", "8", "THRU"}) +
      card({"+", "10", "AERO", "111"});
  // A list longer than any other card: its last line still counts.
  bulk += card({"SPLINE", "5", "7"});
  for (int l = 0; l < 6; ++l) bulk += card({"+", "NODE", "NODE", "NODE", "NODE", "NODE", "NODE", "NODE", "NODE"});
  bulk += card({"+", "11", "AERO", "112"});
  DeckRun r = deckrun(a, 7, bulk);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(find_line(r.con, "ERROR"), -1);
  ASSERT_EQ(a.nrec, 3);
  EXPECT_EQ(a.splcs, (std::vector<int32_t>{2, 2, 2, 2, 2}));
  EXPECT_EQ(a.col(1), (std::vector<int32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
  EXPECT_EQ(a.col(2), (std::vector<int32_t>{5, 7, 4, 6, 8}));
  EXPECT_EQ(a.col(3), (std::vector<int32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
  EXPECT_EQ(a.col(4), (std::vector<int32_t>{12, 10}));
  EXPECT_EQ(a.col(5), (std::vector<int32_t>{11}));
  std::vector<int32_t> owner(12, 1);
  owner[10] = 4, owner[11] = 5;
  EXPECT_EQ(a.owner, owner);
}

TEST_F(InputaDeck, InputCheckReportsEveryError) {
  Aero a;
  const std::string bulk =
      model() + card({"GRIDA", "201", "", "0.", "0.", "0."}) + card({"GRIDA", "201", "", "1.", "0.", "0."}) +
      card({"GRIDA", "202", "99", "1.", "2.", "3.", "98"}) + card({"SPLINE", "1", "88"}) +
      card({"+", "AERO", "202"}) + card({"SPLINE", "2", "5"}) + card({"+", "AERO", "201", "202"});
  DeckRun r = deckrun(a, 0, bulk);
  EXPECT_NE(r.status, 0);
  EXPECT_EQ(a.after, zek::ICARD("MAT1"));
  ASSERT_EQ(a.nrec, 3);
  const std::vector<std::string> want[] = {
      {"", "ERROR : Two GRIDA points with the same label :     201", ""},
      {"", "ERROR : GRIDA      202 coordinates are defined in unknown", "        coordinate system :      99", ""},
      {"", "ERROR : GRIDA      202 displacements are defined in unknown", "        coordinate system :      98", ""},
      {"ERROR : SPLINE CID system       88 does not exist."},
      {"ERROR : SPLINE CID system        5 must be rectangular."},
      {"ERROR : GRIDA      202 is referenced in more than one SPLINE card."},
  };
  for (const auto* lines : {&r.con, &r.lst}) {
    int at = find_line(*lines, "ERROR : Two GRIDA");
    ASSERT_GE(at, 1);
    --at;
    for (const auto& msg : want)
      for (const auto& l : msg) EXPECT_EQ((*lines)[at++], l);
  }
  // The module went on: the coordinates stay as given, the unknown
  // displacement system leaves no directions, the first spline keeps the grid.
  EXPECT_EQ(a.xa[2], 1.0);
  EXPECT_EQ(a.za[2], 3.0);
  EXPECT_EQ(a.ta, (std::vector<double>{1, 0, 0, 0, 1, 0, 0, 0, 1, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(a.splcs, (std::vector<int32_t>{1, 1}));
  EXPECT_EQ(a.owner, (std::vector<int32_t>{2, 2, 1}));
}

TEST_F(InputaDeck, AnErrorEndsARunThatIsNoInputCheck) {
  Aero a;
  const std::string bulk = model() + card({"GRIDA", "301", "", "0.", "0.", "0."}) +
                           card({"GRIDA", "302", "77", "0.", "0.", "0."}) + card({"GRIDA", "303", "66"});
  DeckRun r = deckrun(a, 1, bulk);
  EXPECT_EQ(r.status, zek::EXIT_ERROR);
  EXPECT_EQ(count_lines(r.con, "        coordinate system :      77"), 1);
  EXPECT_EQ(find_line(r.con, "      66"), -1);
  EXPECT_EQ(a.nrec, 0);  // the run ended inside the module
}

TEST_F(InputaDeck, NoAerodynamicGrids) {
  Aero a;
  DeckRun r = deckrun(a, 7, model(), "ECHO GRID ON\n");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(a.after, zek::ICARD("MAT1"));
  EXPECT_EQ(a.nrec, 3);
  EXPECT_EQ(a.bytes2, 0u);
  EXPECT_EQ(a.bytes3, 0u);
  EXPECT_EQ(find_line(r.lst, "AERO GRID"), -1);
}

}  // namespace
