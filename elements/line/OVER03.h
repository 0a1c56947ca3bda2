// MEMB element driver: carves the arrays of the MEMB generator and
// generates the element group KGRP.
#pragma once
#include <cstdint>

namespace zek {

void OVER03(double* work, int64_t maxwrd);

}  // namespace zek
