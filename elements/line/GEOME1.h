// Geometric stiffness of ROD elements for one load case of a buckling run:
// the compressive axial force times the unit matrix of the buckling record.
#pragma once
#include <cstdint>

namespace zek {

// Arguments as GEOME2.
void GEOME1(int32_t* ielem, int64_t ntot, int64_t nel, int64_t& ndone, int iprog);

}  // namespace zek
