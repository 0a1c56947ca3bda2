/*
 * Writes a grid pair to unit 28 and counts it, reusing one static buffer.
 */
#include "model/EDGWR.h"

#include "common/MODEL.h"
#include "common/OPNFIL.h"

namespace zek {

void EDGWR(int32_t a, int32_t b) {
  static Rec rec;
  rec.clear();
  SEQWR(28, rec.i(a).i(b));
  ++MOD.NEDGE;
}

}  // namespace zek
