/*
 * Takes the slice sizes from the model counts, has ELCARV cut them out of the work array and hands
 * them to GEN04 in carving order.
 */
#include "elements/line/OVER04.h"

#include "common/ELCARV.h"
#include "common/MODEL.h"
#include "elements/line/GEN04.h"

namespace zek {

void OVER04(double* work, int64_t maxwrd) {
  const int64_t t = MOD.NTOT, l = MOD.LCASES, e = group_property_count(), nmat = MOD.NMAT, nqpres = MOD.NQPRES,
                ndqpres = MOD.NDQPRES;
  // The seven slices listed here land at indices 10 to 16, behind the ten that after_grid_slices
  // puts first; the call below counts on that.
  const auto s = ELCARV(work, maxwrd, "OVER04  ",
                        after_grid_slices({{'I', 10 * t},
                                           {'R', 30 * nmat},
                                           {'R', mulw(7 * nqpres, l + 1)},
                                           {'R', 8 * ndqpres},
                                           {'R', 6 * e},
                                           {'R', 36 * l},
                                           {'R', l}}));
  auto I = [&s](int k) { return reinterpret_cast<int32_t*>(s[k]); };
  // The last argument is the middle dimension of the pressure table and must equal the l + 1 in
  // its slice size.
  GEN04(I(0), s[1], s[2], s[3], I(4), s[5], I(6), I(7), s[8], s[9], I(10), s[11], s[12], s[13], s[14], s[15], s[16],
        static_cast<int>(l + 1));
}

}  // namespace zek
