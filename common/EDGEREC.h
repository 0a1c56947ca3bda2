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
void write_edge(int32_t a, int32_t b);

// Appends one pair per two positions i < j of the grid list g[0..n-1], in
// the order i = 1..n-1, j = i+1..n.  With skip0, positions whose grid is 0
// take part in no pair (empty slots of an element).
void write_edges_of_grids(const int32_t* g, int n, bool skip0 = false);

}  // namespace zek
