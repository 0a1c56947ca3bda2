// Reading the card file ZEK001.BIN: card by card or line by line at the
// card cursor IREC, into the field arrays IFLD/RFLD of common/CARDS.h.
#pragma once
#include <cmath>
#include <cstdint>

#include "common/CARDS.h"

namespace zek {

// Reads the next card, or its next NREAD lines, into IFLD/RFLD and
// advances IREC.  NREAD 0 reads the whole card (up to 40 fields).  NEXT:
// 0 the card goes on, 1..96 the type of the next card, -1 end of file;
// ITYPE = NEXT = -1 when no record is left.
void GETCRD(int nread, int& itype, int& next);

// Reads NCARD whole cards at the card cursor and drops them: the stand-in
// of a module whose reader has not been written yet, so that the next
// module still finds the cursor on its own first card.
void skip_cards(int64_t ncard);

// The one conversion of a card value (or a label kept as a real) to an
// integer: truncated toward zero, held inside the 32-bit range so that a
// wild value cannot overflow; a NaN, which no card field can hold, is 0.
inline int32_t field_integer(double v) {
  if (!(v == v)) return 0;
  if (v >= 2147483647.0) return 2147483647;
  if (v <= -2147483648.0) return -2147483647 - 1;
  return static_cast<int32_t>(std::trunc(v));
}

// The card loop of a reader of adjacent card types first..last: cards of
// an earlier type are passed over, each card of these types goes to
// take(type, next) (read whole for NREAD 0, else NREAD lines at a time),
// and a card of a later type is left at the cursor for the next reader.
template <class Take>
void CRDRUN(int first, int last, int nread, Take take);

// Field k (1..40) of the card that GETCRD read last as an integer through
// field_integer (a blank is 0, so is a k outside 1..40).
int32_t card_field_integer(int k);

template <class Take>
void CRDRUN(int first, int last, int nread, Take take) {
  int32_t saved = CRD.IREC;
  int key = 0, next = 0;
  for (;;) {
    GETCRD(nread, key, next);
    if (key == -1) break;
    if (key < first) continue;
    if (key > last) {
      CRD.IREC = saved;
      break;
    }
    saved = CRD.IREC;
    take(key, next);
    if (next < 0 || next > last) break;
  }
}

}  // namespace zek
