// QUAD4 element driver: carves the arrays of the QUAD4 generator and
// generates the element group KGRP.
#pragma once
#include <cstdint>

namespace zek {

void OVER16(double* work, int64_t maxwrd);

}  // namespace zek
