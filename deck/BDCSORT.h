// Bulk-data reader: has the control section read, then reads, checks and
// sorts the bulk data into the line table and hands it to BDCPOST, which
// writes the card file.
//
// The line table is nine slices of the work array; arrays are passed by
// their first element, so entry k (1-based) of a slice is p[k-1].  LNKIND
// and LNVAL hold 9 entries per line: field f of input line L is
// p[9*(L-1) + f-1].
#pragma once
#include <cstdint>
#include <string_view>

#include "common/NWORDS.h"

namespace zek {

// LCID: MAXLIN integers (load-case identifiers; the sort's stack).
// LNORD, LNTYP, LNID, LNCONT, LNNF: MAXLIN integers; LNFRST: 2*MAXLIN
// integers; LNKIND: 9*MAXLIN integers; LNVAL: 9*MAXLIN reals.
void BDCSORT(int32_t* lcid, int32_t* lnord, int32_t* lntyp, int32_t* lnid, int32_t* lnfrst,
             int32_t* lncont, int32_t* lnnf, int32_t* lnkind, double* lnval, int64_t maxlin);

// Sorts positions 1..N of the five arrays together, ascending on the key
// (type, identification number, first-line index, continuation number).
// STACK holds at least N integers.
void SRTCRD(int64_t n, int32_t* stack, int32_t* lnord, int32_t* lntyp, int32_t* lnid, int32_t* lnfrst,
            int32_t* lncont);

// RESULT := 1 when key A >= key B, 0 when A < B.
void CMPCRD(int& result, int32_t ta, int32_t ia, int32_t fa, int32_t ca, int32_t tb, int32_t ib, int32_t fb,
            int32_t cb);

// Decodes one field's columns: kind -2 blank, -1 integer, 0 real, 1..12
// field keyword; VALUE the number (0.0 for blank and keyword).  False when
// the text is neither a number that fits nor a keyword.
bool decode_field(std::string_view field, int32_t& kind, double& value);

// The deck-reading carve: the line table for MAXLIN = 2(MAXWRD/35) - 1
// lines from word 1.  run() carves, checks the carve under "BDCSORT " and
// reads the deck; the deck-reading phase and the tests share it.
struct BdcsortCarve {
  int64_t maxlin;
  int32_t *lcid, *lnord, *lntyp, *lnid, *lnfrst, *lncont, *lnnf, *lnkind;
  double* lnval;
  BdcsortCarve(Carve& cv, int64_t maxwrd);
  static void run(double* work, int64_t maxwrd);
};

}  // namespace zek
