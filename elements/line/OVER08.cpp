/*
 * Carves twelve slices out of the work array, sized by the grid, coordinate-system, NTOT and
 * equation counts, and passes them to GEN08 in the same order.
 */
#include "elements/line/OVER08.h"

#include "common/ELCARV.h"
#include "common/MODEL.h"
#include "elements/line/GEN08.h"

namespace zek {

void OVER08(double* work, int64_t maxwrd) {
  const int64_t n = MOD.NUMNP, c = MOD.NCORDS, t = MOD.NTOT, neq = MOD.NEQ;
  const auto s = ELCARV(work, maxwrd, "OVER08  ",
                        {{'I', neq},
                         {'I', n},
                         {'I', 6 * n},
                         {'R', n},
                         {'R', n},
                         {'R', n},
                         {'R', 9 * n},
                         {'I', c},
                         {'I', c},
                         {'R', 9 * c},
                         {'R', 3 * c},
                         {'I', 10 * t}});
  // Views a slice as 32-bit integers; use it just for the indices tagged 'I' above, here 0 to 2,
  // 7, 8 and 11.
  auto I = [&s](int k) { return reinterpret_cast<int32_t*>(s[k]); };
  GEN08(I(0), I(1), I(2), s[3], s[4], s[5], s[6], I(7), I(8), s[9], s[10], I(11));
}

}  // namespace zek
