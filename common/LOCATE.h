// Label lookup and set membership.  Lists are passed as pointers to their
// first entry (LIST(i) is LIST[i-1]); positions returned count from 1.
#pragma once
#include <cstdint>

namespace zek {

// Position of label ID in LIST(1..N): FOUND = 1 and ID := the position of
// the first equal entry, or FOUND = 0 and ID unchanged.
void LOCATE(const int32_t* LIST, int& ID, int N, int& FOUND);
// The same for a list in ascending order (the grid labels), by bisection;
// of equal entries the first wins, as in LOCATE.
void locate_sorted(const int32_t* LIST, int& ID, int N, int& FOUND);
// The position that LOCATE and locate_sorted find, 0 when ID is absent.
int locate_position(const int32_t* LIST, int ID, int64_t N);
int locate_position_sorted(const int32_t* LIST, int ID, int64_t N);

// 1 when ID belongs to set ISET, else 0; also 1 when no test applies (no
// sets in the model, ISET = 0 or ID = 0).  SETID(1..NSET) are the set
// labels; column i of MEMBER (leading dimension LD) holds the MAXSET
// entries of set SETID(i), a range a..b stored as -a, b, unused entries 0.
// NSET and MAXSET are the shared counts as the set module leaves them.
int INSET(const int32_t* SETID, const int32_t* MEMBER, int LD, int ISET, int ID);

}  // namespace zek
