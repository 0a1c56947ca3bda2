// ELAS2 results: the force of every scalar spring, two springs to a listing
// line, and its element post-file row.
#pragma once

#include "results/line/STRESS.h"

namespace zek {

// One ELAS2 group of one case (no work slices).
void STRES10(StrCall& C);

}  // namespace zek
