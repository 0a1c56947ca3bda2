// Assembly of the element stiffness records into the skyline blocks.
#pragma once
#include <cstdint>

namespace zek {

// ADDSTF(MAXA, row sums, block buffer, IELEM, SETID, MEMBER, MGROUP first,
// MGROUP last, leading dimension of MEMBER): writes stiffness block k to
// block file k for k = 1..NBLK, with SHIFT times the element mass added for
// the elements of the MGROUP request (first < 0: SET -first; else the
// identification numbers first..last; (0, 0) none).  With CHECK on it sets
// MOD.STFMAX, the largest absolute row sum.  Arrays are the caller's slices:
// MAXA NEQ, row sums NEQ, buffer LBLOCK, IELEM 10*NTOT, SETID NSET+1,
// MEMBER (MAXSET+1)*NSET+1.
void ADDSTF(int32_t* MAXA, double* ROWSUM, double* BUF, int32_t* IELEM, int32_t* SETID, int32_t* MEMBER,
            int32_t MG1, int32_t MG2, int32_t LDM);

}  // namespace zek
