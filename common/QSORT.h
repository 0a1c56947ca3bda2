// The non-recursive quicksort of the card, edge and key sorts.
#pragma once
#include <cstdint>

namespace zek {

// Sorts items 1..n into increasing order.  key(i) gives the key of item i
// by value, less(x, y) compares two keys, swap(i, j) exchanges items i and
// j (in every array that moves with them).  The pivot is the key of the
// middle item of each range, taken by value; the right part of a split is
// sorted first.  The pending ranges are disjoint and hold two items or more
// each, so stack never needs more than n integers.  Not stable.
template <class Key, class Less, class Swap>
void QSORT(int64_t n, int32_t* stack, Key key, Less less, Swap swap) {
  if (n < 2) return;
  int64_t top = 0;
  stack[top++] = 1;
  stack[top++] = static_cast<int32_t>(n);
  while (top > 0) {
    const int64_t hi = stack[--top];
    const int64_t lo = stack[--top];
    int64_t i = lo, j = hi;
    const auto pivot = key((lo + hi) / 2);
    do {
      while (less(key(i), pivot)) ++i;
      while (less(pivot, key(j))) --j;
      if (i <= j) {
        swap(i, j);
        ++i;
        --j;
      }
    } while (i <= j);
    if (j > lo) {
      stack[top++] = static_cast<int32_t>(lo);
      stack[top++] = static_cast<int32_t>(j);
    }
    if (i < hi) {
      stack[top++] = static_cast<int32_t>(i);
      stack[top++] = static_cast<int32_t>(hi);
    }
  }
}

}  // namespace zek
