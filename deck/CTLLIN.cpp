/*
 * Splits a control line into words and gives each a keyword code or a number. The parsing overload
 * works on a fixed 80-column line in stages: it blanks comment and delimiters, records where the
 * words lie, then classifies them from left to right. The other overload feeds it deck lines with
 * the solver's table, stores the result in CRD and reports unreadable lines. The table, the
 * re-checks and the two capture codes refer to each other by row number, so they must change
 * together.
 */
#include "deck/CTLLIN.h"

#include <cmath>
#include <cstdlib>
#include <iterator>
#include <string_view>

#include "common/CARDS.h"
#include "common/CONTROL.h"
#include "common/EDIT.h"
#include "common/LISTING.h"
#include "common/UNITS.h"

namespace zek {

// A row's position is both its code and its search priority. ZEK in row 60 is not reached, because
// ZEK_7.24 in row 20 has the same first three characters. The delimiter string must directly
// follow the last keyword.
const char* const CTLKEY[146] = {
    "",
    "ALL", "MATTABLE", "BEAM", "BEGIN", "PROPTABL", "CHECK",            // 1..6
    "CRITICAL", "DISPLACE", "ECHO", "ELFORCES", "ELEM", "ENERGY",       // 7..12
    "EQNUM", "FIXOTO", "SHELL1", "FORMAT", "GEOM", "GRAV",              // 13..18
    "GRID", "ZEK_7.24", "FREEBODY", "LAMBDA", "SHIFT", "LOADS",         // 19..24
    "MEMBRANE", "MGROUP", "MODES", "MOMENT", "MPC", "NONE",             // 25..30
    "OFF", "ON", "PAGES", "PRESSURE", "RANGE", "REACT",                 // 31..36
    "ROD", "ROTATION", "SHEAR", "SOLUTION", "SORT", "STRESS",           // 37..42
    "SHELL2", "TITLE", "TRANSLA", "SOLID", "TSAIHILL", "UNIVERSA",      // 43..48
    "VONMIS", "X1+", "X2+", "X3+", "X1-", "X2-",                        // 49..54
    "X3-", "PARAM", "QPRESS", "ELOAD", "VERSION", "ZEK",                // 55..60
    "FEMAP", "LAMTSAI", "LAYTSAI", "LAYSTRES", "COORD", "STRAIN",       // 61..66
    "METHOD", "INCREMEN", "MAXITER", "MOCON", "EPZERO", "RESPONSE",     // 67..72
    "INITCOND", "MASTYP", "CONSISTE", "LUMPED", "TABLES", "QLOAD",      // 73..78
    "SUPNAME", "PATRAN", "SPC", "ELAS2", "BAR", "SYSTEM",               // 79..84
    "SET", "COLUMN", "POST", "SDAMPING", "G", "Q",                      // 85..90
    "FREQ", "DLOAD", "RANDOM", "FRESP", "PSD", "VELOCITY",              // 91..96
    "ACCELE", "COMP", "PHASE", "IMAG", "FULL", "SUMMARY",               // 97..102
    "DAMP2", "VISC", "LMODES", "FZERO", "GUST", "STRIP",                // 103..108
    "ROW", "M1HH", "A2HH", "B2HH", "S2HH", "B3HH",                      // 109..114
    "S3HH", "A4HH", "K4HH", "DIAG", "SUBCASE", "FORCE",                 // 115..120
    "NEUTRAL", "GPFORCE", "WTFACT", "BAND", "SEQGP", "ASCI",            // 121..126
    "BINARY", "ERROR", "STOP", "GO", "PLATE", "TRIA3",                  // 127..132
    "QUAD4", "SHELL3", "SHELL4", "OUTPUT", "ELSTIFF", "ELMASS",         // 133..138
    "GSTIFF", "GMASS", "SOFTEXIT", "GPS", "GK", "MC40",                 // 139..144
    ",=/(){}\"",                                                        // delimiters
};

namespace {

// Each row number here is the earlier keyword that catches the word first. FORCE meets FORMAT in
// row 16, and its longer stem then turns the code into 120; FORC does not fill the stem and stays
// 16.
const CtlReChk CTLRCHK[] = {
    {15, "SHEAR", 39},  {15, "SHELL2", 43}, {15, "SHELL3", 134}, {15, "SHELL4", 135},
    {16, "FORCE", 120}, {21, "FREQ", 91},   {21, "FRES", 94},    {22, "LAMT", 62},
    {35, "RAND", 93},   {40, "SOLI", 46},   {42, "STRA", 66},    {42, "STRI", 108},
    {63, "LAYS", 64},
};

constexpr int NCOL = 80;
constexpr int MAXWRD = 40;
constexpr int KBEGIN = 4;  // "BEGIN" ends the control section: the caller's word

// Moves p past a run of digits and tells whether there was at least one.
bool digits(std::string_view s, size_t& p) {
  size_t b = p;
  while (p < s.size() && s[p] >= '0' && s[p] <= '9') ++p;
  return p > b;
}

// A number word read with its own width: an integer (sign, digits) that
// fits 32 bits, or a real with a point and an optional E/D exponent.
bool number(std::string_view w, double& v) {
  size_t p = 0;
  if (p < w.size() && (w[p] == '+' || w[p] == '-')) ++p;
  // Without a point the word can only be an integer, so 1E5 is refused while 1.E5 is read.
  if (w.find('.') == std::string_view::npos) {
    size_t q = p;
    if (!digits(w, q) || q != w.size()) return false;
    // The copy gives strtoll a terminated string, which a view into the line is not. The caller
    // admits at most 16 characters, so the value fits long long before the 32-bit test.
    long long n = std::strtoll(std::string(w).c_str(), nullptr, 10);
    if (n < INT32_MIN || n > INT32_MAX) return false;
    v = static_cast<double>(n);
    return true;
  }
  size_t q = p;
  bool lead = digits(w, q);
  if (q >= w.size() || w[q] != '.') return false;
  ++q;
  bool frac = digits(w, q);
  // Digits may be missing on one side of the point, as in .5 or 5., but not on both.
  if (!lead && !frac) return false;
  std::string text(w.substr(0, q));
  if (q < w.size()) {
    if (w[q] != 'E' && w[q] != 'D') return false;
    // strtod does not take D as an exponent letter, so the text is rebuilt with E: 1.5D2 becomes
    // 1.5E2, which is 150.
    text += 'E';
    size_t e = ++q;
    if (q < w.size() && (w[q] == '+' || w[q] == '-')) ++q;
    if (!digits(w, q) || q != w.size()) return false;
    text += w.substr(e);
  }
  v = std::strtod(text.c_str(), nullptr);
  // An exponent too large for a double, as in 1.E400, comes back as infinity and is refused.
  return std::isfinite(v);
}

// First three characters agree, a shorter text counting as blank-padded.
bool same3(std::string_view a, std::string_view b) {
  // The blank padding keeps short keywords exact: G matches G but not GEOM, as its second
  // character counts as a blank.
  for (size_t k = 0; k < 3; ++k)
    if ((k < a.size() ? a[k] : ' ') != (k < b.size() ? b[k] : ' ')) return false;
  return true;
}

// Text of the line from column FROM to column TO (0-based, inclusive),
// at most MAXLEN characters, into a field of LEN.
std::string capture(const std::string& line, int from, int to, size_t maxlen, size_t len) {
  size_t n = static_cast<size_t>(to - from + 1);
  return pad(std::string_view(line).substr(static_cast<size_t>(from), n < maxlen ? n : maxlen), len);
}

}  // namespace

const CtlForm CTLFRM{CTLKEY, 144, CTLRCHK, static_cast<int>(std::size(CTLRCHK)), 44, 79};

int CTLLIN(const CtlForm& form, std::string& line, int32_t* kind, double* val, bool* bad) {
  for (int i = 1; i <= MAXWRD; ++i) {
    kind[i] = 0;
    val[i] = 0.0;
  }
  if (bad) *bad = false;
  // The loops below index columns 0..79 directly, so a short line is filled with blanks and a long
  // one is cut.
  line.resize(NCOL, ' ');
  // Every column is looked at: a table of the delimiters, not a search.
  bool delim[256] = {};
  // The cast keeps characters above 127 from becoming negative indexes.
  for (const char* d = form.key[form.nkey + 1]; *d; ++d) delim[static_cast<unsigned char>(*d)] = true;
  for (int c = 0; c < NCOL; ++c) {
    if (line[c] == '!') {
      // Blanking the rest at the first comment sign means that nothing after it can form a word.
      line.replace(c, NCOL - c, NCOL - c, ' ');
      break;
    }
    if (delim[static_cast<unsigned char>(line[c])]) line[c] = ' ';
  }
  // Words need a blank between them, so 80 columns hold at most 40 and the indexes 1..40 suffice.
  int first[MAXWRD + 1], last[MAXWRD + 1];
  int nw = 0;
  for (int c = 0; c < NCOL;) {
    if (line[c] == ' ') {
      ++c;
      continue;
    }
    ++nw;
    first[nw] = c;
    while (c < NCOL && line[c] != ' ') ++c;
    last[nw] = c - 1;
  }
  for (int i = 1; i <= nw; ++i) {
    // Tested at word 2, once the first code is known. The text is taken whole and its words are
    // not classified, so lower case or odd characters raise no error; their codes stay 0 although
    // the count includes them. A title without a second word leaves the old one in place.
    if (i == 2 && form.ktitle && kind[1] == form.ktitle) {
      CTL.TITLE = capture(line, first[2], last[nw], 55, 60);
      return nw;
    }
    if (i == 2 && form.ksupnm && kind[1] == form.ksupnm) {
      CTL.SUPNAME = capture(line, first[2], last[nw], 24, 24);
      return nw;
    }
    const std::string_view word = std::string_view(line).substr(first[i], last[i] - first[i] + 1);
    int code = 0;
    // The lowest matching row wins and ends the search.
    for (int r = 1; r <= form.nkey && !code; ++r)
      if (form.key[r][0] == word[0] && same3(word, form.key[r])) code = r;
    // Words after BEGIN are left with code 0 and are not checked, yet they count in the result.
    if (code == KBEGIN) {
      kind[i] = code;
      return nw;
    }
    for (int k = 0; k < form.nrechk; ++k) {
      const CtlReChk& rc = form.rechk[k];
      // A word shorter than the stem cannot match, and the first hit ends the loop, so a new code
      // is not re-checked in turn.
      if (rc.row == code && word.substr(0, std::string_view(rc.stem).size()) == rc.stem) {
        code = rc.code;
        break;
      }
    }
    if (code) {
      kind[i] = code;
      continue;
    }
    // The first word must be a keyword. The value is reset because number may already have stored
    // an infinity; codes of earlier words remain in kind.
    if (i == 1 || word.size() > 16 || !number(word, val[i])) {
      val[i] = 0.0;
      if (bad) *bad = true;
      return 0;
    }
    kind[i] = CTLNUM;
  }
  return nw;
}

void control_line_error(int lineno) {
  REJLIN(cat(" ERROR : Unregular Executive Control Entry at line :", fI(lineno, 8)));
}

void CTLLIN(int& nw, int lineno) {
  // Cleared before reading, so that the end of the deck or a comment line does not leave the
  // previous line's codes behind.
  for (int i = 1; i <= MAXWRD; ++i) {
    CRD.IFLD[i] = 0;
    CRD.RFLD[i] = 0.0;
  }
  std::string line;
  if (!TXTRD(UNIT_DECK, line)) {
    nw = -1;
    return;
  }
  // Only a $ in column 1 marks a comment; after a blank it reaches the parser and the line is
  // rejected.
  if (!line.empty() && line[0] == '$') {
    nw = 0;
    return;
  }
  bool bad = false;
  nw = CTLLIN(CTLFRM, line, CRD.IFLD, CRD.RFLD, &bad);
  if (bad) control_line_error(lineno);
}

}  // namespace zek
