// ROD results: axial force, torque, axial and torsional stresses with the
// thermal correction, the rating against the allowables, the listing table,
// universal-file stresses, the element post-file row, the end forces for
// the stiffened-panel post-processing and the buckling internal load.
#pragma once
#include <cstdint>

#include "results/line/STRESS.h"

namespace zek {

// One ROD group of one case; C.W[0] holds 12 x LCASE reals (end forces).
void STRES1(StrCall& C);

// Rating of a ROD for failure option IOPT (0 the largest ratio, 1 tension,
// 2 compression, 3 shear) from its stresses and allowables.
double rod_rating(int IOPT, double sig, double tau, double st, double sc, double ss);

}  // namespace zek
