// Sets and free bodies: the "SET" and "FREEBODY" cards into the set table
// of ZEK019.BIN (layout in common/SETREC.h).
#pragma once
#include <cstdint>

namespace zek {

// Slices (entry k of a slice is p[k-1]): SETID (NSET+1), the member table
// (LS entries per set), FBID and FBCS (NFBODY+1 each), the element and the
// grid lists of the free bodies (LF entries per free body).  LS = 9*MAXSET
// and LF = 9*MAXFB, nine fields per card line, with MAXSET and MAXFB the
// line counts of the card registry.  Reads the cards at the card cursor,
// replaces MAXSET and MAXFB by the largest entry counts and writes
// ZEK019.BIN.
void SETPRO(int32_t* setid, int32_t* member, int32_t* fbid, int32_t* fbcs, int32_t* fbelem,
            int32_t* fbnode, int64_t ls, int64_t lf);

}  // namespace zek
