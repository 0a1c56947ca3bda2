// Superelement generation driver.
#pragma once
#include <cstdint>

namespace zek {
void DRVSUP(double* work, int64_t maxwrd);
}  // namespace zek
