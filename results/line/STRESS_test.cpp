// The element-result driver: its output gate, the work slices per type and
// their check, the groups that keep the element counter, and the files it
// leaves for the panel post-processing and the buckling solution.
#include "common/CONTROL.h"
#include "common/EDIT.h"
#include "common/MODEL.h"
#include "common/NWORDS.h"
#include "common/OPNFIL.h"
#include "common/REQUEST.h"
#include "common/RESREC.h"
#include "common/STOP.h"
#include "common/UNITS.h"
#include "results/line/STRESS.h"
#include "tests/support/testdeck.h"
#include "tests/support/zektest.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>


using namespace zek;

namespace {

std::string rodres(const std::string& from, const std::string& to) {
  std::ifstream f(std::string(ZEK_SOURCE_DIR) + "/tests/decks/rodres.dat");
  std::stringstream s;
  s << f.rdbuf();
  std::string d = s.str();
  const size_t p = d.find(from);
  EXPECT_NE(p, std::string::npos) << from;
  if (p != std::string::npos) d.replace(p, from.size(), to);
  return d;
}

class Stress : public zektest::RunDir {
 protected:
  void SetUp() override {
    RunDir::SetUp();
    CTL = CtlData{};
    MOD = ModData{};
    REQ = ReqData{};
  }
  void TearDown() override {
    UCLOSEALL();
    CTL = CtlData{};
    MOD = ModData{};
    REQ = ReqData{};
    RunDir::TearDown();
  }
};

TEST_F(Stress, GateOpensForElementRequestsOnly) {
  struct Case {
    const char* what;
    void (*set)();
    bool open;
  };
  const Case cases[] = {
      {"nothing", [] {}, false},
      {"buckling run", [] { CTL.SOL = 3; }, true},
      {"printed BAR elements", [] { REQ.ELPRT(2, 11) = 5; }, true},
      {"universal stresses", [] { CTL.UFOUT[7] = 1; }, true},
      {"universal strains", [] { CTL.UFOUT[14] = 1; }, true},
      {"universal modes only", [] { CTL.UFOUT[10] = 1; }, false},
      {"universal displacements only", [] { CTL.UFOUT[2] = 1; }, false},
      {"nodal post columns", [] { REQ.POSTOUT[7] = 3; }, true},
      {"element post columns", [] { REQ.POSTOUT[8] = 24; }, true},
      {"POST printed", [] { REQ.PRTREQ(1, 1, 7) = -2; }, true},
      {"POST on a file", [] { REQ.POSTOUT[16] = 40; }, true},
      {"POST in a buckling run", [] { CTL.SOL = 3, REQ.POSTOUT[16] = 40; }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CTL = CtlData{};
    REQ = ReqData{};
    CTL.SOL = 1;
    c.set();
    EXPECT_EQ(stress_requested(), c.open);
  }
  // POST alone makes no element results outside SOL 1.
  CTL = CtlData{};
  REQ = ReqData{};
  CTL.SOL = 5;
  REQ.POSTOUT[16] = 40;
  EXPECT_FALSE(stress_requested());
}

TEST_F(Stress, ClosedGateTouchesNoFile) {
  CTL.SOL = 1;
  MOD.NBLK = 1;
  write(block_file_name(1), "block");
  // Every array is null: the driver must not look at any of them.
  STRESS(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 0.0, 0, 1,
         0);
  EXPECT_EQ(read(block_file_name(1)), "block");
  EXPECT_FALSE(exists(scratch_name(UNIT_ENDF)));
}

TEST_F(Stress, SlicesThatFitExactlyAreAcceptedOneWordLessStops) {
  MOD.LCASE = 2;
  MOD.NUMNP = 3;
  MOD.NMAT = 1;
  MOD.NLAYS = 1;
  MOD.MAXLAY = 2;  // ML = 3
  struct Case {
    int type;
    int64_t words;
    std::vector<int64_t> at;  // first word of each slice after the first
  };
  const Case cases[] = {
      {1, 24, {}},                                     // ROD: 12 LCASE
      {2, 48, {25}},                                   // BEAM: two of 12 LCASE
      {11, 48, {25}},                                  // BAR as BEAM
      {3, 30 + 1 + 12 + 144 + 24 + 24, {31, 32, 44, 188, 212}},  // MEMB: layers at eight node points
      {7, 151, {31, 32, 44, 116, 128}},                // SHELL2 as MEMB
      {9, 2 + 2 + 27 + 2 + 2 + 18 + 18 + 72, {3, 5, 32, 34, 36, 54, 72}},  // SUPEL: integers in half words
      {14, 12, {}},                                    // STRIP: 6 LCASE
      {16, 30 + 1 + 12 + 216 + 216, {31, 32, 44, 260}},  // QUAD4
      {4, 0, {}}, {8, 0, {}}, {10, 0, {}}, {12, 0, {}}, {13, 0, {}},
  };
  std::vector<double> rest(600);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    double* w[8] = {};
    EXPECT_EQ(carve_stress_slices(c.type, rest.data(), c.words, w), c.words);
    for (size_t k = 0; k < c.at.size(); ++k) EXPECT_EQ(w[k + 1] - rest.data() + 1, c.at[k]) << k;
    if (c.words == 0) continue;
    zektest::Console con;
    bool stopped = false;
    try {
      carve_stress_slices(c.type, rest.data(), c.words - 1, w);
    } catch (const RunEnded& e) {
      stopped = e.status == EXIT_ERROR;
    }
    EXPECT_TRUE(stopped);
    EXPECT_GE(zektest::find_line(con.lines(), "EXIT from sub-module : STRESS"), 0);
  }
}

TEST_F(Stress, GroupsWithoutOwnResultsKeepTheCounterAndTheRecordFile) {
  // Group of two elements at rows 4 and 5.  The record after the group's
  // is the next group's.
  struct Case {
    int type;
    int records;  // the group's recovery records
  };
  for (const Case& c : {Case{8, 0}, Case{12, 0}, Case{13, 0}}) {
    SCOPED_TRACE(c.type);
    UCLOSEALL();
    if (exists(scratch_name(UNIT_RECOVER))) FDELETE(scratch_name(UNIT_RECOVER));
    CTL.SOL = 1;
    MOD.IPROG = 1;
    MOD.NTOT = 5;
    MOD.NELTYP = 1;
    MOD.KGRP = 1;
    MOD.EGRP[1][1] = c.type;
    MOD.EGRP[1][3] = 2;
    ASSERT_TRUE(UOPEN(UNIT_RECOVER, scratch_name(UNIT_RECOVER), UKind::SEQ, UStat::NEW));
    Rec rec;
    for (int k = 0; k < c.records; ++k) SEQWR(UNIT_RECOVER, (rec.clear(), rec.i(100 + k)));
    SEQWR(UNIT_RECOVER, (rec.clear(), rec.i(999)));
    UREWIND(UNIT_RECOVER);
    std::vector<int32_t> ie(50, 0);
    for (int row = 4; row <= 5; ++row) {
      ie[10 * (row - 1) + 1] = c.type;
      ie[10 * (row - 1) + 4] = 1;  // records 1..3
      ie[10 * (row - 1) + 5] = 3;
    }
    int32_t K = 3;
    StrCall call{ie.data(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 1, 1, 1, 0.0, 0,
                 K, {}};
    zektest::Console con;
    stress_type_row(c.type)->run(call);
    EXPECT_EQ(K, 5);
    // One progress line per element, each over the one before.
    const std::string text = con.text();
    EXPECT_NE(text.find("STRESS No       4 from       5"), std::string::npos);
    EXPECT_NE(text.find("STRESS No       5 from       5"), std::string::npos);
    RecIn in;
    ASSERT_TRUE(SEQRD(UNIT_RECOVER, in));
    EXPECT_EQ(in.i(), 999);
  }
}

TEST_F(Stress, EndForcesOfEveryRodPerCaseForThePanelPostProcessing) {
  // No element print request: the end forces are written all the same.
  struct Want {
    int row;
    double f[4];  // -P, P of case 1, then of case 2
    int32_t ga, gb;
  };
  const Want want[] = {{1, {-500.0, 500.0, 504.0, -504.0}, 1, 2}, {2, {500.0, -500.0, 504.0, -504.0}, 2, 3}};
  bool checked = false;
  zektest::DeckOpts o;
  o.after = [&] {
    DRVSET(WORKARR(), MAXWRD_STD);
    DRVSTA(WORKARR(), MAXWRD_STD);
    DRVPST(WORKARR(), MAXWRD_STD);
    ASSERT_TRUE(UISOPEN(UNIT_ENDF));  // left open for the post-processing
    EXPECT_EQ(URECL(UNIT_ENDF), 96 * 2 + 1244);
    for (const Want& w : want) {
      SCOPED_TRACE(w.row);
      int n = 0;
      double f[24], sec[3];
      int32_t ga, gb, eid;
      ASSERT_TRUE(parse_end_force_record(w.row, n, f, 2, ga, gb, eid, sec));
      EXPECT_EQ(n, 2);
      for (int k = 0; k < 4; ++k) EXPECT_NEAR(f[k], w.f[k], 1e-6) << k;
      EXPECT_EQ(ga, w.ga);
      EXPECT_EQ(gb, w.gb);
      EXPECT_EQ(eid, w.row);
      EXPECT_NEAR(sec[0], 100.0, 1e-9);
      EXPECT_NEAR(sec[1], 100.0, 1e-9);
      EXPECT_EQ(sec[2], 2.0);
    }
    checked = true;
  };
  auto r = zektest::rundeck(rodres("STRESS ROD ALL\n", "POST ALL\n"), o);
  EXPECT_EQ(r.status, EXIT_NORMAL);
  EXPECT_TRUE(checked);
  EXPECT_NE(zektest::find_line(r.lst, "ROD ELEMENTS POST-PROCESSING"), -1);
}

TEST_F(Stress, BucklingRunFilesTheAxialLoadOfEveryRodPerCase) {
  // Compression positive: rod 1 pulled and rod 2 pushed in case 1, both
  // pushed by the walls in case 2.
  std::vector<double> loads;
  zektest::DeckOpts o;
  o.after = [&] {
    DRVSET(WORKARR(), MAXWRD_STD);
    DRVSTA(WORKARR(), MAXWRD_STD);
    static_stresses(WORKARR(), MAXWRD_STD);
    UREWIND(UNIT_PHASE);
    double p;
    while (read_rod_internal_load(p)) loads.push_back(p);
  };
  std::string d = rodres("SOLUTION 1\n", "SOLUTION 3\n");
  for (const char* req : {"STRESS ROD ALL\n", "UNIVERSA STRESS ON\n", "PATRAN STRESS ON FORCE ON\n"})
    d.erase(d.find(req), std::string(req).size());
  auto r = zektest::rundeck(d, o);
  ASSERT_EQ(loads.size(), 4u);
  const double want[4] = {-500.0, 500.0, 504.0, 504.0};
  for (int k = 0; k < 4; ++k) EXPECT_NEAR(loads[k], want[k], 1e-6) << k;
  EXPECT_FALSE(exists(scratch_name(UNIT_ENDF)));  // no POST in a buckling run
}

TEST_F(Stress, TransientOutputTimeNamesTheTableAndTheFilesByItsStep) {
  // The static solution of case 1 stands in for the displacements of output
  // step 3 at time 0.25, as the transient response passes them.
  std::vector<double> u;
  bool called = false;
  zektest::DeckOpts o;
  o.after = [&] {
    DRVSET(WORKARR(), MAXWRD_STD);
    DRVSTA(WORKARR(), MAXWRD_STD);
    u.resize(MOD.NEQ);
    UREWIND(UNIT_LOADS);
    RecIn in;
    ASSERT_TRUE(SEQRD(UNIT_LOADS, in));
    ASSERT_TRUE(SEQRD(UNIT_LOADS, in));
    in.R(u.data(), MOD.NEQ);
    CTL.SOL = 5;
    const int64_t nt = MOD.NTOT, nx = std::max<int64_t>(MOD.NUMNP, nt);
    Carve cv(WORKARR());
    int32_t* ielem = cv.I(10 * nt);
    int32_t* nodcnt = cv.I(3 * nx);
    double* nodsum = cv.R(50 * nx);
    int32_t* setid = cv.I(MOD.NSET + 1);
    int32_t* member = cv.I((MOD.MAXSET + 1) * MOD.NSET + 1);
    double* pe = cv.R(nt);
    double* te = cv.R(nt);
    double* lf = cv.R(6 * MOD.LCASE);
    zektest::Console con;
    STRESS(nullptr, u.data(), ielem, nodcnt, nodsum, setid, member, pe, te, lf, cv.at(cv.next), 0.25, 3,
           MOD.MAXSET + 1, cv.rest(MAXWRD_STD));
    EXPECT_EQ(con.text().find("STRESS"), std::string::npos);  // no banner, no progress lines
    called = true;
  };
  auto r = zektest::rundeck(rodres("SUBCASE 2\n", ""), o);
  ASSERT_TRUE(called);
  const int h = zektest::find_line(r.lst, "ROD ELEMENTS - Time :");
  ASSERT_GE(h, 0);
  EXPECT_EQ(r.lst[h], std::string(23, ' ') + "ROD ELEMENTS - Time :" + fPE(0.25, 12, 5));
  EXPECT_EQ(r.lst[h + 1], std::string(23, ' ') + std::string(33, '-'));
  EXPECT_EQ(zektest::find_line(r.lst, "ROD ELEMENTS - L.case"), -1);
  EXPECT_TRUE(exists("ZEK_SUB3.NOD"));
  EXPECT_TRUE(exists("ZEK_SUB3.ELS"));
  EXPECT_FALSE(exists("ZEK_SUB1.ELS"));
  const std::vector<std::string> uf = zektest::crlf_lines(read("ZEK.UF2"));
  const int d = zektest::find_line(uf, "ZEK_7.2 : Time :");
  ASSERT_GE(d, 0);
  EXPECT_EQ(uf[d], "ZEK_7.2 : Time : 2.50000E-01     ");
  EXPECT_EQ(uf[d + 4], "         1         4         4         2         2         6");
  EXPECT_EQ(uf[d + 5], "         1         1         3         3");
  EXPECT_EQ(uf[d + 6], "  2.50000E-01");
}

}  // namespace
