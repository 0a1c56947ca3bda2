// The lowest 20 modes of a plate-like grillage of 100 x 100 cells of BEAM
// elements (101 x 101 grids, out-of-plane components, simply supported
// edges: 30,200 equations) with consistent mass: the shift-invert Lanczos
// solution on the factored block store, with the store in one block (the
// standard work array) and streamed in eight blocks.  Assembly and
// factorisation run before the timing; a second case times the whole
// chain from the element records to the modes.  The scratch files live in
// a temporary directory.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "common/CONTROL.h"
#include "common/LISTING.h"
#include "common/MODEL.h"
#include "common/NWORDS.h"
#include "common/THREADS.h"
#include "common/UNITS.h"
#include "elements/line/BEAMBAR.h"
#include "solve/MEMMGR.h"
#include "solve/eigfix.h"

namespace {

constexpr int32_t NCELL = 100, LAMBDA = 20;

struct Dir {
  std::string dir, old;
  Dir() {
    old = std::filesystem::current_path().string();
    std::string tmpl = (std::filesystem::temp_directory_path() / "zekbench.XXXXXX").string();
    dir = mkdtemp(tmpl.data());
    std::filesystem::current_path(dir);
    zek::set_console(nullptr, nullptr);
  }
  ~Dir() {
    zek::UCLOSEALL();
    std::filesystem::current_path(old);
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
};

// The grillage's records and the block plan: the planner's on the standard
// work array (nblk 0), or blocks of an eighth of the profile.
void setup(int nblk) {
  zek::CTL = zek::CtlData{};
  zek::MOD = zek::ModData{};
  zek::CTL.SOL = 2;
  zek::CTL.LAMBDA = LAMBDA;
  zek::MOD.IPROG = 1;
  const zek::BmSec s{2.1e11, 8.0e10, 1.0e-2, 2.0e-5, 1.0e-5, 1.0e-5, 0.0, 0.0, 7850.0, 0.0};
  int32_t neq = 0;
  const auto els = eigfix::grillage(NCELL, NCELL, s, neq);
  eigfix::write_model(els, neq);
  zek::MOD.NUMNP = (NCELL + 1) * (NCELL + 1);
  if (nblk == 0) {
    int64_t nprof = 0;
    zek::MEMMGR(zek::WORKARR(), zek::MAXWRD_STD, nprof);
  } else {
    eigfix::plan(zek::MOD.LBLOCK / nblk + 1);
  }
}

void counters(benchmark::State& st, const eigfix::Modes& md) {
  st.counters["equations"] = zek::MOD.NEQ;
  st.counters["blocks"] = zek::MOD.NBLK;
  st.counters["modes"] = md.lambda;
  if (md.lambda > 0) {
    st.counters["f1_Hz"] = md.sroot.front() / (2.0 * 3.141592653589793);
    st.counters["f20_Hz"] = md.sroot.back() / (2.0 * 3.141592653589793);
    double e = 0.0;
    for (double v : md.err) e = std::max(e, v);
    st.counters["Hmax_pct"] = e;
  }
}

// Arguments: blocks (0: the planner's), threads of the Lanczos solution.
void BM_GrillageModes(benchmark::State& st) {
  Dir d;
  setup(static_cast<int>(st.range(0)));
  const int32_t neg = eigfix::assemble_and_factor();
  eigfix::Modes md;
  zek::set_threads(static_cast<int>(st.range(1)));
  for (auto _ : st) md = eigfix::lancos(LAMBDA, 0.0, 0.0, 1, neg);
  zek::set_threads(0);
  counters(st, md);
}
BENCHMARK(BM_GrillageModes)
    ->Args({0, 1})
    ->Args({0, 8})
    ->Args({8, 1})
    ->Args({8, 8})
    ->Unit(benchmark::kSecond)
    ->Iterations(1)
    ->UseRealTime();

void BM_GrillageModesFromRecords(benchmark::State& st) {
  Dir d;
  setup(0);
  eigfix::Modes md;
  for (auto _ : st) {
    const int32_t neg = eigfix::assemble_and_factor();
    md = eigfix::lancos(LAMBDA, 0.0, 0.0, 1, neg);
  }
  counters(st, md);
}
BENCHMARK(BM_GrillageModesFromRecords)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
