#include "common/CONTROL.h"
#include "common/EDIT.h"
#include "common/EQNREC.h"
#include "common/MODEL.h"
#include "common/OPNFIL.h"
#include "common/STOP.h"
#include "common/UNITS.h"
#include "solve/ADDGEO.h"
#include "solve/ADDMAS.h"
#include "solve/BLKSTO.h"
#include "solve/SKYTEST.h"
#include "solve/eigfix.h"
#include "solve/eigtest.h"
#include "tests/support/zektest.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>


using namespace zek;
using namespace zektest;
using eigfix::Elem;

namespace {

class MassAssembly : public EigenTest {
 protected:

  // Plans blocks of lb words and runs ADDMAS (or ADDGEO); the profile of
  // the mass blocks and the diagonal vector come back.  The run's exit
  // status when it ends inside, else -1.
  int assemble(const std::vector<Elem>& els, int32_t neq, int64_t lb, bool geo = false, int32_t mg1 = 1,
               int32_t mg2 = BIG) {
    eigfix::write_model(els, neq);
    eigfix::plan(lb);
    const int32_t ntot = MOD.NTOT;
    maxa.assign(neq, 0);
    flags.assign(neq, 7);
    diag.assign(neq, -1.0);
    std::vector<int32_t> ielem(10 * ntot + 1), setid(MOD.NSET + 1), member((MOD.MAXSET + 1) * MOD.NSET + 1);
    std::vector<double> buf(MOD.LBLOCK, -2.0);
    try {
      (geo ? ADDGEO : ADDMAS)(maxa.data(), diag.data(), buf.data(), flags.data(), ielem.data(), setid.data(),
                              member.data(), mg1, mg2, MOD.MAXSET + 1);
    } catch (const RunEnded& e) {
      return e.status;
    }
    return -1;
  }

  // The profile held in the mass blocks; every word after a block's last
  // column is zero.
  std::vector<double> mass_profile() {
    std::vector<double> prof;
    const int32_t nblk = MOD.NBLK;
    for (int32_t k = 1; k <= nblk; ++k) {
      std::vector<double> b(MOD.LBLOCK);
      read_block(nblk + k, b.data(), MOD.LBLOCK);
      const int64_t used = maxa[MOD.BLKLST[k - 1] - 1] - MOD.BLKPOS[k - 1];
      prof.insert(prof.end(), b.begin(), b.begin() + used);
      for (int64_t w = used; w < MOD.LBLOCK; ++w) EXPECT_EQ(b[w], 0.0);
    }
    return prof;
  }

  std::vector<double> diag_file() {
    std::vector<double> d(MOD.NEQ);
    read_block(2 * MOD.NBLK + 2, d.data(), MOD.NEQ);
    return d;
  }

  // The equation table with an enforced value per equation.
  void enforced(const std::vector<double>& val) {
    UOPEN(UNIT_EQNS, scratch_name(UNIT_EQNS), UKind::DIR, UStat::REPLACE, EQNLEN);
    int32_t nenf = 0;
    for (size_t e = 0; e < val.size(); ++e) {
      write_equation_record(static_cast<int32_t>(e) + 1, {100 + static_cast<int32_t>(e), 1, val[e]});
      if (val[e] != 0.0) ++nenf;
    }
    MOD.NENFOR = nenf;
  }

  std::vector<int32_t> maxa, flags;
  std::vector<double> diag;
};

// Random symmetric element masses on random equations: DOFs without an
// equation, some written negative, one element with two DOFs on one
// equation.
std::vector<Elem> random_elements(int32_t neq, int count, uint32_t seed) {
  std::mt19937 g(seed);
  std::uniform_real_distribution<double> u(-1.0, 1.0);
  const int32_t types[] = {1, 2, 3, 4, 5, 7, 8, 9, 11, 15, 16};
  std::vector<Elem> els;
  for (int e = 0; e < count; ++e) {
    Elem el;
    el.eid = 100 + e;
    el.type = types[g() % std::size(types)];
    const int n = 2 + static_cast<int>(g() % (eigfix::MAXN - 1));
    const int32_t base = 1 + static_cast<int32_t>(g() % neq);
    for (int a = 0; a < n; ++a) {
      int32_t q = base + static_cast<int32_t>(g() % 9) - 4;
      if (q < 1 || q > neq || g() % 7 == 0) q = 0;
      if (q != 0 && g() % 5 == 0) q = -q;
      el.lm.push_back(q);
    }
    if (e == 3) el.lm[1] = el.lm[0];
    el.m.assign(n * n, 0.0);
    el.k.assign(n * n, 0.0);
    for (int b = 0; b < n; ++b)
      for (int a = 0; a <= b; ++a) el.m[b * n + a] = el.m[a * n + b] = a == b ? 2.0 + u(g) : 0.3 * u(g);
    els.push_back(el);
  }
  return els;
}

bool skipped_by_mass(int32_t type) { return type == 10 || type == 12 || type == 13 || type == 14; }

// The dense consistent sum, equations of flagged (enforced) DOFs left out.
std::vector<double> dense(const std::vector<Elem>& els, int32_t neq, const std::vector<bool>& out = {}) {
  std::vector<double> d(static_cast<size_t>(neq) * neq, 0.0);
  for (const Elem& e : els) {
    if (skipped_by_mass(e.type)) continue;
    const int n = e.n();
    for (int b = 0; b < n; ++b)
      for (int a = 0; a < n; ++a) {
        const int32_t I = std::abs(e.lm[a]), J = std::abs(e.lm[b]);
        if (I == 0 || J == 0 || (!out.empty() && (out[I - 1] || out[J - 1]))) continue;
        d[(J - 1) * neq + (I - 1)] += e.m[b * n + a];
      }
  }
  return d;
}

std::vector<double> profile_of(const std::vector<double>& d, const std::vector<int32_t>& maxa) {
  const int32_t neq = static_cast<int32_t>(maxa.size());
  std::vector<double> prof;
  for (int32_t j = 1; j <= neq; ++j) {
    const int32_t top = j - (maxa[j - 1] - (j > 1 ? maxa[j - 2] : 0)) + 1;
    for (int32_t i = top; i <= j; ++i) prof.push_back(d[(j - 1) * neq + (i - 1)]);
  }
  return prof;
}

TEST_F(MassAssembly, ConsistentMassIsTheDenseSumForAnyBlockCut) {
  FileStore files;  // the checks read the block files
  const int32_t neq = 40;
  auto els = random_elements(neq, 30, 11);
  // A spring and a damper with mass records that the mass assembly passes over.
  els[5].type = 10;
  els[9].type = 12;
  const auto d = dense(els, neq);
  for (int64_t lb : {1 << 20, 60, 25}) {
    SCOPED_TRACE(lb);
    ASSERT_EQ(assemble(els, neq, lb), -1);
    if (lb < 100) {
      EXPECT_GT(MOD.NBLK, 2);
    }
    const auto prof = mass_profile();
    const auto ref = profile_of(d, maxa);
    ASSERT_EQ(prof.size(), ref.size());
    for (size_t w = 0; w < ref.size(); ++w) EXPECT_NEAR(prof[w], ref[w], 1e-12) << w;
    const auto dv = diag_file();
    for (int32_t j = 1; j <= neq; ++j) {
      EXPECT_NEAR(dv[j - 1], d[(j - 1) * neq + (j - 1)], 1e-12);
      EXPECT_EQ(diag[j - 1], dv[j - 1]);
      EXPECT_EQ(flags[j - 1], 0);
    }
    // The stiffness blocks are not touched.
    for (int32_t k = 1; k <= MOD.NBLK; ++k) EXPECT_EQ(std::filesystem::file_size(block_file_name(k)), 0u);
  }
}

TEST_F(MassAssembly, LumpedMassSumsEachColumnOverItsOwnComponent) {
  FileStore files;  // the checks read the block files
  const int32_t neq = 40;
  const auto els = random_elements(neq, 30, 5);
  CTL.MASTYP = 2;
  ASSERT_EQ(assemble(els, neq, 25), -1);
  ASSERT_GT(MOD.NBLK, 2);
  std::vector<double> ref(neq, 0.0);
  for (const Elem& e : els)
    for (int b = 0; b < e.n(); ++b) {
      if (e.lm[b] == 0) continue;
      // The column's rows of the same component (the fixture gives DOF a
      // component 1 + a % 6), rows without an equation included.
      for (int a = 0; a < e.n(); ++a)
        if (a % 6 == b % 6) ref[std::abs(e.lm[b]) - 1] += e.m[b * e.n() + a];
    }
  const auto dv = diag_file();
  for (int32_t j = 0; j < neq; ++j) EXPECT_NEAR(dv[j], ref[j], 1e-12);
  // No mass block is written.
  for (int32_t k = 1; k <= MOD.NBLK; ++k) EXPECT_EQ(std::filesystem::file_size(block_file_name(MOD.NBLK + k)), 0u);
}

TEST_F(MassAssembly, EnforcedEquationsGetNeitherRowNorColumn) {
  const int32_t neq = 12;
  const auto els = random_elements(neq, 14, 3);
  std::vector<double> val(neq, 0.0);
  val[2] = 0.01;   // equation 3 enforced
  val[6] = -2.0;   // equation 7 enforced
  enforced(val);   // equation 5 and the others 0.0: not flagged
  std::vector<bool> out(neq, false);
  out[2] = out[6] = true;
  for (int32_t mastyp : {1, 2}) {
    SCOPED_TRACE(mastyp);
    CTL.MASTYP = mastyp;
    ASSERT_EQ(assemble(els, neq, 30), -1);
    for (int32_t j = 0; j < neq; ++j) EXPECT_EQ(flags[j], out[j] ? -1 : 0);
    const auto dv = diag_file();
    EXPECT_EQ(dv[2], 0.0);
    EXPECT_EQ(dv[6], 0.0);
    if (mastyp == 1) {
      const auto ref = profile_of(dense(els, neq, out), maxa);
      const auto prof = mass_profile();
      for (size_t w = 0; w < ref.size(); ++w) EXPECT_NEAR(prof[w], ref[w], 1e-12) << w;
    } else {
      // The other columns keep the terms of the enforced rows.
      std::vector<double> ref(neq, 0.0);
      for (const Elem& e : els)
        for (int b = 0; b < e.n(); ++b) {
          const int32_t J = std::abs(e.lm[b]);
          if (J == 0 || out[J - 1]) continue;
          for (int a = 0; a < e.n(); ++a)
            if (a % 6 == b % 6) ref[J - 1] += e.m[b * e.n() + a];
        }
      for (int32_t j = 0; j < neq; ++j) EXPECT_NEAR(dv[j], ref[j], 1e-12);
    }
  }
}

TEST_F(MassAssembly, EachAssemblyTakesItsElementTypes) {
  // One element of each type 1..18 on the equation of its type code.
  std::vector<Elem> els;
  for (int32_t t = 1; t <= 18; ++t) {
    Elem e;
    e.eid = t;
    e.type = t;
    e.lm = {t};
    e.k = {1.0};
    e.m = {static_cast<double>(t)};
    els.push_back(e);
  }
  const std::vector<int32_t> geo = {1, 2, 7, 11, 15, 16, 17, 18};
  for (bool g : {false, true}) {
    SCOPED_TRACE(g);
    ASSERT_EQ(assemble(els, 18, 1 << 20, g), -1);
    const auto dv = diag_file();
    for (int32_t t = 1; t <= 18; ++t) {
      const bool in = g ? std::find(geo.begin(), geo.end(), t) != geo.end() : !skipped_by_mass(t);
      EXPECT_EQ(dv[t - 1], in ? t : 0.0) << t;
    }
  }
}

TEST_F(MassAssembly, MgroupRequestSelectsTheElements) {
  std::vector<Elem> els;
  for (int32_t i = 1; i <= 6; ++i) {
    Elem e;
    e.eid = 100 + i;
    e.type = 8;
    e.lm = {i};
    e.k = {0.0};
    e.m = {1.0};
    els.push_back(e);
  }
  // Identification numbers 103..105.
  ASSERT_EQ(assemble(els, 6, 1 << 20, false, 103, 105), -1);
  EXPECT_EQ(diag_file(), (std::vector<double>{0, 0, 1, 1, 1, 0}));
  // SET 7: 102 THRU 104, and 106.
  MOD.NSET = 1;
  MOD.MAXSET = 3;
  UOPEN(UNIT_SETS, scratch_name(UNIT_SETS), UKind::SEQ, UStat::REPLACE);
  const int32_t set[] = {7, -102, 104, 106};
  Rec r;
  SEQWR(UNIT_SETS, r.I(set, 4));
  UCLOSE(UNIT_SETS);
  ASSERT_EQ(assemble(els, 6, 1 << 20, false, -7, -7), -1);
  EXPECT_EQ(diag_file(), (std::vector<double>{0, 1, 1, 1, 0, 1}));
}

TEST_F(MassAssembly, ZeroMatrixEndsTheRun) {
  std::vector<Elem> els;
  Elem e;
  e.eid = 5;
  e.type = 8;
  e.lm = {1, 2};
  e.k = {0, 0, 0, 0};
  e.m = {1, 0, 0, 1};
  els.push_back(e);
  struct Case {
    bool geo;
    int32_t mg1, mg2;
    const char *first, *second;
  };
  // A request that selects no element; CMASS has no geometric stiffness.
  const Case cases[] = {
      {false, 6, 9, "ERROR : Mass matrix is equal to zero. Check input data.", "        Process aborted."},
      {true, 1, BIG, "ERROR : Geometrical stiffness matrix is equal to zero.",
       "It is likely that internal loads are zero. Process aborted."}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.first);
    Listing lst;
    EXPECT_EQ(assemble(els, 2, 1 << 20, c.geo, c.mg1, c.mg2), EXIT_ERROR);
    const auto lines = lst.lines();
    const int m = find_line(lines, c.first);
    ASSERT_GT(m, 0);
    EXPECT_EQ(lines[m - 1], "");
    EXPECT_EQ(lines[m + 1], c.second);
  }
}

TEST_F(MassAssembly, ProgressLinesCountBlocksOrElements) {
  const int32_t neq = 40;
  const auto els = random_elements(neq, 30, 9);
  MOD.IPROG = 1;
  ASSERT_EQ(assemble(els, neq, 25), -1);
  const int32_t nblk = MOD.NBLK;
  std::string c = con.text();
  // A blank line in place of the banner, then a line per block.
  EXPECT_EQ(c.find("ADDMAS\r"), std::string::npos);
  EXPECT_NE(c.find(cat("ADDMAS No", fI(nblk, 8), " from", fI(nblk, 8), "\r")), std::string::npos);
  EXPECT_EQ(c.find(cat(" from", fI(30, 8))), std::string::npos);
  // Lumped: one pass, a line per element.
  CTL.MASTYP = 2;
  ASSERT_EQ(assemble(els, neq, 25), -1);
  c = con.text();
  EXPECT_NE(c.find(cat("ADDMAS No", fI(30, 8), " from", fI(30, 8), "\r")), std::string::npos);
  MOD.IPROG = 0;
  ASSERT_EQ(assemble(els, neq, 25, true), -1);
  EXPECT_NE(con.text().find("\nADDGEO\r"), std::string::npos);
}

}  // namespace
