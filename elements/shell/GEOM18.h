// Geometric stiffness of SHELL4 elements for one load case of a buckling
// run: the discrete-Kirchhoff slopes and the in-plane gradients (the
// incompatible modes expressed through the element DOFs by the element's
// condensation) at the 2 x 2 Gauss points with the membrane forces of each
// point (ZEK009.BIN), carried through the warping correction and the grid
// transformations into the element's record of ZEK013.BIN.
#pragma once
#include <cstdint>

namespace zek {

// IELEM(10, NTOT) is filled here from ZEK016.BIN; NEL elements of the
// group, IMODE its incompatible-modes option (1 with, 2 without), NDONE the
// element-table rows passed before (raised by NEL).
void GEOM18(int32_t* IELEM, int64_t NTOT, int64_t NEL, int IMODE, int64_t& NDONE, int IPROG);

// KG(24, 24) of one element in grid displacement components from its
// buckling record (WARPT(24, 24), TNOD(3, 3, 2, 4), XE(3, 4), FAC(27, 4))
// and the SMEM(2, 2) of its four Gauss points one after the other (16
// values, each -(Nx, Nxy; Nxy, Ny) by columns).
void shell4_geometric_stiffness(const double* WARPT, const double* TNOD, const double* XE, const double* FAC,
                                int IMODE, int32_t EID, const double* SMEM, double* KG);

}  // namespace zek
