/*
 * Each BAR record takes the next buckling record and twelve end loads, and a failed read of either
 * ends the run.
 */
#include "elements/line/GEOM11.h"

#include "common/BEAMREC.h"
#include "common/MATMUL.h"
#include "common/STOP.h"
#include "elements/line/BEAMBAR.h"
#include "elements/line/GEOME2.h"

namespace zek {

namespace {

void bar(int64_t irec, int32_t) {
  static BarBck b;
  double f[12], kg[144], kgt[144] = {}, w[12];
  if (!read_bar_buckling(b) || !read_internal_load(f, 12)) EXSTOP("GEOM11");
  beam_geometric_stiffness(f, b.L, b.A, b.J, kg);
  // Pins are condensed in element axes, so this must come before TE carries the matrix to the
  // grids.
  if (b.PIN) condense_matrix(b.C, kg);
  BTDB(kg, b.TE, kgt, w, 1.0, 12, 12, 12, 12, 12);
  write_geometric_stiffness(irec, kgt);
}

}  // namespace

void GEOM11(int32_t* ielem, int64_t ntot, int64_t nel, int64_t& ndone, int iprog) {
  geometric_stiffness_frame(ielem, ntot, nel, ndone, iprog, "GEOM11", bar);
}

}  // namespace zek
