/*
 * Forms the stiffness, mass, thermal load and strain recovery matrices of a flat four-grid shell.
 * SH4SHP runs first and turns the corners into side coefficients and rotation polynomials; SH4JAC
 * then evaluates strains from them at one point. SH4STF sums four Gauss points into K28, MB and
 * the load, evaluates five more points for recovery only, condenses the mode columns, and last
 * carries the results to the real corners and grid components. That order matters, because the
 * condensation multipliers come from the completed stiffness and must reach the strains before
 * columns 25-28 are cleared.
 */
#include "elements/shell/SH4STF.h"

#include <cmath>

#include "common/CONTROL.h"
#include "common/EDIT.h"
#include "common/MATMUL.h"
#include "common/MODEL.h"
#include "common/STOP.h"

namespace zek {

namespace {

// 1/sqrt(3), the two-point Gauss abscissa, whose weights are 1.
constexpr double G = 0.577350269189626;
constexpr double CXI[4] = {-1, 1, 1, -1}, CETA[4] = {-1, -1, 1, 1};
// Recovery points of slots 10-14: the centre, then the side middles.
constexpr double RXI[5] = {0, 0, 1, 0, -1}, RETA[5] = {0, -1, 0, 1, 0};

// The eight-node serendipity functions on (1, xi, eta, xi^2, xi eta,
// eta^2, xi^2 eta, xi eta^2): corners G1-G4, then the middles of sides 1-4.
constexpr double QS[8][8] = {
    {-0.25, 0, 0, 0.25, 0.25, 0.25, -0.25, -0.25}, {-0.25, 0, 0, 0.25, -0.25, 0.25, -0.25, 0.25},
    {-0.25, 0, 0, 0.25, 0.25, 0.25, 0.25, 0.25},   {-0.25, 0, 0, 0.25, -0.25, 0.25, 0.25, -0.25},
    {0.5, 0, -0.5, -0.5, 0, 0, 0.5, 0},            {0.5, 0.5, 0, 0, 0, -0.5, 0, -0.5},
    {0.5, 0, 0.5, -0.5, 0, 0, -0.5, 0},            {0.5, -0.5, 0, 0, 0, -0.5, 0, 0.5}};

inline double& hrot(double* h, int m, int col, int r) { return h[m + 8 * col + 192 * r]; }  // 0-based

bool in(int s, std::initializer_list<int> l) {
  for (int v : l)
    if (v == s) return true;
  return false;
}

// The Jacobian entries of the bilinear map at (xi, eta).
void jacobian(const double* xe, double xi, double eta, double& j11, double& j12, double& j21, double& j22) {
  j11 = j12 = j21 = j22 = 0.0;
  for (int k = 0; k < 4; ++k) {
    const double nxi = 0.25 * CXI[k] * (1 + CETA[k] * eta), neta = 0.25 * CETA[k] * (1 + CXI[k] * xi);
    j11 += nxi * xe[3 * k], j12 += nxi * xe[3 * k + 1];
    j21 += neta * xe[3 * k], j22 += neta * xe[3 * k + 1];
  }
}

}  // namespace

// Side k runs from corner k to the next one, and its length must not be zero because l divides
// each coefficient. For a side of length 2 along x, b = 0, c = 2 and l = 4 give 0.75, 0, -0.25, 0,
// -0.5, 0: beta x at the middle is 0.75 (w1 - w2) - 0.25 (ry1 + ry2), and beta y is minus the mean
// of the two rx.
void SH4SHP(const double* XE, double* BS, double* CS, double* LS2, double* SIDE, double* HROT) {
  for (int k = 0; k < 4; ++k) {
    const int n = (k + 1) % 4;
    BS[k] = XE[3 * k + 1] - XE[3 * n + 1];
    CS[k] = XE[3 * n] - XE[3 * k];
    LS2[k] = BS[k] * BS[k] + CS[k] * CS[k];
    const double b = BS[k], c = CS[k], l = LS2[k];
    double* sd = SIDE + 6 * k;
    sd[0] = 1.5 * c / l;
    sd[1] = -0.75 * b * c / l;
    sd[2] = (0.5 * b * b - 0.25 * c * c) / l;
    sd[3] = -1.5 * b / l;
    sd[4] = (0.25 * b * b - 0.5 * c * c) / l;
    sd[5] = 0.75 * b * c / l;
  }
  ZEROR(HROT, 8 * 24 * 2);
  for (int n = 0; n < 4; ++n) {
    // Corner n starts side a and ends side b (corner 1: sides 1 and 4). Its deflection therefore
    // enters the two sides with opposite signs, its rotations with the same sign.
    const int a = n, b = (n + 3) % 4, c = 6 * n;
    const double *qa = QS[4 + a], *qb = QS[4 + b], *qn = QS[n];
    const double *sa = SIDE + 6 * a, *sb = SIDE + 6 * b;
    for (int m = 0; m < 8; ++m) {
      hrot(HROT, m, c + 2, 0) = sa[0] * qa[m] - sb[0] * qb[m];
      hrot(HROT, m, c + 3, 0) = sa[1] * qa[m] + sb[1] * qb[m];
      hrot(HROT, m, c + 4, 0) = sa[2] * qa[m] + sb[2] * qb[m] + qn[m];
      hrot(HROT, m, c + 2, 1) = sa[3] * qa[m] - sb[3] * qb[m];
      hrot(HROT, m, c + 3, 1) = sa[4] * qa[m] + sb[4] * qb[m] - qn[m];
      hrot(HROT, m, c + 4, 1) = sa[5] * qa[m] + sb[5] * qb[m];
    }
  }
}

bool SH4JAC(double XI, double ETA, int32_t EID, int MODE, int IMODE, int ETYPE, int& ERRLINE, double& XPT,
            double& YPT, const double* XE, double& DETJ, const double* HROT, double* DB, double* NN, double* GU,
            double* GV) {
  double n[4], nxi[4], neta[4];
  XPT = YPT = 0.0;
  for (int k = 0; k < 4; ++k) {
    n[k] = 0.25 * (1 + CXI[k] * XI) * (1 + CETA[k] * ETA);
    nxi[k] = 0.25 * CXI[k] * (1 + CETA[k] * ETA);
    neta[k] = 0.25 * CETA[k] * (1 + CXI[k] * XI);
    XPT += n[k] * XE[3 * k], YPT += n[k] * XE[3 * k + 1];
  }
  double j11, j12, j21, j22;
  jacobian(XE, XI, ETA, j11, j12, j21, j22);
  DETJ = j11 * j22 - j21 * j12;
  // Written as a negation so that a NaN determinant is rejected too.
  if (!(DETJ > 0.0)) {
    ++ERRLINE;
    input_error({cat(" ERROR : CSHELL4 element No :", fI(EID, 8), " has Jacobian DET =", fPE(DETJ, 11, 3))});
    DETJ = 1.0;
    return false;
  }
  const double det = DETJ;
  auto dx = [&](double fxi, double feta) { return (j22 * fxi - j12 * feta) / det; };
  auto dy = [&](double fxi, double feta) { return (-j21 * fxi + j11 * feta) / det; };
  // Mode gradients: the centre Jacobian over the point's determinant.
  const bool modes = IMODE == 1 && (ETYPE == 1 || ETYPE == 2);
  double p[2][2] = {};  // (P,x, P,y) of mode 1 and mode 2
  if (modes) {
    double c11, c12, c21, c22;
    // The integration weight DETJ cancels the division by det, which leaves constant centre terms
    // times -2 xi or -2 eta. At the Gauss points these are +1.155 and -1.155 and sum to zero.
    jacobian(XE, 0.0, 0.0, c11, c12, c21, c22);
    const double f[2][2] = {{-2 * XI, 0.0}, {0.0, -2 * ETA}};
    for (int m = 0; m < 2; ++m) {
      p[m][0] = (c22 * f[m][0] - c12 * f[m][1]) / det;
      p[m][1] = (-c21 * f[m][0] + c11 * f[m][1]) / det;
    }
  }
  // This branch touches neither HROT, DB nor NN, so the last two may be null here; in the other
  // branch GU and GV may be.
  if (MODE == 2) {
    ZEROR(GU, 2 * 28);
    ZEROR(GV, 2 * 28);
    for (int k = 0; k < 4; ++k) {
      const double nx = dx(nxi[k], neta[k]), ny = dy(nxi[k], neta[k]);
      GU[2 * (6 * k) + 0] = nx, GU[2 * (6 * k) + 1] = ny;
      GV[2 * (6 * k + 1) + 0] = nx, GV[2 * (6 * k + 1) + 1] = ny;
    }
    if (modes)
      for (int m = 0; m < 2; ++m) {
        GU[2 * (24 + 2 * m) + 0] = p[m][0], GU[2 * (24 + 2 * m) + 1] = p[m][1];
        GV[2 * (25 + 2 * m) + 0] = p[m][0], GV[2 * (25 + 2 * m) + 1] = p[m][1];
      }
    return true;
  }
  ZEROR(DB, 6 * 28);
  ZEROR(NN, 3 * 24);
  for (int k = 0; k < 4; ++k) {
    const double nx = dx(nxi[k], neta[k]), ny = dy(nxi[k], neta[k]);
    const int u = 6 * k, v = u + 1;
    DB[6 * u + 0] = nx, DB[6 * u + 2] = ny;
    DB[6 * v + 1] = ny, DB[6 * v + 2] = nx;
    for (int d = 0; d < 3; ++d) NN[3 * (u + d) + d] = n[k];
    // Only w and the two in-plane rotations bend the plate. Column u + 5, the rotation about the
    // normal, stays zero and so gets no stiffness.
    for (int j = u + 2; j <= u + 4; ++j) {
      double dxi[2], deta[2];
      for (int r = 0; r < 2; ++r) {
        const double* h = HROT + 8 * j + 192 * r;
        // Derivatives of the eight monomials of HROT; the constant term h[0] drops out.
        dxi[r] = h[1] + 2 * XI * h[3] + ETA * h[4] + 2 * XI * ETA * h[6] + ETA * ETA * h[7];
        deta[r] = h[2] + XI * h[4] + 2 * ETA * h[5] + XI * XI * h[6] + 2 * XI * ETA * h[7];
      }
      DB[6 * j + 3] = dx(dxi[0], deta[0]);
      DB[6 * j + 4] = dy(dxi[1], deta[1]);
      DB[6 * j + 5] = dy(dxi[0], deta[0]) + dx(dxi[1], deta[1]);
    }
  }
  if (modes)
    for (int m = 0; m < 2; ++m) {
      const int cu = 24 + 2 * m, cv = cu + 1;
      DB[6 * cu + 0] = p[m][0], DB[6 * cu + 2] = p[m][1];
      DB[6 * cv + 1] = p[m][1], DB[6 * cv + 2] = p[m][0];
    }
  return true;
}

void SH4STF(int32_t EID, double T, double RHO, double NSM, double& AREA, int& ERRLINE, int IMODE, int NGP, int ETYPE,
            ShellWork& w, const QuadWork& q, Sh4Work& s) {
  (void)NGP;  // the generator passes 2, the only rule formed
  const int sol = CTL.SOL;
  ZEROR(s.K28, 28 * 28);
  ZEROR(s.MB, 576);
  ZEROR(s.DB, 6 * 28 * 14);
  ZEROR(s.FAC, 27 * 4);
  ZEROR(s.DJ, 9);
  ZEROR(s.XP, 18);
  ZEROR(w.KE, 576);
  ZEROR(w.ME, 576);
  ZEROR(w.PT, 24);
  AREA = 0.0;
  // Leaves cleared matrices and a zero area, which a caller can test for.
  if (!q.OK) return;
  SH4SHP(w.XE, s.BS, s.CS, s.LS2, s.SIDE, s.HROT);
  const bool modes = IMODE == 1 && (ETYPE == 1 || ETYPE == 2);
  const int ncol = modes ? 28 : 24;
  const bool mass = MOD.NINERT > 0 || in(sol, {2, 5, 6, 8, 9});
  const double mpa = (RHO * T + NSM) / CTL.GRAV;
  double pt[24] = {}, wk[28];
  for (int ipt = 0; ipt < 4; ++ipt) {
    const int ix = ipt % 2, iy = ipt / 2;
    const double xi = ix ? G : -G, eta = iy ? G : -G;
    double* db = s.db(ipt + 1);
    double detj = 0.0;
    // A rejected point adds nothing, but the loop goes on so that the remaining points are checked
    // and counted as well.
    if (!SH4JAC(xi, eta, EID, 1, IMODE, ETYPE, ERRLINE, s.XP[2 * ipt], s.XP[2 * ipt + 1], w.XE, detj, s.HROT, db,
                s.NN, nullptr, nullptr))
      continue;
    const double dv = detj;  // weights 1.0
    AREA += dv;
    s.DJ[ix + 3 * iy] = detj;
    if (sol > 0) {
      BTDB(w.DSEC, db, s.K28, wk, dv, 6, 6, 28, 6, ncol);
      // The mode columns are left out of the load, since a uniform NT does no work on them.
      for (int r = 0; r < 24; ++r) pt[r] += dv * DOTP(db + 6 * r, w.NT, 6);
    }
    if (mass)
      for (int c = 0; c < 24; ++c)
        for (int r = 0; r < 24; ++r)
          s.MB[24 * c + r] += mpa * dv * DOTP(s.NN + 3 * r, s.NN + 3 * c, 3);
  }
  // These points carry no weight in the sums; a bad determinant here still raises ERRLINE.
  for (int k = 0; k < 5; ++k) {
    double x, y, detj;
    SH4JAC(RXI[k], RETA[k], EID, 1, IMODE, ETYPE, ERRLINE, x, y, w.XE, detj, s.HROT, s.db(10 + k), s.NN, nullptr,
           nullptr);
  }
  // Condensation of the modes, DOFs 28, 27, 26, 25 in turn, on the
  // stiffness and on the strains of every slot.
  if (modes && sol > 0 && T > 0.0) {
    // Each pass takes its multipliers from the matrix already reduced by the pass before, so the
    // strains must be reduced in the same order, 28 down to 25. With kpp = 4 and coupling terms of
    // 2, fac is 0.5 and the stiffness entry falls by 0.5 x 2 = 1.
    for (int m = 0; m < 4; ++m) {
      const int p = 27 - m;  // 0-based
      const double kpp = s.K28[28 * p + p];
      double* fac = s.FAC + 27 * m;
      // A mode without stiffness gets zero multipliers and is simply dropped instead of dividing
      // by zero.
      for (int r = 0; r < p; ++r) fac[r] = kpp != 0.0 ? s.K28[28 * p + r] / kpp : 0.0;
      for (int k = 0; k < p; ++k)
        for (int r = 0; r < p; ++r) s.K28[28 * k + r] -= fac[r] * s.K28[28 * k + p];
      for (int slot : {1, 2, 3, 4, 10, 11, 12, 13, 14}) {
        double* db = s.db(slot);
        for (int r = 0; r < p; ++r)
          for (int i = 0; i < 6; ++i) db[6 * r + i] -= fac[r] * db[6 * p + i];
      }
    }
  }
  if (sol > 0) {
    static thread_local double kf[576];
    // The buffer is static and the product is added into it, so it must be cleared on each call.
    ZEROR(kf, 576);
    BTDB(s.K28, q.WARPT, kf, wk, 1.0, 28, 24, 24, 24, 24);
    TRMAT2(kf, w.TNOD, w.KE, wk, 24, 24, 24);
    MATVEC(q.WARP, pt, w.PT, 24, 24);
  }
  // For the other solution types the slots stay in flat element components.
  if (in(sol, {1, 3, 5, 6, 7, 8, 9}))
    for (int slot : {1, 2, 3, 4, 10, 11, 12, 13, 14}) {
      double* db = s.db(slot);
      double t1[6 * 24];
      // The scratch t1 is needed because db is both source and target.
      MATMUL(db, q.WARPT, t1, 6, 24, 6, 6, 24, 24);
      TRMAT1(t1, w.TNOD, db, 6, 6, 6, 24);
      for (int i = 6 * 24; i < 6 * 28; ++i) db[i] = 0.0;
    }
  // The mass skips the warping matrix and is turned by TMAS alone.
  if (mass) TRMAT2(s.MB, w.TMAS, w.ME, wk, 24, 24, 24);
}

}  // namespace zek
