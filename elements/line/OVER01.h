// ROD element driver: carves the arrays of the ROD generator and
// generates the element group KGRP.
#pragma once
#include <cstdint>

namespace zek {

void OVER01(double* work, int64_t maxwrd);

}  // namespace zek
