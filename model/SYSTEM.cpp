#include "model/SYSTEM.h"

#include "common/MODEL.h"
#include "model/DRVSET.h"

namespace zek {

// Stand-in until equation numbering is written: passes over the "SPC" and
// "SPC1" cards.
void SYSTEM(int32_t*, int32_t*, int32_t*, int32_t*, double*, int32_t*, int32_t*, int32_t*, int32_t*, double*,
            int32_t*, int64_t) {
  CRDSKP(MOD.NSPCS);
}

}  // namespace zek
