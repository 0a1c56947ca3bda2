#include "common/EIGRS.h"
#include "common/LISTING.h"
#include "common/NWORDS.h"
#include "common/STOP.h"
#include "tests/support/deckgen.h"
#include "tests/support/zektest.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>


using namespace zektest;

TEST(Femain, ListingNames) {
  struct { const char* deck; const char* listing; } cases[] = {
      {"MODEL.DAT", "MODEL.REZ"},   {"C:\\RUNS\\BEAM.DAT", "BEAM.REZ"}, {"BEAM", "BEAM.REZ"},
      {"BEAM.REZ", "BEAM.~RE"},     {"BEAM.REZX", "BEAM.~RE"},         {"BEAM.INPUT", "BEAM.REZ"},
      {"..\\RUNS\\BEAM", "BEAM.REZ"}, {"../runs/beam.dat", "beam.REZ"},  {"A.B.C", "A.B.REZ"},
  };
  for (auto& c : cases) EXPECT_EQ(zek::listing_name(c.deck), c.listing) << c.deck;
}

class Run : public RunDir {};

namespace {
// The smallest deck that reads and sets up cleanly.
std::string rod(const std::string& control = "SOLUTION 7\n") {
  return deck(control,
              "GRID    1               0.      0.      0.\n"
              "GRID    2               100.    0.      0.\n"
              "CROD    1       1       1       2\n"
              "PROD    1       1       2.\n"
              "MAT1    1       2.1E5           0.3\n");
}
}  // namespace

TEST_F(Run, ThreeFailedOpensSayWhy) {
  RunResult r = run_exe({}, "NOPE1\nNOPE2\n");
  EXPECT_EQ(r.status, 2);
  auto l = shown(r.console);
  EXPECT_TRUE(has_line(l, "ZEK Finite Element Solver - version 7.24"));
  size_t prompts = 0, at = 0;
  while ((at = r.console.find("Input file : ", at)) != std::string::npos) ++prompts, ++at;
  EXPECT_EQ(prompts, 2u);
  EXPECT_TRUE(has_line(l, "ERROR : Input file NOPE2 cannot be opened (no such file)")) << r.console;
  EXPECT_EQ(files(), std::vector<std::string>{});
}

TEST_F(Run, WrongArgumentThenPromptedName) {
  write("GOOD.DAT", rod());
  RunResult r = run({"WRONG.DAT"}, "GOOD.DAT   \n");
  EXPECT_EQ(r.status, 0);
  EXPECT_TRUE(exists("GOOD.REZ"));
  EXPECT_FALSE(exists("WRONG.REZ"));
}

// A deck deep in directories, its path far longer than a line of the
// listing, is the deck named, given as the argument or when asked for.
TEST_F(Run, ALongPathNamesItsDeck) {
  std::string path = "d";
  for (int k = 0; k < 12; ++k) path += "/directory_with_a_long_name_" + std::to_string(k);
  std::filesystem::create_directories(path);
  const std::string deckname = path + "/MODEL.DAT";
  ASSERT_GT(deckname.size(), 300u);
  write(deckname, rod());
  EXPECT_EQ(run({deckname}).status, 0);
  EXPECT_TRUE(exists("MODEL.REZ"));
  std::filesystem::remove("MODEL.REZ");
  EXPECT_EQ(run({"NOPE.DAT"}, deckname + "\n").status, 0);
  EXPECT_TRUE(exists("MODEL.REZ"));
}

TEST_F(Run, StaleScratchFilesGoAndTheLogEndsTheListing) {
  write("MODEL.DAT", rod());
  for (const char* f : {"ZEK005.BIN", "ZEK050.BIN", "ZEK051.BIN", "US0002.BIN"}) write(f, "old");
  RunResult r = run({"MODEL.DAT"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(files(), (std::vector<std::string>{"MODEL.DAT", "MODEL.REZ", "ZEK051.BIN"}));
  auto l = shown(read("MODEL.REZ"));
  int log = find_line(l, "SOLUTION PROCESS TIME LOG");
  ASSERT_GE(log, 0);
  EXPECT_GT(find_line(l, "TOTAL PROCESS TIME", log), log);
}

TEST_F(Run, ListingOfAReziDeckNeverOverwritesIt) {
  const std::string text = rod();
  write("BEAM.REZ", text);
  RunResult r = run({"BEAM.REZ"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(read("BEAM.REZ"), text);
  EXPECT_TRUE(exists("BEAM.~RE"));
}

TEST_F(Run, DeckWithAScratchFileNameIsRefused) {
  const std::string text = rod();
  write("ZEK007.BIN", text);
  RunResult r = run_exe({"ZEK007.BIN"});
  EXPECT_EQ(r.status, 1);
  EXPECT_GE(find_line(shown(r.console), "ERROR : Input file ZEK007.BIN"), 0);
  EXPECT_EQ(read("ZEK007.BIN"), text);
}

TEST_F(Run, ListingFromADeckInAnotherDirectoryLandsHere) {
  std::filesystem::create_directory("runs");
  write("runs/BEAM.DAT", rod());
  RunResult r = run({"runs/BEAM.DAT"});
  EXPECT_EQ(r.status, 0);
  EXPECT_TRUE(exists("BEAM.REZ"));
}

TEST_F(Run, RandomResponseWithoutDynamicLoadsEndsWithAnError) {
  // The modes come first, so the rod is held and has a mass; the frequency
  // loads then find no dynamic load set.
  for (int sol : {8, 9}) {
    write("M.DAT", deck("SOLUTION " + std::to_string(sol) + "\n",
                        "GRID    1               0.      0.      0.              123456\n"
                        "GRID    2               100.    0.      0.              23456\n"
                        "CROD    1       1       1       2\n"
                        "PROD    1       1       2.\n"
                        "MAT1    1       2.1E5           0.3     7.85E-9\n"));
    RunResult r = run({"M.DAT"});
    EXPECT_EQ(r.status, 1) << sol;
    EXPECT_TRUE(has_line(shown(r.console), "EX_RLOAD : Zero number of dynamic/gust load sets selected")) << sol;
  }
}

// A model far beyond the memory the run may have (an address-space limit a
// few megabytes above the work array): the run says so and ends in order,
// time log and clean-up included, never a crash.  The limit is set in a
// process of its own.
TEST_F(Run, AModelBeyondTheMemoryEndsWithAMessage) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  setenv("OPENBLAS_NUM_THREADS", "1", 1);  // as the program starts its library
  write("PLATE.DAT", zektest::deck_text("SOLUTION 1\n", zektest::plate_pressure_bulk(100)));
  auto limited = [&] {
    zek::WORKARR();
    zek::reserve_lapack_buffer();
    if (!limit_address_space(int64_t{24} << 20)) std::_Exit(20);
    const RunResult r = run({"PLATE.DAT"});
    const auto lst = shown(read("PLATE.REZ"));
    const char* message = "ERROR : Not enough memory for this model: the system refused an allocation";
    if (r.status != zek::EXIT_ERROR) std::_Exit(10 + r.status);
    if (!has_line(shown(r.console), message) || find_line(lst, message) < 0) std::_Exit(30);
    if (find_line(lst, "SOLUTION PROCESS TIME LOG") < find_line(lst, message)) std::_Exit(31);
    if (files() != std::vector<std::string>{"PLATE.DAT", "PLATE.REZ"}) std::_Exit(32);
    std::_Exit(0);
  };
  EXPECT_EXIT(limited(), ::testing::ExitedWithCode(0), "");
}
