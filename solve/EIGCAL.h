// Condition check of the factored global stiffness: the smallest eigenvalue
// from the Lanczos solver with a unit diagonal in place of the mass, the
// largest estimated by the largest absolute row sum MOD.STFMAX.
#pragma once
#include <cstdint>

namespace zek {

// EIGCAL: the fifteen work arrays of LANCOS carved for one mode (MAXA NEQ,
// DK NEQ, S NEQ, buffer 2*LBLOCK, EV 3, IMAX 1, W NEQ, Z NV, Q 3*NEQ, V NLV,
// BETA NV, ALPHA NV, and the constraint tables laid over Z on), the solution
// modules' constant table, NEQ, IEQINT, the number of modes (not used: one
// eigenvalue is asked for), NBLK, LBLOCK, NMPC, NV = min(2, NEQ), NLV =
// max(9*NV, NEQ), NMPCL+1, NEGPIV, the progress word and the ERROR option;
// the drivers give NV = lanczos_step_limit(1, NEQ), room for a tight lowest eigenvalue.
// Needs the factor of the stiffness in the block store.  Writes the unit
// diagonal to file 2*NBLK+2 and one mode to ZEK031.BIN, may raise STFMAX,
// and prints the condition report on the listing.
void EIGCAL(int32_t* MAXA, double* DK, double* S, double* BUF, double* EV, int32_t* IMAX, double* W, double* Z,
            double* Q, double* V, double* BETA, double* ALPHA, int32_t* NT, int32_t* EQM, double* AM,
            const int16_t* KONST, int NEQ, int IEQINT, int LAMBDA, int NBLK, int64_t LBLOCK, int NMPC, int NV,
            int64_t NLV, int LDM, int NEGPIV, int IPROG, int ERROR);

}  // namespace zek
