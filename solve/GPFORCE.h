// Element grid-point forces K u per element and load case: the listing
// tables, universal-file dataset 57 and neutral results records.
#pragma once
#include <cstdint>

namespace zek {

// Grid blocks that one element record may have.
inline constexpr int MAXGPB = 9;

// U(NEQ, LCASES), GID(NUMNP), CD(NUMNP), T(3, 3, NUMNP), LCID(LCASES),
// IELEM(10, NTOT), SETID(NSET+1), MEMBER((MAXSET+1) NSET + 1): work filled
// from the files.  LDU = NEQ leads U, LD = MAXSET+1 the member columns.
void GPFORCE(double* U, int32_t* GID, int32_t* CD, double* T, int32_t* LCID, int32_t* IELEM, int32_t* SETID,
             int32_t* MEMBER, int LDU, int LD);

}  // namespace zek
