// SHELL2 element driver: carves the arrays of the SHELL2 generator and
// generates the element group KGRP.
#pragma once
#include <cstdint>

namespace zek {

void OVER07(double* work, int64_t maxwrd);

}  // namespace zek
