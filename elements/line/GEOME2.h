// Geometric stiffness of BEAM elements for one load case of a buckling run:
// from each element's buckling record (ZEK012.BIN) and its internal loads
// (ZEK009.BIN) into its record of ZEK013.BIN, in the grids' systems.
#pragma once
#include <cstdint>

namespace zek {

// IELEM(10,NTOT) is filled here from ZEK016.BIN; NEL elements of the group,
// NDONE the element-table rows passed before (raised by NEL).
void GEOME2(int32_t* ielem, int64_t ntot, int64_t nel, int64_t& ndone, int iprog);

// Element-axis geometric stiffness Kg(12,12) of a BEAM or BAR from the
// negated end forces F(1..12) (F(7) the compressive axial force), the
// length, the area and the torsion constant.  A rigid translation and, under
// an axial load, a rigid twist about the element axis produce no force.
void beam_geometric_stiffness(const double* f, double L, double A, double J, double* kg);

// The common frame of the geometric-stiffness routines: per element row the
// DOF list (NDOF entries; any count for 0), then form(rec, eid) for each of its records (eid
// the element's identification number); name for the progress line and the
// "EX_" stop.
using KGFORM = void (*)(int64_t irec, int32_t eid);
void geometric_stiffness_frame(int32_t* ielem, int64_t ntot, int64_t nel, int64_t& ndone, int iprog, const char* name, KGFORM form,
            int ndof = 12);

// The next internal-load record of ZEK009.BIN: n reals; false at the end of
// the file or for a record of another length.
bool read_internal_load(double* f, int n);
// The geometric stiffness kgt(12,12) of record irec written packed into
// ZEK013.BIN.
void write_geometric_stiffness(int64_t irec, const double* kgt);

}  // namespace zek
