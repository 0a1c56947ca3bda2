// Malformed and hostile input that the fuzz targets met or that their
// harness relies on: each ends the run cleanly with an " ERROR : " line.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>

#include <filesystem>
#include <string>

#include "common/SUPREC.h"
#include "common/UNITS.h"
#include "executive/FEMAIN.h"
#include "tests/support/zektest.h"
#include "translator/trtest.h"

using namespace zektest;

namespace {

const std::string HEAD = "VERSION 7.24\nTITLE Axial rod\nSOLUTION 1\nDISPLACE ALL\nBEGIN BULK\n";
const std::string ROD =
    "GRID    1               0.      0.      0.              123456\n"
    "GRID    2               100.    0.      0.              23456\n"
    "CROD    1       1       1       2\n"
    "PROD    1       1       2.\n"
    "MAT1    1       2.1E5           0.3\n"
    "FORCE   1       2               1000.   1.      0.      0.\n";

class FuzzRegressions : public RunDir {
 protected:
  RunResult setup_only(const std::string& deck) {
    std::string prog = "ZEK", name = deck;
    char* argv[] = {prog.data(), name.data(), nullptr};
    Console con;
    RunResult r;
    r.status = zek::FEMAIN(2, argv, zek::RunUpTo::SETUP);
    r.console = con.text();
    return r;
  }
};

}  // namespace

TEST_F(FuzzRegressions, SetupOnlyRunEndsCleanlyBeforeTheSolution) {
  write("ROD.DAT", HEAD + ROD + "ENDDATA\n");
  RunResult r = setup_only("ROD.DAT");
  EXPECT_EQ(r.status, 0) << r.console;
  EXPECT_EQ(find_line(shown(read("ROD.REZ")), "NODAL TRANSLATIONS - L.case :       1"), -1);
  // The same deck solved lists them.
  RunResult full = run({"ROD.DAT"});
  EXPECT_EQ(full.status, 0);
  EXPECT_NE(find_line(shown(read("ROD.REZ")), "NODAL TRANSLATIONS - L.case :       1"), -1);
}

// Files that a deck names but that are no deck text or superelement file:
// an endless device, a directory, a pipe with no writer.
TEST_F(FuzzRegressions, NamedInputThatIsNoFileEndsWithAnError) {
  std::filesystem::create_directory("SUBDIR");
  ASSERT_EQ(mkfifo("PIPE.DAT", 0600), 0);
  struct Case {
    const char* what;
    std::string line;
    const char* error;
  } cases[] = {
      {"include endless device", "INCLUDE /dev/zero", "ERROR : INCLUDE file : /dev/zero"},
      {"include directory", "INCLUDE SUBDIR", "ERROR : INCLUDE file : SUBDIR"},
      {"include pipe", "INCLUDE PIPE.DAT", "ERROR : INCLUDE file : PIPE.DAT"},
      // The listing grows with every error line read from it: never ending.
      {"include the run's own listing", "INCLUDE BAD.REZ", "ERROR : Input file BAD.REZ"},
      {"superelement endless device", "CSUPEL  2       0       0.      0.      /dev/zero", "ERROR : Unregular"},
      {"superelement directory", "CSUPEL  2       0       0.      0.      SUBDIR", "ERROR : Unregular"},
  };
  for (const Case& c : cases) {
    write("BAD.DAT", HEAD + ROD + c.line + "\nENDDATA\n");
    RunResult r = setup_only("BAD.DAT");
    EXPECT_NE(r.status, 0) << c.what;
    EXPECT_NE(r.status, 3) << c.what;
    EXPECT_NE(find_line(shown(r.console), c.error), -1) << c.what << "\n" << r.console;
  }
}

// An INCLUDE of the run's own listing that the input guard before the run
// cannot see: the listing is only made by the run, a link to it is made
// before it exists, or the line stands past an ENDDATA at which the guard's
// scan stops (the listing is rewritten in place, so a hard link to the old
// one names the new one).  Read, the listing would grow with every error line taken
// from it and the run would never end.
TEST_F(FuzzRegressions, IncludeOfTheListingThatTheGuardCannotSeeIsNeverRead) {
  struct Case {
    const char* what;
    std::string deck;     // BAD.DAT
    std::string part;     // PART.DAT, when the deck includes it
    bool listing_before;  // BAD.REZ is there before the run
    enum { NONE, SYMBOLIC, HARD } link;  // LINK.DAT to BAD.REZ
    int status;
    const char* error;  // none: the line is never read
  } cases[] = {
      {"listing made by the run", HEAD + ROD + "INCLUDE BAD.REZ\nENDDATA\n", "", false, Case::NONE, 4,
       "ERROR : INCLUDE file : BAD.REZ not found. Fille skipped."},
      {"quoted path to the listing", HEAD + ROD + "INCLUDE \"./BAD.REZ\"\nENDDATA\n", "", false, Case::NONE, 4,
       "ERROR : INCLUDE file : ./BAD.REZ not found. Fille skipped."},
      {"link made before the listing", HEAD + ROD + "INCLUDE LINK.DAT\nENDDATA\n", "", false, Case::SYMBOLIC, 4,
       "ERROR : INCLUDE file : LINK.DAT not found. Fille skipped."},
      {"nested include of the listing made by the run", HEAD + ROD + "INCLUDE PART.DAT\nENDDATA\n",
       "INCLUDE BAD.REZ\nENDDATA\n", false, Case::NONE, 4, "ERROR : INCLUDE file : BAD.REZ is nested. Fille skipped."},
      {"past an ENDDATA before the bulk data", "ENDDATA\n" + HEAD + ROD + "INCLUDE BAD.REZ\nENDDATA\n", "", true,
       Case::NONE, 4, "ERROR : INCLUDE file : BAD.REZ not found. Fille skipped."},
      {"hard link past an ENDDATA before the bulk data", "ENDDATA\n" + HEAD + ROD + "INCLUDE LINK.DAT\nENDDATA\n", "",
       true, Case::HARD, 4, "ERROR : INCLUDE file : LINK.DAT not found. Fille skipped."},
      {"past the ENDDATA of an included file", HEAD + ROD + "INCLUDE PART.DAT\nENDDATA\n",
       "ENDDATA\nINCLUDE BAD.REZ\n", true, Case::NONE, 0, nullptr},
  };
  for (const Case& c : cases) {
    for (const char* f : {"BAD.REZ", "LINK.DAT", "PART.DAT"}) std::filesystem::remove(f);
    write("BAD.DAT", c.deck);
    if (!c.part.empty()) write("PART.DAT", c.part);
    if (c.listing_before) write("BAD.REZ", "");
    if (c.link == Case::SYMBOLIC) std::filesystem::create_symlink("BAD.REZ", "LINK.DAT");
    if (c.link == Case::HARD) std::filesystem::create_hard_link("BAD.REZ", "LINK.DAT");
    RunResult r = setup_only("BAD.DAT");
    EXPECT_EQ(r.status, c.status) << c.what << "\n" << r.console;
    const std::vector<std::string> con = shown(r.console);
    if (c.error) {
      EXPECT_NE(find_line(con, c.error), -1) << c.what << "\n" << r.console;
    } else {
      EXPECT_EQ(find_line(con, "ERROR : "), -1) << c.what << "\n" << r.console;
    }
  }
}

// One line of a megabyte with no line end, as the deck and as its bulk data.
TEST_F(FuzzRegressions, EndlessLineIsReadAsAnUnregularLine) {
  const std::string longline(1 << 20, '7');
  for (const std::string& deck : {longline, HEAD + ROD + longline}) {
    write("LONG.DAT", deck);
    RunResult r = setup_only("LONG.DAT");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(find_line(shown(r.console), "ERROR : "), -1) << r.console.substr(0, 2000);
  }
}

// A superelement file whose pair record claims two gigabytes in a file of a
// few hundred bytes is damaged: reported without the memory it claims.
TEST_F(FuzzRegressions, HugeRecordLengthOfASuperelementFileIsADamagedRecord) {
  zek::SupHead h;
  h.npair = 1;
  h.nsup = 2;
  h.ncase = 1;
  h.labels = {1, 2};
  h.cases = {1};
  zek::UOPEN(17, "SUPA.BIN", zek::UKind::SEQ, zek::UStat::REPLACE);
  zek::SUPWRH(17, h);
  zek::UCLOSE(17);
  {
    std::FILE* f = std::fopen("SUPA.BIN", "ab");
    const uint32_t words[] = {0x7ffffff0u, 12, 0, 0, 0, 0};
    std::fwrite(words, sizeof words, 1, f);
    std::fclose(f);
  }
  write("SUP.DAT", HEAD +
                       "GRID    1               0.      0.      0.              123456\n"
                       "GRID    2               100.    0.      0.\n"
                       "CSUPEL  2       0       0.      0.      SUPA.BIN\n"
                       "FORCE   1       2               1000.   1.      0.      0.\n"
                       "ENDDATA\n");
  rusage before{}, after{};
  getrusage(RUSAGE_SELF, &before);
  RunResult r = setup_only("SUP.DAT");
  getrusage(RUSAGE_SELF, &after);
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(find_line(shown(r.console), "ERROR : Damaged record in file SUPA.BIN"), -1) << r.console;
  EXPECT_LT(after.ru_maxrss - before.ru_maxrss, 512 * 1024) << "kB of peak memory added";
}

// A scalar element with neither grid given keeps its component unchecked:
// a wild one must not index the element matrix.  A check run (SOLUTION 0)
// goes on past the error to the matrix.
TEST_F(FuzzRegressions, ScalarElementWithoutGridsAndAWildComponentIsAnError) {
  struct Case {
    const char* card;
    const char* error;
  } cases[] = {
      {"CELAS2  7       250.    0       99999999", "ERROR : ELAS2 element No :       7 has unregular DOFS or nodes"},
      {"CELAS2  7       250.    -3      -99999999", "ERROR : ELAS2 element No :       7 has unregular DOFS or nodes"},
      {"CDAMP2  7       2.5     0       99999999", "ERROR : DAMP2 element No :       7 has unregular DOFS or nodes"},
  };
  for (const Case& c : cases) {
    std::string head = HEAD;
    head.replace(head.find("SOLUTION 1"), 10, "SOLUTION 0");
    write("SCALAR.DAT", head + ROD + c.card + "\nENDDATA\n");
    RunResult r = setup_only("SCALAR.DAT");
    EXPECT_NE(r.status, 0) << c.card;
    EXPECT_NE(r.status, 3) << c.card;
    EXPECT_NE(find_line(shown(r.console), c.error), -1) << c.card << "\n" << r.console;
  }
}

namespace {
class FuzzTranslations : public trtest::TrDir {};
}  // namespace

// A set number written as a real beyond the 32-bit range, or beyond what an
// 8-column field holds: no set of the ZEK deck, so the temperature set that
// moves clear of the load sets is still numbered just above the highest set.
TEST_F(FuzzTranslations, RealSetNumberBeyondAFieldLeavesTheMovedSetsInRange) {
  for (const char* sid : {"1.E61", "2.E9", "-1.E61"}) {
    const std::string deck = std::string("SOL 101\nCEND\nSUBCASE 1\n LOAD = 1\n TEMPERATURE(LOAD) = 5\nBEGIN BULK\n") +
                             "GRID    1               0.      0.      0.\n"
                             "GRID    2               1.      0.      0.\n"
                             "CROD    1       1       1       2\n"
                             "PROD    1       1       100.\n"
                             "MAT1    1       2.1E5           0.3     0.      1.2E-5  0.\n" +
                             trtest::card(std::string("FORCE|") + sid + "|2||1.|1.|0.|0.") + "\n" +
                             "FORCE   1       2               1.      1.      0.      0.\n"
                             "TEMP    5       1       20.     2       20.\n"
                             "ENDDATA\n";
    trtest::Translation t = translate(deck);
    const std::vector<std::string> c = cards(t);
    EXPECT_NE(std::find(c.begin(), c.end(), "TEMP    6       1       20.     2       20."), c.end()) << sid;
    EXPECT_NE(std::find(c.begin(), c.end(), "LOAD           1      1.      1.       7      1.       6"), c.end()) << sid;
  }
}
