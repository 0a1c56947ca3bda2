// The steps of the solution drivers that build the constrained global
// stiffness, each on its own carve of the work array.
#pragma once
#include <cstdint>

namespace zek {

// Words of the set members, (MAXSET + 1) NSET + 1, and of the MPC terms,
// (NMPCL + 1) NMPC + 1.
int64_t set_member_words();
int64_t mpc_term_words();

// ADDSTF (its print requests print1, print2), ADDCON, then FIXOTO when the
// run asks for it: the global stiffness assembled, its constraint
// equations eliminated and its singular directions held.
void assemble_constrained_stiffness(double* work, int64_t maxwrd, int print1, int print2);

// GSMOUT: the global stiffness written out as the run asks.
void write_global_stiffness(double* work, int64_t maxwrd);

}  // namespace zek
