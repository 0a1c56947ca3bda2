// Grids and coordinate systems: the "GRID" and "CORD*" cards, resolved to
// basic coordinates, filed as the grid record of ZEK003.BIN and the grid
// constraint flags of ZEK035.BIN.
#pragma once
#include <cstdint>

namespace zek {

// Slices, entry k of each being p[k-1] (N = NUMNP grids, M = twice the
// number of coordinate-system cards, as the driver carves them):
//   gid, cp, x1, x2, x3, cd, semark   N each: label, coordinate system,
//                                      coordinates (basic on return),
//                                      displacement system, superelement mark;
//                                      on return cp lists the marked grids
//   idc      6*N: 1 where component k of grid g is constrained, at 6(g-1)+k
//   td       9*N: displacement directions of each grid, 3x3 by columns
//   cid, cref, ctype   M each: system label, reference system of a system
//                      given by points, kind 1 cylindrical 2 rectangular
//                      3 spherical
//   cpt      9*M: points A, B, C of each system; on return A is the origin,
//                 B = A + axis 1, C = A + axis 3
//   tc       9*M: axes of each system, 3x3 by columns
//   cstat    M: 1 defined by grids, 2 by points, 0 resolved
//   cgrd     3*M: the defining grids (internal numbers) of a system
// Sets NEQ = 6*NUMNP and NCORDS = the systems defined; adds the
// superelement boundary pairs to NEDGE and ZEK028.BIN.
void INPUTG(int32_t* gid, int32_t* cp, double* x1, double* x2, double* x3, int32_t* cd, int32_t* semark,
            int32_t* idc, double* td, int32_t* cid, int32_t* cref, int32_t* ctype, double* cpt, double* tc,
            int32_t* cstat, int32_t* cgrd);

}  // namespace zek
