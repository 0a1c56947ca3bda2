// Skyline profile: column heights widened for the constraint equations,
// the column pointers MAXA on ZEK004.BIN and the band statistics.
#pragma once
#include <cstdint>

namespace zek {

// Slices (entry k is p[k-1]): FIRST, then MAXA (NEQ); DEP (NEQ); the term
// counts of the constraint equations; their equation numbers, LD rows per
// equation; the equation set of the fill step (NEQ).
void SKYLINE(int32_t* first, int32_t* dep, int32_t* nterm, int32_t* eqn, int32_t* eqset, int64_t ld);

}  // namespace zek
