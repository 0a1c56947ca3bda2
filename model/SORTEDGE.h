// Grid graph: the grid-pair records on ZEK028.BIN, with the couplings that
// eliminating the constraint equations will add, become one sorted edge
// list record: NEDGE integers A, then NEDGE integers B, 0 < A(k) < B(k),
// strictly increasing by (A, B).
//
// Arrays follow the 1-based numbering of the grid graph: item k of an
// array p is p[k-1].
#pragma once
#include <cstdint>

namespace zek {

// nterm: NMPC+1 integers (work); gtab: nrow x NMPC integers, column e the
// grids of constraint equation e (work); stack, a, b: cap integers each;
// nrow = NMPCL+1.  Reads NEDGE pair records from unit 28 and NMPC records
// from ZEK014.BIN; leaves NEDGE and the edge-list record set, unit 28 open.
void SORTEDGE(int32_t* nterm, int32_t* gtab, int32_t* stack, int32_t* a, int32_t* b, int64_t cap,
              int64_t nrow);

// Sorts the n pairs (a(k), b(k)) into increasing order of (a, b).  stack
// (n integers) is room the callers give; the sort of the pairs as single
// words needs none of it.
void SRTEDG(int64_t n, int32_t* stack, int32_t* a, int32_t* b);

// flag = 1 when (a1, b1) is not less than (a2, b2), else 0.
void CMPEDG(int& flag, int32_t a1, int32_t b1, int32_t a2, int32_t b2);

}  // namespace zek
