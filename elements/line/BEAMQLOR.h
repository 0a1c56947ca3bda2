// Distributed line loads of BEAM and BAR: one "QLOAD1"/"QLOAD2" set turned
// into consistent end loads of one element for every load case, appended as
// its element-load record to ZEK007.BIN and handed back for the recovery
// record.
#pragma once
#include <cstdint>

#include "elements/line/ELMSET.h"

namespace zek {

// Element geometry that the generator sets before each call and passes in.
struct QlGeo {
  double EAX[9] = {};   // element x, y, z axes as columns, basic components
  double EAXT[9] = {};  // its transpose (BEAM)
  double XA[3] = {}, XB[3] = {};  // BAR: the offset end points
  double WA[3] = {}, WB[3] = {};  // BAR: the offsets, grid to end point
  // 12 x 12 condensation of the element's released DOFs (PinCon::C), so
  // that the end loads of a hinged member are those of its condensed
  // stiffness; null without releases.
  const double* PINC = nullptr;
};

// Set QID of QLTAB(9, nlc1, NQLOAD) for element EID (row irow of the
// element table) between grids ia and ib (internal indices) of length L.
// FBAS, FWRK (12, LCASES) and QAVG (LCASES) come in zero; on return FWRK
// holds the end loads in basic components, as the element-load record.  An
// input error raises nerr.
void BEAMQLOR(const int32_t* gid, const double* x, const double* y, const double* z, const double* qltab,
              double* fbas, double* fwrk, double* qavg, int64_t nlc1, int32_t eid, int64_t irow, int32_t qid,
              int32_t ia, int32_t ib, double L, int& nerr, const QlGeo& geo);
// The same for BAR: positions of the offset end points in the kind-1
// intensity, and each end's offset moment d x F added at its grid.
void BARQLOR(const int32_t* gid, const double* x, const double* y, const double* z, const double* qltab,
             double* fbas, double* fwrk, double* qavg, int64_t nlc1, int32_t eid, int64_t irow, int32_t qid,
             int32_t ia, int32_t ib, double L, int& nerr, const QlGeo& geo);

// Record 4 of ZEK015.BIN (NQLOAD sets of LCASES slots of 9 words) into
// QLTAB(9, nlc1, NQLOAD).
void read_line_load_sets(const ElGen& g, double* qltab, int64_t nlc1);

}  // namespace zek
