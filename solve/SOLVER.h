// Forward reduction, division and back substitution of all load cases with
// the skyline factor of the block store.
#pragma once
#include <cstdint>

#include "solve/BLKSTO.h"

namespace zek {

// P := L^-1 P for lc cases (column c at P + c*ldp, row r at index r-1),
// reading the factor blocks 1..nblk in turn into buf (files file1..), or
// where they are when the store holds them in memory; only the rows below
// ieqint take part.  The last block stays in buf (when it was read).
void forward_substitution(const BlkPlan& p, const BlkIO& io, int32_t file1, int32_t ieqint, double* P, int64_t ldp, int32_t lc,
            double* buf);

// P := L'^-1 P, with the last block already in buf (or in memory) and the
// blocks before it read backwards.
void backward_substitution(const BlkPlan& p, const BlkIO& io, int32_t file1, double* P, int64_t ldp, int32_t lc, double* buf);

// SOLVER(MAXA, LCID, P, D, block buffer, NEQ, IEQINT, NBLK, LBLOCK, LCASES,
// file flag, IPRINT): with the file flag 1 the cases come from ZEK007.BIN
// and go back there; IPRINT > 0 prints the strain-energy table.  With the
// interface inside the model only the forward reduction is done.
void SOLVER(int32_t* MAXA, int32_t* LCID, double* P, double* D, double* BUF, int32_t NEQ, int32_t IEQINT,
            int32_t NBLK, int64_t LBLOCK, int32_t LCASES, int IFILE, int IPRINT);

}  // namespace zek
