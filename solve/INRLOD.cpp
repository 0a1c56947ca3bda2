/*
 * Turns accelerations of the whole model into element loads: the mass of each record, in basic
 * components, times the acceleration at its grids, added to the vector and the sums of each load
 * case. INRLOD makes one pass for translation and one for rotation, and skips a pass whose count
 * is zero. In both, massb must fill MB first, because accel, rotat and apply work on its matrix
 * and DOF map.
 */
#include "solve/INRLOD.h"

#include <algorithm>
#include <cmath>

#include "common/EDIT.h"
#include "common/ELMREC.h"
#include "common/GETCRD.h"
#include "common/MATMUL.h"
#include "common/STOP.h"

namespace zek {

namespace {

// One element record's mass, in basic components.
struct MassBuf {
  int32_t dofmap[2 * MAXDOF];
  double pk[MAXDOF * (MAXDOF + 1) / 2];
  double m[MAXDOF * MAXDOF];
  double mb[MAXDOF * MAXDOF];
  double blk[9 * (MAXDOF / 3)];
  double wk[MAXDOF];
  double acc[MAXDOF];
  double fi[MAXDOF];
};
// Shared scratch space: each massb call replaces the record before.
MassBuf MB;

const double UNIT3[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};

// MB = B' M B: the displacement-system mass of record r turned into basic
// components, B holding the basic-to-displacement matrix of each grid.
int massb(SLDWRK& w, int64_t r) {
  const int n = element_dof_count(r);
  // The transformation works on groups of three DOFs, so the count must divide by 3; this is
  // tested before the record is read.
  if (n % 3 != 0 || !read_mass_record(r, n, MB.pk, MB.dofmap)) EXSTOP("SLOAD");
  check_dof_map(w, MB.dofmap, n);
  unpack_symmetric(MB.pk, n, MB.m, MAXDOF);
  for (int j = 0; j < n; j += 3) {
    const int c = MB.dofmap[2 * j + 1];
    // The first component of a group decides for all three: 1 or 4 starts a triple that turns with
    // the grid, and anything else keeps its components through the unit matrix.
    const double* b = c == 1 || c == 4 ? w.tg(MB.dofmap[2 * j]) : UNIT3;
    std::copy(b, b + 9, MB.blk + 3 * j);
  }
  TRMAT2(MB.m, MB.blk, MB.mb, MB.wk, MAXDOF, MAXDOF, n);
  return n;
}

// FI = MB * acc, with its sums of kind `kind`, into case k.
void apply(SLDWRK& w, int n, int64_t k, int kind) {
  for (int i = 0; i < n; ++i) {
    double s = 0.0;
    for (int m = 0; m < n; ++m) s += MB.mb[i + MAXDOF * m] * MB.acc[m];
    MB.fi[i] = s;
  }
  for (int i = 0; i < n; ++i) {
    const int64_t g = MB.dofmap[2 * i];
    add_to_sums(w, MB.dofmap[2 * i + 1], k, kind, MB.fi[i], w.X[g - 1], w.Y[g - 1], w.Z[g - 1]);
  }
  scatter_element_vector(w, MB.fi, MB.dofmap, n, k);
}

// Every grid translates with the acceleration of the case.
void accel(SLDWRK& w, int n) {
  for (int64_t k = 1; k <= w.NIDS; ++k) {
    const double a[3] = {w.lmult(1, k, 3), w.lmult(2, k, 3), w.lmult(3, k, 3)};
    if (a[0] == 0.0 && a[1] == 0.0 && a[2] == 0.0) continue;
    for (int m = 0; m < n; ++m) {
      const int c = MB.dofmap[2 * m + 1];
      // Rotational DOFs get no acceleration, but apply still gives them the moments that the mass
      // matrix couples to the translations.
      MB.acc[m] = c <= 3 ? a[c - 1] : 0.0;
    }
    apply(w, n, k, 3);
  }
}

// Centrifugal and tangential accelerations of a rotation about the axis
// from grid N1 to grid N2.
void rotat(SLDWRK& w, int n) {
  for (int64_t k = 1; k <= w.NIDS; ++k) {
    const int32_t lab[2] = {field_integer(w.lmult(1, k, 4)), field_integer(w.lmult(2, k, 4))};
    if (lab[0] == 0 || lab[1] == 0) continue;
    int64_t ax[2];
    sload_two_grids(w, lab, ax, " for rotational axis definition.");
    if (ax[0] == 0 || ax[1] == 0) continue;
    const int64_t g1 = ax[0], g2 = ax[1];
    const double A[3] = {w.X[g2 - 1] - w.X[g1 - 1], w.Y[g2 - 1] - w.Y[g1 - 1], w.Z[g2 - 1] - w.Z[g1 - 1]};
    double len = std::sqrt(A[0] * A[0] + A[1] * A[1] + A[2] * A[2]);
    if (len == 0.0) {
      input_error({" ERROR : Rotational axis is defined by two coincident nodes.",
             cat("         Node :", fI(lab[0], 8), " and node :", fI(lab[1], 8))});
      // With a zero axis the cross products and rho are zero too, so a length of 1 gives zero
      // acceleration instead of 0 / 0.
      len = 1.0;
    }
    const double om = w.lmult(3, k, 4), al = w.lmult(4, k, 4);
    for (int m = 0; m < n; ++m) {
      const int c = MB.dofmap[2 * m + 1];
      MB.acc[m] = 0.0;
      if (c > 3) continue;
      const int64_t g = MB.dofmap[2 * m];
      const double R[3] = {w.X[g - 1] - w.X[g1 - 1], w.Y[g - 1] - w.Y[g1 - 1], w.Z[g - 1] - w.Z[g1 - 1]};
      double B[3], C2[3];
      int nrm = 0;
      CROSS(A, R, B, nrm);
      // B is tangential with length len * rho, and C2 points away from the axis. For A = (0, 0, 2)
      // and R = (3, 0, 0), B is (0, 6, 0), rho is 3 and C2 is (12, 0, 0), which gives 3 om^2 in x
      // and -3 al in y.
      CROSS(B, A, C2, nrm);
      double nb = std::sqrt(B[0] * B[0] + B[1] * B[1] + B[2] * B[2]);
      double nc = std::sqrt(C2[0] * C2[0] + C2[1] * C2[1] + C2[2] * C2[2]);
      const double rho = nb / len;
      // A grid on the axis has zero B and C2; the divisor 1 makes its acceleration zero.
      if (nb == 0.0) nb = 1.0;
      if (nc == 0.0) nc = 1.0;
      MB.acc[m] = rho * om * om * C2[c - 1] / nc - rho * al * B[c - 1] / nb;
    }
    apply(w, n, k, 4);
  }
}

}  // namespace

void INRLOD(SLDWRK& w) {
  for (int pass = 1; pass <= 2; ++pass) {
    if ((pass == 1 ? w.NACC : w.NROT) == 0) continue;
    for (int64_t row = 1; row <= w.NTOT; ++row) {
      const int64_t r1 = w.ielem(row, 5), r2 = w.ielem(row, 6);
      if (r1 < 1) continue;  // an element without records
      for (int64_t r = r1; r <= r2; ++r) {
        const int n = massb(w, r);
        if (pass == 1)
          accel(w, n);
        else
          rotat(w, n);
      }
    }
  }
}

}  // namespace zek
