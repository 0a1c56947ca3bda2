// INTERIM: empty stand-ins of the modules declared in PENDING.h.  Each goes
// when its module lands on main.
#include "executive/PENDING.h"

#include "common/CONTROL.h"
#include "common/EDIT.h"
#include "common/LISTING.h"
#include "common/STOP.h"

namespace zek {

const int16_t SOLCON[16] = {};
void (*PNDTRACE)(const char*, std::initializer_list<int64_t>) = nullptr;

void not_available() {
  ERRLIN(cat(" ERROR : SOLUTION =", fI(CTL.SOL, 5), " is not available in this version"));
  ENDRUN(true);
}

}  // namespace zek
