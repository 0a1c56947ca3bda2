// Face pressures: consistent loads of a loaded shell or membrane face and of
// solid faces, the side that a reference grid decides, linear pressure
// fields, the records each solution type gets and the reference-grid errors.
#include "common/CONTROL.h"
#include "common/ELMREC.h"
#include "common/MATMUL.h"
#include "common/MODEL.h"
#include "common/PROPREC.h"
#include "common/STOP.h"
#include "common/UNITS.h"
#include "elements/line/QPRLOD.h"
#include "tests/support/zektest.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>


using namespace zek;

namespace {

struct Load {
  int32_t eid = 0, row = 0;
  int ng = 0;
  std::vector<double> f, g;
  int32_t grid[6] = {};
};

class FacePressure : public zektest::ClearedRunDir {
 protected:
  void SetUp() override {
    ClearedRunDir::SetUp();
    CTL.SOL = 1;
    UOPENX(UNIT_LOADS, "ZEK007.BIN", UKind::SEQ, UStat::NEW);
  }

  // Grids in ascending labels 1, 2, ...
  std::vector<int32_t> gid;
  std::vector<double> x, y, z, t;
  std::vector<int32_t> cd;
  void grid(double px, double py, double pz) {
    gid.push_back(static_cast<int32_t>(gid.size() + 1));
    x.push_back(px), y.push_back(py), z.push_back(pz), cd.push_back(0);
    const double id[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    t.insert(t.end(), id, id + 9);
    MOD.NUMNP = static_cast<int>(gid.size());
  }
  // One static set QID 5 with a slot per case: reference grid, pressure,
  // gradients, system.
  std::vector<double> qtab;
  void qpress(const std::vector<std::array<double, 6>>& cases) {
    MOD.LCASES = static_cast<int>(cases.size());
    MOD.NQPRES = 1;
    qtab.assign(7 * (MOD.LCASES + 1), 0.0);
    for (size_t c = 0; c < cases.size(); ++c) {
      qtab[7 * c] = 5;
      for (int k = 0; k < 6; ++k) qtab[7 * c + 1 + k] = cases[c][k];
    }
  }
  std::vector<double> dtab;
  std::vector<int32_t> cid = {0}, ctype = {0};
  std::vector<double> tc = std::vector<double>(9), org = std::vector<double>(3);

  // The loads of a kind-0 face of grids nod (element axes and side
  // differences formed here as the shell generators do).
  int call(std::vector<int32_t> nod, int kind = 0, int face = 0) {
    std::vector<double> fprs(36 * MOD.LCASES + 1), pcen(MOD.LCASES + 1);
    double cc[3] = {}, bb[3] = {}, eax[9] = {}, area = 0;
    if (kind == 0) {
      double fax[9], uprs[36], cen[3];
      if (nod.size() == 3) {
        area = QPRTRI(x.data(), y.data(), z.data(), nod.data(), cc, bb, fax, uprs, cen);
      } else {
        area = QPRQUA(x.data(), y.data(), z.data(), nod.data(), fax, uprs, cen);
      }
      COPYR(fax, eax, 9);
      TRANSQ(eax, 3, 3);  // rows the axes
    }
    int nerr = 0;
    QPRLOD(gid.data(), x.data(), y.data(), z.data(), cd.data(), t.data(), cid.data(), ctype.data(), tc.data(),
           org.data(), qtab.data(), dtab.data(), fprs.data(), pcen.data(), nod.data(), cc, bb, eax, area, 77, 3,
           static_cast<int>(nod.size()), 5, face, kind, MOD.LCASES + 1, nerr);
    return nerr;
  }
  std::vector<Load> loads() {
    std::vector<Load> v;
    UREWIND(UNIT_LOADS);
    RecIn in;
    while (SEQRD(UNIT_LOADS, in)) {
      Load l;
      l.f.resize(36 * MOD.LCASES);
      l.g.resize(MOD.LCASES);
      if (parse_element_load(in, MOD.LCASES, l.eid, l.row, l.ng, l.f.data(), l.g.data(), l.grid)) v.push_back(l);
    }
    return v;
  }
};

}  // namespace

TEST_F(FacePressure, TriangleGetsAThirdOfPAAtEachCornerAndItsCornerMoments) {
  grid(0, 0, 0), grid(2, 0, 0), grid(0.5, 1.5, 0);
  // Case 1 uniform p = 3; case 2 a reference grid above the face: the
  // load turns round; case 3 no card for the case.
  grid(0.5, 0.5, 4);
  qpress({{0, 3.0, 0, 0, 0, 0}, {4, 3.0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}});
  ASSERT_EQ(call({1, 2, 3}), 0);
  const auto v = loads();
  ASSERT_EQ(v.size(), 1u);
  const Load& l = v[0];
  EXPECT_EQ(l.eid, 77);
  EXPECT_EQ(l.row, 3);
  ASSERT_EQ(l.ng, 3);
  EXPECT_EQ(l.grid[0], 1);
  EXPECT_EQ(l.grid[2], 3);
  const double a = 1.5;  // area
  // Element plane coordinates: x along G1-G2; c = x3-x2.., b = y2-y3..
  const double xl[3] = {-2.5 / 3, 3.5 / 3, -1.0 / 3}, yl[3] = {-0.5, -0.5, 1.0};
  const double c[3] = {xl[2] - xl[1], xl[0] - xl[2], xl[1] - xl[0]}, b[3] = {yl[1] - yl[2], yl[2] - yl[0], yl[0] - yl[1]};
  for (int cs = 0; cs < 3; ++cs) {
    const double p = cs == 0 ? 3.0 : cs == 1 ? -3.0 : 0.0;
    EXPECT_DOUBLE_EQ(l.g[cs], p);
    for (int n = 0; n < 3; ++n) {
      const int j = (n + 1) % 3, k = (n + 2) % 3;
      const double* f = &l.f[18 * cs + 6 * n];
      EXPECT_NEAR(f[0], 0.0, 1e-14);
      EXPECT_NEAR(f[1], 0.0, 1e-14);
      EXPECT_NEAR(f[2], p * a / 3, 1e-14);
      EXPECT_NEAR(f[3], p * a / 30 * (c[k] - c[j]), 1e-14) << n;
      EXPECT_NEAR(f[4], p * a / 30 * (b[j] - b[k]), 1e-14) << n;
      EXPECT_NEAR(f[5], 0.0, 1e-14);
    }
  }
}

TEST_F(FacePressure, LinearFieldIsTakenAtTheCentreInTheSystemOfTheSet) {
  // A skewed quadrilateral (a parallelogram) in the plane z = 1.
  grid(0, 0, 1), grid(2, 0, 1), grid(3, 1, 1), grid(1, 1, 1);
  grid(0, 0, -5);  // reference grid below: the load along +z
  grid(1, 1, 0);   // reference grid in no plane of the face, below
  // A cylindrical system 9 about basic z: the Y gradient multiplies the
  // difference of the angles in degrees.
  cid = {9}, ctype = {1};
  tc = {1, 0, 0, 0, 1, 0, 0, 0, 1}, org = {0, 0, 0};
  MOD.NCORDS = 1;
  qpress({{5, 2.0, 0.5, -0.25, 1.0, 0}, {6, 2.0, 0, 1.0, 0, 9}});
  ASSERT_EQ(call({1, 2, 3, 4}), 0);
  const auto v = loads();
  ASSERT_EQ(v.size(), 1u);
  const double area = 2.0;  // base 2, height 1
  const double cen[3] = {1.5, 0.5, 1.0};
  // Case 1: C - P = (1.5, 0.5, 6).
  const double p1 = 2.0 + 0.5 * 1.5 - 0.25 * 0.5 + 1.0 * 6.0;
  // Case 2: angles of C and of grid 6 (1, 1) about z.
  const double p2 = 2.0 + (std::atan2(cen[1], cen[0]) - std::atan2(1.0, 1.0)) * 180 / M_PI;
  const double want[2] = {p1, p2};
  for (int cs = 0; cs < 2; ++cs) {
    EXPECT_NEAR(v[0].g[cs], want[cs], 1e-12) << cs;
    for (int n = 0; n < 4; ++n) {
      const double* f = &v[0].f[24 * cs + 6 * n];
      EXPECT_NEAR(f[2], want[cs] * area / 4, 1e-12) << cs << " " << n;
      for (int k : {0, 1, 3, 4, 5}) EXPECT_NEAR(f[k], 0.0, 1e-12);
    }
  }
}

TEST_F(FacePressure, SolidFacesArePressedFromOutside) {
  // Unit cube of a hexahedron: face 2 (grids 5 6 7 8, the top) points out
  // along +z, so a positive pressure pushes it down into the solid; wedge
  // face 1 is a triangle.
  const double p[8][3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
  for (auto& q : p) grid(q[0], q[1], q[2]);
  qpress({{0, 4.0, 0, 0, 0, 0}});
  ASSERT_EQ(call({1, 2, 3, 4, 5, 6, 7, 8}, 3, 2), 0);
  ASSERT_EQ(call({1, 2, 3, 5, 6, 7}, 2, 1), 0);
  const auto v = loads();
  ASSERT_EQ(v.size(), 2u);
  ASSERT_EQ(v[0].ng, 4);
  for (int n = 0; n < 4; ++n) {
    EXPECT_EQ(v[0].grid[n], 5 + n);
    EXPECT_NEAR(v[0].f[6 * n + 2], -4.0 * 0.25, 1e-14);
  }
  EXPECT_DOUBLE_EQ(v[0].g[0], -4.0);
  // Wedge face 1 (2, 1, 3) lies in z = 0 with its normal down: pressed up.
  ASSERT_EQ(v[1].ng, 3);
  EXPECT_EQ(v[1].grid[0], 2);
  EXPECT_EQ(v[1].grid[1], 1);
  for (int n = 0; n < 3; ++n) EXPECT_NEAR(v[1].f[6 * n + 2], 4.0 * 0.5 / 3, 1e-14);
}

TEST_F(FacePressure, ReferenceGridInsideASolidPushesItsFaceOut) {
  // The same top face with a reference grid at the centre of the bottom:
  // the load pushes the face away from the grid, out of the solid.
  const double p[8][3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
  for (auto& q : p) grid(q[0], q[1], q[2]);
  grid(0.5, 0.5, 0.0);
  qpress({{9, 4.0, 0, 0, 0, 0}});
  ASSERT_EQ(call({1, 2, 3, 4, 5, 6, 7, 8}, 3, 2), 0);
  const auto v = loads();
  ASSERT_EQ(v.size(), 1u);
  EXPECT_DOUBLE_EQ(v[0].g[0], 4.0);
  for (int n = 0; n < 4; ++n) EXPECT_NEAR(v[0].f[6 * n + 2], 1.0, 1e-14);
}

TEST_F(FacePressure, RecordsFollowTheSolutionType) {
  grid(0, 0, 0), grid(1, 0, 0), grid(0, 1, 0);
  qpress({{0, 1.0, 0, 0, 0, 0}});
  MOD.NDQPRES = 1;
  dtab = {5, 2, 0, 10.0, 0.1, 0.2, 0.3, 0.4};
  struct Case {
    int sol;
    int static_records, dynamic_records;
  } cases[] = {{0, 1, 0}, {1, 1, 0}, {2, 0, 0}, {5, 0, 1}, {6, 1, 0}};
  for (const Case& cs : cases) {
    UCLOSE(UNIT_LOADS, true);
    UOPENX(UNIT_LOADS, "ZEK007.BIN", UKind::SEQ, UStat::NEW);
    CTL.SOL = cs.sol;
    ASSERT_EQ(call({1, 2, 3}), 0);
    EXPECT_EQ(static_cast<int>(loads().size()), cs.static_records) << "SOL " << cs.sol;
    UREWIND(UNIT_LOADS);
    RecIn in;
    int dyn = 0;
    while (SEQRD(UNIT_LOADS, in)) {
      if (in.size() != 4 + 8 * 18 + 4 * 3 + 4 + 8 * 5) continue;
      ++dyn;
      EXPECT_EQ(in.i(), 3);
      double u[18];
      in.R(u, 18);
      EXPECT_NEAR(u[2], 0.5 / 3, 1e-14);  // along +z: no reference grid
      int32_t g[3];
      in.I(g, 3);
      EXPECT_EQ(in.i(), 2);
      EXPECT_EQ(in.r(), 10.0);
    }
    EXPECT_EQ(dyn, cs.dynamic_records) << "SOL " << cs.sol;
  }
}

TEST_F(FacePressure, ReferenceGridsThatCannotDecideTheSideAreErrors) {
  grid(0, 0, 0), grid(3, 0, 0), grid(0, 3, 0);
  grid(1, 1, 0);  // the centre
  grid(7, 7, 0);  // in the plane
  struct Case {
    double grid, sys;
    std::vector<std::string> text;
  } cases[] = {
      {4, 0, {"ERROR : QPRESS card :       5 contains grid point that lays in",
              "        the element plane - element No :      77."}},
      {5, 0, {"ERROR : QPRESS card :       5 contains grid point that lays in"}},
      {99, 0, {"ERROR : Element :      77 is conected with QPRESS card No :       5",
               "        which contains unknown grid point No :      99."}},
  };
  CTL.SOL = 0;
  for (const Case& cs : cases) {
    UCLOSE(UNIT_LOADS, true);
    UOPENX(UNIT_LOADS, "ZEK007.BIN", UKind::SEQ, UStat::NEW);
    qpress({{cs.grid, 1.0, 0, 0, 0, cs.sys}});
    zektest::Console con;
    EXPECT_EQ(call({1, 2, 3}), 1) << cs.grid;
    for (const std::string& s : cs.text) EXPECT_TRUE(zektest::has_line(con.lines(), s)) << s;
    EXPECT_TRUE(loads().empty()) << "an input check writes no record for the element";
  }
  // With a solution asked for, the run ends on the error.
  CTL.SOL = 1;
  qpress({{4, 1.0, 0, 0, 0, 0}});
  zektest::Console con;
  EXPECT_THROW(call({1, 2, 3}), RunEnded);
}
