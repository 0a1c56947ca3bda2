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
inline int64_t wtfact_capacity() { return mulw(MOD.NWTFAC > 0 ? MOD.NWTFAC : 0, MOD.NWTELM > 0 ? MOD.NWTELM : 0); }

// Reads both records of ZEK034.BIN: nw correction entries into wtf and
// lc trim pairs into trim.  False when the file or a record is missing or
// its length differs.
bool AERRD(double* wtf, int64_t nw, double* trim, int64_t lc);

}  // namespace zek

namespace zek {

// AEROREC, strip s = 1..NSTREC of the direct file ZEK033.BIN (1300-byte
// records): N equations (6 for a strip), LM(N) signed equation numbers,
// IDOF(N) global DOF indices, AEK1, AEK2, AEB1, AEB2 (N x N by columns: the
// aerodynamic stiffness and damping, the first of each pair subject to the
// non-stationary correction), the gust vector (N), the strip's element id (pid), the
// gust angle factor and delay, and NSCORR (1 corrected, 2 not).
inline constexpr int STRMXN = 6;
struct StripRec {
  int32_t n = 0;
  int32_t lm[STRMXN] = {}, idof[STRMXN] = {};
  double aek1[STRMXN * STRMXN] = {}, aek2[STRMXN * STRMXN] = {}, aeb1[STRMXN * STRMXN] = {},
         aeb2[STRMXN * STRMXN] = {};
  double gust[STRMXN] = {};
  int32_t pid = 0;
  double galpha = 0.0, gdelay = 0.0;
  int32_t nscorr = 0;
};
void STRPWR(int64_t s, const StripRec& r);
// False when the record is missing or N lies outside 0..6.
bool STRPRD(int64_t s, StripRec& r);

}  // namespace zek
