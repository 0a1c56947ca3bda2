#include "executive/DRVSTA.h"

#include <string>
#include <utility>
#include <vector>

#include "common/CONTROL.h"
#include "common/LOCATE.h"
#include "common/MODEL.h"
#include "common/NWORDS.h"
#include "common/OPNFIL.h"
#include "common/PTIME.h"
#include "common/REQUEST.h"
#include "common/STOP.h"
#include "executive/PENDING.h"
#include "solve/nodal_fixture.h"

namespace zek {
namespace {

std::vector<std::pair<std::string, std::vector<int64_t>>> calls;
void record(const char* m, std::initializer_list<int64_t> s) { calls.emplace_back(m, std::vector<int64_t>(s)); }

class Drivers : public nodfix::NodalTest {
 protected:
  void SetUp() override {
    NodalTest::SetUp();
    calls.clear();
    PNDTRACE = record;
    // The files a run holds open when the solution drivers start.
    UOPEN(1, ZEKNAM(1), UKind::DIR, UStat::REPLACE, 120);
    UOPEN(7, ZEKNAM(7), UKind::SEQ, UStat::REPLACE);
    const int32_t id = 1;
    SEQWR(7, Rec().i(id));
    MOD.LCASES = MOD.LCASE = 1;
    MOD.NEQ = 10;
    MOD.NUMNP = 4;
    MOD.NTOT = 3;
    MOD.LBLOCK = 55;
  }
  void TearDown() override {
    PNDTRACE = nullptr;
    NodalTest::TearDown();
  }
  std::vector<std::string> names() const {
    std::vector<std::string> v;
    for (auto& c : calls) v.push_back(c.first);
    return v;
  }
  const std::vector<int64_t>& args(const std::string& m, int nth = 1) const {
    for (auto& c : calls)
      if (c.first == m && --nth == 0) return c.second;
    static const std::vector<int64_t> none;
    ADD_FAILURE() << m << " not called";
    return none;
  }
  // Runs the static drivers as the main program does; the exit status when
  // the run ends inside them, else -1.
  int statics(double* work = WORKARR(), int64_t maxwrd = MAXWRD_STD) {
    try {
      DRVSTA(work, maxwrd);
      DRVPST(work, maxwrd);
    } catch (const RunEnded& e) {
      return e.status;
    }
    return -1;
  }
};

using V = std::vector<std::string>;

TEST_F(Drivers, DISABLED_LinearStaticSequence) {
  CTL.SOL = 1;
  EXPECT_EQ(statics(), -1);
  EXPECT_EQ(names(), (V{"SLOAD", "MEMMGR", "ADDSTF", "ADDCON", "REDUCE", "SYSPAR", "GSMOUT", "DECOMP", "SOLVER",
                        "REDUCE", "STRESS"}));
  EXPECT_EQ(args("SLOAD"), (std::vector<int64_t>{10, 24, 1, 3, 4}));
  EXPECT_EQ(args("ADDSTF"), (std::vector<int64_t>{0, 0, 1}));
  EXPECT_EQ(args("ADDCON"), (std::vector<int64_t>{1, 1}));
  EXPECT_EQ(args("REDUCE", 1), (std::vector<int64_t>{10, 1, 1, 1}));
  EXPECT_EQ(args("REDUCE", 2), (std::vector<int64_t>{10, 1, 1, 2}));
  EXPECT_EQ(args("GSMOUT"), (std::vector<int64_t>{1}));
  EXPECT_EQ(args("DECOMP")[0], 1);  // the stiffness blocks
  EXPECT_EQ(args("DECOMP")[7], 1);  // negative pivots reported
  EXPECT_EQ(args("SOLVER")[5], 1);
  EXPECT_EQ(args("SOLVER")[6], 1);  // strain energy printed
  EXPECT_EQ(args("STRESS")[0], 0);  // output step
  EXPECT_FALSE(exists(ZEKNAM(1)));  // the card file goes with the loads
}

TEST_F(Drivers, DISABLED_OptionsAddTheirModules) {
  CTL.SOL = 1;
  CTL.FIXOTO = 3;
  CTL.CHECK = 1;
  MOD.LCASES = 0;
  MOD.NENFOR = 2;
  statics();
  EXPECT_EQ(names(), (V{"MEMMGR", "ADDSTF", "ADDCON", "FIXOTO", "REDUCE", "SYSPAR", "GSMOUT", "DECOMP", "EIGCAL",
                        "SOLVER", "REDUCE", "STRESS"}));
  EXPECT_EQ(args("FIXOTO"), (std::vector<int64_t>{55}));
  EXPECT_EQ(args("SOLVER")[6], 0);  // enforced displacements: no strain energy
}

TEST_F(Drivers, DISABLED_ConditionCheckVectorCounts) {
  struct Case {
    int32_t neq;
    int64_t nv, nlv;
  };
  for (const Case& c : {Case{1, 1, 9}, Case{1000, 2, 1000}, Case{2, 2, 18}}) {
    SCOPED_TRACE(c.neq);
    calls.clear();
    CTL.SOL = 1;
    CTL.CHECK = 1;
    MOD.LCASES = 0;
    MOD.NEQ = c.neq;
    UOPEN(1, ZEKNAM(1), UKind::DIR, UStat::REPLACE, 120);
    statics();
    EXPECT_EQ(args("EIGCAL")[6], c.nv);
    EXPECT_EQ(args("EIGCAL")[7], c.nlv);
    EXPECT_EQ(args("EIGCAL")[0], c.neq);
  }
}

TEST_F(Drivers, DISABLED_SoftExitTwoEndsAfterTheStiffnessOutput) {
  CTL.SOL = 1;
  CTL.SOFTEXIT = 2;
  EXPECT_EQ(statics(), EXIT_NORMAL);
  EXPECT_EQ(names().back(), "GSMOUT");
}

TEST_F(Drivers, DISABLED_BucklingRunsAfterTheStaticResultsAndNeverPost) {
  CTL.SOL = 3;
  REQ.POSTOUT[16] = 40;
  CTL.UFOUT[10] = 1;
  CTL.POSTFMT = 2;
  REQ.POSTOUT[10] = 1;
  statics();
  const V n = names();
  ASSERT_GE(n.size(), 2u);
  EXPECT_EQ(n[n.size() - 2], "STRESS");
  EXPECT_EQ(n.back(), "EIGVAL");
  // Both result files of the modes were created and closed again.
  EXPECT_TRUE(exists("ZEK.UF3"));
  EXPECT_TRUE(exists("ZEK_MOD.NEU"));
  EXPECT_FALSE(UISOPEN(40));
  EXPECT_FALSE(UISOPEN(42));
}

TEST_F(Drivers, DISABLED_PanelPostProcessingOnlyWhenAskedForInStatics) {
  for (int ask : {0, 1, 2}) {
    SCOPED_TRACE(ask);
    calls.clear();
    REQ = ReqData{};
    CTL.SOL = 1;
    if (ask == 1) REQ.POSTOUT[16] = 12;
    if (ask == 2) REQ.PRTREQ(2, 1, 7) = 5;
    UOPEN(1, ZEKNAM(1), UKind::DIR, UStat::REPLACE, 120);
    statics();
    EXPECT_EQ(names().back(), ask ? "POST" : "STRESS");
  }
}

TEST_F(Drivers, DISABLED_ResultFilesOpenBetweenTheTwoDrivers) {
  CTL.SOL = 1;
  CTL.UFOUT[14] = 1;  // strains only
  CTL.POSTFMT = 2;
  REQ.POSTOUT[7] = 41;
  write("ZEK.UF2", "old");
  DRVSTA(WORKARR(), MAXWRD_STD);
  EXPECT_TRUE(UISOPEN(40));
  EXPECT_EQ(UNAME(40), "ZEK.UF2");
  EXPECT_TRUE(UISOPEN(42));
  EXPECT_EQ(UNAME(42), "ZEK_FEM.NEU");
  EXPECT_EQ(read("ZEK.UF2"), "");
  DRVPST(WORKARR(), MAXWRD_STD);
  EXPECT_FALSE(UISOPEN(40));
  EXPECT_FALSE(UISOPEN(42));
  EXPECT_TRUE(exists("ZEK_FEM.NEU"));
}

TEST_F(Drivers, DISABLED_ModelUniversalFileClosesWithTheLoads) {
  CTL.SOL = 1;
  CTL.UFOUT[1] = 1;
  UOPEN(40, "ZEK.UF1", UKind::TXT, UStat::REPLACE);
  DRVSTA(WORKARR(), MAXWRD_STD);
  EXPECT_FALSE(UISOPEN(40));
}

TEST_F(Drivers, DISABLED_InputCheckAssemblesNothing) {
  CTL.SOL = 0;
  CTL.UFOUT[1] = 1;
  UOPEN(40, "ZEK.UF1", UKind::TXT, UStat::REPLACE);
  DRVCHK(WORKARR(), MAXWRD_STD);
  EXPECT_EQ(names(), (V{"SLOAD", "MEMMGR", "DLOAD", "SYSPAR"}));
  EXPECT_EQ(args("DLOAD"), (std::vector<int64_t>{55}));
  EXPECT_FALSE(exists(ZEKNAM(1)));
  EXPECT_FALSE(UISOPEN(40));
  calls.clear();
  MOD.LCASES = 0;
  UOPEN(1, ZEKNAM(1), UKind::DIR, UStat::REPLACE, 120);
  DRVCHK(WORKARR(), MAXWRD_STD);
  EXPECT_EQ(names(), (V{"MEMMGR", "DLOAD", "SYSPAR"}));
}

TEST_F(Drivers, DISABLED_SlicesThatDoNotFitEndTheRunWithTheModulesLabel) {
  struct Case {
    const char* label;
    int32_t lcases;
    int64_t lblock;
  };
  // The static loads are checked; so is the assembly, whose slices the
  // block plan sizes.
  for (const Case& c : {Case{"SLOAD   ", 1, 10}, Case{"ADDSTF  ", 0, 500}}) {
    SCOPED_TRACE(c.label);
    calls.clear();
    CTL.SOL = 1;
    MOD.LCASES = c.lcases;
    MOD.NEQ = 100;
    MOD.LBLOCK = c.lblock;
    LSTOPEN("T.REZ");
    UOPEN(1, ZEKNAM(1), UKind::DIR, UStat::REPLACE, 120);
    std::vector<double> small(300);
    EXPECT_EQ(statics(small.data(), 300), EXIT_ERROR);
    EXPECT_NE(console().find(std::string("EXIT from sub-module : ") + c.label), std::string::npos);
    EXPECT_TRUE(calls.empty() || names().back() != "ADDSTF");
  }
}

}  // namespace
}  // namespace zek

namespace zek {
namespace {

class DriversWithResults : public Drivers {
 protected:
  void SetUp() override {
    Drivers::SetUp();
    PNDNOSOL = false;  // the test lays out the solution files itself
  }
  void TearDown() override {
    PNDNOSOL = true;
    Drivers::TearDown();
  }
};

TEST_F(DriversWithResults, DISABLED_NodalResultWritersInTurn) {
  nodfix::Model m = nodfix::twobeams(2.1e5, 10.0, 100.0, 100.0, 0.0, 10.0, 3);
  m.fbid = {1};
  m.fbcid = {0};
  m.fbelem = {{101}};
  m.write();
  UOPEN(1, ZEKNAM(1), UKind::DIR, UStat::REPLACE, 120);
  CTL.SOL = 1;
  for (int k : {1, 2, 4, 5}) REQ.PRTREQ(1, 1, k) = 1, REQ.PRTREQ(2, 1, k) = BIG;
  EXPECT_EQ(statics(), -1);
  auto c = zektest::shown(console());
  int p = zektest::find_line(c, "PRINTD"), r = zektest::find_line(c, "REACT"), g = zektest::find_line(c, "GPFOR"),
      f = zektest::find_line(c, "FBODY");
  EXPECT_GE(p, 0);
  EXPECT_GT(r, p);
  EXPECT_GT(g, r);
  EXPECT_GT(f, g);
  auto l = listing();
  EXPECT_GE(zektest::find_line(l, "NODAL TRANSLATIONS - L.case :       3"), 0);
  EXPECT_GE(zektest::find_line(l, "ABSOLUTE DIFFERENCE (input and reactions)"), 0);
  EXPECT_GE(zektest::find_line(l, "ELEMENT GRID POINT FORCES - L.case :       3"), 0);
  EXPECT_GE(zektest::find_line(l, "FREE BODY FORCES AND MOMENTS SUMMARY"), 0);
}

TEST_F(DriversWithResults, DISABLED_ResultWriterSlicesThatDoNotFit) {
  struct Case {
    const char* label;
    int32_t maxfb;
    int64_t maxwrd;
  };
  for (const Case& c : {Case{"PRINTD  ", 0, 10000}, Case{"REACTER ", 0, 14000}, Case{"FBODY   ", 20000, 20000}}) {
    SCOPED_TRACE(c.label);
    CTL.SOL = 1;
    MOD.LCASES = 0;
    MOD.NEQ = 1;
    MOD.LBLOCK = 1;
    MOD.NUMNP = 1000;
    MOD.NTOT = 1;
    MOD.NFBODY = 1;
    MOD.MAXFB = c.maxfb;
    LSTOPEN("T.REZ");
    UOPEN(1, ZEKNAM(1), UKind::DIR, UStat::REPLACE, 120);
    std::vector<double> small(c.maxwrd);
    EXPECT_EQ(statics(small.data(), c.maxwrd), EXIT_ERROR);
    EXPECT_NE(console().find(std::string("EXIT from sub-module : ") + c.label), std::string::npos);
  }
}

}  // namespace
}  // namespace zek
