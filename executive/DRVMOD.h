// Modal and dynamic solution drivers.
#pragma once
#include <cstdint>

namespace zek {
void DRVMOD(double* work, int64_t maxwrd);
void DRVTRA(double* work, int64_t maxwrd);
void DRVFRQ(double* work, int64_t maxwrd);
void DRVPSD(double* work, int64_t maxwrd);
}  // namespace zek
