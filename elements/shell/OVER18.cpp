/*
 * Supplies GEN18 and the padded name OVER18 to the shared shell driver.
 */
#include "elements/shell/OVER18.h"

#include "elements/shell/GEN15.h"
#include "elements/shell/SHCARV.h"

namespace zek {

void OVER18(double* work, int64_t maxwrd) { run_shell_driver(work, maxwrd, "OVER18  ", true, GEN18); }

}  // namespace zek
