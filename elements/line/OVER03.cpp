/*
 * Runs GEN03 through the shared shell driver, which gets the MEMB label.
 */
#include "elements/line/OVER03.h"

#include "elements/line/GEN03.h"
#include "elements/shell/SHCARV.h"

namespace zek {

void OVER03(double* work, int64_t maxwrd) { run_shell_driver(work, maxwrd, "MEMB    ", false, GEN03); }

}  // namespace zek
