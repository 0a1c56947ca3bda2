// The LAPACK band Cholesky that the skyline factorisation is measured
// against, timed the one way for every benchmark that compares with it.
#pragma once
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

extern "C" {
void dpbtrf_(const char* uplo, const int* n, const int* kd, double* ab, const int* ldab, int* info, size_t);
void openblas_set_num_threads(int) __attribute__((weak));
}

namespace zekbench {

// The benchmarks' band: n columns reaching kd rows above the diagonal
// (fewer at the start), random terms in +-0.01 and 20 on the diagonal,
// as a skyline (maxa: each column's last word, counted from 1).
inline void random_band(int n, int kd, std::vector<int32_t>& maxa, std::vector<double>& sky) {
  std::mt19937 g(1);
  std::uniform_real_distribution<double> u(-0.01, 0.01);
  int32_t at = 0;
  for (int j = 1; j <= n; ++j) {
    const int h = std::min(j - 1, kd);
    for (int r = 0; r < h; ++r) sky.push_back(u(g));
    sky.push_back(20.0);
    maxa.push_back(at += h + 1);
  }
}

// The upper band (n columns of kd + 1 words, the diagonal last) of a
// skyline whose columns reach at most kd rows above the diagonal.
inline std::vector<double> upper_band(const int32_t* maxa, const double* sky, int n, int kd) {
  const int ld = kd + 1;
  std::vector<double> ab(static_cast<size_t>(ld) * n, 0.0);
  for (int j = 1; j <= n; ++j) {
    const int h = maxa[j - 1] - (j > 1 ? maxa[j - 2] : 0) - 1;
    const double* c = sky + maxa[j - 1] - h - 1;
    for (int r = 0; r <= h; ++r) ab[static_cast<size_t>(j - 1) * ld + (kd - h + r)] = c[r];
  }
  return ab;
}

// dpbtrf on a fresh copy of the upper band ab0 (n columns of kd + 1 words,
// the diagonal last) each iteration, with st.range(0) OpenBLAS threads;
// one thread again afterwards.
inline void time_band_cholesky(benchmark::State& st, const std::vector<double>& ab0, int n, int kd) {
  if (openblas_set_num_threads) openblas_set_num_threads(static_cast<int>(st.range(0)));
  const int ld = kd + 1;
  std::vector<double> ab;
  for (auto _ : st) {
    st.PauseTiming();
    ab = ab0;
    st.ResumeTiming();
    int info = 0, nn = n, k = kd;
    dpbtrf_("U", &nn, &k, ab.data(), &ld, &info, 1);
    if (info != 0) st.SkipWithError("dpbtrf failed");
    benchmark::DoNotOptimize(ab.data());
  }
  if (openblas_set_num_threads) openblas_set_num_threads(1);
}

}  // namespace zekbench
