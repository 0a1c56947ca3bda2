// Assembly of the element geometric stiffness (held in the mass records in
// buckling runs) into the second half of the block store.
#pragma once
#include <cstdint>

namespace zek {

// ADDGEO: the arguments of ADDMAS; always consistent, and only ROD, BEAM,
// SHELL2, BAR, TRIA3, QUAD4, SHELL3 and SHELL4 elements take part.  A
// geometric stiffness that is zero throughout ends the run.
void ADDGEO(int32_t* MAXA, double* DIAG, double* BUF, int32_t* IFLAG, int32_t* IELEM, int32_t* SETID,
            int32_t* MEMBER, int32_t MG1, int32_t MG2, int32_t LDM);

}  // namespace zek
