// Face pressures: the "QPRESS" and "DPRESS" sets of the bulk data turned
// into consistent nodal loads on one loaded face of one element.  Shared by
// the shell generators and the MEMB and SOLID generators.
//
// QPRLOD evaluates a static set (per load case a pressure linear in space,
// at the face centre), turns the unit-pressure nodal loads into basic
// components and appends one element-load record to ZEK007.BIN; in modal
// transient runs (SOL 5) a dynamic set gives one dynamic face-load record
// instead.  A reference grid of the set decides the side: the load always
// pushes the face away from it.
#pragma once
#include <cstdint>
#include <vector>

namespace zek {

// Arguments in their order (arrays at entry 1):
//   GID, X, Y, Z, CD, T        grid labels (ascending), basic coordinates,
//                              displacement systems, their 3x3 rotations
//   CIDS, CTYPE, TC, ORIGIN    coordinate systems (NCORDS)
//   QPTAB(7, LCP1, NQPRES)     static sets, columns 1..LCASES filled
//   DPTAB(8, NDQPRES)          dynamic sets
//   FPRS(36 * LCASES), PCEN(LCASES)  work: loads per case, centre pressure
//   NODLST                     element grids (internal); kinds 1..3: the
//                              solid's nodes, replaced by the face's grids
//   CC, BB (3)                 kind 0 with three grids: the differences
//                              x3-x2, x1-x3, x2-x1 and y2-y3, y3-y1, y1-y2 of
//                              the element-plane coordinates; else work
//   EAX(3,3)                   kind 0: rows the element axes (z the normal)
//   AREA                       kind 0: the face area
//   EID, IROW                  element label and element-table row
//   NG                         kind 0: the loaded grids, 3 or 4
//   QID                        the pressure set
//   FACE, KIND                 kind 0 the element itself; 1, 2, 3 face FACE of
//                              a 4-, 6- or 8-node solid
//   LCP1                       LCASES + 1, the middle dimension of QPTAB
//   NERR                       the element's error count
// Errors (a reference grid or system that is not defined, a reference grid
// in the face plane) raise NERR and end the run unless SOL is 0, when the
// call returns at once without a record.
void QPRLOD(const int32_t* GID, const double* X, const double* Y, const double* Z, const int32_t* CD,
            const double* T, const int32_t* CIDS, const int32_t* CTYPE, const double* TC, const double* ORIGIN,
            const double* QPTAB, const double* DPTAB, double* FPRS, double* PCEN, int32_t* NODLST, double* CC,
            double* BB, const double* EAX, double AREA, int32_t EID, int32_t IROW, int NG, int32_t QID, int FACE,
            int KIND, int LCP1, int& NERR);

// Geometry and unit-pressure loads of a three-grid face: CC, BB as above,
// FAX(3,3) columns the face axes (z the normal), UPRS(36) six loads per node
// in face axes, CEN the centre.  Returns the area.
double QPRTRI(const double* X, const double* Y, const double* Z, const int32_t* grid, double* CC, double* BB,
              double* FAX, double* UPRS, double* CEN);
// The same for a four-grid face (a quarter of the area at each corner).
double QPRQUA(const double* X, const double* Y, const double* Z, const int32_t* grid, double* FAX, double* UPRS,
              double* CEN);

// The static table as ZEK015.BIN keeps it (LCASES slots per set) spread in
// place into the QPTAB(7, LCP1, NQPRES) layout that QPRLOD reads; the
// array holds 7 * LCP1 * NQPRES values.
void QPRSPR(double* QPTAB, int64_t NQPRES, int64_t LCASES, int64_t LCP1);
// Gradients of a static set without a reference grid have no point to be
// measured from: they are ignored, and this writes the warning for set QID
// when any case of it has them and the set is not yet in `reported` (which
// it then joins).  The load is not the card's, so the warning counts as a
// rejected input line.  Returns true when it warned.
bool QPRGRW(const double* QPTAB, int LCP1, int32_t QID, std::vector<int32_t>& reported);

}  // namespace zek
