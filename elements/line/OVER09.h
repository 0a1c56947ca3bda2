// SUPEL element driver: carves the arrays of the SUPEL generator and
// generates the element group KGRP.
#pragma once
#include <cstdint>

namespace zek {

void OVER09(double* work, int64_t maxwrd);

}  // namespace zek
