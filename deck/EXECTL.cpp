#include "deck/EXECTL.h"

#include <string>

#include "common/EDIT.h"
#include "common/OPNFIL.h"

namespace zek {

// Interim: passes over the control section.
void EXECTL(int32_t*, int64_t, int& lineno) {
  std::string line;
  while (TXTRD(1, line)) {
    ++lineno;
    std::string u = upper(line);
    size_t b = u.find_first_not_of(' ');
    if (b != std::string::npos && u.compare(b, 5, "BEGIN") == 0) break;
  }
}

}  // namespace zek
