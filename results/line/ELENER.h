// Strain energy of one element from its stored stiffness.
#pragma once
#include <cstdint>

namespace zek {

// E := 0.5 u'Ku of the element whose DOF list and stiffness stand at record
// REC of ZEK036.BIN and ZEK010.BIN (callers pass IELEM(6, element row));
// U(NEQ) the displacements.  DOFs without an equation contribute nothing;
// the sign of an equation number is not part of it.
void ELENER(const double* U, double& E, int64_t REC);

}  // namespace zek
