// Records of the solver's neutral results file (unit 43): ZEK72.NEU in
// text form (NEUBIN 0) or ZEK72B.NEU in binary form (NEUBIN 1).
#pragma once
#include <cstdint>

namespace zek {

// Writes one record: the six header words IHEAD[0..5] (result kind,
// analysis kind, case/step/mode/frequency number, entity words), the value
// RVAL and the terms V(1..N) (V[0..N-1]) up to the last non-zero one, at most
// 41, all rounded to 4-byte reals.  Text: 6I10, E15.7, NV*E15.7; binary: six
// integers, RVAL, NV, NV values.  The file must be open.
void NEUREC(const int32_t* IHEAD, double RVAL, const double* V, int N);

}  // namespace zek
