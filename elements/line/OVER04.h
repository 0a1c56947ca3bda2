// SOLID element driver: carves the arrays of the SOLID generator and
// generates the element group KGRP.
#pragma once
#include <cstdint>

namespace zek {

void OVER04(double* work, int64_t maxwrd);

}  // namespace zek
