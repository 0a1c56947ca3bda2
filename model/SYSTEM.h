// Equation numbering: single-point constraints, numbering in the grid
// order, the equation table, and the rewrite of every record that names
// grid components so that it names equations.
#pragma once
#include <cstdint>

namespace zek {

// Arrays as carved by the setup driver (0-based storage of 1-based
// items): newnum[NUMNP], id[6*NUMNP], gid[NUMNP], mark[NUMNP],
// enf[6*NUMNP], ielem[10*NTOT], first[6*NUMNP], nterm[NMPC+1],
// comp/coef/grid[ld*NMPC] with ld = NMPCL+1 rows.
void SYSTEM(int32_t* newnum, int32_t* id, int32_t* gid, int32_t* mark, double* enf, int32_t* ielem,
            int32_t* first, int32_t* nterm, int32_t* comp, double* coef, int32_t* grid, int64_t ld);

}  // namespace zek
