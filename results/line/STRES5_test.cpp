// Headings of the SHEAR result table: static and transient forms and the
// column line of each rod results option.
#include <gtest/gtest.h>

#include <string>

#include "common/CONTROL.h"
#include "common/EDIT.h"
#include "results/line/STRES5.h"

namespace {

using zek::cat;
using zek::fX;

// Each row is compared against full strings, blanks included, so a column that shifts by one place
// fails. SOL 5 selects the time form, 1 and 3 the load-case form.
TEST(ShearHeadings, CaseOrTimeAndTheColumnsOfTheRodOption) {
  struct Case {
    int sol, opt;
    std::string head, cont, cols;
  };
  const std::string q = cat(fX(8), "Elem", fX(9), "Taxy");
  // The last row passes option 9, outside 0 to 4, and expects the same columns as option 0.
  const Case cases[] = {
      {1, 0, cat(fX(24), "SHEAR ELEMENTS - L.case :       7"), cat(fX(18), "SHEAR ELEMENTS - L.case :       7 (continue)"),
       cat(q, fX(9), "Q-21", fX(9), "Q-23", fX(9), "Q-43", fX(9), "Q-41")},
      {3, 2, cat(fX(24), "SHEAR ELEMENTS - L.case :       7"), cat(fX(18), "SHEAR ELEMENTS - L.case :       7 (continue)"),
       cat(q, fX(8), "QS-21", fX(8), "QS-23", fX(8), "QS-43", fX(8), "QS-41")},
      {5, 4, cat(fX(23), "SHEAR ELEMENTS - Time : 2.50000E-01"),
       cat(fX(17), "SHEAR ELEMENTS - Time : 2.50000E-01 (continue)"),
       cat(q, fX(6), "QFSA-21", fX(6), "QFSA-23", fX(6), "QFSA-43", fX(6), "QFSA-41")},
      {1, 9, cat(fX(24), "SHEAR ELEMENTS - L.case :       7"), cat(fX(18), "SHEAR ELEMENTS - L.case :       7 (continue)"),
       cat(q, fX(9), "Q-21", fX(9), "Q-23", fX(9), "Q-43", fX(9), "Q-41")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(cat(std::to_string(c.sol), " ", std::to_string(c.opt)));
    zek::CTL.SOL = c.sol;
    int32_t k = 0;
    // The heading takes just the case number 7 and the time 0.25 from the call, so the array
    // pointers can stay null.
    const zek::StrCall call{nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                            1,       1,       7,       0.25,    3,       k,       {}};
    const zek::NRTab t = STHEAD5(c.opt, call);
    // Title, underline and the four column strings make six lines in both forms.
    ASSERT_EQ(t.first.size(), 6u);
    ASSERT_EQ(t.cont.size(), 6u);
    EXPECT_EQ(t.first[0], c.head);
    EXPECT_EQ(t.first[1], cat(fX(c.sol == 5 ? 23 : 24), std::string(c.sol == 5 ? 35 : 33, '-')));
    EXPECT_EQ(t.cont[0], c.cont);
    // The 11 characters of " (continue)" lengthen the underline: 33 + 11 = 44 for a load case, 35
    // + 11 = 46 for a time.
    EXPECT_EQ(t.cont[1], cat(fX(c.sol == 5 ? 17 : 18), std::string(c.sol == 5 ? 46 : 44, '-')));
    for (const auto* h : {&t.first, &t.cont}) {
      EXPECT_EQ((*h)[2], "");
      EXPECT_EQ((*h)[3], "");
      EXPECT_EQ((*h)[4], c.cols);
      EXPECT_EQ((*h)[5], "");
    }
  }
  // CTL is global, so it is reset for tests that run later.
  zek::CTL = zek::CtlData{};
}

}  // namespace
