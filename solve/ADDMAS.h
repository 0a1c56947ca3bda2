// Assembly of the element mass records into the second half of the block
// store: consistent blocks on files NBLK+1..2*NBLK, the diagonal (or the
// lumped masses) on file 2*NBLK+2.
#pragma once
#include <cstdint>

namespace zek {

// ADDMAS(MAXA, diagonal, block buffer, enforced-equation flags, IELEM,
// SETID, MEMBER, MGROUP first, MGROUP last, leading dimension of MEMBER):
// MASTYP 1 assembles the consistent mass block by block; any other MASTYP
// puts the column sums of the element masses on the diagonal in one pass.
// Only the elements of the MGROUP request take part (first < 0: SET
// -first; else the identification numbers first..last).  An equation with
// a non-zero enforced value gets neither row nor column (its flag is -1).
// Arrays are the caller's slices: MAXA NEQ, diagonal NEQ, buffer LBLOCK,
// flags NEQ, IELEM 10*NTOT, SETID NSET+1, MEMBER (MAXSET+1)*NSET+1.
// A mass that is zero throughout ends the run.
void ADDMAS(int32_t* MAXA, double* DIAG, double* BUF, int32_t* IFLAG, int32_t* IELEM, int32_t* SETID,
            int32_t* MEMBER, int32_t MG1, int32_t MG2, int32_t LDM);

// The assembly that ADDMAS and ADDGEO share: geo selects the element types
// with a geometric stiffness and the always consistent form.
void assemble_mass(bool geo, int32_t* MAXA, double* DIAG, double* BUF, int32_t* IFLAG, int32_t* IELEM, int32_t* SETID,
            int32_t* MEMBER, int32_t MG1, int32_t MG2, int32_t LDM);

}  // namespace zek
