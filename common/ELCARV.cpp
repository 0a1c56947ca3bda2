/*
 * Gives the element drivers their group's card counts and the slice tables for carving the work
 * array. The counts come from MOD at the time of the call, so MOD must be set up first.
 */
#include "common/ELCARV.h"

#include "common/GETCRD.h"
#include "common/MODEL.h"

namespace zek {

// A KGRP outside 1 to 20 counts as a group with no property cards, so EGRP is not indexed with it.
int64_t group_property_count() { return MOD.KGRP >= 1 && MOD.KGRP <= 20 ? MOD.EGRP[MOD.KGRP][2] : 0; }

void skip_group_cards() {
  const int g = MOD.KGRP;
  if (g < 1 || g > 20) return;
  skip_cards(static_cast<int64_t>(MOD.EGRP[g][2]) + MOD.EGRP[g][3]);
}

std::array<Slice, GRID_SLICE_COUNT> grid_slices() {
  const int64_t n = MOD.NUMNP, c = MOD.NCORDS;
  return {{{'I', n}, {'R', n}, {'R', n}, {'R', n}, {'I', n}, {'R', 9 * n}, {'I', c}, {'I', c}, {'R', 9 * c}, {'R', 3 * c}}};
}

// The order is a contract: pointers come back by position. The 10 grid slices and the 11 here must
// fill ShellSlices exactly, which the static_assert enforces.
ShellSlices SHCARV(bool bigload) {
  const int64_t t = MOD.NTOT, l = MOD.LCASES, lay = MOD.NLAYS;
  const int64_t one = bigload ? 1 : 0;
  const auto all = after_grid_slices({{'R', 30 * int64_t{MOD.NMAT}},
                                      {'R', 20 * int64_t{MOD.NPSHEL}},
                                      {'I', 2 * lay},
                                      {'R', 6 * lay},
                                      {'R', 6 * lay},
                                      {'R', 64 * lay},
                                      {'I', 10 * t},
                                      {'R', mulw(7 * int64_t{MOD.NQPRES}, l + 1)},
                                      {'R', 8 * int64_t{MOD.NDQPRES}},
                                      {'R', 36 * l + one},
                                      {'R', l + one}});
  ShellSlices r{};
  static_assert(all.size() == std::size(r.s));
  for (size_t k = 0; k < all.size(); ++k) r.s[k] = all[k];
  return r;
}

}  // namespace zek
