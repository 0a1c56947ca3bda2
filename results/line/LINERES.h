// What the BEAM and BAR results share: end forces F(1..12) in element axes
// (forces and moments at end A, then at end B, acting on the element) turned
// into the point stresses, the listing rows of the force and stress tables,
// the universal-file stress record, the element post-file row and the
// internal load of a buckling run.
#pragma once
#include <cstdint>

#include "solve/NODRES.h"

namespace zek {

// Axial plus bending stresses at the points C, D, E, F of the end-A section
// (sig 1..4) and the end-B section (sig 5..8).  I1 bends in the x-y plane
// (about z), I2 in the x-z plane; pts holds y, z of C, D, E, F.  A zero
// divisor drops its term.
void linePointStresses(const double* F, double A, double I1, double I2, const double* pts, double* sig);

// The four rows "For-A", "For-B", "Mom-A", "Mom-B" with their totals, then
// the separator; expo puts every row in exponent form, a total above
// 9999999.99 its own row.
void lineForceRows(const NRTab& tab, int32_t eid, const double* F, bool expo);
// The rows "A" and "B" of the point stresses, then the separator; marks,
// when given, the two rating marks that end the rows.
void lineStressRows(const NRTab& tab, int32_t eid, const double* sig, bool expo, const char* marks);

// The element's record of universal dataset 57: the end-B axial and shear
// stresses (shear areas As1, As2) carried by T6 to basic axes, the same for
// both grids.
void lineUfRecord(int32_t eid, const double* F, double A, double As1, double As2, const double* T6);
// The element's post-file row of nv values; pe its face pressure.
void lineElsRow(int32_t eid, const double* F, double A, double pe, int nv);
// The internal load of a buckling run: -F(1..12) as one record.
void lineBucklingLoad(const double* F);

}  // namespace zek
