// Two doubles in one SSE2 register.  Products, sums and differences act
// on each half exactly as the scalar operations do (no fused multiply-add
// on the base instruction set), so a loop written with pairs gives the
// same results to the bit as the scalar loop it replaces.
#pragma once

namespace zek {

typedef double double_pair __attribute__((vector_size(16)));

inline double_pair load_pair(const double* p) {
  double_pair v;
  __builtin_memcpy(&v, p, sizeof v);
  return v;
}
inline void store_pair(double* p, double_pair v) { __builtin_memcpy(p, &v, sizeof v); }
inline double_pair both_halves(double x) { return double_pair{x, x}; }

}  // namespace zek
