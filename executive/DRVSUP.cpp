#include "executive/DRVSUP.h"

namespace zek {
void DRVSUP(double*, int64_t) {}
}  // namespace zek
