// Grid-pair records of the grid graph: two internal grid numbers, appended
// to ZEK028.BIN by the grid module, the constraint equations and the
// element generators before the graph is built.
#pragma once
#include <cstdint>

namespace zek {

// Appends the pair (A, B) and counts it in NEDGE.
void EDGWR(int32_t a, int32_t b);

}  // namespace zek
