// SHEAR panel results: the mean shear stress, the four edge shear flows,
// the forces, stresses and areas of the edge rods on request, the listing
// table, the element post-file row and the universal-file datasets of the
// group (von Mises, Tsai-Hill, stresses, internal forces, strain-energy
// density).
#pragma once

#include "results/line/STRESS.h"

namespace zek {

// One SHEAR group of one case (or output time).
void STRES5(StrCall& C);

// The SHEAR table's headings for rod results option OPT (values outside
// 0..4 take the heading of 0): start() prints the first one, count() the
// continuation after a page break.
NRTab STHEAD5(int opt, const StrCall& C);

}  // namespace zek
