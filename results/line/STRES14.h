// STRIP results: per strip the combined static aerodynamic load of the
// case turned into the strip's force and moment, printed with the load
// position as a fraction of the chord and the mean pressure, and the
// strip's element post-file row.  Displacements play no part.
#pragma once

#include "results/line/STRESS.h"

namespace zek {

// One STRIP group of one case; slice 0 holds FAERO(6, LCASE).
void STRES14(StrCall& C);

}  // namespace zek
