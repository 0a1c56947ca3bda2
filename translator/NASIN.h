// NASTRAN to ZEK translation: deck head, copied control lines, and the
// line store of the bulk data.  Then continuation matching (NASORD) and
// the card loop (NASLOOP).
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zek {

// One stored bulk line by position: its record on unit 3 (negative while a
// labelled continuation still has to be placed), its name field (columns
// 1-8) and its continuation field (columns 73-80).
struct LnEntry {
  int32_t IDX;
  char NAME8[8];
  char CONT8[8];
};

struct LnStore {
  int64_t NLINES = 0;
  std::vector<LnEntry> E;  // E[1..NLINES]; E[0] unused
};

extern LnStore LNS;

// Largest number of bulk lines (tests lower it).
extern int64_t NASMAX;

// Exit status of a translation whose deck lacks cards that change the
// model (they were reported).
constexpr int EXIT_INCOMPLETE = 4;

// Units 1..4 open as the main program leaves them.  The exit status:
// EXIT_NORMAL, EXIT_INCOMPLETE, or EXIT_ERROR when the run ended on an
// error or the ZEK deck does not solve the NASTRAN deck (the messages have
// been shown).
int NASIN();

// The 80-column card image of an input line: a free-field (comma) line in
// fixed fields, tabs to the next 8-column field, cut or padded to 80.
// Fields that do not fit are reported through TRWARN.
std::string CARDIM(std::string_view raw);

}  // namespace zek
