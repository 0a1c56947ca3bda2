// NASTRAN decks as engineers write them, translated by ZEKTRA and solved by
// ZEK, against closed-form answers.  A deck that ZEK cannot hold as it
// stands must end ZEKTRA with a warning and a non-zero status; every other
// one must give the right numbers.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "translator/trtest.h"

using namespace zektest;

namespace {

// A rod along X, grid 1 clamped, grid 2 free along X only: EA/L = 2.1E4,
// so a force of 2100. moves grid 2 by 0.1.
const std::string ROD = R"(GRID    1               0.      0.      0.
GRID    2               1000.   0.      0.
CROD    1       1       1       2
PROD    1       1       100.
MAT1    1       2.1E5           0.3     0.      1.2E-5  0.
SPC1    1       123456  1
SPC1    1       23456   2
)";

// The translated deck's displacement vectors in the FEMAP neutral file:
// (load case, vector, grid) -> value; vectors 2, 3, 4 are T1, T2, T3.
std::map<std::tuple<int, int, int>, double> femap(const std::string& text) {
  // Keyed by load case, vector and grid. Text without either block gives an empty map, so a
  // missing result shows up as missing and not as a zero displacement.
  std::map<std::tuple<int, int, int>, double> v;
  std::map<int, int> cases;  // output set -> load case
  std::string t = text;
  // The block headings below are compared as whole lines, so a carriage return left at the end of
  // a line would keep both from matching.
  std::erase(t, '\r');
  std::istringstream in(t);
  std::string l;
  while (std::getline(in, l)) {
    // The heading must match in full, its three leading blanks included. Lines outside the two
    // known blocks fall through both tests and are skipped.
    if (l == "   450") {
      // Output sets: number, title, four more lines each.
      while (std::getline(in, l) && std::stoi(l) != -1) {
        // The loop condition has already parsed this line and stops at the closing -1. std::stoi
        // throws on a line that does not start with a number, so a shifted layout ends the test
        // instead of giving wrong results.
        const int set = std::stoi(l);
        std::string title;
        std::getline(in, title);
        const size_t at = title.find("LOAD CASE");
        // Nine is the length of "LOAD CASE"; std::stoi skips the blanks after it and stops behind
        // the digits, so "LOAD CASE       7" gives 7. A set whose title lacks the words gets no
        // entry.
        if (at != std::string::npos) cases[set] = std::stoi(title.substr(at + 9));
        // Exactly these four lines must go, for the loop condition takes the next line as a set
        // number or the closing -1.
        for (int k = 0; k < 4; ++k) std::getline(in, l);
      }
    } else if (l == "   451") {
      // One pass for each vector: a line with set and vector number, the layout lines, then the
      // rows of values. Only a set number of -1 leaves the block for the outer loop.
      for (;;) {
        // Text that ends inside the block keeps the vectors read so far; the missing ones are
        // reported later, where they are looked up.
        if (!std::getline(in, l)) return v;
        std::istringstream h(l);
        // The zeros matter for a blank line, where the extraction fails before it stores anything.
        int set = 0, vec = 0;
        h >> set >> vec;
        if (set == -1) break;
        for (int k = 0; k < 6; ++k) std::getline(in, l);  // title and layout lines
        // A row with grid -1 closes the vector. It is tested before the value is stored, so it
        // does not matter that such a row may have no usable value.
        while (std::getline(in, l)) {
          std::istringstream r(l);
          int g;
          double x;
          r >> g >> x;
          if (g == -1) break;
          // A set without a load case goes in under its negative number, set 3 as -3, and cannot
          // be taken for load case 3. The count test also keeps cases[set] from adding a zero
          // entry. If two sets name one case, the later value stays.
          v[{cases.count(set) ? cases[set] : -set, vec, g}] = x;
        }
      }
    }
  }
  return v;
}

// One expected translation. The sign counts: a tip that moves along -Y needs a negative value.
struct Want {
  int lcase, grid, comp;  // comp 1..3: translation along X, Y, Z
  double value;
};

// One row of the table. A row with a non-zero status needs text in shown, because the search of
// ZEKTRA.ERR for an empty string would succeed whatever the file holds.
struct Deck {
  const char* what;
  // The order counts: ZEKTRA is given the first name, and the name of the ZEK deck is derived from
  // it. A name may hold a directory, which is created before the file is written.
  std::vector<std::pair<std::string, std::string>> files;  // the deck first, then its includes
  int status;                     // of ZEKTRA
  std::string shown;              // a console line ZEKTRA shows ("" for none)
  std::vector<Want> want;         // from the solved deck; none when ZEKTRA refused it
};

// The control text must end with a newline, or BEGIN BULK would run on behind its last line.
std::string head(const std::string& control) { return "SOL 101\nCEND\n" + control + "BEGIN BULK\n"; }

// Cantilever of ten CBEAMs with a PBEAM and no shear factors: NASTRAN's
// K1 = K2 = 1.0 hold.  P = 100 along -Y, E = 2.1E5, nu = 0.3, A = 3200,
// I = 1706667 (40 x 80).
std::string beam(int L) {
  std::string s = head("SUBCASE 1\n  SPC = 1\n  LOAD = 1\n");
  // L / 10 is an integer division, so L must be a multiple of 10 for grid 11 to lie at L: 1000
  // gives 100 * 10 = 1000, but 1005 would also give 1000. The point appended makes the coordinate
  // a real number.
  for (int g = 1; g <= 11; ++g)
    s += trtest::card("GRID|" + std::to_string(g) + "||" + std::to_string(L / 10 * (g - 1)) + ".|0.|0.") + "\n";
  // Element e joins grids e and e + 1. The orientation vector along Z decides which inertia
  // resists the load along Y; the PBEAM gives both the same value, so the closed form holds either
  // way.
  for (int e = 1; e <= 10; ++e)
    s += trtest::card("CBEAM|" + std::to_string(e) + "|1|" + std::to_string(e) + "|" + std::to_string(e + 1) +
                      "|0.|0.|1.") + "\n";
  // The two inertias fill their 8-column fields completely and stand without a blank between them,
  // so only the column positions separate them. Keep the spacing when changing a value.
  s += "PBEAM   1       1       3200.   1706667.1706667.        2000000.\n"
       "MAT1    1       2.1E5           0.3\n"
       "SPC1    1       123456  1\n"
       "FORCE   1       11      0       100.    0.      -1.     0.\n"
       "ENDDATA\n";
  return s;
}

// The tip deflection along Y: bending, and shear with K = 1.0.
double beam_tip(double L, bool shear) {
  // 2.6 is 2 (1 + nu) with nu = 0.3. These values repeat those on the cards of beam() and must
  // change with them.
  const double P = 100.0, E = 2.1e5, G = E / 2.6, A = 3200.0, I = 1706667.0;
  // For L = 1000 bending gives 0.0930 and shear 0.000387, far more than the relative tolerance of
  // 1E-5, so a lost shear term fails. For L = 1E5 the shear share is below that tolerance and may
  // be left out.
  return -(P * L * L * L / (3.0 * E * I) + (shear ? P * L / (1.0 * G * A) : 0.0));
}

// Part of the last console line expected when ZEKTRA refuses a deck for its subcase or SPCD
// selections.
const std::string NOT_SOLVED = "case control selections it cannot hold";

class TranslatedDecks : public trtest::TrDir {};

TEST_F(TranslatedDecks, SolveAsNastranWouldOrAreRefused) {
  // Rod results follow from EA/L = 2.1E4. The LOAD card gives 2 (1 x 2100 + 0.5 x 4200) = 8400, so
  // 0.4; a temperature of 100 gives 1.2E-5 x 100 x 1000 = 1.2. Each half rod has 4.2E4, so with
  // the end moved by 0.5 the middle grid moves 0.25 + 8400 / 8.4E4 = 0.35.
  const Deck decks[] = {
      {"two subcases whose loads have other numbers",
       {{"deck.bdf", head("TITLE = ROD UNDER TWO LOADS\nSPC = 1\nSUBCASE 1\n  LOAD = 100\nSUBCASE 2\n  LOAD = 200\n") +
                         ROD + "FORCE   100     2       0       2100.   1.      0.      0.\n" +
                         "FORCE   200     2       0       4200.   1.      0.      0.\nENDDATA\n"}},
       0, "", {{1, 2, 1, 0.1}, {2, 2, 1, 0.2}}},
      {"subcases that select each other's numbers",
       {{"deck.bdf", head("SPC = 1\nSUBCASE 1\n  LOAD = 2\nSUBCASE 2\n  LOAD = 1\n") + ROD +
                         "FORCE   1       2       0       2100.   1.      0.      0.\n" +
                         "FORCE   2       2       0       4200.   1.      0.      0.\nENDDATA\n"}},
       0, "", {{1, 2, 1, 0.2}, {2, 2, 1, 0.1}}},
      {"a LOAD combination and a subcase of its own set",
       {{"deck.bdf", head("SPC = 1\nSUBCASE 7\n  LOAD = 5\nSUBCASE 100\n  LOAD = 100\n") + ROD +
                         "LOAD    5       2.      1.      100     0.5     200\n" +
                         "FORCE   100     2       0       2100.   1.      0.      0.\n" +
                         "FORCE   200     2       0       4200.   1.      0.      0.\nENDDATA\n"}},
       0, "", {{7, 2, 1, 0.4}, {100, 2, 1, 0.1}}},
      {"a title with SPC in it",
       {{"deck.bdf", head("TITLE = SPC 2 AND MPC 3 ARE NOT USED\nSUBTITLE = SPC 2\nSUBCASE 1\n  SPC = 1\n  LOAD = 1\n") +
                         ROD + "SPC1    2       123456  2\nFORCE   1       2       0       2100.   1.      0.      0.\nENDDATA\n"}},
       0, "", {{1, 2, 1, 0.1}}},
      {"two SPC sets",
       {{"deck.bdf", head("SUBCASE 1\n  SPC = 1\n  LOAD = 1\nSUBCASE 2\n  SPC = 2\n  LOAD = 1\n") + ROD +
                         "SPC1    2       123456  1\nSPC1    2       3456    2\n"
                         "FORCE   1       2       0       2100.   1.      0.      0.\nENDDATA\n"}},
       1, "WARNING : SUBCASE       2 selects SPC =       2, SUBCASE       1 SPC =       1 : ZEK takes one SPC set for all load cases", {}},
      {"an SPCD at the end of two rods, with a force between",
       {{"deck.bdf", head("SUBCASE 1\n  SPC = 1\n  LOAD = 7\n") +
                         "GRID    1               0.      0.      0.\n"
                         "GRID    2               500.    0.      0.\n"
                         "GRID    3               1000.   0.      0.\n"
                         "CROD    1       1       1       2\nCROD    2       1       2       3\n"
                         "PROD    1       1       100.\nMAT1    1       2.1E5           0.3\n"
                         "SPC1    1       123456  1       3\nSPC1    1       23456   2\n"
                         "SPCD    7       3       1       0.5\n"
                         "FORCE   7       2       0       8400.   1.      0.      0.\nENDDATA\n"}},
       0, "", {{1, 2, 1, 0.35}, {1, 3, 1, 0.5}}},
      {"an SPCD on a component that SPC1 THRU and SPC fix",
       {{"deck.bdf", head("SUBCASE 1\n  SPC = 1\n  LOAD = 7\n") +
                         "GRID    1               0.      0.      0.\n"
                         "GRID    2               1000.   0.      0.\n"
                         "GRID    3               500.    0.      0.\n"
                         "CROD    1       1       1       3\nCROD    2       1       3       2\n"
                         "PROD    1       1       100.\nMAT1    1       2.1E5           0.3\n"
                         "SPC1    1       123456  1       THRU    2\nSPC1    1       23456   3\n"
                         "SPC     1       2       1       0.\n"
                         "SPCD    7       2       1       0.5\n"
                         "FORCE   7       3       0       8400.   1.      0.      0.\nENDDATA\n"}},
       0, "", {{1, 3, 1, 0.35}, {1, 2, 1, 0.5}}},
      {"an SPCD on a component that the GRID card fixes",
       {{"deck.bdf", head("SUBCASE 1\n  SPC = 1\n  LOAD = 7\n") +
                         "GRID    1               0.      0.      0.              123456\n"
                         "GRID    2               1000.   0.      0.              123456\n"
                         "CROD    1       1       1       2\nPROD    1       1       100.\n"
                         "MAT1    1       2.1E5           0.3\nSPC1    1       1       2\n"
                         "SPCD    7       2       1       0.5\nENDDATA\n"}},
       1, "WARNING : SPCD at grid       2 component 1 that its GRID card fixes : ZEK keeps it fixed", {}},
      {"SPCD in one subcase only",
       {{"deck.bdf", head("SPC = 1\nSUBCASE 1\n  LOAD = 7\nSUBCASE 2\n  LOAD = 8\n") + ROD +
                         "SPCD    7       2       1       0.5\n"
                         "FORCE   8       2       0       2100.   1.      0.      0.\nENDDATA\n"}},
       1, "WARNING : SPCD enforced displacements differ between subcases : ZEK takes one set for all load cases", {}},
      {"a TEMPD of two pairs, one per subcase",
       {{"deck.bdf", head("SPC = 1\nSUBCASE 1\n  TEMPERATURE(LOAD) = 1\nSUBCASE 2\n  TEMP(LOAD) = 2\n") + ROD +
                         "TEMPD   1       100.    2       200.\nENDDATA\n"}},
       0, "", {{1, 2, 1, 1.2}, {2, 2, 1, 2.4}}},
      {"loads and temperatures of one number, selected apart",
       {{"deck.bdf", head("SPC = 1\nSUBCASE 1\n  LOAD = 1\nSUBCASE 2\n  TEMP(LOAD) = 1\nSUBCASE 3\n  LOAD = 1\n"
                          "  TEMPERATURE = 1\n") +
                         ROD + "FORCE   1       2       0       2100.   1.      0.      0.\nTEMPD   1       100.\nENDDATA\n"}},
       0, "", {{1, 2, 1, 0.1}, {2, 2, 1, 1.2}, {3, 2, 1, 1.3}}},
      {"a bulk-only file that starts with GRDSET",
       {{"rod.bdf", "GRDSET                                                  3456\n" + ROD +
                        "FORCE   1       2       0       2100.   1.      0.      0.\n"}},
       4, "WARNING : The ZEK deck is incomplete :     1 NASTRAN cards that change the model were not translated",
       {}},
      {"a bulk-only file of one SPC set",
       {{"rod.bdf", "$ the rod, to be included\n" + ROD + "FORCE   1       2       0       2100.   1.      0.      0.\n"}},
       0, "WARNING : Input file begins with bulk data - deck head made up", {{1, 2, 1, 0.1}}},
      {"an indented BEGIN BULK and lower-case cards",
       {{"deck.bdf", "SOL 101\nCEND\nSUBCASE 1\n  SPC = 1\n  LOAD = 1\n  begin bulk\n" + ROD +
                         "force   1       2       0       2100.   1.      0.      0.\nENDDATA\n"}},
       0, "", {{1, 2, 1, 0.1}}},
      // Slender: shear adds 4E-7 of the bending deflection; I is written
      // with all its digits.
      {"a slender PBEAM cantilever", {{"beam.bdf", beam(100000)}}, 0, "", {{1, 11, 2, beam_tip(1e5, false)}}},
      // Stubby: shear adds 0.4 %, with NASTRAN's shear factors 1.0.
      {"a stubby PBEAM cantilever", {{"beam.bdf", beam(1000)}}, 0, "", {{1, 11, 2, beam_tip(1e3, true)}}},
      {"a quoted INCLUDE and an unquoted one",
       {{"deck.bdf", head("SUBCASE 1\n  SPC = 1\n  LOAD = 1\n") + "INCLUDE 'rod model.bdf'\n" +
                         "include   loads.bdf\nENDDATA\n"},
        {"rod model.bdf", ROD},
        {"loads.bdf", "FORCE   1       2       0       2100.   1.      0.      0.\n"}},
       0, "", {{1, 2, 1, 0.1}}},
      {"included files that include others beside them",
       {{"deck.bdf", head("SUBCASE 1\n  SPC = 1\n  LOAD = 1\n") + "INCLUDE 'parts/rod.bdf'\nENDDATA\n"},
        {"parts/rod.bdf", "INCLUDE 'grids.bdf'\n" + ROD.substr(ROD.find("CROD")) +
                              "FORCE   1       2       0       2100.   1.      0.      0.\n"},
        {"parts/grids.bdf", ROD.substr(0, ROD.find("CROD"))}},
       0, "", {{1, 2, 1, 0.1}}},
      {"an INCLUDE of itself",
       {{"deck.bdf", head("SUBCASE 1\n  SPC = 1\n  LOAD = 1\n") + "INCLUDE 'rod.bdf'\nENDDATA\n"},
        {"rod.bdf", ROD + "INCLUDE rod.bdf\n"}},
       1, "ERROR : INCLUDE file includes itself : rod.bdf", {}},
      {"an INCLUDE that cannot be read",
       {{"deck.bdf", head("SUBCASE 1\n  SPC = 1\n  LOAD = 1\n") + ROD + "INCLUDE 'loads.bdf'\nENDDATA\n"}},
       1, "ERROR : INCLUDE file cannot be read : loads.bdf", {}},
      {"8-character fields followed by a TAB",
       {{"deck.bdf", head("SUBCASE 1\n  SPC = 1\n  LOAD = 1\n") +
                         "GRID    \t1\t\t0.\t0.\t0.\nGRID    \t2\t\t1000.\t0.\t0.\n"
                         "CROD    \t1\t1\t1\t2\nPROD    \t1\t1\t100.\nMAT1    \t1\t2.1E5\t\t0.3\n"
                         "SPC1    \t1\t123456\t1\nSPC1    \t1\t23456\t2\n"
                         "FORCE   \t1\t2\t0\t2100.\t1.\t0.\t0.\nENDDATA\n"}},
       0, "", {{1, 2, 1, 0.1}}},
  };
  // The checks in this loop do not stop the test, so one failing row leaves the others to run; the
  // text in what tells which row a message belongs to.
  for (const Deck& d : decks) {
    // Rows share file names. A loads.bdf left by an earlier row would satisfy the INCLUDE that
    // must not be readable, and an old ZEK deck or ZEKTRA.ERR would pass for a new one.
    for (const auto& f : files()) std::filesystem::remove_all(f);
    for (const auto& [name, body] : d.files) {
      // "parts/rod.bdf" needs the directory parts first; a plain name needs none.
      if (name.find('/') != std::string::npos) std::filesystem::create_directories(name.substr(0, name.rfind('/')));
      write(name, body);
    }
    const std::string& name = d.files.front().first;
    RunResult t = zektra("1\n" + name + "\n");
    const auto con = shown(t.console);
    EXPECT_EQ(t.status, d.status) << d.what << "\n" << t.console;
    // An empty shown only means that no line is asked for; other console output does not fail the
    // row.
    if (!d.shown.empty()) {
      EXPECT_TRUE(has_line(con, d.shown)) << d.what << "\n" << t.console;
    }
    // This picks the refusals that start with SUBCASE or SPCD. The INCLUDE errors also end with
    // status 1, but have no such closing line to check.
    if (d.status == 1 && d.shown.find("WARNING : S") != std::string::npos) {
      EXPECT_NE(con.back().find(NOT_SOLVED), std::string::npos) << d.what;
    }
    if (d.status != 0) {
      // What ZEKTRA said is in the warnings file too.
      EXPECT_TRUE(exists("ZEKTRA.ERR")) << d.what;
      // The check above does not stop the test, so the file is tested for again before it is read.
      if (exists("ZEKTRA.ERR")) {
        EXPECT_NE(read("ZEKTRA.ERR").find(d.shown), std::string::npos) << d.what;
      }
    }
    // Rows without expected values end here and ZEK is not run for them.
    if (d.want.empty()) continue;
    // The name is cut at its first point, "deck.bdf" giving "deck.ZEK", so a deck name in the
    // table must have no other point before its extension.
    const std::string zek = name.substr(0, name.find('.')) + ".ZEK";
    if (!exists(zek)) {
      ADD_FAILURE() << d.what << ": no " << zek;
      continue;
    }
    RunResult r = run({zek});
    EXPECT_EQ(r.status, 0) << d.what << "\n" << read(zek) << r.console;
    const auto v = femap(read("ZEK_FEM.NEU"));
    for (const Want& w : d.want) {
      // Vector 2 is T1, hence 1 + comp: component 2, along Y, is looked up as vector 3.
      auto it = v.find({w.lcase, 1 + w.comp, w.grid});
      // A missing result is a failure of its own, and the remaining values of the row are still
      // compared.
      if (it == v.end()) {
        ADD_FAILURE() << d.what << ": no result of case " << w.lcase << " grid " << w.grid << "\n" << read(zek);
        continue;
      }
      // The tolerance is relative, 1E-6 for an expected 0.1. An expected value of zero would leave
      // no tolerance at all.
      EXPECT_NEAR(it->second, w.value, 1e-5 * std::fabs(w.value))
          << d.what << ": case " << w.lcase << " grid " << w.grid << " component " << w.comp << "\n" << read(zek);
    }
  }
}

}  // namespace
