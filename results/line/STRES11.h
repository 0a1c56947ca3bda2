// BAR results: the twelve element-end forces from the displacements, the
// line-load end loads and the temperature difference, carried to the grid
// points across the offsets; internal loads (options 1 to 4, at the grids
// or at the element ends) or point stresses (option 5) in the listing,
// universal-file stresses, the element post-file row, the grid-point loads
// for the stiffened-panel post-processing and the buckling internal load.
#pragma once

#include "results/line/STRESS.h"

namespace zek {

// One BAR group of one case; C.W[0] and C.W[1] hold 12 x LCASE reals (the
// line-load end loads, the end-force record).
void STRES11(StrCall& C);

// Element-end forces FE(12) of a BAR: S u, less the line-load end loads
// FQ(12, nl) scaled per component by LF(6, nl) and carried to each end by
// H(6, 12) (end A in columns 1-6, end B in 7-12), plus the thermal force P.
void barEndForces(const double* S, const double* u, const double* FQ, const double* LF, int nl, const double* H,
                  double P, double* FE);

}  // namespace zek
