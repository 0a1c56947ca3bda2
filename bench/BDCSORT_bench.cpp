// Deck reading of large models: read, check, sort, card file, summary.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "common/CARDS.h"
#include "common/CONTROL.h"
#include "common/EDIT.h"
#include "common/GETCRD.h"
#include "common/LISTING.h"
#include "common/MODEL.h"
#include "common/NWORDS.h"
#include "common/STOP.h"
#include "common/UNITS.h"
#include "executive/FEMAIN.h"

namespace fs = std::filesystem;
using namespace zek;

namespace {

// Writes a large rod-chain deck into a temporary directory and times its reading by DRVBDC, on
// request followed by a pass over the card file with GETCRD. Each iteration clears CTL, MOD and
// CRD and ends through ENDRUN, whose RunEnded exception brings the status. The status and the grid
// and element counts are checked after the loop, once the console and directory are restored.
std::string field(const std::string& s) { return pad(s, 8); }

// A chain of rods, written in reverse so that the sort has work to do.
void writedeck(const std::string& name, int grids, int elements) {
  std::FILE* f = std::fopen(name.c_str(), "wb");
  std::fputs("VERSION 7.24\nSOLUTION 7\nBEGIN BULK\n", f);
  for (int e = elements; e >= 1; --e) {
    // The chain has grids - 1 links and then starts over: with 1,000 grids, element 999 joins 999
    // and 1000, and element 1000 joins 1 and 2 again. At least two grids are needed, or the
    // modulus is zero.
    const int g1 = 1 + (e - 1) % (grids - 1);
    std::string l = field("CROD") + field(std::to_string(e)) + field("1") + field(std::to_string(g1)) +
                    field(std::to_string(g1 + 1)) + "\n";
    std::fputs(l.c_str(), f);
  }
  for (int g = grids; g >= 1; --g) {
    // Half-unit spacing needs one decimal, and grid 200000 gives 100000.0, which just fills the
    // eight columns.
    std::string l = field("GRID") + field(std::to_string(g)) + field("") + field(fF(0.5 * g, 8, 1)) + field("0.") +
                    field("0.") + field("") + field(g == 1 ? "123456" : "23456") + "\n";
    std::fputs(l.c_str(), f);
  }
  std::fputs("PROD    1       1       2.\nMAT1    1       2.1E5           0.3\n", f);
  std::fputs("FORCE   1       2               1000.   1.      0.      0.\nENDDATA\n", f);
  std::fclose(f);
}

void BM_ReadDeck(benchmark::State& state) {
  const int grids = static_cast<int>(state.range(0));
  const int elements = static_cast<int>(state.range(1));
  const fs::path old = fs::current_path();
  const fs::path dir = fs::temp_directory_path() / ("zekbench." + std::to_string(::getpid()));
  fs::create_directories(dir);
  fs::current_path(dir);
  writedeck("BIG.DAT", grids, elements);
  std::FILE* sink = std::fopen("/dev/null", "w");
  set_console(sink, nullptr);
  // Stays at -1 if no RunEnded arrives, so the check after the loop fails.
  int status = -1;
  for (auto _ : state) {
    CTL = CtlData{};
    MOD = ModData{};
    CRD = CrdData{};
    reset_listing();
    UOPEN(1, "BIG.DAT", UKind::TXT, UStat::OLD);
    open_listing("BIG.REZ");
    CTL.VERSION = 7.24;  // what the control section sets
    CTL.SOL = 7;
    try {
      DRVBDC(WORKARR(), MAXWRD_STD);
      if (state.range(2)) {
        // Every later module reads the card file through GETCRD.
        int type = 0, next = 0, cards = 0;
        // Type -1 marks the end of the cards; the call that returns it is counted too.
        while (type != -1) {
          GETCRD(0, type, next);
          ++cards;
        }
        benchmark::DoNotOptimize(cards);
      }
      ENDRUN();
    } catch (const RunEnded& e) {
      status = e.status;
    }
  }
  set_console(stdout, nullptr);
  std::fclose(sink);
  fs::current_path(old);
  fs::remove_all(dir);
  // MOD is cleared at the start of each iteration, so these counts are those of the last one.
  if (status != 0 || MOD.NTOT != elements || MOD.NUMNP != grids) state.SkipWithError("deck not read cleanly");
  state.counters["lines"] = grids + elements;
}

}  // namespace

BENCHMARK(BM_ReadDeck)->Args({200000, 200000, 0})->Args({200000, 200000, 1})->Args({1000, 1000000, 0})->Unit(benchmark::kMillisecond)->Iterations(2);
