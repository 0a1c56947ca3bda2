// Grid renumbering of a 300 x 300 quadrilateral mesh (301 x 301 grids)
// whose grids come in random label order: the edge list from the pair
// records, and the order by each graph method.  The counters give the
// profile of the input order, of the order found and of the row-wise
// numbering.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "common/CONTROL.h"
#include "common/EDGEREC.h"
#include "common/LISTING.h"
#include "common/MODEL.h"
#include "common/OPNFIL.h"
#include "common/UNITS.h"
#include "model/BANDIT.h"
#include "model/SORTEDGE.h"
#include "model/renum_testgraphs.h"

namespace fs = std::filesystem;
using namespace zek;
using namespace renumtest;

namespace {

// Times SORTEDGE and BANDIT on one mesh whose labels are shuffled, with the row-wise numbering
// kept as a yardstick. Both benchmarks work inside a scratch directory with cleared CTL and MOD,
// write the records the routine reads and pass arrays sized from the graph. Writing the edge
// records stays outside the timed part. After its loop BM_Bandit reads the order back from the
// file and turns it into profile and bandwidth counters.
constexpr int32_t CELLS = 300;

struct Mesh {
  Graph rowwise = quad_mesh(CELLS + 1, CELLS + 1);
  // Members are initialised in the order of declaration, so rowwise must stay above graph, which
  // is built from it.
  Graph graph = relabel(rowwise, shuffled(rowwise.n, 2024));
};
const Mesh& mesh() {
  static const Mesh m;
  return m;
}

// A scratch directory and a silent console for one benchmark.
struct Scratch {
  fs::path old = fs::current_path();
  fs::path dir = fs::temp_directory_path() / ("zekbench." + std::to_string(::getpid()));
  std::FILE* sink = std::fopen("/dev/null", "w");
  Scratch() {
    fs::create_directories(dir);
    fs::current_path(dir);
    set_console(sink, nullptr);
    CTL = CtlData{};
    MOD = ModData{};
    reset_listing();
  }
  ~Scratch() {
    // The order matters: units close while their directory still exists, the console returns to
    // stdout before sink is closed, and the working directory is left before it is removed.
    UCLOSEALL();
    set_console(stdout, nullptr);
    std::fclose(sink);
    fs::current_path(old);
    fs::remove_all(dir);
  }
};

// The reader must take the fields in this sequence: labels 1 to n, 3n reals, n integers, 9n reals.
void grid_file(int32_t n) {
  Rec r;
  for (int32_t i = 1; i <= n; ++i) r.i(i);
  for (int32_t i = 0; i < 3 * n; ++i) r.r(0.0);
  for (int32_t i = 0; i < n; ++i) r.i(0);
  for (int32_t i = 0; i < 9 * n; ++i) r.r(0.0);
  UOPENX(UNIT_GRIDS, scratch_name(UNIT_GRIDS), UKind::SEQ, UStat::REPLACE);
  SEQWR(UNIT_GRIDS, r);
  UCLOSE(UNIT_GRIDS);
}

// One record holds the first ends of all pairs, then all second ends. NEDGE is set to the pair
// count, and the unit is still open on return, unlike in grid_file.
void edge_file(const Graph& g) {
  auto el = edge_list(g);
  Rec r;
  for (auto [a, b] : el) r.i(a);
  for (auto [a, b] : el) r.i(b);
  UOPENX(UNIT_EDGES, scratch_name(UNIT_EDGES), UKind::SEQ, UStat::REPLACE);
  SEQWR(UNIT_EDGES, r);
  MOD.NEDGE = static_cast<int32_t>(el.size());
}

void BM_SortEdge(benchmark::State& state) {
  Scratch s;
  const Graph& g = mesh().graph;
  const int64_t cap = static_cast<int64_t>(g.e.size());
  std::vector<int32_t> nterm(1), gtab(1), stack(cap), a(cap), b(cap);
  for (auto _ : state) {
    state.PauseTiming();
    MOD.NEDGE = 0;
    UOPENX(UNIT_EDGES, scratch_name(UNIT_EDGES), UKind::SEQ, UStat::REPLACE);
    for (auto [x, y] : g.e) write_edge(x, y);
    state.ResumeTiming();
    SORTEDGE(nterm.data(), gtab.data(), stack.data(), a.data(), b.data(), cap, 1);
  }
  state.counters["edges"] = MOD.NEDGE;
}

void BM_Bandit(benchmark::State& state) {
  Scratch s;
  const Graph& g = mesh().graph;
  const int64_t n = g.n;
  CTL.SORT = static_cast<int32_t>(state.range(0));
  MOD.NUMNP = g.n;
  grid_file(g.n);
  // This first call is needed for NEDGE, from which the array lengths below follow.
  edge_file(g);
  // lm and lk also go to BANDIT as its last arguments, so they must change together with the
  // vectors: 10 edges give lm = 21 and lk = 10.
  const int64_t ne = MOD.NEDGE, lm = 2 * ne + 1, lk = ne;
  std::vector<int32_t> gid(n), cid(1), ctype(1), a(ne), b(ne), order(n), stack(6 * n + 3), degree(n), rstart(n),
      connec(lm), colptr(n + 1), pwork(3 * n + 2), rowind(2 * lk), colind(lk);
  std::vector<double> x1(n), x2(n), x3(n), tc(9), origin(3);
  for (auto _ : state) {
    state.PauseTiming();
    // The order found ends up in the file of this same unit, so the pairs have to be written again
    // before each pass.
    edge_file(g);
    state.ResumeTiming();
    BANDIT(gid.data(), x1.data(), x2.data(), x3.data(), cid.data(), ctype.data(), tc.data(), origin.data(), a.data(),
           b.data(), order.data(), stack.data(), degree.data(), rstart.data(), connec.data(), colptr.data(),
           pwork.data(), rowind.data(), colind.data(), lm, lk);
  }
  // The order found, read back from the grid order record.
  UOPENX(UNIT_EDGES, scratch_name(UNIT_EDGES), UKind::SEQ, UStat::OLD);
  RecIn rec;
  SEQRD(UNIT_EDGES, rec);
  std::vector<int32_t> newnum(n);
  rec.I(newnum.data(), n);
  UCLOSE(UNIT_EDGES);
  state.counters["profile_input"] = static_cast<double>(profile(g, identity(g.n)));
  // The permutation read back is inverted before it is measured: 3, 1, 2 becomes 2, 3, 1. The
  // identity is its own inverse, so the other two counters need no such step.
  state.counters["profile_new"] = static_cast<double>(profile(g, invert(newnum)));
  state.counters["profile_rowwise"] = static_cast<double>(profile(mesh().rowwise, identity(g.n)));
  state.counters["bandwidth_new"] = static_cast<double>(bandwidth(g, invert(newnum)));
}

}  // namespace

BENCHMARK(BM_SortEdge)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Bandit)->Arg(5)->Arg(2)->Arg(1)->Unit(benchmark::kMillisecond);
