// SOLID formulation per element: stiffness, thermal load and the 15
// strain-displacement matrices of a static run (SOL 1), with and without
// the condensed incompatible modes, for the three shapes.  The whole-run
// figures of a large brick model come from the meshgen deck (see the issue
// notes); this measures the per-element part of the generator.
#include <benchmark/benchmark.h>

#include "elements/line/SOLSTF.h"

using namespace zek;

namespace {

// A distorted element of NCV nodes in element axes and an isotropic D.
void load(int ncv) {
  static const double hex[8][3] = {{-1, -1, -1}, {1.1, -0.9, -1}, {1, 1.2, -1.1}, {-0.9, 1, -1},
                                   {-1, -1, 1},  {1, -1.1, 0.9},  {1.2, 1, 1},    {-1, 0.9, 1.1}};
  static const double wed[6][3] = {{0, 0, -1}, {1, 0.1, -1}, {0.1, 1, -1}, {0, 0, 1}, {1.1, 0, 1}, {0, 1, 1.1}};
  static const double tet[4][3] = {{0, 0, 0}, {1, 0, 0}, {0.2, 1, 0}, {0.1, 0.2, 1}};
  SolidWork& w = SOLWRK();
  for (int n = 1; n <= ncv; ++n)
    for (int k = 1; k <= 3; ++k) w.xl(n, k) = ncv == 8 ? hex[n - 1][k - 1] : ncv == 6 ? wed[n - 1][k - 1] : tet[n - 1][k - 1];
  const double E = 2.1e5, nu = 0.3, l = E * nu / ((1 + nu) * (1 - 2 * nu)), m = E / (2 * (1 + nu));
  for (int k = 0; k < 36; ++k) w.DE[k] = 0;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) w.DE[6 * j + i] = l + (i == j ? 2 * m : 0);
  for (int i = 3; i < 6; ++i) w.DE[7 * i] = m;
  for (int k = 0; k < 6; ++k) w.DA[k] = 1.0;
}

void BM_SolidElement(benchmark::State& state) {
  const int ncv = static_cast<int>(state.range(0)), incop = static_cast<int>(state.range(1));
  load(ncv);
  int nerr = 0;
  for (auto _ : state) {
    double vol = 0;
    SOLSTF(7.85e-9, 1.0, vol, 1, ncv, incop, ncv == 4 ? 1 : ncv, 1, 0, nerr);
    benchmark::DoNotOptimize(SOLWRK().KEL[0]);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SolidElement)->Args({8, 1})->Args({8, 2})->Args({6, 1})->Args({4, 1});

}  // namespace

BENCHMARK_MAIN();
