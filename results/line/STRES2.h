// BEAM results: the twelve end forces in element axes from the
// displacements, the fixed-end loads of the line loads and the temperature
// difference; the force table or the point stresses with their rating,
// universal-file stresses, the element post-file row, the end forces for
// the stiffened-panel post-processing and the buckling internal load.
#pragma once

#include "results/line/STRESS.h"

namespace zek {

// One BEAM group of one case; C.W[0] and C.W[1] hold 12 x LCASE reals
// (the fixed-end loads, the end-force record).
void STRES2(StrCall& C);

// End forces F(12) of a BEAM: R u, less the fixed-end loads FEF(12, nl)
// scaled per component by LF(6, nl) and turned by LAM (basic to element,
// 3 x 3 by columns), plus the thermal force P = E alpha dT A.
void beamEndForces(const double* R, const double* u, const double* FEF, const double* LF, int nl, const double* LAM,
                   double P, double* F);

}  // namespace zek
