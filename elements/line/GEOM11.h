// Geometric stiffness of BAR elements for one load case of a buckling run:
// the element-axis matrix of the flexible part carried to the grids through
// the end transformation with its offsets.
#pragma once
#include <cstdint>

namespace zek {

// Arguments as GEOME2.
void GEOM11(int32_t* ielem, int64_t ntot, int64_t nel, int64_t& ndone, int iprog);

}  // namespace zek
