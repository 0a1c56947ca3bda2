// RLDREC of ZEK009.BIN in a frequency-response run, one per "RLOAD" card
// of the selected set: the static load case J, the positions of the
// amplitude (TF) and phase (TP) tables among the TABLE cards, 0 for none.
#pragma once
#include <cstdint>

#include "common/UNITS.h"

namespace zek {

struct RldRec {
  int32_t j = 0, tf = 0, tp = 0;
};
void RLDWR(int unit, const RldRec& r);
// False at the end of the file; a record of another length is damaged.
bool RLDRD(int unit, RecIn& buf, RldRec& r);

}  // namespace zek
