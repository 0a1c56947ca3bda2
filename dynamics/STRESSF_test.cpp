// The frequency-response element-results driver on hand-made records: the
// record layout, the running element row over groups with and without
// results, the beam item map, the memory check per group and the program
// errors on records that cannot be right.
#include "dynamics/STRESSF.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <string>
#include <vector>

#include "common/BEAMREC.h"
#include "common/CONTROL.h"
#include "common/ELMREC.h"
#include "common/LCFILE.h"
#include "common/MODEL.h"
#include "common/OPNFIL.h"
#include "common/REQUEST.h"
#include "common/STOP.h"
#include "common/UNITS.h"
#include "dynamics/FRQINIT.h"
#include "tests/support/zektest.h"

namespace zek {
namespace {

constexpr int LC = 2, NF = 3, NEQ = 6;
const double HZ[NF] = {0.0, 0.5, 2.0};

// U_e(L, f) of equation e: distinct in every part.
cplx response(int64_t e, int l, int f) { return cplx(e + 0.1 * l + 0.01 * f, -2.0 * e + 0.3 * f + l); }

struct Element {
  int type;
  std::vector<int32_t> list1;
  Rec rcv;         // its recovery record, empty for none
  int32_t rec;     // its ZEK026.BIN record, 0 when not requested
};

class StressF : public zektest::ClearedRunDir {
 protected:
  // The files of a model of one element per group, in group order.
  void files(std::vector<Element>& els) {
    MOD.NTOT = static_cast<int32_t>(els.size());
    MOD.NUMNP = 1;
    MOD.NMAXGE = MOD.NTOT;
    MOD.NEQ = NEQ;
    MOD.LCASES = LC;
    CTL.INCREMEN = NF;
    CTL.SOL = 6;
    MOD.NELTYP = MOD.NTOT;
    std::vector<int32_t> ielem(10 * els.size()), reqtab(90 * els.size());
    UOPENX(UNIT_DOFS, scratch_name(UNIT_DOFS), UKind::DIR, UStat::REPLACE, dof_record_length(MAXDOF));
    UOPENX(UNIT_RECOVER, scratch_name(UNIT_RECOVER), UKind::SEQ, UStat::REPLACE);
    for (size_t i = 0; i < els.size(); ++i) {
      const Element& e = els[i];
      const int64_t row = static_cast<int64_t>(i) + 1;
      MOD.EGRP[row][1] = e.type;
      MOD.EGRP[row][3] = 1;
      element_word(ielem.data(), row, IE_EID) = 100 + static_cast<int32_t>(row);
      element_word(ielem.data(), row, IE_TYPE) = e.type;
      element_word(ielem.data(), row, IE_REC1) = static_cast<int32_t>(row);
      std::vector<int32_t> l2(e.list1.size(), 1);
      write_dof_record(row, static_cast<int>(e.list1.size()), e.list1.data(), l2.data());
      if (e.rcv.size() > 0) SEQWR(UNIT_RECOVER, e.rcv);
      if (e.rec > 0 && e.type >= 1 && e.type <= 18) {
        reqtab[REQIX(1, 10 + e.type, row)] = e.rec;
        reqtab[REQIX(2, 10 + e.type, row)] = 100 + static_cast<int32_t>(row);
        reqtab[REQIX(3, 10 + e.type, row)] = e.type;
      }
    }
    UOPENX(UNIT_ELTAB, scratch_name(UNIT_ELTAB), UKind::SEQ, UStat::REPLACE);
    Rec t;
    SEQWR(UNIT_ELTAB, t.I(ielem.data(), static_cast<int64_t>(ielem.size())));
    UCLOSE(UNIT_ELTAB);
    UOPENX(UNIT_FSTAGE, scratch_name(UNIT_FSTAGE), UKind::SEQ, UStat::REPLACE);
    Rec q;
    SEQWR(UNIT_FSTAGE, q.I(reqtab.data(), static_cast<int64_t>(reqtab.size())));
    UCLOSE(UNIT_FSTAGE);
    UOPENX(UNIT_CDISP, scratch_name(UNIT_CDISP), UKind::DIR, UStat::REPLACE, 16 * LC * NF);
    for (int64_t e = 1; e <= NEQ; ++e) {
      Rec r;
      for (int f = 0; f < NF; ++f)
        for (int l = 0; l < LC; ++l) r.c(response(e, l, f));
      DIRWR(UNIT_CDISP, e, r);
    }
    UOPENX(UNIT_FRES, scratch_name(UNIT_FRES), UKind::DIR, UStat::REPLACE, 480 * LC * NF);
    UOPENX(UNIT_LOADS, scratch_name(UNIT_LOADS), UKind::SEQ, UStat::REPLACE);
    WRFRQL(UNIT_LOADS, HZ, NF);
    const int32_t lcid[LC] = {3, 4};
    write_case_ids(UNIT_LOADS, lcid, LC);
  }

  // STRESSF on the driver's slices with NFREE words for the groups.
  void run(int64_t nfree = 100000) {
    std::vector<int32_t> ielem(10 * MOD.NTOT), reqtab(90 * MOD.NMAXGE);
    std::vector<cplx> u(LC * NF), cres(30 * LC * NF);
    std::vector<double> wfree(nfree);
    STRESSF(ielem.data(), reqtab.data(), u.data(), cres.data(), wfree.data(), LC, nfree);
  }

  // Items 1..30 of slot (l, f) of record rec.
  std::vector<cplx> record(int32_t rec) {
    RecIn in;
    std::vector<cplx> v;
    if (!DIRRD(UNIT_FRES, rec, in)) return v;
    v.resize(30 * LC * NF);
    in.C(v.data(), static_cast<int64_t>(v.size()));
    return v;
  }
  static cplx item(const std::vector<cplx>& r, int j, int l, int f) { return r[(j - 1) + 30 * (l + LC * f)]; }
};

Rec rod_record(const double* rfor, double area) {
  Rec r;
  build_rod_dynamic_recovery(r, rfor, area);
  return r;
}

Rec spring_record(int n, int c1, int c2, double k) {
  SprRcv s;
  s.N = n;
  double full[144] = {};
  full[(c1 - 1) * n + (c1 - 1)] = k;
  if (n == 12) {
    full[(c2 - 1) * n + (c2 - 1)] = k;
    full[(c1 - 1) + n * (c2 - 1)] = full[(c2 - 1) + n * (c1 - 1)] = -k;
  }
  pack_symmetric(full, n, n, s.P);
  s.EID = 1, s.C1 = c1, s.K = k;
  Rec r;
  build_spring_recovery(r, s);
  return r;
}

std::vector<int32_t> dofs(int n, std::initializer_list<std::pair<int, int32_t>> eqs) {
  std::vector<int32_t> l(n, 0);
  for (auto [j, e] : eqs) l[j - 1] = e;
  return l;
}

// ROD (rec 1), CMASS (rec 5, never written), a group of a type without a
// routine, an unrequested BEAM, an ELAS2 spring (rec 2) and a grounded DAMP2
// (rec 3): the element rows stay in step with the element table and the
// recovery records.
std::vector<Element> mixed_model() {
  double rfor[24] = {};
  rfor[0] = 2.0, rfor[1] = 5.0;    // DOF 1 (equation 1)
  rfor[4] = -3.0, rfor[5] = 7.0;   // DOF 3 (equation -2: its magnitude)
  rfor[6] = 11.0, rfor[7] = 13.0;  // DOF 4, no equation
  double sfrc[144] = {};
  for (double& v : sfrc) v = 1.0;
  Rec beam;
  build_beam_dynamic_recovery(beam, sfrc, 1.0);
  double b[36] = {};
  b[2 + 6 * 2] = 2.0;
  Rec damper;
  build_damper_dynamic_recovery(damper, 6, b, 3);
  std::vector<Element> m;
  m.push_back({1, dofs(12, {{1, 1}, {3, -2}, {4, 0}}), rod_record(rfor, 4.0), 1});
  m.push_back({8, dofs(6, {{1, 3}}), {}, 5});
  m.push_back({25, dofs(6, {}), {}, 0});
  m.push_back({2, dofs(12, {{1, 1}}), beam, 0});
  m.push_back({10, dofs(12, {{2, 4}, {8, 5}}), spring_record(12, 2, 8, 7.0), 2});
  m.push_back({12, dofs(6, {{3, 6}}), damper, 3});
  return m;
}

TEST_F(StressF, RecordsOfTheRequestedElementsInFrequencyAndCaseOrder) {
  std::vector<Element> m = mixed_model();
  files(m);
  zektest::Console con;
  run();
  const auto lines = con.lines();
  EXPECT_EQ(MOD.KGRP, MOD.NELTYP + 1);
  // One progress line per element, all groups counted.
  EXPECT_GE(zektest::find_line(lines, "STRESF No       6 from       6"), 0);
  const double pi = std::acos(-1.0);
  const auto rod = record(1), spring = record(2), damper = record(3);
  ASSERT_EQ(rod.size(), 180u);
  ASSERT_EQ(spring.size(), 180u);
  ASSERT_EQ(damper.size(), 180u);
  for (int f = 0; f < NF; ++f)
    for (int l = 0; l < LC; ++l) {
      SCOPED_TRACE(testing::Message() << "f " << f << " l " << l);
      const cplx p = 2.0 * response(1, l, f) - 3.0 * response(2, l, f), t = 5.0 * response(1, l, f) + 7.0 * response(2, l, f);
      const cplx fs = 7.0 * (response(4, l, f) - response(5, l, f));
      const cplx fd = cplx(0.0, 2.0 * pi * HZ[f]) * 2.0 * response(6, l, f);
      for (int j = 1; j <= 30; ++j) {
        const bool axial = j >= 6 && j <= 8, torque = j >= 9 && j <= 11, stress = (j >= 12 && j <= 14) || (j >= 19 && j <= 21);
        const cplx want = axial ? p : torque ? t : stress ? p / 4.0 : 0.0;
        EXPECT_NEAR(std::abs(item(rod, j, l, f) - want), 0.0, 1e-12) << "rod item " << j;
        const cplx ws = j >= 6 && j <= 11 ? fs : 0.0, wd = j >= 6 && j <= 11 ? fd : 0.0;
        EXPECT_NEAR(std::abs(item(spring, j, l, f) - ws), 0.0, 1e-12) << "spring item " << j;
        EXPECT_NEAR(std::abs(item(damper, j, l, f) - wd), 0.0, 1e-12) << "damper item " << j;
      }
    }
  // The CMASS record and the unrequested BEAM: nothing written after record 3.
  EXPECT_TRUE(record(4).empty());
  EXPECT_TRUE(record(5).empty());
}

TEST_F(StressF, BeamAndBarItemsFollowTheirEndForces) {
  // SFRC(r, 1) = r, so that end force F_r = r u with u from equation 1.
  double sfrc[144] = {};
  for (int r = 1; r <= 12; ++r) sfrc[r - 1] = r;
  for (int area : {0, 8}) {
    Rec beam, bar;
    build_beam_dynamic_recovery(beam, sfrc, area);
    build_beam_dynamic_recovery(bar, sfrc, area);
    std::vector<Element> m;
    m.push_back({2, dofs(12, {{1, 1}}), beam, 1});
    m.push_back({11, dofs(12, {{1, 1}}), bar, 2});
    files(m);
    run();
    // Items 6..8 P = (F7 - F1)/2, 9 F10, 10 -F6, 11 F12, 12 -F2, 13 F8, 14 F5,
    // 15 -F11, 16 -F3, 17 F9, 19..21 P / A; F4 enters nothing.
    const double k[31] = {0, 0, 0, 0, 0, 0, 3, 3, 3, 10, -6, 12, -2, 8, 5, -11, -3, 9, 0,
                          area ? 3.0 / area : 0, area ? 3.0 / area : 0, area ? 3.0 / area : 0};
    for (int32_t rec : {1, 2}) {
      const auto r = record(rec);
      ASSERT_EQ(r.size(), 180u);
      for (int f = 0; f < NF; ++f)
        for (int l = 0; l < LC; ++l)
          for (int j = 1; j <= 30; ++j)
            EXPECT_NEAR(std::abs(item(r, j, l, f) - k[j] * response(1, l, f)), 0.0, 1e-12)
                << "record " << rec << " area " << area << " item " << j;
    }
    UCLOSEALL();
  }
}

TEST_F(StressF, ARodWithoutAreaHasNoStressAndAnElementWithoutEquationsOnlyZeros) {
  double rfor[24] = {};
  rfor[0] = 2.0, rfor[1] = 5.0;
  std::vector<Element> m;
  m.push_back({1, dofs(12, {{1, 1}}), rod_record(rfor, 0.0), 1});
  m.push_back({1, dofs(12, {}), rod_record(rfor, 4.0), 2});
  files(m);
  MOD.NELTYP = 1;
  MOD.EGRP[1][3] = 2;
  run();
  const auto bare = record(1), free = record(2);
  ASSERT_EQ(bare.size(), 180u);
  ASSERT_EQ(free.size(), 180u);
  for (int f = 0; f < NF; ++f)
    for (int l = 0; l < LC; ++l)
      for (int j = 1; j <= 30; ++j) {
        const cplx want = j >= 6 && j <= 8 ? 2.0 * response(1, l, f) : j >= 9 && j <= 11 ? 5.0 * response(1, l, f) : 0.0;
        EXPECT_EQ(item(bare, j, l, f), want) << "item " << j;
        EXPECT_EQ(item(free, j, l, f), cplx(0.0, 0.0)) << "item " << j;
      }
}

TEST_F(StressF, EachGroupNeedsOneWordMoreThanItsSlices) {
  // The BEAM group needs 12 LC NF complex values, 144 words.
  for (int64_t nfree : {144, 145}) {
    std::vector<Element> m = mixed_model();
    files(m);
    zektest::Console con;
    int status = 0;
    try {
      run(nfree);
    } catch (const RunEnded& e) {
      status = e.status;
    }
    EXPECT_EQ(status, nfree == 144 ? EXIT_ERROR : 0) << nfree;
    EXPECT_EQ(zektest::find_line(con.lines(), "EXIT from sub-module : FSTRES2") >= 0, nfree == 144) << nfree;
    UCLOSEALL();
  }
}

TEST_F(StressF, RecordsThatCannotBeRightAreProgramErrors) {
  struct Case {
    const char* what;
    void (*spoil)(std::vector<Element>&);
    const char* text;
  };
  const Case cases[] = {
      {"element table type differs from the group's", [](std::vector<Element>& m) { m[4].type = 11; },
       "EX_FSTRES10 : Program error"},
      {"spring component beyond 6", [](std::vector<Element>& m) { m[4].rcv = spring_record(12, 8, 2, 7.0); },
       "EX_FSTRES10 : Program error"},
      {"DOF list longer than a rod's", [](std::vector<Element>& m) { m[0].list1.resize(13, 0); },
       "EX_FSTRES1 : Program error"},
      {"equation beyond the last one", [](std::vector<Element>& m) { m[0].list1[0] = NEQ + 1; },
       "EX_FSTRES1 : Program error"},
  };
  for (const Case& c : cases) {
    std::vector<Element> m = mixed_model();
    c.spoil(m);
    files(m);
    // The table's type goes with the spoiled element, the group keeps its own.
    MOD.EGRP[5][1] = 10;
    zektest::Console con;
    std::string text;
    try {
      run();
    } catch (const ProgramStop& s) {
      text = s.text;
    }
    EXPECT_EQ(text, c.text) << c.what;
    UCLOSEALL();
  }
}

}  // namespace
}  // namespace zek
