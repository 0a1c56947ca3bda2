#include "executive/DRVSUP.h"

#include "executive/PENDING.h"

namespace zek {
void DRVSUP(double*, int64_t) { NOTAVL(); }
}  // namespace zek
