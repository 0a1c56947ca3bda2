// Equation numbering: single-point constraints, equation numbers per grid
// component, and the element, constraint and strip records rewritten with
// them.
#pragma once
#include <cstdint>

namespace zek {

// Slices (entry k is p[k-1]): the grid order; ID (6 per grid); grid
// labels; superelement marks; enforced values (6 per grid); the element
// table (10 per element); FIRST (NEQ = 6*NUMNP on entry); the term counts
// of the constraint equations; their components, coefficients and grids,
// LD rows per equation.
void SYSTEM(int32_t* newnum, int32_t* id, int32_t* gid, int32_t* semark, double* enf, int32_t* ielem,
            int32_t* first, int32_t* nterm, int32_t* comp, double* coef, int32_t* grid, int64_t ld);

}  // namespace zek
