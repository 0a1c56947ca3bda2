// VISC element driver: carves the arrays of the VISC generator and
// generates the element group KGRP.
#pragma once
#include <cstdint>

namespace zek {

void OVER13(double* work, int64_t maxwrd);

}  // namespace zek
