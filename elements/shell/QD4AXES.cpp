#include "elements/shell/QD4AXES.h"

#include <cmath>

#include "common/CORTRA.h"
#include "common/EDIT.h"
#include "common/MATMUL.h"
#include "common/STOP.h"

namespace zek {

namespace {

// Neighbours of each corner along xi and along eta, and the corners'
// natural coordinates (0-based corners).
constexpr int NXI[4] = {1, 0, 3, 2}, NETA[4] = {3, 2, 1, 0};
constexpr double XI[4] = {-1, 1, 1, -1}, ETA[4] = {-1, -1, 1, 1};

inline double& at24(double* a, int i, int j) { return a[24 * j + i]; }  // 0-based row, column

// Basic axes, the corners at the centre, no warping: what an element
// rejected by the checks carries into the rest of an input check.
void neutral(ShellWork& w, QuadWork& q) {
  const double id[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  COPYR(id, w.E1, 3);
  COPYR(id + 3, w.E2, 3);
  COPYR(id + 6, w.E3, 3);
  COPYR(id, w.EAXES, 9);
  COPYR(id, w.EAXEST, 9);
  ZEROR(w.XE, 12);
  ZEROR(w.LXY, 2);
  ZEROR(q.WARP, 576);
  for (int i = 0; i < 24; ++i) at24(q.WARP, i, i) = 1.0;
  COPYR(q.WARP, q.WARPT, 576);
  ZEROR(q.TFLAT, 576);
  q.FLAT = true;
  q.OK = false;
}

// The geometry of both quadrilaterals; false at the first check that fails.
bool geometry(const double* X, const double* Y, const double* Z, const double* TG, ShellWork& w, QuadWork& q,
              bool quad) {
  double g[4][3];
  for (int i = 0; i < 4; ++i) {
    const int64_t k = w.IX[i] - 1;
    g[i][0] = X[k], g[i][1] = Y[k], g[i][2] = Z[k];
  }
  double mid[4][3];  // middles of G1G2, G2G3, G3G4, G4G1
  for (int s = 0; s < 4; ++s)
    for (int c = 0; c < 3; ++c) mid[s][c] = 0.5 * (g[s][c] + g[(s + 1) % 4][c]);
  for (int c = 0; c < 3; ++c) w.ECEN[c] = 0.25 * (g[0][c] + g[1][c] + g[2][c] + g[3][c]);

  // First axes from the lines joining opposite mid-sides.
  double v1[3], v2[3], v3[3];
  for (int c = 0; c < 3; ++c) v1[c] = mid[1][c] - mid[3][c], v2[c] = mid[2][c] - mid[0][c];
  int keep = 0;
  CROSS(v1, v2, v3, keep);
  const double l1 = VNORM(v1, 3, 0), l2 = VNORM(v2, 3, 0);
  // Corners on one line leave a normal of rounding size only.
  if (VNORM(v3, 3, 0) <= 1e-13 * l1 * l2) return false;
  CROSS(v3, v1, v2, keep);
  if (VNORM(v1, 3, 1) == 0.0 || VNORM(v2, 3, 1) == 0.0 || VNORM(v3, 3, 1) == 0.0) return false;
  double at[9];  // first axes to basic: columns v1, v2, v3
  COPYR(v1, at, 3);
  COPYR(v2, at + 3, 3);
  COPYR(v3, at + 6, 3);
  double p[4][3];
  for (int i = 0; i < 4; ++i) {
    COPYR(g[i], p[i], 3);
    CORTRA(w.ECEN, at, p[i], 5);
  }

  // Crossing point of the diagonals G1G3 and G2G4 in the first plane.
  const double dx13 = p[2][0] - p[0][0], dy13 = p[2][1] - p[0][1];
  const double dx24 = p[3][0] - p[1][0], dy24 = p[3][1] - p[1][1];
  if (dx13 == 0.0 && dx24 == 0.0) return false;
  const double den = dx13 * dy24 - dy13 * dx24;
  if (den == 0.0) return false;
  const double t = ((p[1][0] - p[0][0]) * dy24 - (p[1][1] - p[0][1]) * dx24) / den;
  double pp[3] = {p[0][0] + t * dx13, p[0][1] + t * dy13, 0.0};

  // x axis along the bisector of the half-diagonals towards G2 and G3.
  double r2[2] = {p[1][0] - pp[0], p[1][1] - pp[1]}, r3[2] = {p[2][0] - pp[0], p[2][1] - pp[1]};
  const double d2 = std::hypot(r2[0], r2[1]), d3 = std::hypot(r3[0], r3[1]);
  if (d2 == 0.0 || d3 == 0.0) return false;
  r3[0] /= d3, r3[1] /= d3;
  double qq[3] = {p[1][0] + d2 * r3[0], p[1][1] + d2 * r3[1], 0.0};
  CORTRA(w.ECEN, at, pp, 2);
  CORTRA(w.ECEN, at, qq, 2);
  for (int c = 0; c < 3; ++c) w.E1[c] = qq[c] - pp[c];
  if (VNORM(w.E1, 3, 1) == 0.0) return false;
  COPYR(v3, w.E3, 3);
  CROSS(w.E3, w.E1, w.E2, keep);
  if (VNORM(w.E2, 3, 1) == 0.0) return false;
  for (int j = 0; j < 3; ++j) {
    w.EAXES[3 * j + 0] = w.E1[j];
    w.EAXES[3 * j + 1] = w.E2[j];
    w.EAXES[3 * j + 2] = w.E3[j];
  }
  COPYR(w.EAXES, w.EAXEST, 9);
  TRANSQ(w.EAXEST, 3, 3);

  // Corners in element axes; their heights above the mean plane alternate.
  double* xe = w.XE;
  for (int i = 0; i < 4; ++i) {
    COPYR(g[i], xe + 3 * i, 3);
    CORTRA(w.ECEN, w.EAXEST, xe + 3 * i, 5);
  }
  auto x = [xe](int i) { return xe[3 * i]; };
  auto y = [xe](int i) { return xe[3 * i + 1]; };
  if (quad) {
    w.LXY[0] = 0.5 * (x(1) + x(2)) - 0.5 * (x(0) + x(3));
    w.LXY[1] = 0.5 * (y(2) + y(3)) - 0.5 * (y(0) + y(1));
  }
  TRAN6(w.TSIG, w.E1[0], w.E2[0], w.E3[0], w.E1[1], w.E2[1], w.E3[1], w.E1[2], w.E2[2], w.E3[2]);
  TRANSQ(w.TSIG, 6, 6);
  for (int i = 0; i < 4; ++i) {
    const double* tg = TG + 9 * (w.IX[i] - 1);
    double* tn = w.TNOD + 18 * i;
    MATMUL(w.EAXES, tg, tn, 3, 3, 3, 3, 3, 3);
    COPYR(tn, tn + 9, 9);
    COPYR(tg, w.TMAS + 18 * i, 9);
    COPYR(tg, w.TMAS + 18 * i + 9, 9);
  }

  // Corner frames of the two sides at each corner: the side components of
  // an in-plane vector and their inverse.  LXI, LETA: the plane length of
  // the corner's side towards its xi- and its eta-neighbour.
  double einv[4][4];  // per corner the 2 x 2 inverse by columns
  double lxi[4], leta[4];
  for (int i = 0; i < 4; ++i) {
    const int a = NXI[i], b = NETA[i];
    double c1 = x(i) - x(a), s1 = y(i) - y(a), c2 = x(i) - x(b), s2 = y(i) - y(b);
    lxi[i] = std::hypot(c1, s1), leta[i] = std::hypot(c2, s2);
    if (lxi[i] == 0.0 || leta[i] == 0.0) return false;
    const double t1 = std::atan2(s1, c1), t2 = std::atan2(s2, c2);
    c1 = std::cos(t1), s1 = std::sin(t1), c2 = std::cos(t2), s2 = std::sin(t2);
    double det = c1 * s2 - s1 * c2;
    if (det == 0.0) det = 1.0;
    einv[i][0] = s2 / det, einv[i][1] = -s1 / det, einv[i][2] = -c2 / det, einv[i][3] = c1 / det;
  }

  // Warping couplings: the tangential in-plane displacement of the flat
  // element at a corner of height z takes up z times the side's rotation
  // (w at its far end less w at the corner over the side's own length).
  // WH(i, 2k-1), WH(i, 2k): the w of corner i in the side components of
  // corner k (its side towards the xi-, then the eta-neighbour).
  double wh[4][8] = {};
  for (int k = 0; k < 4; ++k) {
    const double zk = xe[3 * k + 2];
    wh[k][2 * k] += zk / lxi[k], wh[NXI[k]][2 * k] -= zk / lxi[k];
    wh[k][2 * k + 1] += zk / leta[k], wh[NETA[k]][2 * k + 1] -= zk / leta[k];
  }
  double wd[4][8];  // WH EINV: w of corner i into (u, v) of corner k
  for (int i = 0; i < 4; ++i)
    for (int k = 0; k < 4; ++k) {
      const double ha = wh[i][2 * k], hb = wh[i][2 * k + 1];
      wd[i][2 * k] = ha * einv[k][0] + hb * einv[k][1];
      wd[i][2 * k + 1] = ha * einv[k][2] + hb * einv[k][3];
    }

  // Corner slopes of the real surface, and the divisor of the in-plane
  // rigid rotation.
  double sx[4], sy[4], sumxy = 0.0;
  for (int i = 0; i < 4; ++i) {
    double da[3], db[3], n[3];
    for (int c = 0; c < 3; ++c) da[c] = xe[3 * i + c] - xe[3 * NXI[i] + c], db[c] = xe[3 * i + c] - xe[3 * NETA[i] + c];
    int norm = 1;
    CROSS(da, db, n, norm);
    if (n[2] < 0.0) n[0] = -n[0], n[1] = -n[1], n[2] = -n[2];
    sx[i] = n[2] != 0.0 ? -n[0] / n[2] : 0.0;
    sy[i] = n[2] != 0.0 ? -n[1] / n[2] : 0.0;
    sumxy += std::fabs(x(i)) + std::fabs(y(i));
  }
  const double f = sumxy != 0.0 ? -1.0 / sumxy : 0.0;

  double* wp = q.WARP;
  ZEROR(wp, 576);
  for (int i = 0; i < 24; ++i) at24(wp, i, i) = 1.0;
  for (int i = 0; i < 4; ++i) {
    const int u = 6 * i, v = u + 1, wz = u + 2, tx = u + 3, ty = u + 4, tz = u + 5;
    at24(wp, tz, tx) = sx[i];
    at24(wp, tz, ty) = sy[i];
    for (int k = 0; k < 4; ++k) {
      const int uk = 6 * k;
      at24(wp, wz, uk) = wd[i][2 * k];
      at24(wp, wz, uk + 1) = wd[i][2 * k + 1];
      at24(wp, u, uk + 3) = -ETA[i] * f * sx[k];
      at24(wp, u, uk + 4) = -ETA[i] * f * sy[k];
      at24(wp, v, uk + 3) = XI[i] * f * sx[k];
      at24(wp, v, uk + 4) = XI[i] * f * sy[k];
    }
  }
  q.FLAT = true;
  for (int j = 0; j < 24 && q.FLAT; ++j)
    for (int i = 0; i < 24; ++i)
      if (at24(wp, i, j) != (i == j ? 1.0 : 0.0)) {
        q.FLAT = false;
        break;
      }
  COPYR(wp, q.WARPT, 576);
  TRANSQ(q.WARPT, 24, 24);
  if (quad) TRMAT1(q.WARPT, w.TNOD, q.TFLAT, 24, 24, 24, 24);
  return true;
}

void axes(const double* X, const double* Y, const double* Z, const double* TG, int32_t EID, int& NERR, ShellWork& w,
          QuadWork& q, bool quad) {
  neutral(w, q);
  if (geometry(X, Y, Z, TG, w, q, quad)) {
    q.OK = true;
    return;
  }
  neutral(w, q);
  ++NERR;
  input_error({cat(" ERROR : ", quad ? "CQUAD4" : "CSHELL4", " element No :", fI(EID, 8), " has unregular geometry.")});
}

}  // namespace

void QD4AXES(const double* X, const double* Y, const double* Z, const double* TG, int32_t EID, int& NERR,
             ShellWork& w, QuadWork& q) {
  axes(X, Y, Z, TG, EID, NERR, w, q, true);
}

void SH4AXES(const double* X, const double* Y, const double* Z, const double* TG, int32_t EID, int& NERR,
             ShellWork& w, QuadWork& q) {
  axes(X, Y, Z, TG, EID, NERR, w, q, false);
}

}  // namespace zek
