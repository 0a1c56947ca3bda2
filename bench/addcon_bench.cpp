// Constraint elimination, the enforced-displacement load reduction and the
// grid-point singularity check on a banded system of 30,000 equations
// (5,000 grids of six components, half-bandwidth 60 in a profile of 120):
// 1,900 constraint equations of four terms near their dependent equation,
// one enforced value per 100 equations, and one block against eight (whose
// fill crosses into earlier blocks through the spill file).  The block
// store lives in a temporary directory; each iteration starts from the
// assembled blocks.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "common/CONTROL.h"
#include "common/DISKIO.h"
#include "common/EQNREC.h"
#include "common/GRDREC.h"
#include "common/LCFILE.h"
#include "common/LISTING.h"
#include "common/MODEL.h"
#include "common/MPCREC.h"
#include "common/OPNFIL.h"
#include "common/UNITS.h"
#include "solve/ADDCON.h"
#include "solve/FIXOTO.h"
#include "solve/REDUCE.h"

namespace {

// Builds a banded system on disk and times ADDCON, REDUCE and FIXOTO on it. The constructor of
// System writes the profile, constraint, equation and grid files once and keeps the assembled
// blocks in memory; restore puts blocks and loads back on disk before each timed call. Sizes and
// options reach the routines through MOD and CTL, which the constructor sets. Because it also
// changes the working directory, and its destructor closes all units, only one System should be
// alive at a time.
constexpr int32_t NG = 5000, N = 6 * NG, HK = 60, HP = 120, NMPC = 1900;

struct System {
  std::string dir, old;
  // maxa[j - 1] is the 1-based position of column j's diagonal, the last word of that column, so
  // the values run 1, 3, 6 and so on. pos holds the number of words ahead of each block and lst
  // the last column in it.
  std::vector<int32_t> maxa, pos, lnk, lst;
  std::vector<std::vector<double>> blocks;
  int64_t lb = 0;

  explicit System(int nblk) {
    old = std::filesystem::current_path().string();
    dir = (std::filesystem::temp_directory_path() / ("zekbench." + std::to_string(nblk))).string();
    std::filesystem::create_directories(dir);
    std::filesystem::current_path(dir);
    zek::set_console(nullptr, nullptr);
    std::mt19937 g(5);
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    std::vector<double> sky;
    int32_t s = 0;
    for (int32_t j = 1; j <= N; ++j) {
      const int32_t h = std::min(j - 1, HP);
      // h - r is the distance from the diagonal. In column 200, h is 120: rows r = 0 to 59 lie 120
      // to 61 away and are stored as zeros, and from r = 60 on the terms are random. The stored
      // zeros leave room for fill inside the profile.
      for (int32_t r = 0; r < h; ++r) sky.push_back(h - r <= HK ? 0.1 * u(g) : 0.0);
      // A row has at most 60 terms on either side, each no larger than 0.1, so they sum to 12 at
      // most. A diagonal of 20 keeps the matrix diagonally dominant and positive definite.
      sky.push_back(20.0);
      maxa.push_back(s += h + 1);
    }
    // Whole columns, about s / nblk words a block.
    lb = (s + nblk - 1) / nblk + HP + 1;
    // Columns are added to a block until the next one would pass lb words. As no column exceeds HP
    // + 1 = 121 words, each block closed this way holds more than s / nblk words, so there are
    // never more than nblk blocks.
    int32_t j = 0, bp = 0;
    pos.push_back(0);
    for (;;) {
      while (j + 1 <= N && maxa[j] - bp <= lb) ++j;
      lst.push_back(j);
      if (j == N) break;
      bp = maxa[j - 1];
      pos.push_back(bp);
    }
    for (size_t k = 0; k < lst.size(); ++k) {
      lnk.push_back(lst[k]);
      std::vector<double> b(lb, 0.0);
      // Being 1-based, the diagonal position of the last column is also the count of words up to
      // its end, so it serves as the end of the copy. The rest of the block stays zero, which
      // gives all blocks the length lb that restore writes.
      std::copy(sky.begin() + pos[k], sky.begin() + maxa[lst[k] - 1], b.begin());
      blocks.push_back(std::move(b));
    }
    zek::UOPEN(zek::UNIT_PROFILE, zek::scratch_name(zek::UNIT_PROFILE), zek::UKind::SEQ, zek::UStat::REPLACE);
    zek::Rec rec;
    const int32_t nb = static_cast<int32_t>(lst.size());
    rec.I(maxa.data(), N).I(pos.data(), nb).I(lnk.data(), nb).I(lst.data(), nb);
    zek::SEQWR(zek::UNIT_PROFILE, rec);
    zek::UCLOSE(zek::UNIT_PROFILE);
    // Creates 2 * nb + 2 empty block files, 18 for eight blocks; restore fills numbers 1 to nb.
    for (int32_t f = 1; f <= 2 * nb + 2; ++f) {
      zek::UOPEN(zek::UNIT_BLOCKS, zek::block_file_name(f), zek::UKind::SEQ, zek::UStat::REPLACE);
      zek::UCLOSE(zek::UNIT_BLOCKS);
    }
    // Constraints: dependent every 15th equation, terms within 30 of it.
    zek::UOPEN(zek::UNIT_MPC, zek::scratch_name(zek::UNIT_MPC), zek::UKind::SEQ, zek::UStat::REPLACE);
    for (int32_t c = 0; c < NMPC; ++c) {
      // d runs from 31 to 28516, so d - 29 and d + 28 stay within 1 to N. None of the four offsets
      // is a multiple of 15, so no term refers to the dependent equation of another constraint.
      const int32_t d = 31 + 15 * c;
      int32_t eq[5] = {d, d - 29, d - 13, d + 14, d + 28}, dof[5] = {};
      const double cf[5] = {1.0, 0.5, -0.25, 1.5, 0.75};
      zek::write_mpc_record(5, eq, cf, dof);
    }
    zek::UCLOSE(zek::UNIT_MPC);
    zek::UOPEN(zek::UNIT_EQNS, zek::scratch_name(zek::UNIT_EQNS), zek::UKind::DIR, zek::UStat::REPLACE, zek::EQNLEN);
    // Equations 7, 107, 207 and so on get the enforced value, 300 in all, which has to agree with
    // NENFOR below. The dependent equations end in 1 or 6, so none of them is enforced.
    for (int32_t e = 1; e <= N; ++e) zek::write_equation_record(e, {1, 1, e % 100 == 7 ? 1e-3 : 0.0});
    zek::UCLOSE(zek::UNIT_EQNS);
    // Grid files of the singularity check: grids in order, six equations each.
    std::vector<int32_t> gid(NG), order(NG), id(N);
    for (int32_t q = 0; q < NG; ++q) gid[q] = order[q] = q + 1;
    for (int32_t e = 0; e < N; ++e) id[e] = e + 1;
    auto one = [](int unit, const std::vector<int32_t>& v) {
      zek::UOPEN(unit, zek::scratch_name(unit), zek::UKind::SEQ, zek::UStat::REPLACE);
      zek::Rec r;
      r.I(v.data(), static_cast<int64_t>(v.size()));
      zek::SEQWR(unit, r);
      zek::UCLOSE(unit);
    };
    one(zek::UNIT_EDGES, order);
    one(zek::UNIT_GRDEQN, id);
    std::vector<double> x(NG, 0.0), t(9 * NG, 0.0);
    std::vector<int32_t> cd(NG, 0);
    const zek::GrdRec gr{gid.data(), x.data(), x.data(), x.data(), cd.data(), t.data(), nullptr, nullptr, nullptr, nullptr};
    zek::UOPEN(zek::UNIT_GRIDS, zek::scratch_name(zek::UNIT_GRIDS), zek::UKind::SEQ, zek::UStat::REPLACE);
    zek::write_grid_record(zek::UNIT_GRIDS, gr, NG, 0);
    zek::UCLOSE(zek::UNIT_GRIDS);
    zek::UOPEN(zek::UNIT_FIXDIR, zek::scratch_name(zek::UNIT_FIXDIR), zek::UKind::SEQ, zek::UStat::REPLACE);
    zek::UCLOSE(zek::UNIT_FIXDIR);
    zek::MOD = zek::ModData{};
    zek::MOD.IPROG = 1;
    zek::MOD.NEQ = N;
    zek::MOD.IEQINT = N + 1;
    zek::MOD.LBLOCK = lb;
    zek::MOD.NBLK = nb;
    zek::MOD.NUMNP = NG;
    zek::MOD.NMPC = NMPC;
    // Matches the five terms written in each constraint record.
    zek::MOD.NMPCL = 5;
    zek::MOD.NENFOR = N / 100;
    zek::MOD.LCASES = 4;
    zek::CTL.FIXOTO = 3;
  }
  ~System() {
    zek::UCLOSEALL();
    std::filesystem::current_path(old);
    // With an error code remove_all reports a failed removal there and does not throw out of the
    // destructor.
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  void restore() {
    for (size_t k = 0; k < blocks.size(); ++k) {
      int prec = 8;
      zek::DISKIO(blocks[k].data(), 1, prec, static_cast<int32_t>(k + 1), lb);
    }
    std::vector<int32_t> lcid = {1, 2, 3, 4};
    std::vector<double> P(4 * static_cast<size_t>(N), 1.0);
    zek::UOPEN(zek::UNIT_LOADS, zek::scratch_name(zek::UNIT_LOADS), zek::UKind::SEQ, zek::UStat::REPLACE);
    zek::write_load_case_file(zek::UNIT_LOADS, lcid.data(), P.data(), N, N, 4);
  }
};

void BM_ADDCON(benchmark::State& st) {
  System s(static_cast<int>(st.range(0)));
  // Six places per constraint, the 6 given in the call; the constraints written use five.
  std::vector<int32_t> maxa(N), impc(N), nterm(NMPC + 1), mpceq(6 * NMPC + 1), list(N);
  std::vector<double> buf(s.lb), mpccof(6 * NMPC + 1), t(2 * N);
  for (auto _ : st) {
    st.PauseTiming();
    s.restore();
    st.ResumeTiming();
    zek::ADDCON(maxa.data(), impc.data(), buf.data(), nterm.data(), mpceq.data(), mpccof.data(), list.data(),
                t.data(), 1, 6);
  }
  st.counters["blocks"] = static_cast<double>(s.lst.size());
}
BENCHMARK(BM_ADDCON)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond);

void BM_REDUCE(benchmark::State& st) {
  System s(static_cast<int>(st.range(0)));
  std::vector<int32_t> maxa(N), lcid(4), nterm(NMPC + 1), mpceq(6 * NMPC + 1);
  std::vector<double> P(4 * static_cast<size_t>(N)), u(N), ku(N), buf(s.lb), mpccof(6 * NMPC + 1);
  for (auto _ : st) {
    st.PauseTiming();
    s.restore();
    st.ResumeTiming();
    zek::REDUCE(maxa.data(), lcid.data(), P.data(), u.data(), ku.data(), buf.data(), nterm.data(), mpceq.data(),
                mpccof.data(), N, 6, 1, 1);
  }
}
BENCHMARK(BM_REDUCE)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond);

void BM_FIXOTO(benchmark::State& st) {
  System s(static_cast<int>(st.range(0)));
  std::vector<int32_t> maxa(N), order(NG), gid(NG), id(N);
  // Two blocks of lb words, where the other two benchmarks pass a buffer of one.
  std::vector<double> buf(2 * s.lb);
  for (auto _ : st) {
    st.PauseTiming();
    s.restore();
    st.ResumeTiming();
    zek::FIXOTO(maxa.data(), buf.data(), order.data(), gid.data(), id.data(), s.lb);
  }
}
BENCHMARK(BM_FIXOTO)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond);

}  // namespace
