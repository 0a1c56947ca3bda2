/*
 * Selects GEN17 for the shared shell driver, which receives work and maxwrd untouched.
 */
#include "elements/shell/OVER17.h"

#include "elements/shell/GEN15.h"
#include "elements/shell/SHCARV.h"

namespace zek {

void OVER17(double* work, int64_t maxwrd) { run_shell_driver(work, maxwrd, "OVER17  ", true, GEN17); }

}  // namespace zek
