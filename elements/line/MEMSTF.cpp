/*
 * Forms the stiffness, mass, thermal load and strain matrices of a flat membrane element, with all
 * intermediate results kept in one MemWork. MEMAXES lays down the element axes and local
 * coordinates, MEMMAT turns material or laminate data into the section matrix D6 in those axes,
 * and MEMSTF integrates with both. At each point MEMJAC leaves a strain matrix in BSET and the
 * interpolation matrix in NMAT. Each stage reads what the earlier ones stored, so a changed order
 * would mix in data of the previous element. Input errors are counted in NERR.
 */
#include "elements/line/MEMSTF.h"

#include <cmath>
#include <string>

#include "common/EDIT.h"
#include "common/LOCATE.h"
#include "common/MODEL.h"
#include "common/MATMUL.h"
#include "common/PROPREC.h"
#include "common/STOP.h"

namespace zek {

namespace {

// Gauss abscissa as the element has always used it (13 decimals).
constexpr double GA = 0.5773502691896;

double& m3(double* a, int i, int j) { return a[3 * j + i]; }  // 0-based, 3 rows
// The column stride is 27 for every node count, so a 4-node matrix still steps 27 doubles per
// column: entry (2, 5) is a[137].
double& m27(double* a, int i, int j) { return a[27 * j + i]; }

void cross(const double* a, const double* b, double* c) {
  int plain = 0;
  CROSS(a, b, c, plain);
}

std::string membElem(int32_t eid) { return cat(" ERROR : MEMB element No :", fI(eid, 8)); }

}  // namespace

// Each call returns the same object, so the results of one element must be used before the next
// one is formed.
MemWork& MEMWRK() {
  static MemWork w;
  return w;
}

// The x axis of a triangle runs along nodes 1-2; that of a quadrilateral joins the mid-points of
// edges 4-1 and 2-3, so all four corners count. Mid-side nodes do not influence the axes and only
// receive local coordinates.
void MEMAXES(MemWork& w, const double* X, const double* Y, const double* Z, const double* T, int NN) {
  double P[4][3] = {};
  for (int k = 0; k < 4 && k < NN; ++k) {
    const int64_t g = w.NODE[k] - 1;
    P[k][0] = X[g], P[k][1] = Y[g], P[k][2] = Z[g];
  }
  double c[3], v1[3], v2[3], v3[3];
  for (int i = 0; i < 3; ++i) {
    if (NN == 3) {
      c[i] = (P[0][i] + P[1][i] + P[2][i]) / 3.0;
      v1[i] = P[1][i] - P[0][i];
      v2[i] = P[2][i] - c[i];
    } else {
      const double m12 = 0.5 * (P[0][i] + P[1][i]), m23 = 0.5 * (P[1][i] + P[2][i]);
      const double m34 = 0.5 * (P[2][i] + P[3][i]), m41 = 0.5 * (P[3][i] + P[0][i]);
      c[i] = 0.25 * (P[0][i] + P[1][i] + P[2][i] + P[3][i]);
      v1[i] = m23 - m41;
      v2[i] = m34 - m12;
    }
  }
  cross(v1, v2, v3);
  // v2 is in general not square to v1, so it is rebuilt from the normal; the lengths are put right
  // below.
  cross(v3, v1, v2);
  double* e[3] = {v1, v2, v3};
  for (double* v : e) {
    const double l = std::sqrt(DOTP(v, v, 3));
    // A zero vector stays zero, so coinciding nodes end in the DET test of MEMJAC and not in a
    // division by zero here.
    if (l > 0.0)
      for (int i = 0; i < 3; ++i) v[i] /= l;
  }
  for (int a = 0; a < 3; ++a)
    for (int j = 0; j < 3; ++j) {
      m3(w.EAXES, a, j) = e[a][j];
      m3(w.EAXEST, j, a) = e[a][j];
    }
  for (int k = 0; k < NN; ++k) {
    const int64_t g = w.NODE[k] - 1;
    const double* tg = T + 9 * g;
    COPYR(tg, w.TGRID + 9 * k, 9);
    MATMUL(w.EAXES, tg, w.TNODE + 9 * k, 3, 3, 3, 3, 3, 3);
    const double d[3] = {X[g] - c[0], Y[g] - c[1], Z[g] - c[2]};
    w.XLOC[k] = DOTP(d, v1, 3);
    w.YLOC[k] = DOTP(d, v2, 3);
  }
  TRAN6(w.S6A, v1[0], v2[0], v3[0], v1[1], v2[1], v3[1], v1[2], v2[2], v3[2]);
  TRANSQ(w.S6A, 6, 6);
  TRAN6(w.S6B, v1[0], v1[1], v1[2], v2[0], v2[1], v2[2], v3[0], v3[1], v3[2]);
  const double* x = w.XLOC;
  const double* y = w.YLOC;
  if (NN == 3) {
    w.EDGB[0] = y[1] - y[2], w.EDGB[1] = y[2] - y[0], w.EDGB[2] = y[0] - y[1], w.EDGB[3] = 0.0;
    w.EDGC[0] = x[2] - x[1], w.EDGC[1] = x[0] - x[2], w.EDGC[2] = x[1] - x[0], w.EDGC[3] = 0.0;
  } else {
    for (int i = 0; i < 4; ++i) {
      const int j = (i + 1) % 4;
      w.EDGB[i] = y[i] - y[j];
      w.EDGC[i] = x[j] - x[i];
    }
  }
}

// Fills BSET for the 1-based point IP and overwrites NMAT, so a caller that needs NMAT must use it
// before the next call.
void MEMJAC(MemWork& w, double XI, double ETA, double& DET, int IP, int NN, int32_t EID, int INCOP, int SOL,
            int& NERR) {
  double N[9] = {}, Dx[9] = {}, De[9] = {};
  int nf = NN;
  if (NN == 3) {
    N[0] = 1.0 - XI - ETA, N[1] = XI, N[2] = ETA;
    Dx[0] = -1, Dx[1] = 1, Dx[2] = 0;
    De[0] = -1, De[1] = 0, De[2] = 1;
  } else {
    const double xm = 1 - XI, xp = 1 + XI, em = 1 - ETA, ep = 1 + ETA;
    N[0] = 0.25 * xm * em, Dx[0] = -0.25 * em, De[0] = -0.25 * xm;
    N[1] = 0.25 * xp * em, Dx[1] = 0.25 * em, De[1] = -0.25 * xp;
    N[2] = 0.25 * xp * ep, Dx[2] = 0.25 * ep, De[2] = 0.25 * xp;
    N[3] = 0.25 * xm * ep, Dx[3] = -0.25 * ep, De[3] = 0.25 * xm;
    if (NN == 4 && INCOP == 1) {
      // The modes 1-XI^2 and 1-ETA^2 take columns 12..17 of B. Their N stays zero, so they add no
      // mass, and the Jacobian sums stop at NN, so they do not change the geometry.
      nf = 6;
      Dx[4] = -2.0 * XI, De[4] = 0.0;
      Dx[5] = 0.0, De[5] = -2.0 * ETA;
    } else {
      const double x2 = 1 - XI * XI, e2 = 1 - ETA * ETA;
      for (int k = 4; k < NN; ++k) {
        double g = 0, gx = 0, ge = 0;
        int a = 0, b = 0;
        switch (w.SLOT[k]) {
          case 5: g = 0.5 * x2 * em, gx = -XI * em, ge = -0.5 * x2, a = 0, b = 1; break;
          case 6: g = 0.5 * xp * e2, gx = 0.5 * e2, ge = -xp * ETA, a = 1, b = 2; break;
          case 7: g = 0.5 * x2 * ep, gx = -XI * ep, ge = 0.5 * x2, a = 2, b = 3; break;
          default: g = 0.5 * xm * e2, gx = -0.5 * e2, ge = -xm * ETA, a = 3, b = 0; break;
        }
        N[k] = g, Dx[k] = gx, De[k] = ge;
        // Half of the mid-side function comes off its two end corners, which makes them vanish at
        // the mid-side node: for slot 5 at (0, -1), g = 1 and corners 1 and 2 drop from 0.5 to 0.
        for (int c : {a, b}) N[c] -= 0.5 * g, Dx[c] -= 0.5 * gx, De[c] -= 0.5 * ge;
      }
    }
  }
  double j11 = 0, j12 = 0, j21 = 0, j22 = 0;
  for (int k = 0; k < NN; ++k) {
    j11 += Dx[k] * w.XLOC[k], j12 += Dx[k] * w.YLOC[k];
    j21 += De[k] * w.XLOC[k], j22 += De[k] * w.YLOC[k];
  }
  DET = j11 * j22 - j21 * j12;
  // The negated test also catches NaN. The unit determinant keeps the divisions below defined, and
  // NERR rises once for each point that fails.
  if (!(DET > 0.0)) {
    ++NERR;
    input_error({cat(" ERROR : Element No :", fI(EID, 8), " has Jacobian DET =", fPE(DET, 11, 3))});
    (void)SOL;  // an input check goes on with a unit determinant
    DET = 1.0;
  }
  const double g11 = j22 / DET, g12 = -j12 / DET, g21 = -j21 / DET, g22 = j11 / DET;
  double* B = w.BSET[IP - 1];
  ZEROR(B, 81);
  for (int k = 0; k < nf; ++k) {
    const double nx = g11 * Dx[k] + g12 * De[k], ny = g21 * Dx[k] + g22 * De[k];
    // The rows are x strain, y strain and engineering shear. Column 3k+2 stays zero, which is why
    // the normal translation gets no stiffness.
    m3(B, 0, 3 * k) = nx, m3(B, 2, 3 * k) = ny;
    m3(B, 1, 3 * k + 1) = ny, m3(B, 2, 3 * k + 1) = nx;
  }
  ZEROR(w.NMAT, 81);
  for (int k = 0; k < NN; ++k)
    for (int r = 0; r < 3; ++r) m3(w.NMAT, r, 3 * k + r) = N[k];
}

// MCID and THETA are changed where the material axes are turned: MCID comes back as a position in
// TC, THETA as the angle from the element x axis. Both must be set anew for each call. After an
// error return D6, ALPHA6 and NT6 are zero.
void MEMMAT(MemWork& w, const int32_t* CIDS, const double* TC, const double* MAT, const double* LAMALF,
            const double* LAMABD, int32_t EID, double T, int32_t MID1, int32_t MID2, double BF12, double& RHO,
            double& GE, int64_t& MATIDX, double& TREF, int32_t& MCID, int64_t LAMIDX, int ORIENT, double& THETA,
            int& MATKIND, int& NERR) {
  w.ROT0[0] = w.ROT0[3] = 1.0, w.ROT0[1] = w.ROT0[2] = 0.0;
  COPYR(w.ROT0, w.MROT, 4);
  ZEROR(w.SECA, 9), ZEROR(w.SECB, 9), ZEROR(w.SECD, 9), ZEROR(w.NT6, 6), ZEROR(w.D6, 36), ZEROR(w.ALPHA6, 6);
  double raw[6] = {};
  for (int i = 0; i < 3; ++i) w.MATX[i] = w.EAXES[3 * i];
  MATKIND = 0;
  if (LAMIDX == 0) {
    for (int pass = 1; pass <= 2; ++pass) {
      const int32_t label = pass == 1 ? MID1 : MID2;
      if (label == 0) continue;
      const int64_t i = find_material(MAT, MOD.NMAT, label);
      if (i == 0) {
        ++NERR;
        input_error({cat(membElem(EID), " refers to unknown MAT* card No :", fI(label, 8))});
        return;
      }
      const double* m = MAT + MATWDS * (i - 1);
      auto mw = [m](int word) { return m[word - 1]; };
      const double e1 = mw(MW_E1), e2 = mw(MW_E2), g12 = mw(MW_G12);
      double nu12 = mw(MW_NU12);
      RHO = mw(MW_RHO), GE = mw(MW_GE), TREF = mw(MW_TREF);
      // A second card always gives kind 2, even if both are isotropic, and so takes the rotated
      // path below.
      MATKIND = e1 == e2 && MATKIND == 0 ? 1 : 2;
      if (e1 == 0.0 || e2 == 0.0) nu12 = 0.0;
      // This nu21 keeps Q symmetric: E1 = 2000, E2 = 500 and nu12 = 0.25 give nu21 = 0.0625 and
      // den = 0.984375.
      const double nu21 = e1 != 0.0 ? nu12 * e2 / e1 : 0.0, den = 1.0 - nu12 * nu21;
      double Q[9] = {};
      Q[0] = e1 / den, Q[3] = nu21 * Q[0], Q[1] = Q[3], Q[4] = e2 / den, Q[8] = g12;
      if (pass == 1) {
        MATIDX = i;
        for (int k = 0; k < 9; ++k) w.SECA[k] = T * Q[k];
        raw[0] = mw(MW_A1), raw[1] = mw(MW_A2), raw[2] = 0.0;
      } else {
        const double f = T * T * T / 12.0 * BF12;
        for (int k = 0; k < 9; ++k) w.SECD[k] = f * Q[k];
      }
    }
  } else {
    const double* l = LAMABD + LSTWDS * (LAMIDX - 1);
    for (int i = 1; i <= 3; ++i)
      for (int j = 1; j <= 3; ++j) {
        m3(w.SECA, i - 1, j - 1) = laminate_entry(l, i, j);
        m3(w.SECB, i - 1, j - 1) = laminate_entry(l, i + 3, j);
        m3(w.SECD, i - 1, j - 1) = laminate_entry(l, i + 3, j + 3);
      }
    COPYR(LAMALF + LTHWDS * (LAMIDX - 1), raw, 6);
    MATKIND = 3;
  }
  double c = 1.0, s = 0.0;
  const double* blk[4] = {w.SECA, w.SECB, w.SECB, w.SECD};
  if (MATKIND <= 1) {
    // b / 2 picks the block column and b % 2 the block row, so b = 1 puts B in rows 3..5 under A.
    for (int b = 0; b < 4; ++b)
      for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) w.D6[6 * (j + 3 * (b / 2)) + i + 3 * (b % 2)] = blk[b][3 * j + i];
  } else {
    const double* ez = w.EAXES + 2;  // row 3, stride 3
    const double ex[3] = {w.EAXES[0], w.EAXES[3], w.EAXES[6]}, ey[3] = {w.EAXES[1], w.EAXES[4], w.EAXES[7]};
    const double ezv[3] = {ez[0], ez[3], ez[6]};
    if (ORIENT == 1) {
      if (MCID == 0) {
        w.MATX[0] = 1.0, w.MATX[1] = w.MATX[2] = 0.0;
      } else {
        int id = MCID, found = 0;
        LOCATE(CIDS, id, static_cast<int>(MOD.NCORDS), found);
        if (!found) {
          ++NERR;
          input_error({cat(membElem(EID), " refers to unknown coordinate system No :", fI(MCID, 8))});
          return;
        }
        MCID = id;
        COPYR(TC + 9 * (id - 1), w.MATX, 3);
      }
      // A material x axis this close to the normal has almost no projection in the element plane
      // to take a direction from.
      if (std::abs(DOTP(w.MATX, ezv, 3)) > 0.999998477) {
        ++NERR;
        input_error({" ERROR : X axis of the material orientation coordinate system",
                cat("         is perpendicular to element No ", fI(EID, 8), " plane.")});
        return;
      }
      const double p1 = DOTP(w.MATX, ex, 3), p2 = DOTP(w.MATX, ey, 3), r = std::sqrt(p1 * p1 + p2 * p2);
      if (r > 0.0) c = p1 / r, s = p2 / r;
    } else {
      double ex2 = w.XLOC[1] - w.XLOC[0], ey2 = w.YLOC[1] - w.YLOC[0];
      const double l = std::sqrt(ex2 * ex2 + ey2 * ey2);
      if (l > 0.0) ex2 /= l, ey2 /= l;
      // The input angle, in radians, counts from edge 1-2; adding the angle of that edge refers it
      // to the element x axis.
      THETA = std::atan2(ey2, ex2) + THETA;
      c = std::cos(THETA), s = std::sin(THETA);
    }
    w.MROT[0] = c, w.MROT[1] = s, w.MROT[2] = -s, w.MROT[3] = c;
    double Tm[9];  // element to material strains, by columns
    m3(Tm, 0, 0) = c * c, m3(Tm, 0, 1) = s * s, m3(Tm, 0, 2) = c * s;
    m3(Tm, 1, 0) = s * s, m3(Tm, 1, 1) = c * c, m3(Tm, 1, 2) = -c * s;
    m3(Tm, 2, 0) = -2 * c * s, m3(Tm, 2, 1) = 2 * c * s, m3(Tm, 2, 2) = c * c - s * s;
    for (int b = 0; b < 4; ++b) {
      double r[9] = {}, wk[3];
      // BTDB adds into its result, so r starts at zero for each block. At 90 degrees (c = 0, s =
      // 1) the product swaps the first two diagonal terms.
      BTDB(blk[b], Tm, r, wk, 1.0, 3, 3, 3, 3, 3);
      for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) w.D6[6 * (j + 3 * (b / 2)) + i + 3 * (b % 2)] = r[3 * j + i];
    }
  }
  // Expansions turn the other way, from material to element axes: with c = 0, s = 1, (a1, a2, 0)
  // becomes (a2, a1, 0). Without a rotation MROT is the identity and raw passes unchanged.
  c = w.MROT[0], s = w.MROT[1];
  double Ti[9];
  m3(Ti, 0, 0) = c * c, m3(Ti, 0, 1) = s * s, m3(Ti, 0, 2) = -c * s;
  m3(Ti, 1, 0) = s * s, m3(Ti, 1, 1) = c * c, m3(Ti, 1, 2) = c * s;
  m3(Ti, 2, 0) = 2 * c * s, m3(Ti, 2, 1) = -2 * c * s, m3(Ti, 2, 2) = c * c - s * s;
  MATVEC(Ti, raw, w.ALPHA6, 3, 3);
  MATVEC(Ti, raw + 3, w.ALPHA6 + 3, 3, 3);
  MATVEC(w.D6, w.ALPHA6, w.NT6, 6, 6);
}

// KGRD is renewed only for SOL > 0, MGRD only when mass is formed and BGRID only when strains are
// recovered; otherwise they keep the values of an earlier element. GRAV is a divisor of the mass
// and must not be zero there.
void MEMSTF(MemWork& w, double RHO, double NSM, double GRAV, double T, double& AREA, int NN, int32_t EID, int INCOP,
            int SOL, int64_t NINERT, int& NERR) {
  const bool rcv = SOL == 1 || SOL == 3 || SOL == 5 || SOL == 6 || SOL == 7 || SOL == 8 || SOL == 9;
  const bool mass = NINERT > 0 || SOL == 2 || SOL == 5 || SOL == 6 || SOL == 8 || SOL == 9;
  const bool incm = NN == 4 && INCOP == 1;
  const int n = 3 * NN, M = incm ? 18 : n;
  double det = 0.0;
  if (rcv) {
    // Points 1..5 are the centre and the middles of edges 1-2, 2-3, 3-4 and 4-1; the integration
    // points follow from 6.
    static constexpr double P[5][2] = {{0, 0}, {0, -1}, {1, 0}, {0, 1}, {-1, 0}};
    for (int ip = 1; ip <= 5; ++ip) MEMJAC(w, P[ip - 1][0], P[ip - 1][1], det, ip, NN, EID, INCOP, SOL, NERR);
  }
  ZEROR(w.KLOC, 729), ZEROR(w.MLOC, 729), ZEROR(w.VTHM, 27);
  AREA = 0.0;
  const int npt = NN == 3 ? 1 : 4;
  // Only the A block enters the stiffness; coupling and bending terms stay behind in D6.
  double dm[9];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) dm[3 * j + i] = w.D6[6 * j + i];
  const double mu = RHO * T + NSM;
  for (int q = 0; q < npt; ++q) {
    const int ip = 6 + q;
    const double xi = NN == 3 ? -GA : (q % 2 == 0 ? -GA : GA), eta = NN == 3 ? -GA : (q < 2 ? -GA : GA);
    MEMJAC(w, xi, eta, det, ip, NN, EID, INCOP, SOL, NERR);
    // DET is twice the area of a triangle, while the 2 x 2 Gauss weights are 1: nodes (0,0),
    // (2,0), (0,1) give DET = 2 and area 1.
    const double wt = NN == 3 ? det * 0.5 : det;
    AREA += wt;
    const double* B = w.BSET[ip - 1];
    if (SOL > 0) {
      double wk[3];
      BTDB(dm, B, w.KLOC, wk, wt, 3, 3, 27, 3, M);
      for (int i = 0; i < n; ++i) w.VTHM[i] += wt * (B[3 * i] * w.NT6[0] + B[3 * i + 1] * w.NT6[1] + B[3 * i + 2] * w.NT6[2]);
    }
    if (mass && NN != 3) {
      const double f = mu * wt / GRAV;
      for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
          double s = 0.0;
          for (int r = 0; r < 3; ++r) s += w.NMAT[3 * i + r] * w.NMAT[3 * j + r];
          m27(w.MLOC, i, j) += f * s;
        }
    }
  }
  // Closed form, since one point cannot integrate the products of N: per direction three terms 2m
  // and six terms m add up to 12m = mu * AREA / GRAV.
  if (mass && NN == 3) {
    const double m = mu * AREA / (GRAV * 12.0);
    for (int a = 0; a < 3; ++a)
      for (int b = 0; b < 3; ++b)
        for (int d = 0; d < 3; ++d) m27(w.MLOC, 3 * a + d, 3 * b + d) += a == b ? 2.0 * m : m;
  }
  if (incm && SOL > 0) {
    // Condenses the mode unknowns from last to first, so each step changes only lower-numbered
    // ones. Numbers 15 and 18 are the normal components of the modes, whose rows are zero and
    // offer no pivot.
    for (int p = 18; p >= 13; --p) {
      if (p == 18 || p == 15) continue;
      const double piv = m27(w.KLOC, p - 1, p - 1);
      if (piv == 0.0) continue;
      for (int j = 1; j < p; ++j) {
        const double f = m27(w.KLOC, j - 1, p - 1) / piv;
        // B takes the same elimination as the stiffness, so strains computed from nodal
        // displacements include the share of the modes. This has to come before the transformation
        // to BGRID.
        for (int ip = 0; ip < 9; ++ip)
          for (int r = 0; r < 3; ++r) w.BSET[ip][3 * (j - 1) + r] -= f * w.BSET[ip][3 * (p - 1) + r];
        for (int i = 1; i < p; ++i) m27(w.KLOC, j - 1, i - 1) -= f * m27(w.KLOC, p - 1, i - 1);
      }
    }
  }
  double wk[27];
  if (SOL > 0) TRMAT2(w.KLOC, w.TNODE, w.KGRD, wk, 27, 27, n);
  // The mass is equal in all three directions, so the element axes cancel out and TGRID replaces
  // TNODE.
  if (mass) TRMAT2(w.MLOC, w.TGRID, w.MGRD, wk, 27, 27, n);
  if (rcv)
    for (int ip = 0; ip < (NN == 3 ? 1 : 9); ++ip) TRMAT1(w.BSET[ip], w.TNODE, w.BGRID[ip], 3, 3, 3, n);
}

}  // namespace zek
