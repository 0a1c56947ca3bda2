/*
 * Trims, caps and rounds the terms once, so that the text and binary branches write the same
 * values.
 */
#include "common/NEUREC.h"

#include <string>

#include "common/CONTROL.h"
#include "common/EDIT.h"
#include "common/UNITS.h"

namespace zek {

void NEUREC(const int32_t* IHEAD, double RVAL, const double* V, int N) {
  constexpr int MAXTRM = 41;
  int nv = 0;
  // Zeros between non-zero terms are kept: {1, 0, 2, 0, 0} gives nv = 3, and all zeros give 0.
  for (int i = 0; i < N; ++i)
    if (V[i] != 0.0) nv = i + 1;
  if (nv > MAXTRM) nv = MAXTRM;
  float val[MAXTRM];
  for (int i = 0; i < nv; ++i) val[i] = static_cast<float>(V[i]);
  const float rv = static_cast<float>(RVAL);
  if (CTL.NEUBIN == 0) {
    std::string line;
    line.reserve(60 + 15 * (nv + 1));
    for (int k = 0; k < 6; ++k) line += fI(IHEAD[k], 10);
    line += fE(rv, 15, 7);
    for (int i = 0; i < nv; ++i) line += fE(val[i], 15, 7);
    TXTWR(UNIT_NEUTRAL, line);
  } else {
    Rec rec;
    rec.I(IHEAD, 6).s(rv).i(nv).S(val, nv);
    SEQWR(UNIT_NEUTRAL, rec);
  }
}

}  // namespace zek
