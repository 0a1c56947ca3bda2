#include "results/shell/PLYFAIL.h"

#include <cmath>

namespace zek {

namespace {

// Start value and ceiling of all three margins, so a direction that a code does not judge stays
// here and can only be reported when nothing else falls below it.
constexpr double CAP = 5.0;

// (v/a)^2, nothing when the allowable is zero.
double sq(double v, double a) { return a != 0.0 ? (v / a) * (v / a) : 0.0; }
// Ratio margin |a/v| - 1, taken only when both are non-zero.
void ratio(double& m, double a, double v) {
  if (a != 0.0 && v != 0.0) m = std::abs(a / v) - 1.0;
}
// Quadratic margin 1/sqrt(Q) - 1, taken only for Q > 0.
void quad(double& m, double q) {
  if (q > 0.0) m = 1.0 / std::sqrt(q) - 1.0;
}

}  // namespace

void PLYFAIL(const double* SIG, const double* EPS, double& MS, int& MODE, double& FI, int FC, double Xt,
             double Xc, double Yt, double Yc, double S, double eXt, double eXc, double eYt, double eYc,
             double eS) {
  const double s1 = SIG[0], s2 = SIG[1], t12 = SIG[2];
  const double e1 = EPS[0], e2 = EPS[1], g12 = EPS[2];
  // The sign of each component picks its allowable; zero takes the tension one.
  const double X = s1 >= 0.0 ? Xt : Xc, Y = s2 >= 0.0 ? Yt : Yc;
  const double eX = e1 >= 0.0 ? eXt : eXc, eY = e2 >= 0.0 ? eYt : eYc;

  const double A1 = sq(s1, X) + sq(t12, S), A2 = sq(s2, Y) + sq(t12, S);
  const double B1 = sq(e1, eX) + sq(g12, eS), B2 = sq(e2, eY) + sq(g12, eS);
  FI = sq(s2, Y) + sq(t12, S);
  // For s (50, 4, 2) with X 100, Y 10, S 5 this gives 0.16 + 0.16 + 0.25 - 0.02 = 0.55. The
  // product term can pull FI below zero, and quad then leaves the margin at the cap.
  if (X != 0.0) FI += sq(s1, X) - s1 * s2 / (X * X);

  double m[3] = {CAP, CAP, CAP};
  switch (FC) {
    case 2: ratio(m[0], eX, e1), ratio(m[1], eY, e2), ratio(m[2], eS, g12); break;
    case 3: ratio(m[0], X, s1), ratio(m[2], S, t12); break;
    case 4: ratio(m[0], eX, e1), ratio(m[2], eS, g12); break;
    case 5: quad(m[0], A1), quad(m[1], A2); break;
    case 6: quad(m[0], B1), quad(m[1], B2); break;
    case 7: quad(m[0], A1), ratio(m[1], Y, s2); break;
    case 8: quad(m[0], B1), ratio(m[1], eY, e2); break;
    case 9:
      // With s1 exactly zero neither branch runs and direction 1 keeps the cap.
      if (s1 > 0.0) quad(m[0], A1);
      if (s1 < 0.0) ratio(m[0], X, s1);
      quad(m[1], A2);
      break;
    case 10:
      if (e1 > 0.0) quad(m[0], B1);
      if (e1 < 0.0) ratio(m[0], eX, e1);
      quad(m[1], B2);
      break;
    case 11: quad(m[0], FI); break;
    default: ratio(m[0], X, s1), ratio(m[1], Y, s2), ratio(m[2], S, t12); break;
  }
  MODE = 1;
  MS = CAP;
  // The strict comparison keeps the lower direction on a tie, and MODE 1 when all margins reach
  // the cap.
  for (int d = 0; d < 3; ++d) {
    if (m[d] > CAP) m[d] = CAP;
    if (m[d] < MS) MS = m[d], MODE = d + 1;
  }
}

}  // namespace zek
