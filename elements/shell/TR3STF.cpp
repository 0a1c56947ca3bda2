/*
 * Builds the matrices of a flat three-grid shell element from grid coordinates and a section
 * matrix. TR3AXES has to run first: it puts the element axes, the grid transformations and the
 * in-plane coordinates XL, YL into the ShellWork that TR3STF reads. The section matrix DSEC and
 * the thermal forces NT must be there too before TR3STF starts. TR3STF turns the coordinates into
 * the coefficients BI, CI, takes strains and integrated section from tria_plate_fields and
 * tria_section_integral, and multiplies them out. CTL.SOL and MOD.NINERT select the results that
 * are formed; a triangle without area leaves KE, ME and DB zero.
 */
#include "elements/shell/TR3STF.h"

#include <cmath>

#include "common/CONTROL.h"
#include "common/EDIT.h"
#include "common/MATMUL.h"
#include "common/MODEL.h"
#include "common/STOP.h"
#include "elements/line/ELMSET.h"

namespace zek {

namespace {

// Quadratic rotation fields on (1, xi, eta, xi^2, xi eta, eta^2): corner
// rows, mid-side rows of sides 1 (G2-G3), 2 (G3-G1), 3 (G1-G2), and the
// centroid bubble projected on the quadratics.
constexpr double QC[3][6] = {
    {0.94285714285714, -2.5714285714286, -2.5714285714286, 1.5714285714286, 3.5714285714286, 1.5714285714286},
    {-0.057142857142857, -0.57142857142857, 0.42857142857143, 1.5714285714286, -0.42857142857143, -0.42857142857143},
    {-0.057142857142857, 0.42857142857143, -0.57142857142857, -0.42857142857143, -0.42857142857143, 1.5714285714286}};
// The seven fields sum to one: their constant terms give 0.942857 - 2 * 0.057143 + 3 * 0.228571 -
// 0.514286 = 1. Because of the projection a corner field is 0.942857, not 1, at its own corner.
constexpr double QM[3][6] = {
    {0.22857142857143, -1.7142857142857, -1.7142857142857, 1.7142857142857, 5.7142857142857, 1.7142857142857},
    {0.22857142857143, -1.7142857142857, 2.2857142857143, 1.7142857142857, -2.2857142857143, -2.2857142857143},
    {0.22857142857143, 2.2857142857143, -1.7142857142857, -2.2857142857143, -2.2857142857143, 1.7142857142857}};
constexpr double QB[6] = {-0.51428571428571, 3.8571428571429,  3.8571428571429,
                          -3.8571428571429,  -3.8571428571429, -3.8571428571429};

// Section row of each generalised strain and its kind (0 constant, 1 xi,
// 2 eta).
constexpr int SEL[12] = {1, 2, 3, 4, 4, 4, 5, 5, 5, 6, 6, 6};
// Pairs with SEL entry by entry: the fifth entries, 4 and 1, are the xi part of the first
// curvature. The order must match the rows of BR.
constexpr int KIND[12] = {0, 0, 0, 0, 1, 2, 0, 1, 2, 0, 1, 2};

// Recovery points: slot, xi, eta.
struct Point {
  int slot;
  double xi, eta;
};
// Slots 11 to 13 are the middles of sides G1-G2, G2-G3 and G3-G1, slots 15 to 17 the corners G1 to
// G3.
constexpr Point POINTS[7] = {{10, 1.0 / 3.0, 1.0 / 3.0},
                             {11, 0.5, 0.0},
                             {12, 0.5, 0.5},
                             {13, 0.0, 0.5},
                             {15, 0.0, 0.0},
                             {16, 1.0, 0.0},
                             {17, 0.0, 1.0}};

// Divisor of the exact integral of two kinds over the triangle (times DET).
int divisor(int a, int b) {
  // Over the triangle, and divided by DET, 1 integrates to 1/2, xi or eta to 1/6, xi^2 or eta^2 to
  // 1/12 and xi eta to 1/24.
  if (a == 0 && b == 0) return 2;
  if (a == 0 || b == 0) return 6;
  return a == b ? 12 : 24;
}

bool in(int s, std::initializer_list<int> l) {
  for (int v : l)
    if (v == s) return true;
  return false;
}

}  // namespace

void tria_plate_fields(const double* b, const double* c, double det, double* HR, double* BR) {
  // Mid-side rotations by the Kirchhoff conditions on each side.
  double side[3][6];
  // Entries 0-2 give beta x and 3-5 beta y from w, tx and ty of an end grid. For a side of length
  // 2 along x (b = 0, c = 2), entry 0 is 1.5 * 2 / 4 = 0.75 and entry 2 is -0.25, the middle slope
  // of a cubic.
  for (int s = 0; s < 3; ++s) {
    const double bs = b[s], cs = c[s], l2 = bs * bs + cs * cs;
    side[s][0] = 1.5 * cs / l2;
    side[s][1] = -0.75 * bs * cs / l2;
    side[s][2] = (0.5 * bs * bs - 0.25 * cs * cs) / l2;
    side[s][3] = -1.5 * bs / l2;
    side[s][4] = (0.25 * bs * bs - 0.5 * cs * cs) / l2;
    side[s][5] = 0.75 * bs * cs / l2;
  }
  // Centroid rotations -dw/dx, -dw/dy of the cubic deflection.
  double bxc[9], byc[9];
  // pp = b gives the x slope and pp = c the y slope. As b and c each sum to zero, the factor of w
  // is -12 pp[i1] / (9 det). A plane w = x thus yields -4/3 from the deflections and +1/3 from the
  // rotations, together the exact -1.
  for (int n = 0; n < 3; ++n) {
    const int i1 = n, i2 = (n + 1) % 3, i3 = (n + 2) % 3;
    for (int k = 0; k < 2; ++k) {
      const double* pp = k == 0 ? b : c;
      double* out = k == 0 ? bxc : byc;
      out[3 * n] = -(11.0 * pp[i1] - pp[i2] - pp[i3]) / (9.0 * det);
      out[3 * n + 1] =
          (5.0 * pp[i1] * (b[i3] - b[i2]) + pp[i2] * (3.0 * b[i3] - b[i2]) + pp[i3] * (b[i3] - 3.0 * b[i2])) /
          (18.0 * det);
      out[3 * n + 2] =
          (5.0 * pp[i1] * (c[i3] - c[i2]) + pp[i2] * (3.0 * c[i3] - c[i2]) + pp[i3] * (c[i3] - 3.0 * c[i2])) /
          (18.0 * det);
    }
  }
  // Rotation field: rows 1-6 beta x, 7-12 beta y, per element DOF.
  ZEROR(HR, 12 * 18);
  for (int n = 0; n < 3; ++n) {
    const int a = (n + 2) % 3;  // side that starts at grid n (0-based side index)
    const int e = (n + 1) % 3;  // side that ends at grid n
    const double* qa = QM[a];
    const double* qe = QM[e];
    const int k = 3 * n;
    double* hw = HR + 12 * (6 * n + 2);
    double* hx = HR + 12 * (6 * n + 3);
    double* hy = HR + 12 * (6 * n + 4);
    for (int t = 0; t < 6; ++t) {
      // Deflections enter with opposite signs because grid n starts side a and ends side e, while
      // the rotation terms of both sides add. For n = 0, a = 2 is side G1-G2 and e = 1 is side
      // G3-G1. The QC terms carry the grid's own rotation: beta x = ty, beta y = -tx.
      hw[t] = side[a][0] * qa[t] - side[e][0] * qe[t] + bxc[k] * QB[t];
      hw[6 + t] = side[a][3] * qa[t] - side[e][3] * qe[t] + byc[k] * QB[t];
      hx[t] = side[a][1] * qa[t] + side[e][1] * qe[t] + bxc[k + 1] * QB[t];
      hx[6 + t] = side[a][4] * qa[t] + side[e][4] * qe[t] + byc[k + 1] * QB[t] - QC[n][t];
      hy[t] = side[a][2] * qa[t] + side[e][2] * qe[t] + bxc[k + 2] * QB[t] + QC[n][t];
      hy[6 + t] = side[a][5] * qa[t] + side[e][5] * qe[t] + byc[k + 2] * QB[t];
    }
  }
  // Generalised strains times DET: membrane rows, then the linear
  // curvatures (constant, xi, eta parts of kx, ky, kxy).
  ZEROR(BR, 12 * 18);
  // d/dx is (b2 d/dxi + b3 d/deta) / det, and d/dy the same with c2, c3. The xi eta coefficient
  // h[4] feeds both linear parts: b3 h[4] goes to xi and b2 h[4] to eta.
  const double b2 = b[1], b3 = b[2], c2 = c[1], c3 = c[2];
  for (int n = 0; n < 3; ++n) {
    double* bu = BR + 12 * (6 * n);
    double* bv = BR + 12 * (6 * n + 1);
    bu[0] = b[n], bu[2] = c[n];
    bv[1] = c[n], bv[2] = b[n];
    for (int d = 2; d <= 4; ++d) {
      const double* h = HR + 12 * (6 * n + d);
      double* r = BR + 12 * (6 * n + d);
      r[3] = b2 * h[1] + b3 * h[2];
      r[4] = 2 * b2 * h[3] + b3 * h[4];
      r[5] = b2 * h[4] + 2 * b3 * h[5];
      r[6] = c2 * h[7] + c3 * h[8];
      r[7] = 2 * c2 * h[9] + c3 * h[10];
      r[8] = c2 * h[10] + 2 * c3 * h[11];
      r[9] = c2 * h[1] + c3 * h[2] + b2 * h[7] + b3 * h[8];
      r[10] = 2 * c2 * h[3] + c3 * h[4] + 2 * b2 * h[9] + b3 * h[10];
      r[11] = c2 * h[4] + 2 * c3 * h[5] + b2 * h[10] + 2 * b3 * h[11];
    }
  }
}

// BR on both sides of the product brings in det^2 and the area integral one det, so a single det
// remains to divide by. Two xi parts of curvatures, for example, take dsec / (12 det).
void tria_section_integral(const double* dsec, double det, double* d12) {
  for (int k = 0; k < 12; ++k)
    for (int i = 0; i < 12; ++i)
      d12[12 * k + i] = dsec[6 * (SEL[k] - 1) + SEL[i] - 1] / (divisor(KIND[i], KIND[k]) * det);
}

void TR3AXES(const double* X, const double* Y, const double* Z, const double* TG, ShellWork& w) {
  double p[3][3];
  for (int n = 0; n < 3; ++n) {
    const int64_t g = w.IX[n] - 1;
    p[n][0] = X[g], p[n][1] = Y[g], p[n][2] = Z[g];
  }
  for (int i = 0; i < 3; ++i) w.ECEN[i] = (p[0][i] + p[1][i] + p[2][i]) / 3.0;
  double v1[3], v2[3], v3[3];
  for (int i = 0; i < 3; ++i) {
    v1[i] = p[1][i] - p[0][i];
    v2[i] = p[2][i] - w.ECEN[i];
  }
  // Grids on one line (within rounding) or at one point give no plane: the
  // basic axes and all grids at the centroid, so that the area is exactly 0.
  const double d13[3] = {p[2][0] - p[0][0], p[2][1] - p[0][1], p[2][2] - p[0][2]};
  const double l1 = VNORM(v1, 3, 0), l13 = std::sqrt(DOTP(d13, d13, 3));
  int keep = 0;
  CROSS(v1, v2, v3, keep);
  const double l3 = VNORM(v3, 3, 0);
  // l3 is 2/3 l1 l13 times the sine of the angle at G1, so the test does not depend on the size of
  // the element: a sine below about 1.5e-12 counts as a line. The strict comparison also sends a
  // zero l1 or l13 to the other branch, before anything is divided by a length.
  const bool plane = l3 > 1e-12 * l1 * l13;
  if (plane) {
    CROSS(v3, v1, v2, keep);
    const double l2n = VNORM(v2, 3, 0);
    for (int i = 0; i < 3; ++i) w.E1[i] = v1[i] / l1, w.E2[i] = v2[i] / l2n, w.E3[i] = v3[i] / l3;
  } else {
    const double ax[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    COPYR(ax, w.E1, 3);
    COPYR(ax + 3, w.E2, 3);
    COPYR(ax + 6, w.E3, 3);
  }
  for (int j = 0; j < 3; ++j) {
    w.EAXES[3 * j + 0] = w.E1[j];
    w.EAXES[3 * j + 1] = w.E2[j];
    w.EAXES[3 * j + 2] = w.E3[j];
  }
  COPYR(w.EAXES, w.EAXEST, 9);
  TRANSQ(w.EAXEST, 3, 3);
  TRAN6(w.TSIG, w.E1[0], w.E2[0], w.E3[0], w.E1[1], w.E2[1], w.E3[1], w.E1[2], w.E2[2], w.E3[2]);
  TRANSQ(w.TSIG, 6, 6);
  for (int n = 0; n < 3; ++n) {
    const double* tg = TG + 9 * (w.IX[n] - 1);
    double* tn = w.TNOD + 18 * n;
    // TNOD leads from displacement components through the basic system to the element axes, with
    // one equal block each for translations and rotations. TMAS stops at the basic axes, which is
    // enough for a mass that is the same in every direction.
    MATMUL(w.EAXES, tg, tn, 3, 3, 3, 3, 3, 3);
    COPYR(tn, tn + 9, 9);
    COPYR(tg, w.TMAS + 18 * n, 9);
    COPYR(tg, w.TMAS + 18 * n + 9, 9);
    double d[3] = {p[n][0] - w.ECEN[0], p[n][1] - w.ECEN[1], p[n][2] - w.ECEN[2]};
    w.XL[n] = plane ? DOTP(d, w.E1, 3) : 0.0;
    w.YL[n] = plane ? DOTP(d, w.E2, 3) : 0.0;
  }
}

void TR3STF(int32_t EID, double T, double RHO, double NSM, double& AREA, int& ERRLINE, ShellWork& w) {
  const int sol = CTL.SOL;
  const double *x = w.XL, *y = w.YL;
  double* b = w.BI;
  double* c = w.CI;
  b[0] = y[1] - y[2], b[1] = y[2] - y[0], b[2] = y[0] - y[1];
  c[0] = x[2] - x[1], c[1] = x[0] - x[2], c[2] = x[1] - x[0];
  const double det = b[1] * c[2] - b[2] * c[1];
  AREA = det / 2.0;
  ZEROR(w.PT, 24);
  // The negated comparison rejects a NaN as well as zero.
  if (!(det > 0.0)) {
    // Nothing of an earlier element may stand in for this one.
    AREA = 0.0;
    ZEROR(w.KE, 24 * 24);
    ZEROR(w.ME, 24 * 24);
    ZEROR(w.DB, 6 * 18 * 17);
    ++ERRLINE;
    input_error({cat(" ERROR : Element No :", fI(EID, 8), " has Jacobian DET =", fPE(det, 11, 3))});
    return;
  }

  const bool stif = sol != 0;
  const bool rcv = in(sol, {1, 3, 5, 6, 7, 8, 9});
  const bool buck = sol == 3 || sol == 7;
  const bool mass = MOD.NINERT > 0 || in(sol, {2, 5, 6, 8, 9});
  double wk[24];

  static thread_local double HR[12 * 18], BR[12 * 18], BG[12 * 18];
  if (stif) {
    tria_plate_fields(b, c, det, HR, BR);
    TRMAT1(BR, w.TNOD, BG, 12, 12, 12, 18);
    double d12[144];
    tria_section_integral(w.DSEC, det, d12);
    ZEROR(w.KE, 24 * 24);
    BTDB(d12, BG, w.KE, wk, 1.0, 12, 12, 24, 12, 18);
    // The det in BR cancels against the one of the area integral, leaving 1/2 for constant and 1/6
    // for linear parts. PT is built on BR, not BG, so it stays in the element axes while KE is in
    // the grids' displacement systems.
    for (int j = 0; j < 18; ++j)
      for (int i = 0; i < 12; ++i) w.PT[j] += BR[12 * j + i] * w.NT[SEL[i] - 1] * (KIND[i] == 0 ? 0.5 : 1.0 / 6.0);
  }

  if (stif && rcv) {
    for (const Point& p : POINTS) {
      double* db = w.db(p.slot);
      for (int j = 0; j < 18; ++j) {
        const double* g = BG + 12 * j;
        double* o = db + 6 * j;
        o[0] = g[0] / det, o[1] = g[1] / det, o[2] = g[2] / det;
        for (int r = 0; r < 3; ++r) o[3 + r] = (g[3 + 3 * r] + p.xi * g[4 + 3 * r] + p.eta * g[5 + 3 * r]) / det;
      }
    }
  }

  if (stif && buck) {
    // HR holds the rotations themselves without a factor det, so unlike the gradients below it is
    // not divided.
    TRMAT1(HR, w.TNOD, w.GW, 12, 12, 12, 18);
    double gu[36] = {}, gv[36] = {};
    for (int n = 0; n < 3; ++n) {
      gu[2 * (6 * n)] = b[n] / det, gu[2 * (6 * n) + 1] = c[n] / det;
      gv[2 * (6 * n + 1)] = b[n] / det, gv[2 * (6 * n + 1) + 1] = c[n] / det;
    }
    TRMAT1(gu, w.TNOD, w.GU, 2, 2, 2, 18);
    TRMAT1(gv, w.TNOD, w.GV, 2, 2, 2, 18);
  }

  if (mass) {
    // Per direction the 3x3 grid block sums to 3 * 2m + 6 * m = 12m, the whole mass of the
    // triangle; hence the 12 in the divisor.
    const double m = (RHO * T + NSM) * AREA / (12.0 * CTL.GRAV);
    static thread_local double MB[24 * 24];
    ZEROR(MB, 24 * 24);
    for (int q = 0; q < 3; ++q)
      for (int p = 0; p < 3; ++p)
        for (int d = 0; d < 3; ++d) MB[24 * (6 * q + d) + 6 * p + d] += p == q ? 2 * m : m;
    ZEROR(w.ME, 24 * 24);
    TRMAT2(MB, w.TMAS, w.ME, wk, 24, 24, 18);
  }
}

}  // namespace zek
