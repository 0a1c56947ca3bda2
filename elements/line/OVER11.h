// BAR element driver: carves the arrays of the BAR generator and generates
// the element group KGRP.
#pragma once
#include <cstdint>

namespace zek {

void OVER11(double* work, int64_t maxwrd);

}  // namespace zek
