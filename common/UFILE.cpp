#include "common/UFILE.h"

#include "common/EDIT.h"
#include "common/UNITS.h"

namespace zek {

void UFBEG(int dataset) {
  TXTWR(40, "    -1");
  TXTWR(40, fI(dataset, 6));
}

void UFEND() { TXTWR(40, "    -1"); }

}  // namespace zek
