// Frequency results of the rod and the scalar elements: ROD (FSTRES1),
// ELAS2 (FSTRES10), DAMP2 (FSTRES12) and VISC (FSTRES13).  The rod and the
// spring give real multiples of the complex displacements, the dampers
// i w times them: damping forces in phase with the velocity.
#include "common/ELMREC.h"
#include "common/STOP.h"
#include "common/UNITS.h"
#include "dynamics/STRESSF.h"

namespace zek {

namespace {

constexpr int ROD = 1, ELAS2 = 10, DAMP2 = 12, VISC = 13;

// ROD and VISC: RFOR(2, 12), rows axial force and torque at the second
// end; the rod's stress P / area in items 12..14 and 19..21.
void axial_group(FrqCall& c, int t, const double* omega) {
  double rfor[24], area = 0.0;
  auto read = [&](int n) {
    const bool ok = t == ROD ? read_rod_dynamic_recovery(rfor, area) : read_visc_dynamic_recovery(rfor);
    if (!ok) damaged_record(UNIT_RECOVER);
    if (n != 12) EXSTOP(frequency_type_row(t)->label);
    return rfor;
  };
  auto items = [&](const cplx* a, cplx* v) {
    for (int j = 6; j <= 8; ++j) v[j - 1] = a[0];
    for (int j = 9; j <= 11; ++j) v[j - 1] = a[1];
    if (t == ROD && area > 0.0)
      for (int j : {12, 13, 14, 19, 20, 21}) v[j - 1] = a[0] / area;
  };
  recovery_matrix_group(c, t, 12, 2, read, items, omega);
}

// The element force of a spring or damper in items 6..11.
void scalar_force(const cplx* a, cplx* v) {
  for (int j = 6; j <= 11; ++j) v[j - 1] = a[0];
}

}  // namespace

void FSTRES1(FrqCall& c) { axial_group(c, ROD, nullptr); }

void FSTRES13(FrqCall& c) {
  circular_frequencies(c.R(1));
  axial_group(c, VISC, c.R(1));
}

void FSTRES10(FrqCall& c) {
  static SprRcv r;
  double k[144];
  // Column C1 of the spring matrix: the elastic force at the first connection.
  auto read = [&](int n) {
    if (!read_spring_recovery(r)) damaged_record(UNIT_RECOVER);
    if (r.N != n) EXSTOP("FSTRES10");
    const int c1 = bounded_index(r.C1, 1, 6, "FSTRES10");
    unpack_symmetric(r.P, n, k, n);
    return k + n * (c1 - 1);
  };
  recovery_matrix_group(c, ELAS2, 12, 1, read, scalar_force);
}

void FSTRES12(FrqCall& c) {
  double* omega = c.R(1);
  circular_frequencies(omega);
  double b[144];
  auto read = [&](int n) {
    int nb = 0;
    int32_t c1 = 0;
    if (!read_damper_dynamic_recovery(nb, b, c1)) damaged_record(UNIT_RECOVER);
    if (nb != n) EXSTOP("FSTRES12");
    return b + n * (bounded_index(c1, 1, 6, "FSTRES12") - 1);
  };
  recovery_matrix_group(c, DAMP2, 12, 1, read, scalar_force, omega);
}

}  // namespace zek
