/*
 * Forwards work and maxwrd unchanged to the shared shell driver, with GEN06.
 */
#include "elements/shell/OVER06.h"

#include "elements/shell/GEN06.h"
#include "elements/shell/SHCARV.h"

namespace zek {

// The name is blank-padded to eight characters.
void OVER06(double* work, int64_t maxwrd) { run_shell_driver(work, maxwrd, "OVER06  ", true, GEN06); }

}  // namespace zek
