// BEAM element driver: carves the arrays of the BEAM generator and
// generates the element group KGRP.
#pragma once
#include <cstdint>

namespace zek {

void OVER02(double* work, int64_t maxwrd);

}  // namespace zek
