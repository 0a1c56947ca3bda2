/*
 * Runs the assembly on small models written to scratch files and compares the stored skyline
 * profile with the same sums formed in a dense matrix. A test writes its element records and
 * profile first, then plans and assembles, and some go on to factor and solve. The steps pass
 * their results to one another through MOD, CTL and the numbered units, so their order matters.
 * Several tests repeat the run with a smaller work array or another thread count and ask for the
 * same bits, since neither may change the order in which a term is summed.
 */
#include "common/CONTROL.h"
#include "common/EDIT.h"
#include "common/LCFILE.h"
#include "common/LOCATE.h"
#include "common/MODEL.h"
#include "common/NWORDS.h"
#include "common/OPNFIL.h"
#include "common/STOP.h"
#include "common/UNITS.h"
#include "solve/ADDSTF.h"
#include "solve/DECOMP.h"
#include "solve/MEMMGR.h"
#include "common/THREADS.h"
#include "solve/SKYTEST.h"
#include "solve/SOLVER.h"
#include "tests/support/zektest.h"

#include <gtest/gtest.h>

#include <cstring>


using namespace zek;
using namespace zektest;

namespace {

// Fixes the record lengths opened in write_model and the upper end of the element sizes drawn in
// random_elements, so a larger hand-made element needs a larger M.
constexpr int M = 12;  // largest element DOF count of the test models

// Both k and m must be symmetric: the record files get one triangle, while dense() sums the full
// arrays.
struct Elem {
  int32_t eid = 0, type = 1;
  std::vector<int32_t> lm;  // signed equation numbers, 0: none
  std::vector<double> k;    // full N x N, column by column
  std::vector<double> m;    // full N x N mass (empty: none)
  int n() const { return static_cast<int>(lm.size()); }
};

// Upper triangle by columns, so term (i, j) with i <= j goes to j(j+1)/2 + i, the index add_stripe
// uses. For n = 3 the entries taken are full[0], [3], [4], [6], [7], [8]; term (1, 2) is full[7]
// at place 4.
std::vector<double> packed(const std::vector<double>& full, int n) {
  std::vector<double> p;
  for (int j = 0; j < n; ++j)
    for (int i = 0; i <= j; ++i) p.push_back(full[j * n + i]);
  return p;
}

// Call write_model before assemble, and assemble before factor_and_solve. The tests set CTL
// options between these calls, and one written model can be assembled many times.
class Assembly : public ClearedRunDir {
 protected:
  void SetUp() override {
    ClearedRunDir::SetUp();
    CTL.SOL = 1;
    MOD.LCASES = 1;
  }

  // The element record files, the element table and the skyline profile.
  void write_model(const std::vector<Elem>& els, int32_t neq) {
    // Lengths are in bytes for an element of M DOFs. Unit 36 takes a count and two integer lists,
    // 4 + 8 * 12 = 100. Unit 13 takes 78 packed terms and 24 integers, 624 + 96 = 720. Unit 10 has
    // more room than the record written below fills.
    UOPEN(36, scratch_name(36), UKind::DIR, UStat::REPLACE, 8 * M + 4);
    UOPEN(10, scratch_name(10), UKind::DIR, UStat::REPLACE, 4 * M * (M + 1) + 40 * M + 16);
    UOPEN(13, scratch_name(13), UKind::DIR, UStat::REPLACE, 4 * M * (M + 1) + 8 * M);
    std::vector<int32_t> ielem, first(neq + 1);
    // An equation no element touches keeps a column of one word, its diagonal.
    for (int32_t q = 1; q <= neq; ++q) first[q] = q;
    int32_t rec = 0;
    for (const Elem& e : els) {
      ++rec;
      const int n = e.n();
      // With no equation at all, lo stays neq + 1 and hi stays 0, so the range test in ADDSTF
      // passes over the element in every block.
      int32_t lo = neq + 1, hi = 0;
      std::vector<int32_t> list2(n);
      for (int a = 0; a < n; ++a) {
        const int32_t q = std::abs(e.lm[a]);
        list2[a] = a + 1;
        // A zero must not reach lo, or the columns of this element would start at row 0.
        if (q == 0) continue;
        lo = std::min(lo, q);
        hi = std::max(hi, q);
      }
      // Each column must reach up to the lowest equation of every element on it, or the check in
      // BlockBatch stops the run. For lm = {5, -9, 0}, lo is 5 and column 9 gets the five words of
      // rows 5 to 9.
      for (int a = 0; a < n; ++a)
        if (e.lm[a] != 0) first[std::abs(e.lm[a])] = std::min(first[std::abs(e.lm[a])], lo);
      // Each element has one record, so rec is both the first and the last record number. ADDSTF
      // uses these first six of the ten words.
      ielem.insert(ielem.end(), {e.eid, e.type, lo, hi, rec, rec, 0, 0, 0, 0});
      Rec d;
      d.i(n).I(e.lm.data(), n).I(list2.data(), n);
      DIRWR(36, rec, d);
      Rec s;
      const auto pk = packed(e.k, n);
      std::vector<int32_t> map(2 * n, 1);
      std::vector<double> zero(n, 0.0);
      s.R(pk.data(), static_cast<int64_t>(pk.size())).I(map.data(), 2 * n).R(zero.data(), n).r(0.0).R(zero.data(), n).r(0.0);
      DIRWR(10, rec, s);
      if (!e.m.empty()) {
        Rec ms;
        const auto pm = packed(e.m, n);
        ms.R(pm.data(), static_cast<int64_t>(pm.size())).I(map.data(), 2 * n);
        DIRWR(13, rec, ms);
      }
    }
    MOD.NTOT = static_cast<int32_t>(els.size());
    UOPEN(16, scratch_name(16), UKind::SEQ, UStat::REPLACE);
    Rec t;
    t.I(ielem.data(), static_cast<int64_t>(ielem.size()));
    SEQWR(16, t);
    UCLOSE(16);
    std::vector<int32_t> maxa;
    int32_t s = 0;
    // The running sum is the 1-based position of each column's diagonal in the profile. Tops 1, 1,
    // 2 give column lengths 1, 2, 2 and maxa 1, 3, 5.
    for (int32_t q = 1; q <= neq; ++q) maxa.push_back(s += q - first[q] + 1);
    UOPEN(4, scratch_name(4), UKind::SEQ, UStat::REPLACE);
    Rec r;
    r.I(maxa.data(), neq);
    SEQWR(4, r);
    UCLOSE(4);
    MOD.NEQ = neq;
    MOD.IEQINT = neq + 1;
    // The length of the whole profile, set before any plan is made; later steps read LBLOCK from
    // MOD again.
    MOD.LBLOCK = s;
    tops.assign(first.begin() + 1, first.end());
  }

  // Plan and assemble; the assembled profile read back from the blocks.
  std::vector<double> assemble(int64_t maxwrd, int32_t mg1 = 0, int32_t mg2 = 0) {
    // The work array stays this short whatever maxwrd says; maxwrd is the limit that decides how
    // many blocks the plan makes.
    std::vector<double> work(static_cast<size_t>(MOD.NEQ) + 1);
    int64_t nprof = 0;
    MEMMGR(work.data(), maxwrd, nprof);
    const int32_t neq = MOD.NEQ, ntot = MOD.NTOT;
    std::vector<int32_t> maxa(neq), ielem(10 * ntot + 1), setid(MOD.NSET + 1),
        member((MOD.MAXSET + 1) * MOD.NSET + 1);
    // Filled with -1 so that a test can see ADDSTF clear the row sums even when CHECK is off.
    rowsum.assign(neq, -1.0);
    // Sized after MEMMGR, as the buffer must hold one block of the plan in force.
    std::vector<double> buf(MOD.LBLOCK);
    ADDSTF(maxa.data(), rowsum.data(), buf.data(), ielem.data(), setid.data(), member.data(), mg1, mg2,
           MOD.MAXSET + 1);
    nblk = MOD.NBLK;
    return stored();
  }

  // The profile as the stiffness blocks on file hold it.
  std::vector<double> stored() {
    BlkPlan p;
    std::vector<int32_t> maxa(MOD.NEQ);
    read_block_plan("TEST", maxa.data(), MOD.NEQ, MOD.NBLK, MOD.LBLOCK, p);
    std::vector<double> prof;
    for (int32_t k = 1; k <= p.nblk; ++k) {
      std::vector<double> b(p.lblock);
      read_block(k, b.data(), p.lblock);
      // Drops the padding, so the blocks join into one unbroken profile. With maxa 1, 3, 5 and
      // column 3 alone in block 2, pos is 3 and 5 - 3 = 2 words are taken.
      prof.insert(prof.end(), b.begin(), b.begin() + (maxa[p.last(k) - 1] - p.pos[k - 1]));
      // The words after the block's last column stay zero.
      for (int64_t w = maxa[p.last(k) - 1] - p.pos[k - 1]; w < p.lblock; ++w) EXPECT_EQ(b[w], 0.0);
    }
    return prof;
  }

  // Factor and solve on the assembled blocks: the factor profile and the
  // displacements of the load cases P (column of neq per case).
  std::pair<std::vector<double>, std::vector<double>> factor_and_solve(std::vector<double> P, int32_t lc) {
    const int32_t neq = MOD.NEQ, nb = MOD.NBLK;
    const int64_t lb = MOD.LBLOCK;
    std::vector<int32_t> maxa(neq), hole(2 * neq), lcid(lc);
    std::vector<double> D(neq), buf(2 * lb);
    for (int32_t c = 0; c < lc; ++c) lcid[c] = c + 1;
    int32_t neg = 0;
    Console con;
    DECOMP(maxa.data(), hole.data(), D.data(), buf.data(), 1, neq, neq + 1, nb, lb, neg, 1, 0, 1);
    // DECOMP leaves the factor in the stiffness blocks, so the assembled matrix is gone from here
    // on and another factorization needs a new assemble().
    auto fac = stored();
    UOPEN(7, scratch_name(7), UKind::SEQ, UStat::REPLACE);
    write_load_case_file(7, lcid.data(), P.data(), neq, neq, lc);
    // The solution replaces the loads in P, which is this function's own copy, so the caller's
    // loads stay as they were.
    SOLVER(maxa.data(), lcid.data(), P.data(), D.data(), buf.data(), neq, neq + 1, nb, lb, lc, 1, 0);
    UCLOSE(7);
    return {fac, P};
  }

  // The same sums in a dense matrix: each element pair once per term.
  std::vector<double> dense(const std::vector<Elem>& els, int32_t neq, double shift = 0.0,
                            const std::vector<bool>& takes = {}, bool lumped = false) {
    // Both triangles are filled, which the row sums and the dense solution need. Two DOFs on
    // equation 7 put all four of their pairs into term (7, 7), as the assembly does.
    std::vector<double> d(static_cast<size_t>(neq) * neq, 0.0);
    for (size_t q = 0; q < els.size(); ++q) {
      const Elem& e = els[q];
      if (e.type >= 12 && e.type <= 14) continue;
      const int n = e.n();
      const bool sh = !takes.empty() && takes[q];
      for (int b = 0; b < n; ++b) {
        const int32_t J = std::abs(e.lm[b]);
        if (J == 0) continue;
        for (int a = 0; a < n; ++a) {
          const int32_t I = std::abs(e.lm[a]);
          if (I == 0) continue;
          double v = e.k[b * n + a];
          if (sh && !lumped) v += shift * e.m[b * n + a];
          d[(J - 1) * neq + (I - 1)] += v;
        }
        // The expected lumped mass is the row sum of the element's mass, put on the diagonal
        // alone; write_model sets every map entry to 1 for this.
        if (sh && lumped) {
          double s = 0.0;
          for (int a = 0; a < n; ++a) s += e.m[b * n + a];
          d[(J - 1) * neq + (J - 1)] += shift * s;
        }
      }
    }
    return d;
  }

  // Cuts the dense matrix to the stored shape, column by column from its top row to the diagonal.
  // It uses tops, so write_model must have run for the same model.
  std::vector<double> profile_of(const std::vector<double>& d, int32_t neq) {
    std::vector<double> prof;
    for (int32_t j = 1; j <= neq; ++j)
      for (int32_t i = tops[j - 1]; i <= j; ++i) prof.push_back(d[(j - 1) * neq + (i - 1)]);
    return prof;
  }

  std::vector<int32_t> tops;
  std::vector<double> rowsum;
  int32_t nblk = 0;
};

// Random symmetric elements on random equations; some DOFs without an
// equation, some written negative, one element with two DOFs on one
// equation, and a damper that assembly must pass over.
std::vector<Elem> random_elements(int32_t neq, int count, uint32_t seed, bool mass) {
  std::mt19937 g(seed);
  std::uniform_real_distribution<double> u(-1.0, 1.0);
  std::vector<Elem> els;
  for (int e = 0; e < count; ++e) {
    Elem el;
    el.eid = 100 + e;
    const int n = 2 + static_cast<int>(g() % (M - 1));
    const int32_t base = 1 + static_cast<int32_t>(g() % neq);
    for (int a = 0; a < n; ++a) {
      // Offsets of 0 to 24 keep an element within 25 neighbouring equations and the columns short.
      // Near the end the cap at neq can put several DOFs on the last equation.
      int32_t q = std::min(neq, base + static_cast<int32_t>(g() % 25));
      if (g() % 9 == 0) q = 0;
      if (g() % 7 == 0) q = -q;
      el.lm.push_back(q);
    }
    // The max keeps the shared equation from being 0, which would leave the double DOF out of the
    // sums.
    if (e == 3) el.lm[1] = el.lm[0] = std::max(1, std::abs(el.lm[0]));
    if (e == 5) el.type = 12;
    el.k.assign(n * n, 0.0);
    el.m.assign(mass ? n * n : 0, 0.0);
    for (int j = 0; j < n; ++j)
      for (int i = 0; i <= j; ++i) {
        // Diagonal terms lie around 4 and the others between -1 and 1, written to both triangles
        // at once.
        el.k[j * n + i] = el.k[i * n + j] = i == j ? 4.0 + u(g) : u(g);
        if (mass) el.m[j * n + i] = el.m[i * n + j] = i == j ? 1.0 : 0.1 * u(g);
      }
    els.push_back(el);
  }
  return els;
}

}  // namespace

TEST_F(Assembly, ElementTermsLandOnceInTheColumnOfTheLargerEquation) {
  const int32_t neq = 120;
  const auto els = random_elements(neq, 40, 3, false);
  write_model(els, neq);
  const auto one = assemble(MAXWRD_STD);
  EXPECT_EQ(nblk, 1);
  const auto want = profile_of(dense(els, neq), neq);
  ASSERT_EQ(one.size(), want.size());
  for (size_t q = 0; q < want.size(); ++q) EXPECT_NEAR(one[q], want[q], 1e-14) << q;
  // A work array that fits only small blocks: the same terms, bit for bit.
  const auto many = assemble(1400);
  // Without a real split the comparison below would say nothing about blocks.
  EXPECT_GT(nblk, 2);
  ASSERT_EQ(one.size(), many.size());
  EXPECT_EQ(0, std::memcmp(one.data(), many.data(), one.size() * sizeof(double)));
}

TEST_F(Assembly, ManyCrossLinkedBlocksGiveTheSameFactorAndDisplacements) {
  // An element from equation 1 to the last one makes the last block reach
  // back to the first.
  const int32_t neq = 150;
  auto els = random_elements(neq, 50, 13, false);
  Elem tie;
  tie.eid = 999;
  tie.lm = {1, neq};
  tie.k = {1.0, -0.5, -0.5, 1.0};
  els.push_back(tie);
  // An equation met by no element, or just by the skipped damper, would otherwise have a zero
  // pivot.
  for (int32_t q = 1; q <= neq; ++q) {  // a spring to ground at every equation
    Elem g;
    g.eid = 1000 + q;
    g.lm = {q};
    g.k = {1.0};
    els.push_back(g);
  }
  // Adding n makes a diagonal term at least n + 3, while the other terms of its row sum to at most
  // n - 1 in size. The matrix is then positive definite and can be factored.
  for (Elem& e : els)
    for (int a = 0; a < e.n(); ++a) e.k[a * e.n() + a] += e.n();
  write_model(els, neq);
  std::vector<double> P(3 * neq);
  for (size_t q = 0; q < P.size(); ++q) P[q] = std::cos(0.1 * static_cast<double>(q));
  const auto k1 = assemble(MAXWRD_STD);
  ASSERT_EQ(nblk, 1);
  const auto one = factor_and_solve(P, 3);
  Console con;
  const auto k2 = assemble(1500);
  EXPECT_NE(con.text().find("CROSS LINKED STIFFNESS MATRIX BLOCKS"), std::string::npos);
  ASSERT_GE(nblk, 3);
  const auto many = factor_and_solve(P, 3);
  EXPECT_EQ(0, std::memcmp(k1.data(), k2.data(), k1.size() * sizeof(double)));
  ASSERT_EQ(one.first.size(), many.first.size());
  EXPECT_EQ(0, std::memcmp(one.first.data(), many.first.data(), one.first.size() * sizeof(double)));
  EXPECT_EQ(0, std::memcmp(one.second.data(), many.second.data(), one.second.size() * sizeof(double)));
  // And they solve the assembled equations.
  std::vector<double> x = P;
  dense_solve(dense(els, neq), neq, x, 3);
  for (size_t q = 0; q < x.size(); ++q) EXPECT_NEAR(one.second[q], x[q], 1e-12 * (1.0 + std::fabs(x[q])));
}

TEST_F(Assembly, ShiftTermForTheMassGroup) {
  const int32_t neq = 60;
  const auto els = random_elements(neq, 20, 8, true);
  write_model(els, neq);
  CTL.SHIFT = -2.5;
  std::vector<bool> range(els.size());
  // The range starts at 105, the damper, so its mass must stay out although the group names it.
  for (size_t q = 0; q < els.size(); ++q) range[q] = els[q].eid >= 105 && els[q].eid <= 112;
  struct C {
    int mastyp;
    bool lumped;
  } cases[] = {{1, false}, {2, true}};
  for (const C& c : cases) {
    CTL.MASTYP = c.mastyp;
    const auto got = assemble(MAXWRD_STD, 105, 112);
    const auto want = profile_of(dense(els, neq, -2.5, range, c.lumped), neq);
    for (size_t q = 0; q < want.size(); ++q) EXPECT_NEAR(got[q], want[q], 1e-13) << c.mastyp << " " << q;
  }
}

TEST_F(Assembly, SameBlocksForAnyThreadCount) {
  // Blocks long enough to be shared out over threads by column stripes, in
  // one block or two, with the shift of a mass group, consistent and lumped:
  // every term the same bits as on one thread.
  const int32_t neq = 8000;
  // All element terms of a block, at most 78 words a matrix, stay below the batch limit, so the
  // adding is done in the flush at the block's end.
  const auto els = random_elements(neq, 5000, 21, true);
  write_model(els, neq);
  CTL.SHIFT = -1.5;
  for (int mastyp : {1, 2}) {
    CTL.MASTYP = mastyp;
    for (int64_t maxwrd : {MAXWRD_STD, static_cast<int64_t>(150000)}) {
      set_threads(1);
      const auto one = assemble(maxwrd, 200, 2200);
      const int32_t nb = nblk;
      EXPECT_EQ(nb > 1, maxwrd != MAXWRD_STD);
      for (int nt : {2, 3, 8}) {
        set_threads(nt);
        const auto many = assemble(maxwrd, 200, 2200);
        ASSERT_EQ(one.size(), many.size());
        EXPECT_EQ(0, std::memcmp(one.data(), many.data(), one.size() * sizeof(double))) << mastyp << " " << nb << " " << nt;
      }
      set_threads(0);
    }
  }
}

TEST_F(Assembly, ShiftTermForTheElementsOfASet) {
  const int32_t neq = 60;
  const auto els = random_elements(neq, 20, 9, true);
  write_model(els, neq);
  // SET 7 holds 102 and 110 THRU 113.
  MOD.NSET = 1;
  MOD.MAXSET = 4;
  UOPEN(19, scratch_name(19), UKind::SEQ, UStat::REPLACE);
  Rec r;
  r.i(7).i(102).i(-110).i(113).i(0);
  SEQWR(19, r);
  UCLOSE(19);
  CTL.SHIFT = 3.0;
  std::vector<bool> in(els.size());
  for (size_t q = 0; q < els.size(); ++q) in[q] = els[q].eid == 102 || (els[q].eid >= 110 && els[q].eid <= 113);
  // A negative first number asks for SET 7; the second is then not used.
  const auto got = assemble(MAXWRD_STD, -7, 0);
  const auto want = profile_of(dense(els, neq, 3.0, in), neq);
  for (size_t q = 0; q < want.size(); ++q) EXPECT_NEAR(got[q], want[q], 1e-13) << q;
}

TEST_F(Assembly, NoShiftGroupReadsNoMassRecord) {
  const int32_t neq = 40;
  const auto els = random_elements(neq, 10, 4, false);
  write_model(els, neq);
  UCLOSE(13);  // a read of a mass record would stop the run
  CTL.SHIFT = 5.0;
  const auto got = assemble(MAXWRD_STD, 0, 0);
  const auto want = profile_of(dense(els, neq), neq);
  for (size_t q = 0; q < want.size(); ++q) EXPECT_NEAR(got[q], want[q], 1e-14);
}

TEST_F(Assembly, RowSumsForTheConditionCheck) {
  const int32_t neq = 50;
  const auto els = random_elements(neq, 15, 6, false);
  write_model(els, neq);
  const auto d = dense(els, neq);
  // A value no sum of absolute terms can give, so an unwanted store to STFMAX shows.
  MOD.STFMAX = -1.0;
  assemble(MAXWRD_STD);
  for (double s : rowsum) EXPECT_EQ(s, 0.0);
  EXPECT_EQ(MOD.STFMAX, -1.0);
  CTL.CHECK = 1;
  assemble(2000);
  double big = 0.0;
  for (int32_t i = 0; i < neq; ++i) {
    double s = 0.0;
    // The profile holds one triangle, so ADDSTF must count an off-diagonal term for both its row
    // and its column to match this full sum.
    for (int32_t j = 0; j < neq; ++j) s += std::fabs(d[j * neq + i]);
    EXPECT_NEAR(rowsum[i], s, 1e-12);
    big = std::max(big, s);
  }
  EXPECT_NEAR(MOD.STFMAX, big, 1e-12);
}

TEST_F(Assembly, ProgressCountsElementsForOneBlockAndBlocksOtherwise) {
  const int32_t neq = 80;
  write_model(random_elements(neq, 12, 2, false), neq);
  MOD.IPROG = 1;
  {
    Console con;
    assemble(MAXWRD_STD);
    // The count runs to 12 although one element is a damper, because progress is reported before
    // the type is tested.
    EXPECT_NE(con.text().find("ADDSTF No      12 from      12"), std::string::npos);
  }
  {
    Console con;
    assemble(700);
    EXPECT_GT(nblk, 1);
    EXPECT_NE(con.text().find(cat("ADDSTF No", fI(nblk, 8), " from", fI(nblk, 8))), std::string::npos);
  }
}

TEST_F(Assembly, CantileverTipDeflection) {
  // A cantilever of thirty beam elements (deflection and rotation at each
  // node; the clamped end has no equations) under a tip load: the tip
  // deflection is P L^3 / 3EI and the tip rotation P L^2 / 2EI, for a large
  // work array and for one that cuts the profile into many blocks.
  const int ne = 30;
  const double EI = 2.0e7, L = 3.0, h = L / ne, P = 1000.0;
  std::vector<Elem> els;
  for (int e = 0; e < ne; ++e) {
    Elem el;
    el.eid = e + 1;
    // Element 0 gives -1, 0, 1, 2, whose first two become 0 at the clamped end. Element 29 gives
    // 57 to 60, the last being neq.
    for (int q : {2 * e - 1, 2 * e, 2 * e + 1, 2 * e + 2}) el.lm.push_back(q < 1 ? 0 : q);
    const double c = EI / (h * h * h);
    const double k[4][4] = {{12 * c, 6 * h * c, -12 * c, 6 * h * c},
                            {6 * h * c, 4 * h * h * c, -6 * h * c, 2 * h * h * c},
                            {-12 * c, -6 * h * c, 12 * c, -6 * h * c},
                            {6 * h * c, 2 * h * h * c, -6 * h * c, 4 * h * h * c}};
    for (int j = 0; j < 4; ++j)
      for (int i = 0; i < 4; ++i) el.k.push_back(k[j][i]);
    els.push_back(el);
  }
  const int32_t neq = 2 * ne;
  write_model(els, neq);
  std::vector<double> tip[2];
  int run = 0;
  for (int64_t maxwrd : {MAXWRD_STD, static_cast<int64_t>(330)}) {
    assemble(maxwrd);
    std::vector<double> load(neq, 0.0);
    // Index neq - 2 is equation 59, the tip deflection; equation 60 is the tip rotation.
    load[neq - 2] = P;
    const auto X = factor_and_solve(load, 1).second;
    // With these numbers w is 4.5e-4 and phi is 2.25e-4. Cubic beam elements give the exact nodal
    // values for a tip load, so the tolerance covers rounding alone.
    const double w = P * L * L * L / (3.0 * EI), phi = P * L * L / (2.0 * EI);
    EXPECT_NEAR(X[neq - 2], w, 1e-9 * w);
    EXPECT_NEAR(X[neq - 1], phi, 1e-9 * phi);
    tip[run++] = X;
  }
  EXPECT_GT(MOD.NBLK, 2);
  EXPECT_EQ(0, std::memcmp(tip[0].data(), tip[1].data(), neq * sizeof(double)));
}
