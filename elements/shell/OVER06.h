// SHELL1 element driver: carves the arrays of the SHELL1 generator and
// generates the element group KGRP.
#pragma once
#include <cstdint>

namespace zek {

void OVER06(double* work, int64_t maxwrd);

}  // namespace zek
