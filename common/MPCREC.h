// Constraint-equation records of ZEK014.BIN (unit 14, sequential), one per
// equation: N, then C(N) integers, A(N) reals, G(N) integers; term 1 is the
// dependent one.  MPCPRO writes them with components 1..6 in C and internal
// grid numbers in G; SYSTEM rewrites them in place with equation numbers in
// C (0 for a constrained term) and DOF numbers 6(g-1)+c in G.
//
// This is the one reader and writer of the records.  A module opens the
// unit, reads NMPC records with read_mpc_record (or read_mpc_equations for the equation form) and
// decides what a damaged file means for it: read_mpc_record checks the record.
#pragma once
#include <cstdint>

#include "common/UNITS.h"

namespace zek {

// Appends one record to the open unit 14.
void write_mpc_record(int32_t n, const int32_t* c, const double* a, const int32_t* g);

// Reads the next record of the open unit 14 into N and the arrays that are
// given (a null one is passed over).  False, nothing stored, when the record
// is missing or short or its term count is outside 1..LD.
bool read_mpc_record(RecIn& rec, int64_t ld, int32_t& n, int32_t* c, double* a, int32_t* g);

// Reads the NMPC equations in equation form (unit 14 opened and closed
// here) into NTERM, MPCEQ and MPCCOF, rows of LDM; the DOF lists are passed
// over.  Returns 0, 1 for a missing or damaged file or a term count outside
// 1..LDM, 2 for a term equation beyond NEQ.
int read_mpc_equations(int32_t* NTERM, int32_t* MPCEQ, double* MPCCOF, int LDM, int32_t nmpc, int32_t neq);

}  // namespace zek
