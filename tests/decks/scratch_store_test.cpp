// Decks run with the scratch files in memory, on disk from the start, and
// going to disk in mid-run under a budget of a few of their bytes: the
// same listing, the same files left behind with the same bytes.
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "common/MEMBUDGET.h"
#include "tests/support/zektest.h"

namespace {

class ScratchWhereverItLives : public zektest::RunDir {
 protected:
  struct Outcome {
    int status = -1;
    std::vector<std::string> listing;  // up to the time log, timings left out
    std::vector<std::string> files;
    std::vector<std::string> bytes;  // of every file but the listing
  };
  Outcome run_with(const std::string& deck, int64_t budget) {
    zek::set_memory_budget(budget);
    for (const std::string& f : files()) std::filesystem::remove(f);
    write("DECK.DAT", zektest::fixture_deck(deck));
    Outcome o;
    o.status = run({"DECK.DAT"}).status;
    zek::set_memory_budget(-1);
    static const std::regex clock("[0-9][0-9]:[0-9][0-9]:[0-9][0-9]|CPU  decomposition|REAL decomposition|MFLOPS");
    for (const std::string& l : zektest::shown(read("DECK.REZ"))) {
      if (l.find("SOLUTION PROCESS TIME LOG") != std::string::npos) break;
      if (!std::regex_search(l, clock)) o.listing.push_back(l);
    }
    o.files = files();
    for (const std::string& f : o.files)
      if (f != "DECK.REZ") o.bytes.push_back(read(f));
    return o;
  }
};

TEST_F(ScratchWhereverItLives, SameRunInMemoryOnDiskAndSpilled) {
  // Statics with results, modes, buckling, a superelement written out, a
  // data check.
  for (const char* deck : {"beamres.dat", "lumpbeam.dat", "torsioncol.dat", "supgen.dat", "shellchk.dat"}) {
    SCOPED_TRACE(deck);
    const Outcome disk = run_with(deck, 0);
    EXPECT_GT(disk.listing.size(), 20u);
    for (const int64_t budget : {int64_t{16} << 10, int64_t{-1}}) {
      SCOPED_TRACE(budget);
      const Outcome o = run_with(deck, budget);
      EXPECT_EQ(o.status, disk.status);
      EXPECT_EQ(o.listing, disk.listing);
      EXPECT_EQ(o.files, disk.files);
      EXPECT_TRUE(o.bytes == disk.bytes);
    }
  }
}

}  // namespace
