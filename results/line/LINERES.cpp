/*
 * Turns the twelve end forces F of a line element into stresses, listing rows, universal-file and
 * post-file records and the internal load of a buckling run. The functions are independent of each
 * other and keep nothing between calls; what they share is the layout of F, with end A in F[0..5]
 * and end B in F[6..11]. Both ends act on the element, so end-A values change sign where a section
 * value is wanted.
 */
#include "results/line/LINERES.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "common/EDIT.h"
#include "common/LISTING.h"
#include "common/MATMUL.h"
#include "common/RESREC.h"
#include "common/UFILE.h"
#include "common/UNITS.h"
#include "results/line/STROUT.h"

namespace zek {

namespace {

constexpr double BIG = 9999999.99;

// The separator after an element's rows, or the headings on a new page.
void separator(const NRTab& tab) {
  if (!tab.count()) LSTLIN(" ");
}

}  // namespace

void linePointStresses(const double* F, double A, double I1, double I2, const double* pts, double* sig) {
  std::fill(sig, sig + 8, 0.0);
  if (A != 0.0)
    for (int p = 0; p < 4; ++p) sig[p] = -F[0] / A, sig[4 + p] = F[6] / A;
  // Under constant bending F[11] = -F[5], so the opposite signs give equal stresses at both ends:
  // y = 2, F[5] = 100, I1 = 50 adds 4 at A, and F[11] = -100 adds 4 at B.
  for (int p = 0; p < 4; ++p) {
    const double y = pts[2 * p], z = pts[2 * p + 1];
    if (I1 != 0.0) sig[p] += y * F[5] / I1, sig[4 + p] -= y * F[11] / I1;
    if (I2 != 0.0) sig[p] -= z * F[4] / I2, sig[4 + p] += z * F[10] / I2;
  }
}

void lineForceRows(const NRTab& tab, int32_t eid, const double* F, bool expo) {
  static const char* const label[4] = {"For-A", "For-B", "Mom-A", "Mom-B"};
  static const int at[4] = {0, 6, 3, 9};
  for (int r = 0; r < 4; ++r) {
    const double* v = F + at[r];
    const double total = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    // No component exceeds the total in size, so testing the total covers the whole row.
    const bool e = expo || total > BIG;
    // count() stands first so that it runs for row 0 too; the identifier is repeated when it
    // reports a new page.
    const bool id = tab.count() || r == 0;
    std::string l = id ? cat(fX(7), fI(eid, 8), fX(2), label[r]) : cat(fX(17), label[r]);
    for (int k = 0; k < 3; ++k) l += value_text(v[k], e);
    LSTLIN(l + value_text(total, e));
  }
  separator(tab);
}

void lineStressRows(const NRTab& tab, int32_t eid, const double* sig, bool expo, const char* marks) {
  for (int r = 0; r < 2; ++r) {
    const double* s = sig + 4 * r;
    bool e = expo;
    for (int k = 0; k < 4; ++k) e = e || std::abs(s[k]) > BIG;
    const bool id = tab.count() || r == 0;
    const char* end = r == 0 ? "A" : "B";
    std::string l = id ? cat(fX(7), fI(eid, 8), fX(4), end) : cat(fX(19), end);
    for (int k = 0; k < 4; ++k) l += value_text(s[k], e);
    if (marks) l += cat(fX(2), std::string(1, marks[r]));
    LSTLIN(l);
  }
  separator(tab);
}

void lineUfRecord(int32_t eid, const double* F, double A, double As1, double As2, const double* T6) {
  const double V[6] = {A != 0.0 ? F[6] / A : 0.0, 0.0, 0.0, As1 != 0.0 ? F[7] / As1 : 0.0, 0.0,
                       As2 != 0.0 ? F[8] / As2 : 0.0};
  double Y[6];
  MATVEC(T6, V, Y, 6, 6);
  TXTWR(UNIT_UF, cat(fI(eid, 10), fI(1, 10), fI(2, 10), fI(6, 10)));
  std::string l;
  // V holds xx, yy, zz, xy, yz, xz, while the record takes xx, xy, yy, xz, yz, zz.
  for (int k : {0, 3, 1, 5, 4, 2}) l += fPE(Y[k], 13, 5);
  TXTWR(UNIT_UF, l);
  TXTWR(UNIT_UF, l);
}

void lineElsRow(int32_t eid, const double* F, double A, double pe, int nv) {
  // Mean of the two section forces: F[0] = -90 and F[6] = 110 give N = 100.
  const double N = (F[6] - F[0]) / 2.0, sig = A != 0.0 ? N / A : 0.0;
  double V[ELSCOL] = {};
  V[0] = V[18] = V[19] = V[20] = sig;
  V[3] = A;
  V[4] = pe;
  V[5] = V[6] = V[7] = N;
  V[8] = F[9];
  V[9] = -F[5], V[10] = F[11];
  V[11] = -F[1], V[12] = F[7];
  V[13] = F[4], V[14] = -F[10];
  V[15] = -F[2], V[16] = F[8];
  ELSROW(eid, SHAPE_BAR, V, std::min(nv, ELSCOL));
}

void lineBucklingLoad(const double* F) {
  double f[12];
  for (int k = 0; k < 12; ++k) f[k] = -F[k];
  write_internal_load(f, 12);
}

}  // namespace zek
