// Theodorsen function of unsteady thin-airfoil theory, and the Bessel
// functions it is built on.
#pragma once
#include <complex>

namespace zek {

// C(k) = H1 / (H1 + i H0), H = J - i Y the Hankel functions of the second
// kind at the reduced frequency RK.  RK < 1.0E-10 gives the steady limit
// (1, 0), RK > 1.0E5 the high-frequency limit (0.5, 0).
std::complex<double> CTHEOD(const double& RK);

// J0(X) and J1(X).  IER = 0, or 1 when X is not a finite number.
double MMBSJ0(const double& X, int& IER);
double MMBSJ1(const double& X, int& IER);
// Y(1..N) (Y[0..N-1]) = Y_XNU(X), Y_XNU+1(X), ..., Y_XNU+N-1(X), the Bessel
// functions of the second kind.  IER = 0, or 1 when X is not positive and
// finite or XNU is negative (Y is left unchanged).
void MMBSYN(const double& X, const double& XNU, const int& N, double* Y, int& IER);

}  // namespace zek
