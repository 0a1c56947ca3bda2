// FEMAP neutral file header and output sets.
#pragma once
#include <cstdint>

namespace zek {

// MODE 1 starts ZEK_FEM.NEU (static, transient and random-response
// results), MODE 2 ZEK_MOD.NEU (modes and buckling modes): an old file is
// deleted, the new one is opened on unit 42 and receives the header block
// 100 and the output sets of block 450; it stays open for the result
// writers.  RW and IW are one work area; the load-case identifiers are read
// into IW when the sets need them.  Any other MODE does nothing.
void FEMSET(double* RW, int32_t* IW, int MODE);

}  // namespace zek
