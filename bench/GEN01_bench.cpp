// ROD generation per element: the formulation (axes, stiffness, recovery,
// geometric stiffness, consistent mass) and the writing of its record set.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "common/ELMREC.h"
#include "common/MATMUL.h"
#include "common/MODEL.h"
#include "common/OPNFIL.h"
#include "common/UNITS.h"
#include "elements/line/ELMSET.h"
#include "elements/line/GEN01.h"

namespace fs = std::filesystem;
using namespace zek;

namespace {

// A skew rod between grids with turned displacement systems.
struct Sample {
  // The ends differ by (3, -6, 12), so the rod is parallel to no basic axis or plane.
  double xa[3] = {1, 2, 3}, xb[3] = {4, -2, 15};
  double ta[9], tb[9];
  RodSec s;
  Sample() {
    const double c = 0.8, d = 0.6;
    // Since 0.64 + 0.36 = 1, a is a proper rotation about the third axis; b permutes the three
    // axes cyclically.
    const double a[9] = {c, d, 0, -d, c, 0, 0, 0, 1};
    const double b[9] = {0, 0, 1, 1, 0, 0, 0, 1, 0};
    for (int k = 0; k < 9; ++k) ta[k] = a[k], tb[k] = b[k];
    s.A = 2.5, s.J = 4.0, s.E = 2.1e5, s.G = 8.0e4, s.RHO = 7.8e-3, s.NSM = 0.3, s.ALPHA = 1.2e-5;
  }
};

ElSol every_record() {
  ElSol f;
  f.STIF = f.RCVS = f.BUCK = f.MASS = true;
  return f;
}

void BM_RodMatrices(benchmark::State& state) {
  Sample p;
  // Argument 0 asks for the stiffness alone, but through stif; the empty ElSol put into fl is then
  // not the one passed on.
  const ElSol fl = state.range(0) ? every_record() : ElSol{};
  ElSol stif;
  stif.STIF = true;
  static RodMat m;
  for (auto _ : state) {
    RodGeo geo;
    rod_geometry(p.xa, p.xb, p.ta, p.tb, geo);
    rod_matrices(geo, p.ta, p.tb, p.s, 9.81, state.range(0) ? fl : stif, m);
    benchmark::DoNotOptimize(m.K[0]);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RodMatrices)->Arg(0)->Arg(1);

// DOF list, stiffness, mass and grid pair of consecutive elements.
void BM_RodRecordSet(benchmark::State& state) {
  const fs::path old = fs::current_path();
  const fs::path dir = fs::temp_directory_path() / ("zekbench." + std::to_string(::getpid()));
  fs::create_directories(dir);
  fs::current_path(dir);
  // The three direct files take record lengths for 12 DOFs, two grids of six each, which must
  // agree with the lists and matrices handed to ELMSET.
  UOPEN(UNIT_DOFS, scratch_name(36), UKind::DIR, UStat::REPLACE, dof_record_length(12));
  UOPEN(UNIT_STIFF, scratch_name(10), UKind::DIR, UStat::REPLACE, stiffness_record_length(12));
  UOPEN(UNIT_MASS, scratch_name(13), UKind::DIR, UStat::REPLACE, mass_record_length(12));
  UOPEN(28, scratch_name(28), UKind::SEQ, UStat::REPLACE);
  Sample p;
  RodGeo geo;
  rod_geometry(p.xa, p.xb, p.ta, p.tb, geo);
  static RodMat m;
  // Formed once ahead of the loop, so the timing covers the writing only.
  rod_matrices(geo, p.ta, p.tb, p.s, 1.0, every_record(), m);
  // A symmetric 12 x 12 matrix packs into 12 * 13 / 2 = 78 terms.
  double kp[78], mp[78];
  pack_symmetric(m.K, 12, 12, kp);
  pack_symmetric(m.M, 12, 12, mp);
  const int32_t nod[2] = {1, 2};
  int32_t l1[12], l2[12], map[24];
  ElRecs r;
  r.N = element_dof_lists(2, nod, 6, l1, l2, map);
  // ElRecs holds pointers to these local arrays, which therefore have to live until the loop is
  // over.
  r.LIST1 = l1, r.LIST2 = l2, r.DOFMAP = map;
  r.K = kp, r.V2 = m.V2, r.M = mp, r.PAIRS = nod, r.NPAIR = 1;
  int64_t rec = 0;
  for (auto _ : state) {
    // Every pass writes a new record, so the files grow with the iteration count; the fixed
    // 200,000 iterations bound their size.
    r.IREC = ++rec;
    ELMSET(r);
  }
  UCLOSEALL();
  fs::current_path(old);
  fs::remove_all(dir);
  // MOD is shared by the whole process, so nothing set during this run is left for a later
  // benchmark.
  MOD = ModData{};
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RodRecordSet)->Iterations(200000);

}  // namespace
