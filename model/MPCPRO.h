// Constraint equations: "MPCADD", "MPC", "COUPG" and "RBE2" cards into the
// constraint file ZEK014.BIN.
#pragma once
#include <cstdint>

namespace zek {

// Slices (entry k is p[k-1]): grid labels; 6*NUMNP integers (not used);
// basic x, y, z; displacement systems; 3x3 displacement directions per
// grid; the set list of the selected MPCADD card; the term counts of the
// equations; their components, coefficients and grids, NT rows per
// equation.
void MPCPRO(int32_t* gid, int32_t* unused, double* x, double* y, double* z, int32_t* cd, double* t,
            int32_t* setl, int32_t* nterm, int32_t* comp, double* coef, int32_t* grid, int64_t nt);

}  // namespace zek
