/*
 * Hands its arguments unchanged to the assembly shared with the mass; the true flag alone selects
 * the geometric stiffness.
 */
#include "solve/ADDGEO.h"

#include "solve/ADDMAS.h"

namespace zek {

void ADDGEO(int32_t* MAXA, double* DIAG, double* BUF, int32_t* IFLAG, int32_t* IELEM, int32_t* SETID,
            int32_t* MEMBER, int32_t MG1, int32_t MG2, int32_t LDM) {
  assemble_mass(true, MAXA, DIAG, BUF, IFLAG, IELEM, SETID, MEMBER, MG1, MG2, LDM);
}

}  // namespace zek
