// Skyline L*D*L' factorisation of a banded SPD matrix (20,000 equations,
// half-bandwidth 500) beside LAPACK's banded Cholesky dpbtrf on the same
// matrix with OpenBLAS on as many threads, and the solution of many load
// cases.
// Both report their time and "flops" (2 * n * b^2 / 2 multiply-adds per
// second, the same count for both).
#include <benchmark/benchmark.h>

#include <map>
#include <vector>

#include "bench/band_cholesky.h"
#include "common/LISTING.h"
#include "common/THREADS.h"
#include "solve/BLKSTO.h"
#include "solve/DECOMP.h"
#include "solve/SOLVER.h"

namespace {

constexpr int N = 20000, B = 500;

// Column j of the upper band: rows max(1, j-B)..j.
struct Band {
  std::vector<int32_t> maxa;
  std::vector<double> sky;
  Band() { zekbench::random_band(N, B, maxa, sky); }
};

const Band& band() {
  static const Band b;
  return b;
}

struct Store {
  std::map<int32_t, std::vector<double>> f;
  static void rd(void* c, int32_t file, double* a, int64_t n) {
    auto& v = static_cast<Store*>(c)->f[file];
    std::copy(v.begin(), v.begin() + n, a);
  }
  static void wr(void* c, int32_t file, const double* a, int64_t n) {
    static_cast<Store*>(c)->f[file].assign(a, a + n);
  }
  // The program's in-memory store: the factorisation works on the words
  // where they are, as dpbtrf does, with no copy in or out.
  static double* at(void* c, int32_t file, int64_t n) {
    auto& v = static_cast<Store*>(c)->f[file];
    return static_cast<int64_t>(v.size()) == n ? v.data() : nullptr;
  }
};

double flops() { return static_cast<double>(N) * B * B; }

// The whole band as one block, and the factorisation options for it.
zek::BlkPlan one_block(const Band& m) {
  zek::BlkPlan p;
  p.neq = N;
  p.nblk = 1;
  p.lblock = static_cast<int64_t>(m.sky.size());
  p.maxa = m.maxa.data();
  p.pos = {0};
  p.lnk = {1};
  p.lst = {N};
  return p;
}

zek::FacOpt options() {
  zek::FacOpt o;
  o.ieqint = N + 1;
  o.iprog = 0;
  o.dfile = 3;
  return o;
}

void BM_SkylineLDL(benchmark::State& st) {
  zek::set_console(nullptr, nullptr);
  zek::set_threads(static_cast<int>(st.range(0)));
  const Band& m = band();
  const zek::BlkPlan p = one_block(m);
  Store s;
  zek::BlkIO io{&s, Store::rd, Store::wr, Store::at};
  const zek::FacOpt o = options();
  std::vector<int32_t> hole(2 * N);
  std::vector<double> D(N), buf(2 * p.lblock);
  for (auto _ : st) {
    st.PauseTiming();
    s.f[1] = m.sky;
    st.ResumeTiming();
    int32_t neg = 0;
    zek::FacRep rep;
    zek::factor_skyline(p, io, o, hole.data(), D.data(), buf.data(), neg, rep);
    benchmark::DoNotOptimize(D.data());
  }
  zek::set_threads(0);
  st.counters["flops"] = benchmark::Counter(flops(), benchmark::Counter::kIsIterationInvariantRate);
}
// Argument: threads.
BENCHMARK(BM_SkylineLDL)->Arg(1)->Arg(4)->Arg(8)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

void BM_Dpbtrf(benchmark::State& st) {
  const Band& m = band();
  zekbench::time_band_cholesky(st, zekbench::upper_band(m.maxa.data(), m.sky.data(), N, B), N, B);
  st.counters["flops"] = benchmark::Counter(flops(), benchmark::Counter::kIsIterationInvariantRate);
}
// Argument: OpenBLAS threads.
BENCHMARK(BM_Dpbtrf)->Arg(1)->Arg(4)->Arg(8)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

// Forward reduction, division and back substitution of many load cases.
void BM_SkylineSolve(benchmark::State& st) {
  zek::set_console(nullptr, nullptr);
  zek::set_threads(static_cast<int>(st.range(1)));
  const Band& m = band();
  const int32_t lc = static_cast<int32_t>(st.range(0));
  const zek::BlkPlan p = one_block(m);
  Store s;
  s.f[1] = m.sky;
  zek::BlkIO io{&s, Store::rd, Store::wr, Store::at};
  const zek::FacOpt o = options();
  std::vector<int32_t> hole(2 * N);
  std::vector<double> D(N), buf(2 * p.lblock), P0(static_cast<size_t>(N) * lc, 1.0), P;
  int32_t neg = 0;
  zek::FacRep rep;
  zek::factor_skyline(p, io, o, hole.data(), D.data(), buf.data(), neg, rep);
  for (auto _ : st) {
    P = P0;
    zek::forward_substitution(p, io, 1, N + 1, P.data(), N, lc, buf.data());
    for (int32_t c = 0; c < lc; ++c)
      for (int32_t j = 0; j < N; ++j) P[static_cast<size_t>(c) * N + j] /= D[j];
    zek::backward_substitution(p, io, 1, P.data(), N, lc, buf.data());
    benchmark::DoNotOptimize(P.data());
  }
  zek::set_threads(0);
  st.counters["flops"] = benchmark::Counter(4.0 * static_cast<double>(m.sky.size()) * lc,
                                            benchmark::Counter::kIsIterationInvariantRate);
}
// Arguments: load cases, threads.
BENCHMARK(BM_SkylineSolve)->Args({1, 1})->Args({24, 1})->Args({24, 4})->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
