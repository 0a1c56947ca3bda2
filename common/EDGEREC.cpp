#include "common/EDGEREC.h"

#include "common/MODEL.h"
#include "common/UNITS.h"

namespace zek {

void write_edge(int32_t a, int32_t b) {
  // One record buffer for the run: generators write millions of pairs.
  static Rec rec;
  rec.clear();
  rec.i(a).i(b);
  SEQWR(UNIT_EDGES, rec);
  ++MOD.NEDGE;
}

void write_edges_of_grids(const int32_t* g, int n, bool skip0) {
  for (int i = 0; i + 1 < n; ++i) {
    if (skip0 && g[i] == 0) continue;
    for (int j = i + 1; j < n; ++j) {
      if (skip0 && g[j] == 0) continue;
      write_edge(g[i], g[j]);
    }
  }
}

}  // namespace zek
