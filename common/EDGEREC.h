// Grid-pair records of the grid graph on ZEK028.BIN (unit 28).
//
// During model setup the grid reader, the constraint processor and the
// element generators append one EDGEREC per pair of grids that the global
// matrices couple: a sequential record of two 32-bit integers, grid a and
// grid b (internal grid numbers, 1..NUMNP).  Order, repeats, equal grids
// and a grid 0 are all allowed; SORTEDGE sorts them out.  NEDGE counts the
// records on the file until SORTEDGE replaces them by the edge list.
#pragma once
#include <cstdint>

namespace zek {

// Appends the pair (a, b) to unit 28 and counts it in NEDGE.
void EDGWR(int32_t a, int32_t b);

// Appends one pair per two positions i < j of the grid list g[0..n-1], in
// the order i = 1..n-1, j = i+1..n.  With skip0, positions whose grid is 0
// take part in no pair (empty slots of an element).
void EDGALL(const int32_t* g, int n, bool skip0 = false);

// ---------------------------------------------------------------------------
// INTERIM.  The model counts and control options that the grid graph and the
// renumbering read are not yet in common/MODEL.h (NUMNP, NCORDS, NEDGE, NMPC,
// NMPCL, NSEQGP) and common/CONTROL.h (SORT, SORTCS, SORTAX).  Until they
// land there, they live here; then GRF.x becomes MOD.x or CTL.x and this
// block goes.
struct GrfData {
  int32_t NUMNP = 0;   // grids
  int32_t NCORDS = 0;  // coordinate systems (as the grid module leaves it)
  int32_t NEDGE = 0;   // pair records, then edges of the edge list
  int32_t NMPC = 0;    // constraint equations
  int32_t NMPCL = 0;   // largest term count of one equation
  int32_t NSEQGP = 0;  // "SEQGP" card lines
  int32_t SORT = 5;    // renumbering method 0..5
  int32_t SORTCS = 0;  // coordinate system of the axis order (0 basic)
  // Axis order of SORT 4: entry n (1..3) is SORTAX[n][0] = axis 1..3 and
  // SORTAX[n][1] = direction +1 ascending, -1 descending.  Row 0 unused.
  int32_t SORTAX[4][2] = {};
};
extern GrfData GRF;
// ---------------------------------------------------------------------------

}  // namespace zek
