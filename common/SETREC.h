// Set table ZEK019.BIN, written by the set module when the deck has "SET"
// or "FREEBODY" cards (absent otherwise).  One sequential record SETTAB,
// 4-byte integers, in this order:
//   SETID(1..NSET)                 set labels
//   MEMBER(1..MAXSET, 1..NSET)     each set's entries in card order, zero-filled
//   FBID(1..NFBODY)                free-body labels
//   FBCS(1..NFBODY)                summation system of each free body, 0 basic
//   FBELEM(1..MAXFB, 1..NFBODY)    element list of each free body, zero-filled
//   FBNODE(1..MAXFB, 1..NFBODY)    grid list of each free body, zero-filled
// Entries are labels as on the cards; a range a..b is stored as -a, b.
// MAXSET and MAXFB are the shared counts as the set module leaves them:
// the largest entry count of one set and of one free-body list.
#pragma once
#include <cstdint>

namespace zek {

// Integers of the record for the given counts.
inline int64_t set_table_length(int64_t nset, int64_t maxset, int64_t nfbody, int64_t maxfb) {
  return nset * (1 + maxset) + nfbody * (2 + 2 * maxfb);
}

// Reads the next record of the open unit: SETID(nset) and each set's maxset
// entries into the columns of MEMBER (leading dimension ld), then, when
// fbid is set, the free-body identifiers, systems and the element and grid
// lists into columns of ldfb.  False when the record is missing or shorter
// than the counts.
bool read_set_table(int unit, int32_t* setid, int32_t* member, int64_t ld, int64_t nset, int64_t maxset, int32_t* fbid = nullptr,
           int32_t* fbcs = nullptr, int32_t* fbelem = nullptr, int32_t* fbnode = nullptr, int64_t ldfb = 1,
           int64_t nfbody = 0, int64_t maxfb = 0);

}  // namespace zek
