// Inertia loads of the static load cases: a translational acceleration
// ("AVECTOR") and a rotation about an axis through two grids ("ROTATIO"),
// acting on the element masses.
#pragma once

#include "solve/SLOAD.h"

namespace zek {

// Adds to every case the inertia forces M*a of its acceleration and of its
// rotation, with their sums (kinds 3 and 4).  Does nothing when the first
// pass counted no such card.
void INRLOD(SLDWRK& w);

}  // namespace zek
