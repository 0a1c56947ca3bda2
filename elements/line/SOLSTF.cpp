#include "elements/line/SOLSTF.h"

#include "common/EDIT.h"
#include "common/MATMUL.h"
#include "common/PAIRS.h"
#include "common/STOP.h"

namespace zek {

namespace {

constexpr double GA = 0.5773502691896, S6 = 0.1666666666667, T6 = 0.6666666666667;

// Integration rules: points (xi, eta, zeta) and weights.
struct Point {
  double xi, eta, zeta;
};
constexpr Point TET_INT[1] = {{0.25, 0.25, 0.25}};
constexpr Point WED_INT[6] = {{S6, S6, -GA}, {T6, S6, -GA}, {S6, T6, -GA}, {S6, S6, GA}, {T6, S6, GA}, {S6, T6, GA}};
constexpr Point HEX_INT[8] = {{-GA, -GA, -GA}, {GA, -GA, -GA}, {-GA, GA, -GA}, {GA, GA, -GA},
                              {-GA, -GA, GA},  {GA, -GA, GA},  {-GA, GA, GA},  {GA, GA, GA}};
// Recovery points: the centre and the middles of the faces.
constexpr Point TET_REC[7] = {{0.25, 0.25, 0.25}, {0.25, 0.25, 0.25}, {0.25, 0.25, 0.25}, {0.25, 0.25, 0.25},
                              {0.25, 0.25, 0.25}, {0, 0, 0},          {0, 0, 0}};
constexpr Point WED_REC[7] = {{0.333, 0.333, 0}, {0.333, 0.333, -1}, {0.333, 0.333, 1}, {0.5, 0, 0},
                              {0.5, 0.5, 0},     {0, 0.5, 0},        {0, 0, 0}};
constexpr Point HEX_REC[7] = {{0, 0, 0}, {0, 0, -1}, {0, 0, 1}, {0, -1, 0}, {1, 0, 0}, {0, 1, 0}, {-1, 0, 0}};
// Hexahedron node signs.
constexpr double HXI[8] = {-1, 1, 1, -1, -1, 1, 1, -1}, HET[8] = {-1, -1, 1, 1, -1, -1, 1, 1},
                 HZE[8] = {-1, -1, -1, -1, 1, 1, 1, 1};

// Shape functions and natural derivatives; returns the number of functions
// (nodes plus incompatible ones).
int shape(SolidWork& w, double xi, double eta, double zeta, int ncv, bool incomp) {
  double* N = w.SHP;
  auto d = [&w](int i, int f) -> double& { return w.DSHP[3 * (f - 1) + (i - 1)]; };
  ZEROR(w.DSHP, 33);
  if (ncv == 4) {
    N[0] = 1 - xi - eta - zeta, N[1] = xi, N[2] = eta, N[3] = zeta;
    for (int i = 1; i <= 3; ++i) {
      d(i, 1) = -1.0;
      d(i, i + 1) = 1.0;
    }
    return 4;
  }
  if (ncv == 6) {
    const double a = 0.5 * (1 - zeta), b = 0.5 * (1 + zeta), L = 1 - xi - eta;
    N[0] = a * L, N[1] = a * xi, N[2] = a * eta, N[3] = b * L, N[4] = b * xi, N[5] = b * eta;
    d(1, 1) = -a, d(2, 1) = -a, d(3, 1) = -0.5 * L;
    d(1, 2) = a, d(3, 2) = -0.5 * xi;
    d(2, 3) = a, d(3, 3) = -0.5 * eta;
    d(1, 4) = -b, d(2, 4) = -b, d(3, 4) = 0.5 * L;
    d(1, 5) = b, d(3, 5) = 0.5 * xi;
    d(2, 6) = b, d(3, 6) = 0.5 * eta;
    if (!incomp) return 6;
    d(3, 7) = -2.0 * zeta;
    return 7;
  }
  for (int n = 0; n < 8; ++n) {
    const double a = 1 + xi * HXI[n], b = 1 + eta * HET[n], c = 1 + zeta * HZE[n];
    N[n] = 0.125 * a * b * c;
    d(1, n + 1) = 0.125 * HXI[n] * b * c;
    d(2, n + 1) = 0.125 * HET[n] * a * c;
    d(3, n + 1) = 0.125 * HZE[n] * a * b;
  }
  if (!incomp) return 8;
  d(1, 9) = -2.0 * xi;
  d(2, 10) = -2.0 * eta;
  d(3, 11) = -2.0 * zeta;
  return 11;
}


// KEL += s B' DE B over the first nc columns.  Each column of B has three
// entries (the gradient of its function), so DE B costs 18 products a
// column and each stiffness term three; the upper triangle is formed and
// mirrored, which keeps KEL exactly symmetric.
void add_btdb(SolidWork& w, const double* B, double s, int nc) {
  // Rows (0-based) of the three entries of the columns of x, y and z.
  static constexpr int ROWS[3][3] = {{0, 3, 5}, {1, 3, 4}, {2, 4, 5}};
  int row[33][3];
  double val[33][3];
  for (int c = 0; c < nc; ++c)
    for (int t = 0; t < 3; ++t) {
      row[c][t] = ROWS[c % 3][t];
      val[c][t] = B[6 * c + row[c][t]];
    }
  double db[33][6];
  for (int c = 0; c < nc; ++c)
    for (int r = 0; r < 6; ++r)
      db[c][r] = w.DE[6 * row[c][0] + r] * val[c][0] + w.DE[6 * row[c][1] + r] * val[c][1] +
                 w.DE[6 * row[c][2] + r] * val[c][2];
  // Two rows at a time: rows i, i+1 (i even) take their DE B entries in one
  // of three patterns, as i cycles through the x, y, z columns.  A pair that
  // reaches one row below the diagonal is overwritten by the mirror.
  double vt[3][34];
  for (int c = 0; c < nc; ++c)
    for (int t = 0; t < 3; ++t) vt[t][c] = val[c][t];
  const double_pair sv = both_halves(s);
  for (int j = 0; j < nc; ++j) {
    double* kj = w.KEL + 33 * j;
    const double* d = db[j];
    double_pair dp[3][3];
    for (int k = 0; k < 3; ++k)
      for (int t = 0; t < 3; ++t) dp[k][t] = double_pair{d[ROWS[2 * k % 3][t]], d[ROWS[(2 * k + 1) % 3][t]]};
    int i = 0;
    for (int k = 0; i <= j && i + 1 < nc; i += 2, k = k == 2 ? 0 : k + 1) {
      const double_pair term = load_pair(vt[0] + i) * dp[k][0] + load_pair(vt[1] + i) * dp[k][1] +
                               load_pair(vt[2] + i) * dp[k][2];
      store_pair(kj + i, load_pair(kj + i) + sv * term);
    }
    if (i <= j) kj[i] += s * (val[i][0] * d[row[i][0]] + val[i][1] * d[row[i][1]] + val[i][2] * d[row[i][2]]);
  }
  for (int j = 0; j < nc; ++j)
    for (int i = j + 1; i < nc; ++i) w.KEL[33 * j + i] = w.KEL[33 * i + j];
}

// y(0..m-1) -= f x two terms at a time, each term rounded as y - f x alone.
void subtract_multiple(double* y, const double* x, double f, int m) {
  const double_pair fv = both_halves(f);
  int i = 0;
  for (; i + 1 < m; i += 2) store_pair(y + i, load_pair(y + i) - fv * load_pair(x + i));
  if (i < m) y[i] -= f * x[i];
}

}  // namespace

SolidWork& SOLWRK() {
  static SolidWork w;
  return w;
}

void SOLJAC(double XI, double ETA, double ZETA, double& DET, int IPT, int NCV, int32_t EID, int INCOP, int SOL,
            int& NERR) {
  SolidWork& w = SOLWRK();
  const int nf = shape(w, XI, ETA, ZETA, NCV, INCOP == 1 && NCV != 4);
  for (int c = 1; c <= 3; ++c)
    for (int i = 1; i <= 3; ++i) {
      double s = 0.0;
      for (int n = 1; n <= NCV; ++n) s += w.DSHP[3 * (n - 1) + (i - 1)] * w.xl(n, c);
      w.XJAC[3 * (c - 1) + (i - 1)] = s;
    }
  double dummy[3] = {};
  GAUSSR(w.XJAC, dummy, DET, 3, 3, 1, 0);
  if (!(DET > 0.0)) {
    ++NERR;
    input_error({cat(" ERROR : Element No :", fI(EID, 8), "  has Jacobian DET =", fPE(DET, 11, 3))});
    DET = 1.0;
    return;
  }
  double* B = w.b(IPT);
  ZEROR(B, 6 * 33);
  auto b = [B](int i, int c) -> double& { return B[6 * (c - 1) + (i - 1)]; };
  for (int f = 1; f <= nf; ++f) {
    double* y = w.DSHP + 3 * (f - 1);
    double det = 0.0;
    GAUSSR(w.XJAC, y, det, 3, 3, 0, 1);
    const int c = 3 * f - 2;
    b(1, c) = y[0], b(4, c) = y[1], b(6, c) = y[2];
    b(2, c + 1) = y[1], b(4, c + 1) = y[0], b(5, c + 1) = y[2];
    b(3, c + 2) = y[2], b(5, c + 2) = y[1], b(6, c + 2) = y[0];
  }
  ZEROR(w.SHPM, 72);
  for (int n = 1; n <= NCV; ++n)
    for (int k = 1; k <= 3; ++k) w.SHPM[3 * (3 * n - 3 + k - 1) + (k - 1)] = w.SHP[n - 1];
  (void)SOL;
}

void SOLSTF(double RHO, double GRAV, double& VOL, int32_t EID, int NCV, int INCOP, int NINT, int SOL, int NINERT,
            int& NERR) {
  SolidWork& w = SOLWRK();
  ZEROR(w.BSTORE, 15 * 6 * 33);
  ZEROR(w.KEL, 33 * 33);
  ZEROR(w.MEL, 24 * 24);
  ZEROR(w.VTH, 24);
  VOL = 0.0;
  const int n = 3 * NCV;
  const bool incomp = INCOP == 1 && NCV != 4;
  const int nc = incomp ? (NCV == 6 ? 21 : 33) : n;
  const Point* ip = NCV == 4 ? TET_INT : NCV == 6 ? WED_INT : HEX_INT;
  const Point* rp = NCV == 4 ? TET_REC : NCV == 6 ? WED_REC : HEX_REC;
  const double wt = NCV == 8 ? 1.0 : 1.0 / 6.0;
  const bool mass = NINERT > 0 || SOL == 2 || SOL == 5 || SOL == 6 || SOL == 8 || SOL == 9;
  for (int k = 1; k <= NINT; ++k) {
    double det = 0.0;
    SOLJAC(ip[k - 1].xi, ip[k - 1].eta, ip[k - 1].zeta, det, 7 + k, NCV, EID, INCOP, SOL, NERR);
    const double wdv = wt * det;
    VOL += wdv;
    const double* B = w.b(7 + k);
    if (SOL > 0) add_btdb(w, B, wdv, nc);
    if (mass) {
      if (NCV == 4) {
        const double m = RHO * VOL / (GRAV * 20.0);
        for (int i = 1; i <= 12; ++i) {
          w.mel(i, i) = 2.0 * m;
          for (int j = i + 3; j <= 12; j += 3) w.mel(i, j) = w.mel(j, i) = m;
        }
      } else {
        const double s = RHO * wdv / GRAV;
        for (int i = 1; i <= n; ++i)
          for (int j = 1; j <= n; ++j)
            w.mel(j, i) += s * DOTP(w.SHPM + 3 * (j - 1), w.SHPM + 3 * (i - 1), 3);
      }
    }
    if (SOL > 0)
      for (int i = 1; i <= n; ++i) w.VTH[i - 1] += wdv * DOTP(B + 6 * (i - 1), w.DA, 6);
  }
  const bool rcv = SOL == 1 || SOL == 3 || SOL == 5 || SOL == 6 || SOL == 7 || SOL == 8 || SOL == 9;
  if (rcv)
    for (int q = 1; q <= 7; ++q) {
      double det = 0.0;
      SOLJAC(rp[q - 1].xi, rp[q - 1].eta, rp[q - 1].zeta, det, q, NCV, EID, INCOP, SOL, NERR);
    }
  if (!incomp || SOL == 0) return;
  // Static condensation of the incompatible DOFs, last first; the strain
  // matrices follow so that they act on the nodal DOFs alone.  KEL stays
  // symmetric, so column p serves as row p.  Column p of KEL and of every
  // B stays fixed while the columns before it change: local copies of them
  // let the updates run two terms at a time.
  for (int p = nc; p > n; --p) {
    const double kpp = w.kel(p, p);
    if (kpp == 0.0) continue;
    double kp[33], bp[15][6];
    COPYR(&w.kel(1, p), kp, p - 1);
    for (int q = 1; q <= 15; ++q) COPYR(w.b(q) + 6 * (p - 1), bp[q - 1], 6);
    for (int j = 1; j < p; ++j) {
      const double f = kp[j - 1] / kpp;
      if (f == 0.0) continue;
      for (int q = 1; q <= 15; ++q) subtract_multiple(w.b(q) + 6 * (j - 1), bp[q - 1], f, 6);
      subtract_multiple(&w.kel(1, j), kp, f, p - 1);
    }
  }
}

}  // namespace zek
