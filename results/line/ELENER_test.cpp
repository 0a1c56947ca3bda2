// Element strain energy from the stored stiffness: a spring between two
// equations, with the DOF lists that constraints and signs give.
#include "common/ELMREC.h"
#include "common/MODEL.h"
#include "common/OPNFIL.h"
#include "common/UNITS.h"
#include "results/line/ELENER.h"
#include "tests/support/zektest.h"

#include <gtest/gtest.h>


using namespace zek;

namespace {

class Energy : public zektest::ClearedRunDir {};

TEST_F(Energy, HalfUKUOverTheDofsWithEquations) {
  // k = 1000 between DOFs 1 and 2; u = 0.1 at equation 1, 0.3 at equation 2.
  MOD = ModData{};
  MOD.NEQ = 2;
  MOD.NUMNP = 1;
  ASSERT_TRUE(UOPEN(UNIT_DOFS, scratch_name(UNIT_DOFS), UKind::DIR, UStat::NEW, dof_record_length(2)));
  ASSERT_TRUE(UOPEN(UNIT_STIFF, scratch_name(UNIT_STIFF), UKind::DIR, UStat::NEW, stiffness_record_length(2)));
  const double k[3] = {1000.0, -1000.0, 1000.0};
  const int32_t map[4] = {1, 1, 1, 2}, dof[2] = {1, 2};
  const double u[2] = {0.1, 0.3};
  struct Case {
    const char* what;
    int32_t eq[2];
    double e;
  };
  const Case cases[] = {
      {"both free", {1, 2}, 0.5 * 1000.0 * 0.2 * 0.2},
      {"a negative equation number counts by its magnitude", {1, -2}, 0.5 * 1000.0 * 0.2 * 0.2},
      {"one end held", {0, 2}, 0.5 * 1000.0 * 0.3 * 0.3},
      {"both ends held", {0, 0}, 0.0},
      {"the DOFs in the other order", {2, 1}, 0.5 * 1000.0 * 0.2 * 0.2},
  };
  int64_t rec = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ++rec;
    write_dof_record(rec, 2, c.eq, dof);
    write_stiffness_record(rec, 2, k, map, nullptr, 0.0, nullptr, 0.0);
    double e = -1.0;
    ELENER(u, e, rec);
    EXPECT_NEAR(e, c.e, 1e-12);
  }
}

}  // namespace
