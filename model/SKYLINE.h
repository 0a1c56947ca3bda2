// Skyline profile of the global matrices: first rows from the element DOF
// lists (SKYPRF), the fill of the constraint elimination, the column
// pointers MAXA and the band statistics (SKYLINE).
#pragma once
#include <cstdint>

namespace zek {

// Profile update for one element DOF record.  first[e-1] is FIRST(e);
// lm holds n equation numbers (signed; 0 = no equation).  lo/hi: the
// lowest and highest equation (neq+1 and 0 when there is none).  Raises
// MOD.MAXBW to the record's span.
void SKYPRF(int32_t* first, const int32_t* lm, int n, int& lo, int& hi);

// Constraint fill and column pointers in memory.  On entry maxa[j-1] is
// FIRST(j); on return MAXA(j).  nterm[e-1], eqn[(e-1)*ld + t-1]: term
// count and term equation numbers of constraint equation e (term 1
// dependent).  dep and set are scratch of neq words.  Returns the real sum
// of the column heights (the profile length without 32-bit overflow).
double skyline_fill(int32_t* maxa, int32_t* dep, const int32_t* nterm, const int32_t* eqn, int32_t* set, int64_t ld,
              int neq, int nmpc, int sol, int& maxbw, int& rmsbw);

// The module: reads FIRST from ZEK004.BIN and the constraint equations from
// ZEK014.BIN, writes MAXA to ZEK004.BIN, sets MAXBW, RMSBW and LBLOCK.
void SKYLINE(int32_t* maxa, int32_t* dep, int32_t* nterm, int32_t* eqn, int32_t* set, int64_t ld);

}  // namespace zek
