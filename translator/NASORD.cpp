#include "translator/NASORD.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "translator/GETFLDS.h"
#include "translator/NASIN.h"
#include "translator/TRUNIT.h"

namespace zek {

namespace {

// Labels compare on columns 2-8: the continuation's name field against
// the candidate parent's continuation field.
bool parent_of(const LnEntry& parent, const LnEntry& cont) {
  return parent.IDX > 0 && std::memcmp(parent.CONT8 + 1, cont.NAME8 + 1, 7) == 0;
}

}  // namespace

bool NASORD() {
  const int64_t n = LNS.NLINES;
  std::vector<LnEntry>& e = LNS.E;
  bool placed = true;
  while (placed) {
    placed = false;
    for (int64_t i = 1; i <= n; ++i) {
      if (e[i].IDX > 0) continue;
      int64_t jf = 0;
      for (int64_t j = i - 1; j >= 1 && jf == 0; --j)
        if (parent_of(e[j], e[i])) jf = j;
      for (int64_t j = i + 1; j <= n && jf == 0; ++j)
        if (parent_of(e[j], e[i])) jf = j;
      if (jf == 0) continue;
      int64_t p = jf;
      if (jf + 1 < i) {
        std::rotate(e.begin() + jf + 1, e.begin() + i, e.begin() + i + 1);
      } else if (i < jf) {
        std::rotate(e.begin() + i, e.begin() + i + 1, e.begin() + jf + 1);
        p = jf - 1;
      }
      LnEntry& c = e[p + 1];
      c.IDX = std::abs(c.IDX);
      std::memset(c.NAME8 + 1, ' ', 7);
      std::memcpy(e[p].CONT8, c.NAME8, 8);
      placed = true;
    }
  }
  // A made-up label that found no parent gives the line back its own
  // (blank) label.
  for (int64_t k = 1; k <= n; ++k)
    if (e[k].NAME8[1] == '\x01') std::memset(e[k].NAME8 + 1, ' ', 7);
  // Continuation marks that no following line answers are cleared.
  for (int64_t k = 1; k < n; ++k) {
    LnEntry& x = e[k];
    if (x.NAME8[0] != '$' && (x.CONT8[0] == '+' || x.CONT8[0] == '*') &&
        std::memcmp(x.CONT8, e[k + 1].NAME8, 8) != 0)
      std::memset(x.CONT8, ' ', 8);
  }
  // The ordered scratch deck replaces the input deck on unit 1.
  TRCLOS(1);
  if (!TROPEN(1, "", TrMode::SCRATCH)) return false;
  std::string line;
  for (int64_t k = 1; k <= n; ++k) {
    TRDIRR(3, std::abs(e[k].IDX), line);
    line.resize(80);
    line.replace(0, 8, e[k].NAME8, 8);
    line.replace(72, 8, e[k].CONT8, 8);
    TRWRIT(1, std::string_view(line).substr(0, LASTNB(line)));
  }
  return !TRFAIL(1) && !TRFAIL(3);
}

}  // namespace zek
