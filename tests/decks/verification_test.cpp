// Checks a structural engineer makes before trusting a run: small decks
// whose answers have closed forms, and runs that must not end as clean
// when they did not solve what the deck asked for.
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "common/EDIT.h"
#include "common/STOP.h"
#include "tests/support/deckgen.h"
#include "tests/support/zektest.h"

namespace {

using zektest::find_line;
using zektest::fixture_deck;

// A run of the ten-element cantilever (tip load 100 along Y, PL^3/3EI at
// grid 11) with edits: the warning it must give, with exit status 4, or
// none and status 0; then the tip's Y deflection of one case (tip < 0: not
// looked at).
struct CantileverCase {
  const char* what;
  zektest::DeckEdits edits;
  const char* warning;
  double tip;
};

const double PL3 = 100.0 * 1.0e9 / (3 * 2.1e5 * 1000.0);

class Verification : public zektest::RunDir {
 protected:
  void check(const CantileverCase& c, int lcase) {
    SCOPED_TRACE(c.what);
    const auto r = run_deck("C.DAT", fixture_deck("cantbeam.dat", c.edits));
    EXPECT_EQ(r.status, c.warning ? zek::EXIT_REJECTED : zek::EXIT_NORMAL);
    if (c.warning) {
      EXPECT_GE(find_line(r.lst, c.warning), 0);
      EXPECT_GE(find_line(r.con, c.warning), 0);
    } else {
      EXPECT_EQ(find_line(r.con, "WARNING"), -1);
    }
    if (c.tip < 0) return;
    const auto u = zektest::node_values(r.lst, "NODAL TRANSLATIONS - L.case :" + zek::fI(lcase, 8), 11);
    ASSERT_EQ(u.size(), 3u);
    EXPECT_NEAR(u[1], c.tip, 5e-4 * (1.0 + c.tip));
  }
};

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

TEST_F(Verification, AnIndefiniteStiffnessIsNoCleanAnswer) {
  // A negative modulus makes every pivot of the cantilever negative: the
  // tip moves against the load, and the run must not end as a clean one.
  const auto r = run_deck("C.DAT", fixture_deck("cantbeam.dat", {{"MAT1    1       2.1E5", "MAT1    1       -2.1E5"}}));
  EXPECT_EQ(r.status, zek::EXIT_ERROR);
  EXPECT_GE(find_line(r.con, "WARNING : Stiffness matrix is not positive definite:"), 0);
  const auto u = zektest::node_values(r.lst, "NODAL TRANSLATIONS - L.case :" + zek::fI(1, 8), 11);
  ASSERT_EQ(u.size(), 3u);
  EXPECT_NEAR(u[1], -PL3, 5e-4 * (1.0 + PL3));
}

TEST_F(Verification, AStaticCaseThatNoLoadReachesIsNoCleanAnswer) {
  // A SUBCASE number without cards solves to zeros beside the loaded case;
  // an enforced displacement, a temperature or a combination is a load.
  const CantileverCase cases[] = {
      {"a case without cards", {{"SOLUTION 1\n", "SOLUTION 1\nSUBCASE 1\nSUBCASE 5\n"}},
       "WARNING : Load case       5 has no loads: its results are zero", 0.0},
      {"no load card at all", {{"FORCE   1       11              100.    0.      1.      0.\n", ""}},
       "WARNING : Load case       0 has no loads: its results are zero", -1.0},
      {"a combination of the loaded case",
       {{"SOLUTION 1\n", "SOLUTION 1\nSUBCASE 1\nSUBCASE 5\n"}, {"ENDDATA", "LOAD    5       1.      2.      1\nENDDATA"}},
       nullptr, 2 * PL3},
      {"a temperature",
       {{"SOLUTION 1\n", "SOLUTION 1\nSUBCASE 1\nSUBCASE 5\n"},
        {"MAT1    1       2.1E5           0.3", "MAT1    1       2.1E5           0.3             1.2E-5"},
        {"ENDDATA", "TEMPD   5       50.\nENDDATA"}},
       nullptr, 0.0},
      {"an enforced tip deflection",
       {{"SOLUTION 1\n", "SOLUTION 1\nSPC 1\nSUBCASE 1\nSUBCASE 5\n"}, {"ENDDATA", "SPC     1       11      2       1.\nENDDATA"}},
       nullptr, 1.0},
  };
  for (const CantileverCase& c : cases) check(c, 5);
}

TEST_F(Verification, ASettlementOnAConstrainedComponentIsNotLostUnseen) {
  // The value stays unapplied on a component that the GRID card or an SPC1
  // card holds; the run names it and does not end as clean.  Given on a
  // free component, the settlement moves the whole cantilever with it.
  const std::string spc = "SOLUTION 1\nSPC 1\n";
  const CantileverCase cases[] = {
      {"root held by its GRID card",
       {{"SOLUTION 1\n", spc}, {"ENDDATA", "SPC     1       1       2       5.\nENDDATA"}},
       "WARNING : SPC set       1 gives a value to the constrained component 2 of grid point       1.", PL3},
      {"tip held by a later SPC1 card",
       {{"SOLUTION 1\n", spc}, {"ENDDATA", "SPC     1       11      2       5.\nSPC1    1       2       11\nENDDATA"}},
       "WARNING : SPC set       1 gives a value to the constrained component 2 of grid point      11.", 0.0},
      {"root free along Y",
       {{"SOLUTION 1\n", spc},
        {"0.      0.      0.              123456", "0.      0.      0.              13456"},
        {"ENDDATA", "SPC     1       1       2       5.\nENDDATA"}},
       nullptr, 5.0 + PL3},
  };
  for (const CantileverCase& c : cases) check(c, 1);
}

// A 10 x 5 plate of two QUAD4 (or four triangles of the other types) clamped along x = 0, under
// the face pressure set 5 of case 1 (`qpress`, the fields after the set).
std::string pressed_plate(const char* type, const std::string& qpress) {
  std::string d =
      "VERSION 7.24\nSOLUTION 1\nREACT ALL\nBEGIN BULK\n"
      "GRID    1               0.      0.      0.              123456\n"
      "GRID    2               5.      0.      0.\n"
      "GRID    3               10.     0.      0.\n"
      "GRID    4               0.      5.      0.              123456\n"
      "GRID    5               5.      5.      0.\n"
      "GRID    6               10.     5.      0.\n"
      "GRID    99              0.      2.5     -10.            123456\n";
  const std::vector<std::vector<std::string>> faces =
      std::strcmp(type, "CQUAD4") == 0
          ? std::vector<std::vector<std::string>>{{"1", "2", "5", "4"}, {"2", "3", "6", "5"}}
          : std::vector<std::vector<std::string>>{{"1", "2", "5", ""}, {"1", "5", "4", ""}, {"2", "3", "6", ""}, {"2", "6", "5", ""}};
  int eid = 0;
  for (const auto& f : faces) {
    // The first line holds fields 1 to 8: the pressure set is field 9.
    std::vector<std::string> c = {type, std::to_string(++eid), "1"};
    c.insert(c.end(), f.begin(), f.end());
    d += zektest::card(c) + zektest::card({"+", "5"});
  }
  return d + "PSHELL  1       1       0.1     1               1\nMAT1    1       2.1E5           0.3\n" +
         "QPRESS  1       5       " + qpress + "\nENDDATA\n";
}

TEST_F(Verification, PressureGradientsWithoutAReferenceGridAreNoCleanAnswer) {
  // Without a reference grid the gradient has no point to be measured from
  // and the uniform 1.0 acts: the reactions carry 1.0 times the area 50.
  // Measured from grid 99 at x = 0 below the plate, 1 + 0.1 x gives the
  // element centres 1.25 and 1.75 and pushes away from it: 75 in all.
  struct Case {
    const char* what;
    std::string qpress;
    bool warned;
    double rz;  // the reactions' sum along Z
  };
  const Case cases[] = {
      {"gradient, no reference grid", "        1.      0.1", true, -50.0},
      {"gradient from grid 99", "99      1.      0.1", false, -75.0},
      {"uniform", "        1.", false, -50.0},
  };
  for (const char* type : {"CQUAD4", "CTRIA3", "CSHELL1", "CSHELL2"})
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(type) + ", " + c.what);
      const auto r = run_deck("P.DAT", pressed_plate(type, c.qpress));
      const char* warning = "WARNING : QPRESS card :       5 has pressure gradients without a reference grid - gradients ignored";
      EXPECT_EQ(r.status, c.warned ? zek::EXIT_REJECTED : zek::EXIT_NORMAL);
      EXPECT_EQ(find_line(r.con, warning) >= 0, c.warned);
      int n = 0;
      for (const auto& l : r.con) n += l == warning;
      EXPECT_EQ(n, c.warned ? 1 : 0);  // once for the set, not per element
      const int s = find_line(r.lst, "FORCE AND MOMENT SUM - L.case :       1");
      ASSERT_GE(s, 0);
      const int z = find_line(r.lst, "Rz =", s);
      ASSERT_GE(z, 0);
      EXPECT_NEAR(zektest::line_numbers(r.lst[z], r.lst[z].find('=') + 1).at(0), c.rz, 1e-6 * 75);
    }
}

}  // namespace
