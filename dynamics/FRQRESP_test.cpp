// The modal frequency response on hand-made modal data: a mode without
// stiffness or damping at 0 Hz, the coupling test, and the equation-major
// records written in several passes.
#include "dynamics/FRQRESP.h"

#include <gtest/gtest.h>

#include <complex>
#include <vector>

#include "common/CONTROL.h"
#include "common/LCFILE.h"
#include "common/MODEL.h"
#include "common/OPNFIL.h"
#include "common/REQUEST.h"
#include "common/RLDREC.h"
#include "common/STOP.h"
#include "common/UNITS.h"
#include "tests/support/zektest.h"

namespace zek {
namespace {

using C = std::complex<double>;

TEST(MODCPL, EitherTriangleAboveTheThresholdCouples) {
  struct Case {
    const char* what;
    int n, m;  // the off-diagonal entry (row, column), 0-based
    double size;
    bool coupled;
  };
  const Case cases[] = {
      {"above the diagonal", 0, 1, 1.0e-3, true},
      {"below the diagonal only (strip aerodynamics)", 1, 0, 1.0e-3, true},
      {"at the threshold", 1, 0, 1.0e-5, false},
      {"below the threshold", 0, 1, 1.0e-7, false},
  };
  for (const Case& c : cases) {
    C z[9] = {};  // LAMBDA 3, two modes used
    z[0] = C(1.0, 0.0);
    z[4] = C(0.0, 1.0);
    z[c.n + 3 * c.m] = c.size;
    EXPECT_EQ(MODCPL(z, 3, 2), c.coupled) << c.what;
  }
  C z[4] = {C(1.0, 0.0), 0.0, 0.0, C(1.0, 0.0)};
  z[1] = 0.5;  // a coupling of an unused mode does not count
  EXPECT_FALSE(MODCPL(z, 2, 1));
}

class FrqResp : public zektest::ClearedRunDir {
 protected:
  // Two equations, two modes (w 0 and 10, generalised masses 1 and 2, unit
  // vectors), no elements, one load case 3 of load (1, 2), the frequencies
  // FRQ; structural damping g by stress.
  void files(const std::vector<double>& frq) {
    MOD.NEQ = 2;
    MOD.LCASES = 1;
    CTL.INCREMEN = static_cast<int32_t>(frq.size());
    CTL.SDAMP = 0.1;
    CTL.SDAMPSTR = 1;
    UOPENX(UNIT_LOADS, scratch_name(UNIT_LOADS), UKind::SEQ, UStat::NEW);
    WRFRQL(UNIT_LOADS, frq.data(), CTL.INCREMEN);
    const int32_t lcid = 3;
    const double p[2] = {1.0, 2.0};
    write_case_ids(UNIT_LOADS, &lcid, 1);
    write_load_vector(UNIT_LOADS, p, 2);
    UOPENX(UNIT_PHASE, scratch_name(UNIT_PHASE), UKind::SEQ, UStat::NEW);
    RLDWR(UNIT_PHASE, RldRec{3, 0, 0});
    UOPENX(UNIT_MODES, scratch_name(UNIT_MODES), UKind::SEQ, UStat::NEW);
    const double e1[2] = {1.0, 0.0}, e2[2] = {0.0, 1.0};
    SEQWR(UNIT_MODES, Rec().r(0.0).r(1.0).R(e1, 2));
    SEQWR(UNIT_MODES, Rec().r(10.0).r(2.0).R(e2, 2));
    UOPENX(UNIT_ELTAB, scratch_name(UNIT_ELTAB), UKind::SEQ, UStat::NEW);
    SEQWR(UNIT_ELTAB, Rec());
    UCLOSE(UNIT_ELTAB);
  }
  void solve(int64_t nbeq) {
    const int L = 2, nf = CTL.INCREMEN;
    std::vector<int32_t> lcid(1), tabid(1), ielem(10);
    std::vector<double> pload(2), tabhdr(4), tabxy(4), frq(nf), w(L), mu(L), phi(4), g(L), m1(4), a2(8), b2(4),
        s2(4), b3(4), s3(4), a4(8), k4(4);
    std::vector<C> u(2), pm(L), qm(L), z(4), zd(L), ub(static_cast<size_t>(2 * nf));
    FRQRESP(lcid.data(), pload.data(), tabid.data(), tabhdr.data(), tabxy.data(), frq.data(), w.data(), mu.data(),
            phi.data(), g.data(), m1.data(), a2.data(), b2.data(), s2.data(), b3.data(), s3.data(), a4.data(),
            k4.data(), u.data(), pm.data(), qm.data(), z.data(), zd.data(), ielem.data(), ub.data(), L, 2, 1, 1,
            nbeq);
  }
  std::vector<C> equation(int r) {
    RecIn rec;
    EXPECT_TRUE(DIRRD(UNIT_CDISP, r, rec));
    std::vector<C> v(static_cast<size_t>(CTL.INCREMEN));
    for (C& x : v) x = rec.c();
    return v;
  }
};

TEST_F(FrqResp, AModeWithoutStiffnessAtZeroHertzLeavesTheOthersTheirResponse) {
  files({0.0});
  zektest::Console con;
  solve(1);
  // Mode 2: i g w^2 mu q = phi' p, q = 2 / (i 0.1 100 2); mode 1 has no
  // response, with a warning.
  const C u2 = C(2.0, 0.0) / C(0.0, 20.0);
  EXPECT_EQ(equation(1)[0], C(0.0, 0.0));
  EXPECT_NEAR(std::abs(equation(2)[0] - u2), 0.0, 1e-14);
  EXPECT_GE(zektest::find_line(con.lines(), "WARNING : Singular modal matrix at frequency 0.0,"), 0);
}

TEST_F(FrqResp, ASingularSystemAtANonZeroFrequencyEndsTheRun) {
  files({1.0});
  zektest::Console con;
  EXPECT_THROW(solve(2), RunEnded);
  EXPECT_GE(zektest::find_line(con.lines(), "ERROR : Singular modal matrix, check damping"), 0);
}

}  // namespace
}  // namespace zek
