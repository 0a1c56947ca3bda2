// The layered-shell drivers on hand-made records: the buckling internal
// loads of a buckling run (one per TRIA3 element from its centre, four per
// QUAD4 element from its Gauss points, also for elements that are not
// printed) and the TRIA3 transverse shear from the planes of the corner
// moments.
#include "results/shell/STRES15.h"

#include <gtest/gtest.h>

#include <vector>

#include "common/CONTROL.h"
#include "common/ELMREC.h"
#include "common/LISTING.h"
#include "common/MODEL.h"
#include "common/OPNFIL.h"
#include "common/REQUEST.h"
#include "common/SHLREC.h"
#include "common/UNITS.h"
#include "elements/line/GEOME2.h"
#include "results/shell/STRES16.h"
#include "tests/support/zektest.h"

using namespace zek;

namespace {

class LayeredDriver : public zektest::ClearedRunDir {
 protected:
  void SetUp() override {
    ClearedRunDir::SetUp();
    MOD.NEQ = 1;
    MOD.KGRP = 1;
    MOD.NELTYP = 1;
    // An empty property file: no materials, no laminates.
    ASSERT_TRUE(UOPEN(UNIT_PROPS, scratch_name(UNIT_PROPS), UKind::SEQ, UStat::NEW));
    Rec none;
    for (int k = 0; k < 8; ++k) SEQWR(UNIT_PROPS, none);
    UCLOSE(UNIT_PROPS);
    ASSERT_TRUE(UOPEN(UNIT_DOFS, scratch_name(UNIT_DOFS), UKind::DIR, UStat::NEW, dof_record_length(24)));
    ASSERT_TRUE(UOPEN(UNIT_RECOVER, scratch_name(UNIT_RECOVER), UKind::SEQ, UStat::NEW));
    ASSERT_TRUE(UOPEN(UNIT_PHASE, scratch_name(UNIT_PHASE), UKind::SEQ, UStat::NEW));
  }
  // A group of nel elements of type t, each with the DOF list of nd DOFs
  // whose first has equation 1 and the others none; u(1) = 1.
  void run(int t, int nel, int nd) {
    MOD.NTOT = nel;
    MOD.EGRP[1][1] = t;
    MOD.EGRP[1][3] = nel;
    MOD.EGRP[1][5] = 3, MOD.EGRP[1][6] = 2, MOD.EGRP[1][7] = 1, MOD.EGRP[1][8] = 1;
    ie.assign(10 * nel, 0);
    std::vector<int32_t> eq(nd, 0), dof(nd, 1);
    eq[0] = 1;
    for (int e = 1; e <= nel; ++e) {
      element_word(ie.data(), e, 2) = t;
      element_word(ie.data(), e, IE_REC1) = e;
      element_word(ie.data(), e, IE_REC2) = e;
      write_dof_record(e, nd, eq.data(), dof.data());
    }
    UREWIND(UNIT_RECOVER);
    double u[1] = {1.0};
    std::vector<double> pe(nel, 0.0), te(nel, 0.0), ns(50), w(4 * 72);
    std::vector<int32_t> nc(3), si(2, 0), sm(2, 0);
    int32_t K = 0;
    StrCall c{ie.data(), u, nc.data(), ns.data(), si.data(), sm.data(), pe.data(), te.data(), nullptr, 1, 1, 1,
              0.0, 0, K, {w.data(), w.data() + 32, w.data() + 64, w.data() + 96, w.data() + 192}};
    (t == 16 ? STRES16 : STRES15)(c);
    EXPECT_EQ(K, nel);
    UREWIND(UNIT_PHASE);
  }
  std::vector<int32_t> ie;
};

TEST_F(LayeredDriver, BucklingRunWritesTheCentreLoadOfEveryTriangle) {
  CTL.SOL = 3;
  // Element e: ex = e 1E-3, ey = -2E-3, gxy = 0.5E-3 at every location;
  // membrane stiffness 1000, so Nx = e, Ny = -2, Nxy = 0.5.
  for (int e = 1; e <= 3; ++e) {
    static Tr3Rcv r;
    r = Tr3Rcv{};
    for (int s = 0; s < 8; ++s) {
      r.DB[108 * s + 0] = e * 1e-3;
      r.DB[108 * s + 1] = -2e-3;
      r.DB[108 * s + 2] = 0.5e-3;
    }
    for (int i = 0; i < 6; ++i) r.DMID[7 * i] = i < 3 ? 1000.0 : 1.0;
    r.G[0] = 1, r.G[1] = 2, r.G[2] = 3;
    r.XL[1] = 1.0, r.YL[2] = 1.0;
    r.EID = 10 + e, r.MTYPE = 1, r.T = 1.0, r.BRATIO = 1.0;
    Rec rec;
    build_tria_recovery(rec, r);
    SEQWR(UNIT_RECOVER, rec);
  }
  run(15, 3, 18);
  for (int e = 1; e <= 3; ++e) {
    double f[4];
    ASSERT_TRUE(read_internal_load(f, 4)) << e;
    EXPECT_NEAR(f[0], -e, 1e-12);
    EXPECT_NEAR(f[1], -0.5, 1e-12);
    EXPECT_NEAR(f[2], -0.5, 1e-12);
    EXPECT_NEAR(f[3], 2.0, 1e-12);
  }
  double f[4];
  EXPECT_FALSE(read_internal_load(f, 4));
}

TEST_F(LayeredDriver, BucklingRunWritesTheFourGaussPointLoadsOfEveryQuadrilateral) {
  CTL.SOL = 3;
  // Element e, Gauss point k: ex = (10 e + k) 1E-3, eyy = -1E-3; centre 0.
  for (int e = 1; e <= 2; ++e) {
    static Qd4Rcv r;
    r = Qd4Rcv{};
    for (int k = 1; k <= 4; ++k) {
      r.BGRD[192 * (k - 1) + 0] = (10 * e + k) * 1e-3;
      r.BGRD[192 * (k - 1) + 1] = -1e-3;
      r.WDET[k - 1] = 0.25;
    }
    for (int i = 0; i < 8; ++i) r.DMID[9 * i] = i < 3 ? 1000.0 : 1.0;
    for (int g = 0; g < 4; ++g) r.G[g] = g + 1;
    r.EID = e, r.MTYPE = 1, r.T = 1.0, r.BRATIO = 1.0;
    Rec rec;
    RCV16B(rec, r);
    SEQWR(UNIT_RECOVER, rec);
  }
  run(16, 2, 24);
  for (int e = 1; e <= 2; ++e)
    for (int k = 1; k <= 4; ++k) {
      double f[4];
      ASSERT_TRUE(read_internal_load(f, 4)) << e << " " << k;
      EXPECT_NEAR(f[0], -(10 * e + k), 1e-12);
      EXPECT_NEAR(f[1], 0.0, 1e-12);
      EXPECT_NEAR(f[2], 0.0, 1e-12);
      EXPECT_NEAR(f[3], 1.0, 1e-12);
    }
  double f[4];
  EXPECT_FALSE(read_internal_load(f, 4));
}

TEST_F(LayeredDriver, StaticRunWritesNoBucklingLoad) {
  CTL.SOL = 1;
  static Tr3Rcv r;
  r = Tr3Rcv{};
  r.EID = 1, r.MTYPE = 1, r.T = 1.0;
  Rec rec;
  build_tria_recovery(rec, r);
  SEQWR(UNIT_RECOVER, rec);
  run(15, 1, 18);
  double f[4];
  EXPECT_FALSE(read_internal_load(f, 4));
}

TEST_F(LayeredDriver, TriangleShearIsTheSlopeOfTheCornerMoments) {
  CTL.SOL = 1;
  REQ.ELPRT(1, 15) = 1, REQ.ELPRT(2, 15) = 1;
  ASSERT_TRUE(open_listing("S.REZ"));
  // Corners (0,0), (2,0), (0,1); bending stiffness 1, so the corner
  // moments are minus the curvatures: Mx = 0, -2, 0 and My = 0, 0, -3, that
  // is Mx = -x and My = -3 y: Qx = 1, Qy = 3 at every location.
  static Tr3Rcv r;
  r = Tr3Rcv{};
  r.DB[108 * 6 + 3] = 2.0;  // slot 16: kx
  r.DB[108 * 7 + 4] = 3.0;  // slot 17: ky
  for (int i = 0; i < 6; ++i) r.DMID[7 * i] = 1.0;
  r.G[0] = 1, r.G[1] = 2, r.G[2] = 3;
  r.XL[1] = 2.0, r.YL[2] = 1.0;
  r.EID = 1, r.MTYPE = 1, r.T = 1.0, r.BRATIO = 1.0;
  Rec rec;
  build_tria_recovery(rec, r);
  SEQWR(UNIT_RECOVER, rec);
  run(15, 1, 18);
  close_listing();
  const auto l = zektest::shown(read("S.REZ"));
  const int at = zektest::find_line(l, "          1     cen   elem  ");
  ASSERT_GE(at, 0);
  EXPECT_EQ(l[at].substr(l[at].size() - 12), "        1.00");
  EXPECT_EQ(l[at + 1].substr(l[at + 1].size() - 12), "        3.00");
}

}  // namespace
