// Assembly of a plate-like model of 200 x 200 four-node elements with six
// DOFs per grid (201 x 201 grids, 242,406 equations) into the block store
// of the standard work array, and beside it the factorisation of the same
// assembled stiffness.  The scratch files live in a temporary directory.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <random>
#include <vector>

#include "common/CONTROL.h"
#include "common/LISTING.h"
#include "common/MODEL.h"
#include "common/NWORDS.h"
#include "common/OPNFIL.h"
#include "common/THREADS.h"
#include "common/UNITS.h"
#include "solve/ADDSTF.h"
#include "solve/DECOMP.h"
#include "solve/MEMMGR.h"

namespace {

// Writes the files of a square plate model once, then times ADDSTF with one and eight threads and
// DECOMP on the assembled blocks. The constructor of Model also sets MOD and CTL and has MEMMGR
// plan the blocks, and model() keeps that one instance for both benchmarks. assemble and factor
// carve their arrays from the same WORKARR, so each reuses the other's memory and the stiffness
// passes between them through the block store.
constexpr int NX = 200, NY = 200, M = 24;

struct Model {
  std::string dir, old;
  int64_t nprof = 0;

  Model() {
    old = std::filesystem::current_path().string();
    std::string tmpl = (std::filesystem::temp_directory_path() / "zekbench.XXXXXX").string();
    // mkdtemp replaces the trailing X's in place, so it needs a writable string, and creates a
    // directory of a unique name.
    dir = mkdtemp(tmpl.data());
    std::filesystem::current_path(dir);
    zek::set_console(nullptr, nullptr);
    const int32_t gx = NX + 1, gy = NY + 1, neq = 6 * gx * gy, ntot = NX * NY;
    // One symmetric positive definite element matrix for all elements.
    std::mt19937 g(3);
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    std::vector<double> r(M * M), k;
    for (double& v : r) v = u(g);
    for (int j = 0; j < M; ++j)
      for (int i = 0; i <= j; ++i) {
        // The sum is I + R'R, positive definite for any R because x'Kx = |x|^2 + |Rx|^2. Only rows
        // i <= j are kept, column by column: 24 * 25 / 2 = 300 terms.
        double s = i == j ? 1.0 : 0.0;
        for (int q = 0; q < M; ++q) s += r[q * M + i] * r[q * M + j];
        k.push_back(s);
      }
    // 8 * M + 4 = 196 bytes hold the count and the two lists of 24 integers written below.
    zek::UOPEN(36, zek::scratch_name(36), zek::UKind::DIR, zek::UStat::REPLACE, 8 * M + 4);
    zek::UOPEN(10, zek::scratch_name(10), zek::UKind::DIR, zek::UStat::REPLACE, 4 * M * (M + 1) + 40 * M + 16);
    // Indexed from 1, hence the extra entry. Each column starts with its diagonal alone and is
    // lengthened by the elements.
    std::vector<int32_t> ielem, first(neq + 1);
    for (int32_t q = 1; q <= neq; ++q) first[q] = q;
    std::vector<int32_t> lm(M), list2(M), map(2 * M, 1);
    std::vector<double> zero(M, 0.0);
    int32_t rec = 0;
    for (int iy = 0; iy < NY; ++iy)
      for (int ix = 0; ix < NX; ++ix) {
        const int32_t n0 = iy * gx + ix, nodes[4] = {n0, n0 + 1, n0 + gx + 1, n0 + gx};
        for (int a = 0; a < 4; ++a)
          for (int c = 0; c < 6; ++c) {
            lm[6 * a + c] = 6 * nodes[a] + c + 1;
            list2[6 * a + c] = 6 * nodes[a] + c + 1;
          }
        // Corners n0 and n0 + gx + 1 carry the lowest and highest equation. The first element has
        // nodes 0, 1, 202 and 201, so lo = 1 and hi = 1218.
        const int32_t lo = 6 * n0 + 1, hi = 6 * (n0 + gx + 1) + 6;
        for (int32_t q : lm) first[q] = std::min(first[q], lo);
        ++rec;
        // Ten words per element, the stride by which assemble sizes ielem.
        ielem.insert(ielem.end(), {rec, 16, lo, hi, rec, rec, 0, 0, 0, 0});
        zek::Rec d;
        d.i(M).I(lm.data(), M).I(list2.data(), M);
        zek::DIRWR(36, rec, d);
        zek::Rec s;
        s.R(k.data(), static_cast<int64_t>(k.size())).I(map.data(), 2 * M).R(zero.data(), M).r(0.0).R(zero.data(), M).r(0.0);
        zek::DIRWR(10, rec, s);
      }
    zek::UOPEN(16, zek::scratch_name(16), zek::UKind::SEQ, zek::UStat::REPLACE);
    zek::Rec t;
    t.I(ielem.data(), static_cast<int64_t>(ielem.size()));
    zek::SEQWR(16, t);
    zek::UCLOSE(16);
    std::vector<int32_t> maxa;
    int32_t s = 0;
    // Running sum of column lengths, so each entry is the 1-based position of a diagonal. No
    // column is longer than 1,218 words, which keeps the total below 296 million and within
    // int32_t.
    for (int32_t q = 1; q <= neq; ++q) maxa.push_back(s += q - first[q] + 1);
    zek::UOPEN(4, zek::scratch_name(4), zek::UKind::SEQ, zek::UStat::REPLACE);
    zek::Rec mr;
    mr.I(maxa.data(), neq);
    zek::SEQWR(4, mr);
    zek::UCLOSE(4);
    zek::CTL.SOL = 1;
    zek::MOD.IPROG = 1;
    zek::MOD.NEQ = neq;
    zek::MOD.IEQINT = neq + 1;
    // Set to the whole profile before MEMMGR plans the blocks; assemble and factor read LBLOCK
    // only afterwards.
    zek::MOD.LBLOCK = s;
    zek::MOD.NTOT = ntot;
    zek::MOD.NUMNP = gx * gy;
    zek::MOD.LCASES = 1;
    zek::MEMMGR(zek::WORKARR(), zek::MAXWRD_STD, nprof);
  }
  ~Model() {
    zek::UCLOSEALL();
    std::filesystem::current_path(old);
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }

  void assemble() {
    zek::Carve cv(zek::WORKARR());
    const int32_t neq = zek::MOD.NEQ;
    int32_t* maxa = cv.I(neq);
    double* rows = cv.R(neq);
    double* buf = cv.R(zek::MOD.LBLOCK);
    int32_t* ielem = cv.I(10 * static_cast<int64_t>(zek::MOD.NTOT));
    int32_t* setid = cv.I(1);
    int32_t* member = cv.I(1);
    // The check has to follow the last carve and precede the call, so that an array set too large
    // for WORKARR is caught before ADDSTF uses it.
    cv.check(zek::MAXWRD_STD, "ADDSTF  ");
    zek::ADDSTF(maxa, rows, buf, ielem, setid, member, 0, 0, 1);
  }

  void factor() {
    zek::Carve cv(zek::WORKARR());
    const int32_t neq = zek::MOD.NEQ;
    int32_t* maxa = cv.I(neq);
    int32_t* hole = cv.I(2 * static_cast<int64_t>(neq));
    double* D = cv.R(neq);
    double* buf = cv.R(2 * zek::MOD.LBLOCK);
    cv.check(zek::MAXWRD_STD, "DECOMP  ");
    int32_t neg = 0;
    zek::DECOMP(maxa, hole, D, buf, 1, neq, neq + 1, zek::MOD.NBLK, zek::MOD.LBLOCK, neg, 1, 0, 0);
  }
};

Model& model() {
  // Built on the first call and destroyed at program exit. Until then the process stays in the
  // scratch directory with the console off, and both benchmarks rely on the MOD values set here.
  static Model m;
  return m;
}

// Argument: threads of the assembly.
void BM_AssemblePlate(benchmark::State& st) {
  Model& m = model();
  zek::set_threads(static_cast<int>(st.range(0)));
  for (auto _ : st) m.assemble();
  zek::set_threads(0);
  st.counters["equations"] = zek::MOD.NEQ;
  st.counters["blocks"] = zek::MOD.NBLK;
  st.counters["elements"] = zek::MOD.NTOT;
}
// Real time is reported because CPU time is by default that of the main thread and would leave out
// work done on other threads.
BENCHMARK(BM_AssemblePlate)->Arg(1)->Arg(8)->Unit(benchmark::kSecond)->Iterations(2)->UseRealTime();

void BM_FactorPlate(benchmark::State& st) {
  Model& m = model();
  for (auto _ : st) {
    st.PauseTiming();
    m.assemble();
    st.ResumeTiming();
    m.factor();
  }
  st.counters["skyline_words"] = static_cast<double>(m.nprof);
}
BENCHMARK(BM_FactorPlate)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
