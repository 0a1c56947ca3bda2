// Card-field arrays, the card-file cursor and the card registry.  IFLD/RFLD
// hold the fields of the card that GETCRD read last (kinds: -2 blank, -1
// integer with its value as a real, 0 real, 1..12 field keyword), or the
// words of the control line that CTLLIN read last (codes 1..144, 1000 a
// number).
#pragma once
#include <cstdint>
#include <string>

namespace zek {

struct CrdData {
  int32_t IREC = 0;       // card-file cursor: the last record read
  int32_t IFLD[41] = {};  // IFLD[1..40]
  double RFLD[41] = {};   // RFLD[1..40]
  // Card registry, filled by CRDTAB: CARDNM[c] is the 8-character,
  // blank-padded name of type code c = 1..NCDTYP.
  int NCDTYP = 0;
  std::string CARDNM[101];
};

extern CrdData CRD;

// Field keyword codes of the list cards.
inline constexpr int KTHRU = 1, KELEM = 6, KNODE = 7, KAERO = 8;

}  // namespace zek
