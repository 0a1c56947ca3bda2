// A linear static run of a simply supported square plate of 200 x 200 QUAD4
// elements under a uniform pressure (201,202 equations) from the deck to
// the displacement table, each phase's time from the run's own time log as
// a counter (in seconds), and the centre deflection over the thin-plate
// value 0.00406 q a^4 / D as a check that the run solved the plate.
#include <benchmark/benchmark.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>

#include "bench/benchrun.h"
#include "executive/FEMAIN.h"
#include "tests/support/deckgen.h"

namespace {

// The third translation of grid g in the first displacement table.
double deflection(const std::string& listing, int g) {
  std::ifstream f(listing);
  std::string line;
  bool in = false;
  while (std::getline(f, line)) {
    if (line.find("NODAL TRANSLATIONS") != std::string::npos) in = true;
    if (!in) continue;
    std::istringstream v(line);
    int n = 0, dsys = 0;
    double u1, u2, u3;
    if (v >> n >> dsys >> u1 >> u2 >> u3 && n == g) return u3;
  }
  return NAN;
}

void BM_StaticQuad4Plate(benchmark::State& st) {
  const int n = static_cast<int>(st.range(0));
  const double a = 1000.0, t = 10.0, q = 0.01, d = 2.1e5 * t * t * t / (12 * (1 - 0.09));
  const int centre = (n / 2) * (n + 1) + n / 2 + 1;
  zekbench::Dir dir;
  {
    std::ofstream f("PLATE.DAT");
    f << zektest::deck_text(
        "SOLUTION 1\nDISPLACE RANGE " + std::to_string(centre) + " " + std::to_string(centre) + "\nFORMAT 1\n",
        zektest::plate_pressure_bulk(n, a, t, q));
  }
  for (auto _ : st) {
    char prog[] = "ZEK", name[] = "PLATE.DAT";
    char* argv[] = {prog, name, nullptr};
    if (zek::FEMAIN(2, argv) != 0) {
      st.SkipWithError("the plate run ended on an error");
      return;
    }
  }
  zekbench::phase_times(st, "PLATE.REZ");
  st.counters["centre deflection / thin plate"] = deflection("PLATE.REZ", centre) / (0.00406 * q * a * a * a * a / d);
}
BENCHMARK(BM_StaticQuad4Plate)->Arg(200)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
