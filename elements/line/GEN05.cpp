/*
 * Generates the records of one group of shear panels. A panel is cut into four triangles that join
 * each edge to the centre, which gives three DOF at each corner and three at the centre.
 * formShearPanel adds up the triangles, removes the centre, adds rods along the edges where asked
 * and turns the result to the grid systems; GEN05 reads the cards, calls it for each panel and
 * passes the matrices to ELMSET. ShrWork carries axes and partial results between the steps, so
 * their order is fixed: panel axes, then triangles, then SHRTRN, which overwrites some of them.
 */
#include "elements/line/GEN05.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "common/CARDS.h"
#include "common/CONTROL.h"
#include "common/CORTRA.h"
#include "common/EDIT.h"
#include "common/GETCRD.h"
#include "common/LISTING.h"
#include "common/MASSCG.h"
#include "common/MATMUL.h"
#include "common/MODEL.h"
#include "common/PROPREC.h"
#include "common/REQUEST.h"
#include "common/STOP.h"
#include "common/UFILE.h"
#include "common/UNITS.h"
#include "deck/CRDTAB.h"

namespace zek {

namespace {

constexpr int KPSH = property_card(5), KCSH = element_card(5);  // card type codes
constexpr int PSWDS = 7;                           // PSHEAR table words per card

// Corners (a, b) of edge k = 1..4, 0-based.
constexpr int EA[4] = {0, 1, 2, 3}, EB[4] = {1, 2, 3, 0};

double& at15(double* a, int i, int j) { return a[15 * (j - 1) + (i - 1)]; }
double& at3(double* a, int i, int j) { return a[3 * (j - 1) + (i - 1)]; }

// Panel DOF (1-based) of triangle DOF i = 1..9 of sub-triangle k.
int trimap(int k, int i) {
  // Nodes 0 and 1 of the triangle are the ends of edge k, node 2 is the centre. For k = 2 and i =
  // 4, n = 1 and c = 1 give 3 * EB[1] + 1 = 7, the first DOF of the third corner; i = 9 gives 15.
  const int n = (i - 1) / 3, c = (i - 1) % 3 + 1;
  if (n == 0) return 3 * EA[k - 1] + c;
  if (n == 1) return 3 * EB[k - 1] + c;
  return 12 + c;
}

// c = a x b, not normalised.
void cross(const double* a, const double* b, double* c) {
  int plain = 0;
  CROSS(a, b, c, plain);
}

// Divides v by its length; a zero vector stays as it is.
void unit(double* v) { VNORM(v, 3, 1); }

void corner(const ShrWork& w, const double* x, const double* y, const double* z, int i, double* p) {
  const int64_t n = w.NOD[i] - 1;
  p[0] = x[n], p[1] = y[n], p[2] = z[n];
}

}  // namespace

std::string shear_panel_error(int32_t eid) { return cat(" ERROR : SHEAR element No :", fI(eid, 8)); }

// Mode 0 sets what the whole panel shares: edge midpoints and centre in REF, panel axes in TP, and
// the grid transformations. Modes 1 to 4 use REF and TP to set up one triangle, leaving XY and R
// for SHRTRI and four words in Q, so mode 0 must have run for the same panel. They also add to
// asum, which the caller starts at zero.
void SHRAXES(ShrWork& w, const double* x, const double* y, const double* z, const double* t, int mode,
             double& asum) {
  double P[4][3];
  for (int i = 0; i < 4; ++i) corner(w, x, y, z, i, P[i]);
  double* C = w.REF + 12;
  if (mode == 0) {
    for (int c = 0; c < 3; ++c) {
      for (int k = 0; k < 4; ++k) w.REF[3 * k + c] = 0.5 * (P[EA[k]][c] + P[EB[k]][c]);
      C[c] = 0.25 * (P[0][c] + P[1][c] + P[2][c] + P[3][c]);
    }
    double xp[3], yp[3], zp[3];
    // The first axis runs from the middle of edge 4 to that of edge 2, the second from edge 1 to
    // edge 3. For the square (0,0), (1,0), (1,1), (0,1) they are (1, 0, 0) and (0, 1, 0). The
    // second cross product below makes yp perpendicular to xp on a skewed panel.
    for (int c = 0; c < 3; ++c) {
      xp[c] = w.REF[3 + c] - w.REF[9 + c];
      yp[c] = w.REF[6 + c] - w.REF[c];
    }
    cross(xp, yp, zp);
    cross(zp, xp, yp);
    unit(xp), unit(yp), unit(zp);
    // The axes are the rows of TP, so TP times a vector gives its panel components.
    for (int j = 1; j <= 3; ++j) {
      at3(w.TP, 1, j) = xp[j - 1];
      at3(w.TP, 2, j) = yp[j - 1];
      at3(w.TP, 3, j) = zp[j - 1];
    }
    for (int i = 0; i < 4; ++i) {
      const double* ti = t + 9 * (w.NOD[i] - 1);
      COPYR(ti, w.TGRID + 9 * i, 9);
      MATMUL(w.TP, ti, w.TG + 9 * i, 3, 3, 3, 3, 3, 3);
    }
    const double* T = w.TP;
    TRAN6(w.T6, T[0], T[1], T[2], T[3], T[4], T[5], T[6], T[7], T[8]);
    TRANSQ(w.T6, 6, 6);
    return;
  }
  const int k = mode, a = EA[k - 1], b = EB[k - 1];
  double xk[3], wv[3], yk[3], zk[3];
  for (int c = 0; c < 3; ++c) {
    // wv points from corner a to the centre, so yk, formed from it below, points to the centre's
    // side of the edge. The third point in XY then has a positive second coordinate unless the
    // triangle has no area.
    xk[c] = P[b][c] - P[a][c];
    wv[c] = C[c] - P[a][c];
  }
  const double L = std::sqrt(DOTP(xk, xk, 3));
  cross(xk, wv, zk);
  cross(zk, xk, yk);
  unit(xk), unit(yk), unit(zk);
  w.XY[0] = w.XY[1] = 0.0;
  w.XY[2] = L, w.XY[3] = 0.0;
  w.XY[4] = DOTP(wv, xk, 3);
  w.XY[5] = DOTP(wv, yk, 3);
  const double* ax[3] = {xk, yk, zk};
  for (int i = 1; i <= 3; ++i)
    for (int j = 1; j <= 3; ++j)
      at3(w.R, i, j) = ax[i - 1][0] * w.TP[j - 1] + ax[i - 1][1] * w.TP[j + 2] + ax[i - 1][2] * w.TP[j + 5];
  double d[3];
  for (int c = 0; c < 3; ++c) d[c] = C[c] - w.REF[3 * (k - 1) + c];
  const double dl = std::sqrt(DOTP(d, d, 3));
  double dh[3] = {d[0], d[1], d[2]};
  if (dl != 0.0)
    for (double& v : dh) v /= dl;
  double h;
  // h is the distance of the centre from the edge line, found from the angle for edges 1 and 3 and
  // from the component along yk for the others.
  if (k == 1 || k == 3) {
    const double c = DOTP(dh, xk, 3);
    h = dl * std::sqrt(std::max(0.0, 1.0 - c * c));  // rounding must not leave a negative root
  } else {
    h = dl * DOTP(dh, yk, 3);
  }
  // On the unit square edge 1 has L = 1 and h = 0.5, so its four words are -1, 0, -0.5 and 0.25;
  // edge 2 gives 0, 1, 0.5 and 0.25.
  const double ak = 0.5 * L * h, s = (k == 1 || k == 3) ? -1.0 : 1.0;
  double* q = w.Q + 4 * (k - 1);
  q[0] = s * L * at3(w.R, 1, 1);
  q[1] = s * L * at3(w.R, 1, 2);
  q[2] = s * L * h;
  q[3] = ak;
  asum += ak;
}

// Forms the shear stiffness KT of one triangle from the coordinates in XY and returns false when
// the Jacobian is not positive. w.DET then keeps the true value for the message while the
// computation goes on with 1. When iflag is 0 only the area and the check are done, and BT and KT
// are left as they were.
bool SHRTRI(ShrWork& w, double g, double& area, double thick, int iflag) {
  static constexpr double DXI[3] = {-1, 1, 0}, DETA[3] = {-1, 0, 1};
  double xxi = 0, yxi = 0, xeta = 0, yeta = 0;
  for (int n = 0; n < 3; ++n) {
    xxi += DXI[n] * w.XY[2 * n];
    yxi += DXI[n] * w.XY[2 * n + 1];
    xeta += DETA[n] * w.XY[2 * n];
    yeta += DETA[n] * w.XY[2 * n + 1];
  }
  double det = xxi * yeta - xeta * yxi;
  w.DET = det;
  const bool ok = det > 0.0;
  if (!ok) det = 1.0;
  area = 0.5 * det;
  if (iflag != 0) {
    double b[9];
    for (int n = 0; n < 3; ++n) {
      // Slopes of the shape functions; the shear strain row takes dN/dy for the first displacement
      // and dN/dx for the second. For the points (0,0), (1,0), (0.5,0.5) det is 0.5 and the centre
      // has dx = 0 and dy = 1 / 0.5 = 2.
      const double dx = (yeta * DXI[n] - yxi * DETA[n]) / det;
      const double dy = (-xeta * DXI[n] + xxi * DETA[n]) / det;
      b[3 * n] = dy;
      b[3 * n + 1] = dx;
      b[3 * n + 2] = 0.0;
    }
    double r3[27];
    for (int m = 0; m < 3; ++m) COPYR(w.R, r3 + 9 * m, 9);
    TRMAT1(b, r3, w.BT, 1, 1, 1, 9);
    // Only one strain counts, so the stiffness is the rank-one product G A t BT' BT.
    const double f = g * area * thick;
    for (int j = 0; j < 9; ++j)
      for (int i = 0; i < 9; ++i) w.KT[9 * j + i] = f * w.BT[i] * w.BT[j];
  }
  return ok;
}

void SHRTRN(ShrWork& w, const double* x, const double* y, const double* z, double e, double thick, int f13,
            int f24) {
  // From here TP has the axes as columns, and the corners replace the midpoints in REF. Triangle
  // modes of SHRAXES may not follow until mode 0 has run again. The centre in words 12 to 14 is
  // not touched.
  TRANSQ(w.TP, 3, 3);
  const double* C = w.REF + 12;
  double origin[3];
  COPYR(C, origin, 3);
  double* p = w.REF;  // corners in panel axes, over the midpoints
  for (int i = 0; i < 4; ++i) {
    corner(w, x, y, z, i, p + 3 * i);
    CORTRA(origin, w.TP, p + 3 * i, 5);
  }
  auto gap = [p](int a, int b, int c, int d) {  // |(p_c + p_d)/2 - (p_a + p_b)/2|
    double v[3];
    for (int k = 0; k < 3; ++k) v[k] = 0.5 * (p[3 * c + k] + p[3 * d + k]) - 0.5 * (p[3 * a + k] + p[3 * b + k]);
    return std::sqrt(DOTP(v, v, 3));
  };
  ZEROR(w.AREA, 4);
  for (int k = 0; k < 4; ++k) w.FLAG[k] = 0;
  // Each rod gets one sixth of the thickness times the distance between the two opposite
  // midpoints: thickness 0.6 and distance 1 give 0.1 for both edges.
  if (f13 != 0) {
    w.AREA[0] = w.AREA[2] = thick * gap(0, 1, 2, 3) / 6.0;
    w.FLAG[0] = w.FLAG[2] = 1;
  }
  if (f24 != 0) {
    w.AREA[1] = w.AREA[3] = thick * gap(3, 0, 1, 2) / 6.0;
    w.FLAG[1] = w.FLAG[3] = 1;
  }
  ZEROR(w.ROD, 24);
  for (int k = 0; k < 4; ++k) {
    if (w.FLAG[k] == 0) continue;
    const int a = EA[k], b = EB[k];
    double d[3];
    for (int c = 0; c < 3; ++c) d[c] = p[3 * a + c] - p[3 * b + c];
    const double l2 = DOTP(d, d, 3), l = std::sqrt(l2);
    if (l2 == 0.0) continue;  // coincident corners: reported by the Jacobian check
    double beta[6];
    // beta turns the six end displacements into the axial strain. For an edge along one axis with
    // l = 2, E = 1000 and area 0.1, beta is 0.5 in size, f = 200 and each stiffness term 200 *
    // 0.25 = 50, which is E A / l.
    for (int c = 0; c < 3; ++c) {
      beta[c] = d[c] / l2;
      beta[3 + c] = -d[c] / l2;
    }
    const int dof[6] = {3 * a + 1, 3 * a + 2, 3 * a + 3, 3 * b + 1, 3 * b + 2, 3 * b + 3};
    const double f = e * l * w.AREA[k];
    for (int j = 0; j < 6; ++j)
      for (int i = 0; i < 6; ++i) at15(w.KP, dof[i], dof[j]) += f * beta[i] * beta[j];
    double tg[18], eb[6];
    COPYR(w.TG + 9 * a, tg, 9);
    COPYR(w.TG + 9 * b, tg + 9, 9);
    for (int c = 0; c < 6; ++c) eb[c] = e * beta[c];
    TRMAT1(eb, tg, w.ROD + 6 * k, 1, 1, 1, 6);
  }
}

// Returns the SHR_ flags of the checks that failed, or zero. Faults are also listed and counted
// when g is given; without it the flags are the only sign. The work goes on after a fault, so one
// call can find several. Results go to p, while AREA, ROD, Q and T6 stay in w for the recovery
// records.
int formShearPanel(ShrWork& w, ShrPanel& p, const double* x, const double* y, const double* z, const double* t,
                   const ElSol& fl, ElGen* g) {
  int bad = 0;
  auto report = [&](std::initializer_list<std::string_view> lines) {
    if (!g) return;
    ++g->NERR;
    input_error(lines);
  };
  double asum = 0.0;
  SHRAXES(w, x, y, z, t, 0, asum);
  ZEROR(w.KP, 225);
  ZEROR(w.MP, 225);
  ZEROR(w.SR, 60);
  const bool stif = fl.STIF, rcv = fl.RCVS || fl.RCVD, mass = fl.MASS;
  for (int k = 1; k <= 4; ++k) {
    SHRAXES(w, x, y, z, t, k, asum);
    double ak = 0.0;
    if (!SHRTRI(w, p.G, ak, p.T, p.SOL)) {
      bad |= SHR_JACOBIAN;
      report({cat(" ERROR : Element No :", fI(p.EID, 8), ", triangle :", fI(k, 8)),
              cat("         has Jacobian DET =", fPE(w.DET, 11, 3))});
    }
    if (stif)
      for (int j = 1; j <= 9; ++j)
        for (int i = 1; i <= 9; ++i) at15(w.KP, trimap(k, i), trimap(k, j)) += w.KT[9 * (j - 1) + (i - 1)];
    // SR holds 15 words per triangle: its shear stress for a unit displacement of each panel DOF.
    if (rcv)
      for (int i = 1; i <= 9; ++i) w.SR[15 * (k - 1) + trimap(k, i) - 1] = p.G * w.BT[i - 1];
    if (mass) {
      // The triangle's mass is spread as 2 on the diagonal and 1 beside it; in one direction this
      // sums to 3 * 2 + 6 * 1 = 12 twelfths, the whole mass.
      const double m = (p.RHO * p.T + p.NSM) * ak / (p.GRAV * 12.0);
      for (int pp = 1; pp <= 3; ++pp)
        for (int qq = 1; qq <= 3; ++qq)
          for (int c = 1; c <= 3; ++c)
            at15(w.MP, trimap(k, 3 * (pp - 1) + c), trimap(k, 3 * (qq - 1) + c)) += pp == qq ? 2.0 * m : m;
    }
  }
  p.ASUM = asum;
  p.VOL = asum * p.T;

  if (stif) {
    // The centre's normal translation is tied to the corners' by a small
    // rank-one term, then the centre is condensed out.
    const double s = std::abs(0.5 * (at15(w.KP, 13, 13) + at15(w.KP, 14, 14)) * 0.1);
    double wv[15] = {};
    wv[2] = wv[5] = wv[8] = wv[11] = 1.0;
    wv[14] = -4.0;
    for (int j = 0; j < 15; ++j)
      for (int i = 0; i < 15; ++i) w.KP[15 * j + i] += s * wv[i] * wv[j];
    bool zero = false;
    // Eliminates DOF 15, 14 and 13 in turn. The rows of SR are reduced with the same factors, so
    // that they give the shear from the corner displacements alone. The negated comparison also
    // stops on a pivot that is not a number.
    for (int pv = 15; pv >= 13 && !zero; --pv) {
      const double piv = at15(w.KP, pv, pv);
      if (!(std::abs(piv) > 0.0)) {
        zero = true;
        break;
      }
      for (int i = 1; i < pv; ++i) {
        const double f = at15(w.KP, i, pv) / piv;
        if (f == 0.0) continue;
        for (int j = 1; j < pv; ++j) at15(w.KP, i, j) -= f * at15(w.KP, pv, j);
        for (int k = 0; k < 4; ++k) w.SR[15 * k + i - 1] -= f * w.SR[15 * k + pv - 1];
      }
    }
    if (zero) {
      bad |= SHR_CENTRE;
      report({cat(shear_panel_error(p.EID), " has no shear stiffness (G t = 0)")});
      ZEROR(w.KP, 225);
      ZEROR(w.SR, 60);
    }
    // Must come after KP may have been cleared above and before it is turned to the grid systems,
    // or the rod stiffness would be lost.
    SHRTRN(w, x, y, z, p.E, p.T, p.F13, p.F24);
    double wk[12];
    TRMAT2(w.KP, w.TG, p.K, wk, 15, 12, 12);
    // Each corner gets a quarter of the area along the panel normal. TP[6 + c] is the normal only
    // because SHRTRN has transposed TP.
    for (int i = 0; i < 4; ++i)
      for (int c = 0; c < 3; ++c) p.V1[3 * i + c] = 0.25 * asum * w.TP[6 + c];
  }
  if (mass) {
    // The centre follows the mean of the corners.
    for (int c = 15; c >= 13; --c) {
      // Each centre direction is replaced by a quarter of the same direction at the four corners,
      // so the total mass is kept; mcc adds mcc / 16 to each pair of corners.
      double W[15] = {};
      for (int d : {c - 12, c - 9, c - 6, c - 3}) W[d - 1] = 0.25;
      const double mcc = at15(w.MP, c, c);
      for (int i = 1; i < c; ++i)
        for (int j = 1; j < c; ++j)
          at15(w.MP, j, i) += at15(w.MP, j, c) * W[i - 1] + at15(w.MP, c, i) * W[j - 1] + mcc * W[i - 1] * W[j - 1];
    }
    double wk[12];
    // Each pair of nodes has the same mass in all three directions, so the panel axes make no
    // difference and the plain grid transformations serve.
    TRMAT2(w.MP, w.TGRID, p.M, wk, 15, 12, 12);
  }
  if (!stif && p.SOL == 0 && p.G * p.T == 0.0) {
    // What the condensation of a run would find.
    bad |= SHR_CENTRE;
    report({cat(shear_panel_error(p.EID), " has no shear stiffness (G t = 0)")});
  }
  if (rcv || p.SOL == 0) {
    ZEROR(p.SM, 12);
    // The triangle axes turn by about a right angle from edge to edge, which reverses the sign of
    // the shear; hence 0.25 for triangles 1 and 3 and -0.25 for 2 and 4. Only the corner words of
    // SR are read, which relies on the elimination above.
    for (int k = 0; k < 4; ++k) {
      double srg[12];
      TRMAT1(w.SR + 15 * k, w.TG, srg, 1, 1, 1, 12);
      VSADD(p.SM, srg, (k % 2 == 0) ? 0.25 : -0.25, 12);
    }
    if (asum != 0.0)
      for (int k = 0; k < 4; ++k) w.Q[4 * k + 3] /= asum;
    double det = 0.0;
    GAUSSR(w.Q, nullptr, det, 4, 4, 1, 0);
    // isfinite catches a det that is not a number, which the comparison with zero lets through.
    if (!(det != 0.0) || !std::isfinite(det)) {
      bad |= SHR_EDGEFLOW;
      report({cat(shear_panel_error(p.EID), " has a singular edge-flow matrix")});
    }
  }
  return bad;
}

namespace {

constexpr std::string_view PROP_TABLES = "SHEAR PROPERTY TABLES";

const std::string& titles() {
  static const std::string t = cat(fX(7), "Elem", fX(6), "Pid", fX(7), "G1", fX(7), "G2", fX(7), "G3", fX(7), "G4",
                                   fX(6), "Mid", fX(4), "Thickness");
  return t;
}

void header(const ElGen& g, const int32_t* opt) {
  int line = 0;
  PAGEHD(0, line);
  const std::string c = fX(18);
  listing_title(18, "S H E A R    E L E M E N T S");
  LSTLIN(cat(c, "Number of elements             =", fI(g.NEL, 8)));
  LSTLIN("");
  LSTLIN(cat(c, "Number of property cards       =", fI(g.NPROP, 8)));
  LSTLIN("");
  for (int k = 0; k < 2; ++k) {
    LSTLIN(cat(c, "Global option for ROD          =", fI(opt[k], 8)));
    LSTLIN(cat(c, k == 0 ? "generation - edges 1 and 3      " : "generation - edges 2 and 4      "));
    LSTLIN(cat(c, "=0 no generation                "));
    LSTLIN(cat(c, "=1    generation                "));
    LSTLIN("");
  }
  LSTLIN(cat(c, "Global option for ROD results  =", fI(opt[2], 8)));
  for (const char* l : {"=0 none                         ", "=1 forces                       ",
                        "=2 stress                       ", "=3 areas                        ",
                        "=4 forces, stress, areas        "})
    LSTLIN(cat(c, l));
}

}  // namespace

void GEN05(int32_t* gid, double* x, double* y, double* z, double* t, int32_t* ielem, double* mat, double* plane,
           double* psh) {
  ElGen g;
  begin_group(g, 5, "SHEAR", "GEN05", ielem);
  const int64_t numnp = MOD.NUMNP, nmat = MOD.NMAT, npshel = MOD.NPSHEL;
  const int32_t opt[3] = {MOD.EGRP[MOD.KGRP][4], MOD.EGRP[MOD.KGRP][5], MOD.EGRP[MOD.KGRP][6]};
  const bool list = REQ.ECHO[3] == 1;
  const bool v7 = CTL.VERSION >= 7.0;
  if (list) header(g, opt);
  read_element_grids(g, gid, x, y, z, nullptr, t);
  {
    PropArrays a;
    a.MATREC = mat;
    a.PLNPRP = plane;
    if (!read_properties(property_counts(), a)) EXSTOP(g.MODULE);
  }
  read_group_element_table(g);
  auto& F = CRD.RFLD;

  // Property cards, stored PID, MID, T, NSM, F13, F24, CRIT.
  for_each_property_card(g, KPSH, PROP_TABLES, [&](int64_t p, bool echo, bool uf) {
    double* c = psh + PSWDS * (p - 1);
    c[0] = field_integer(F[1]), c[1] = field_integer(F[2]), c[2] = F[3], c[3] = F[4];
    // From version 7 on the rod options stand before the critical level, earlier after it. Both
    // layouts end in the same table positions, so the element loop need not tell them apart.
    if (v7) {
      c[4] = field_integer(F[5]), c[5] = field_integer(F[6]), c[6] = F[7];
    } else {
      c[6] = F[5], c[4] = field_integer(F[6]), c[5] = field_integer(F[7]);
    }
    const int32_t pid = field_integer(c[0]);
    if (echo) {
      if (p > 1 && (p - 1) % 4 == 0) property_tables_heading(PROP_TABLES);
      const std::string i = fX(18);
      LSTLIN("");
      LSTLIN("");
      LSTLIN("");
      LSTLIN(cat(i, "PSHEAR No :", fI(pid, 8)));
      LSTLIN(cat(i, std::string(19, '-')));
      LSTLIN("");
      LSTLIN(cat(i, "MID                 = ", fI(field_integer(c[1]), 8)));
      LSTLIN(cat(i, "T                   = ", fPE(c[2], 11, 4)));
      LSTLIN(cat(i, "Nonstructural mass  = ", fPE(c[3], 11, 4)));
      LSTLIN(cat(i, "Critical level      = ", fPE(c[6], 11, 4)));
      for (int k : {4, 5}) {
        LSTLIN(cat(i, k == 4 ? "Edge 1,3 rod gener. = " : "Edge 2,4 rod gener. = ", fI(field_integer(c[k]), 8)));
        LSTLIN(cat(i, "=0 no                 "));
        LSTLIN(cat(i, "=1 yes                "));
      }
    }
    if (uf) {
      const int64_t head[] = {pid, 90, 7};
      uf_integers(head);
      TXTWR(UNIT_UF, cat("SHEAR PHYSICAL PROPERTY TABLE :", fI(pid, 8)));
      double v[19] = {c[2]};
      v[4] = v[5] = v[7] = v[8] = 1.0E-35;
      v[6] = c[3] == 0.0 ? 1.0E-35 : c[3];
      uf_reals(v, 19);
    }
  });
  if (g.NEL <= 0) return;

  // Elements.
  find_first_row(g);
  const std::array<std::string, 5> cont = {cat(fX(27), "SHEAR ELEMENTS (continue)"),
                                           cat(fX(27), std::string(25, '-')), "", titles(), ""};
  if (list) element_table_heading(34, "SHEAR ELEMENTS", titles());
  const bool uf = uf_requested();
  if (uf) uf_begin(71);
  const ElSol fl = record_kinds();
  const bool psort = columns_ascend(psh, PSWDS, g.NPROP), lsort = columns_ascend(plane, PLNWDS, npshel);
  ShrWork w;
  ShrPanel pn;
  Rec rcvs, rcvd;
  for (int64_t e = 1; e <= g.NEL; ++e) {
    next_element(g, KCSH);
    const int32_t eid = field_integer(F[1]), pid = field_integer(F[2]);
    const int32_t lab[4] = {field_integer(F[3]), field_integer(F[4]), field_integer(F[5]), field_integer(F[6])};
    // Thickness and material change places between the two card layouts.
    int32_t mid = field_integer(v7 ? F[8] : F[7]);
    double th = v7 ? F[7] : F[8];
    double nsm = 0.0, crit = 0.0;
    int32_t f13 = opt[0], f24 = opt[1];
    if (pid > 0) {
      // A PSHEAR card is looked up first and a plane property only when there is none. A material
      // or thickness on the element card wins; the property fills in zeros.
      const int64_t ip = g.NPROP > 0 ? find_column(psh, PSWDS, g.NPROP, pid, psort) : 0;
      const int64_t il = ip == 0 && npshel > 0 ? find_column(plane, PLNWDS, npshel, pid, lsort) : 0;
      if (ip > 0) {
        const double* c = psh + PSWDS * (ip - 1);
        if (mid == 0) mid = field_integer(c[1]);
        if (th == 0.0) th = c[2];
        nsm = c[3];
        f13 = field_integer(c[4]);
        f24 = field_integer(c[5]);
        crit = c[6];
      } else if (il > 0) {
        // A plane property has no critical level: its word 5 is a bending
        // ratio, which would mark panels by a stiffness figure.
        const double* c = plane + PLNWDS * (il - 1);
        if (mid == 0) mid = field_integer(c[PP_MID1 - 1]);
        if (th == 0.0) th = c[PP_T - 1];
        nsm = c[PP_NSM - 1];
      } else {
        element_error(g, cat(shear_panel_error(eid), " containts unknown PSHEAR card No :", fI(pid, 8)));
      }
    }
    // A zero on the property card means the group option, so it does not switch rods off where
    // that option is set.
    if (f13 == 0) f13 = opt[0];
    if (f24 == 0) f24 = opt[1];
    int64_t im = find_material(mat, nmat, mid);
    if (im == 0) {
      element_error(g, cat(shear_panel_error(eid), " containts unknown MAT1 card No :", fI(mid, 8)));
      im = 1;  // without any material card: a column of zeros
    } else {
      const int kind = field_integer(mat[MATWDS * (im - 1) + MW_KIND - 1]);
      if (kind == 2 || kind == 3)
        element_error(g, cat(shear_panel_error(eid), " containts unregular MAT2 or MAT3 card No :",
                     fI(mid, 8)));
    }
    const double* mc = material_column(mat, nmat, im);
    auto mw = [mc](int word) { return mc[word - 1]; };
    for (int k = 0; k < 4; ++k) {
      w.NOD[k] = static_cast<int32_t>(grid_index(gid, numnp, lab[k]));
      if (w.NOD[k] == 0) {
        element_error(g, cat(shear_panel_error(eid), " containts unknown nodal point No :", fI(lab[k], 8)));
        w.NOD[k] = grid_stand_in(k + 1, numnp);
      }
    }
    if (list) {
      std::string row = fX(2);
      for (int32_t v : {eid, pid, lab[0], lab[1], lab[2], lab[3], mid}) row += fI(v, 9);
      element_list_row(cat(row, fPE(th, 13, 3)), cont);
    }

    int32_t list1[12], list2[12], dofmap[24];
    element_dof_lists(4, w.NOD, 3, list1, list2, dofmap);
    ElRecs r;
    r.IREC = number_records(g);
    r.N = 12;
    r.LIST1 = list1, r.LIST2 = list2, r.DOFMAP = dofmap;

    pn.EID = eid, pn.G = mw(MW_G12), pn.E = mw(MW_E1), pn.RHO = mw(MW_RHO), pn.NSM = nsm, pn.T = th;
    pn.GRAV = CTL.GRAV, pn.F13 = f13, pn.F24 = f24, pn.SOL = CTL.SOL;
    // The returned flags can be dropped because g is passed and each fault is counted there.
    formShearPanel(w, pn, x, y, z, t, fl, &g);
    // Needs ASUM, so it follows formShearPanel. Unlike the mass matrix, dm is not divided by GRAV.
    double dm = (pn.RHO * th + nsm) * pn.ASUM;
    MASSCG(dm, x, y, z, w.NOD, 4, 0);
    if (uf) {
      const int64_t l1[] = {eid, 5, 94, pid, mid, 8, 4};
      const int64_t l2[] = {lab[0], lab[1], lab[2], lab[3]};
      uf_integers(l1);
      uf_integers(l2);
    }

    double kp[78], mp[78], dp[78];
    if (fl.STIF) {
      pack_symmetric(pn.K, 12, 12, kp);
      r.K = kp;
      r.V1 = pn.V1;
      r.S1 = th;
    }
    if (fl.RCVS) {
      ShrRcv rv;
      COPYR(pn.SM, rv.SM, 12);
      COPYR(w.T6, rv.T6, 36);
      rv.EID = eid, rv.T = th, rv.SS = mw(MW_S), rv.CRIT = crit, rv.VOL = pn.VOL;
      // AREA and ROD are set by SHRTRN, which runs only under STIF, so this record relies on the
      // stiffness being formed for the same panel.
      COPYR(w.AREA, rv.AREA, 4);
      COPYR(w.Q, rv.Q, 16);
      COPYR(w.ROD, rv.ROD, 24);
      RCV05B(rcvs, rv);
      r.RCVS = &rcvs;
    }
    if (fl.RCVD) {
      RCD05B(rcvd, pn.SM, th, w.Q);
      r.RCVD = &rcvd;
    }
    if (fl.MASS) {
      pack_symmetric(pn.M, 12, 12, mp);
      r.M = mp;
    }
    if (fl.DAMP) {
      const double ge = mw(MW_GE);
      // Takes the 12 * 13 / 2 = 78 packed terms from kp, which must have been filled under STIF
      // for this panel.
      for (int k = 0; k < 78; ++k) dp[k] = ge * kp[k];
      r.D = dp;
    }
    // Both diagonals are included, because removing the centre couples opposite corners too.
    const int32_t pairs[12] = {w.NOD[0], w.NOD[1], w.NOD[0], w.NOD[2], w.NOD[0], w.NOD[3],
                               w.NOD[1], w.NOD[2], w.NOD[1], w.NOD[3], w.NOD[2], w.NOD[3]};
    r.PAIRS = pairs;
    r.NPAIR = 6;
    ELMSET(r);
  }
  if (uf) uf_end();
  write_group_element_table(g);
}

}  // namespace zek
