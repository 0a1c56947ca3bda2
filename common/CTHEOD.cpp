/*
 * Evaluates the Theodorsen function from Bessel functions of orders 0 and 1, with fixed values
 * outside the range 1.0e-10 to 1.0e5; the wrappers check arguments before they call the standard
 * library.
 */
#include "common/CTHEOD.h"

#include <cmath>

namespace zek {

double MMBSJ0(const double& X, int& IER) {
  IER = std::isfinite(X) ? 0 : 1;
  if (IER) return 0.0;
  return std::cyl_bessel_j(0.0, std::fabs(X));
}

double MMBSJ1(const double& X, int& IER) {
  IER = std::isfinite(X) ? 0 : 1;
  if (IER) return 0.0;
  // J1 is odd; the library takes non-negative arguments only.
  const double j = std::cyl_bessel_j(1.0, std::fabs(X));
  return X < 0.0 ? -j : j;
}

void MMBSYN(const double& X, const double& XNU, const int& N, double* Y, int& IER) {
  IER = (std::isfinite(X) && X > 0.0 && XNU >= 0.0) ? 0 : 1;
  if (IER) return;
  for (int k = 0; k < N; ++k) Y[k] = std::cyl_neumann(XNU + k, X);
}

std::complex<double> CTHEOD(const double& RK) {
  if (!(RK >= 1.0e-10)) return {1.0, 0.0};  // NaN too: the steady limit
  if (RK > 1.0e5) return {0.5, 0.0};
  int ier;
  const double j0 = MMBSJ0(RK, ier);
  const double j1 = MMBSJ1(RK, ier);
  double y[2];
  MMBSYN(RK, 0.0, 2, y, ier);
  const double y0 = y[0], y1 = y[1];
  // With H = J - i Y, the denominator H1 + i H0 has real part J1 + Y0 and imaginary part J0 - Y1.
  return std::complex<double>(j1, -y1) / std::complex<double>(j1 + y0, j0 - y1);
}

}  // namespace zek
