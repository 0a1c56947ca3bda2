// Results of the SHELL4 elements (type 18): the layered-shell results at
// the four Gauss points, the centre and the four edge middles from their
// recovery matrices, carried to the corners by a bilinear fit of the
// Gauss-point strains; transverse shear from the least-squares planes of
// the Gauss-point moments.
#pragma once

#include "results/line/STRESS.h"

namespace zek {

void STRES18(StrCall& c);

}  // namespace zek
