// INTERIM: empty stand-ins of the modules declared in PENDING.h.  Each goes
// when its module lands on main.
#include "executive/PENDING.h"

namespace zek {


bool PNDNOSOL = true;
const int16_t SOLCON[16] = {};
void (*PNDTRACE)(const char*, std::initializer_list<int64_t>) = nullptr;

namespace {
void trace(const char* m, std::initializer_list<int64_t> s) {
  if (PNDTRACE) PNDTRACE(m, s);
}
}  // namespace

void DLOAD(double*, double*, double*, int32_t*, double*, int32_t*, int32_t*, double*, double*, int32_t*, int32_t*,
           double*, double*, int32_t*, double*, double*, double*, int64_t LBLOCK) {
  trace("DLOAD", {LBLOCK});
}
void ADDCON(int32_t*, int32_t*, double*, int32_t*, int32_t*, double*, int32_t*, double*, int MODE, int LDM) {
  trace("ADDCON", {MODE, LDM});
}
void FIXOTO(int32_t*, double*, int32_t*, int32_t*, int32_t*, int64_t LBLOCK) { trace("FIXOTO", {LBLOCK}); }
void REDUCE(int32_t*, int32_t*, double*, double*, double*, double*, int32_t*, int32_t*, double*, int NEQ, int LDM,
            int ONE, int MODE) {
  trace("REDUCE", {NEQ, LDM, ONE, MODE});
}
void STRESS(int32_t*, double*, int32_t*, int32_t*, double*, int32_t*, int32_t*, double*, double*, double*, double*,
            double, int STEP, int LD, int64_t NREST) {
  trace("STRESS", {STEP, LD, NREST});
}
void POST(int32_t*, int32_t*, int32_t*, int32_t*, int32_t*, double*, int LD, int64_t NREST) {
  trace("POST", {LD, NREST});
}
void EIGVAL(double*, int64_t MAXWRD) { trace("EIGVAL", {MAXWRD}); }

}  // namespace zek
