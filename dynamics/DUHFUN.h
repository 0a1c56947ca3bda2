// Undamped Duhamel integrals of the load-time functions of the dynamic load
// cards: D(w, t) = integral of f(s) sin(w (t - s)) ds over s < t, in closed
// form, and their limits for a mode without stiffness.
//
// Built-in functions: type 1..18 with amplitude PO, start time TO and the
// further times T1, T2, T3 (T1 is the rate of types 5 and 6); f is zero
// before TO.  A TABLE: N points (X(i), Y(i)), abscissae ascending, straight
// lines between them, zero before X(1) and after X(N).
#pragma once
#include <cstdint>

namespace zek {

// D of function type KTYP at time T for circular frequency OMEGA > 0; PI is
// the caller's pi.  A type outside 1..18, or T <= TO, gives 0.0.  At
// resonance of a periodic or pulse function the finite limit is returned.
double DUHFUN(double PI, int32_t KTYP, double PO, double TO, double T1, double T2, double T3, double OMEGA,
              double T);

// D of a TABLE function (X(1..N) at X[0..N-1], Y likewise).
void DUHTAB(const double* X, const double* Y, int32_t N, double OMEGA, double T, double& D);

// The limit of D / OMEGA as OMEGA goes to 0: integral of f(s) (t - s) ds,
// the displacement of a unit free mass under the load.
double rigid_body_integral(double PI, int32_t KTYP, double PO, double TO, double T1, double T2, double T3,
                           double T);
double rigid_body_table_integral(const double* X, const double* Y, int32_t N, double T);

}  // namespace zek
