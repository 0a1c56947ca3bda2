// Shared model counts and run state: set by the deck reader and the setup
// modules, read by all.
#pragma once
#include <cstdint>

namespace zek {

struct ModData {
  int IPROG = 0;    // progress-line mode, set to 1 at the start of a run
  int NDOFMX = 0;   // largest element DOF count of the types present
  int NINERT = 0;   // inertia-load cards
  int NBLK = 0;     // blocks of the block store, 0 before it is planned
};

extern ModData MOD;

}  // namespace zek
