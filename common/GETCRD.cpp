#include "common/GETCRD.h"

#include <algorithm>
#include <cstring>

#include "common/CARDS.h"
#include "common/STOP.h"
#include "common/UNITS.h"

namespace zek {

void GETCRD(int nread, int& itype, int& next) {
  for (int k = 1; k <= 40; ++k) {
    CRD.IFLD[k] = -2;
    CRD.RFLD[k] = 0.0;
  }
  // One line: type, next, field count, the kinds, the values.  The words
  // are taken from a copy of fixed size, so that a short record reads as
  // zeros.
  unsigned char b[120];
  auto word = [&](size_t at) {
    int32_t w;
    std::memcpy(&w, b + at, 4);
    return w;
  };
  auto read = [&]() {
    ++CRD.IREC;
    if (!read_direct_record(UNIT_CARDS, CRD.IREC, b, sizeof b)) {
      itype = next = -1;
      return 0;
    }
    itype = word(0);
    next = word(4);
    const int nf = word(8);
    if (nf < 0 || nf > 9) EXSTOP("GETCRD");
    return nf + 1;
  };
  int p = 1, lines = 0;
  for (;;) {
    const int got = read();
    if (got == 0) return;
    const int nf = got - 1;
    int32_t kf[9];
    double v[9];
    std::memcpy(kf, b + 12, 4 * static_cast<size_t>(nf));
    std::memcpy(v, b + 12 + 4 * nf, 8 * static_cast<size_t>(nf));
    for (int q = 0; q < nf && p + q <= 40; ++q) {
      CRD.IFLD[p + q] = kf[q];
      CRD.RFLD[p + q] = v[q];
    }
    p += nf;
    ++lines;
    if (lines == nread || next != 0) return;
    if (p >= 40) break;
  }
  // A card longer than 40 fields: the rest of it is passed over.
  while (next == 0)
    if (read() == 0) return;
}

int32_t card_field_integer(int k) { return k < 1 || k > 40 ? 0 : field_integer(CRD.RFLD[k]); }

void skip_cards(int64_t ncard) {
  int itype = 0, next = 0;
  for (int64_t k = 0; k < ncard; ++k) GETCRD(0, itype, next);
}

}  // namespace zek
