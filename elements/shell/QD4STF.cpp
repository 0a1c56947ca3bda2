#include "elements/shell/QD4STF.h"

#include <cmath>

#include "common/CONTROL.h"
#include "common/EDIT.h"
#include "common/MATMUL.h"
#include "common/MODEL.h"
#include "common/PAIRS.h"
#include "common/STOP.h"

namespace zek {

namespace {

constexpr double G = 0.577350269189626;
constexpr double PXI[5] = {-G, G, -G, G, 0.0}, PETA[5] = {-G, -G, G, G, 0.0};
constexpr double CXI[4] = {-1, 1, 1, -1}, CETA[4] = {-1, -1, 1, 1};
// Mirror points of gxz (opposite eta) and of gyz (opposite xi), 0-based.
constexpr int MXZ[4] = {2, 3, 0, 1}, MYZ[4] = {1, 0, 3, 2};

// x, y of the bilinear map at (xi, eta).
void map(const double* xe, double xi, double eta, double& x, double& y) {
  x = y = 0.0;
  for (int i = 0; i < 4; ++i) {
    const double n = 0.25 * (1 + CXI[i] * xi) * (1 + CETA[i] * eta);
    x += n * xe[3 * i], y += n * xe[3 * i + 1];
  }
}

// KE += s B' D B over the six section strains of a point: B by columns of
// 8 rows, D(6,6).  Each term is summed in the same order as BTDTB (D'B of a
// column first, then its dot product with every column), so the matrix is
// the same to the bit; the fixed sizes and B held by rows let the compiler
// take the columns two at a time.
void add_section_stiffness(const double* D, const double* B, double s, double* KE) {
  double bt[6][24], db[6][24];
  for (int j = 0; j < 24; ++j)
    for (int k = 0; k < 6; ++k) bt[k][j] = B[8 * j + k];
  for (int r = 0; r < 6; ++r)
    for (int j = 0; j < 24; ++j) {
      double t = 0.0;
      for (int k = 0; k < 6; ++k) t += D[6 * r + k] * bt[k][j];
      db[r][j] = t;
    }
  const double_pair sv = both_halves(s);
  for (int j = 0; j < 24; ++j) {
    double_pair d[6];
    for (int k = 0; k < 6; ++k) d[k] = both_halves(db[k][j]);
    double* kj = KE + 24 * j;
    for (int i = 0; i < 24; i += 2) {
      double_pair a = both_halves(0.0);
      for (int k = 0; k < 6; ++k) a += load_pair(&bt[k][i]) * d[k];
      store_pair(kj + i, load_pair(kj + i) + sv * a);
    }
  }
}

// C(ROWS,24) = A(ROWS,24) TFLAT for the point matrices of a warped element,
// A and C by columns of LD rows; each term summed over the 24 DOFs in the
// same order as MATMUL, so the same to the bit.
template <int ROWS, int LD>
void times_tflat(const double* A, const double* T, double* C) {
  static_assert(ROWS % 2 == 0 && ROWS <= LD);
  for (int j = 0; j < 24; ++j) {
    double_pair acc[ROWS / 2];
    for (auto& a : acc) a = both_halves(0.0);
    for (int l = 0; l < 24; ++l) {
      const double_pair t = both_halves(T[24 * j + l]);
      for (int r = 0; r < ROWS / 2; ++r) acc[r] += load_pair(A + LD * l + 2 * r) * t;
    }
    for (int r = 0; r < ROWS / 2; ++r) store_pair(C + LD * j + 2 * r, acc[r]);
  }
}

// The same for a flat element: C = A blockdiag(TNOD), each term as TRMAT1
// forms it.
template <int ROWS, int LD>
void times_tnod(const double* A, const double* T, double* C) {
  static_assert(ROWS % 2 == 0 && ROWS <= LD);
  for (int r = 0; r < 24; ++r) {
    const int b = r / 3;
    const double* t = T + 9 * b + 3 * (r - 3 * b);
    const double_pair t0 = both_halves(t[0]), t1 = both_halves(t[1]), t2 = both_halves(t[2]);
    const double* a = A + LD * 3 * b;
    for (int c = 0; c < ROWS; c += 2)
      store_pair(C + LD * r + c, load_pair(a + c) * t0 + load_pair(a + LD + c) * t1 + load_pair(a + 2 * LD + c) * t2);
  }
}

// KE += G' H over the two shear strains of a point: G by columns of 4
// rows (the first two used), H(2,24) by columns.
void add_shear_stiffness(const double* G, const double* H, double* KE) {
  double g0[24], g1[24];
  for (int k = 0; k < 24; ++k) g0[k] = G[4 * k], g1[k] = G[4 * k + 1];
  for (int i = 0; i < 24; ++i) {
    const double h0 = H[2 * i], h1 = H[2 * i + 1];
    double* ki = KE + 24 * i;
    for (int k = 0; k < 24; ++k) ki[k] += g0[k] * h0 + g1[k] * h1;
  }
}

bool in(int s, std::initializer_list<int> l) {
  for (int v : l)
    if (v == s) return true;
  return false;
}

}  // namespace

bool QD4JAC(const double* XE, double* BSTR, double* NMAS, double* WDET, double* XYPT, int32_t EID, int SOL,
            int& NERR) {
  (void)SOL;  // the input-error rule knows the solution type
  for (int p = 0; p < 5; ++p) {
    const double xi = PXI[p], eta = PETA[p];
    double n[4], nxi[4], neta[4];
    double j11 = 0, j12 = 0, j21 = 0, j22 = 0;
    for (int i = 0; i < 4; ++i) {
      n[i] = 0.25 * (1 + CXI[i] * xi) * (1 + CETA[i] * eta);
      nxi[i] = 0.25 * CXI[i] * (1 + CETA[i] * eta);
      neta[i] = 0.25 * CETA[i] * (1 + CXI[i] * xi);
      j11 += nxi[i] * XE[3 * i], j12 += nxi[i] * XE[3 * i + 1];
      j21 += neta[i] * XE[3 * i], j22 += neta[i] * XE[3 * i + 1];
    }
    map(XE, xi, eta, XYPT[2 * p], XYPT[2 * p + 1]);
    const double det = j11 * j22 - j21 * j12;
    if (!(det > 0.0)) {
      ++NERR;
      input_error({cat(" ERROR : CQUAD4 element No :", fI(EID, 8), " has Jacobian DET =", fPE(det, 11, 3))});
      return false;
    }
    WDET[p] = det;
    double* b = BSTR + 8 * 24 * p;
    double* nm = NMAS + 3 * 24 * p;
    for (int i = 0; i < 4; ++i) {
      const double nx = (j22 * nxi[i] - j12 * neta[i]) / det, ny = (-j21 * nxi[i] + j11 * neta[i]) / det;
      const int u = 6 * i, v = u + 1, tx = u + 3, ty = u + 4;
      b[8 * u + 0] = nx;
      b[8 * v + 1] = ny;
      b[8 * u + 2] = ny, b[8 * v + 2] = nx;
      b[8 * ty + 3] = nx;
      b[8 * tx + 4] = -ny;
      b[8 * tx + 5] = -nx, b[8 * ty + 5] = ny;
      for (int d = 0; d < 3; ++d) nm[3 * (u + d) + d] = n[i];
    }
  }
  return true;
}

bool QD4AUX(const double* XE, double* GSH) {
  // Sides: start corner, end corner, side point (xi, eta).
  struct Side {
    int s, e;
    double xi, eta;
  };
  constexpr Side SIDES[4] = {{0, 1, 0, -1}, {2, 3, 0, 1}, {3, 0, -1, 0}, {1, 2, 1, 0}};
  // Tangential shear strain of each side over (w, tx, ty) of the corners,
  // and the tangential component of the assumed field at the side point.
  double es[4 * 12] = {}, ms[16], msinv[16];
  for (int k = 0; k < 4; ++k) {
    const Side& sd = SIDES[k];
    const double dx = XE[3 * sd.e] - XE[3 * sd.s], dy = XE[3 * sd.s + 1] - XE[3 * sd.e + 1];
    const double l = std::sqrt(dx * dx + dy * dy);
    const double sx = dx / l, sy = -dy / l;
    es[4 * (3 * sd.e) + k] += 1.0 / l;
    es[4 * (3 * sd.s) + k] -= 1.0 / l;
    for (int c : {sd.s, sd.e}) {
      es[4 * (3 * c + 1) + k] += 0.5 * dy / l;
      es[4 * (3 * c + 2) + k] += 0.5 * dx / l;
    }
    double px, py;
    map(XE, sd.xi, sd.eta, px, py);
    ms[k] = sx, ms[4 + k] = sx * py, ms[8 + k] = sy, ms[12 + k] = sy * px;
  }
  ZEROR(GSH, 4 * 24 * 5);
  int ierr = 0;
  MATINV(ms, msinv, 4, 4, 4, ierr);
  if (ierr != 0) return false;
  double a[4 * 12];
  MATMUL(msinv, es, a, 4, 4, 4, 4, 4, 12);
  for (int p = 0; p < 5; ++p) {
    double px, py;
    map(XE, PXI[p], PETA[p], px, py);
    double* g = GSH + 4 * 24 * p;
    for (int c = 0; c < 4; ++c)
      for (int d = 0; d < 3; ++d) {
        const double* ac = a + 4 * (3 * c + d);
        const int col = 6 * c + 2 + d;
        g[4 * col + 0] = ac[0] + py * ac[1];
        g[4 * col + 1] = ac[2] + px * ac[3];
      }
  }
  for (int p = 0; p < 4; ++p) {
    double* g = GSH + 4 * 24 * p;
    const double *gx = GSH + 4 * 24 * MXZ[p], *gy = GSH + 4 * 24 * MYZ[p];
    for (int j = 0; j < 24; ++j) g[4 * j + 2] = gx[4 * j + 0], g[4 * j + 3] = gy[4 * j + 1];
  }
  return true;
}

void QD4STF(int32_t EID, double T, double RHO, double NSM, double& AREA, int& NERR, ShellWork& w,
            const QuadWork& q, Qd4Work& m) {
  const int sol = CTL.SOL;
  ZEROR(m.BSTR, 8 * 24 * 5);
  ZEROR(m.BGRD, 8 * 24 * 5);
  ZEROR(m.GSH, 4 * 24 * 5);
  ZEROR(m.GSHG, 4 * 24 * 5);
  ZEROR(m.NMAS, 3 * 24 * 5);
  ZEROR(m.WDET, 5);
  ZEROR(m.XYPT, 10);
  ZEROR(w.KE, 576);
  ZEROR(w.ME, 576);
  ZEROR(w.PT, 24);
  AREA = 0.0;
  // Nothing of an earlier element may stand in for a rejected one.
  auto reject = [&m]() {
    ZEROR(m.BSTR, 8 * 24 * 5);
    ZEROR(m.GSH, 4 * 24 * 5);
    ZEROR(m.NMAS, 3 * 24 * 5);
    ZEROR(m.WDET, 5);
  };
  if (!q.OK) return;
  if (!QD4JAC(w.XE, m.BSTR, m.NMAS, m.WDET, m.XYPT, EID, sol, NERR)) return reject();
  if (!QD4AUX(w.XE, m.GSH)) {
    ++NERR;
    input_error({cat(" ERROR : CQUAD4 element No :", fI(EID, 8), " has singular transverse shear matrix.")});
    return reject();
  }

  // In-plane shear and twist of the centre at every point.
  const double* b5 = m.bstr(5);
  for (int p = 1; p <= 4; ++p) {
    double* b = m.bstr(p);
    for (int j = 0; j < 24; ++j) b[8 * j + 2] = b5[8 * j + 2], b[8 * j + 5] = b5[8 * j + 5];
  }
  AREA = m.WDET[0] + m.WDET[1] + m.WDET[2] + m.WDET[3];

  if (sol > 0) {
    // A flat element's TFLAT is block-diagonal: its 3 x 3 blocks suffice.
    for (int p = 1; p <= 5; ++p) {
      if (q.FLAT) {
        times_tnod<6, 8>(m.bstr(p), w.TNOD, m.bgrd(p));
        times_tnod<4, 4>(m.gsh(p), w.TNOD, m.gshg(p));
      } else {
        times_tflat<6, 8>(m.bstr(p), q.TFLAT, m.bgrd(p));
        times_tflat<4, 4>(m.gsh(p), q.TFLAT, m.gshg(p));
      }
    }
    const double* g5 = m.gshg(5);
    for (int p = 1; p <= 5; ++p) {
      double* b = m.bgrd(p);
      for (int j = 0; j < 24; ++j) b[8 * j + 6] = g5[4 * j + 0], b[8 * j + 7] = g5[4 * j + 1];
    }
    for (int p = 1; p <= 4; ++p) {
      add_section_stiffness(w.DSEC, m.bgrd(p), m.WDET[p - 1], w.KE);
      // Shear of the point against the shear of its mirror points, each
      // point weighted with the centre determinant.
      const double* g = m.gshg(p);
      double h[2 * 24];
      for (int i = 0; i < 24; ++i)
        for (int r = 0; r < 2; ++r) {
          double s = 0.0;
          for (int c = 0; c < 4; ++c) s += w.DSHR[4 * c + r] * g[4 * i + c];
          h[2 * i + r] = m.WDET[4] * s;
        }
      add_shear_stiffness(g, h, w.KE);
    }
  }

  if (MOD.NINERT > 0 || in(sol, {2, 5, 6, 8, 9})) {
    static thread_local double mm[576];
    ZEROR(mm, 576);
    const double mass = (RHO * T + NSM) / CTL.GRAV;
    for (int p = 1; p <= 4; ++p) {
      const double* nm = m.nmas(p);
      const double c = m.WDET[p - 1] * mass;
      for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 4; ++i) {
          const double v = c * nm[3 * (6 * i)] * nm[3 * (6 * j)];
          for (int d = 0; d < 3; ++d) mm[24 * (6 * j + d) + 6 * i + d] += v;
        }
    }
    double wk[24];
    TRMAT2(mm, w.TMAS, w.ME, wk, 24, 24, 24);
  }

  double pf[24] = {};
  for (int p = 1; p <= 4; ++p) {
    const double* b = m.bstr(p);
    for (int j = 0; j < 24; ++j) pf[j] += m.WDET[p - 1] * DOTP(b + 8 * j, w.NT, 6);
  }
  MATVEC(q.WARP, pf, w.PT, 24, 24);
}

}  // namespace zek
