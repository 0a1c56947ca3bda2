// STRIP element driver: carves the arrays of the STRIP generator and
// generates the element group KGRP.
#pragma once
#include <cstdint>

namespace zek {

void OVER14(double* work, int64_t maxwrd);

}  // namespace zek
