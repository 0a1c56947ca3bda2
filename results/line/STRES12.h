// DAMP2 and VISC results: these types have none in static and transient
// runs, but their groups keep the running element counter.
#pragma once
#include <cstdint>

namespace zek {

// K raised by one per element of the current group, with the progress line.
void STRES12(int32_t& K);
void STRES13(int32_t& K);

}  // namespace zek
