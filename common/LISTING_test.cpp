#include "common/LISTING.h"

#include "tests/support/zektest.h"

namespace zek {
namespace {

// Progress lines over one another: each line's own item and total, also
// when the total changes between lines or grows past its eight columns.
TEST(Progress, EachLineItsOwnCounts) {
  zektest::Console con;
  CONLIN(" BEAM");
  progress_line('+', "BEAM", 1, 999850);
  progress_line('+', "BEAM", 999850, 999850);
  progress_line('+', "GRID", 2, 7);
  progress_line('+', "QUAD4", 3, 7);
  progress_line('+', "SHEAR", 4, 123456789);
  EXPECT_EQ(con.text(),
            "BEAM\r"
            "BEAM   No       1 from  999850\r"
            "BEAM   No  999850 from  999850\r"
            "GRID   No       2 from       7\r"
            "QUAD4  No       3 from       7\r"
            "SHEAR  No       4 from********\r");
}

}  // namespace
}  // namespace zek
