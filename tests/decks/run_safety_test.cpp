// Runs that must not destroy their input, must not end with success on a
// wrong or partial answer, and must say what they left out.  Each case is a
// small deck (with its included and superelement files) run the way a user
// runs it; afterwards the console shows the expected line, the exit status
// is the expected one and every input file is still there, byte for byte.
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "common/STOP.h"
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
  // Runs each case in a directory of its own.
  void check(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
      const fs::path sub = fs::path(dir) / std::to_string(&c - cases.data());
      fs::create_directory(sub);
      fs::current_path(sub);
      for (const auto& [name, text] : c.files) write(name, text);
      for (const auto& [name, target] : c.links) fs::create_symlink(target, name);
      Files before;
      for (const std::string& k : c.kept) before.emplace_back(k, read(k));
      const zektest::RunResult r = run(c.args);
      const auto con = shown(r.console);
      EXPECT_EQ(r.status, c.status) << c.what;
      if (*c.message) EXPECT_TRUE(has_line(con, c.message)) << c.what << "\n" << r.console;
      for (const auto& [name, text] : before) {
        EXPECT_TRUE(fs::exists(name)) << c.what << ": " << name;
        EXPECT_EQ(read(name), text) << c.what << ": " << name;
      }
      fs::current_path(dir);
    }
  }
};

TEST_F(Safety, ElementsOfATypeNotBuiltEndTheRun) {
  const std::string quad = "CQUAD4  2       1       1       2       2       1\n";
  check({
      {"a rod beside a CQUAD4 is not solved as the rod alone",
       {{"DECK.DAT", solve(1, ROD + quad + PULL)}},
       "ERROR : Element type CQUAD4 is not available in this version",
       zek::EXIT_ERROR,
       {"DECK.DAT"}},
      {"each type that is not built is named",
       {{"DECK.DAT", solve(1, ROD + quad + "CSTRIP  3       1       1       2\n" + PULL)}},
       "ERROR : Element type CSTRIP is not available in this version",
       zek::EXIT_ERROR,
       {}},
      {"the built types solve", {{"DECK.DAT", solve(1, ROD + PULL)}}, "", zek::EXIT_NORMAL, {"DECK.DAT"}},
  });
}

TEST_F(Safety, InputCheckReportsTheTypeAndChecksTheRest) {
  // The unknown grid of the SPC card is found by the setup after the summary.
  write("DECK.DAT", solve(0, ROD + "CQUAD4  2       1       1       2       2       1\n" +
                                 "SPC     1       7       1       0.\n",
                          "SPC 1\n"));
  const auto r = run({"DECK.DAT"});
  const auto con = shown(r.console);
  EXPECT_NE(r.status, zek::EXIT_NORMAL);
  const int k = find_line(con, "ERROR : Element type CQUAD4 is not available in this version");
  ASSERT_GE(k, 0) << r.console;
  EXPECT_GT(find_line(con, "contains unknown grid point :       7", k), k) << r.console;
}

}  // namespace
