#include "common/REQUEST.h"

namespace zek {
ReqData REQ;
}  // namespace zek
