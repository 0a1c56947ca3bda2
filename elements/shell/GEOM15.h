// Geometric stiffness of the flat triangles TRIA3 (GEOM15) and SHELL3
// (GEOM17, the same under its own name) for one load case of a buckling
// run: from each element's buckling record (ZEK012.BIN) and its membrane
// forces of the case (ZEK009.BIN) into its record of ZEK013.BIN.
#pragma once
#include <cstdint>

namespace zek {

// IELEM(10, NTOT) is filled here from ZEK016.BIN; NEL elements of the
// group, NDONE the element-table rows passed before (raised by NEL).
void GEOM15(int32_t* IELEM, int64_t NTOT, int64_t NEL, int64_t& NDONE, int IPROG);
void GEOM17(int32_t* IELEM, int64_t NTOT, int64_t NEL, int64_t& NDONE, int IPROG);

// KG(18, 18) of one triangle from its buckling arrays GW(12, 18), GU(2, 18),
// GV(2, 18), DET2 (twice the area) and SMEM(2, 2) = -(Nx, Nxy; Nxy, Ny):
// the integral of grad w' S grad w + grad u' S grad u + grad v' S grad v,
// the quadratic rotation field integrated exactly (compression positive).
void tria_geometric_stiffness(const double* GW, const double* GU, const double* GV, double DET2, const double* SMEM,
                              double* KG);

}  // namespace zek
