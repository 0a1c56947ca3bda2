// Test helpers of the element generators: rotations of the grids'
// systems, entries of packed symmetric matrices, and the records that the
// first element of a group left on the scratch files.
#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "common/CONTROL.h"
#include "common/ELMREC.h"
#include "common/MODEL.h"
#include "common/UNITS.h"

namespace zektest {

// A test that starts with fresh control and model data of SOLUTION sol and
// leaves them fresh.
template <int SOL>
class FreshModelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    zek::CTL = zek::CtlData{};
    zek::MOD = zek::ModData{};
    zek::CTL.SOL = SOL;
  }
  void TearDown() override {
    zek::CTL = zek::CtlData{};
    zek::MOD = zek::ModData{};
  }
};

// 3x3 rotation by columns: deg about the axis (ax, ay, az).
inline void axis_rotation(double ax, double ay, double az, double deg, double* t) {
  const double n = std::sqrt(ax * ax + ay * ay + az * az);
  const double u[3] = {ax / n, ay / n, az / n};
  const double c = std::cos(deg * M_PI / 180), s = std::sin(deg * M_PI / 180);
  const double w[3][3] = {{0, -u[2], u[1]}, {u[2], 0, -u[0]}, {-u[1], u[0], 0}};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) t[3 * j + i] = (i == j ? c : 0.0) + s * w[i][j] + (1 - c) * u[i] * u[j];
}

// Entry (i, j) of a packed symmetric matrix, either triangle.
inline double packed_entry(const double* p, int i, int j) {
  return i <= j ? p[zek::packed_index(i, j) - 1] : p[zek::packed_index(j, i) - 1];
}

// The records of the sequential file on unit (0 when it is not open),
// rewound before and after.
inline int count_sequential_records(int unit) {
  if (!zek::UISOPEN(unit)) return 0;
  zek::UREWIND(unit);
  zek::RecIn in;
  int n = 0;
  while (zek::SEQRD(unit, in)) ++n;
  zek::UREWIND(unit);
  return n;
}

// Which records the first element (a two-grid one, twelve DOFs) left: its
// DOF lists must be there; rcv counts the sequential recovery records.
struct FirstElementRecords {
  bool stif = false, mass = false, damp = false;
  int rcv = 0;
};
inline FirstElementRecords first_element_records() {
  FirstElementRecords got;
  int n = 0;
  int32_t l1[24], l2[24];
  EXPECT_TRUE(zek::read_dof_record(1, zek::MAXDOF, n, l1, l2));
  double k[78], m[78], d[78];
  got.stif = zek::read_stiffness_record(1, 12, k);
  got.mass = zek::UISOPEN(zek::UNIT_MASS) && zek::read_mass_record(1, 12, m);
  got.damp = zek::UISOPEN(zek::UNIT_DAMP) && zek::read_damping_record(1, 12, d);
  got.rcv = count_sequential_records(zek::UNIT_RECOVER);
  return got;
}

}  // namespace zektest
