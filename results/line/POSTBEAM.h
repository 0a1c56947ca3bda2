// BEAM and BAR post-processing of the panel post-processing, on the frame
// of POSTROD.h.  The twelve end values of a case are END-A then END-B,
// each end: axial force, shear force plane 1, plane 2, torsion, bending
// moment plane 2, plane 1.  A bar keeps two value sets: G, its end loads
// at the grid points as filed, and E, those times its TPOST matrix; it
// lists the set of POSTOPT(4) and files both.
#pragma once
#include "results/line/POST.h"

namespace zek {

void POSTBEAM(const LinePostCall& c);
void POSTBAR(const LinePostCall& c);

}  // namespace zek
