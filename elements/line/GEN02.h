// BEAM element (type 2): a two-grid beam with axial, torsional and two
// bending stiffnesses, shear flexibility from the shear areas, end releases
// by pin flags, a consistent mass and line loads.  GEN02 reads the "PBEAM"
// and "CBEAM" cards of the group KGRP and writes every element's record set.
// What BEAM and BAR share is in elements/line/BEAMBAR.h.
#pragma once
#include <cstdint>

namespace zek {

// Slices of OVER02: grid labels, X, Y, Z (NUMNP each), T(3,3,NUMNP), the
// element table IELEM(10,NTOT), MAT(30,NMAT), the property table of 19
// reals per "PBEAM" card, QLTAB(9,LCASES+1,NQLOAD), FBAS and FWRK
// (12,LCASES), QAVG(LCASES); nlc1 = LCASES+1.
void GEN02(int32_t* gid, double* x, double* y, double* z, double* t, int32_t* ielem, double* mat, double* prop,
           double* qltab, double* fbas, double* fwrk, double* qavg, int64_t nlc1);

}  // namespace zek
