// SHELL3 element driver: carves the arrays of the SHELL3 generator and
// generates the element group KGRP.
#pragma once
#include <cstdint>

namespace zek {

void OVER17(double* work, int64_t maxwrd);

}  // namespace zek
