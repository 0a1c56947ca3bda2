// Input-check and static solution drivers.
#pragma once
#include <cstdint>

namespace zek {
void DRVCHK(double* work, int64_t maxwrd);
void DRVSTA(double* work, int64_t maxwrd);
void DRVPST(double* work, int64_t maxwrd);
}  // namespace zek
