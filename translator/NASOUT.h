// ZEK to NASTRAN translation: the solver deck into the line store (unit 3),
// its control section into NASTRAN case control, the bulk-data version,
// and the bulk data through the card loop of that version (NASOUT7 from
// 7.0 on, NASOUT6 below).  The helpers below are what the card rules of
// both loops use.
#pragma once
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace zek {

// Lines of the translation summary, in their printed order.
enum ZekSum {
  Z_GRID, Z_CORD, Z_SPC, Z_CROD, Z_CBAR, Z_CQUAD8, Z_CTETRA, Z_CPENTA, Z_CHEXA, Z_CSHEAR, Z_CTRIA3,
  Z_CQUAD4, Z_CONM2, Z_CELAS2, Z_CDAMP2, Z_CVISC, Z_PROP, Z_MAT, Z_LOAD, Z_NSUM,
};

struct ZekOut {
  std::string LINE;      // the current line-store record, 81 columns
  std::string OUT;       // the NASTRAN line being built, 80 columns
  int64_t KREC = 0;      // record cursor of the line store
  int64_t NREC = 0;      // records in the line store, the last one "ENDDATA"
  int L = 1;             // LASTNB of the record the card loop read
  double VERSION = 0.0;  // bulk-data version of the solver deck
  int32_t SPCSET = 1;    // SPC set of the enforced displacements
  int64_t NWARN = 0;     // warnings of the card loop
  int64_t NDROP = 0;     // warnings about solver data the NASTRAN deck lacks
  int64_t NCNT[Z_NSUM] = {};
};

extern ZekOut ZOT;

// Units 1..4 open as the main program leaves them.  The exit status:
// EXIT_NORMAL, EXIT_INCOMPLETE when solver cards were not translated, or
// EXIT_ERROR (the message has been shown).  The console answers of the
// version prompt come through the main program's answer routine.
int NASOUT();

// Helpers of the card loops.
// The next record into LINE (KREC + 1); false past the last record.
bool ZNEXT();
// Column c (1-based) of LINE; its continuation mark is column 81.
inline char ZCOL(int c) { return ZOT.LINE[c - 1]; }
// Columns a..b of LINE into OUT from column c.
void ZMOVE(int a, int b, int c);
// Text into OUT from column c.
void ZSET(int c, std::string_view text);
// OUT blank with the card name in columns 1-8.
void ZNAME(std::string_view name);
// A line to the output deck through its last non-blank column; with a
// width, exactly that many columns.
void ZPUT(std::string_view line);
void ZPUTW(std::string_view line, int width);
// The continuation identifier MARK + REC (I7) into columns 73-80 of OUT,
// OUT written, and the identifier moved to columns 1-8 of a blank OUT.
void ZCHAIN(char mark, int64_t rec);
// Columns a..b of LINE hold nothing but blanks.
bool ZBLANK(int a, int b);
// Columns a..b of LINE as an integer (I edit, blank 0); false when they
// hold something else.
bool ZINT(int a, int b, int64_t& v);
// Warnings: console lines first, then the same lines to ZEKTRA.ERR.
// A warning that drops solver data makes the translation incomplete.
void ZWARN(std::initializer_list<std::string_view> lines, bool drop = true);
// The record that no card rule takes.
void ZUNTR();
// Continuation patterns.  ZCONT, one step of a carried continuation:
// when column 81 holds "+" (or "*" as well, with star), OUT is chained
// with that mark and the number of the record being continued (of the
// record that follows, with next), the next record is read and its
// columns 9-72 fill the new OUT; true then.  ZSKIP: the records that
// continue the card are read and dropped.
bool ZCONT(bool star = false, bool next = false);
void ZSKIP();
// A card test of a loop: the record's leading columns equal one of the
// names (a shorter name takes every name that begins with it; blanks
// count); the rule translates the record.
struct ZekTest {
  const char* names[6];
  void (*rule)();
};
// A card loop: from the record after KREC to the ENDDATA record, comments
// and INCLUDE lines copied, large-field cards refused (coordinate systems
// taken, with cord_large), each record to the first test that takes it;
// then ZEKTRA.ERR goes when nothing was written to it, "ENDDATA", and the
// summary, with a closing blank line when asked.
void ZLOOP(const ZekTest* tests, size_t ntests, bool cord_large, bool closing);
// The identifier text: MARK and REC in I7.
std::string ZID(char mark, int64_t rec);

}  // namespace zek
