// VISC element: a two-grid viscous damper along the line of its grids, an
// extensional coefficient CE and a torsional one CR.  GEN13 reads the
// "PVISC" and "CVISC" cards of the group KGRP; the element adds damping
// only, formed in frequency-response runs.
#pragma once
#include <cstdint>

#include "elements/line/GEN01.h"

namespace zek {

// Slices of OVER13: NEQ (not used), grid labels, 6 NUMNP (not used), X, Y,
// Z, T(3,3,NUMNP), IELEM(10,NTOT), the property table of 6 reals per
// "PVISC" card (PID, CE, CR per property, up to two per card).
void GEN13(int32_t* neq, int32_t* gid, int32_t* w6, double* x, double* y, double* z, double* t, int32_t* ielem,
           double* prop);

// Damping matrix CV(12,12) by columns in the grids' displacement systems
// and R(2,12), rows 3 and 4 of Dv B (force and moment at end 2 per unit DOF
// velocity), of coefficients ce, cr along the geometry of a ROD.
void visc_matrices(const RodGeo& geo, double ce, double cr, double* cv, double* r);

}  // namespace zek
