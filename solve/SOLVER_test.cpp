/*
 * Checks the forward and back substitution against closed-form and dense solutions, and runs
 * SOLVER on files. The SKYSOL tests work on a factor held in memory: loads are reduced forward,
 * divided by D and substituted back. Several of them vary the block length, the number of cases,
 * the threads or the store and ask for the same bits, not just close values. The SolverFiles tests
 * let setup write the factor and the loads to files, then call SOLVER and look at unit 7, the
 * listing or the returned array.
 */
#include "common/LCFILE.h"
#include "common/OPNFIL.h"
#include "common/THREADS.h"
#include "common/UNITS.h"
#include "solve/SKYTEST.h"
#include "solve/SOLVER.h"
#include "tests/support/zektest.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>


using namespace zek;
using namespace zektest;

namespace {

// Solves K x = b for lc cases with a factor made in memory (held_every:
// the blocks offered in place, as MemStore takes it).
std::vector<double> solve(const Sky& k, int64_t lb, std::vector<double> b, int32_t lc, int held_every = 0) {
  Fast f = factor(k, lb, 1, 0, 1, 0, held_every);
  // One block long, and shared by both sweeps: the forward sweep leaves the last block in it and
  // the backward sweep starts from there, so nothing may write to it in between.
  std::vector<double> buf(lb);
  BlkIO io = f.st.io();
  // An interface row of n + 1 lies beyond the last equation, so no column is cut short and the
  // reduction is complete.
  forward_substitution(f.p, io, 1, k.n + 1, b.data(), k.n, lc, buf.data());
  for (int32_t c = 0; c < lc; ++c)
    for (int32_t j = 0; j < k.n; ++j) b[c * k.n + j] /= f.D[j];
  backward_substitution(f.p, io, 1, b.data(), k.n, lc, buf.data());
  return b;
}

}  // namespace

TEST(SKYSOL, StringUnderUniformLoadInClosedForm) {
  // (-1, 2, -1) x = 1: x_i = i (n+1-i) / 2, the sag of a string.
  const int32_t n = 50;
  // Each row has one neighbour on either side. With n = 50 the ends give x_1 = 25 and the middle
  // x_25 = 25 * 26 / 2 = 325.
  const Sky k = laplace(n);
  const auto x = solve(k, static_cast<int64_t>(k.a.size()), std::vector<double>(n, 1.0), 1);
  for (int32_t i = 1; i <= n; ++i) EXPECT_NEAR(x[i - 1], i * (n + 1.0 - i) / 2.0, 1e-10) << i;
}

TEST(SKYSOL, RandomProfilesAgainstDenseSolve) {
  // The sizes are picked for the edges of the sweeps: n = 1 leaves the back substitution no column
  // to work on, 7 and 13 cases leave one case over after groups of six, and 200 columns make three
  // chunks of 64 and a short one of 8. A block length of 0 stands for the whole profile.
  struct C {
    int32_t n, maxh, lc;
    double zeros;
    int64_t lb;
  } cases[] = {{1, 0, 1, 0.0, 0}, {40, 15, 3, 0.0, 0}, {200, 90, 7, 0.5, 0}, {300, 40, 2, 0.3, 900}, {250, 240, 13, 0.6, 500}};
  uint32_t seed = 40;
  for (const C& c : cases) {
    const Sky k = random_sky(c.n, c.maxh, c.zeros, seed++);
    std::mt19937 g(seed);
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    std::vector<double> b(static_cast<size_t>(c.n) * c.lc);
    for (double& v : b) v = u(g);
    const auto x = solve(k, c.lb ? c.lb : static_cast<int64_t>(k.a.size()), b, c.lc);
    // Overwrites the loads in b with the reference solution, so it has to come after solve, which
    // works on its own copy.
    dense_solve(k.dense(), c.n, b, c.lc);
    for (size_t q = 0; q < b.size(); ++q) EXPECT_NEAR(x[q], b[q], 1e-12 * (1.0 + std::fabs(b[q])));
  }
}

TEST(SKYSOL, ManyCasesTogetherGiveTheSeparateSolutions) {
  const int32_t n = 300, lc = 11;
  const Sky k = random_sky(n, 120, 0.3, 9);
  std::mt19937 g(2);
  std::uniform_real_distribution<double> u(-1.0, 1.0);
  std::vector<double> b(static_cast<size_t>(n) * lc);
  for (double& v : b) v = u(g);
  for (int64_t lb : {static_cast<int64_t>(k.a.size()), static_cast<int64_t>(2500)}) {
    const auto all = solve(k, lb, b, lc);
    for (int32_t c = 0; c < lc; ++c) {
      const auto one = solve(k, lb, std::vector<double>(b.begin() + c * n, b.begin() + (c + 1) * n), 1);
      // Bytes are compared because a case must not depend on its neighbours: 11 cases go through
      // the product kernel as 6 and 5, a single one alone.
      EXPECT_EQ(0, std::memcmp(one.data(), all.data() + c * n, n * sizeof(double))) << c;
    }
  }
}

TEST(SKYSOL, SameDisplacementsForAnyBlockCut) {
  const int32_t n = 400, lc = 5;
  const Sky k = random_sky(n, 150, 0.4, 31);
  std::vector<double> b(static_cast<size_t>(n) * lc);
  for (size_t q = 0; q < b.size(); ++q) b[q] = std::sin(0.37 * static_cast<double>(q));
  const auto one = solve(k, static_cast<int64_t>(k.a.size()), b, lc);
  // At 400 terms a block holds few tall columns, so tiles of eight and chunks of 64 can spread
  // over several blocks and go through the copied columns. Five cases are too few to be shared
  // among threads.
  for (int64_t lb : {20000, 3000, 400}) {
    const auto many = solve(k, lb, b, lc);
    EXPECT_EQ(0, std::memcmp(one.data(), many.data(), one.size() * sizeof(double))) << lb;
  }
}

TEST(SKYSOL, SameDisplacementsForAnyThreadCountAndStore) {
  // Cases shared out in runs of six (25 cases leave a short last run), the
  // factor in one block or several, its blocks read where the store holds
  // them (every one: cases shared out whatever the cut; every other one) or
  // through the buffer.
  const int32_t n = 500, lc = 25;
  const Sky k = random_sky(n, 200, 0.3, 12);
  std::vector<double> b(static_cast<size_t>(n) * lc);
  for (size_t q = 0; q < b.size(); ++q) b[q] = std::cos(0.11 * static_cast<double>(q));
  set_threads(1);
  const auto one = solve(k, static_cast<int64_t>(k.a.size()), b, lc);
  std::vector<double> ref = b;
  dense_solve(k.dense(), n, ref, lc);
  for (size_t q = 0; q < b.size(); ++q) EXPECT_NEAR(one[q], ref[q], 1e-12 * (1.0 + std::fabs(ref[q])));
  for (int64_t lb : {static_cast<int64_t>(k.a.size()), static_cast<int64_t>(4000)})
    for (int held : {0, 1, 2})
      for (int t : {1, 2, 3, 8}) {
        // The 25 cases make five groups of six. Two threads get runs of 18 and 7, three get 12, 12
        // and 1, and eight threads get four runs of 6 and one of 1.
        set_threads(t);
        const auto x = solve(k, lb, b, lc, held);
        EXPECT_EQ(0, std::memcmp(one.data(), x.data(), one.size() * sizeof(double))) << lb << " " << held << " " << t;
      }
  set_threads(0);
}

TEST(SKYSOL, BlocksLeftBehindByTheBackSubstitutionAreNotReadAgain) {
  // A block the sweep declares done is poisoned with NaN at once: read
  // again, it would carry the NaN into the displacements.  Sweeps side by
  // side (many cases on threads) share every block and declare none.
  static std::vector<int32_t> done;
  const int32_t n = 500;
  const int64_t lb = 4000;
  const Sky k = random_sky(n, 200, 0.3, 17);
  // Two cases stay in one sweep even on eight threads, since sharing starts above six; 25 cases
  // are shared out, and then the done callback is switched off.
  struct C {
    int32_t lc;
    int threads;
    bool declared;
  } cases[] = {{2, 1, true}, {2, 8, true}, {25, 8, false}};
  for (const C& c : cases) {
    std::vector<double> b(static_cast<size_t>(n) * c.lc);
    for (size_t q = 0; q < b.size(); ++q) b[q] = std::sin(0.23 * static_cast<double>(q));
    set_threads(c.threads);
    const auto ref = solve(k, lb, b, c.lc, 1);
    // A second factor, because the poisoning destroys the one it runs on; the reference solution
    // above was made with its own.
    Fast f = factor(k, lb, 1, 0, 1, 0, 1);
    ASSERT_GT(f.p.nblk, 2);
    std::vector<double> buf(lb);
    BlkIO io = f.st.io();
    // The callback gets the store through ctx and has no captures, so the list it appends to is
    // static. The factor starts at file 1, so file numbers equal block numbers.
    io.done = [](void* ctx, int32_t file) {
      done.push_back(file);
      auto& v = static_cast<MemStore*>(ctx)->f[file];
      std::fill(v.begin(), v.end(), std::nan(""));
    };
    done.clear();
    forward_substitution(f.p, io, 1, n + 1, b.data(), n, c.lc, buf.data());
    for (int32_t q = 0; q < c.lc; ++q)
      for (int32_t j = 0; j < n; ++j) b[q * n + j] /= f.D[j];
    backward_substitution(f.p, io, 1, b.data(), n, c.lc, buf.data());
    EXPECT_EQ(0, std::memcmp(ref.data(), b.data(), b.size() * sizeof(double))) << c.lc << " " << c.threads;
    // Blocks are given up from the last to the first; block 1 is declared after the final chunk.
    std::vector<int32_t> want;
    if (c.declared)
      for (int32_t q = f.p.nblk; q >= 1; --q) want.push_back(q);
    EXPECT_EQ(done, want) << c.lc << " " << c.threads;
  }
  set_threads(0);
}

namespace {

// The factor of k on files and the load cases on ZEK007.BIN.
void setup(const Sky& k, int64_t lb, const std::vector<int32_t>& lcid, const std::vector<double>& P, int32_t ieq) {
  int32_t neg = 0;
  Console con;
  decomp_files(k, lb, ieq, 0, 0, neg);
  // Unit 7 stays open on return; the tests close it after SOLVER has run.
  UOPEN(7, scratch_name(7), UKind::SEQ, UStat::REPLACE);
  write_load_case_file(7, lcid.data(), P.data(), k.n, k.n, static_cast<int32_t>(lcid.size()));
}

// SOLVER reads D from file 2 * NBLK + 1, so the count passed to it must match the cut the factor
// was written with.
int32_t nblk_of(const Sky& k, int64_t lb) {
  BlkPlan p;
  cut(k.maxa, lb, p);
  return p.nblk;
}

}  // namespace

class SolverFiles : public RunDir {};

TEST_F(SolverFiles, DisplacementsReplaceTheLoadsAndTheEnergyIsPrinted) {
  const int32_t n = 10;
  const Sky k = laplace(n);
  std::vector<double> P(2 * n, 1.0);
  for (int32_t j = n; j < 2 * n; ++j) P[j] = 2.0;
  setup(k, 8, {4, 17}, P, n + 1);
  Listing lst;
  Console con;
  // With the file flag 1 the case numbers and loads come from unit 7, so lcid and X need no values
  // here.
  std::vector<int32_t> maxa(n), lcid(2);
  std::vector<double> X(2 * n), D(n), buf(8);
  SOLVER(maxa.data(), lcid.data(), X.data(), D.data(), buf.data(), n, n + 1, nblk_of(k, 8), 8, 2, 1, 1);
  // The file keeps its layout with the displacements in place.
  std::vector<int32_t> id(2);
  std::vector<double> U(2 * n);
  ASSERT_TRUE(read_load_case_file(7, id.data(), U.data(), n, n, 2));
  EXPECT_EQ(id, (std::vector<int32_t>{4, 17}));
  for (int32_t i = 1; i <= n; ++i) {
    EXPECT_NEAR(U[i - 1], i * (n + 1.0 - i) / 2.0, 1e-12);
    EXPECT_NEAR(U[n + i - 1], i * (n + 1.0 - i), 1e-12);
  }
  // E = p'x / 2: 55 for the unit load, four times that for twice the load.
  const auto l = lst.lines();
  const int h = find_line(l, "SYSTEM STRAIN ENERGY");
  // Three blank lines come before the title and are compared too, so h - 3 must be a valid index.
  ASSERT_GE(h, 3);
  // The displacements of the unit load add up to 110, half of which is 55. The expected lines
  // start one column further left than SOLVER composes them, 13 blanks for its 14.
  const std::vector<std::string> want = {"",
                                         "",
                                         "",
                                         std::string(13, ' ') + "SYSTEM STRAIN ENERGY",
                                         "",
                                         std::string(13, ' ') + "Load          Strain",
                                         std::string(13, ' ') + "case          energy",
                                         "",
                                         std::string(9, ' ') + "       4       5.500E+01",
                                         std::string(9, ' ') + "      17       2.200E+02"};
  for (size_t q = 0; q < want.size(); ++q) EXPECT_EQ(l[h - 3 + q], want[q]);
  EXPECT_EQ(shown(con.text()).back(), "SOLVER");
  UCLOSE(7);
}

TEST_F(SolverFiles, NoEnergyTableWhenNotAsked) {
  const Sky k = laplace(6);
  setup(k, 64, {1}, std::vector<double>(6, 1.0), 7);
  Listing lst;
  std::vector<int32_t> maxa(6), lcid(1);
  std::vector<double> X(6), D(6), buf(64);
  SOLVER(maxa.data(), lcid.data(), X.data(), D.data(), buf.data(), 6, 7, 1, 64, 1, 1, 0);
  EXPECT_EQ(find_line(lst.lines(), "SYSTEM STRAIN ENERGY"), -1);
  // The solution is also left in the caller's array: row 3 of 6 gives 3 * 4 / 2 = 6.
  EXPECT_NEAR(X[2], 3.0 * 4.0 / 2.0, 1e-13);
  UCLOSE(7);
}

TEST_F(SolverFiles, SuperelementLoadsAreCondensedOntoTheInterface) {
  // Interface 9..12 of a random matrix whose interface columns reach every
  // row: the interface rows become p_b - K_bi K_ii^-1 p_i, and no energy.
  const int32_t n = 12, ieq = 9, ni = ieq - 1, nb = n - ni;
  std::vector<int32_t> tops(n);
  for (int32_t j = 1; j <= n; ++j) tops[j - 1] = j >= ieq ? 1 : std::max(1, j - 3);
  Sky k(tops);
  std::mt19937 g(5);
  std::uniform_real_distribution<double> u(-0.2, 0.2);
  // Eleven off-diagonal terms of at most 0.2 add up to 2.2, well below the diagonal of 4, so the
  // matrix is positive definite.
  for (int32_t j = 1; j <= n; ++j)
    for (int32_t i = k.top(j); i <= j; ++i) k.at(i, j) = i == j ? 4.0 : u(g);
  std::vector<double> P(n);
  for (double& v : P) v = u(g);
  setup(k, 200, {3}, P, ieq);
  Listing lst;
  std::vector<int32_t> maxa(n), lcid(1);
  std::vector<double> X(n), D(n), buf(200);
  // IEQINT = 9 is not above NEQ = 12, so SOLVER stops after the forward reduction and prints no
  // table although IPRINT is 1.
  SOLVER(maxa.data(), lcid.data(), X.data(), D.data(), buf.data(), n, ieq, 1, 200, 1, 1, 1);
  EXPECT_EQ(find_line(lst.lines(), "SYSTEM STRAIN ENERGY"), -1);
  std::vector<double> kii(ni * ni), y(P.begin(), P.begin() + ni);
  for (int32_t c = 0; c < ni; ++c)
    for (int32_t r = 0; r < ni; ++r) kii[c * ni + r] = k.get(r + 1, c + 1);
  // Turns y from the inner loads p_i into K_ii^-1 p_i.
  dense_solve(kii, ni, y, 1);
  std::vector<int32_t> id(1);
  std::vector<double> U(n);
  ASSERT_TRUE(read_load_case_file(7, id.data(), U.data(), n, n, 1));
  // Rows 1 to 8 are not compared: they hold reduced loads, not displacements.
  for (int32_t b = 0; b < nb; ++b) {
    double v = P[ni + b];
    for (int32_t q = 0; q < ni; ++q) v -= k.get(q + 1, ieq + b) * y[q];
    EXPECT_NEAR(U[ni + b], v, 1e-13) << b;
  }
  UCLOSE(7);
}
