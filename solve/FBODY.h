// Free-body sums: grid-point forces of the elements of each "FREEBODY"
// card summed per grid, their resultant about the free body's origin, and
// the PATRAN, FEMAP and neutral result files.
#pragma once
#include <cstdint>

namespace zek {

// U(NEQ, LCASES); F(6 NUMNP, LCASES) the applied loads, then the grid sums
// of one free body; GID, ID, X, Y, Z, CD, T the grids; CID, CTYPE, TC, ORIG
// the coordinate systems; SETID, MEMBER the sets (columns of LD); FBID,
// FBCID, FBELEM, FBNODE the free bodies (lists in columns of LDFB); A, S,
// TOL(6, LCASES) applied totals, resultants, tolerances; LCID; IELEM.
// LDU = NEQ and LDF = 6 NUMNP lead U and F.  All slices are work.
void FBODY(double* U, double* F, int32_t* GID, int32_t* ID, double* X, double* Y, double* Z, int32_t* CD, double* T,
           int32_t* CID, int32_t* CTYPE, double* TC, double* ORIG, int32_t* SETID, int32_t* MEMBER, int32_t* FBID,
           int32_t* FBCID, int32_t* FBELEM, int32_t* FBNODE, double* A, double* S, double* TOL, int32_t* LCID,
           int32_t* IELEM, int LDU, int LDF, int LD, int LDFB);

}  // namespace zek
