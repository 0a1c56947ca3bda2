/*
 * Turns the control section of the deck into settings: each line is split into coded words and
 * numbers, and its first word picks a handler that writes to CTL, REQ or the load-case list.
 * Handlers with selector words scan left to right, so such a word narrows the rows that later
 * words act on. A number that does not fit the 32-bit integer it is meant for throws out of the
 * handler, and the reading loop then restores CTL and REQ. After the last line the solution type
 * is settled and the sorted load cases are written.
 */
#include "deck/EXECTL.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "common/CARDS.h"
#include "common/CONTROL.h"
#include "common/EDIT.h"
#include "common/LISTING.h"
#include "common/MODEL.h"
#include "common/REQUEST.h"
#include "common/STOP.h"
#include "common/UNITS.h"
#include "deck/CTLLIN.h"

namespace zek {

namespace {

// Keyword codes of the solver's table that the entries act on.
enum : int {
  // Two runs of codes must stay consecutive because handlers compute with them: K_X1P to K_X3M
  // (50..55) in SORT and K_M1HH to K_DIAG (110..118) in SYSTEM.
  K_ALL = 1, K_MATTAB = 2, K_BEAM = 3, K_BEGIN = 4, K_PROP = 5, K_CHECK = 6, K_CRIT = 7,
  K_DISP = 8, K_ECHO = 9, K_ELFOR = 10, K_ELEM = 11, K_ENERGY = 12, K_EQNUM = 13,
  K_FIXOTO = 14, K_SHELL1 = 15, K_FORMAT = 16, K_GEOM = 17, K_GRAV = 18, K_GRID = 19,
  K_FREEBD = 21, K_LAMBDA = 22, K_SHIFT = 23, K_LOADS = 24, K_MEMB = 25, K_MGROUP = 26,
  K_MODES = 27, K_MOMENT = 28, K_MPC = 29, K_NONE = 30, K_OFF = 31, K_ON = 32, K_PAGES = 33,
  K_RANGE = 35, K_REACT = 36, K_ROD = 37, K_ROT = 38, K_SHEAR = 39, K_SOL = 40, K_SORT = 41,
  K_STRESS = 42, K_SHELL2 = 43, K_TITLE = 44, K_TRANS = 45, K_SOLID = 46, K_TSAI = 47,
  K_UNIV = 48, K_VONMIS = 49, K_X1P = 50, K_X3M = 55, K_PARAM = 56, K_QPRESS = 57,
  K_ELOAD = 58, K_VERSION = 59, K_FEMAP = 61, K_LAMTS = 62, K_LAYTS = 63, K_LAYST = 64,
  K_COORD = 65, K_STRAIN = 66, K_INCR = 68, K_EPZERO = 71, K_RESP = 72, K_INIT = 73,
  K_MASTYP = 74, K_CONS = 75, K_LUMPED = 76, K_TABLES = 77, K_QLOAD = 78, K_SUP = 79,
  K_PATRAN = 80, K_SPC = 81, K_ELAS2 = 82, K_BAR = 83, K_SYSTEM = 84, K_SET = 85,
  K_COLUMN = 86, K_POST = 87, K_SDAMP = 88, K_G = 89, K_Q = 90, K_FREQ = 91, K_DLOAD = 92,
  K_RANDOM = 93, K_FRESP = 94, K_PSD = 95, K_VELO = 96, K_ACCEL = 97, K_COMP = 98,
  K_PHASE = 99, K_IMAG = 100, K_FULL = 101, K_SUMM = 102, K_DAMP2 = 103, K_VISC = 104,
  K_LMODES = 105, K_FZERO = 106, K_GUST = 107, K_STRIP = 108, K_ROW = 109, K_M1HH = 110,
  K_DIAG = 118, K_SUBC = 119, K_FORCE = 120, K_NEUTR = 121, K_GPFOR = 122, K_WTFACT = 123,
  K_BAND = 124, K_SEQGP = 125, K_ASCI = 126, K_BINARY = 127, K_ERROR = 128, K_STOP = 129,
  K_GO = 130, K_PLATE = 131, K_TRIA3 = 132, K_QUAD4 = 133, K_SHELL3 = 134, K_SHELL4 = 135,
  K_OUTPUT = 136, K_GSTIFF = 139, K_GMASS = 140, K_SOFTEX = 141, K_GPS = 142, K_GK = 143,
  K_MC40 = 144,
};

// A number from the deck that no 32-bit integer holds: the line is unregular.
struct Unregular {};

// The words of the current control line (CRD.IFLD/RFLD, 1..nw).
struct Words {
  int nw;
  // Yields 0 beyond the last word, so handlers may look ahead to words i + 1 and i + 2 without
  // checking the line length; 0 matches no keyword code.
  int code(int i) const { return i >= 1 && i <= nw ? CRD.IFLD[i] : 0; }
  bool num(int i) const { return code(i) == CTLNUM; }
  double x(int i) const { return num(i) ? CRD.RFLD[i] : 0.0; }
};

// INT(x): truncation toward zero.
int32_t INT(double x) {
  const double t = std::trunc(x);
  // The negated test also catches NaN, which fails both comparisons. Casting a value outside the
  // range would be undefined behaviour.
  if (!(t >= INT32_MIN && t <= INT32_MAX)) throw Unregular{};
  return static_cast<int32_t>(t);
}
int32_t IABS(int32_t v) {
  // The magnitude 2147483648 has no 32-bit form, so negating INT32_MIN would overflow.
  if (v == INT32_MIN) throw Unregular{};
  return v < 0 ? -v : v;
}
int32_t clamp(int32_t v, int32_t lo, int32_t hi) { return v < lo ? lo : (v > hi ? hi : v); }

// Element type code of a type word (0 for none); "PLATE" is 15..18.
int eltyp(int c) {
  // No word yields 8, and K_PLATE yields 0 since it stands for four types, so callers test for it
  // before they treat 0 as no type.
  switch (c) {
    case K_ROD: return 1;
    case K_BEAM: return 2;
    case K_MEMB: return 3;
    case K_SOLID: return 4;
    case K_SHEAR: return 5;
    case K_SHELL1: return 6;
    case K_SHELL2: return 7;
    case K_SUP: return 9;
    case K_ELAS2: return 10;
    case K_BAR: return 11;
    case K_DAMP2: return 12;
    case K_VISC: return 13;
    case K_STRIP: return 14;
    case K_TRIA3: return 15;
    case K_QUAD4: return 16;
    case K_SHELL3: return 17;
    case K_SHELL4: return 18;
    default: return 0;
  }
}

// Result kind of UFOUT/POSTOUT named by a selector word (0 for none).
int reskind(int c) {
  switch (c) {
    case K_GEOM: return 1;
    case K_DISP: return 2;
    case K_REACT: return 3;
    case K_GPFOR:
    case K_ELFOR: return 4;
    case K_VONMIS: return 5;
    case K_TSAI: return 6;
    case K_STRESS: return 7;
    case K_FORMAT:
    case K_FORCE: return 8;
    case K_ENERGY: return 9;
    case K_MODES: return 10;
    case K_LAMTS: return 11;
    case K_LAYTS: return 12;
    case K_LAYST: return 13;
    case K_STRAIN: return 14;
    case K_FREEBD: return 15;
    case K_POST: return 16;
    case K_VELO: return 17;
    case K_ACCEL: return 18;
    default: return 0;
  }
}

int echokind(int c) {
  switch (c) {
    case K_GRID: return 1;
    case K_EQNUM: return 2;
    case K_ELEM: return 3;
    case K_LOADS: return 4;
    case K_FIXOTO: return 5;
    case K_MATTAB: return 6;
    case K_PROP: return 7;
    case K_QPRESS: return 8;
    case K_ELOAD: return 9;
    case K_COORD: return 10;
    case K_INIT: return 11;
    case K_TABLES: return 12;
    case K_QLOAD: return 13;
    case K_SYSTEM: return 14;
    default: return 0;
  }
}

// A type or row selector: "PLATE" names the four rows from T, another word
// sets the lower end to its row T and raises the upper end to it.
void select(int code, int t, int& lower, int& upper) {
  // The upper end is not lowered, so naming a smaller row after a larger one covers both. After
  // BEAM (2..2), ROD gives lower 1 and upper 2, and the next action changes rows 1 and 2.
  lower = t;
  if (code == K_PLATE) upper = t + 3;
  else if (upper < lower) upper = lower;
}

// "ALL", "NONE", "SET" s and (with limits 0..BIG on each value) "RANGE" a b
// on one identifier pair.
void idpair(const Words& w, int i, int32_t& first, int32_t& last) {
  // A word that is no range word, or one whose number is missing, leaves the pair as it was, so
  // handlers can call this for each word of a line.
  switch (w.code(i)) {
    case K_ALL: first = 1, last = BIG; break;
    case K_NONE: first = 0, last = 0; break;
    case K_SET:
      // Set numbers are stored negated, which keeps them apart from identifiers: SET 5 and SET -5
      // both give -5, -5.
      if (w.num(i + 1)) first = last = -IABS(INT(w.x(i + 1)));
      break;
    case K_RANGE:
      // The two ends are taken separately and their order is not checked: RANGE 100 -3 gives 100
      // and 0, and RANGE 100 alone keeps the old last.
      if (w.num(i + 1)) first = clamp(INT(w.x(i + 1)), 0, BIG);
      if (w.num(i + 2)) last = clamp(INT(w.x(i + 2)), 0, BIG);
      break;
    default: break;
  }
}

// Starts with flags 1..20 selected; a selector narrows this to one flag for the words after it.
// ECHO ON GRID OFF sets 20 flags, then clears flag 1.
void ECHO(const Words& w) {
  int lo = 1, hi = 20;
  for (int i = 2; i <= w.nw; ++i) {
    const int c = w.code(i);
    if (c == K_ON || c == K_OFF)
      for (int k = lo; k <= hi; ++k) REQ.ECHO[k] = c == K_ON ? 1 : 0;
    if (int k = echokind(c)) lo = hi = k;
  }
}

void SYSTEM(const Words& w) {
  int lo = 1, hi = 20;
  for (int i = 2; i <= w.nw; ++i) {
    const int c = w.code(i);
    if (c == K_ROW || c == K_COLUMN) {
      // Words 1 and 2 of a SYSPRT column hold the row range, words 3 and 4 the column range. An
      // end without a number is left alone.
      const int base = c == K_ROW ? 0 : 2;
      const bool ha = w.num(i + 1), hb = w.num(i + 2);
      const int32_t a = ha ? INT(w.x(i + 1)) : 0, b = hb ? INT(w.x(i + 2)) : 0;
      for (int j = lo; j <= hi; ++j) {
        if (ha) REQ.SYSPRT(base + 1, j) = a;
        if (hb) REQ.SYSPRT(base + 2, j) = b;
      }
    } else if (c == K_FULL) {
      for (int j = lo; j <= hi; ++j) {
        REQ.SYSPRT(1, j) = 1;
        REQ.SYSPRT(2, j) = BIG;
        REQ.SYSPRT(3, j) = 1;
        REQ.SYSPRT(4, j) = BIG;
      }
    }
    // K_M1HH selects column 1 and K_DIAG column 118 - 110 + 1 = 9.
    if (c >= K_M1HH && c <= K_DIAG) lo = hi = c - K_M1HH + 1;
  }
}

void OUTPUT(const Words& w) {
  int sel = 0;
  for (int i = 2; i <= w.nw; ++i) {
    const int c = w.code(i);
    // Format words before the first matrix word have no target yet (sel is 0) and are ignored.
    if (sel && c == K_NONE) REQ.MATOUT(1, sel) = 0;
    if (sel && c == K_ASCI) REQ.MATOUT(1, sel) = 1;
    if (sel && c == K_BINARY) REQ.MATOUT(1, sel) = 2;
    if (c == K_GSTIFF || c == K_GMASS) {
      sel = c == K_GSTIFF ? 1 : 2;
      REQ.MATOUT(1, sel) = 1;
    }
  }
}

// Print requests of kind K (displacements .. panel post-processing).
void PRTREQ(const Words& w, int K) {
  int lo = 1, hi = 2;
  for (int i = 2; i <= w.nw; ++i) {
    const int c = w.code(i);
    for (int J = lo; J <= hi; ++J) {
      idpair(w, i, REQ.PRTREQ(1, J, K), REQ.PRTREQ(2, J, K));
      if (c == K_CRIT) {
        // OFF stores 0; a number is stored by magnitude, so CRITICAL -2.5 gives 2.5.
        if (w.code(i + 1) == K_OFF) REQ.CRITLV(J, K) = 0.0;
        if (w.num(i + 1)) REQ.CRITLV(J, K) = std::fabs(w.x(i + 1));
      }
    }
    if (K == 2 && c == K_SPC) CTL.REACFULL = 0;
    if (K == 2 && c == K_FULL) CTL.REACFULL = 1;
    // Halves can be picked for kinds 1, 2, 4 and 5; for the other kinds these words are ignored
    // and both halves change together.
    if (K == 1 && (c == K_TRANS || c == K_ROT)) lo = hi = c == K_TRANS ? 1 : 2;
    if ((K == 2 || K == 4 || K == 5) && (c == K_FORMAT || c == K_FORCE || c == K_MOMENT))
      lo = hi = c == K_MOMENT ? 2 : 1;
  }
}

// "FORCE" and "STRESS": the printed element results per type.
void ELPRT(const Words& w) {
  int lo = 1, hi = 20, lower = 0, upper = 0;
  for (int i = 2; i <= w.nw; ++i) {
    const int c = w.code(i);
    for (int t = lo; t <= hi; ++t) idpair(w, i, REQ.ELPRT(1, t), REQ.ELPRT(2, t));
    const int t = eltyp(c);
    // Types 12 and 13 cannot be selected here: the word is skipped and the previous selection
    // stays, so in STRESS DAMP2 NONE the NONE applies to all 20 types.
    if (c != K_PLATE && (!t || t == 12 || t == 13)) continue;
    select(c, c == K_PLATE ? 15 : t, lower, upper);
    lo = lower, hi = upper;
  }
}

// "FRESP" (form words "PHASE"/"IMAG") and "PSD" ("FULL"/"SUMMARY").
void FRQTAB(const Words& w, Tab<int32_t, 5, 30>& T, int form1, int form2) {
  int lo = 1, hi = 30, lower = 0, upper = 0;
  for (int i = 2; i <= w.nw; ++i) {
    const int c = w.code(i);
    if (c == K_RANGE || c == K_COMP) {
      const int base = c == K_RANGE ? 0 : 2;
      const bool ha = w.num(i + 1), hb = w.num(i + 2);
      const int32_t a = ha ? INT(w.x(i + 1)) : 0, b = hb ? INT(w.x(i + 2)) : 0;
      for (int r = lo; r <= hi; ++r) {
        int32_t& f = T(base + 1, r);
        int32_t& l = T(base + 2, r);
        if (ha) f = a;
        if (hb) l = b;
        // Clamped after both ends are in, and the last against the first, so RANGE 100 50 gives
        // 100, 100.
        f = clamp(f, 0, BIG);
        l = clamp(l, f, BIG);
      }
    } else if (c == K_ALL || c == K_NONE || c == K_SET) {
      for (int r = lo; r <= hi; ++r) idpair(w, i, T(1, r), T(2, r));
    } else if (c == form1 || c == form2) {
      for (int r = lo; r <= hi; ++r) T(5, r) = c == form1 ? 1 : 2;
    }
    const int t = eltyp(c);
    int row = 0;
    if (c == K_DISP) row = 1;
    if (c == K_VELO) row = 2;
    if (c == K_ACCEL) row = 3;
    // Element rows start at 11: type 16 goes to row 26, and K_PLATE below covers 25..28. Type 9
    // has no row and leaves the selection alone.
    if (t && t != 9) row = 10 + t;
    if (c != K_PLATE && !row) continue;
    select(c, c == K_PLATE ? 25 : row, lower, upper);
    lo = lower, hi = upper;
  }
}

void UNIVERSA(const Words& w) {
  int lo = 1, hi = 20;
  for (int i = 2; i <= w.nw; ++i) {
    const int c = w.code(i);
    if (c == K_ON || c == K_OFF)
      for (int k = lo; k <= hi; ++k) CTL.UFOUT[k] = c == K_ON ? 1 : 0;
    const int k = reskind(c);
    if (k && k <= 16) lo = hi = k;
  }
}

// "PATRAN", "FEMAP", "NEUTRAL": format fmt and the post-processor requests.
void POSTRQ(const Words& w, int fmt) {
  CTL.POSTFMT = fmt;
  auto columns = [](int k) { return k == 7 ? 41 : k == 8 ? 24 : k == 16 ? 40 : 0; };
  int lo = 1, hi = 20, sel = 0;
  for (int i = 2; i <= w.nw; ++i) {
    const int c = w.code(i);
    if (c == K_ON || c == K_OFF)
      for (int k = lo; k <= hi; ++k) REQ.POSTOUT[k] = c == K_OFF ? 0 : (columns(k) ? columns(k) : 1);
    if (c == K_SET && w.num(i + 1)) {
      const int32_t s = IABS(INT(w.x(i + 1)));
      for (int k = lo; k <= hi; ++k) REQ.POSTSET[k] = s;
    }
    // Before any selector sel is 0 and columns(0) is 0, so the count is ignored. Otherwise it is
    // cut to the limit: COLUMN 50 for kind 7 gives 41.
    if ((c == K_COLUMN || c == K_COMP) && w.num(i + 1) && columns(sel))
      REQ.POSTOUT[sel] = clamp(INT(w.x(i + 1)), 0, columns(sel));
    if (c == K_ASCI) CTL.NEUBIN = 0;
    if (c == K_BINARY) CTL.NEUBIN = 1;
    if (int k = reskind(c)) lo = hi = sel = k;
  }
}

void SUBCASE(const Words& w, int32_t* lcid, int64_t maxlin, std::unordered_set<int32_t>& seen) {
  if (!w.num(2)) return;
  // The conversion may throw, and the caller does not restore seen, lcid or MOD.LCASES, so it has
  // to come before they change.
  const int32_t id = INT(w.x(2));
  // Repeats and identifiers beyond maxlin are dropped; the list stays in deck order until EXECTL
  // sorts it.
  if (seen.count(id) || MOD.LCASES >= maxlin) return;
  seen.insert(id);
  lcid[MOD.LCASES++] = id;
}

void FIXOTO(const Words& w) {
  for (int i = 2; i <= w.nw; ++i) {
    // The last of the NONE, TRANSLA, ROTATION and ALL words wins. The REACT and ERROR switches
    // change only if the next word is one of their own two values.
    const int c = w.code(i), next = w.code(i + 1);
    if (c == K_NONE) CTL.FIXOTO = 0;
    if (c == K_TRANS) CTL.FIXOTO = 1;
    if (c == K_ROT) CTL.FIXOTO = 2;
    if (c == K_ALL) CTL.FIXOTO = 3;
    if (c == K_EPZERO && w.num(i + 1)) CTL.EPZERO = std::max(w.x(i + 1), 0.0);
    if (c == K_REACT && (next == K_OFF || next == K_ON)) CTL.FIXREACT = next == K_ON ? 1 : 0;
    if (c == K_ERROR && (next == K_STOP || next == K_GO)) CTL.ERROR = next == K_GO ? 1 : 0;
  }
}

void SORT(const Words& w) {
  switch (w.code(2)) {
    case K_OFF: CTL.SORT = 0; return;
    case K_BAND:
    case K_GK: CTL.SORT = 1; return;
    case K_GPS: CTL.SORT = 2; return;
    case K_SEQGP: CTL.SORT = 3; return;
    case K_PROP:
    case K_MC40: CTL.SORT = 5; return;
    default: break;
  }
  auto axis = [](int c) { return c >= K_X1P && c <= K_X3M; };
  // Word 3 decides whether this is an axis line at all, so SORT X1+ 5 leaves the earlier setting
  // in place.
  if (!axis(w.code(3))) return;
  // Each axis line lays out the order afresh from its first entry.
  CTL.SORT = 4;
  CTL.SORTAX = {};
  int n = 0, count[4] = {};
  for (int i = 2; i <= 4; ++i) {
    const int c = w.code(i);
    if (!axis(c)) continue;
    // The plus codes 50..52 and the minus codes 53..55 each run through axes 1..3. X3- is 55: (55
    // - 50) % 3 + 1 = 3, with direction -1.
    const int a = (c - K_X1P) % 3 + 1;
    ++n;
    CTL.SORTAX(1, n) = a;
    CTL.SORTAX(2, n) = c < K_X1P + 3 ? 1 : -1;
    ++count[a];
  }
  // Each axis must occur exactly once. X1+ X2+ X1- gives counts 2, 1, 0 and is rejected.
  if (count[1] != 1 || count[2] != 1 || count[3] != 1) {
    REJLIN(" ERROR : Unregular sorting");
    CTL.SORT = 0;
    return;
  }
  if (w.num(5)) CTL.SORTCS = INT(std::fabs(w.x(5)));
}

void SDAMPING(const Words& w) {
  // Resetting the four values first makes a later line replace an earlier one completely instead
  // of adding to it.
  CTL.SDAMP = 0.0;
  CTL.SDAMPTYP = 1;
  CTL.SDAMPTAB = 0;
  CTL.SDAMPSTR = 0;
  auto kind = [](int c) { return c == K_G ? 1 : c == K_CRIT ? 2 : c == K_Q ? 3 : 0; };
  for (int i = 2; i <= w.nw; ++i) {
    const int c = w.code(i), next = w.code(i + 1);
    if (kind(c)) CTL.SDAMPTYP = kind(c);
    if (c == K_TABLES) CTL.SDAMPTAB = w.num(i + 1) ? INT(w.x(i + 1)) : 0;
    // A number counts as the damping value in word 2 or straight after a kind word. In SDAMPING
    // TABLES 7 the 7 follows TABLES, so it becomes the table number and SDAMP stays 0.
    if (c == CTLNUM && (i == 2 || kind(w.code(i - 1)))) CTL.SDAMP = w.x(i);
    if (c == K_STRESS && (next == K_ON || next == K_OFF)) CTL.SDAMPSTR = next == K_ON ? 1 : 0;
  }
}

// Accepted range of option k of an element type; lo > hi: no such option.
struct Range {
  int32_t lo, hi;
};
Range optrange(int type, int k) {
  // An interval with lo above hi holds no value, so PARAM can test an option that does not exist
  // like any other.
  static const Range NONE{1, 0};
  static const Range opts[19][6] = {
      {},
      {NONE, NONE, NONE, NONE, NONE, NONE},                      // 1 ROD
      {{1, 2}, NONE, NONE, NONE, NONE, NONE},                    // 2 BEAM
      {{1, 6}, {1, 2}, {1, 4}, {1, 2}, NONE, NONE},              // 3 MEMB
      {{1, 4}, {1, 6}, {1, 6}, {1, 2}, NONE, NONE},              // 4 SOLID
      {{0, 1}, {0, 1}, {0, 4}, NONE, NONE, NONE},                // 5 SHEAR
      {{1, 3}, {1, 10}, {1, 2}, NONE, NONE, NONE},               // 6 SHELL1
      {{1, 3}, {1, 10}, {1, 2}, {1, 4}, {1, 2}, {2, 3}},         // 7 SHELL2
      {NONE, NONE, NONE, NONE, NONE, NONE},                      // 8 CMASS
      {{1, 6}, {0, 1}, {0, 1}, {0, 1}, {0, 1}, {0, 1}},          // 9 SUPEL
      {NONE, NONE, NONE, NONE, NONE, NONE},                      // 10 ELAS2
      {{1, 5}, {1, 2}, NONE, NONE, NONE, NONE},                  // 11 BAR
      {NONE, NONE, NONE, NONE, NONE, NONE},                      // 12 DAMP2
      {NONE, NONE, NONE, NONE, NONE, NONE},                      // 13 VISC
      {{1, 2}, NONE, NONE, NONE, NONE, NONE},                    // 14 STRIP
      {{1, 3}, {1, 9}, {1, 3}, {1, 4}, {1, 2}, {1, 2}},          // 15 TRIA3
      {{1, 3}, {1, 9}, {1, 3}, {1, 4}, {1, 2}, {1, 2}},          // 16 QUAD4
      {{1, 3}, {1, 9}, {1, 3}, {1, 4}, {1, 2}, {1, 2}},          // 17 SHELL3
      {{1, 3}, {1, 9}, {1, 3}, {1, 4}, {1, 2}, {1, 2}},          // 18 SHELL4
  };
  if (type < 1 || type > 18 || k < 1 || k > 6) return NONE;
  return opts[type][k - 1];
}

void PARAM(const Words& w) {
  const int c = w.code(2);
  // Missing numbers read as 0. Option 0 is refused by optrange, but value 0 is accepted where a
  // range starts at 0.
  const int32_t k = w.num(3) ? INT(w.x(3)) : 0;
  const int32_t v = w.num(4) ? INT(w.x(4)) : 0;
  if (c == K_POST) {
    static const Range post[4] = {{1, 3}, {1, 2}, {1, 3}, {1, 2}};
    if (k >= 1 && k <= 4 && v >= post[k - 1].lo && v <= post[k - 1].hi) CTL.POSTOPT[k] = v;
    return;
  }
  int lo = eltyp(c), hi = lo;
  if (c == K_PLATE) lo = 15, hi = 18;
  for (int t = lo; t >= 1 && t <= hi; ++t) {
    const Range r = optrange(t, k);
    // Option k is stored in word 3 + k: option 2 of QUAD4 goes to EGRP(5, 16). For PLATE each type
    // is checked against its own range.
    if (v >= r.lo && v <= r.hi) CTL.EGRP(3 + k, t) = v;
  }
}

// One control entry, named by the code of word 1.
void entry(const Words& w, int32_t* lcid, int64_t maxlin, std::unordered_set<int32_t>& seen) {
  // An absent or non-numeric second word gives 0, so SPC ALL sets 0 and does not keep the earlier
  // value.
  const double x = w.x(2);
  switch (w.code(1)) {
    case K_VERSION: CTL.VERSION = x; break;
    case K_SOL: CTL.SOL = INT(x); break;
    case K_INCR: CTL.INCREMEN = INT(x); break;
    case K_LAMBDA: CTL.LAMBDA = INT(x); break;
    case K_LMODES: CTL.LMODES = INT(x); break;
    case K_FZERO: CTL.FZERO = x; break;
    case K_MASTYP:
      if (w.code(2) == K_CONS) CTL.MASTYP = 1;
      if (w.code(2) == K_LUMPED) CTL.MASTYP = 2;
      break;
    case K_CHECK:
      if (w.code(2) == K_OFF) CTL.CHECK = 0;
      if (w.code(2) == K_ON) CTL.CHECK = 1;
      break;
    case K_PAGES: CTL.PAGES = std::max(INT(x), 0); break;
    case K_FORMAT: CTL.FORMAT = clamp(INT(x), 0, 1); break;
    case K_SPC: CTL.SPC = INT(x); break;
    case K_RESP:
      CTL.RESP1 = x;
      CTL.RESP2 = w.x(3);
      break;
    case K_GRAV: CTL.GRAV = x == 0.0 ? 1.0 : std::fabs(x); break;
    case K_SHIFT: CTL.SHIFT = x; break;
    case K_MPC: CTL.MPC = INT(x); break;
    case K_FREQ: CTL.FREQ = INT(x); break;
    case K_DLOAD: CTL.DLOAD = INT(x); break;
    case K_GUST: CTL.GUST = INT(x); break;
    case K_RANDOM: CTL.RANDOM = INT(x); break;
    case K_WTFACT: CTL.WTFACT = INT(x); break;
    case K_SOFTEX: {
      const int32_t n = INT(x);
      CTL.SOFTEXIT = n < 0 || n > 3 ? 0 : n;
      break;
    }
    case K_FIXOTO: FIXOTO(w); break;
    case K_SORT: SORT(w); break;
    case K_SDAMP: SDAMPING(w); break;
    case K_PARAM: PARAM(w); break;
    case K_ECHO: ECHO(w); break;
    case K_SYSTEM: SYSTEM(w); break;
    case K_OUTPUT: OUTPUT(w); break;
    case K_DISP: PRTREQ(w, 1); break;
    case K_REACT: PRTREQ(w, 2); break;
    case K_MODES: PRTREQ(w, 3); break;
    case K_GPFOR:
    case K_ELFOR: PRTREQ(w, 4); break;
    case K_FREEBD: PRTREQ(w, 5); break;
    case K_MGROUP: PRTREQ(w, 6); break;
    case K_POST: PRTREQ(w, 7); break;
    // Both entries write the same table, so a later STRESS line can override what FORCE requested.
    case K_FORCE:
    case K_STRESS: ELPRT(w); break;
    case K_FRESP: FRQTAB(w, REQ.FRQREQ, K_PHASE, K_IMAG); break;
    case K_PSD: FRQTAB(w, REQ.PSDREQ, K_FULL, K_SUMM); break;
    case K_UNIV: UNIVERSA(w); break;
    case K_PATRAN: POSTRQ(w, 1); break;
    case K_FEMAP: POSTRQ(w, 2); break;
    case K_NEUTR: POSTRQ(w, 3); break;
    case K_SUBC: SUBCASE(w, lcid, maxlin, seen); break;
    default: break;  // "TITLE", "SUPNAME" (kept by the parser) and words without an entry
  }
}

}  // namespace

void EXECTL(int32_t* lcid, int64_t maxlin, int& lineno) {
  CTL = CtlData{};
  MOD.LCASES = 0;
  MOD.LCASE = 0;
  REQ = ReqData{};
  std::unordered_set<int32_t> seen;
  for (;;) {
    // Counted before the read, so an error message carries the number of the line at hand; meeting
    // the end of the deck counts once more.
    ++lineno;
    int nw = 0;
    CTLLIN(nw, lineno);
    if (nw == 0) continue;
    if (nw < 0 || CRD.IFLD[1] == K_BEGIN) break;
    // An unregular number leaves the line without effect.
    const CtlData ctl = CTL;
    // Handlers write as they go, so a line can fail halfway; the copies let the whole line be
    // undone.
    const ReqData req = REQ;
    try {
      entry(Words{nw}, lcid, maxlin, seen);
    } catch (const Unregular&) {
      CTL = ctl;
      REQ = req;
      control_line_error(lineno);
    }
  }
  // The bulk-data checks work with the solution type the run will use.  An
  // input check in place of the asked solution is no clean answer: the
  // line counts as rejected.
  if (CTL.SOL < 0 || CTL.SOL > 9) {
    SETREJ();
    CONLIN(cat(" WARNING : Solution option  SOLUTION =", fI(CTL.SOL, 8), " does not exist."));
    CONLIN("           Option is set on SOLUTION = 0 (input data check)");
    CTL.SOL = 0;
  }
  // Sorting has to precede the write, since the record must list the identifiers in ascending
  // order; with no load cases it is empty.
  std::sort(lcid, lcid + MOD.LCASES);
  UREWIND(UNIT_LOADS);
  SEQWR(UNIT_LOADS, Rec().I(lcid, MOD.LCASES));
}

}  // namespace zek
