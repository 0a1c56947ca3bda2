// STRIP results of one strip: the load sets combined with the case's
// multipliers, the static and transient titles, and the number forms.
#include "results/line/STRES14.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/CONTROL.h"
#include "common/EDIT.h"
#include "common/ELMREC.h"
#include "common/LISTING.h"
#include "common/MODEL.h"
#include "common/OPNFIL.h"
#include "common/REQUEST.h"
#include "common/UNITS.h"
#include "tests/support/zektest.h"

using namespace zek;

namespace {

class StripResults : public zektest::ClearedRunDir {
 protected:
  // Closes the listing before the base class does its part, also when a failed ASSERT has left the
  // test body early.
  void TearDown() override {
    close_listing();
    ClearedRunDir::TearDown();
  }
};

TEST_F(StripResults, LoadSetsCombinedByTheirMultipliers) {
  // One strip 2 x 5 with its load point at a quarter chord; E the identity,
  // so that the strip's force and moment are components 3 and 5 of the sum.
  // Load set 1 lifts 1000 with moment 50, set 2 lifts 4.0E7.
  const double fa[12] = {0, 0, 1000, 0, 50, 0, 0, 0, 4.0e7, 0, 0, 0};
  struct Case {
    const char* what;
    int sol, format;
    std::vector<double> lf;  // multipliers (6, 2)
    std::string title, row;
  };
  const std::vector<double> one = {1, 1, 1, 1, 1, 1}, none(6, 0.0);
  // Takes the first set by value, so that one and none can be reused; set 1 fills entries 0 to 5
  // and set 2 entries 6 to 11.
  auto cat2 = [](std::vector<double> a, const std::vector<double>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  const std::string lc = "STRIP ELEMENTS - L.case :       7";
  // In the second case 0.5 x 4.0E7 gives 2.0E7, beyond the fixed-form limit, and over area 10 a
  // pressure of 2.0E6. In the fourth, 4.0E5 x 50 makes a moment of 2.0E7, which does not trigger
  // the exponent form. The last has zero multipliers throughout, so only the load position keeps a
  // value.
  const Case cases[] = {
      {"set 1 alone", 1, 0, cat2(one, none), lc, cat(fX(8), "       5         0.250      1000.000        50.000       100.000")},
      {"a set with zero multipliers adds nothing", 3, 0, cat2(none, {0, 0, 0.5, 0, 0, 0}), lc,
       cat(fX(8), "       5    0.2500E+00    2.0000E+07    0.0000E+00    2.0000E+06")},
      {"the format word", 1, 1, cat2(one, none), lc,
       cat(fX(8), "       5    0.2500E+00    1.0000E+03    5.0000E+01    1.0000E+02")},
      {"a large moment alone keeps the fixed form", 1, 0, cat2({1, 1, 1, 1, 4.0e5, 1}, none), lc,
       cat(fX(8), "       5         0.250      1000.000  20000000.000       100.000")},
      {"transient: no multipliers", 5, 0, cat2(none, none), "STRIP ELEMENTS - Time : 2.50000E-01",
       cat(fX(8), "       5         0.250         0.000         0.000         0.000")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The run data are globals, so each case resets them and inherits no setting from the one
    // before.
    CTL = CtlData{};
    MOD = ModData{};
    REQ = ReqData{};
    CTL.SOL = c.sol;
    CTL.FORMAT = c.format;
    MOD.NTOT = 1, MOD.NELTYP = 1, MOD.KGRP = 1, MOD.LCASE = 2;
    MOD.EGRP[1][1] = 14, MOD.EGRP[1][3] = 1;
    REQ.ELPRT(1, 14) = 1, REQ.ELPRT(2, 14) = 99;
    reset_listing();
    ASSERT_TRUE(open_listing("T.REZ"));
    ASSERT_TRUE(UOPEN(UNIT_DOFS, scratch_name(UNIT_DOFS), UKind::DIR, UStat::REPLACE, dof_record_length(6)));
    ASSERT_TRUE(UOPEN(UNIT_RECOVER, scratch_name(UNIT_RECOVER), UKind::SEQ, UStat::REPLACE));
    const int32_t l[6] = {1, 2, 3, 4, 5, 6};
    write_dof_record(1, 6, l, l);
    StripRcv r;
    r.F = fa;
    // Steps of 7 walk the diagonal of the 6 x 6 matrix.
    for (int i = 0; i < 6; ++i) r.E[7 * i] = 1.0;
    r.EID = 5;
    // The load position 0.5 over the chord 2 gives the 0.25 of the expected rows, and the area 10
    // divides the force.
    const double coef[8] = {0.5, 5, 2, 10, 6.283, 0, 0, 0};
    for (int i = 0; i < 8; ++i) r.C[i] = coef[i];
    Rec rec;
    RCV14B(rec, 2, r);
    SEQWR(UNIT_RECOVER, rec);
    // Back to the start, because STRES14 reads from the current position.
    UREWIND(UNIT_RECOVER);
    std::vector<int32_t> ie(10, 0);
    // The IE_ constants count words from 1; both words name DOF record 1, written above.
    ie[IE_REC1 - 1] = ie[IE_REC2 - 1] = 1;
    std::vector<double> lf = c.lf, fq(12);
    int32_t K = 0;
    StrCall call{ie.data(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, lf.data(), 1, 1, 7, 0.25, 3,
                 K, {fq.data()}};
    STRES14(call);
    EXPECT_EQ(K, 1);
    UCLOSEALL();
    close_listing();
    const std::vector<std::string> lst = zektest::shown(read("T.REZ"));
    const int t = zektest::find_line(lst, c.title);
    ASSERT_GE(t, 0) << c.title;
    // The first row stands six lines below the title, after the four heading lines that STRES14
    // passes in.
    EXPECT_EQ(lst[t + 6], c.row);
  }
}

}  // namespace
