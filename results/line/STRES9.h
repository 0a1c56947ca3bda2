// SUPEL results: the forces and moments at the boundary grids of every
// superelement, from the structure's displacements and the superelement's
// own loads of the case, listed on the structure side or the superelement
// side and, in static runs, written as load cards to ZEK.SUP for a later
// run of the superelement model.
#pragma once
#include <string>

#include "results/line/STRESS.h"

namespace zek {

// The SUPEL group's results of one case (slices GLAB, GSYS, GTR, SB, EB,
// F, G, Q of the routine table).
void STRES9(StrCall& c);

// Listing heading of the SUPEL table: hkind 1 first page, 2 continuation.
std::vector<std::string> STHEAD9(int opt, int hkind, int sol, int32_t id, double time);

}  // namespace zek
