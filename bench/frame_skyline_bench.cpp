// Factorisation of a real frame skyline beside LAPACK's dpbtrf on a band of
// the same operation count.  The skyline comes from a stiffness written with
// "OUTPUT GSTIFF BINARY" (the file named by ZEK_BENCH_GSTIFF; the benchmarks
// are skipped without it).  Argument: threads of the factorisation and of
// OpenBLAS.  "flops" counts one multiply-add as two for both.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <cstring>
#include <random>
#include <vector>

#include "bench/band_cholesky.h"
#include "common/PTIME.h"
#include "solve/BLKSTO.h"
#include "solve/DECOMP.h"
#include "common/THREADS.h"

namespace {

struct Sky {
  int32_t neq = 0;
  std::vector<int32_t> maxa;
  std::vector<double> a;
  double flops = 0.0;
  bool ok = false;
};

// The logical records of a sequential file: segments [len][data][len],
// bit 31 of len set on every segment but a record's first.
std::vector<std::vector<char>> records(const char* name) {
  std::vector<std::vector<char>> out;
  std::FILE* f = std::fopen(name, "rb");
  if (!f) return out;
  uint32_t len;
  while (std::fread(&len, 4, 1, f) == 1) {
    const bool cont = (len & 0x80000000u) != 0;
    const uint32_t n = len & 0x7fffffffu;
    if (!cont || out.empty()) out.emplace_back();
    auto& r = out.back();
    const size_t o = r.size();
    r.resize(o + n);
    if (std::fread(r.data() + o, 1, n, f) != n || std::fread(&len, 4, 1, f) != 1) break;
  }
  std::fclose(f);
  return out;
}

const Sky& sky() {
  static const Sky s = [] {
    Sky s;
    const char* name = std::getenv("ZEK_BENCH_GSTIFF");
    if (!name) return s;
    auto recs = records(name);
    if (recs.size() < 2) return s;
    int32_t hdr[2];
    std::memcpy(hdr, recs[0].data(), 8);
    s.neq = hdr[0];
    s.maxa.resize(s.neq);
    std::memcpy(s.maxa.data(), recs[1].data(), 4 * static_cast<size_t>(s.neq));
    for (size_t k = 2; k < recs.size(); ++k) {
      const size_t n = (recs[k].size() - 8) / 8;
      const size_t o = s.a.size();
      s.a.resize(o + n);
      std::memcpy(s.a.data() + o, recs[k].data() + 8, 8 * n);
    }
    // Multiply-adds of the column reductions: row i of column j takes
    // min(h(i), i - m(j)) of them.
    auto h = [&](int32_t j) { return s.maxa[j - 1] - (j > 1 ? s.maxa[j - 2] : 0) - 1; };
    for (int32_t j = 1; j <= s.neq; ++j) {
      const int32_t m = j - h(j);
      int64_t madd = 0;
      for (int32_t i = m + 1; i < j; ++i) madd += std::min(h(i), i - m);
      s.flops += 2.0 * static_cast<double>(madd);
    }
    s.ok = static_cast<int64_t>(s.a.size()) == s.maxa.back();
    return s;
  }();
  return s;
}

// The frame's skyline, or nullptr with the benchmark skipped when
// ZEK_BENCH_GSTIFF names no stiffness file.
const Sky* frame_or_skip(benchmark::State& st) {
  const Sky& m = sky();
  if (m.ok) return &m;
  st.SkipWithError("ZEK_BENCH_GSTIFF names no stiffness file");
  return nullptr;
}

struct Store {
  std::vector<double> blk;
  static void rd(void* c, int32_t file, double* a, int64_t n) {
    auto& v = static_cast<Store*>(c)->blk;
    if (file == 1) std::copy(v.begin(), v.begin() + n, a);
  }
  static void wr(void* c, int32_t file, const double* a, int64_t n) {
    if (file == 1) static_cast<Store*>(c)->blk.assign(a, a + n);
  }
  // The program's in-memory store: the block factored where it is.
  static double* at(void* c, int32_t file, int64_t n) {
    auto& v = static_cast<Store*>(c)->blk;
    return file == 1 && static_cast<int64_t>(v.size()) == n ? v.data() : nullptr;
  }
};

// The whole skyline as one block in memory, and the factorisation's
// options without interface, progress or messages.
zek::BlkPlan one_block_plan(const Sky& m) {
  zek::BlkPlan p;
  p.neq = m.neq;
  p.nblk = 1;
  p.lblock = static_cast<int64_t>(m.a.size());
  p.maxa = m.maxa.data();
  p.pos = {0};
  p.lnk = {1};
  p.lst = {m.neq};
  return p;
}
zek::FacOpt quiet_options(const Sky& m) {
  zek::FacOpt o;
  o.ieqint = m.neq + 1;
  o.iprog = 0;
  o.dfile = 3;
  return o;
}

void BM_FrameSkyline(benchmark::State& st) {
  const Sky* frame = frame_or_skip(st);
  if (!frame) return;
  const Sky& m = *frame;
  zek::set_console(nullptr, nullptr);
  zek::set_threads(static_cast<int>(st.range(0)));
  const zek::BlkPlan p = one_block_plan(m);
  Store s;
  zek::BlkIO io{&s, Store::rd, Store::wr, Store::at};
  const zek::FacOpt o = quiet_options(m);
  std::vector<int32_t> hole(2 * static_cast<size_t>(m.neq));
  std::vector<double> D(m.neq), buf(2 * p.lblock);
  for (auto _ : st) {
    st.PauseTiming();
    s.blk = m.a;
    st.ResumeTiming();
    int32_t neg = 0;
    zek::FacRep rep;
    zek::factor_skyline(p, io, o, hole.data(), D.data(), buf.data(), neg, rep);
    benchmark::DoNotOptimize(D.data());
  }
  zek::set_threads(0);
  st.counters["flops"] = benchmark::Counter(m.flops, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_FrameSkyline)->Arg(1)->Arg(4)->Arg(8)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

// A band of half-bandwidth 500 with the frame's operation count.
void BM_SameFlopBand(benchmark::State& st) {
  const Sky* frame = frame_or_skip(st);
  if (!frame) return;
  const Sky& m = *frame;
  const int kd = 500, ld = kd + 1;
  const int n = static_cast<int>(m.flops / (static_cast<double>(kd) * kd));  // n kd^2 flops
  std::vector<double> ab0(static_cast<size_t>(ld) * n);
  std::mt19937 g(1);
  std::uniform_real_distribution<double> u(-0.01, 0.01);
  for (auto& x : ab0) x = u(g);
  for (int j = 0; j < n; ++j) ab0[static_cast<size_t>(j) * ld + kd] = 20.0;
  zekbench::time_band_cholesky(st, ab0, n, kd);
  st.counters["flops"] = benchmark::Counter(static_cast<double>(n) * kd * kd,
                                            benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_SameFlopBand)->Arg(1)->Arg(4)->Arg(8)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

}  // namespace
