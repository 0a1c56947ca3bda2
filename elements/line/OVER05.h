// SHEAR element driver: carves the arrays of the SHEAR generator and
// generates the element group KGRP.
#pragma once
#include <cstdint>

namespace zek {

void OVER05(double* work, int64_t maxwrd);

}  // namespace zek
