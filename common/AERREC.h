// Aerodynamic data file ZEK034.BIN, written by the aerodynamic data module
// (the reference values, systems and gust it leaves are in MODEL.h).
// Sequential, two records of 8-byte reals:
//   1 the correction table of the selected "WTFACT" set: per entry
//     i = 1..NWTELM five words, see WF_* below
//   2 the trim table: per load case k = 1..LCASES, in the order of the
//     load-case identifier record, ANGLEA and SIDES (0.0 for a case
//     without an "AESTAT" card)
#pragma once
#include <cstdint>

#include "common/MODEL.h"
#include "common/NWORDS.h"

namespace zek {

inline constexpr int WTFWDS = 5;  // words per correction entry
enum : int { WF_ELEM = 1, WF_WLA = 2, WF_WMA = 3, WF_WLO = 4, WF_WMO = 5 };  // WF_ELEM: element number as a real
inline constexpr int TRMWDS = 2;  // words per load case
enum : int { TR_ANGLEA = 1, TR_SIDES = 2 };

// Entries the correction table is carved for, from the card counts as the
// card registry leaves them (NWTELM the largest line count of one card):
// room for every line of every "WTFACT" card, since several cards may carry
// the selected set.
inline int64_t WTFCAP() { return mulw(MOD.NWTFAC > 0 ? MOD.NWTFAC : 0, MOD.NWTELM > 0 ? MOD.NWTELM : 0); }

// Reads both records of ZEK034.BIN: nw correction entries into wtf and
// lc trim pairs into trim.  False when the file or a record is missing or
// its length differs.
bool AERRD(double* wtf, int64_t nw, double* trim, int64_t lc);

}  // namespace zek
