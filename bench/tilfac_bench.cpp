// The tiled factorisation of a real frame skyline, the whole job from the
// skyline's columns to the factor's (copies in and out, all on the
// threads), beside the program's left-looking factorisation in the same
// executable so that the two alternate in one round.  The stiffness is
// the file named by ZEK_BENCH_GSTIFF (written with "OUTPUT GSTIFF
// BINARY"); without it the benchmarks are skipped.  "flops" counts the
// skyline's multiply-adds as two.
//
// BM_TiledFrame arguments: threads, tile (0: the default), window in MB
// (0: the default).  BM_TiledFrameCheck compares the factor of 1 and 8
// threads bit for bit and D with the program's own factor.
//
// BM_TiledBand: the band of n 20,000 and kd 500 (random terms, diagonally
// dominant) through the tiled factorisation alone, beside BM_BandDpbtrf on
// the same band; arguments as BM_TiledFrame's.  No stiffness file needed.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

// The frame's reader and store, and the program's own factorisation
// benchmark.
#include "bench/frame_skyline_bench.cpp"
#include "common/LISTING.h"
#include "common/THREADS.h"
#include "solve/BLKSTO.h"
#include "solve/DECOMP.h"
#include "solve/TILFAC.h"

namespace {

// The skyline in memory as one chunk: columns read from the stiffness,
// the factor written to u, D apart; the pivots counted, none refused.
struct FrameHooks : zek::TileHooks {
  const Sky& m;
  double* u;
  double* D;
  std::atomic<int32_t> neg{0};
  FrameHooks(const Sky& s, double* u_, double* D_) : m(s), u(u_), D(D_) {}
  int64_t start(int32_t j) const { return j > 1 ? m.maxa[j - 2] : 0; }
  void fetch(int32_t) override {}
  const double* column_in(int32_t j) override { return m.a.data() + start(j); }
  void prepare(int32_t, double&) override {}
  bool pivot(int32_t j, double& d) override {
    D[j - 1] = d;
    neg += d < 0.0;
    return true;
  }
  double* column_out(int32_t j) override { return u + start(j); }
  void written(int32_t, int32_t) override {}
  void flush(int32_t) override {}
};

bool tiled_factor(const Sky& m, int nt, int tile, int64_t window_words, double* u, double* D,
                  zek::TileFigures* fig = nullptr) {
  zek::set_threads(nt);
  FrameHooks h(m, u, D);
  zek::TileProblem p;
  p.neq = m.neq;
  p.maxa = m.maxa.data();
  p.ieq = m.neq + 1;
  const int32_t last = m.neq;
  p.nchunk = 1;
  p.chunk_last = &last;
  p.chunks_in_memory = true;
  zek::TileOptions o;
  o.tile = tile;
  o.window_words = window_words;
  o.figures = fig;
  const bool ok = zek::factor_in_tiles(p, h, o);
  zek::set_threads(0);
  return ok;
}

// The tiled factorisation of m with the arguments threads, tile, window.
void time_tiled(benchmark::State& st, const Sky& m) {
  const int nt = static_cast<int>(st.range(0)), tile = static_cast<int>(st.range(1));
  const int64_t window = st.range(2) > 0 ? st.range(2) << 17 : -1;  // MB in words
  // The factor's place touched once, as the program's store would be.
  std::vector<double> u(m.a.size(), 0.0), D(m.neq);
  zek::TileFigures fig;
  for (auto _ : st) {
    if (!tiled_factor(m, nt, tile, window, u.data(), D.data(), &fig)) st.SkipWithError("stopped");
    benchmark::DoNotOptimize(u.data());
  }
  st.counters["flops"] = benchmark::Counter(m.flops, benchmark::Counter::kIsIterationInvariantRate);
  st.counters["tile"] = fig.tile;
  st.counters["tiles/sky"] = static_cast<double>(fig.tile_words) / static_cast<double>(m.a.size());
  st.counters["window_MB"] = static_cast<double>(fig.window_words) * 8e-6;
}

void BM_TiledFrame(benchmark::State& st) {
  if (const Sky* frame = frame_or_skip(st)) time_tiled(st, *frame);
}
BENCHMARK(BM_TiledFrame)
    ->ArgNames({"threads", "tile", "windowMB"})
    ->ArgsProduct({{1, 4, 8}, {0}, {0}})
    ->Args({8, 240, 0})
    ->Args({8, 144, 0})
    ->Args({8, 0, 128})
    ->Args({8, 0, 512})
    ->Args({8, 0, 1024})
    ->Args({8, 0, 4096})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2)
    ->UseRealTime();

void BM_TiledFrameCheck(benchmark::State& st) {
  const Sky* frame = frame_or_skip(st);
  if (!frame) return;
  const Sky& m = *frame;
  for (auto _ : st) {
    std::vector<double> u1(m.a.size()), D1(m.neq), u8(m.a.size()), D8(m.neq);
    tiled_factor(m, 1, 0, -1, u1.data(), D1.data());
    tiled_factor(m, 8, 0, -1, u8.data(), D8.data());
    st.counters["bits_1_8_same"] = u1 == u8 && D1 == D8;
    u1.clear();
    u1.shrink_to_fit();
    // The program's factor: U in place, D apart.
    zek::set_console(nullptr, nullptr);
    zek::set_threads(8);
    const zek::BlkPlan p = one_block_plan(m);
    Store s;
    s.blk = m.a;
    zek::BlkIO io{&s, Store::rd, Store::wr, Store::at};
    const zek::FacOpt o = quiet_options(m);
    std::vector<int32_t> hole(2 * static_cast<size_t>(m.neq));
    std::vector<double> pD(m.neq);
    // The store is in memory, so the two slots stay untouched (and unpaged).
    std::unique_ptr<double[]> buf(new double[2 * p.lblock]);
    int32_t neg = 0;
    zek::FacRep rep;
    zek::factor_skyline(p, io, o, hole.data(), pD.data(), buf.get(), neg, rep);
    zek::set_threads(0);
    double dd = 0.0, du = 0.0;
    for (int32_t j = 0; j < m.neq; ++j) dd = std::max(dd, std::fabs(D8[j] - pD[j]) / std::fabs(pD[j]));
    // U terms against the largest of their column.
    for (int32_t j = 1; j <= m.neq; ++j) {
      const int64_t s0 = j > 1 ? m.maxa[j - 2] : 0, s1 = m.maxa[j - 1] - 1;
      double big = 0.0, diff = 0.0;
      for (int64_t i = s0; i < s1; ++i) {
        big = std::max(big, std::fabs(s.blk[i]));
        diff = std::max(diff, std::fabs(u8[i] - s.blk[i]));
      }
      if (big > 0) du = std::max(du, diff / big);
    }
    st.counters["D_reldiff"] = dd;
    st.counters["U_reldiff"] = du;
  }
}
BENCHMARK(BM_TiledFrameCheck)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

constexpr int band_n = 20000, band_kd = 500;

const Sky& tiled_band() {
  static const Sky s = [] {
    Sky b;
    b.neq = band_n;
    zekbench::random_band(band_n, band_kd, b.maxa, b.a);
    b.flops = static_cast<double>(band_n) * band_kd * band_kd;
    b.ok = true;
    return b;
  }();
  return s;
}

void BM_TiledBand(benchmark::State& st) { time_tiled(st, tiled_band()); }
BENCHMARK(BM_TiledBand)
    ->ArgNames({"threads", "tile", "windowMB"})
    ->ArgsProduct({{1, 4, 8}, {0}, {0}})
    ->ArgsProduct({{1, 8}, {48, 96, 192}, {0}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Argument: OpenBLAS threads.
void BM_BandDpbtrf(benchmark::State& st) {
  const Sky& m = tiled_band();
  zekbench::time_band_cholesky(st, zekbench::upper_band(m.maxa.data(), m.a.data(), band_n, band_kd), band_n, band_kd);
  st.counters["flops"] = benchmark::Counter(m.flops, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_BandDpbtrf)->Arg(1)->Arg(4)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
