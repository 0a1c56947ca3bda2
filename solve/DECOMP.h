// Skyline L*D*L' factorisation of the block store, in place and out of core.
#pragma once
#include <cstdint>

#include "solve/BLKSTO.h"

namespace zek {

// Longest run of zero terms in a column segment: a holds the rows h1..h2
// in order (a[0] is row h1).  On return h1..h2 is the run, the topmost of
// the longest; with no zero term h1 = h2+1 and h2 is unchanged.
void FNDHOL(const double* a, int32_t& h1, int32_t& h2);

// Figures of one factorisation, for the decomposition report.
struct FacRep {
  int32_t nzero = 0;   // zero diagonals replaced
  int32_t nsmall = 0;  // small pivots
  int64_t nio = 0;     // block transfers of the two-slot policy
  double ops = 0.0;    // operation count
  int64_t sky = 0;     // skyline words
  int64_t nzb = 0;     // non-zero words before
  int64_t nza = 0;     // non-zero words after
  double amax = 0.0, amin = 0.0, dmax = 0.0, dmin = 0.0;
  int32_t eamax = 1, eamin = 1, edmax = 1, edmin = 1;
  double ratio = 0.0;  // largest |D(k-1)/D(k)|
  int32_t eratio = 1;
};

// What a factorisation is asked to do.
struct FacOpt {
  int mode = 1;         // 1 stiffness with pivot tests, else mass
  int32_t ieqint = 0;   // first interface equation (neq+1: none)
  int iprog = 1;        // 1: progress line per equation
  int irep = 1;         // 1: negative-pivot messages
  int ierr = 0;         // ERROR option: 0 STOP, 1 GO
  int32_t file1 = 1;    // block-store file of block 1
  int32_t dfile = 0;    // file of the factor diagonal
};

// The factorisation on a plan, through any block transfers: two slots of
// p.lblock words in buf, hole (2*neq) and D (neq) as DECOMP's work arrays.
// NEGPIV is reset and counted in mode 1.
void factor_skyline(const BlkPlan& p, const BlkIO& io, const FacOpt& opt, int32_t* hole, double* D, double* buf,
            int32_t& negpiv, FacRep& rep);

// DECOMP(MAXA, HOLE, D, block buffer, MODE, NEQ, IEQINT, NBLK, LBLOCK,
// NEGPIV, progress mode, report flag, ERROR): factorises the stiffness
// blocks (MODE 1, files 1..NBLK, diagonal to 2*NBLK+1) or the mass blocks
// (files NBLK+1..2*NBLK, diagonal to 2*NBLK+2), with the report in MODE 1.
void DECOMP(int32_t* MAXA, int32_t* HOLE, double* D, double* BUF, int MODE, int32_t NEQ, int32_t IEQINT,
            int32_t NBLK, int64_t LBLOCK, int32_t& NEGPIV, int IPROG, int IREP, int IERR);

}  // namespace zek
