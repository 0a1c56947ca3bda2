// Input-check and static solution drivers: each carves the work array for
// the module it calls next and calls it with the slices; between the calls
// they close, delete and open the files that the phase boundaries call for.
#pragma once
#include <cstdint>

namespace zek {
// SOL 0: loads, block plan, dynamic loads and the system parameters.
void DRVCHK(double* work, int64_t maxwrd);
// SOL 1 and 3: loads, assembly, constraints, factorisation, solution and
// the nodal results.
void DRVSTA(double* work, int64_t maxwrd);
// SOL 1 and 3: element results, panel post-processing (SOL 1), buckling (SOL 3).
void DRVPST(double* work, int64_t maxwrd);
}  // namespace zek
