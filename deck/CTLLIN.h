// Control-line parser: splits one control line into words and codes each
// word from a keyword table (the row number of the first row whose first
// three characters agree, then the table's longer re-checks) or as a
// number (code 1000, value in the value array).
//
// The parser is driven by a CtlForm, so that the translator runs it with
// its own table.  A translator-side call looks like this:
//
//   // rows 1..125 its keywords, row 126 the delimiters (",=/(){}\"")
//   const char* const TRKEY[127] = {"", "ALL", "MATTABLE", ..., ",=/(){}\""};
//   const CtlReChk TRRCHK[] = {{15, "SHEA", 39}, {15, "SHELL2", 43}, {16, "FORC", 120},
//                              {21, "FREQ", 91}, {21, "FRES", 94}, {22, "LAMT", 62},
//                              {35, "RAND", 93}, {40, "SOLI", 46}, {42, "STRA", 66},
//                              {42, "STRI", 108}, {63, "LAYS", 64}};
//   const CtlForm TRFORM{TRKEY, 125, TRRCHK, 11, 0, 0};   // no text capture
//
//   std::string line = ...;                // its own line; "$" lines skipped by the caller
//   int nw = CTLLIN(TRFORM, line, KIND, VAL);
//
// KIND and VAL are used from index 1 (arrays of at least 41): KIND[1..40]
// and VAL[1..40].  The result is the word count, 0 for a line with nothing
// to act on and for a line that cannot be read; nothing is printed.
#pragma once
#include <cstdint>
#include <string>

namespace zek {

// A longer stem that keeps apart keywords sharing their first three
// letters: a word that matched row ROW and begins with STEM gets CODE.
struct CtlReChk {
  int row;
  const char* stem;
  int code;
};

struct CtlForm {
  const char* const* key;  // key[1..nkey]: keywords; key[nkey+1]: the delimiters
  int nkey;
  const CtlReChk* rechk;   // re-checks, tried in order after the first match
  int nrechk;
  int ktitle;              // code whose line text goes to CTL.TITLE (0: none)
  int ksupnm;              // code whose line text goes to CTL.SUPNAME (0: none)
};

// The solver's keyword table (rows 1..144, row 145 the delimiters) and form.
extern const char* const CTLKEY[146];
extern const CtlForm CTLFRM;

inline constexpr int CTLNUM = 1000;  // code of a number word

// Parses columns 1..80 of LINE, which becomes those 80 columns with the
// comment and the delimiters blanked.  Clears and fills kind[1..40] and
// val[1..40].  Returns the word count, 0 for nothing to act on; *bad (when
// given) tells a line that cannot be read, for which 0 is returned.
int CTLLIN(const CtlForm& form, std::string& line, int32_t* kind, double* val, bool* bad = nullptr);

// " ERROR : Unregular Executive Control Entry at line :" with LINENO, to
// the listing and then the console.
void control_line_error(int lineno);

// The solver's form: reads the next deck line (unit 1) into CRD.IFLD and
// CRD.RFLD.  NW: -1 end of deck, 0 nothing to act on ("$" comment, blank,
// or reported as unregular with LINENO), else the word count.
void CTLLIN(int& nw, int lineno);

}  // namespace zek
