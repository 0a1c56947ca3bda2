// Grid renumbering: the order in which the grids get their equation
// numbers, by the method that SORT selects; written as the grid order
// record NEWNUM (NUMNP integers, entry k the grid numbered k-th) to
// ZEK028.BIN in place of the edge list.
//
// Arrays are slices of the work array; item k of an array p is p[k-1].
#pragma once
#include <cstdint>

namespace zek {

// Slices, in the order of the setup driver's carve:
//  gid (NUMNP), x1 x2 x3 (NUMNP reals), cid ctype (NCORDS), tc (9 NCORDS
//  reals), origin (3 NCORDS reals), a b (NEDGE), order (NUMNP), stack
//  (max(6 NUMNP+3, NEDGE)), degree rstart (NUMNP), connec (lm),
//  colptr (NUMNP+1), pwork (3 NUMNP+2), rowind (2 lk), colind (lk).
// The slices from stack to connec and those from colptr to colind begin
// at the same word: only one group is used in a run.
void BANDIT(int32_t* gid, double* x1, double* x2, double* x3, int32_t* cid, int32_t* ctype, double* tc,
            double* origin, int32_t* a, int32_t* b, int32_t* order, int32_t* stack, int32_t* degree,
            int32_t* rstart, int32_t* connec, int32_t* colptr, int32_t* pwork, int32_t* rowind, int32_t* colind,
            int64_t lm, int64_t lk);

// Key-order table: three entries (key number 1..3, sign +1 or -1).
using KeyOrder = int32_t[3][2];

// Sorts n entries into increasing order of (k1, k2, k3) under the table,
// applying every exchange to order too; stack holds n integers.
void SRTKEY(int64_t n, int32_t* stack, int32_t* order, double* k1, double* k2, double* k3, const KeyOrder& kt);

// flag = 1 when key triple a is not less than b, else 0.
void CMPKEY(int& flag, double a1, double a2, double a3, double b1, double b2, double b3, const KeyOrder& kt);

// A new order from an ordering method, as new positions (order[i-1] the
// position of grid i), turned into the grid order: when the method reports
// an error (err != 0) or the positions are no permutation, a " WARNING : "
// line goes to the listing and the console and the input order is kept.
// copy: n integers of work.
void apply_order(int32_t n, int32_t err, int32_t* order, int32_t* copy);

}  // namespace zek
