/*
 * Carves fourteen slices out of the work array, sized by the grid, coordinate-system, load-case,
 * NTOT and equation counts, and passes them to GEN09 in the same order.
 */
#include "elements/line/OVER09.h"

#include "common/ELCARV.h"
#include "common/MODEL.h"
#include "elements/line/GEN09.h"

namespace zek {

void OVER09(double* work, int64_t maxwrd) {
  const int64_t n = MOD.NUMNP, c = MOD.NCORDS, t = MOD.NTOT, l = MOD.LCASES, neq = MOD.NEQ;
  // The position in this list is the index used in the call below, so inserting or moving an entry
  // means renumbering the arguments there too.
  const auto s = ELCARV(work, maxwrd, "OVER09  ",
                        {{'I', neq},
                         {'I', n},
                         {'I', 6 * n},
                         {'R', 9 * n},
                         {'I', c},
                         {'R', 9 * c},
                         {'I', 10 * t},
                         {'I', n},
                         {'I', n},
                         {'I', n},
                         {'R', 36 * l},
                         {'R', 36 * l},
                         {'I', l},
                         {'I', l}});
  auto I = [&](int k) { return reinterpret_cast<int32_t*>(s[k]); };
  GEN09(I(0), I(1), I(2), s[3], I(4), s[5], I(6), I(7), I(8), I(9), s[10], s[11], I(12), I(13));
}

}  // namespace zek
