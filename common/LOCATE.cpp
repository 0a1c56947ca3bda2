#include "common/LOCATE.h"

#include <cstdlib>

#include "common/MODEL.h"

namespace zek {

void LOCATE(const int32_t* LIST, int& ID, int N, int& FOUND) {
  FOUND = 0;
  for (int i = 0; i < N; ++i)
    if (LIST[i] == ID) {
      ID = i + 1;
      FOUND = 1;
      return;
    }
}

void locate_sorted(const int32_t* LIST, int& ID, int N, int& FOUND) {
  // Labels numbered 1..N, as most decks have them, are found in place.
  if (ID >= 1 && ID <= N && LIST[ID - 1] == ID && (ID == 1 || LIST[ID - 2] < ID)) {
    FOUND = 1;
    return;
  }
  FOUND = 0;
  // First entry not below ID: equal labels stand together in a sorted list.
  int lo = 0, hi = N > 0 ? N : 0;
  while (lo < hi) {
    const int mid = lo + (hi - lo) / 2;
    if (LIST[mid] < ID)
      lo = mid + 1;
    else
      hi = mid;
  }
  if (lo < N && LIST[lo] == ID) {
    ID = lo + 1;
    FOUND = 1;
  }
}

int locate_position(const int32_t* LIST, int ID, int64_t N) {
  int found = 0;
  LOCATE(LIST, ID, static_cast<int>(N), found);
  return found ? ID : 0;
}

int locate_position_sorted(const int32_t* LIST, int ID, int64_t N) {
  int found = 0;
  locate_sorted(LIST, ID, static_cast<int>(N), found);
  return found ? ID : 0;
}

int INSET(const int32_t* SETID, const int32_t* MEMBER, int LD, int ISET, int ID) {
  const int nset = MOD.NSET, maxset = MOD.MAXSET;
  if (nset <= 0 || ISET == 0 || ID == 0) return 1;
  int i = 0;
  while (i < nset && SETID[i] != ISET) ++i;
  if (i == nset) return 0;  // an undefined set selects nothing
  const int32_t* m = MEMBER + static_cast<int64_t>(i) * LD;
  for (int j = 0; j < maxset; ++j) {
    const int32_t v = m[j];
    if (v == ID) return 1;
    // A range ends at the next entry's magnitude: a chain -a, -b, c is a..c.
    if (v < 0 && -static_cast<int64_t>(v) <= ID && j + 1 < maxset && std::llabs(m[j + 1]) >= ID) return 1;
  }
  return 0;
}

}  // namespace zek
