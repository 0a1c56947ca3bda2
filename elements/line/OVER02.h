// BEAM element driver: carves the arrays of the BEAM generator and
// generates the element group KGRP.
#pragma once
#include <cstdint>
#include <string_view>

namespace zek {

void OVER02(double* work, int64_t maxwrd);

// The carve of the BEAM and BAR drivers, which differ in the words per
// property card, their label and their generator.
using LINGEN = void (*)(int32_t*, double*, double*, double*, double*, int32_t*, double*, double*, double*, double*,
                        double*, double*, int64_t);
void run_line_driver(double* work, int64_t maxwrd, int prwds, std::string_view label, LINGEN gen);

}  // namespace zek
