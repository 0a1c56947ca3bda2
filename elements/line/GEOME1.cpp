/*
 * Each ROD's unit matrix is scaled by its single axial force, so a zero force still writes a
 * record, of zeros; a failed read ends the run.
 */
#include "elements/line/GEOME1.h"

#include "common/ELMREC.h"
#include "common/STOP.h"
#include "elements/line/GEOME2.h"

namespace zek {

namespace {

void rod(int64_t irec, int32_t) {
  double kg[144], p = 0.0;
  if (!read_rod_buckling(kg) || !read_internal_load(&p, 1)) EXSTOP("GEOME1");
  for (double& v : kg) v *= p;
  write_geometric_stiffness(irec, kg);
}

}  // namespace

void GEOME1(int32_t* ielem, int64_t ntot, int64_t nel, int64_t& ndone, int iprog) {
  geometric_stiffness_frame(ielem, ntot, nel, ndone, iprog, "GEOME1", rod);
}

}  // namespace zek
