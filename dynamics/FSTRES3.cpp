#include "dynamics/FSTRES3.h"

#include "common/EDIT.h"
#include "common/ELMREC.h"
#include "common/LISTING.h"
#include "common/MATMUL.h"
#include "common/STOP.h"
#include "common/UNITS.h"
#include "dynamics/FRQINIT.h"
#include "dynamics/STRESSF.h"
#include "elements/line/GEN05.h"

namespace zek {

void membrane_frequency_items(const double* AMEM, double THICK, const cplx* EPS, cplx* item) {
  cplx N[3];
  MATVCM(AMEM, EPS, N, 3, 3);
  for (int i = 0; i < 3; ++i) {
    item[5 + i] = N[i];
    // The membrane stress is the same at the three surfaces.
    const cplx s = THICK != 0.0 ? N[i] / THICK : cplx{};
    item[15 + i] = item[18 + i] = item[21 + i] = s;
  }
}

void solid_frequency_items(const double* TSOL, const cplx* SIG, cplx* item) { MATVCM(TSOL, SIG, item + 15, 6, 6); }

bool shear_frequency_items(const double* EDGLU, double THICK, cplx TAU, cplx* item) {
  const cplx q = THICK * TAU;
  cplx e[4] = {{}, {}, {}, q};
  double lu[16], det = 0.0;
  COPYR(EDGLU, lu, 16);
  GAUSSM(lu, e, det, 4, 4, 0, 1);
  const bool ok = det != 0.0;
  item[7] = q;
  for (int k = 0; k < 4; ++k) item[11 + k] = ok ? e[k] : cplx{};
  item[17] = item[20] = item[23] = TAU;
  return ok;
}

namespace {

// The frame of the three types: K quantities at the centre, gathered with
// the coefficients COEF(K, N) that READ takes from the element's recovery
// record (checking its DOF count n), and ITEMS(A(1..K), CRES(., q)) for
// every load case and frequency, false where a result could not be formed.
template <class Read, class Items>
void centre_group(FrqCall& c, int t, int K, int maxn, Read&& read, Items&& items) {
  int32_t list1[MAXDOF];
  cplx* A = c.C(0);
  for (int e = 0; e < frequency_group_size(); ++e) {
    const int n = next_frequency_element(c, t, maxn, list1);
    const double* coef = read(n);
    const int32_t rec = frequency_record(c, t);
    if (rec == 0) continue;
    clear_frequency_element(c, A, K);
    gather_rows(c, n, list1, K, coef, 1, K, A);
    bool ok = true;
    for (int64_t q = 0; q < c.slots(); ++q) ok = items(A + K * q, c.items(q)) && ok;
    // Edge flows that do not balance the panel would pass for results.
    if (!ok) ERRLIN(cat(shear_panel_error(c.REQTAB[REQIX(2, 10 + t, c.IROW)]), " has a singular edge-flow matrix"));
    write_frequency_record(c, rec);
  }
}

}  // namespace

void FSTRES3(FrqCall& c) {
  double b[3 * MAXDOF], am[9], th = 0.0;
  centre_group(
      c, 3, 3, MAXDOF,
      [&](int n) {
        int nr = 0;
        if (!RCD03R(nr, b, am, th)) damaged_record(UNIT_RECOVER);
        if (nr != n) EXSTOP("FSTRES3");
        return b;
      },
      [&](const cplx* A, cplx* item) {
        membrane_frequency_items(am, th, A, item);
        return true;
      });
}

void FSTRES4(FrqCall& c) {
  double s[6 * MAXDOF], ts[36];
  centre_group(
      c, 4, 6, MAXDOF,
      [&](int n) {
        int nr = 0;
        if (!RCD04R(nr, s, ts)) damaged_record(UNIT_RECOVER);
        if (nr != n) EXSTOP("FSTRES4");
        return s;
      },
      [&](const cplx* A, cplx* item) {
        solid_frequency_items(ts, A, item);
        return true;
      });
}

void FSTRES5(FrqCall& c) {
  constexpr int NDOF = 12;
  double sm[NDOF], th = 0.0, lu[16];
  centre_group(
      c, 5, 1, NDOF,
      [&](int n) {
        if (!RCD05R(sm, th, lu)) damaged_record(UNIT_RECOVER);
        if (n != NDOF) EXSTOP("FSTRES5");
        return sm;
      },
      [&](const cplx* A, cplx* item) { return shear_frequency_items(lu, th, *A, item); });
}

}  // namespace zek
