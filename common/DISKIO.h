// Block-store vector files US0001.BIN..US9999.BIN: one vector of reals per
// file, moved whole between memory and disk by DISKIO.
//
// Record 1 is the header (VFORM 1 dense / 2 sparse, IPREC 8 / 4, NREC, NVAL),
// then the values: dense double, one record of N reals; sparse, one record
// of NNZ (index, value) pairs in ascending index order; dense single, NREC
// records of (I1, I2, count, 4-byte values), 10,000,001 values each.
// Records have the framing of every sequential scratch file.
#pragma once
#include <cstdint>

namespace zek {

// A(1..N) is A[0..N-1].  MODE 1 or 3 writes A to file IFILE, stored sparse
// when at most min(N/2, 5,000,000) terms are non-zero, else dense; IPREC 4
// stores 4-byte values, 8 (and any other value, which is set to 8) 8-byte
// values.  MODE 2 or 4 reads the file into A and sets IPREC to the precision
// found.  Any other MODE does nothing.  The file must exist (the block
// planner creates the store empty).  A missing, short or damaged file, or
// one whose header or indices do not fit N, ends the run with
// " DISK DATA READING FAILURE - RUN ABORTED".
void DISKIO(double* A, int MODE, int& IPREC, int IFILE, int64_t N);

}  // namespace zek
