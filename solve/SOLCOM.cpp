#include "common/MODEL.h"

namespace zek {

}  // namespace zek
