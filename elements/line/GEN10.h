// Scalar springs (ELAS2) and dampers (DAMP2): one design, one value acting
// on one component of one grid, or between components of two grids, in the
// grids' displacement systems.  GEN10 puts the value into the stiffness,
// GEN12 into the damping matrix.
#pragma once
#include <cstdint>

namespace zek {

// Slices of OVER10 and OVER12: NEQ (not used), grid labels, 6 NUMNP (not
// used), X, Y, Z, displacement-system labels, T(3,3,NUMNP), IELEM(10,NTOT).
void GEN10(int32_t* neq, int32_t* gid, int32_t* w6, double* x, double* y, double* z, int32_t* cd, double* t,
           int32_t* ielem);
void GEN12(int32_t* neq, int32_t* gid, int32_t* w6, double* x, double* y, double* z, int32_t* cd, double* t,
           int32_t* ielem);

// The 12 x 12 element matrix (by columns, the first N rows and columns
// used) of value v between component c1 of the first grid and component c2
// of the second (ng = 2), or on component c1 of one grid (ng = 1).
void scalar_matrix(double v, int ng, int c1, int c2, double* p);

}  // namespace zek
