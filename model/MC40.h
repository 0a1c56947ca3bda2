// Profile-reducing ordering of a sparse symmetric pattern: Sloan's
// algorithm applied to each connected component in turn, from a
// pseudo-peripheral pair of its nodes, with the front kept in a heap.
#pragma once
#include <cstdint>

namespace zek {

// kind 1: the pattern is given by its strictly lower triangle, entry k
// (1..ne) being row irn[k-1], column jcn[k-1].  irn has room for 2*ne
// integers, icptr for n+1, iw for 3n+2; all three are work (irn is
// overwritten).  On return perm[i-1] is the new position of node i: the
// isolated nodes first in increasing order, then the components one after
// another in the order of their lowest node; or the input order (perm[i-1]
// = i) when that order's profile is not larger, and after an error.
// profil: profile of the input order and of the order returned.  flag: 0,
// positive after a warning (diagonal entries and entries out of range are
// passed over; an entry above the diagonal counts as its mirror), negative
// after an error.  Messages go to the console.
void MC40(int32_t kind, int32_t n, int32_t ne, int32_t* irn, const int32_t* jcn, int32_t* icptr, int32_t* perm,
          int32_t* iw, int64_t* profil, int32_t& flag);

}  // namespace zek
