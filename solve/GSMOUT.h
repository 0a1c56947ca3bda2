// The assembled global stiffness or mass, as the block store holds it, to
// a file that outlives the run: GSTIFF.DAT / GSTIFF.BIN, GMASS.DAT /
// GMASS.BIN on unit 53.
//
// Binary file, sequential records in the framing of every sequential file:
// (NEQ, NBLK); MAXA(1..NEQ); per block k, first, last and the profile terms
// first..last (8-byte reals), first = last of the block before + 1 and
// last = MAXA(BLKLST(k)), so that the blocks hold the profile 1..NSKY in
// order.  Text file: the same items, integers 8I15 and reals 8(1PE15.7) to
// a line, each group from a new line, lines ended by CR LF.
#pragma once
#include <cstdint>

namespace zek {

// GSMOUT(MAXA, block buffer, kind): kind 1 the stiffness (block files
// 1..NBLK), 2 the mass or geometric stiffness (NBLK+1..2*NBLK), written as
// the request MATOUT(1, kind) asks (0 none, 2 binary, any other positive
// value text).  MAXA NEQ integers and the buffer LBLOCK reals are work space.
void GSMOUT(int32_t* MAXA, double* BUF, int KIND);

}  // namespace zek
