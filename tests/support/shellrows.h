// Rows of the shell stress tables of the listing, as the deck tests read
// them.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/zektest.h"

namespace zektest {

// A surface row of a stress table: the element and location carried down
// to the rows that leave them blank, the surface label and its numbers.
struct SurfRow {
  int eid;
  std::string loc, surf;
  std::vector<double> v;
};

// Every "bot", "mid" and "top" row of the listing lines, in order.
inline std::vector<SurfRow> surface_rows(const std::vector<std::string>& l) {
  std::vector<SurfRow> rows;
  int eid = 0;
  std::string loc;
  for (const std::string& s : l) {
    if (s.size() < 74 || (s.compare(23, 3, "bot") != 0 && s.compare(23, 3, "mid") != 0 &&
                          s.compare(23, 3, "top") != 0))
      continue;
    if (s.substr(0, 11).find_first_not_of(' ') != std::string::npos) {
      eid = std::stoi(s.substr(0, 11));
      loc = s.substr(11, 8);
    }
    rows.push_back({eid, loc, s.substr(23, 3), numeric_words(s.substr(26))});
  }
  return rows;
}

// The stress rows of the five-quadrilateral patch under a patch state:
// every surface row holds the principal stresses BOT or TOP (SIG-MAX,
// SIG-MIN, TAU-MAX) within TOL, a membrane (BOT all zero) its middle
// surface against "top".  Locations PLANLOC 3: the centre and the four
// edge middles of each element; PLANLOC 4: its four corners.
inline void expect_patch_state_rows(const std::vector<SurfRow>& rows, const double* bot, const double* top, double tol,
                                    int planloc) {
  const size_t surfaces = bot[0] != 0.0 ? 2 : 1;
  ASSERT_EQ(rows.size(), surfaces * (planloc == 3 ? 25u : 20u));
  for (const SurfRow& r : rows) {
    ASSERT_EQ(r.v.size(), 4u);
    const double* w = r.surf == "bot" ? bot : top;
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(r.v[i], w[i], tol) << r.eid << r.loc << r.surf;
  }
  if (planloc == 3) {
    EXPECT_EQ(rows[0].loc, "     cen");
    EXPECT_EQ(rows[surfaces].loc, "     i-j");
    EXPECT_EQ(rows[4 * surfaces].loc, "     l-i");
  } else {
    EXPECT_EQ(rows[0].loc, "       1");
    EXPECT_EQ(rows[3 * surfaces].loc, "       5");
  }
}

}  // namespace zektest
