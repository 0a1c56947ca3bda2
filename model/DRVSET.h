// Model-setup phase: sets, grids, constraints, properties, elements,
// renumbering, equation numbering and the skyline profile.
#pragma once
#include <cstdint>

namespace zek {

// Runs the setup modules in their fixed order, each on its own carve of
// the work array from word 1.  Returns after the skyline profile, or ends
// the run (an input error, an exhausted work array, SOFTEXIT 1).
void DRVSET(double* work, int64_t maxwrd);

// Reads NCARD whole cards at the card cursor and drops them: the stand-in
// of a module whose reader has not been written yet, so that the next
// module still finds the cursor on its own first card.
void CRDSKP(int64_t ncard);

// Field k (1..40) of the card that GETCRD read last as an integer: the
// value truncated toward zero, held to the 32-bit range (a blank is 0).
int32_t IFIELD(int k);


}  // namespace zek
