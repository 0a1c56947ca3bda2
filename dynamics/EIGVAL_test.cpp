// The group dispatch of the buckling module: type codes that no element
// has stop the run, the types without a geometric stiffness only pass
// their elements.
#include "dynamics/EIGVAL.h"

#include <gtest/gtest.h>

#include "common/STOP.h"
#include "tests/support/zektest.h"

namespace {

using namespace zek;

TEST(BucklingGroups, TypesWithoutGeometricStiffnessOnlyCountTheirElements) {
  // MEMB, SOLID, SHEAR, SHELL1, CMASS, SUPEL, ELAS2, DAMP2, VISC, STRIP:
  // nothing is read, so no element file is needed.
  for (int type : {3, 4, 5, 6, 8, 9, 10, 12, 13, 14}) {
    int64_t ndone = 7;
    GEOMGRP(type, nullptr, 5, ndone, 1);
    EXPECT_EQ(ndone, 12) << type;
  }
}

TEST(BucklingGroups, TypeCodeOutsideTheTypesStopsWithItsOwnText) {
  zektest::Console con;
  for (int type : {0, -1, 19, 20}) {
    int64_t ndone = 0;
    try {
      GEOMGRP(type, nullptr, 1, ndone, 1);
      ADD_FAILURE() << type;
    } catch (const ProgramStop& s) {
      EXPECT_EQ(s.text, "EIGVAL ERROR") << type;
    }
  }
}

}  // namespace
