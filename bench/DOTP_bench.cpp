// Baselines of the inner products that the skyline kernels are built on:
// DOTP over contiguous vectors, and the column-by-column inner products of
// an active-column (Crout) reduction of a skyline profile.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "common/MATMUL.h"

namespace {

void BM_DOTP(benchmark::State& state) {
  const int64_t n = state.range(0);
  std::vector<double> a(static_cast<size_t>(n)), b(static_cast<size_t>(n));
  std::mt19937 g(1);
  std::uniform_real_distribution<double> u(-1, 1);
  for (auto& v : a) v = u(g);
  for (auto& v : b) v = u(g);
  for (auto _ : state) benchmark::DoNotOptimize(zek::DOTP(a.data(), b.data(), n));
  state.SetItemsProcessed(state.iterations() * n);
  state.SetBytesProcessed(state.iterations() * n * 16);
}
BENCHMARK(BM_DOTP)->RangeMultiplier(8)->Range(8, 1 << 18);

// A skyline profile of NEQ columns: column j holds rows first(j)..j,
// contiguous, the diagonal last.  Column heights vary around the band.
struct Profile {
  std::vector<int64_t> first, start;
  std::vector<double> a;
  Profile(int neq, int band) : first(static_cast<size_t>(neq)), start(static_cast<size_t>(neq) + 1) {
    std::mt19937 g(2);
    std::uniform_int_distribution<int> h(band / 2, band);
    start[0] = 0;
    for (int j = 0; j < neq; ++j) {
      first[static_cast<size_t>(j)] = std::max(0, j - h(g) + 1);
      start[static_cast<size_t>(j) + 1] = start[static_cast<size_t>(j)] + (j - first[static_cast<size_t>(j)] + 1);
    }
    a.resize(static_cast<size_t>(start[static_cast<size_t>(neq)]));
    std::uniform_real_distribution<double> u(-1, 1);
    for (auto& v : a) v = u(g);
  }
};

// For every stored term (i, j) above the diagonal: the inner product of
// columns i and j over the rows both hold above row i.
void BM_SkylineColumnDots(benchmark::State& state) {
  const int neq = static_cast<int>(state.range(0)), band = static_cast<int>(state.range(1));
  Profile p(neq, band);
  int64_t terms = 0;
  for (auto _ : state) {
    double sum = 0.0;
    terms = 0;
    for (int j = 1; j < neq; ++j) {
      const int64_t fj = p.first[static_cast<size_t>(j)];
      const double* cj = p.a.data() + p.start[static_cast<size_t>(j)];
      for (int64_t i = fj + 1; i < j; ++i) {
        const int64_t fi = p.first[static_cast<size_t>(i)];
        const int64_t r0 = std::max(fi, fj);
        const int64_t len = i - r0;
        const double* ci = p.a.data() + p.start[static_cast<size_t>(i)];
        sum += zek::DOTP(ci + (r0 - fi), cj + (r0 - fj), len);
        terms += len;
      }
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * terms);
}
BENCHMARK(BM_SkylineColumnDots)->Args({4000, 16})->Args({4000, 64})->Args({2000, 256})->Args({1000, 1000});

}  // namespace
