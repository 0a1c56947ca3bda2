// Card-field arrays and the card-file cursor.  IFLD/RFLD hold the fields
// of the card that GETCRD read last (kinds: -2 blank, -1 integer with its
// value as a real, 0 real, 1..12 field keyword), or the words of the
// control line that CTLLIN read last (codes 1..144, 1000 a number).
#pragma once
#include <cstdint>

namespace zek {

struct CrdData {
  int32_t IREC = 0;       // card-file cursor: the last record read
  int32_t IFLD[41] = {};  // IFLD[1..40]
  double RFLD[41] = {};   // RFLD[1..40]
};

extern CrdData CRD;

// Reads the next card, or its next NREAD lines, into IFLD/RFLD.
void GETCRD(int nread, int& itype, int& next);

}  // namespace zek
