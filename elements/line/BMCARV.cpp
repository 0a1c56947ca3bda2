/*
 * Sizes the twelve slices from the model counts in MOD, widening NTOT, NMAT and NQLOAD to 64 bits
 * before multiplying so that no product is formed in 32-bit arithmetic.
 */
#include "elements/line/BMCARV.h"

#include "common/ELCARV.h"
#include "common/MODEL.h"

namespace zek {

BeamSlices BMCARV(int64_t proprow) {
  const int64_t n = MOD.NUMNP, l = MOD.LCASES;
  return {{{'I', n},
           {'R', n},
           {'R', n},
           {'R', n},
           {'R', 9 * n},
           {'I', 10 * int64_t{MOD.NTOT}},
           {'R', 30 * int64_t{MOD.NMAT}},
           {'R', mulw(proprow, group_property_count())},
           {'R', mulw(9 * int64_t{MOD.NQLOAD}, l + 1)},
           {'R', 12 * l},
           {'R', 12 * l},
           {'R', l}}};
}

}  // namespace zek
