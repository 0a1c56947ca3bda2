/*
 * Carves nine slices out of the work array, the last sized by the group's property count, and
 * passes them to GEN13 in the same order.
 */
#include "elements/line/OVER13.h"

#include "common/ELCARV.h"
#include "common/MODEL.h"
#include "elements/line/GEN13.h"

namespace zek {

void OVER13(double* work, int64_t maxwrd) {
  const int64_t n = MOD.NUMNP, t = MOD.NTOT, e = group_property_count(), neq = MOD.NEQ;
  const auto s = ELCARV(
      work, maxwrd, "OVER13  ",
      {{'I', neq}, {'I', n}, {'I', 6 * n}, {'R', n}, {'R', n}, {'R', n}, {'R', 9 * n}, {'I', 10 * t}, {'R', 6 * e}});
  auto I = [&s](int k) { return reinterpret_cast<int32_t*>(s[k]); };
  // Slices 0 to 2 and 7 are the integer ones.
  GEN13(I(0), I(1), I(2), s[3], s[4], s[5], s[6], I(7), s[8]);
}

}  // namespace zek
