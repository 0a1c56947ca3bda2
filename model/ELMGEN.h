// Element generation: the dispatch to the element-type drivers OVER01 ..
// OVER18 (what the drivers share is in common/ELCARV.h).
#pragma once
#include <cstdint>

namespace zek {

// Generates the element group of type IETYPE (1..18) through its driver,
// in time-log phase IETYPE.  A type outside 1..18 ends the run.
void ELMGEN(double* work, int64_t maxwrd, int ietype, int iprog);

}  // namespace zek
