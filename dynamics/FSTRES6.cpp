/*
 * Turns displacement responses into section forces, moments and surface stresses for each load
 * case and frequency. Both procedures read one recovery record per element, gather six strains
 * into A, then call shell_point_forces and shell_frequency_items. SHELL1 repeats the first steps
 * per sub-triangle and sums into AVG before any stress is formed. Both helpers need the same flip
 * flag, which turns the offset and the surface order together.
 */
#include "dynamics/FSTRES6.h"

#include "common/ELMREC.h"
#include "common/MATMUL.h"
#include "common/SH12REC.h"
#include "common/STOP.h"
#include "common/UNITS.h"
#include "dynamics/STRESSF.h"
#include "results/shell/STRES15.h"

namespace zek {

void shell_point_forces(const double* DSH, double ZOFFS, bool FLIP, const cplx* E, cplx* V) {
  cplx W[6];
  shellMidSurface(E, FLIP ? -ZOFFS : ZOFFS, 6, W);
  shellSectionForces(DSH, 6, W, V);
}

// Adds to AVG, so the caller clears it first and passes weights that sum to one.
void shell_point_average(const double* QSH, double W, const cplx* V, cplx* AVG) {
  cplx F[3], G[3];
  shellAxesRotate(QSH, false, V, F);
  shellAxesRotate(QSH, false, V + 3, G);
  for (int i = 0; i < 3; ++i) AVG[i] += F[i] * W, AVG[3 + i] += G[i] * W;
}

void shell_frequency_items(const cplx* NM, double T, bool FLIP, cplx* item) {
  for (int i = 0; i < 6; ++i) item[5 + i] = NM[i];
  // Top, middle, bottom: items 16, 19, 22.
  for (int s = 0; s < 3; ++s) {
    // T = 2 gives z = 1, 0, -1 for s = 0, 1, 2; FLIP reverses the signs.
    const double z = (1 - s) * 0.5 * T;
    shellSurfaceStress(NM, T, 1.0, FLIP ? -z : z, item + 15 + 3 * s);
  }
}

namespace {

// The DOF count of a SHELL1 element of NSUB sub-triangles.
int shell1_dof_count(int nsub) { return nsub == 4 ? 24 : 18; }

// The generators mark a reversed element with a negative side: -1 from an
// orientation grid, or the property's own negative mark as it stands.
bool reversed(int32_t gside) { return gside < 0; }

}  // namespace

void FSTRES6(FrqCall& c) {
  constexpr int t = 6;
  int32_t list1[MAXDOF];
  Sh1Dyn r;
  cplx* A = c.C(0);
  cplx* AVG = c.C(1);
  for (int e = 0; e < frequency_group_size(); ++e) {
    const int n = next_frequency_element(c, t, MAXDOF, list1);
    // Read even for an element without a request, so that the next element finds its own record.
    if (!read_shell1_dynamic_recovery(r)) damaged_record(UNIT_RECOVER);
    const int np = bounded_index(r.NSUB, 1, 4, "FSTRES6");
    if (n != shell1_dof_count(np)) EXSTOP("FSTRES6");
    const int32_t rec = frequency_record(c, t);
    if (rec == 0) continue;
    const bool flip = reversed(r.GSIDE);
    clear_frequency_element(c, AVG, 6);
    for (int p = 0; p < np; ++p) {
      // A restarts for each sub-triangle while AVG runs on; otherwise earlier strains would count
      // again.
      ZEROC(A, 6 * c.slots());
      // Each sub-triangle owns a 6 x n block: with n = 24 the second starts at offset 144.
      gather_rows(c, n, list1, 6, r.EPSM + 6 * n * p, 1, 6, A);
      for (int64_t q = 0; q < c.slots(); ++q) {
        cplx V[6];
        shell_point_forces(r.DMID + 36 * p, r.ZOFFS, flip, A + 6 * q, V);
        // Equal weights, 0.25 each for four sub-triangles, whatever their areas.
        shell_point_average(r.MROT + 4 * p, 1.0 / np, V, AVG + 6 * q);
      }
    }
    for (int64_t q = 0; q < c.slots(); ++q) shell_frequency_items(AVG + 6 * q, r.T, flip, c.items(q));
    write_frequency_record(c, rec);
  }
}

void FSTRES7(FrqCall& c) {
  constexpr int t = 7;
  int32_t list1[MAXDOF];
  Sh2Dyn r;
  cplx* A = c.C(0);
  for (int e = 0; e < frequency_group_size(); ++e) {
    const int n = next_frequency_element(c, t, MAXDOF, list1);
    if (!read_shell2_dynamic_recovery(r)) damaged_record(UNIT_RECOVER);
    if (n != r.N) EXSTOP("FSTRES7");
    const int32_t rec = frequency_record(c, t);
    if (rec == 0) continue;
    const bool flip = reversed(r.GSIDE);
    clear_frequency_element(c, A, 6);
    gather_rows(c, n, list1, 6, r.BPT10, 1, 6, A);
    for (int64_t q = 0; q < c.slots(); ++q) {
      cplx V[6];
      shell_point_forces(r.DMID, r.ZOFFS, flip, A + 6 * q, V);
      // With a single recovery point, V goes straight to the items without averaging or rotation.
      shell_frequency_items(V, r.T, flip, c.items(q));
    }
    write_frequency_record(c, rec);
  }
}

}  // namespace zek
