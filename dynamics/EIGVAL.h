// Linear buckling: per static load case the element geometric stiffness
// under the case's internal loads, then the buckling eigen solution.
#pragma once
#include <cstdint>

namespace zek {

// EIGVAL: carves WORK (MAXWRD words) as the eigen modules do and, for every
// load case in turn, has each element group with a geometric stiffness write
// it into the element mass records, then calls EIGBUC.
void EIGVAL(double* WORK, int64_t MAXWRD);

// The geometric-stiffness routine of element type TYPE for one group of NEL
// elements, NDONE the rows of the earlier groups (raised by NEL); a type
// without one only raises NDONE.  IELEM(10, NTOT) is work.  IMODE: the
// group's incompatible-modes option (SHELL4).
void GEOMGRP(int32_t type, int32_t* IELEM, int64_t NEL, int64_t& NDONE, int IPROG, int32_t IMODE = 1);

}  // namespace zek
