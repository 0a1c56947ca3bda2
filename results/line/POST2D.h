// Edge flows of the 2-D elements (MEMB, SHEAR, SHELL1, SHELL2, TRIA3,
// QUAD4, SHELL3, SHELL4): the first phase of the panel post-processing.
//
// Each corner force of an element with at most four grids is split into
// forces along the two edges that meet at the corner.  Edge m joins grid
// G(m) to G(m+1) (G(NG) to G(1) for the last); FA and FB are the forces
// that the corners at its first and at its second grid put along it, both
// positive from the first grid towards the second.  Every element edge gets
// its own record of ZEK022.BIN and its column of IEDGE (MOD.NEDGE2 of them);
// the four-grid elements are listed (edge forces or shear flows, POSTOPT(2))
// and filed as neutral records.
#pragma once
#include <cstdint>

#include "results/line/POST.h"

namespace zek {

void POST2D(int32_t* IELEM, int32_t* SETID, int32_t* MEMBER, int32_t* IEDGE, int32_t* LCID, const Post2dCarve& w,
            int LDSET, int64_t NEQ);

// The two edge forces at the corner of grid A: F the corner force (basic),
// E1 the unit vector along edge m from its second grid to A, E2 the unit
// vector along edge m-1 towards A.  FA of edge m into fa, FB of edge m-1
// into fb.  False, with both 0, for a degenerate corner (an edge of no
// length, or two edges in one line), where the split is not defined.
bool split_corner_force(const double* F, const double* E1, const double* E2, double& fa, double& fb);

}  // namespace zek
