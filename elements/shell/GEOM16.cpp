/*
 * Forms the initial-stress matrix of flat four-cornered elements and writes it packed, one record
 * per element. GEOM16 hands quad to the shared frame as the per-element step, and quad reads the
 * geometry and forces that quad_geometric_stiffness needs. That routine builds the rotation
 * coefficients once from the corners, sums gradient' S gradient over four Gauss points and finally
 * applies TFLAT. Work arrays are static, so calls must not overlap.
 */
#include "elements/shell/GEOM16.h"

#include "common/EDIT.h"
#include "common/ELMREC.h"
#include "common/LISTING.h"
#include "common/MATMUL.h"
#include "common/SHLREC.h"
#include "common/STOP.h"
#include "common/UNITS.h"
#include "elements/line/GEOME2.h"

namespace zek {

namespace {

constexpr double G = 0.577350269189626;
constexpr double CXI[4] = {-1, 1, 1, -1}, CETA[4] = {-1, -1, 1, 1};

// Coefficients of the eight serendipity functions over the monomials
// 1, xi, eta, xi^2, xi eta, eta^2, xi^2 eta, xi eta^2: corners, then the
// middles of G1G2, G2G3, G3G4, G4G1.
constexpr double SERN[8][8] = {
    {-0.25, 0, 0, 0.25, 0.25, 0.25, -0.25, -0.25}, {-0.25, 0, 0, 0.25, -0.25, 0.25, -0.25, 0.25},
    {-0.25, 0, 0, 0.25, 0.25, 0.25, 0.25, 0.25},   {-0.25, 0, 0, 0.25, -0.25, 0.25, 0.25, -0.25},
    {0.5, 0, -0.5, -0.5, 0, 0, 0.5, 0},            {0.5, 0.5, 0, 0, 0, -0.5, 0, -0.5},
    {0.5, 0, 0.5, -0.5, 0, 0, -0.5, 0},            {0.5, -0.5, 0, 0, 0, -0.5, 0, 0.5}};

// The order must match the columns of SERN, because HROT keeps its coefficients in that order and
// is evaluated by a plain dot product with m.
void monomials(double xi, double eta, double* m) {
  m[0] = 1, m[1] = xi, m[2] = eta, m[3] = xi * xi, m[4] = xi * eta, m[5] = eta * eta, m[6] = xi * xi * eta,
  m[7] = xi * eta * eta;
}

void quad(int64_t irec, int32_t eid) {
  static double tflat[576], kgg[576];
  double xe[12], smem[16], kp[300];
  if (!BCK16R(tflat, xe)) damaged_record(UNIT_BUCKLE);
  for (int p = 0; p < 4; ++p)
    if (!read_internal_load(smem + 4 * p, 4)) damaged_record(UNIT_PHASE);
  quad_geometric_stiffness(tflat, xe, eid, smem, kgg);
  // One triangle of a symmetric matrix of order 24 has 24 * 25 / 2 = 300 values, the size of kp.
  pack_symmetric(kgg, 24, 24, kp);
  write_mass_record(irec, 24, kp, nullptr);
}

}  // namespace

void QD4JACG(double XI, double ETA, int32_t EID, const double* XE, double* GX, double* GY, double& DET) {
  double nxi[4], neta[4], j11 = 0, j12 = 0, j21 = 0, j22 = 0;
  for (int i = 0; i < 4; ++i) {
    nxi[i] = 0.25 * CXI[i] * (1 + CETA[i] * ETA);
    neta[i] = 0.25 * CETA[i] * (1 + CXI[i] * XI);
    j11 += nxi[i] * XE[3 * i], j12 += nxi[i] * XE[3 * i + 1];
    j21 += neta[i] * XE[3 * i], j22 += neta[i] * XE[3 * i + 1];
  }
  DET = j11 * j22 - j21 * j12;
  // The negated comparison also stops the run on a NaN determinant, which DET <= 0 would let
  // through to the divisions below.
  if (!(DET > 0.0)) {
    ERRLIN(cat(" ERROR : CQUAD4 element No :", fI(EID, 8), " has Jacobian DET =", fPE(DET, 11, 3)));
    ENDRUN(true);
  }
  ZEROR(GX, 48);
  ZEROR(GY, 48);
  for (int i = 0; i < 4; ++i) {
    // Inverse Jacobian times the natural derivatives. For a 2 by 1.5 rectangle j11 = 1, j22 = 0.75
    // and DET = 0.75, so nx = nxi and ny = neta / 0.75.
    const double nx = (j22 * nxi[i] - j12 * neta[i]) / DET, ny = (-j21 * nxi[i] + j11 * neta[i]) / DET;
    const int u = 6 * i, v = u + 1;
    GX[2 * u] = nx, GX[2 * u + 1] = ny;
    GY[2 * v] = nx, GY[2 * v + 1] = ny;
  }
}

void QD4SHPG(const double* XE, double* HROT) {
  double a[8], b[8], c[8], d[8], e[8];
  for (int k = 0; k < 4; ++k) {
    const int i = k, j = (k + 1) % 4, m = 4 + k;
    const double x = XE[3 * i] - XE[3 * j], y = XE[3 * i + 1] - XE[3 * j + 1], l2 = x * x + y * y;
    // The two corners must differ, since l2 divides. A side from (0, 0) to (2, 0) has x = -2 and
    // l2 = 4, giving a = 0.5, c = 0.25, e = -0.5 and b = d = 0.
    a[m] = -x / l2, b[m] = 0.75 * x * y / l2, c[m] = (0.25 * x * x - 0.5 * y * y) / l2, d[m] = -y / l2,
    e[m] = (0.25 * y * y - 0.5 * x * x) / l2;
  }
  ZEROR(HROT, 8 * 24 * 2);
  double* hx = HROT;
  double* hy = HROT + 8 * 24;
  for (int i = 0; i < 4; ++i) {
    const int m = 4 + i, mp = 4 + (i + 3) % 4;  // middles of the sides leaving and arriving at corner i
    const int w = 6 * i + 2, tx = w + 1, ty = w + 2;
    for (int t = 0; t < 8; ++t) {
      const double nm = SERN[m][t], np = SERN[mp][t], ni = SERN[i][t];
      // Reversing a side flips a and d but not b, c and e, hence the minus for the arriving side
      // here and in hy. A uniform deflection therefore cancels side by side and gives no rotation.
      hx[8 * w + t] = 1.5 * (a[m] * nm - a[mp] * np);
      hx[8 * tx + t] = b[m] * nm + b[mp] * np;
      hx[8 * ty + t] = ni - c[m] * nm - c[mp] * np;
      hy[8 * w + t] = 1.5 * (d[m] * nm - d[mp] * np);
      hy[8 * tx + t] = -ni + e[m] * nm + e[mp] * np;
      hy[8 * ty + t] = -b[m] * nm - b[mp] * np;
    }
  }
}

void quad_geometric_stiffness(const double* TFLAT, const double* XE, int32_t EID, const double* SMEM, double* KGG) {
  static double hrot[8 * 24 * 2], kg[576];
  double gx[48], gy[48], gz[48], mono[8], w[24], det = 0.0;
  QD4SHPG(XE, hrot);
  ZEROR(kg, 576);
  // Points in the order of the force records: eta outer, xi inner.
  for (int p = 0; p < 4; ++p) {
    // p = 0, 1, 2, 3 gives (-G, -G), (G, -G), (-G, G), (G, G); any other order would pair a point
    // with the forces of another.
    const double xi = p % 2 == 0 ? -G : G, eta = p < 2 ? -G : G;
    QD4JACG(xi, eta, EID, XE, gx, gy, det);
    monomials(xi, eta, mono);
    for (int j = 0; j < 24; ++j) {
      gz[2 * j] = -DOTP(hrot + 8 * j, mono, 8);
      gz[2 * j + 1] = -DOTP(hrot + 8 * 24 + 8 * j, mono, 8);
    }
    const double* s = SMEM + 4 * p;
    // The weights of the 2 x 2 rule are 1, so det alone scales each point. The products add up in
    // kg, which is why it is cleared before the loop.
    BTDTB(s, gx, kg, w, det, 2, 2, 24, 2, 24);
    BTDTB(s, gy, kg, w, det, 2, 2, 24, 2, 24);
    BTDTB(s, gz, kg, w, det, 2, 2, 24, 2, 24);
  }
  SYMMAT(kg, 24, 24);
  ZEROR(KGG, 576);
  BTDTB(kg, TFLAT, KGG, w, 1.0, 24, 24, 24, 24, 24);
}

void GEOM16(int32_t* IELEM, int64_t NTOT, int64_t NEL, int64_t& NDONE, int IPROG) {
  geometric_stiffness_frame(IELEM, NTOT, NEL, NDONE, IPROG, "GEOM16", quad, 24);
}

}  // namespace zek
