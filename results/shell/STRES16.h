// Results of the QUAD4 elements (type 16): the layered-shell results at
// the four Gauss points and the centre, carried to the edge middles and the
// corners by a bilinear fit of the Gauss-point strains.
#pragma once

#include "results/line/STRESS.h"

namespace zek {

void STRES16(StrCall& c);

// The bilinear fit: from the generalised strains GEPS(8, 1..4) of the Gauss
// points, weighted by WDET(1..4), the strains of locations 6..13 (edge
// middles i-j, j-k, k-l, l-i, then corners i, j, k, l).  GEPS holds 13
// locations of 8 values.
void quadFit(double* GEPS, const double* WDET);

}  // namespace zek
