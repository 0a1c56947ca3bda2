// TRIA3 element driver: carves the arrays of the TRIA3 generator and
// generates the element group KGRP.
#pragma once
#include <cstdint>

namespace zek {

void OVER15(double* work, int64_t maxwrd);

}  // namespace zek
