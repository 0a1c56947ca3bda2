// Grid file ZEK003.BIN, sequential, three records after the model setup:
//   1 GRDREC (grid module): GID(N) labels, X1(N), X2(N), X3(N) basic
//     coordinates, CD(N) displacement systems (labels), TD(9,N) their
//     directions by columns, CID(M) system labels, CTYPE(M) kinds
//     (1 cylindrical, 2 rectangular, 3 spherical), TC(9,M) axes by columns,
//     ORIGIN(3,M); N = NUMNP, M = NCORDS (systems).
//   2 AGRREC (aerodynamic grid module): GIDA(NA) labels in card order,
//     XA(NA), YA(NA), ZA(NA) basic coordinates, CDA(NA) displacement systems
//     as on the cards, TA(9,NA) displacement directions by columns,
//     OWNER(NA) the spline 1..NSPLIN that names the grid, 0 none; NA = NUMNPA.
//   3 SPLREC: SPLCS(NSPLIN) system position 1..NCORDS of each spline (0 when
//     the model has no system), SPLGRD(NUMNP, NSPLIN) the internal numbers of
//     each spline's structural grids, each grid once, then zeros.
// Integers are 4 bytes, reals 8.
#pragma once
#include <cstdint>

#include "common/NWORDS.h"

namespace zek {

// The ten arrays of GRDREC (entry k is p[k-1]).
struct GrdRec {
  int32_t* gid;
  double *x1, *x2, *x3;
  int32_t* cd;
  double* td;
  int32_t *cid, *ctype;
  double *tc, *origin;
};

// Carves the ten arrays in their record order (n grids, nc systems): the
// first slices of the modules that read the grid record.
GrdRec carve_grid_record(Carve& cv, int64_t n, int64_t nc);

// Reads the next record of the open unit as GRDREC with n grids and nc
// systems; false when the record is missing or short.  A null array is
// read past, so that a reader carves only what it uses.
bool read_grid_record(int unit, const GrdRec& g, int64_t n, int64_t nc);
// Writes g as one record.
void write_grid_record(int unit, const GrdRec& g, int64_t n, int64_t nc);

// The arrays of AGRREC (entry k is p[k-1]); a null array is read past.
struct AgrRec {
  int32_t* gida;
  double *xa, *ya, *za;
  int32_t* cda;
  double* ta;
  int32_t* owner;
};
// Reads the next record of the open unit as AGRREC with na grids; false
// when the record is missing or short.
bool AGRRD(int unit, const AgrRec& a, int64_t na);

}  // namespace zek
