// Constraint elimination in the skyline blocks: the congruence T' A T that
// removes the dependent DOFs of the constraint equations of ZEK014.BIN.
#pragma once
#include <cstdint>
#include <string_view>

namespace zek {

// ADDCON(MAXA, IMPC, block buffer, NTERM, MPCEQ, MPCCOF, LIST, T, MODE,
// LDM): MODE 1 works on the stiffness blocks (files 1..NBLK; a dependent
// diagonal becomes 1.0), MODE 2 on the mass or geometric-stiffness blocks
// (files NBLK+1..2*NBLK; a dependent row and column end all zero); MODE 3
// or more (a lumped mass) ends the run with an error when constraint
// equations exist.  Without constraint equations nothing happens.
// Arrays are the caller's slices, 1-based items at [i-1]: MAXA NEQ, IMPC
// NEQ, buffer LBLOCK, NTERM NMPC+1, MPCEQ and MPCCOF LDM*NMPC+1 (row c of
// equation c at [(c-1)*LDM]), LIST NEQ, T 2*NEQ; LDM = NMPCL+1.
// Contributions to other blocks go through the spill file ZEK032.BIN
// (unit 32, opened here when the scratch-file manager has not).
void ADDCON(int32_t* MAXA, int32_t* IMPC, double* BUF, int32_t* NTERM, int32_t* MPCEQ, double* MPCCOF,
            int32_t* LIST, double* T, int MODE, int LDM);

}  // namespace zek
