// Load reduction for the constraint equations and the enforced
// displacements, and recovery of the dependent displacements.
#pragma once
#include <cstdint>

namespace zek {

// REDUCE(MAXA, LCID, P, U, KU, block buffer, NTERM, MPCEQ, MPCCOF, LDP,
// LDM, file flag, MODE).
// MODE 1, before the factorisation: the load at each dependent equation
// moves to its independent equations (T' P); then, with enforced values on
// ZEK008.BIN, every enforced equation becomes the unit equation of its
// value in the stiffness blocks and K times the enforced values leaves the
// other right-hand sides.  MODE 2, after the solution: each dependent
// displacement is formed from its independent ones.
// With the file flag > 0 the LCASES vectors (column c at P + (c-1)*LDP)
// and LCID come from ZEK007.BIN (unit 7) and go back there.  Arrays are the
// caller's slices: MAXA NEQ, LCID LCASES, P LDP*LCASES, U and KU NEQ,
// buffer LBLOCK, NTERM NMPC+1, MPCEQ and MPCCOF LDM*NMPC+1 (LDM = NMPCL+1).
void REDUCE(int32_t* MAXA, int32_t* LCID, double* P, double* U, double* KU, double* BUF, int32_t* NTERM,
            int32_t* MPCEQ, double* MPCCOF, int32_t LDP, int32_t LDM, int IFILE, int MODE);

}  // namespace zek
