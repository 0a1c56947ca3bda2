/*
 * Sets up the flat frame of a three- or four-grid shell and what is expressed in it, all in the
 * caller's work area. SH2AXES reads the grid numbers in w.IX, leaves three grids to TR3AXES, and
 * for four derives the centre, axes, grid blocks and corner coordinates itself. After either
 * branch the tensor transformations and the side test read E1 to E3 and ECEN from the work area.
 * SH2STF is a later step that forwards the triangle to TR3STF.
 */
#include "elements/shell/SH2STF.h"

#include <cmath>

#include "common/MATMUL.h"
#include "elements/shell/TR3STF.h"

namespace zek {

namespace {

void basic_axes(double* e1, double* e2, double* e3) {
  const double id[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  COPYR(id, e1, 3);
  COPYR(id + 3, e2, 3);
  COPYR(id + 6, e3, 3);
}

}  // namespace

bool midside_axes(const double* P, double* C, double* e1, double* e2, double* e3) {
  double a[3], b[3];
  for (int i = 0; i < 3; ++i) {
    C[i] = 0.25 * (P[i] + P[3 + i] + P[6 + i] + P[9 + i]);
    a[i] = 0.5 * (P[3 + i] + P[6 + i]) - 0.5 * (P[9 + i] + P[i]);   // m23 - m41
    b[i] = 0.5 * (P[6 + i] + P[9 + i]) - 0.5 * (P[i] + P[3 + i]);   // m34 - m12
  }
  int keep = 0;
  CROSS(a, b, e3, keep);
  const double la = std::sqrt(DOTP(a, a, 3)), lb = std::sqrt(DOTP(b, b, 3));
  // The length of a x b is la lb times the sine of their angle, so the limit does not depend on
  // element size. The negated test also turns away zero lengths (0 > 0 is false) and NaN.
  if (!(VNORM(e3, 3, 0) > 1e-13 * la * lb)) {
    basic_axes(e1, e2, e3);
    return false;
  }
  CROSS(e3, a, e2, keep);
  COPYR(a, e1, 3);
  VNORM(e1, 3, 1);
  VNORM(e2, 3, 1);
  VNORM(e3, 3, 1);
  return true;
}

// The two matrices are inverse transposes of each other, so TRAN6 serves both: reversed cosines
// and a transpose for TSIG, direct cosines for TEPS.
void shell_tensor_transforms(const double* v1, const double* v2, const double* v3, double* TSIG, double* TEPS) {
  TRAN6(TSIG, v1[0], v2[0], v3[0], v1[1], v2[1], v3[1], v1[2], v2[2], v3[2]);
  TRANSQ(TSIG, 6, 6);
  TRAN6(TEPS, v1[0], v1[1], v1[2], v2[0], v2[1], v2[2], v3[0], v3[1], v3[2]);
}

void shell_grid_blocks(const double* TG, int nn, ShellWork& w) {
  for (int k = 0; k < nn; ++k) {
    const double* tg = TG + 9 * (w.IX[k] - 1);
    double* tn = w.TNOD + 18 * k;
    MATMUL(w.EAXES, tg, tn, 3, 3, 3, 3, 3, 3);
    COPYR(tn, tn + 9, 9);
    COPYR(tg, w.TMAS + 18 * k, 9);
    COPYR(tg, w.TMAS + 18 * k + 9, 9);
  }
}

void SH2AXES(const double* X, const double* Y, const double* Z, const double* TG, int32_t& GSIDE, int NN,
             ShellWork& w, double* TEPS) {
  if (NN == 3) {
    TR3AXES(X, Y, Z, TG, w);
  } else {
    double p[12];
    for (int k = 0; k < 4; ++k) {
      const int64_t g = w.IX[k] - 1;
      p[3 * k] = X[g], p[3 * k + 1] = Y[g], p[3 * k + 2] = Z[g];
    }
    const bool plane = midside_axes(p, w.ECEN, w.E1, w.E2, w.E3);
    for (int j = 0; j < 3; ++j) w.EAXES[3 * j] = w.E1[j], w.EAXES[3 * j + 1] = w.E2[j], w.EAXES[3 * j + 2] = w.E3[j];
    COPYR(w.EAXES, w.EAXEST, 9);
    TRANSQ(w.EAXEST, 3, 3);
    shell_grid_blocks(TG, 4, w);
    for (int k = 0; k < 4; ++k) {
      const double d[3] = {p[3 * k] - w.ECEN[0], p[3 * k + 1] - w.ECEN[1], p[3 * k + 2] - w.ECEN[2]};
      // No plane: every corner at the centre, so that the Jacobian check
      // rejects the element.
      w.XL[k] = plane ? DOTP(d, w.E1, 3) : 0.0;
      w.YL[k] = plane ? DOTP(d, w.E2, 3) : 0.0;
    }
  }
  double tsig[36];
  shell_tensor_transforms(w.E1, w.E2, w.E3, tsig, TEPS);
  COPYR(tsig, w.TSIG, 36);
  // Needs ECEN and E3 from above; a grid lying exactly in the plane gives 0.
  if (GSIDE > 0) {
    const int64_t g = GSIDE - 1;
    const double d[3] = {X[g] - w.ECEN[0], Y[g] - w.ECEN[1], Z[g] - w.ECEN[2]};
    GSIDE = DOTP(d, w.E3, 3) < 0.0 ? -1 : 0;
  }
}

void SH2STF(int32_t EID, double T, double RHO, double NSM, double& AREA, int& NERR, ShellWork& w) {
  // Must precede the call, so that the triangle is formed with zero thermal resultants.
  ZEROR(w.NT, 6);
  TR3STF(EID, T, RHO, NSM, AREA, NERR, w);
}

}  // namespace zek
