// Model-setup phase: sets, grids, constraints, properties, elements,
// renumbering, equation numbering and the skyline profile.
#pragma once
#include <cstdint>

namespace zek {
void DRVSET(double* work, int64_t maxwrd);
}  // namespace zek
