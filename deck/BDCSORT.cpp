#include "deck/BDCSORT.h"

namespace zek {

void BDCSORT(int32_t*, int32_t*, int32_t*, int32_t*, int32_t*, int32_t*, int32_t*, int32_t*, double*,
             int64_t) {}

}  // namespace zek
