// Control-entry processor: reads the control section of the deck (unit 1)
// up to and including the line whose first word is "BEGIN".
#pragma once
#include <cstdint>

namespace zek {

// LCID: load-case identifier list (room for MAXLIN); LINENO counts the
// deck lines read.
void EXECTL(int32_t* lcid, int64_t maxlin, int& lineno);

}  // namespace zek
