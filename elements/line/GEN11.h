// BAR element (type 11): a two-grid beam with shear factors, rigid end
// offsets, pin flags, a consistent mass and line loads.  GEN11 reads the
// "PBAR" and "CBAR" cards of the group KGRP and writes every element's
// record set.
#pragma once
#include <cstdint>

namespace zek {

// Slices of OVER11: grid labels, X, Y, Z (NUMNP each), T(3,3,NUMNP), the
// element table IELEM(10,NTOT), MAT(30,NMAT), the property table of 20
// reals per "PBAR" card, QLTAB(9,LCASES+1,NQLOAD), FBAS and FWRK
// (12,LCASES), QAVG(LCASES); nlc1 = LCASES+1.
void GEN11(int32_t* gid, double* x, double* y, double* z, double* t, int32_t* ielem, double* mat, double* prop,
           double* qltab, double* fbas, double* fwrk, double* qavg, int64_t nlc1);

}  // namespace zek
