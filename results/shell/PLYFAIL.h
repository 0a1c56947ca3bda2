// Failure judgement of one ply of a multilayered shell section at one
// location: margin of safety, governing direction and Tsai-Hill index.
#pragma once

namespace zek {

// SIG(3) s1, s2, t12 and EPS(3) e1, e2, g12 (mechanical, engineering shear)
// in fibre axes; FC the failure-criterion code 1..11 (any other code is
// judged as 1); the stress allowables Xt, Xc, Yt, Yc, S and the strain
// allowables in the same order (0 where the modulus is not positive).
// MS the smallest direction margin, capped at 5.0; MODE its direction (1
// along the fibre, 2 across, 3 shear; the lower one on a tie); FI the
// Tsai-Hill index.  A zero allowable drops the terms it divides.
void PLYFAIL(const double* SIG, const double* EPS, double& MS, int& MODE, double& FI, int FC, double Xt,
             double Xc, double Yt, double Yc, double S, double eXt, double eXc, double eYt, double eYc,
             double eS);

}  // namespace zek
