// End of deck reading: duplicate checks, card counts, the load-case list,
// the card file ZEK001.BIN, the element groups and the element table
// ZEK016.BIN.  GETCRD (common/GETCRD.h) reads the card file back.
#pragma once
#include <cstdint>

namespace zek {

// The sorted line table of BDCSORT (same slices, same indexing) with
// NCLINE lines; MAXLIN is the room in LCID.  LNFRST becomes the element
// list (identification number and type per element), LNCONT the NEXT words.
void BDCPOST(int32_t* lcid, int32_t* lnord, int32_t* lntyp, int32_t* lnid, int32_t* lnfrst, int32_t* lncont,
             int32_t* lnnf, int32_t* lnkind, double* lnval, int64_t ncline, int64_t maxlin);

}  // namespace zek
