// Computed results must be numbers: a NaN or an infinity (an overflow, a
// modulus or area near zero) would reach the listing and the result files
// as if it were an answer.
#pragma once
#include <cstdint>
#include <string>

#include "common/EQNREC.h"

namespace zek {

// Index of the first NaN or infinity among a[0..n), or -1.
int64_t first_nonfinite(const double* a, int64_t n);

// " ERROR : Non-finite value (NaN or infinity) in " + where, and the end of
// the run with an error status.
[[noreturn]] void nonfinite_error(const std::string& where);

// Ends the run when a[0..n) holds a NaN or an infinity; where(k) names the
// place of the first such entry k (called only then).
template <class Where>
void check_finite(const double* a, int64_t n, Where&& where) {
  const int64_t k = first_nonfinite(a, n);
  if (k >= 0) nonfinite_error(where(k));
}

// "Node = <label> (X1-tra)" of equation eq, for the places above.
std::string equation_place(int32_t eq);

}  // namespace zek
