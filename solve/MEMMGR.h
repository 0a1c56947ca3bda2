// Block plan of the out-of-core matrix store and the system parameters.
#pragma once
#include <cstdint>

namespace zek {

// MEMMGR(WORK, MAXWRD, NPROF): reads MAXA from ZEK004.BIN into the first
// NEQ integers of WORK, chooses the block length that lets every module of
// the run hold its arrays and its block buffers in MAXWRD words, cuts the
// columns into blocks (MOD.LBLOCK, MOD.NBLK, MOD.BLKPOS/BLKLNK/BLKLST),
// rewrites ZEK004.BIN with the plan and creates the empty block files.
// NPROF returns the skyline length.
void MEMMGR(double* WORK, int64_t MAXWRD, int64_t& NPROF);

// SYSPAR(NPROF): the structural mass summary page and, with the "SYSTEM"
// echo, the system parameters.
void SYSPAR(int64_t NPROF);

}  // namespace zek
