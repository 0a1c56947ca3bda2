// Shared data of the matrix phase.
//
// INTERIM: these counts and options belong to the shared model data
// (common/MODEL.h) and control data (common/CONTROL.h); they are declared
// here until those headers carry them, and then move there unchanged.
// They are not reset between runs by FEMAIN yet.
#pragma once
#include <cstdint>

namespace zek {

// Capacity of the block tables.
inline constexpr int32_t MAXBLK = 1000;

struct SolShared {
  // Model counts (equation numbering, skyline, deck).
  int32_t NEQ = 0;      // equations
  int32_t IEQINT = 1;   // first superelement interface equation (NEQ+1: none)
  int64_t LBLOCK = 0;   // skyline length until MEMMGR, then the block length
  int32_t MAXBW = 0;    // largest column height
  int32_t RMSBW = 0;    // root-mean-square column height
  int32_t NUMNP = 0;    // grids
  int32_t NTOT = 0;     // elements
  int32_t NSET = 0;     // SETs
  int32_t MAXSET = 0;   // longest SET member list
  int32_t NMPC = 0;     // constraint equations
  int32_t NMPCL = 0;    // largest term count of a constraint equation
  int32_t LCASES = 0;   // load cases (vectors on ZEK007.BIN after SLOAD)
  int32_t LCASE = 0;    // identifiers of the whole list after SLOAD
  int32_t NENFOR = 0;   // equations with a non-zero enforced value
  int32_t NFIXOT = 0;   // directions fixed by FIXOTO
  int32_t NEGPIV = 0;   // negative pivots of the last stiffness factorisation
  double STFMAX = 0.0;  // largest absolute row sum of the assembled stiffness
  // Block tables: entry [k-1] for block k (NBLK in common/MODEL.h).
  int32_t BLKPOS[MAXBLK] = {};
  int32_t BLKLNK[MAXBLK] = {};
  int32_t BLKLST[MAXBLK] = {};

  // Control options.
  int CHECK = 0;         // condition check: 1 on
  int FIXOTO = 0;        // singularity fixing option 0..3
  int32_t LAMBDA = 5;    // number of modes
  int ERROR = 0;         // 0 STOP, 1 GO
  double SHIFT = 0.0;    // shift of the modal solutions
  int MASTYP = 1;        // 1 consistent, 2 lumped mass
  int ECHO[21] = {};     // ECHO[14]: "SYSTEM"
  int32_t MGROUP[2] = {1, 99999999};  // element range (or -SET) of the shift term
};

extern SolShared SHR;

}  // namespace zek
