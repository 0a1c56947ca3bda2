// Temperature loads of the static load cases: grid temperatures ("TEMP",
// "TEMPD") and element temperatures ("TLOAD") through the elements' loads
// per unit temperature difference.
#pragma once

#include "solve/SLOAD.h"

namespace zek {

// Turns ETEMP into the element temperature differences of every case and
// adds their loads to P and GLOAD (not to the sums).  Without any
// temperature assignment ETEMP becomes 0.0 throughout; element types
// without temperature loads keep the "no temperature" mark.
void TMPLOD(SLDWRK& w);

}  // namespace zek
