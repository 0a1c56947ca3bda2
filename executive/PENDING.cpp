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

namespace {
void trace(const char* m, std::initializer_list<int64_t> s) {
  if (PNDTRACE) PNDTRACE(m, s);
}
}  // namespace

void not_available() {
  ERRLIN(cat(" ERROR : SOLUTION =", fI(CTL.SOL, 5), " is not available in this version"));
  ENDRUN(true);
}

void POST(int32_t*, int32_t*, int32_t*, int32_t*, int32_t*, double*, int LD, int64_t NREST) {
  trace("POST", {LD, NREST});
  // The request is passed over: the run must not end as if it had been served.
  REJLIN(" WARNING : Stiffened-panel post-processing (POST) is not available in this version");
}

}  // namespace zek
