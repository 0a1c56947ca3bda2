#include "model/SKYLINE.h"

namespace zek {

// Stand-in until the skyline profile is written.
void SKYLINE(int32_t*, int32_t*, int32_t*, int32_t*, int32_t*, int64_t) {}

}  // namespace zek
