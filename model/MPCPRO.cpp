#include "model/MPCPRO.h"

#include "common/MODEL.h"
#include "common/OPNFIL.h"
#include "model/DRVSET.h"

namespace zek {

// Stand-in until the constraint processor is written: passes over the
// cards and leaves a model without constraint equations.
void MPCPRO(int32_t*, int32_t*, double*, double*, double*, int32_t*, double*, int32_t*, int32_t*, int32_t*,
            double*, int32_t*, int64_t) {
  CRDSKP(static_cast<int64_t>(MOD.NMPCAD) + MOD.NMPC + MOD.NCOUPG + MOD.NRBE2);
  MOD.NMPC = 0;
  MOD.NMPCL = 0;
  UOPENX(14, ZEKNAM(14), UKind::SEQ, UStat::REPLACE);
  UCLOSE(14);
}

}  // namespace zek
