// Model-setup phase: sets, grids, constraints, properties, elements,
// renumbering, equation numbering and the skyline profile.
#pragma once
#include <cstdint>

namespace zek {

// Runs the setup modules in their fixed order, each on its own carve of
// the work array from word 1.  Returns after the skyline profile, or ends
// the run (an input error, an exhausted work array, SOFTEXIT 1).
void DRVSET(double* work, int64_t maxwrd);

}  // namespace zek
