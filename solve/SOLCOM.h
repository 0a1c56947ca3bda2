// Shared data of the matrix phase.
//
// INTERIM: these belong to the shared model data (common/MODEL.h); they are
// declared here until that header carries them, and then move there
// unchanged.  FEMAIN does not reset them between runs yet.
#pragma once
#include <cstdint>

namespace zek {

// Capacity of the block tables.
inline constexpr int32_t MAXBLK = 1000;

struct SolShared {
  int32_t NFIXOT = 0;   // directions fixed by FIXOTO
  int32_t NEGPIV = 0;   // negative pivots of the last stiffness factorisation
  double STFMAX = 0.0;  // largest absolute row sum of the assembled stiffness
  // Block tables: entry [k-1] for block k (NBLK in common/MODEL.h).
  int32_t BLKPOS[MAXBLK] = {};  // profile position before the block
  int32_t BLKLNK[MAXBLK] = {};  // link column
  int32_t BLKLST[MAXBLK] = {};  // last column
};

extern SolShared SHR;

}  // namespace zek
