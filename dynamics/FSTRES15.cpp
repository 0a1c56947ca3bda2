#include "dynamics/FSTRES15.h"

#include "common/ELMREC.h"
#include "common/SHLREC.h"
#include "common/STOP.h"
#include "common/UNITS.h"
#include "dynamics/STRESSF.h"
#include "results/shell/STRES15.h"

namespace zek {

void layered_frequency_items(const double* DSH, int K, double T, double ZOFFS, double R, const cplx* E, cplx* item) {
  cplx X[8], V[8];
  shellMidSurface(E, ZOFFS, K, X);
  shellSectionForces(DSH, K, X, V);
  for (int i = 0; i < 6; ++i) item[5 + i] = V[i];
  if (K == 8) item[11] = V[6], item[12] = V[7];
  // Bottom, middle, top: items 22, 19, 16.
  for (int s = 0; s < 3; ++s) shellSurfaceStress(V, T, R, (s - 1) * 0.5 * T, item + 21 - 3 * s);
}

namespace {

// The centre recovery of one element: BSH(K, N), DSH(K, K), T, ZOFFS, R.
struct LayeredCentre {
  double B[8 * MAXDOF] = {}, D[64] = {};
  double T = 0.0, ZOFFS = 0.0, R = 1.0;
};

// The six-component (K = 6) and eight-component (K = 8, QUAD4) procedure
// of type t, whose elements have NDOF DOFs; READ takes the next record.
template <class Read>
void layered_group(FrqCall& c, int t, int K, int NDOF, const char* module, Read&& read) {
  int32_t list1[MAXDOF];
  LayeredCentre r;
  cplx* A = c.C(0);
  for (int e = 0; e < frequency_group_size(); ++e) {
    const int n = next_frequency_element(c, t, NDOF, list1);
    if (!read(r)) damaged_record(UNIT_RECOVER);
    if (n != NDOF) EXSTOP(module);
    const int32_t rec = frequency_record(c, t);
    if (rec == 0) continue;
    clear_frequency_element(c, A, K);
    gather_rows(c, n, list1, K, r.B, 1, K, A);
    for (int64_t q = 0; q < c.slots(); ++q) layered_frequency_items(r.D, K, r.T, r.ZOFFS, r.R, A + K * q, c.items(q));
    write_frequency_record(c, rec);
  }
}

bool read_tria_centre(LayeredCentre& r) { return read_tria_dynamic_recovery(r.B, r.D, r.T, r.ZOFFS, r.R); }

}  // namespace

void FSTRES15(FrqCall& c) { layered_group(c, 15, 6, 18, "FSTRES15", read_tria_centre); }

void FSTRES16(FrqCall& c) {
  layered_group(c, 16, 8, 24, "FSTRES16", [](LayeredCentre& r) { return RCD16R(r.B, r.D, r.T, r.ZOFFS, r.R); });
}

void FSTRES17(FrqCall& c) { layered_group(c, 17, 6, 18, "FSTRES17", read_tria_centre); }

void FSTRES18(FrqCall& c) {
  layered_group(c, 18, 6, 24, "FSTRES18", [](LayeredCentre& r) { return RCD18R(r.B, r.D, r.T, r.ZOFFS, r.R); });
}

}  // namespace zek
