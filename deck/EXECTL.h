// Control-entry processor: reads the control section of the deck (unit 1)
// up to and including the line whose first word is "BEGIN" into the shared
// control data (CTL) and the output request tables (REQ), and writes the
// sorted load-case identifiers as record 1 of ZEK007.BIN (unit 7, open).
#pragma once
#include <cstdint>

namespace zek {

// LCID: load-case identifier list, lcid[0..maxlin-1] holding LCID(1..MAXLIN);
// on return lcid[0..MOD.LCASES-1] ascending without repeats.  LINENO counts
// the deck lines read (1 is added before each read).
void EXECTL(int32_t* lcid, int64_t maxlin, int& lineno);

}  // namespace zek
