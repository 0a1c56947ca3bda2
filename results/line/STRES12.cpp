/*
 * Both entry points hand the caller's counter to one shared routine.
 */
#include "results/line/STRES12.h"

#include "results/line/STRESS.h"

namespace zek {

void STRES12(int32_t& K) { count_without_results(K); }

void STRES13(int32_t& K) { count_without_results(K); }

}  // namespace zek
