// Runs that must not destroy their input, must not end with success on a
// wrong or partial answer, and must say what they left out.  Each case is a
// small deck (with its included and superelement files) run the way a user
// runs it; afterwards the console shows the expected line, the exit status
// is the expected one and every input file is still there, byte for byte.
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "common/EDIT.h"
#include "common/PTIME.h"
#include "common/RUNLOCK.h"
#include "common/STOP.h"
#include "tests/support/deckgen.h"
#include "tests/support/testdeck.h"
#include "tests/support/zektest.h"

namespace {

namespace fs = std::filesystem;
using zektest::find_line;
using zektest::has_line;
using zektest::shown;

using Files = std::vector<std::pair<std::string, std::string>>;  // name, contents

// A rod fixed at grid 1 and pulled at grid 2, in small fields.
const std::string ROD =
    "GRID    1               0.      0.      0.              123456\n"
    "GRID    2               100.    0.      0.              23456\n"
    "CROD    1       1       1       2\n"
    "PROD    1       1       2.\n"
    "MAT1    1       2.1E5           0.3\n";
const std::string PULL = "FORCE   1       2               1000.   1.      0.      0.\n";

std::string solve(int sol, const std::string& bulk, const std::string& control = "") {
  return zektest::deck("SOLUTION " + std::to_string(sol) + "\nDISPLACE ALL\nREACT ALL\n" + control, bulk);
}

struct Case {
  const char* what;
  Files files;                 // written first; DECK.DAT is the deck
  const char* message;         // a console line of the run ("" none required)
  int status;
  std::vector<std::string> kept;  // must exist unchanged afterwards
  Files links = {};            // symbolic links: name, target
  std::vector<std::string> args = {"DECK.DAT"};
};

class Safety : public zektest::RunDir {
 protected:
  // Names in case directory sub, sorted.
  std::vector<std::string> files(const std::string& sub) const {
    std::vector<std::string> v;
    for (const auto& e : fs::directory_iterator(fs::path(dir) / sub)) v.push_back(e.path().filename().string());
    std::sort(v.begin(), v.end());
    return v;
  }
  // Runs each case in a directory of its own.
  void check(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
      const fs::path sub = fs::path(dir) / std::to_string(&c - cases.data());
      fs::create_directory(sub);
      fs::current_path(sub);
      for (const auto& [name, text] : c.files) {
        if (fs::path(name).has_parent_path()) fs::create_directories(fs::path(name).parent_path());
        write(name, text);
      }
      for (const auto& [name, target] : c.links) fs::create_symlink(target, name);
      Files before;
      for (const std::string& k : c.kept) before.emplace_back(k, read(k));
      const zektest::RunResult r = run(c.args);
      const auto con = shown(r.console);
      EXPECT_EQ(r.status, c.status) << c.what;
      if (*c.message) {
        EXPECT_TRUE(has_line(con, c.message)) << c.what << "\n" << r.console;
      }
      for (const auto& [name, text] : before) {
        EXPECT_TRUE(fs::exists(name)) << c.what << ": " << name;
        EXPECT_EQ(read(name), text) << c.what << ": " << name;
      }
      fs::current_path(dir);
    }
  }
};

TEST_F(Safety, ElementsOfATypeNotBuiltEndTheRun) {
  // Every type is built now: SHELL1 stands in for one that is not.
  const zektest::AssumeBuilt unbuilt({6}, false);
  const std::string quad = "CSHELL1 2       1       1       2       2       1\n";
  check({
      {"a rod beside a CSHELL1 is not solved as the rod alone",
       {{"DECK.DAT", solve(1, ROD + quad + PULL)}},
       "ERROR : Element type CSHELL1 is not available in this version",
       zek::EXIT_ERROR,
       {"DECK.DAT"}},
      {"each type that is not built is named",
       {{"DECK.DAT", solve(1, ROD + quad + "CSHELL1 3       1       1       2       2\n" + PULL)}},
       "ERROR : Element type CSHELL1 is not available in this version",
       zek::EXIT_ERROR,
       {}},
      {"the built types solve", {{"DECK.DAT", solve(1, ROD + PULL)}}, "", zek::EXIT_NORMAL, {"DECK.DAT"}},
  });
}

TEST_F(Safety, InputCheckReportsTheTypeAndChecksTheRest) {
  const zektest::AssumeBuilt unbuilt({6}, false);
  // The unknown grid of the SPC card is found by the setup after the summary.
  write("DECK.DAT", solve(0, ROD + "CSHELL1 2       1       1       2       2       1\n" +
                                 "SPC     1       7       1       0.\n",
                          "SPC 1\n"));
  const auto r = run({"DECK.DAT"});
  const auto con = shown(r.console);
  EXPECT_NE(r.status, zek::EXIT_NORMAL);
  const int k = find_line(con, "ERROR : Element type CSHELL1 is not available in this version");
  ASSERT_GE(k, 0) << r.console;
  EXPECT_GT(find_line(con, "contains unknown grid point :       7", k), k) << r.console;
}

// Beams and bars of one element on the rod's grids, with a section card.
std::string line_element(const std::string& element, const std::string& section) {
  return "GRID    1               0.      0.      0.              123456\n"
         "GRID    2               100.    0.      0.\n" +
         element + section + "MAT1    1       2.1E5           0.3\n" +
         "FORCE   1       2               100.    0.      1.      0.\n";
}

TEST_F(Safety, NegativeSectionConstantsAreInputErrors) {
  const std::string beam = "CBEAM   1       1       1       2       0.      0.      1.\n";
  const std::string bar = "CBAR    1       1       1       2       0.      0.      1.\n";
  //                         PID     MID     A       AS1     AS2     J       I2      I1
  const std::string pbeam = "PBEAM   1       1       100.                    2000.   1000.   1000.\n";
  auto with = [](std::string card, int field, const std::string& value) {
    card.pop_back();  // the line end
    card.resize(72, ' ');
    return card.replace(8 * field, 8, value + std::string(8 - value.size(), ' ')) + "\n";
  };
  const std::string pbar = "PBAR    1       1       100.    1000.   1000.   2000.\n";
  const std::string rod = "CROD    1       1       1       2\n" + std::string("MAT1    1       2.1E5           0.3\n");
  struct Row {
    std::string bulk;
    const char* message;
  } rows[] = {
      {line_element(beam, with(pbeam, 3, "-100.")),
       "ERROR : BEAM element No :       1 has a negative cross-section area Ax"},
      {line_element(beam, with(pbeam, 8, "-1000.")), "ERROR : BEAM element No :       1 has a negative section constant Iz"},
      {line_element(beam, with(pbeam, 6, "-2000.")), "ERROR : BEAM element No :       1 has a negative section constant J"},
      {line_element(beam, with(pbeam, 4, "-50.")), "ERROR : BEAM element No :       1 has negative shear areas"},
      {line_element(bar, with(pbar, 3, "-100.")), "ERROR : BAR element No :       1 has a negative cross-section area A"},
      {line_element(bar, with(pbar, 5, "-1000.")), "ERROR : BAR element No :       1 has a negative section constant I2"},
      {"GRID    1               0.      0.      0.              123456\n"
       "GRID    2               100.    0.      0.              23456\n" +
           rod + "PROD    1       1       -2.\n" + PULL,
       "ERROR : ROD element No :       1 has a negative cross-section area"},
      // Zero stays refused as before.
      {line_element(beam, with(pbeam, 3, "0.")), "ERROR : BEAM element No :       1 has a zero cross-section area Ax"},
  };
  std::vector<Case> cases;
  for (const Row& r : rows) cases.push_back({r.message, {{"DECK.DAT", solve(1, r.bulk)}}, r.message, zek::EXIT_ERROR, {}});
  // The same sections with positive constants solve.
  cases.push_back({"positive beam", {{"DECK.DAT", solve(1, line_element(beam, pbeam))}}, "", zek::EXIT_NORMAL, {}});
  cases.push_back({"positive bar", {{"DECK.DAT", solve(1, line_element(bar, pbar))}}, "", zek::EXIT_NORMAL, {}});
  check(cases);
}

TEST_F(Safety, DuplicateCoordinateSystemsAreInputErrors) {
  const std::string cord1 =
      "CORD2R  5       0       0.      0.      0.      0.      0.      1.\n"
      "+       1.      0.      0.\n";
  const std::string cord2 =
      "CORD2R  5       0       0.      0.      0.      1.      0.      0.\n"
      "+       0.      1.      0.\n";
  const char* message = "ERROR : Two coordinate systems with the same label :       5";
  check({
      {"two CORD2R 5", {{"DECK.DAT", solve(1, ROD + cord1 + cord2 + PULL)}}, message, zek::EXIT_ERROR, {"DECK.DAT"}},
      {"input check", {{"DECK.DAT", solve(0, ROD + cord1 + cord2 + PULL)}}, message, zek::EXIT_ERROR, {}},
      {"one of them", {{"DECK.DAT", solve(1, ROD + cord1 + PULL)}}, "", zek::EXIT_NORMAL, {}},
  });
}

// The same bulk data in the large layout: every small line of eight fields
// becomes a "NAME*" or "*" line with fields 1-4 and a "*" line with 5-8.
std::string large_field(const std::string& bulk) {
  std::string out, line;
  std::istringstream in(bulk);
  while (std::getline(in, line)) {
    line.resize(72, ' ');
    std::string name = line.substr(0, 8);
    name = name[0] == '+' ? "*" : name.substr(0, name.find(' ')) + "*";
    std::string first = name + std::string(8 - name.size(), ' '), second = "*       ";
    for (int k = 0; k < 8; ++k) {
      std::string f = line.substr(8 + 8 * k, 8);
      (k < 4 ? first : second) += f + std::string(8, ' ');
    }
    out += first + "\n" + second + "\n";
  }
  return out;
}

// The listing without what differs between two runs of one deck: the
// page-header times, the decomposition times and the time log.
std::vector<std::string> stable(const std::vector<std::string>& listing) {
  std::vector<std::string> v;
  for (const std::string& l : listing) {
    if (l.find("SOLUTION PROCESS TIME LOG") != std::string::npos) break;
    if (l.find("Pre/Post Processing") != std::string::npos || l.find("CPU") != std::string::npos ||
        l.find(" time ") != std::string::npos || l.find("MFLOPS") != std::string::npos)
      continue;
    v.push_back(l);
  }
  return v;
}

TEST_F(Safety, LargeFieldCardsAreTheSameCardsAsSmallField) {
  const std::string spc = "SPC     1       1       1       0.      2       1       0.5\n";
  const std::string beam =
      "CORD2R  3       0       0.      0.      0.      0.      0.      1.\n"
      "+       1.      0.      0.\n"
      "GRID    1       3       0.      0.      0.      3       123456\n"
      "GRID    2       3       100.    0.      0.      3\n"
      "GRID    3       3       200.    0.      0.      3\n"
      "CBEAM   1       1       1       2       0.      0.      1.\n"
      "CBEAM   2       1       2       3       0.      0.      1.\n"
      "PBEAM   1       1       100.                    2000.   1000.   1000.\n"
      "MAT1    1       2.1E5           0.3\n"
      "FORCE   1       3               100.    0.      1.      0.\n"
      "MOMENT  1       2               50.     1.      0.      0.\n"
      "LOAD    2       1.      2.      1\n";
  struct Row {
    const char* what;
    std::string control, bulk;
    const char* line;  // a line of the listing both must show
  } rows[] = {
      // The pull EA/L * 0.5 = 2100 of an enforced end.
      {"SPC with two grids and an enforced value",
       "SPC 1\n",
       "GRID    1               0.      0.      0.              23456\n"
       "GRID    2               100.    0.      0.              23456\n"
       "CROD    1       1       1       2\nPROD    1       1       2.\nMAT1    1       2.1E5           0.3\n" + spc,
       "             2       0      2100.00         0.00         0.00      2100.00"},
      {"beam in a system of its own, loads and a load combination", "LOADS ALL\n", beam, ""},
      {"bars held by a constraint list, loads along grid pairs", "SPC 7\nLOADS ALL\n",
       "GRID    1               0.      0.      0.\n"
       "GRID    2               100.    0.      0.\n"
       "GRID    3               200.    0.      10.\n"
       "CBAR    1       1       1       2       0.      0.      1.\n"
       "CBAR    2       1       2       3       0.      0.      1.\n"
       "PBAR    1       1       100.    1000.   1000.   2000.\n"
       "MAT1    1       2.1E5           0.3     7.8E-9\n"
       "SPC1    7       123456  1\n"
       "FORCE1  1       3       50.     1       3\n"
       "MOMENT1 1       2       20.     1       2\n",
       ""},
  };
  for (const Row& r : rows) {
    std::vector<std::string> listings[2];
    for (int layout = 0; layout < 2; ++layout) {
      write("DECK.DAT", solve(1, layout ? large_field(r.bulk) : r.bulk, r.control));
      EXPECT_EQ(run({"DECK.DAT"}).status, zek::EXIT_NORMAL) << r.what << " " << layout;
      listings[layout] = stable(shown(read("DECK.REZ")));
      if (*r.line) {
        EXPECT_TRUE(has_line(listings[layout], r.line)) << r.what << " " << layout;
      }
    }
    EXPECT_GT(listings[0].size(), 100u) << r.what;
    const auto& [a, b] = listings;
    const size_t k = std::mismatch(a.begin(), a.end(), b.begin(), b.end()).first - a.begin();
    EXPECT_EQ(a.size(), b.size()) << r.what;
    if (k < a.size() && k < b.size()) ADD_FAILURE() << r.what << ": line " << k << "\n" << a[k] << "\n" << b[k];
  }
}

TEST_F(Safety, ReactionsOfASmallEnforcedDisplacementAreListed) {
  // No applied load: the pull EA/L * d of the enforced end is the only
  // scale of the case, whatever its size.
  for (const auto& [value, d] : {std::pair{"0.0001", 1.0e-4}, std::pair{"0.5", 0.5}, std::pair{"1.E-7", 1.0e-7}}) {
    const double r = 2.1e5 * 2.0 / 100.0 * d;
    write("DECK.DAT", solve(1,
                            "GRID    1               0.      0.      0.              23456\n"
                            "GRID    2               100.    0.      0.              23456\n"
                            "CROD    1       1       1       2\nPROD    1       1       2.\n"
                            "MAT1    1       2.1E5           0.3\n"
                            "SPC     1       1       1       0.      2       1       " +
                                std::string(value) + "\n",
                            "SPC 1\nFORMAT 1\n"));
    ASSERT_EQ(run({"DECK.DAT"}).status, zek::EXIT_NORMAL) << value;
    const auto l = shown(read("DECK.REZ"));
    const int k = find_line(l, "NODAL REACTIVE FORCES - L.case :");
    ASSERT_GE(k, 0) << value;
    // Rows: grid, system, R1..R3, Rtot; R1 of grid 1 is -EA/L d.
    int rows = 0;
    for (int i = k + 5; i < static_cast<int>(l.size()) && !l[i].empty() && l[i][0] != '\f'; ++i) {
      std::istringstream in(l[i]);
      int g = 0, sys = 0;
      double r1 = 0, r2 = 0, r3 = 0;
      in >> g >> sys >> r1 >> r2 >> r3;
      EXPECT_NEAR(r1, g == 1 ? -r : r, 1e-6 * r) << value << ": " << l[i];
      ++rows;
    }
    EXPECT_EQ(rows, 2) << value;
  }
}

TEST_F(Safety, NonFiniteResultsEndTheRunAndSayWhere) {
  // A rod of 100 (or x2) long, area A, modulus E, with forces on grid 2.
  auto rod = [](const char* x2, const char* area, const char* modulus, const std::string& forces) {
    auto f8 = [](std::string v) { return v + std::string(8 - v.size(), ' '); };
    return "GRID    1               0.      0.      0.              123456\n"
           "GRID    2               " + f8(x2) + "0.      0.              23456\n"
           "CROD    1       1       1       2\n"
           "PROD    1       1       " + f8(area) + "\n"
           "MAT1    1       " + f8(modulus) + "        0.3\n" + forces;
  };
  const std::string big = "FORCE   1       2               1.E308  1.      0.      0.\n";
  struct Row {
    std::string bulk;
    const char* message;
  } rows[] = {
      {rod("1.E300", "2.", "2.1E5", PULL), "ERROR : Non-finite value (NaN or infinity) in the mass of the ROD elements"},
      {rod("100.", "2.", "2.1E5", big + big),
       "ERROR : Non-finite value (NaN or infinity) in the loads of load case       1, Node =       2 (X1-tra)"},
      {rod("100.", "1.E300", "1.E300", PULL),
       "ERROR : Non-finite value (NaN or infinity) in the pivot of equation       1, Node =       2 (X1-tra)"},
      {rod("100.", "2.", "1.E-300", "FORCE   1       2               1.E10   1.      0.      0.\n"),
       "ERROR : Non-finite value (NaN or infinity) in the strain energy of load case       1"},
  };
  std::vector<Case> cases;
  for (const Row& r : rows) {
    // The density makes the mass summary part of the run.
    std::string bulk = r.bulk;
    bulk.replace(bulk.find("0.3\n"), 4, "0.3     1.E-9\n");
    cases.push_back({r.message, {{"DECK.DAT", solve(1, bulk, "GPFORCE ALL\n")}}, r.message, zek::EXIT_ERROR, {"DECK.DAT"}});
  }
  check(cases);
  // Nothing of a non-finite number reaches the listing.
  for (size_t k = 0; k < cases.size(); ++k) {
    for (const std::string& l : shown(read(std::to_string(k) + "/DECK.REZ"))) {
      if (l.find("Non-finite value") != std::string::npos) continue;
      for (const char* bad : {"Infinity", "NaN", "inf", "nan"})
        EXPECT_EQ(l.find(bad), std::string::npos) << cases[k].what << ": " << l;
    }
  }
}

TEST_F(Safety, ADeckThatCannotBeOpenedIsNamedWithTheReason) {
  // Standard input ends at once: one prompt, then the reason, status 2.
  struct Row {
    std::vector<std::string> args;
    const char* message;
  } rows[] = {
      {{"NOPE.DAT"}, "ERROR : Input file NOPE.DAT cannot be opened (no such file)"},
      {{"SUB"}, "ERROR : Input file SUB cannot be opened (it is a directory)"},
      {{"PIPE"}, "ERROR : Input file PIPE cannot be opened (not a readable text file)"},  // never waited for
      {{}, "ERROR : No input file given"},
  };
  std::filesystem::create_directory("SUB");
  ASSERT_EQ(mkfifo("PIPE", 0600), 0);
  for (const Row& r : rows) {
    const auto res = run_exe(r.args, "");
    EXPECT_EQ(res.status, zek::EXIT_NODECK) << r.message;
    const auto con = shown(res.console);
    EXPECT_TRUE(has_line(con, r.message)) << res.console;
    size_t prompts = 0;
    for (size_t at = 0; (at = res.console.find("Input file : ", at)) != std::string::npos; ++at) ++prompts;
    EXPECT_EQ(prompts, 1u) << r.message;  // no second prompt at the end of input
  }
  EXPECT_EQ(files("."), (std::vector<std::string>{"PIPE", "SUB"}));
}

TEST_F(Safety, NoInputFileIsDestroyedByTheRun) {
  // The rod's grids come from an included file, its load stays in the deck.
  const std::string grids =
      "GRID    1               0.      0.      0.              123456\n"
      "GRID    2               100.    0.      0.              23456\n";
  const std::string rest = "CROD    1       1       1       2\nPROD    1       1       2.\nMAT1    1       2.1E5           0.3\n" + PULL;
  auto including = [&](const std::string& name, const std::string& control = "") {
    return solve(1, "INCLUDE " + name + "\n" + rest, control);
  };
  const std::string supel = "CSUPEL  2       0       0.      0.      ZEK020.BIN\n";
  static std::vector<std::string> texts;  // the messages outlive the table
  auto refused = [](const char* name) {
    texts.push_back(std::string("ERROR : Input file ") + name + " has the name of a file that the run deletes or replaces");
    return texts.back().c_str();
  };
  auto same = [](const char* name, const char* other) {
    texts.push_back(std::string("ERROR : Input file ") + name + " is the file " + other +
                    " that the run deletes or replaces");
    return texts.back().c_str();
  };
  check({
      {"an included block-store file", {{"DECK.DAT", including("US0001.BIN")}, {"US0001.BIN", grids}},
       refused("US0001.BIN"), zek::EXIT_ERROR, {"DECK.DAT", "US0001.BIN"}},
      {"an included stiffness output", {{"DECK.DAT", including("GSTIFF.DAT", "OUTPUT GSTIFF\n")}, {"GSTIFF.DAT", grids}},
       refused("GSTIFF.DAT"), zek::EXIT_ERROR, {"DECK.DAT", "GSTIFF.DAT"}},
      {"an included neutral file", {{"DECK.DAT", including("ZEK72.NEU", "NEUTRAL DISPLACE ON\n")}, {"ZEK72.NEU", grids}},
       refused("ZEK72.NEU"), zek::EXIT_ERROR, {"DECK.DAT", "ZEK72.NEU"}},
      {"an included universal file", {{"DECK.DAT", including("ZEK.UF1", "UNIVERSA GEOM ON\n")}, {"ZEK.UF1", grids}},
       refused("ZEK.UF1"), zek::EXIT_ERROR, {"DECK.DAT", "ZEK.UF1"}},
      {"the listing included", {{"DECK.DAT", including("DECK.REZ")}, {"DECK.REZ", grids}}, refused("DECK.REZ"),
       zek::EXIT_ERROR, {"DECK.DAT", "DECK.REZ"}},
      {"a quoted scratch name", {{"DECK.DAT", including("\"ZEK003.BIN\"")}, {"ZEK003.BIN", grids}},
       refused("ZEK003.BIN"), zek::EXIT_ERROR, {"DECK.DAT", "ZEK003.BIN"}},
      {"a superelement file with a scratch name",
       {{"DECK.DAT", solve(1, grids + rest + supel)}, {"ZEK020.BIN", "superelement"}}, refused("ZEK020.BIN"),
       zek::EXIT_ERROR, {"DECK.DAT", "ZEK020.BIN"}},
      {"a superelement file named in an included file",
       {{"DECK.DAT", including("PART.DAT")}, {"PART.DAT", grids + supel}, {"ZEK020.BIN", "superelement"}},
       refused("ZEK020.BIN"), zek::EXIT_ERROR, {"DECK.DAT", "PART.DAT", "ZEK020.BIN"}},
      {"a deck that links to a scratch file", {{"ZEK005.BIN", solve(1, grids + rest)}}, same("link.dat", "ZEK005.BIN"),
       zek::EXIT_ERROR, {"ZEK005.BIN", "link.dat"}, {{"link.dat", "ZEK005.BIN"}}, {"link.dat"}},
      {"an included file that links to a scratch file", {{"DECK.DAT", including("part.dat")}, {"ZEK010.BIN", grids}},
       same("part.dat", "ZEK010.BIN"), zek::EXIT_ERROR, {"DECK.DAT", "ZEK010.BIN", "part.dat"},
       {{"part.dat", "ZEK010.BIN"}}},
      {"a result file that links to an included file",
       {{"DECK.DAT", including("part.dat", "NEUTRAL DISPLACE ON\n")}, {"part.dat", grids}}, same("part.dat", "ZEK72.NEU"),
       zek::EXIT_ERROR, {"DECK.DAT", "part.dat"}, {{"ZEK72.NEU", "part.dat"}}},
      {"a deck in another directory may have a scratch name",
       {{"DECK.DAT", ""}, {"SUB/ZEK005.BIN", solve(1, grids + rest)}}, "", zek::EXIT_NORMAL, {"SUB/ZEK005.BIN"}, {},
       {"SUB/ZEK005.BIN"}},
      {"an ordinary included file", {{"DECK.DAT", including("PART.DAT")}, {"PART.DAT", grids}}, "", zek::EXIT_NORMAL,
       {"DECK.DAT", "PART.DAT"}},
      {"a deck named like the lock file", {{"ZEK.LCK", solve(1, grids + rest)}}, refused("ZEK.LCK"), zek::EXIT_ERROR,
       {"ZEK.LCK"}, {}, {"ZEK.LCK"}},
  });
  // Refused runs touch nothing: no listing, no scratch file.
  EXPECT_EQ(files("0"), (std::vector<std::string>{"DECK.DAT", "US0001.BIN"}));
  EXPECT_EQ(files("8"), (std::vector<std::string>{"ZEK005.BIN", "link.dat"}));
}

TEST_F(Safety, ScratchFilesOfAKilledRunAreRemovedByName) {
  write("DECK.DAT", solve(1, ROD + PULL));
  // Beyond this run's block count and file numbers; the others are not
  // scratch names and stay.
  for (const char* f : {"US0001.BIN", "US0007.BIN", "US0100.BIN", "US9999.BIN", "ZEK007.BIN", "ZEK050.BIN",
                        "ZEK051.BIN", "US0000.BIN", "US01.BIN", "zek001.bin", "ZEK.LCK"})
    write(f, "old");
  EXPECT_EQ(run({"DECK.DAT"}).status, zek::EXIT_NORMAL);
  EXPECT_EQ(files("."), (std::vector<std::string>{"DECK.DAT", "DECK.REZ", "US0000.BIN", "US01.BIN", "ZEK051.BIN",
                                                  "zek001.bin"}));
  // Already at the start: none of them is there once the first scratch
  // files are open.
  for (const char* f : {"US0007.BIN", "US0100.BIN", "ZEK050.BIN"}) write(f, "old");
  std::vector<std::string> at_start;
  zektest::DeckOpts o(zektest::ctl(7.24, 1));
  o.opened = [&] { at_start = files("."); };
  zektest::rundeck(solve(1, ROD + PULL), o);
  ASSERT_FALSE(at_start.empty());
  for (const char* f : {"US0007.BIN", "US0100.BIN", "ZEK050.BIN"})
    EXPECT_EQ(std::count(at_start.begin(), at_start.end(), f), 0) << f;
}

// The deck as a child process whose console goes to OUT; its pid.
pid_t start(const std::string& deck, const std::string& out) {
  const pid_t pid = fork();
  if (pid == 0) {
    std::freopen("/dev/null", "r", stdin);
    std::freopen(out.c_str(), "w", stdout);
    execl(ZEK_BINARY, ZEK_BINARY, deck.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  return pid;
}

int wait_for(pid_t pid) {
  int st = 0;
  waitpid(pid, &st, 0);
  return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
}

TEST_F(Safety, OneRunAtATimeInADirectory) {
  write("DECK.DAT", solve(1, ROD + PULL));
  const char* busy = "ERROR : Another ZEK run is active in this directory";
  {
    zek::RunLock other;  // a run in progress
    ASSERT_EQ(other.take(), zek::RunLock::TAKEN);
    write("ZEK003.BIN", "the other run's");
    const auto r = run_exe({"DECK.DAT"});
    EXPECT_EQ(r.status, zek::EXIT_ERROR);
    EXPECT_TRUE(has_line(shown(r.console), busy)) << r.console;
    // Nothing touched: no listing, the other run's files as they were.
    EXPECT_EQ(files("."), (std::vector<std::string>{"DECK.DAT", "ZEK.LCK", "ZEK003.BIN"}));
    EXPECT_EQ(read("ZEK003.BIN"), "the other run's");
  }
  // The lock went with the other run; a lock file left by a killed run is
  // taken over.
  EXPECT_FALSE(exists("ZEK.LCK"));
  write("ZEK.LCK", "");
  EXPECT_EQ(run_exe({"DECK.DAT"}).status, zek::EXIT_NORMAL);
  EXPECT_EQ(files("."), (std::vector<std::string>{"DECK.DAT", "DECK.REZ"}));
}

// Files the run writes that are pipes of the same name (a reader may never
// come to their other end): the run refuses them at once and says which.
TEST_F(Safety, OutputsThatArePipesAreRefusedAtOnce) {
  struct Row {
    const char* pipe;
    const char* control;
    const char* message;
  } rows[] = {
      {"DECK.REZ", "", "ERROR : Listing file DECK.REZ cannot be created"},
      {"ZEK72.NEU", "NEUTRAL DISPLACE ON\n", "ERROR : Cannot open file ZEK72.NEU"},
  };
  for (const Row& r : rows) {
    write("DECK.DAT", solve(1, ROD + PULL, r.control));
    ASSERT_EQ(mkfifo(r.pipe, 0600), 0);
    const auto res = run_exe({"DECK.DAT"});
    EXPECT_EQ(res.status, zek::EXIT_ERROR) << r.pipe;
    EXPECT_TRUE(has_line(shown(res.console), r.message)) << res.console;
    std::filesystem::remove(r.pipe);
    std::filesystem::remove("DECK.REZ");
  }
  EXPECT_EQ(files("."), std::vector<std::string>{"DECK.DAT"});
}

TEST_F(Safety, TwoRunsStartedTogether) {
  // A rod chain long enough for the two runs to meet.
  const int n = 20000;
  std::string bulk;
  for (int g = 1; g <= n + 1; ++g) {
    std::string x = std::to_string(g - 1) + ".";
    bulk += zek::cat("GRID    ", zek::pad(std::to_string(g), 8), std::string(8, ' '), zek::pad(x, 8),
                     "0.      0.              ", g == 1 ? "123456" : "23456", "\n");
  }
  for (int e = 1; e <= n; ++e)
    bulk += zek::cat("CROD    ", zek::pad(std::to_string(e), 8), "1       ", zek::pad(std::to_string(e), 8),
                     zek::pad(std::to_string(e + 1), 8), "\n");
  bulk += "PROD    1       1       2.\nMAT1    1       2.1E5           0.3\n";
  bulk += zek::cat("FORCE   1       ", zek::pad(std::to_string(n + 1), 8), "        1000.   1.      0.      0.\n");
  write("DECK.DAT", solve(1, bulk));
  const pid_t a = start("DECK.DAT", "A.TXT"), b = start("DECK.DAT", "B.TXT");
  const int sa = wait_for(a), sb = wait_for(b);
  const bool a_busy = has_line(shown(read("A.TXT")), "ERROR : Another ZEK run is active in this directory");
  const bool b_busy = has_line(shown(read("B.TXT")), "ERROR : Another ZEK run is active in this directory");
  ASSERT_NE(a_busy, b_busy) << "exactly one run finds the other\n" << read("A.TXT") << read("B.TXT");
  EXPECT_EQ(a_busy ? sa : sb, zek::EXIT_ERROR);
  EXPECT_EQ(a_busy ? sb : sa, zek::EXIT_NORMAL);
  const auto together = stable(shown(read("DECK.REZ")));
  EXPECT_EQ(run_exe({"DECK.DAT"}).status, zek::EXIT_NORMAL);
  const auto alone = stable(shown(read("DECK.REZ")));
  EXPECT_GT(alone.size(), 1000u);
  EXPECT_EQ(together, alone);
  EXPECT_EQ(files("."), (std::vector<std::string>{"A.TXT", "B.TXT", "DECK.DAT", "DECK.REZ"}));
}

TEST_F(Safety, ACompletedRunWithRejectedLinesHasItsOwnStatus) {
  const std::string rod = ROD + PULL;
  const std::string one = "WARNING : Run completed with 1 rejected input line";
  struct Row {
    const char* what;
    std::string deck;
    int status;
    const char* last;  // the last console line that is not empty ("" none required)
  } rows[] = {
      {"an unregular control entry", solve(1, rod, "FOOBAR 12\n"), zek::EXIT_REJECTED, one.c_str()},
      {"unregular sorting", solve(1, rod, "SORT X1+ X2+\n"), zek::EXIT_REJECTED, one.c_str()},
      {"a missing INCLUDE", solve(1, "INCLUDE NOPE.DAT\n" + rod), zek::EXIT_REJECTED, one.c_str()},
      {"a nested INCLUDE", solve(1, "INCLUDE PART.DAT\n" + rod), zek::EXIT_REJECTED, one.c_str()},
      {"three of them", solve(1, "INCLUDE NOPE.DAT\nINCLUDE PART.DAT\n" + rod, "FOOBAR 12\n"), zek::EXIT_REJECTED,
       "WARNING : Run completed with 3 rejected input lines"},
      // An error wins over rejected lines: the run did not complete.
      {"and an error", solve(1, "INCLUDE NOPE.DAT\n" + ROD + "CSHELL1 2       1       1       2       2       1\n" + PULL),
       zek::EXIT_ERROR, ""},
      {"a clean run", solve(1, rod), zek::EXIT_NORMAL, ""},
  };
  write("PART.DAT", "INCLUDE OTHER.DAT\n");
  write("OTHER.DAT", "");
  for (const Row& r : rows) {
    write("DECK.DAT", r.deck);
    const auto res = run({"DECK.DAT"});
    EXPECT_EQ(res.status, r.status) << r.what;
    auto con = shown(res.console);
    while (!con.empty() && con.back().empty()) con.pop_back();
    ASSERT_FALSE(con.empty());
    if (*r.last) EXPECT_EQ(con.back(), r.last) << r.what << "\n" << res.console;
    else EXPECT_EQ(con.back().find("rejected"), std::string::npos) << r.what;
    // The listing says it before its time log.
    if (*r.last) {
      EXPECT_GE(find_line(shown(read("DECK.REZ")), r.last), 0) << r.what;
    }
  }
}

TEST_F(Safety, AWorkArrayThatCannotBeHadEndsLikeAnyFailure) {
  write("DECK.DAT", solve(1, ROD + PULL));
  // 600 MB of address space: the program starts, its work array does not fit.
  const std::string cmd = std::string("ulimit -v 600000 && exec '") + ZEK_BINARY + "' DECK.DAT < /dev/null > OUT.TXT 2>&1";
  const int rc = std::system(("sh -c \"" + cmd + "\"").c_str());
  ASSERT_TRUE(WIFEXITED(rc));
  EXPECT_EQ(WEXITSTATUS(rc), zek::EXIT_ERROR);
  const char* message = "ERROR : The work array of 1024 MB cannot be allocated";
  const auto con = shown(read("OUT.TXT"));
  EXPECT_TRUE(has_line(con, "ZEK Finite Element Solver - version 7.24")) << read("OUT.TXT");
  EXPECT_TRUE(has_line(con, message)) << read("OUT.TXT");
  const auto lst = shown(read("DECK.REZ"));
  EXPECT_GE(find_line(lst, message), 0);
  EXPECT_GE(find_line(lst, "SOLUTION PROCESS TIME LOG"), 0);
  EXPECT_EQ(files("."), (std::vector<std::string>{"DECK.DAT", "DECK.REZ", "OUT.TXT"}));
}

// A run that fills the disk ends with the message, and its listing is
// still written out once the scratch files have given their room back.
// The disk is a small file system of a mount namespace of its own (where
// the system allows none, there is nothing to run).
TEST_F(Safety, ARunThatFillsTheDiskKeepsItsListing) {
  write("DECK.DAT", zektest::deck("SOLUTION 1\n", zektest::plate_pressure_bulk(60)));
  const std::string zek = ZEK_BINARY;
  const std::string cmd = "unshare -m sh -c 'mkdir -p disk && mount -t tmpfs -o size=2M tmpfs disk || exit 99; "
                          "cp DECK.DAT disk/ && cd disk && ZEK_MEMORY=0 \"" + zek + "\" DECK.DAT < /dev/null > ../OUT.TXT 2>&1; "
                          "rc=$?; ls > ../LEFT.TXT; cp DECK.REZ ..; exit $rc' > /dev/null 2>&1";
  const int rc = std::system(cmd.c_str());
  ASSERT_TRUE(WIFEXITED(rc));
  if (WEXITSTATUS(rc) == 99 || (WEXITSTATUS(rc) == 1 && !exists("OUT.TXT"))) GTEST_SKIP() << "no mount namespace here";
  EXPECT_EQ(WEXITSTATUS(rc), zek::EXIT_ERROR) << read("OUT.TXT");
  const char* message = "ERROR : Disk write failure - disk full ?";
  EXPECT_TRUE(has_line(shown(read("OUT.TXT")), message)) << read("OUT.TXT");
  const auto lst = shown(read("DECK.REZ"));
  EXPECT_GE(find_line(lst, "M O D E L    S U M M A R Y"), 0) << read("DECK.REZ");
  EXPECT_GE(find_line(lst, message), 0);
  EXPECT_GT(find_line(lst, "SOLUTION PROCESS TIME LOG"), find_line(lst, message));
  EXPECT_EQ(read("LEFT.TXT"), "DECK.DAT\nDECK.REZ\n");
}

// A file-size limit that a scratch file passes: the write fails like a
// full disk's, and the run says so and cleans up (the limit's signal would
// otherwise kill it with its scratch files left).  The same when the file
// passes the limit as its bytes leave memory for the disk.
TEST_F(Safety, AFileSizeLimitEndsTheRunLikeAFullDisk) {
  write("DECK.DAT", zektest::deck("SOLUTION 1\n", zektest::plate_pressure_bulk(60)));
  for (const char* memory : {"0", "1"}) {
    SCOPED_TRACE(memory);
    const std::string cmd = std::string("ulimit -f 1000 && ZEK_MEMORY=") + memory + " exec '" + ZEK_BINARY +
                            "' DECK.DAT < /dev/null > OUT.TXT 2>&1";
    const int rc = std::system(("sh -c \"" + cmd + "\"").c_str());
    ASSERT_TRUE(WIFEXITED(rc));
    EXPECT_EQ(WEXITSTATUS(rc), zek::EXIT_ERROR) << read("OUT.TXT");
    const char* message = "ERROR : Disk write failure - disk full ?";
    EXPECT_TRUE(has_line(shown(read("OUT.TXT")), message)) << read("OUT.TXT");
    const auto lst = shown(read("DECK.REZ"));
    EXPECT_GT(find_line(lst, "SOLUTION PROCESS TIME LOG"), find_line(lst, message));
    EXPECT_EQ(files("."), (std::vector<std::string>{"DECK.DAT", "DECK.REZ", "OUT.TXT"}));
    std::filesystem::remove("DECK.REZ");
    std::filesystem::remove("OUT.TXT");
  }
}

double fake_now = 0.0;
double fake_clock() { return fake_now; }

// The time log of the phases run by phases(), as printed.
template <class Phases>
std::vector<std::string> time_log(Phases phases) {
  zek::reset_listing();
  EXPECT_TRUE(zek::open_listing("LOG.REZ"));
  zek::PTIME(0, 0);
  phases();
  zek::PTIME(0, 3);
  zek::close_listing();
  std::vector<std::string> v;
  std::ifstream in("LOG.REZ", std::ios::binary);
  std::stringstream t;
  t << in.rdbuf();
  return shown(t.str());
}

// CPU and REAL of the time-log line that starts with label.
std::pair<double, double> times(const std::vector<std::string>& log, const std::string& label) {
  const int k = find_line(log, label);
  EXPECT_GE(k, 0) << label;
  if (k < 0) return {-1.0, -1.0};
  std::istringstream in(log[k].substr(log[k].size() - 24));
  double cpu = -1.0, real = -1.0;
  in >> cpu >> real;
  return {cpu, real};
}

TEST_F(Safety, EachPhaseHasItsOwnTime) {
  zek::set_clock(fake_clock);
  fake_now = 1786000000.0;
  // The condition check (36) around its eigensolver (35).
  const auto log = time_log([] {
    zek::PTIME(36, 1);
    fake_now += 1.0;
    zek::PTIME(35, 1);
    fake_now += 2.0;
    zek::PTIME(35, 2);
    fake_now += 1.5;
    zek::PTIME(36, 2);
    zek::PTIME(23, 1);
    fake_now += 0.25;
    zek::PTIME(23, 2);
  });
  zek::set_clock(nullptr);
  const auto l36 = times(log, "       Global STIFFNESS matrix condition check"),
             l35 = times(log, "       Eigenvalues calculation (LANCZOS)");
  EXPECT_DOUBLE_EQ(l35.second, 2.0);
  EXPECT_DOUBLE_EQ(l36.second, 2.5);
  EXPECT_DOUBLE_EQ(times(log, "       TOTAL PROCESS TIME").second, 4.75);
}

TEST_F(Safety, TheCpuColumnIsProcessorTime) {
  // In a child of one thread, as the program is: the test process holds the
  // idle pools of the libraries, whose spinning would count as well.
  const pid_t pid = fork();
  if (pid == 0) {
    volatile double sink = 0.0;
    time_log([&] {
      zek::PTIME(23, 1);  // waiting: wall time only
      usleep(300000);
      zek::PTIME(23, 2);
      zek::PTIME(30, 1);  // computing: 0.2 s of processor time, and as much wall time at least
      const std::clock_t c0 = std::clock();
      while (std::clock() - c0 < CLOCKS_PER_SEC / 5) sink = sink + std::sqrt(sink + 1.0);
      zek::PTIME(30, 2);
    });
    _exit(0);
  }
  ASSERT_EQ(wait_for(pid), 0);
  const auto log = shown(read("LOG.REZ"));
  const auto wait = times(log, "       STATIC load forming"), work = times(log, "       Solving system of equations");
  EXPECT_GE(wait.second, 0.29);
  EXPECT_LE(wait.first, 0.05);
  EXPECT_GE(work.first, 0.19);
  EXPECT_GE(work.second, work.first - 0.02);
}

}  // namespace
