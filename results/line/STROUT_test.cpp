// Nodal averaging of the element post-processor output: the averages, the
// margin cap, the principal values, von Mises stresses and maximal shears
// per surface, against hand-worked tensors.
#include "results/line/STROUT.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <vector>

using namespace zek;

namespace {

struct Tensor {
  int surface;  // 1 top, 2 middle, 3 bottom
  // Sx, Sy, Sz, Txy, Tyz, Tzx, in the order add_nodal_contribution takes them.
  double s[6];
};
struct Composite {
  double tsai, margin;
};
struct Case {
  const char* what;
  std::vector<Tensor> tensors;
  std::vector<Composite> composites;
  std::map<int, double> want;  // output column -> value; every other column 0
};

// Each case fills fresh tables through the contribution functions, as an element routine would,
// then averages row 2 alone.
TEST(NodalAveraging, ColumnsOfOneGrid) {
  // Plane stress a = 100, b = -30 gives sqrt(a*a - a*b + b*b); the cross term is added because the
  // signs differ, which makes 13900 under the root.
  const double vm_plane = std::sqrt(100.0 * 100.0 + 100.0 * 30.0 + 30.0 * 30.0);
  // Pure shear of 50 has principal values 50, 0 and -50. The triaxial values 200, 10 and -50 have
  // half differences 30, 125 and 95, whose squares sum to 25550, and twice that is 51100.
  const double vm_shear = std::sqrt(3.0) * 50.0, vm_tri = std::sqrt(51100.0);
  const std::vector<Case> cases = {
      {"no element reaches the grid", {}, {}, {{3, 5.0}}},
      {"plane stress at the top: 0 set aside, the negative value kept",
       {{1, {100, -30, 0, 0, 0, 0}}},
       {},
       {{1, vm_plane}, {3, 5.0}, {6, vm_plane}, {7, 100}, {8, -30}, {9, 65}, {24, 100}, {25, -30}}},
      {"two elements averaged",
       {{1, {100, 0, 0, 0, 0, 0}}, {1, {50, 0, 0, 0, 0, 0}}},
       {},
       {{1, 75}, {3, 5.0}, {6, 75}, {7, 75}, {9, 37.5}, {24, 75}}},
      {"pure shear in a solid",
       {{2, {0, 0, 0, 50, 0, 0}}},
       {},
       {{1, vm_shear}, {3, 5.0}, {10, vm_shear}, {11, 50}, {12, -50}, {13, 50},
        {18, 50}, {20, -50}, {21, 25}, {22, 50}, {23, 25}, {33, 50}}},
      {"triaxial at the bottom: the smallest magnitude set aside",
       {{3, {10, 200, -50, 0, 0, 0}}},
       {},
       {{1, vm_tri}, {3, 5.0}, {14, vm_tri}, {15, 200}, {16, -50}, {17, 125}, {36, 10}, {37, 200}, {38, -50}}},
      {"equal magnitudes: the first set aside",
       {{1, {30, 30, -30, 0, 0, 0}}},
       {},
       {{1, 60}, {3, 5.0}, {6, 60}, {7, 30}, {8, -30}, {9, 30}, {24, 30}, {25, 30}, {26, -30}}},
      {"composite margins averaged and capped", {}, {{0.5, 7.0}, {0.7, 9.0}}, {{2, 0.6}, {3, 5.0}}},
      {"composite margins below the cap", {}, {{0.2, 2.0}, {0.4, 3.0}}, {{2, 0.3}, {3, 2.5}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Two rows are allotted and only the second is used, so that a wrong row offset shows up in
    // the first.
    std::vector<int32_t> nc(NCWDS * 2, 0);
    std::vector<double> ns(NSWDS * 2, 0.0);
    for (const Tensor& t : c.tensors)
      add_nodal_contribution(nc.data(), ns.data(), 2, t.surface == 1 ? t.s : nullptr, t.surface == 2 ? t.s : nullptr,
             t.surface == 3 ? t.s : nullptr);
    for (const Composite& m : c.composites) composite_index(nc.data(), ns.data(), 2, m.tsai, m.margin);
    nodal_averages(nc.data(), ns.data(), 2);
    // Columns without an expected value are checked against 0, so a result written to the wrong
    // column fails too.
    for (int k = 1; k <= NODCOL; ++k) {
      const auto it = c.want.find(k);
      const double want = it == c.want.end() ? 0.0 : it->second;
      EXPECT_NEAR(sum_word(ns.data(), 2, k), want, 1e-9 * (1.0 + std::abs(want))) << nodal_title(k);
    }
    // Averaging row 1 by mistake would leave the margin cap of 5 in its third word.
    for (int k = 0; k < NSWDS; ++k) ASSERT_EQ(ns[k], 0.0);  // row 1 untouched
  }
}

TEST(NodalAveraging, OneContributionOfAShellCountsOnce) {
  // Top and bottom of one element: each surface keeps its own tensor.
  std::vector<int32_t> nc(NCWDS, 0);
  std::vector<double> ns(NSWDS, 0.0);
  const double top[6] = {100, 0, 0, 0, 0, 0}, bottom[6] = {-100, 0, 0, 0, 0, 0};
  // Counting each surface separately would give a count of 2 and halve the averages to 50 and -50.
  add_nodal_contribution(nc.data(), ns.data(), 1, top, nullptr, bottom);
  EXPECT_EQ(count_word(nc.data(), 1, 3), 1);
  nodal_averages(nc.data(), ns.data(), 1);
  EXPECT_EQ(sum_word(ns.data(), 1, 24), 100.0);
  EXPECT_EQ(sum_word(ns.data(), 1, 36), -100.0);
  // The von Mises stress ignores the sign, so both surfaces give 100 and do not cancel.
  EXPECT_NEAR(sum_word(ns.data(), 1, 1), 100.0, 1e-9);
}

}  // namespace
