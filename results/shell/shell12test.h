// Test fixture of the SHELL1 and SHELL2 result routines: a property file of
// hand-made materials and laminates, one group of elements whose DOFs have
// equations 1..N in order, the listing, the universal file and the .ELS
// file open, and the routine run on given displacements.
#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "common/CONTROL.h"
#include "common/ELMREC.h"
#include "common/LISTING.h"
#include "common/MODEL.h"
#include "common/OPNFIL.h"
#include "common/PROPREC.h"
#include "common/REQUEST.h"
#include "common/UNITS.h"
#include "results/line/STRESS.h"
#include "tests/support/zektest.h"

namespace zektest {

// An isotropic material column: E, nu, G = E/2(1+nu), allowables Xt = Xc =
// Yt = Yc = xt and S = s.
inline std::vector<double> isotropic(double E, double nu, double xt = 0.0, double s = 0.0) {
  std::vector<double> m(zek::MATWDS, 0.0);
  m[zek::MW_E1 - 1] = m[zek::MW_E2 - 1] = E;
  m[zek::MW_NU12 - 1] = nu;
  m[zek::MW_G12 - 1] = E / (2.0 * (1.0 + nu));
  m[zek::MW_XT - 1] = m[zek::MW_XC - 1] = m[zek::MW_YT - 1] = m[zek::MW_YC - 1] = xt;
  m[zek::MW_S - 1] = s;
  return m;
}

// A ply of a laminate: material index, mid-plane z, angle in degrees.
struct Ply {
  double mat, z, deg;
};

class Shell12Results : public RunDir {
 protected:
  void SetUp() override {
    RunDir::SetUp();
    fresh_files();
  }
  // Fresh control data and files (a second run in one test starts here).
  void fresh_files() {
    zek::UCLOSEALL();
    zek::close_listing();
    for (const std::string& f : files()) zek::FDELETE(f);
    zek::MOD = zek::ModData{};
    zek::CTL = zek::CtlData{};
    zek::REQ = zek::ReqData{};
    zek::CTL.SOL = 1;
    zek::MOD.KGRP = 1;
    zek::MOD.NELTYP = 1;
    ASSERT_TRUE(zek::open_listing("S.REZ"));
    ASSERT_TRUE(zek::UOPEN(zek::UNIT_DOFS, zek::scratch_name(zek::UNIT_DOFS), zek::UKind::DIR, zek::UStat::NEW,
                           zek::dof_record_length(24)));
    ASSERT_TRUE(zek::UOPEN(zek::UNIT_RECOVER, zek::scratch_name(zek::UNIT_RECOVER), zek::UKind::SEQ,
                           zek::UStat::NEW));
    ASSERT_TRUE(zek::UOPEN(zek::UNIT_SCRATCH, zek::scratch_name(zek::UNIT_SCRATCH), zek::UKind::SEQ,
                           zek::UStat::NEW));
    ASSERT_TRUE(zek::UOPEN(zek::UNIT_PHASE, zek::scratch_name(zek::UNIT_PHASE), zek::UKind::SEQ, zek::UStat::NEW));
    ASSERT_TRUE(zek::UOPEN(zek::UNIT_UF, "S.UF2", zek::UKind::TXT, zek::UStat::NEW));
    ASSERT_TRUE(zek::UOPEN(zek::UNIT_ELSPOST, "S.ELS", zek::UKind::TXT, zek::UStat::NEW));
    properties({isotropic(1.0e7, 0.3)});
  }
  void TearDown() override {
    zek::UCLOSEALL();
    zek::close_listing();
    zek::MOD = zek::ModData{};
    zek::CTL = zek::CtlData{};
    zek::REQ = zek::ReqData{};
    RunDir::TearDown();
  }

  // ZEK015.BIN with these material columns and laminates (plies from the
  // bottom).
  void properties(const std::vector<std::vector<double>>& mats, const std::vector<std::vector<Ply>>& lams = {}) {
    using namespace zek;
    MOD.NMAT = static_cast<int32_t>(mats.size());
    MOD.NLAYS = static_cast<int32_t>(lams.size());
    size_t maxlay = 0;
    for (const auto& l : lams) maxlay = std::max(maxlay, l.size());
    MOD.MAXLAY = static_cast<int32_t>(maxlay);
    if (exists(scratch_name(UNIT_PROPS))) FDELETE(scratch_name(UNIT_PROPS));
    ASSERT_TRUE(UOPEN(UNIT_PROPS, scratch_name(UNIT_PROPS), UKind::SEQ, UStat::NEW));
    Rec r;
    for (const auto& m : mats) r.R(m.data(), MATWDS);
    SEQWR(UNIT_PROPS, r);
    r.clear();
    for (size_t l = 0; l < lams.size(); ++l) r.i(static_cast<int32_t>(l + 1)).i(static_cast<int32_t>(lams[l].size()));
    const std::vector<double> zeros(76 * lams.size(), 0.0);
    r.R(zeros.data(), static_cast<int64_t>(zeros.size()));
    for (const auto& l : lams)
      for (size_t p = 0; p < maxlay; ++p) {
        const Ply q = p < l.size() ? l[p] : Ply{0, 0, 0};
        const double row[4] = {q.mat, q.z, q.deg, 1.0};
        r.R(row, 4);
      }
    SEQWR(UNIT_PROPS, r);
    r.clear();
    for (int k = 0; k < 6; ++k) SEQWR(UNIT_PROPS, r);
    UCLOSE(UNIT_PROPS);
  }

  // Options words 5.. of the group (stress type, force axes, ...).
  void options(std::initializer_list<int> words) {
    int k = 5;
    for (int w : words) zek::MOD.EGRP[1][k++] = w;
  }
  // Every element of the group in the listing.
  void print_all(int type) {
    zek::REQ.ELPRT(1, type) = 1;
    zek::REQ.ELPRT(2, type) = 99999999;
  }

  // Runs routine `run` of type t on the nel elements whose records the test
  // wrote, each with the DOF list of nd DOFs on equations 1..nd and the
  // displacements u (one per equation).
  void run(int t, int nel, int nd, std::vector<double> u, void (*routine)(zek::StrCall&)) {
    using namespace zek;
    MOD.NTOT = nel;
    MOD.NEQ = nd;
    MOD.EGRP[1][1] = t;
    MOD.EGRP[1][3] = nel;
    ie.assign(10 * std::max(nel, 1), 0);
    std::vector<int32_t> eq(nd), dof(nd, 1);
    for (int j = 0; j < nd; ++j) eq[j] = j + 1;
    for (int e = 1; e <= nel; ++e) {
      element_word(ie.data(), e, 2) = t;
      element_word(ie.data(), e, IE_REC1) = e;
      element_word(ie.data(), e, IE_REC2) = e;
      write_dof_record(e, nd, eq.data(), dof.data());
    }
    UREWIND(UNIT_RECOVER);
    u.resize(std::max(nd, 1), 0.0);
    pe.resize(std::max(nel, 1), 0.0);
    std::vector<double> te(pe.size(), 0.0), ns(50);
    std::vector<int32_t> nc(3), si(2, 0), sm(2, 0);
    int32_t K = 0;
    StrCall c{ie.data(), u.data(), nc.data(), ns.data(), si.data(), sm.data(), pe.data(), te.data(), nullptr, 1, 1,
              case_id, time, step, K, {}};
    carve_stress_slices(t, work.data(), static_cast<int64_t>(work.size()), c.W);
    routine(c);
    EXPECT_EQ(K, nel);
    UREWIND(UNIT_PHASE);
    UCLOSE(UNIT_UF);
    UCLOSE(UNIT_ELSPOST);
    close_listing();
  }

  std::vector<std::string> listing() const { return shown(read("S.REZ")); }
  std::vector<std::string> uf() const { return shown(read("S.UF2")); }
  std::vector<std::string> els() const { return shown(read("S.ELS")); }

  std::vector<int32_t> ie;
  std::vector<double> pe, work = std::vector<double>(4096, 0.0);
  int32_t case_id = 7, step = 0;
  double time = 0.0;
};

// A line as written (its first character the carriage control) as the
// listing shows it.
inline std::string as_shown(const std::string& written) { return written.substr(1); }

// The numbers of the first listing line that holds text, from column from;
// empty when none.
inline std::vector<double> row_after(const std::vector<std::string>& l, const std::string& text, size_t from,
                                     int start = 0) {
  const int k = find_line(l, text, start);
  return k < 0 ? std::vector<double>{} : line_numbers(l[k], from);
}

}  // namespace zektest
