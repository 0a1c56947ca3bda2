/*
 * Integrates a four-node shell element over Gauss points: bilinear in-plane displacements,
 * optionally with four incompatible modes, together with a plate bending field taken from SH4SHP.
 * SH2INT first has SH2SHP lay out the bending coefficients, then calls SH2JAC at each point for
 * the strain matrix and sums stiffness, mass and area. The mode freedoms 25 to 28 are condensed
 * out before the result is turned to grid axes. The condensation factors stay in AINC, so that
 * shell2_point_to_grid can reduce a point's strain matrix in the same way.
 */
#include "elements/shell/SH2INT.h"

#include "common/CONTROL.h"
#include "common/EDIT.h"
#include "common/MATMUL.h"
#include "common/MODEL.h"
#include "common/STOP.h"
#include "elements/shell/SH4STF.h"

namespace zek {

namespace {

constexpr double CXI[4] = {-1, 1, 1, -1}, CETA[4] = {-1, -1, 1, 1};

bool forms_mass(int sol) { return MOD.NINERT > 0 || sol == 2 || sol == 5 || sol == 6 || sol == 8 || sol == 9; }

}  // namespace

// A value other than 3 selects the two-point rule, whose third entries are padding. The tables are
// static, so the returned reference stays valid.
const GaussRule& shell2_gauss_rule(int ngauss) {
  static const GaussRule two{2, {-0.577350269189626, 0.577350269189626, 0.0}, {1.0, 1.0, 0.0}};
  static const GaussRule three{3,
                               {-0.7745966692414831, 0.0, 0.7745966692414831},
                               {0.555555555555556, 0.888888888888889, 0.555555555555556}};
  return ngauss == 3 ? three : two;
}

void SH2SHP(const double* XL, const double* YL, double* BQ4, double* CQ4, double* L2Q, double* SCQ, double* PQ) {
  // The SHELL4 plate on the flat corners, its fields laid out by rows.
  double xe[12], hrot[8 * 24 * 2];
  for (int k = 0; k < 4; ++k) xe[3 * k] = XL[k], xe[3 * k + 1] = YL[k], xe[3 * k + 2] = 0.0;
  SH4SHP(xe, BQ4, CQ4, L2Q, SCQ, hrot);
  // One zero entry of L2Q clears the bending coefficients of the whole element, not just those of
  // that side, so its curvatures become zero.
  for (int k = 0; k < 4; ++k)
    if (L2Q[k] == 0.0) {
      ZEROR(SCQ + 6 * k, 6);
      ZEROR(hrot, 8 * 24 * 2);
    }
  // Each column of PQ holds the eight coefficients of the first field in rows 0 to 7 and those of
  // the second in rows 9 to 16. Rows 8 and 17 and the mode columns 24 to 27 stay zero, so the
  // modes cause no bending.
  ZEROR(PQ, 18 * 28);
  for (int c = 0; c < 24; ++c)
    for (int m = 0; m < 8; ++m) {
      PQ[18 * c + m] = hrot[m + 8 * c];
      PQ[18 * c + 9 + m] = hrot[m + 8 * c + 192];
    }
}

// Evaluates one point (XI, ETA), with NPT choosing the 1-based slot written. IFLAG 3 fills only
// the displacement gradients GXP and GYP; other values fill BPT, and 1 also fills NQ. Arrays an
// IFLAG does not use may be null. Apart from NQ, only nonzero positions are written, so the caller
// clears the slots first.
bool SH2JAC(double XI, double ETA, int NPT, int32_t EID, int IFLAG, int INCOMP, int ETYPE, int SOL, int& NERR,
            const double* XL, const double* YL, double& DETJ, const double* PQ, double* BPT, double* NQ, double* GXP,
            double* GYP) {
  double n[4], nxi[4], neta[4];
  double j11 = 0, j12 = 0, j21 = 0, j22 = 0;
  for (int k = 0; k < 4; ++k) {
    n[k] = 0.25 * (1 + CXI[k] * XI) * (1 + CETA[k] * ETA);
    nxi[k] = 0.25 * CXI[k] * (1 + CETA[k] * ETA);
    neta[k] = 0.25 * CETA[k] * (1 + CXI[k] * XI);
    j11 += nxi[k] * XL[k], j12 += nxi[k] * YL[k];
    j21 += neta[k] * XL[k], j22 += neta[k] * YL[k];
  }
  DETJ = j11 * j22 - j21 * j12;
  // The negated test also catches NaN. On failure the slot is left untouched and DETJ becomes 1.0,
  // so callers must use the return value to tell a bad point from a good one.
  if (!(DETJ > 0.0)) {
    ++NERR;
    input_error({cat(" ERROR : Element No :", fI(EID, 8), " has Jacobian DET =", fPE(DETJ, 11, 3))});
    DETJ = 1.0;
    return false;
  }
  const double det = DETJ;
  // Chain rule with the inverse Jacobian. For a 2 x 1 rectangle j11 = 1, j22 = 0.5 and det = 0.5,
  // so d/dx = d/dxi and d/dy = 2 d/deta.
  auto dx = [&](double fxi, double feta) { return (j22 * fxi - j12 * feta) / det; };
  auto dy = [&](double fxi, double feta) { return (-j21 * fxi + j11 * feta) / det; };
  const bool modes = INCOMP == 1 && ETYPE <= 2;
  // (d/dx, d/dy) of 1 - xi^2 and of 1 - eta^2 through the centre Jacobian
  // over the point's determinant: with the point's own Jacobian a constant
  // stress does work on the modes of a distorted element, which then fails
  // the patch test.  On a parallelogram both are the same.
  double c11 = 0, c12 = 0, c21 = 0, c22 = 0;
  for (int k = 0; k < 4; ++k) {
    c11 += 0.25 * CXI[k] * XL[k], c12 += 0.25 * CXI[k] * YL[k];
    c21 += 0.25 * CETA[k] * XL[k], c22 += 0.25 * CETA[k] * YL[k];
  }
  auto mx = [&](double fxi, double feta) { return (c22 * fxi - c12 * feta) / det; };
  auto my = [&](double fxi, double feta) { return (-c21 * fxi + c11 * feta) / det; };
  const double mode[2][2] = {{mx(-2 * XI, 0.0), my(-2 * XI, 0.0)}, {mx(0.0, -2 * ETA), my(0.0, -2 * ETA)}};

  if (IFLAG == 3) {
    // Both arrays have two rows, d/dx and d/dy, and 28 columns per point. GXP takes the u freedoms
    // and GYP the v freedoms.
    double* gx = GXP + 2 * 28 * (NPT - 1);
    double* gy = GYP + 2 * 28 * (NPT - 1);
    for (int k = 0; k < 4; ++k) {
      const double nx = dx(nxi[k], neta[k]), ny = dy(nxi[k], neta[k]);
      gx[2 * (6 * k)] = nx, gx[2 * (6 * k) + 1] = ny;
      gy[2 * (6 * k + 1)] = nx, gy[2 * (6 * k + 1) + 1] = ny;
    }
    if (modes)
      for (int m = 0; m < 2; ++m) {
        gx[2 * (24 + 2 * m)] = mode[m][0], gx[2 * (24 + 2 * m) + 1] = mode[m][1];
        gy[2 * (25 + 2 * m)] = mode[m][0], gy[2 * (25 + 2 * m) + 1] = mode[m][1];
      }
    return true;
  }
  double* b = BPT + 6 * 28 * (NPT - 1);
  for (int k = 0; k < 4; ++k) {
    const double nx = dx(nxi[k], neta[k]), ny = dy(nxi[k], neta[k]);
    const int u = 6 * k, v = u + 1;
    b[6 * u + 0] = nx, b[6 * u + 2] = ny;
    b[6 * v + 1] = ny, b[6 * v + 2] = nx;
    // The deflection and the first two rotations of the node feed the curvature rows. The sixth
    // freedom, column u + 5, is never written, so rotation about the normal gets no stiffness
    // here.
    for (int j = u + 2; j <= u + 4; ++j) {
      double dxi[2], deta[2];
      for (int r = 0; r < 2; ++r) {
        const double* h = PQ + 18 * j + 9 * r;
        // Derivatives of a polynomial with terms 1, xi, eta, xi^2, xi eta, eta^2, xi^2 eta, xi
        // eta^2; the constant h[0] drops out.
        dxi[r] = h[1] + 2 * XI * h[3] + ETA * h[4] + 2 * XI * ETA * h[6] + ETA * ETA * h[7];
        deta[r] = h[2] + XI * h[4] + 2 * ETA * h[5] + XI * XI * h[6] + 2 * XI * ETA * h[7];
      }
      b[6 * j + 3] = dx(dxi[0], deta[0]);
      b[6 * j + 4] = dy(dxi[1], deta[1]);
      b[6 * j + 5] = dy(dxi[0], deta[0]) + dx(dxi[1], deta[1]);
    }
  }
  if (modes)
    for (int m = 0; m < 2; ++m) {
      const int cu = 24 + 2 * m, cv = cu + 1;
      b[6 * cu + 0] = mode[m][0], b[6 * cu + 2] = mode[m][1];
      b[6 * cv + 1] = mode[m][1], b[6 * cv + 2] = mode[m][0];
    }
  if (IFLAG == 1) {
    ZEROR(NQ, 3 * 24);
    for (int k = 0; k < 4; ++k)
      for (int d = 0; d < 3; ++d) NQ[3 * (6 * k + d) + d] = n[k];
  }
  return true;
}

// Needs XL, YL, DSEC, TNOD and TMAS set in w. KE and ME are always cleared, then filled only as
// the solution type asks; with SOL 0 the loop still checks the Jacobians and sums the area.
void SH2INT(int32_t EID, double T, double RHO, double NSM, double& AREA, int& NERR, int INCOMP, int NGAUSS, int ETYPE,
            ShellWork& w, Sh2Work& s) {
  const int sol = CTL.SOL;
  const bool mass = forms_mass(sol);
  const bool modes = INCOMP == 1 && ETYPE <= 2;
  const int nc = modes ? 28 : 24;
  SH2SHP(w.XL, w.YL, s.BQ4, s.CQ4, s.L2Q, s.SCQ, s.PQ);
  ZEROR(s.KQ, 28 * 28);
  ZEROR(s.MQ, 24 * 24);
  ZEROR(s.BPT, 6 * 28 * 18);
  ZEROR(s.AINC, 27 * 4);
  ZEROR(w.KE, 24 * 24);
  ZEROR(w.ME, 24 * 24);
  AREA = 0.0;
  const GaussRule& g = shell2_gauss_rule(NGAUSS);
  const double mpa = (RHO * T + NSM) / CTL.GRAV;
  double wk[28];
  for (int i = 0; i < g.n; ++i)
    for (int j = 0; j < g.n; ++j) {
      // Points are numbered with xi running fastest, from 1 to 4 or 1 to 9.
      const int npt = i * g.n + j + 1;
      double detj = 0.0;
      const bool ok = SH2JAC(g.x[j], g.x[i], npt, EID, 1, INCOMP, ETYPE, sol, NERR, w.XL, w.YL, detj, s.PQ, s.BPT,
                             s.NQ, nullptr, nullptr);
      // A failed point still adds its weight to AREA, with detj at 1.0, but gives no stiffness or
      // mass.
      const double wt = g.w[j] * g.w[i] * detj;
      AREA += wt;
      if (!ok) continue;
      if (sol > 0) BTDB(w.DSEC, s.bpt(npt), s.KQ, wk, wt, 6, 6, 28, 6, nc);
      if (mass)
        for (int c = 0; c < 24; ++c)
          for (int r = 0; r < 24; ++r) s.MQ[24 * c + r] += wt * mpa * DOTP(s.NQ + 3 * r, s.NQ + 3 * c, 3);
    }
  const bool condense = modes && sol > 0 && T > 0.0;
  if (condense)
    for (int m = 0; m < 4; ++m) {
      // Going down from the last freedom, each step needs only the leading p rows and columns.
      // Column m of AINC keeps the p factors of its pivot. A zero pivot gives zero factors, which
      // avoids the division and leaves the rest of KQ unchanged.
      const int p = 27 - m;  // 0-based DOF 28, 27, 26, 25
      const double kpp = s.KQ[28 * p + p];
      double* f = s.AINC + 27 * m;
      for (int r = 0; r < p; ++r) f[r] = kpp != 0.0 ? s.KQ[28 * p + r] / kpp : 0.0;
      for (int c = 0; c < p; ++c)
        for (int r = 0; r < p; ++r) s.KQ[28 * c + r] -= f[r] * s.KQ[28 * c + p];
    }
  if (sol > 0) TRMAT2(s.KQ, w.TNOD, w.KE, wk, 28, 24, 24);
  if (mass) TRMAT2(s.MQ, w.TMAS, w.ME, wk, 24, 24, 24);
  if (sol == 6 || sol == 8 || sol == 9) {
    double detj;
    // Slot 10 lies beyond the nine points of the largest rule, so the centre matrix overwrites no
    // integration point. It is cleared first and stays zero if the Jacobian fails there.
    double* b = s.bpt(10);
    ZEROR(b, 6 * 28);
    SH2JAC(0.0, 0.0, 10, EID, 2, INCOMP, ETYPE, sol, NERR, w.XL, w.YL, detj, s.PQ, s.BPT, s.NQ, nullptr, nullptr);
    shell2_point_to_grid(b, s.AINC, w.TNOD, condense);
  }
}

// Reduces a 6 x 28 strain matrix in place to the 24 grid freedoms. The modes are substituted in
// the order used for KQ, since the factors for freedom 27 assume that 28 is already gone. Pass
// condense as false when AINC was not formed.
void shell2_point_to_grid(double* b, const double* AINC, const double* TNOD, bool condense) {
  if (condense)
    for (int m = 0; m < 4; ++m) {
      const int p = 27 - m;
      for (int c = 0; c < p; ++c)
        for (int r = 0; r < 6; ++r) b[6 * c + r] -= AINC[27 * m + c] * b[6 * p + r];
    }
  double t[6 * 24];
  TRMAT1(b, TNOD, t, 6, 6, 6, 24);
  // The turned matrix fills the first 24 columns; clearing all 28 leaves no stale mode strains
  // behind.
  ZEROR(b, 6 * 28);
  COPYR(t, b, 6 * 24);
}

}  // namespace zek
