// Constraint equations from "MPC", "MPCADD", "COUPG" and "RBE2" cards,
// written to ZEK014.BIN (one record per equation: n, C(n), A(n), G(n)).
#pragma once
#include <cstdint>

namespace zek {

// Slices as carved by the setup driver (0-based storage): gid, idof
// (unused), x, y, z, cd, t[9*NUMNP], set list, nterm[NE+1], comp/coef/grid
// with nt rows per equation.
void MPCPRO(int32_t* gid, int32_t* idof, double* x, double* y, double* z, int32_t* cd, double* t,
            int32_t* sets, int32_t* nterm, int32_t* comp, double* coef, int32_t* grid, int64_t nt);

}  // namespace zek
