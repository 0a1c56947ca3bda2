/*
 * Turns the scratch deck on unit 1 into the ZEK deck on unit 2 one line at a time: a line is
 * copied, dropped, refused, reported or passed to the rewrite its name selects. The current line
 * and the counts live in NLP, which the rewrites share. A rewrite pulls its continuations through
 * CONTLN, which overwrites LINE, so it has to save the first line beforehand if it still needs it.
 * After the last card come the subcase load lines, ENDDATA and the console summary.
 */
#include "translator/NASLOOP.h"

#include <unordered_map>

#include "common/EDIT.h"
#include "common/PTIME.h"
#include "translator/GETFLDS.h"
#include "translator/NASCASE.h"
#include "translator/NASELM.h"
#include "translator/NASLDS.h"
#include "translator/NASPRP.h"
#include "translator/TRUNIT.h"

namespace zek {

NasLoop NLP;

namespace {

const std::unordered_map<std::string, Card>& names() {
  static const std::unordered_map<std::string, Card> m = {
      {"AEROS", Card::AEROS},     {"AERO", Card::AERO},       {"AESTAT", Card::AESTAT},
      {"GUST", Card::GUST},       {"GRID", Card::GRID},       {"CORD1C", Card::CORD},
      {"CORD1R", Card::CORD},     {"CORD1S", Card::CORD},     {"CORD2C", Card::CORD},
      {"CORD2R", Card::CORD},     {"CORD2S", Card::CORD},     {"CROD", Card::CROD},
      {"CONROD", Card::CONROD},   {"CBAR", Card::CBAR},       {"CBEAM", Card::CBEAM},
      {"CQUAD8", Card::CQUAD8},   {"CTETRA", Card::CTETRA},   {"CPENTA", Card::CPENTA},
      {"CHEXA", Card::CHEXA},     {"CSHEAR", Card::CSHEAR},   {"CTRIA3", Card::CTRIA3},
      {"CTRIAR", Card::CTRIAR},   {"CQUAD4", Card::CQUAD4},   {"CQUADR", Card::CQUADR},
      {"CONM2", Card::CONM2},     {"CELAS2", Card::CELAS2},   {"CDAMP2", Card::CDAMP2},
      {"CVISC", Card::CVISC},     {"SPLINE2", Card::SPLINE2}, {"LOAD", Card::LOAD},
      {"FORCE", Card::FORCE},     {"FORCE1", Card::FORCE1},   {"MOMENT", Card::MOMENT},
      {"MOMENT1", Card::MOMENT1}, {"TEMP", Card::TEMP},       {"TEMPD", Card::TEMPD},
      {"GRAV", Card::GRAV},       {"PLOAD2", Card::PLOAD2},   {"PLOAD4", Card::PLOAD4},
      {"RANDPS", Card::RANDPS},   {"MAT1", Card::MAT1},       {"MAT8", Card::MAT8},
      {"MPC", Card::MPC},         {"MPCADD", Card::MPCADD},   {"RBE2", Card::RBE2},
      {"PROD", Card::PROD},       {"PBAR", Card::PBAR},       {"PBEAM", Card::PBEAM},
      {"PCOMP", Card::PCOMP},     {"PSHEAR", Card::PSHEAR},   {"PSHELL", Card::PSHELL},
      {"PSOLID", Card::PSOLID},   {"PVISC", Card::PVISC},     {"SPC", Card::SPC},
      {"SPCD", Card::SPCD},       {"SPC1", Card::SPC1},       {"SEQGP", Card::SEQGP},
      {"TABLED1", Card::TABLED1}, {"TABRND1", Card::TABRND1}, {"TABRNDG", Card::TABRNDG},
      {"FREQ1", Card::FREQ1},     {"FREQ2", Card::FREQ2},     {"FREQ", Card::FREQ},
      {"RLOAD1", Card::RLOAD1},   {"RLOAD2", Card::RLOAD2},   {"SET", Card::SET},
      {"SET1", Card::SET1},
  };
  return m;
}

// Indexed by Sect, so the order here has to follow that enum.
const char* const TITLES[NSECT] = {
    "$ Grid points", "$ Coordinate systems", "$ Elements", "$ Properties", "$ Materials",
    "$ Boundary constraints", "$ Load", "$ RBE2 and MPC equations", "$ Grid sorting", "$ Tabular data",
};

// Indexed by Sum, which starts at 1; slot 0 is a filler.
const char* const SUMTXT[NSUM + 1] = {
    "",
    " GRID points............",
    " COORDinate systems ....",
    " SPC cards .............",
    " CROD elements .........",
    " CBAR elements .........",
    " CMEMB elements ........",
    " CSOLID elements .......",
    " CSHEAR elements .......",
    " CTRIA3 elements .......",
    " CQUAD4 elements .......",
    " CMASS elements ........",
    " CELAS2 elements .......",
    " CDAMP2 elements .......",
    " CVISC elements ........",
    " PROPerty cards ........",
    " MATerial cards ........",
    " LOAD cards ............",
};

// A star anywhere in columns 1-8 counts, so the "*" continuation lines of a large-field card match
// too.
bool large_field(std::string_view line) {
  for (int c = 0; c < 8; ++c)
    if (line[c] == '*') return true;
  return false;
}

// Cards that leave the static model as it is: parameters, eigenvalue and
// time-step requests and the like.
bool harmless(std::string_view line) {
  static const char* const names[] = {"PARAM", "EIGRL", "EIGR", "EIGB", "EIGC", "NLPARM", "TSTEP", "MDLPRM", "PLOTEL"};
  const std::string n(rtrim(pad(line, 8)));
  for (const char* h : names)
    if (n == h) return true;
  return false;
}

// The console gets the heading with each card; unit 4 gets it before the first card and then just
// the card lines.
void untranslated() {
  const std::string head = " WARNING : The following NASTRAN card is not translated : ";
  const std::string text = cat(" ", NLP.LINE);
  CONLIN(head);
  CONLIN(text);
  if (NLP.NUNTR == 0) {
    TRWRIT(4, head);
    TRWRIT(4, text);
  } else {
    TRWRIT(4, NLP.LINE);
  }
  ++NLP.NUNTR;
  if (!harmless(NLP.LINE)) ++TRST.NDROP;
}

// Relies on the order of the Card enum: CVISC has to stay the last element card and PVISC the last
// property or material card, or cards go to the wrong rewrite.
void dispatch(Card c) {
  if (c <= Card::CVISC) NASELM(c);
  else if (c <= Card::PVISC) NASPRP(c);
  else NASLDS(c);
}

}  // namespace

Card CARDOF(std::string_view line) {
  std::string n(rtrim(pad(line, 8)));
  if (n.compare(0, 4, "CORD") == 0)
    while (!n.empty() && (n.back() == '*' || n.back() == ' ')) n.pop_back();
  auto it = names().find(n);
  return it == names().end() ? Card::NONE : it->second;
}

void SECTN(Sect s) {
  if (NLP.MARK[s]) return;
  NLP.MARK[s] = true;
  PUTLIN("$");
  PUTLIN(TITLES[s]);
  PUTLIN("$");
}

void SECTN(Sect s, Sum k) {
  SECTN(s);
  ++NLP.NCNT[k];
}

bool NXTLIN() {
  if (!TRREAD(1, NLP.LINE)) {
    NLP.END = true;
    // The blank line has no "+" in column 73, so a rewrite that goes on calling CONTLN stops here.
    NLP.LINE.assign(80, ' ');
    return false;
  }
  NLP.LINE.resize(80, ' ');
  return true;
}

// The mark is tested on the line now in LINE; the next line is then taken without a look at its
// name.
bool CONTLN(bool star) {
  const char c = NLP.LINE[72];
  if (c != '+' && !(star && c == '*')) return false;
  return NXTLIN();
}

void UNREAD() { TRBACK(1); }

void PUTLIN(std::string_view line) { TRWRIT(2, line.substr(0, LASTNB(line))); }

std::string OUTLIN(std::string_view name) { return pad(name, 80); }

void MOVFLD(std::string& out, int to, std::string_view in, int from, int n) {
  // Field n starts at offset 8(n-1), so field 3 is 16..23. Source columns past the end read as
  // blank, but out must already reach the last target field.
  for (int k = 0; k < n; ++k) {
    const size_t t = 8 * static_cast<size_t>(to + k - 1), f = 8 * static_cast<size_t>(from + k - 1);
    for (size_t c = 0; c < 8; ++c) out[t + c] = f + c < in.size() ? in[f + c] : ' ';
  }
}

// Copies from LINE, so CONTLN has to come first. With the defaults, columns 73-80 are lost and the
// old continuation name becomes "+".
void PLUSLN(int from, int n, int to) {
  std::string out = OUTLIN("+");
  MOVFLD(out, to, NLP.LINE, from, n);
  PUTLIN(out);
}

std::string UPTO(std::string_view line, int last) { return pad(line.substr(0, last), 80); }

void NASLOOP() {
  // Counts and header marks go back to zero, so a second deck in the same process starts afresh.
  NLP = NasLoop{};
  TRREW(1);
  // END is tested first because a rewrite may already have run into the end of the deck.
  while (!NLP.END && NXTLIN()) {
    const std::string& l = NLP.LINE;
    if (l.compare(0, 7, "ENDDATA") == 0) break;
    if (l.compare(0, 7, "INCLUDE") == 0) {
      PUTLIN(l);
    } else if (l[0] == '$') {
      // Comments are handled before the star test, which would refuse one such as "$ ***" as a
      // large-field card.
      if (l.compare(0, 7, "$ FEMAP") != 0) PUTLIN(l);
    } else if (large_field(l) && l.compare(0, 4, "CORD") != 0) {
      ++NLP.NREFUS;
      if (l[0] != '*') ++TRST.NDROP;  // a card; its continuations are counted with it
      const std::string w = cat(" WARNING : ", l.substr(0, 8), " is LARGE field card - not transfered");
      TRWARN(w, w);
    } else if (Card c = CARDOF(l); c != Card::NONE) {
      dispatch(c);
    } else {
      untranslated();
    }
  }
  // These lines bypass SECTN, so the summary does not count them.
  if (!NCS.OUT.empty()) {
    PUTLIN("$");
    PUTLIN("$ Load cases of the NASTRAN subcases");
    PUTLIN("$");
    for (const std::string& l : NCS.OUT) PUTLIN(l);
  }
  PUTLIN("ENDDATA");
  CONLIN("");
  CONLIN("");
  CONLIN(" NASTRAN -> ZEK translation summary : ");
  CONLIN("");
  for (int k = 1; k <= NSUM; ++k)
    if (NLP.NCNT[k] > 0) CONLIN(cat(SUMTXT[k], fI(NLP.NCNT[k], 6)));
  CONLIN(" ");
}

void not_transferred(std::string_view what) {
  const std::string m = cat(" WARNING : ", what, " is not transfered");
  TRWARN(m, m);
  ++TRST.NDROP;
}

// The size test comes first because substr throws when its start lies past the end.
bool nonzero_field(std::string_view line, int j) {
  double v = 0.0;
  return line.size() > static_cast<size_t>(8 * j) && RDREAL(line.substr(8 * j, 8), v) && v != 0.0;
}

}  // namespace zek
