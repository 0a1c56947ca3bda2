// Frequency-response loads: the excitation frequencies of the selected
// frequency set and the "RLOAD" cards of the selected dynamic load set.
// Leaves ZEK007.BIN in the frequency layout (the frequencies in cycles per
// unit time, the kept case identifiers, one load vector per kept case),
// one RLDREC per selected card on ZEK009.BIN, INCREMEN = the number of
// frequencies and LCASES = the number of kept cases.
#pragma once
#include <cstdint>

namespace zek {

// LCID(LCASES+1), P(LDP, LCASES+1) the load vectors (the last column the
// spare zero column), TABID(NTABLES), TABHDR(4, NTABLES), FLAGS(LCASES+1),
// FRQ(CAP) the frequency list.
void RLOAD(int32_t* LCID, double* P, int32_t* TABID, double* TABHDR, int32_t* FLAGS, double* FRQ, int64_t LDP,
           int64_t CAP);

// The frequency list of the cards of set FREQ into FRQ(CAP): added,
// near-duplicates removed, sorted, the default (1, 2) when empty.  Returns
// its length.  The card cursor is left after the frequency cards.
int32_t FRQLIST(double* FRQ, int64_t CAP);

}  // namespace zek
