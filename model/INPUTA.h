// Aerodynamic grids and splines: the "GRIDA" and "SPLINE" cards into
// records 2 and 3 of the grid file ZEK003.BIN (layout in common/GRDREC.h).
#pragma once
#include <cstdint>

namespace zek {

// Slices (entry k is p[k-1]): the ten arrays of the grid record (labels,
// basic x, y, z, displacement systems, 3x3 displacement directions per
// grid, system labels, kinds, 3x3 axes and origins per system); the
// aerodynamic grids' labels, x, y, z, displacement systems, 3x3
// directions and owning spline; the spline systems; the spline grid table
// with NUMNP rows and one column per spline.  Reads NUMNPA "GRIDA" and
// NSPLIN "SPLINE" cards at the card cursor and writes records 2 and 3 of
// ZEK003.BIN after the grid record, which stays as the grid module wrote it.
void INPUTA(int32_t* gid, double* x1, double* x2, double* x3, int32_t* cd, double* td, int32_t* cid,
            int32_t* ctype, double* tc, double* origin, int32_t* gida, double* xa, double* ya, double* za,
            int32_t* cda, double* ta, int32_t* owner, int32_t* splcs, int32_t* splgrd, int64_t numnp);

}  // namespace zek
