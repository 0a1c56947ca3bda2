#include "results/shell/STRES18.h"

#include <algorithm>
#include <string>

#include "common/CONTROL.h"
#include "common/EDIT.h"
#include "common/MATMUL.h"
#include "common/SHLREC.h"
#include "common/STOP.h"
#include "common/UNITS.h"
#include "results/shell/STHEAD15.h"
#include "results/shell/STRES15.h"
#include "results/shell/STRES16.h"

namespace zek {

namespace {

// Locations with results: the Gauss points, the centre, the edge middles
// and the corners.
constexpr int LOCS[13] = {1, 2, 3, 4, 10, 11, 12, 13, 14, 15, 16, 17, 18};

// Least-squares plane a + b x + c y of the four Gauss-point moments Mx and
// My at (x, y) = XYG(1..2, 1..4): Qx = -b of the Mx plane, Qy = -c of the My
// plane.
void shearPlanes(const LayElem& E, const double* xyg, double& qx, double& qy) {
  double A[16] = {}, det = 0.0, none[4] = {};
  double p[4][3];
  for (int k = 0; k < 4; ++k) {
    p[k][0] = 1.0, p[k][1] = xyg[2 * k], p[k][2] = xyg[2 * k + 1];
    for (int j = 0; j < 3; ++j)
      for (int i = 0; i < 3; ++i) A[4 * j + i] += p[k][i] * p[k][j];
  }
  GAUSSR(A, none, det, 4, 3, 1, 0);
  double q[2];
  for (int m = 0; m < 2; ++m) {
    double B[4] = {};
    for (int k = 0; k < 4; ++k)
      for (int r = 0; r < 3; ++r) B[r] += E.ufor(k + 1)[3 + m] * p[k][r];
    GAUSSR(A, B, det, 4, 3, 0, 1);
    q[m] = -B[1 + m];
  }
  qx = q[0], qy = q[1];
}

}  // namespace

void STRES18(StrCall& c) {
  LayGroup g = layeredGroup(c, 18, STHEAD18);
  static LayElem E;
  static Sh4Rcv r;
  const bool buck = CTL.SOL == 3;
  for (int e = 0; e < g.nel; ++e) {
    stress_progress(++c.K);
    double u[24] = {};
    const int n = elementDisplacements(c, 24, u);
    if (!RCV18R(r)) damaged_record(UNIT_RECOVER);
    layeredRecord(E, r, 6, 4);
    layeredFlags(g, E.EID);

    double ETH[6];
    for (int i = 0; i < 6; ++i) ETH[i] = E.ALPHT[i] * g.tdiff;
    std::fill(E.GEPS, E.GEPS + 8 * LAYLOC, 0.0);
    for (int k : {1, 2, 3, 4, 10, 11, 12, 13, 14}) {
      const double* db = r.DB + 6 * 24 * (k - 1);
      double* ge = E.geps(k);
      for (int j = 0; j < n; ++j)
        if (u[j] != 0.0)
          for (int i = 0; i < 6; ++i) ge[i] += db[6 * j + i] * u[j];
    }
    // The corners from the bilinear fit through the Gauss points, weighted
    // by their determinants (the fit's corner slots are 10..13).
    double fit[8 * 13] = {};
    std::copy(E.GEPS, E.GEPS + 8 * 4, fit);
    const double wdet[4] = {r.DJ[0], r.DJ[1], r.DJ[3], r.DJ[4]};
    quadFit(fit, wdet);
    std::copy(fit + 8 * 9, fit + 8 * 13, E.geps(15));
    for (int k : LOCS) layeredLocation(g, E, k, ETH, k >= 10);

    double qx = 0.0, qy = 0.0;
    shearPlanes(E, r.XP, qx, qy);
    layeredShear(E, LOCS, 13, qx, qy);
    if (buck)
      for (int k = 1; k <= 4; ++k) layeredBuckling(E, k);

    if (g.print) quadRows(g, E, 10);
    STNOD18(c.NC, c.NS, E.T, c.PE[c.K - 1], E.EID, E.MTYPE, g.nodpst, g.elspst, E);
  }
}

}  // namespace zek
