// Normal-modes runs of the 20 lowest modes from the deck to the frequency
// table, each phase's time from the run's own time log as a counter (in
// seconds): a grillage of 100 x 100 cells of BEAM elements (30,200
// equations), and a simply supported plate of 100 x 100 QUAD4 elements,
// which is skipped while the QUAD4 element is not built.  The runs live in
// a temporary directory, the console in /dev/null.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "common/LISTING.h"
#include "executive/FEMAIN.h"
#include "tests/support/deckgen.h"

namespace {

struct Dir {
  std::string dir, old;
  std::FILE* null = nullptr;
  Dir() {
    old = std::filesystem::current_path().string();
    std::string tmpl = (std::filesystem::temp_directory_path() / "zekbench.XXXXXX").string();
    dir = mkdtemp(tmpl.data());
    std::filesystem::current_path(dir);
    null = std::fopen("/dev/null", "w");
    zek::SETCON(null, nullptr);
  }
  ~Dir() {
    zek::SETCON(stdout, nullptr);
    if (null) std::fclose(null);
    std::filesystem::current_path(old);
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
};

// The REAL column of each phase of the listing's time log as a counter.
void phase_times(benchmark::State& st, const std::string& listing) {
  std::ifstream f(listing);
  std::string line;
  bool in = false;
  while (std::getline(f, line)) {
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
    if (line.find("SOLUTION TYPE") != std::string::npos) in = true;
    if (!in) continue;
    const size_t u = line.find("__");
    if (u == std::string::npos) continue;
    std::string label = line.substr(0, u);
    label.erase(0, label.find_first_not_of(' '));
    while (!label.empty() && label.back() == ' ') label.pop_back();
    std::istringstream nums(line.substr(line.find_last_not_of("0123456789. ", line.size() - 1) + 1));
    double cpu = 0.0, real = 0.0;
    if (nums >> cpu >> real) st.counters[label] = real;
  }
}

void run_modes(benchmark::State& st, const std::string& bulk, const char* skip) {
  Dir d;
  {
    std::ofstream f("MODES.DAT");
    f << zektest::deck_text("SOLUTION 2\nLAMBDA 20\n", bulk);
  }
  for (auto _ : st) {
    char prog[] = "ZEK", name[] = "MODES.DAT";
    char* argv[] = {prog, name, nullptr};
    if (zek::FEMAIN(2, argv) != 0) {
      st.SkipWithError(skip);
      return;
    }
  }
  phase_times(st, "MODES.REZ");
}

void BM_ModesBeamGrillage(benchmark::State& st) {
  run_modes(st, zektest::grillage_bulk(100, 10.0), "the grillage run ended on an error");
}
BENCHMARK(BM_ModesBeamGrillage)->Unit(benchmark::kSecond)->Iterations(1);

void BM_ModesQuad4Plate(benchmark::State& st) {
  run_modes(st, zektest::plate_bulk(100), "the plate run ended on an error (QUAD4 is not built yet)");
}
BENCHMARK(BM_ModesQuad4Plate)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
