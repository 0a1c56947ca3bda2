// Grid-point singularity fixing: per grid the 3 x 3 stiffness blocks of its
// translations and of its rotations, and a small stiffness added along the
// directions in which a block is singular or nearly so.
#pragma once
#include <cstdint>

namespace zek {

// One record of ZEK029.BIN per grid and kind that received stiffness:
// KIND (1 translations, 2 rotations), the internal grid index, the
// equations of the grid's three components of that kind (0 inactive) and
// the added 3 x 3 stiffness in those directions, column by column.
struct FIXREC {
  int32_t kind = 0;
  int32_t grid = 0;
  int32_t eq[3] = {0, 0, 0};
  double kadd[9] = {};
};
void write_fixed_direction(int unit, const FIXREC& f);
// The next record; false at the end of the file.  A short record ends the
// run as a damaged file.
bool read_fixed_direction(int unit, FIXREC& f);

// FIXOTO(MAXA, window buffer, grid order, GID, ID, LBLOCK): examines the
// kinds that the FIXOTO option names (1 translations, 2 rotations, 3 both)
// of every grid in numbering order on the stiffness blocks 1..NBLK, adds
// the fixing stiffness there, writes ZEK029.BIN from its start and sets
// MOD.NFIXOT to its record count.  Components from IEQINT on are never
// examined.  Arrays are the caller's slices, filled here: MAXA NEQ, buffer
// 2*LBLOCK (two block slots), order NUMNP (ZEK028.BIN), GID NUMNP
// (ZEK003.BIN), ID 6*NUMNP (ZEK035.BIN).  With the FIXOTO echo on, the
// fixed directions are listed; whenever any is fixed, a warning says so.
void FIXOTO(int32_t* MAXA, double* BUF, int32_t* ORDER, int32_t* GID, int32_t* ID, int64_t LBLOCK);

}  // namespace zek
