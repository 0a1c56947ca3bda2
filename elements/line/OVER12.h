// DAMP2 element driver: carves the arrays of the DAMP2 generator and
// generates the element group KGRP.
#pragma once
#include <cstdint>

namespace zek {

void OVER12(double* work, int64_t maxwrd);

}  // namespace zek
