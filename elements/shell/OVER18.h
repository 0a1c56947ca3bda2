// SHELL4 element driver: carves the arrays of the SHELL4 generator and
// generates the element group KGRP.
#pragma once
#include <cstdint>

namespace zek {

void OVER18(double* work, int64_t maxwrd);

}  // namespace zek
