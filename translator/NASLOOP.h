// The NASTRAN card loop over the ordered scratch deck (unit 1): comments,
// "INCLUDE" lines, large-field refusals, dispatch to the card rewrites,
// section headers, warnings, "ENDDATA" and the translation summary.
// The helpers below are what the rewrites (NASELM, NASPRP, NASLDS) use.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace zek {

// The NASTRAN cards that have a rewrite, matched on their exact names.
enum class Card {
  NONE,
  // grid points, coordinate systems, elements (NASELM)
  GRID, CORD, CROD, CONROD, CBAR, CBEAM, CQUAD8, CTETRA, CPENTA, CHEXA, CSHEAR, CTRIA3, CTRIAR,
  CQUAD4, CQUADR, CONM2, CELAS2, CDAMP2, CVISC,
  // properties and materials (NASPRP)
  MAT1, MAT8, PROD, PBAR, PBEAM, PCOMP, PSHEAR, PSHELL, PSOLID, PVISC,
  // constraints, loads, tables, frequencies, sets, aerodynamic data (NASLDS)
  AEROS, AERO, AESTAT, GUST, SPLINE2, LOAD, FORCE, FORCE1, MOMENT, MOMENT1, TEMP, TEMPD, GRAV,
  PLOAD2, PLOAD4, RANDPS, MPC, MPCADD, RBE2, SPC, SPCD, SPC1, SEQGP, TABLED1, TABRND1, TABRNDG,
  FREQ1, FREQ2, FREQ, RLOAD1, RLOAD2, SET, SET1,
};

// The rewrite that the name field (columns 1-8) of a card line selects;
// a large-field "CORD" name is taken without its "*".
Card CARDOF(std::string_view line);

// Output sections, in no particular order: each header is written once,
// before the first card of its section.
enum Sect { S_GRID, S_CORD, S_ELEM, S_PROP, S_MAT, S_SPC, S_LOAD, S_RIGID, S_SEQGP, S_TABLE, NSECT };

// Lines of the translation summary, in their printed order.
enum Sum {
  N_GRID = 1, N_CORD, N_SPC, N_CROD, N_CBAR, N_CMEMB, N_CSOLID, N_CSHEAR, N_CTRIA3, N_CQUAD4,
  N_CMASS, N_CELAS2, N_CDAMP2, N_CVISC, N_PROP, N_MAT, N_LOAD, NSUM = N_LOAD,
};

struct NasLoop {
  std::string LINE;    // the line read last, 80 columns
  int64_t NREFUS = 0;  // large-field lines refused, PLOAD4 continuations dropped
  int64_t NUNTR = 0;   // cards without a rewrite
  int64_t NCNT[NSUM + 1] = {};
  bool MARK[NSECT] = {};
  bool END = false;    // the scratch deck ended inside a rewrite
};

extern NasLoop NLP;

void NASLOOP();

// Helpers of the rewrites.
// Header of section s before its first card, and one count of summary k.
void SECTN(Sect s, Sum k);
void SECTN(Sect s);
// The next scratch line into LINE; false (and END) at the end of the deck.
bool NXTLIN();
// When column 73 of LINE holds "+" (or "*" as well, with star), the next
// line into LINE and true; false otherwise or at the end of the deck.
bool CONTLN(bool star = false);
// Steps back one line: the line read last comes to the loop again.
void UNREAD();
// A line to the output deck, through its last non-blank column.
void PUTLIN(std::string_view line);
// 80 columns holding only the name field.
std::string OUTLIN(std::string_view name);
// Fields from..from+n-1 of IN into fields to..to+n-1 of OUT (fields of 8
// columns, field 1 the name field).
void MOVFLD(std::string& out, int to, std::string_view in, int from, int n = 1);
// A "+" line holding fields from..from+n-1 of LINE in fields to..to+n-1.
void PLUSLN(int from = 2, int n = 8, int to = 2);
// Columns 1..last of LINE, blank after them, 80 columns.
std::string UPTO(std::string_view line, int last);
// A value that changes the model and that no ZEK field holds: " WARNING : "
// what " is not transfered", and the deck is incomplete.
void not_transferred(std::string_view what);
// Columns 8j+1..8j+8 of line (j = 1 the field after the name) hold a
// number other than 0.
bool nonzero_field(std::string_view line, int j);

}  // namespace zek
