// TRIA3 formulation per element: axes, isotropic section and the matrices
// of a static run (stiffness, thermal load, recovery) and of a buckling run
// with mass (also the buckling arrays and the consistent mass).
#include <benchmark/benchmark.h>

#include "common/CONTROL.h"
#include "common/MODEL.h"
#include "common/PROPREC.h"
#include "elements/shell/TR3MAT.h"
#include "elements/shell/TR3STF.h"

using namespace zek;

namespace {

void tria3(benchmark::State& st, int sol, int ninert) {
  CTL.SOL = sol;
  MOD.NINERT = ninert;
  MOD.NMAT = 1;
  CTL.GRAV = 1.0;
  double mat[30] = {};
  mat[MW_MID - 1] = 1, mat[MW_E1 - 1] = mat[MW_E2 - 1] = 2.1e5, mat[MW_NU12 - 1] = 0.3, mat[MW_G12 - 1] = 8.1e4;
  mat[MW_RHO - 1] = 7.85e-9, mat[MW_A1 - 1] = mat[MW_A2 - 1] = 1.2e-5;
  // A triangle off the basic planes, grids in turned displacement systems.
  const double x[3] = {0.1, 1.3, 0.4}, y[3] = {0.2, 0.5, 1.1}, z[3] = {0.3, -0.2, 0.9};
  double tg[27];
  for (int g = 0; g < 3; ++g) {
    const double c = 0.8, s = 0.6;
    const double t[9] = {c, s, 0, -s, c, 0, 0, 0, 1};
    for (int k = 0; k < 9; ++k) tg[9 * g + k] = t[k];
  }
  static ShellWork w;
  w.IX[0] = 1, w.IX[1] = 2, w.IX[2] = 3;
  for (auto _ : st) {
    double rho = 0, ge = 0, tref = 0, theta = 0, area = 0;
    int32_t mcid = 0;
    int mtype = 0, nerr = 0;
    TR3AXES(x, y, z, tg, w);
    TR3MAT(nullptr, nullptr, mat, nullptr, nullptr, 1, 0.0, 0.01, 1, 1, 1.0, rho, ge, tref, mcid, 0, 2, theta, 1,
           mtype, nerr, w);
    TR3STF(1, 0.01, rho, 0.0, area, nerr, w);
    benchmark::DoNotOptimize(w.KE[0]);
    benchmark::DoNotOptimize(area);
  }
  CTL = CtlData{};
  MOD = ModData{};
}

void BM_Tria3Static(benchmark::State& st) { tria3(st, 1, 0); }
void BM_Tria3BucklingWithMass(benchmark::State& st) { tria3(st, 3, 1); }

}  // namespace

BENCHMARK(BM_Tria3Static);
BENCHMARK(BM_Tria3BucklingWithMass);
