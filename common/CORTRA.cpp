/*
 * Converts a point in place between local and basic coordinates, and builds the local directions
 * at a point. Kinds 1 to 3 first form local rectangular components, then rotate and shift them;
 * kinds 4 to 6 undo the shift and rotation first, then take the angles.
 */
#include "common/CORTRA.h"

#include <algorithm>
#include <cmath>

#include "common/MATMUL.h"

namespace zek {

void CORTRA(const double* ORIGIN, const double* T, double* X, int KTRAN) {
  const double deg = 2.0 * std::asin(1.0) / 180.0;
  double y[3];
  if (KTRAN >= 1 && KTRAN <= 3) {
    if (KTRAN == 1) {
      const double th = X[1] * deg;
      y[0] = X[0] * std::cos(th);
      y[1] = X[0] * std::sin(th);
      y[2] = X[2];
    } else if (KTRAN == 2) {
      y[0] = X[0];
      y[1] = X[1];
      y[2] = X[2];
    } else {
      const double th = X[1] * deg, ph = X[2] * deg;
      y[0] = X[0] * std::sin(th) * std::cos(ph);
      y[1] = X[0] * std::sin(th) * std::sin(ph);
      y[2] = X[0] * std::cos(th);
    }
    for (int i = 0; i < 3; ++i) X[i] = ORIGIN[i] + T[i] * y[0] + T[3 + i] * y[1] + T[6 + i] * y[2];
    return;
  }
  if (KTRAN < 4 || KTRAN > 6) return;
  const double d[3] = {X[0] - ORIGIN[0], X[1] - ORIGIN[1], X[2] - ORIGIN[2]};
  // The transpose of T stands for its inverse, which holds only while the axes are orthonormal.
  for (int i = 0; i < 3; ++i) y[i] = T[3 * i] * d[0] + T[3 * i + 1] * d[1] + T[3 * i + 2] * d[2];
  if (KTRAN == 5) {
    X[0] = y[0];
    X[1] = y[1];
    X[2] = y[2];
  } else if (KTRAN == 4) {
    double r, th;
    POLAR(y[0], y[1], r, th);
    X[0] = r;
    X[1] = th;
    X[2] = y[2];
  } else {
    const double R = std::sqrt(y[0] * y[0] + y[1] * y[1] + y[2] * y[2]);
    // At the origin no direction exists, and y[2] / R would divide by zero.
    if (R == 0.0) {
      X[0] = X[1] = X[2] = 0.0;
      return;
    }
    double rxy, ph;
    POLAR(y[0], y[1], rxy, ph);
    X[0] = R;
    // Rounding can push the ratio just past 1, where acos gives NaN.
    X[1] = std::acos(std::clamp(y[2] / R, -1.0, 1.0)) / deg;
    X[2] = ph;
  }
}

void SYSAXES(const double* TC, int CTYPE, const double* ORIGIN, const double* P, double* R) {
  // R starts as the system's own axes, so each early return below leaves a valid answer.
  std::copy(TC, TC + 9, R);
  if (CTYPE != 1 && CTYPE != 3) return;
  double d[3] = {P[0] - ORIGIN[0], P[1] - ORIGIN[1], P[2] - ORIGIN[2]};
  if (VNORM(d, 3, 1) == 0.0) return;
  const double* e3 = TC + 6;
  double a[3], b[3];
  int nrm = 1;
  CROSS(e3, d, a, nrm);
  if (nrm < 0) return;
  if (CTYPE == 1) {
    nrm = 1;
    CROSS(a, e3, b, nrm);  // radial, then circumferential, then the axis
    std::copy(b, b + 3, R);
    std::copy(a, a + 3, R + 3);
    std::copy(e3, e3 + 3, R + 6);
  } else {
    nrm = 1;
    // With d along axis 1, a is axis 2 and b is minus axis 3, the way the polar angle grows.
    CROSS(a, d, b, nrm);
    std::copy(d, d + 3, R);
    std::copy(b, b + 3, R + 3);
    std::copy(a, a + 3, R + 6);
  }
}

}  // namespace zek
