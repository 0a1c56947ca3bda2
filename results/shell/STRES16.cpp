/*
 * Recovers the QUAD4 results of one group, element by element. Strains at the four Gauss points
 * and the centre come from the recovery matrices, and quadFit carries the Gauss values to the edge
 * middles and corners. Forces, surface values, listing rows and nodal sums all build on these
 * strains, so the strains must be complete first.
 */
#include "results/shell/STRES16.h"

#include <algorithm>

#include "common/CONTROL.h"
#include "common/EDIT.h"
#include "common/MATMUL.h"
#include "common/SHLREC.h"
#include "common/STOP.h"
#include "common/UNITS.h"
#include "results/shell/STHEAD15.h"
#include "results/shell/STRES15.h"

namespace zek {

namespace {

// The generator's Gauss abscissa, digit for digit.
constexpr double G = 0.577350269189626;
constexpr double GAUSS[2] = {-G, G};
// Natural coordinates of locations 6..13.
constexpr double XI[8] = {0, 1, 0, -1, -1, 1, 1, -1};
constexpr double ETA[8] = {-1, 0, 1, 0, -1, -1, 1, 1};

}  // namespace

// Four points and four terms make this fit an interpolation: nonzero weights scale the equations
// but leave the result unchanged.
void quadFit(double* GEPS, const double* WDET) {
  double A[16] = {}, det = 0.0;
  double p[4][4];
  for (int k = 0; k < 4; ++k) {
    const double x = GAUSS[k % 2], y = GAUSS[k / 2];
    p[k][0] = 1.0, p[k][1] = x, p[k][2] = y, p[k][3] = x * y;
    for (int j = 0; j < 4; ++j)
      for (int i = 0; i < 4; ++i) A[4 * j + i] += WDET[k] * p[k][i] * p[k][j];
  }
  double dummy[4] = {};
  // A depends only on points and weights, so one factorisation serves all eight strain components.
  GAUSSR(A, dummy, det, 4, 4, 1, 0);
  for (int i = 0; i < 8; ++i) {
    double B[4] = {};
    for (int k = 0; k < 4; ++k)
      for (int r = 0; r < 4; ++r) B[r] += WDET[k] * GEPS[8 * k + i] * p[k][r];
    GAUSSR(A, B, det, 4, 4, 0, 1);
    for (int m = 0; m < 8; ++m)
      GEPS[8 * (5 + m) + i] = B[0] + B[1] * XI[m] + B[2] * ETA[m] + B[3] * XI[m] * ETA[m];
  }
}

void STRES16(StrCall& c) {
  LayGroup g = layeredGroup(c, 16, STHEAD16);
  static LayElem E;
  static Qd4Rcv r;
  const bool buck = CTL.SOL == 3;
  for (int e = 0; e < g.nel; ++e) {
    stress_progress(++c.K);
    double u[24] = {};
    const int n = elementDisplacements(c, 24, u);
    if (!RCV16R(r)) damaged_record(UNIT_RECOVER);
    layeredRecord(E, r, 8, 4);
    layeredFlags(g, E.EID);

    double ETH[6];
    for (int i = 0; i < 6; ++i) ETH[i] = E.ALPHT[i] * g.tdiff;
    // E is static and the loop below adds to it, so the previous element's strains must go.
    std::fill(E.GEPS, E.GEPS + 8 * 13, 0.0);
    for (int k = 1; k <= 5; ++k) {
      const double* b = r.BGRD + 8 * 24 * (k - 1);
      double* ge = E.geps(k);
      for (int j = 0; j < n; ++j)
        if (u[j] != 0.0)
          for (int i = 0; i < 8; ++i) ge[i] += b[8 * j + i] * u[j];
    }
    quadFit(E.GEPS, r.WDET);
    // Plies are skipped at Gauss points 1..4. The buckling loads take their forces from E, hence
    // come after this loop.
    for (int k = 1; k <= 13; ++k) layeredLocation(g, E, k, ETH, k >= 5);
    if (buck)
      for (int k = 1; k <= 4; ++k) layeredBuckling(E, k);

    if (g.print) quadRows(g, E, 5);
    STNOD16(c.NC, c.NS, E.T, c.PE[c.K - 1], E.EID, E.MTYPE, g.nodpst, g.elspst, E);
  }
}

}  // namespace zek
