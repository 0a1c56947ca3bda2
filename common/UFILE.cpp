/*
 * Brackets the dataset lines a caller writes between the two calls.
 */
#include "common/UFILE.h"

#include "common/EDIT.h"
#include "common/UNITS.h"

namespace zek {

// TXTWR ends the run unless unit 40 is open.
void uf_begin(int dataset) {
  TXTWR(UNIT_UF, "    -1");
  TXTWR(UNIT_UF, fI(dataset, 6));
}

void uf_end() { TXTWR(UNIT_UF, "    -1"); }

}  // namespace zek
