// BEAM and BAR per element: the section stiffness with its pin-flag
// condensation and the transformations into the grids' systems, and the
// geometric stiffness of one load case.
#include <benchmark/benchmark.h>

#include "common/MATMUL.h"
#include "elements/line/BEAMBAR.h"
#include "elements/line/GEOME2.h"

using namespace zek;

namespace {

BmSec section() {
  BmSec s;
  s.E = 2.1e5, s.G = 8.0e4, s.A = 100.0, s.J = 5000.0, s.I1 = 1.0e4, s.I2 = 2.0e4, s.AS1 = 40.0, s.AS2 = 30.0;
  s.RHO = 7.85e-9;
  return s;
}

// Four turned 3x3 blocks of a beam transformation, and the full 12x12 of a
// bar whose offsets couple translations and rotations.
void transforms(double* tb, double* te) {
  const double c = 0.8, d = 0.6;
  const double r[9] = {c, d, 0, -d, c, 0, 0, 0, 1};
  for (int b = 0; b < 4; ++b)
    for (int k = 0; k < 9; ++k) tb[9 * b + k] = r[k];
  for (int k = 0; k < 144; ++k) te[k] = 0.0;
  for (int b = 0; b < 4; ++b)
    for (int j = 0; j < 3; ++j)
      for (int i = 0; i < 3; ++i) te[12 * (3 * b + j) + 3 * b + i] = r[3 * j + i];
  te[12 * 4 + 1] = te[12 * 10 + 7] = 50.0;
}

// Arg: pin releases (0 none, 1 the rotations of end A).
void BM_BeamStiffness(benchmark::State& state) {
  const BmSec s = section();
  double tb[36], te[144], k[144], kt[144], sr[144], w[12];
  transforms(tb, te);
  for (auto _ : state) {
    PinCon p;
    if (state.range(0)) add_pin_flag(456, 1, p);
    beam_stiffness(s, 1000.0, k);
    condense_pins(k, p);
    TRMAT2(k, tb, kt, w, 12, 12, 12);
    TRMAT1(k, tb, sr, 12, 12, 12, 12);
    benchmark::DoNotOptimize(kt[0]);
    benchmark::DoNotOptimize(sr[0]);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BeamStiffness)->Arg(0)->Arg(1);

void BM_BarStiffness(benchmark::State& state) {
  const BmSec s = section();
  double tb[36], te[144], k[144], kt[144], w[12];
  transforms(tb, te);
  for (auto _ : state) {
    PinCon p;
    beam_stiffness(s, 1000.0, k);
    condense_pins(k, p);
    ZEROR(kt, 144);
    BTDB(k, te, kt, w, 1.0, 12, 12, 12, 12, 12);
    benchmark::DoNotOptimize(kt[0]);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BarStiffness);

void BM_BeamGeometric(benchmark::State& state) {
  double tb[36], te[144], kg[144], kt[144], w[12];
  transforms(tb, te);
  const double f[12] = {0, 1, 2, 0, 30, -40, 1000, 5, 6, 0, 70, 80};
  for (auto _ : state) {
    beam_geometric_stiffness(f, 1000.0, 100.0, 5000.0, kg);
    TRMAT2(kg, tb, kt, w, 12, 12, 12);
    benchmark::DoNotOptimize(kt[0]);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BeamGeometric);

}  // namespace
