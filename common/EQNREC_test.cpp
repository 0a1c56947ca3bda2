#include "common/EQNREC.h"
#include "common/OPNFIL.h"
#include "common/UNITS.h"
#include "tests/support/zektest.h"

#include <gtest/gtest.h>


using namespace zek;

namespace {

class EquationRecords : public zektest::ClearedRunDir {};

// The numbering writes every equation record in one pass: records in whole
// blocks and the ones after them read back one by one, and the file ends
// at the last record, with no padding that a reader would take for more
// equations.
TEST_F(EquationRecords, PassOverEveryEquationReadsBackRecordByRecord) {
  for (const int32_t n : {0, 5, 4096, 2 * 4096 + 7}) {
    SCOPED_TRACE(n);
    FDELETE(scratch_name(UNIT_EQNS));
    ASSERT_TRUE(UOPEN(UNIT_EQNS, scratch_name(UNIT_EQNS), UKind::DIR, UStat::NEW, EQNLEN));
    write_equation_records(n, [](int32_t e) { return EqnRec{1000 + e, e % 6 + 1, e % 7 == 0 ? 0.5 * e : 0.0}; });
    EXPECT_EQ(URECL(UNIT_EQNS), EQNLEN);
    RecIn in;
    for (int32_t e = 1; e <= n; ++e) {
      EqnRec r;
      ASSERT_TRUE(read_equation_record(e, in, r)) << e;
      EXPECT_EQ(r.grid, 1000 + e);
      EXPECT_EQ(r.comp, e % 6 + 1);
      EXPECT_EQ(r.enforced, e % 7 == 0 ? 0.5 * e : 0.0);
    }
    EqnRec r;
    EXPECT_FALSE(read_equation_record(n + 1, in, r));
    UCLOSE(UNIT_EQNS);
    EXPECT_EQ(file_length(scratch_name(UNIT_EQNS)), static_cast<int64_t>(n) * EQNLEN);
  }
}

}  // namespace
