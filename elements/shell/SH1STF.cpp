/*
 * Builds the stiffness, mass and strain-recovery matrices of a flat shell element from triangles:
 * one for three grids, four around a centre node for four. SH1AXES fixes axes and corner
 * coordinates, SH1TRI turns them into one triangle's matrices and adds these to the 30-freedom
 * arrays, and SH1DRL removes the centre. BI, CI and RSUB hold only the latest triangle, so SH1TRI
 * must follow the SH1AXES call of the same ISUB. KSH and MSH are added to and not cleared here, so
 * the caller zeroes them for each element.
 */
#include "elements/shell/SH1STF.h"

#include <algorithm>
#include <cmath>

#include "common/CONTROL.h"
#include "common/EDIT.h"
#include "common/MATMUL.h"
#include "common/MODEL.h"
#include "common/STOP.h"
#include "elements/shell/SH2STF.h"
#include "elements/shell/TR3STF.h"

namespace zek {

namespace {

// Element freedom (0-based) of triangle freedom i of triangle isub.
int element_dof(int nn, int isub, int i) {
  if (nn == 3) return i;
  if (i >= 12) return 24 + (i - 12);
  // The modulo closes the ring of corners: triangle 4 with i = 6 gives (18 + 6) % 24 = 0, the
  // first freedom of corner 1.
  return (6 * (isub - 1) + i) % 24;
}

// A positive NINERT asks for mass whatever the solution type, even with SOL 0.
bool forms_mass(int sol) { return MOD.NINERT > 0 || sol == 2 || sol == 5 || sol == 6 || sol == 8 || sol == 9; }
bool forms_recovery(int sol) { return sol == 1 || sol == 3 || sol == 5 || sol == 6 || sol == 7 || sol == 8 || sol == 9; }

void set_axes(ShellWork& w, const double* e1, const double* e2, const double* e3) {
  COPYR(e1, w.E1, 3);
  COPYR(e2, w.E2, 3);
  COPYR(e3, w.E3, 3);
  // Stored by columns, so row i of EAXES is axis i and the matrix takes basic components to
  // element ones; EAXEST goes the other way.
  for (int j = 0; j < 3; ++j) w.EAXES[3 * j] = e1[j], w.EAXES[3 * j + 1] = e2[j], w.EAXES[3 * j + 2] = e3[j];
  COPYR(w.EAXES, w.EAXEST, 9);
  TRANSQ(w.EAXEST, 3, 3);
}

// Adds a small stabilising stiffness, then eliminates the centre freedoms one at a time by Gauss
// steps on KSH, applying the same steps to the recovery rows. Indices of K are 1-based. NERR rises
// at most once per call, however many pivots fail.
void condense_centre(int ETYPE, int32_t EID, int& NERR, Sh1Work& s) {
  auto K = [&s](int i, int j) -> double& { return s.KSH[30 * (j - 1) + (i - 1)]; };
  const bool membrane = ETYPE == 2;
  const int r1 = membrane ? 25 : 28, r2 = membrane ? 26 : 29;
  const double dr = 0.5 * (K(r1, r1) + K(r2, r2));
  double kd = 0.0;
  if (membrane)
    kd = std::fabs(0.1 * dr);
  else if (K(30, 30) < 1.0e-4 * dr)
    kd = 1.0e-4 * dr;
  const int pat = membrane ? 3 : 6;
  const int pd[5] = {pat, pat + 6, pat + 12, pat + 18, pat + 24};
  // The weights sum to zero, so equal values at all five nodes meet no resistance. Where nothing
  // else acts on these freedoms the term leaves no trace: the centre pivot is 16 kd, the coupling
  // -4 kd, and a corner keeps kd - (4 kd)(4 kd) / (16 kd) = 0.
  const double pv[5] = {1, 1, 1, 1, -4};
  for (int j = 0; j < 5; ++j)
    for (int i = 0; i < 5; ++i) K(pd[i], pd[j]) += kd * pv[i] * pv[j];

  // The lists run downwards because each step updates only rows and columns below its pivot; in
  // ascending order the centre freedoms still to be eliminated would be missed.
  static const int shell[] = {30, 29, 28, 27, 26, 25}, memb[] = {27, 26, 25}, plate[] = {30, 29, 28, 27};
  const int* list = ETYPE == 2 ? memb : ETYPE == 3 ? plate : shell;
  const int nlist = ETYPE == 2 ? 3 : ETYPE == 3 ? 4 : 6;
  // A pivot is measured against its own freedom's diagonal before the
  // condensation, so that thin sections (bending far below membrane) pass.
  double diag[31];
  for (int i = 1; i <= 30; ++i) diag[i] = K(i, i);
  bool reported = false;
  for (int l = 0; l < nlist; ++l) {
    const int p = list[l];
    const double kpp = K(p, p);
    // Both tests are negated so that a NaN also counts as a failed pivot and never reaches the
    // division.
    if (!(diag[p] > 0.0) || !(kpp > 1.0e-12 * diag[p])) {
      // Nothing holds the centre in this direction: the element cannot be
      // formed (its section lacks the stiffness the freedom needs).
      if (!reported) {
        ++NERR;
        input_error({cat(" ERROR : SHELL1 element No :", fI(EID, 8), " has no stiffness at its centre (zero pivot)")});
        reported = true;
      }
      continue;
    }
    for (int i = 1; i < p; ++i) {
      const double f = K(i, p) / kpp;
      if (f == 0.0) continue;
      for (int c = 1; c < p; ++c) K(i, c) -= f * K(p, c);
      // The strains follow the substitution u_p = -sum(f_i u_i), so column i takes -f times column
      // p. Only the six recovery rows are updated.
      for (int t = 1; t <= 4; ++t) {
        double* bg = s.bgen(t);
        for (int r = 0; r < 6; ++r) bg[12 * (i - 1) + r] -= f * bg[12 * (p - 1) + r];
      }
    }
  }
}

// Replaces a positive 1-based grid number by the side of the plane through c on which the grid
// lies: -1 against e3, 0 along it or in the plane. Zero and negative values pass through, so
// repeated calls for one element do no harm.
void side_grid(const double* X, const double* Y, const double* Z, const double* c, const double* e3, int32_t& gside) {
  if (gside <= 0) return;
  const int64_t g = gside - 1;
  const double d[3] = {X[g] - c[0], Y[g] - c[1], Z[g] - c[2]};
  gside = DOTP(d, e3, 3) < 0.0 ? -1 : 0;
}

}  // namespace

void SH1AXES(const double* X, const double* Y, const double* Z, const double* TG, int32_t& GSIDE, int ISUB, int NN,
             int32_t EID, double& AREA, ShellWork& w, Sh1Work& s) {
  double P[12] = {};
  for (int k = 0; k < NN; ++k) {
    const int64_t g = w.IX[k] - 1;
    P[3 * k] = X[g], P[3 * k + 1] = Y[g], P[3 * k + 2] = Z[g];
  }
  if (ISUB == 0) {
    double e1[3], e2[3], e3[3];
    midside_axes(P, s.CEN, e1, e2, e3);
    set_axes(w, e1, e2, e3);
    COPYR(s.CEN, w.ECEN, 3);
    shell_grid_blocks(TG, NN, w);
    side_grid(X, Y, Z, s.CEN, w.E3, GSIDE);
    return;
  }
  const double *pa, *pb, *pc;
  if (NN == 3) {
    pa = P, pb = P + 3, pc = P + 6;
  } else {
    // ISUB % 4 makes triangle 4 run from corner 4 back to corner 1. CEN and the element axes must
    // already be set by the ISUB = 0 call.
    pa = P + 3 * (ISUB - 1), pb = P + 3 * (ISUB % 4), pc = s.CEN;
  }
  double v1[3], d[3], v2[3], v3[3];
  for (int i = 0; i < 3; ++i) v1[i] = pb[i] - pa[i], d[i] = pc[i] - pa[i];
  int keep = 0;
  CROSS(v1, d, v3, keep);
  CROSS(v3, v1, v2, keep);
  const double l1 = VNORM(v1, 3, 1);
  const bool plane = VNORM(v3, 3, 1) > 0.0 && VNORM(v2, 3, 1) > 0.0 && l1 > 0.0;
  // With coincident or collinear corners no normal exists. Identity axes and zero coordinates
  // stand in, which makes DET zero and leads to the error below.
  if (!plane) {
    const double id[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    COPYR(id, v1, 3), COPYR(id + 3, v2, 3), COPYR(id + 6, v3, 3);
  }
  COPYR(v1, s.V1, 3), COPYR(v2, s.V2, 3), COPYR(v3, s.V3, 3);
  s.XT[0] = 0.0, s.YT[0] = 0.0;
  s.XT[1] = plane ? l1 : 0.0, s.YT[1] = 0.0;
  s.XT[2] = plane ? DOTP(d, v1, 3) : 0.0, s.YT[2] = plane ? DOTP(d, v2, 3) : 0.0;
  const double *x = s.XT, *y = s.YT;
  w.BI[0] = y[1] - y[2], w.BI[1] = y[2] - y[0], w.BI[2] = y[0] - y[1];
  w.CI[0] = x[2] - x[1], w.CI[1] = x[0] - x[2], w.CI[2] = x[1] - x[0];
  double& det = s.DETS[ISUB - 1];
  // BI[2] is zero because the first edge lies on the local x axis, so this is edge length times
  // height. For a unit square each triangle has length 1 and height 0.5: DET = 0.5, area 0.25.
  det = w.BI[1] * w.CI[2] - w.BI[2] * w.CI[1];
  if (!(det > 0.0)) {
    input_error({cat(" ERROR : Element No :", fI(EID, 8), ", triangle :", fI(ISUB, 8)),
                 cat("         has Jacobian DET =", fPE(det, 11, 3))});
    det = 1.0;
  }
  AREA += det / 2.0;
  if (NN == 3) {
    set_axes(w, v1, v2, v3);
    for (int i = 0; i < 3; ++i) s.CEN[i] = (P[i] + P[3 + i] + P[6 + i]) / 3.0;
    COPYR(s.CEN, w.ECEN, 3);
    shell_grid_blocks(TG, NN, w);
    const double id[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    COPYR(id, s.RSUB, 9);
    side_grid(X, Y, Z, s.CEN, w.E3, GSIDE);
  } else {
    // The triangles of a warped element lie in different planes, so each needs its own rotation to
    // the common element axes.
    const double* v[3] = {v1, v2, v3};
    const double* e[3] = {w.E1, w.E2, w.E3};
    for (int p = 0; p < 3; ++p)
      for (int q = 0; q < 3; ++q) s.RSUB[3 * p + q] = DOTP(v[q], e[p], 3);
  }
  shell_tensor_transforms(v1, v2, v3, s.TSIG + 36 * (ISUB - 1), s.TEPS + 36 * (ISUB - 1));
}

// Adds one triangle to KSH and MSH through the freedom map df, and overwrites its own BGEN block.
// DSEC for this ISUB must be ready when SOL is not zero.
void SH1TRI(double T, double RHO, double NSM, int NN, int ISUB, const ShellWork& w, Sh1Work& s) {
  const int sol = CTL.SOL;
  const double det = s.DETS[ISUB - 1];
  int df[18];
  for (int i = 0; i < 18; ++i) df[i] = element_dof(NN, ISUB, i);
  if (sol != 0) {
    double hr[12 * 18], g[12 * 18], d12[144];
    tria_plate_fields(w.BI, w.CI, det, hr, g);
    tria_section_integral(s.DSEC + 36 * (ISUB - 1), det, d12);
    // Generalised strains on element-axis components: each triplet of a
    // node's translations or rotations turned by RSUB.
    double bt[12 * 18];
    for (int f = 0; f < 18; f += 3)
      for (int p = 0; p < 3; ++p)
        for (int r = 0; r < 12; ++r) {
          double v = 0.0;
          for (int q = 0; q < 3; ++q) v += g[12 * (f + q) + r] * s.RSUB[3 * p + q];
          bt[12 * (f + p) + r] = v;
        }
    double kt[18 * 18] = {}, wk[12];
    BTDB(d12, bt, kt, wk, 1.0, 12, 12, 18, 12, 18);
    for (int j = 0; j < 18; ++j)
      for (int i = 0; i < 18; ++i) s.KSH[30 * df[j] + df[i]] += kt[18 * j + i];
    double* bg = s.bgen(ISUB);
    ZEROR(bg, 12 * 30);
    for (int j = 0; j < 18; ++j) COPYR(bt + 12 * j, bg + 12 * df[j], 12);
  }
  if (forms_mass(sol)) {
    // Consistent mass of a linear triangle. The 3 x 3 block sums to 3 * 2 + 6 * 1 = 12 m0, which
    // is (RHO T + NSM) * area / GRAV since the area is DET / 2. Only translations receive mass,
    // and no RSUB is applied because MSH is in basic axes.
    const double m0 = (RHO * T + NSM) * det / (24.0 * CTL.GRAV);
    for (int a = 0; a < 3; ++a)
      for (int b = 0; b < 3; ++b)
        for (int c = 0; c < 3; ++c) s.MSH[30 * df[6 * b + c] + df[6 * a + c]] += a == b ? 2.0 * m0 : m0;
  }
  if (sol != 0 && forms_recovery(sol)) {
    // The centroid: rows 1-6 become ex, ey, gxy, kx, ky, kxy.
    double* bg = s.bgen(ISUB);
    for (int j = 0; j < 18; ++j) {
      double* c = bg + 12 * df[j];
      for (int r = 0; r < 3; ++r) c[r] /= det;
      // Each curvature has three coefficients, and at the centroid both linear terms weigh 1/3.
      // The reduction is in place and must run upwards: r = 0 reads c[3] to c[5] before r = 1 and
      // r = 2 overwrite c[4] and c[5].
      for (int r = 0; r < 3; ++r) c[3 + r] = (c[3 + 3 * r] + (c[4 + 3 * r] + c[5 + 3 * r]) / 3.0) / det;
    }
  }
}

void SH1DRL(int ETYPE, int32_t EID, int& NERR, Sh1Work& s) {
  auto M = [&s](int i, int j) -> double& { return s.MSH[30 * (j - 1) + (i - 1)]; };
  // An input check forms no stiffness, only the mass that inertia loads ask for.
  if (CTL.SOL != 0) condense_centre(ETYPE, EID, NERR, s);
  if (forms_mass(CTL.SOL))
    for (int c = 27; c >= 25; --c) {
      // The centre is tied to the mean of the corners. For c = 27 the corner freedoms are 3, 9, 15
      // and 21, each with 0.25; the 16 corner pairs then take mcc / 16 each, so the total mass is
      // kept.
      double t[30] = {};
      for (int k : {c - 24, c - 18, c - 12, c - 6}) t[k - 1] = 0.25;
      const double mcc = M(c, c);
      for (int j = 1; j < c; ++j)
        for (int i = 1; i < c; ++i) M(i, j) += M(i, c) * t[j - 1] + M(c, j) * t[i - 1] + mcc * t[i - 1] * t[j - 1];
    }
}

}  // namespace zek
