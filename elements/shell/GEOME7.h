// Geometric stiffness of SHELL2 elements for one load case of a buckling
// run: from each element's buckling records (ZEK012.BIN) and its membrane
// forces of the case (ZEK009.BIN: one record for a triangle, one per Gauss
// point of a quadrilateral, eta outer, xi inner) into its record of
// ZEK013.BIN.  The triangle is the TRIA3 one; the quadrilateral integrates
// the in-plane gradients (the incompatible modes expressed through the
// element DOFs by the stored factors) and the Kirchhoff slopes.
#pragma once
#include <cstdint>

namespace zek {

// IELEM(10, NTOT) is filled here from ZEK016.BIN; NEL elements of the
// group; INCOMP and NGAUSS the group's options (incompatible modes 1 yes, 2
// no; Gauss points per direction 2 or 3); NDONE the element-table rows
// passed before (raised by NEL).
void GEOME7(int32_t* IELEM, int64_t NTOT, int64_t NEL, int INCOMP, int NGAUSS, int64_t& NDONE, int IPROG);

// Option word k of the SHELL2 element group (EGRP word k of the group of
// type 7; 0 when the model has none).
int32_t shell2_group_option(int k);

// KG(24, 24) of one quadrilateral in grid components from its corners XL,
// YL, factors AINC(27,4), grid blocks TNOD(3,3,2,4) and the SMEM(2,2) of
// its NGAUSS^2 points one after the other.
void shell2_quad_geometric_stiffness(const double* XL, const double* YL, const double* AINC, const double* TNOD,
                                     int INCOMP, int NGAUSS, const double* SMEM, double* KG);

}  // namespace zek
