// CMASS element driver: carves the arrays of the CMASS generator and
// generates the element group KGRP.
#pragma once
#include <cstdint>

namespace zek {

void OVER08(double* work, int64_t maxwrd);

}  // namespace zek
