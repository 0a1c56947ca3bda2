// Normal-modes runs of the 20 lowest modes from the deck to the frequency
// table, each phase's time from the run's own time log as a counter (in
// seconds): a grillage of 100 x 100 cells of BEAM elements (30,200
// equations), and a simply supported plate of 100 x 100 QUAD4 elements.
// The runs live in a temporary directory, the console in /dev/null.
#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

#include "bench/benchrun.h"
#include "executive/FEMAIN.h"
#include "tests/support/deckgen.h"

namespace {

using zekbench::phase_times;

void run_modes(benchmark::State& st, const std::string& bulk, const char* skip) {
  zekbench::Dir d;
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
  run_modes(st, zektest::plate_bulk(100), "the plate run ended on an error");
}
BENCHMARK(BM_ModesQuad4Plate)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
