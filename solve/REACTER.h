// Reactions at the supports, their sums and the balance against the
// applied loads, reactions at the fixed directions, and their universal,
// PATRAN, FEMAP and neutral result files.
#pragma once
#include <cstdint>

namespace zek {

// U(NEQ, LCASES) displacements; R(6 NUMNP, LCASES) applied loads, then the
// residuals (the reaction is -R); GID, ID(6, NUMNP), X, Y, Z, CD, T(3,3,NUMNP)
// the grids; SETID, MEMBER the sets (columns of LD); A, S, TOL(6, LCASES)
// applied totals (then the differences), reaction sums, tolerances; LCID;
// IELEM(10, NTOT); NTERM(NMPC), MPCEQ, MPCCOF, MPCDOF (columns of LDM) the
// constraint equations.  LDU = NEQ and LDR = 6 NUMNP lead U and R.  All
// slices are work filled from the files.
void REACTER(double* U, double* R, int32_t* GID, int32_t* ID, double* X, double* Y, double* Z, int32_t* CD, double* T,
             int32_t* SETID, int32_t* MEMBER, double* A, double* S, double* TOL, int32_t* LCID, int32_t* IELEM,
             int32_t* NTERM, int32_t* MPCEQ, double* MPCCOF, int32_t* MPCDOF, int LDU, int LDR, int LD, int LDM);

}  // namespace zek
