// Grid-pair records of the grid graph on ZEK028.BIN (unit 28).
//
// During model setup the grid reader, the constraint processor and the
// element generators append EDGERECs for the pairs of grids that the global
// matrices couple: a sequential record of one or more pairs, each two
// 32-bit integers, grid a then grid b (internal grid numbers, 1..NUMNP).
// Order, repeats, equal grids and a grid 0 are all allowed; SORTEDGE sorts
// them out.  NEDGE counts the pairs on the file until SORTEDGE replaces
// them by the edge list.
#pragma once
#include <cstdint>
#include <vector>

namespace zek {

// Appends the pair (a, b) to unit 28 and counts it in NEDGE.
void write_edge(int32_t a, int32_t b);

// Appends one pair per two positions i < j of the grid list g[0..n-1], in
// the order i = 1..n-1, j = i+1..n.  With skip0, positions whose grid is 0
// take part in no pair (empty slots of an element).
void write_edges_of_grids(const int32_t* g, int n, bool skip0 = false);

// While a batch is open, write_edge keeps its pairs and the batch writes
// them as records of many pairs, when it holds 65,536 of them and at
// close(): a million elements cost a few records instead of one each.  A
// batch left without close() (an error unwinding) writes nothing more, the
// run is ending.  Within an open batch a second one changes nothing.
class EdgeBatch {
 public:
  EdgeBatch();
  ~EdgeBatch();
  EdgeBatch(const EdgeBatch&) = delete;
  EdgeBatch& operator=(const EdgeBatch&) = delete;
  void close();

 private:
  friend void write_edge(int32_t a, int32_t b);
  void flush();
  std::vector<int32_t> pairs_;
  bool open_ = false;
};

// The nedge pairs of unit 28 from its start into a(k), b(k); false when
// the file holds fewer, or a record is not a whole number of pairs or runs
// past the count.
bool read_edges(int64_t nedge, int32_t* a, int32_t* b);

}  // namespace zek
