/*
 * Checks the profile on small systems whose column heights can be worked out by hand. Each test
 * resets MOD, sets NEQ, feeds element records through SKYPRF and then runs skyline_fill in memory,
 * with no scratch files involved. Heights are read back as differences of neighbouring pointers.
 */
#include "common/MODEL.h"
#include "model/SKYLINE.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>


using namespace zek;

namespace {
// Starts with FIRST(j) = j, a bare diagonal. Elements must come before fill, and fill can run once
// only, because it replaces the first rows by pointers.
struct Profile {
  std::vector<int32_t> maxa, dep, set;
  int maxbw = 0, rmsbw = 0;
  double sum = 0;
  explicit Profile(int neq) : maxa(neq), dep(neq), set(neq) {
    std::iota(maxa.begin(), maxa.end(), 1);
  }
  // MOD.NEQ must be set before this call, since SKYPRF starts its search for the lowest equation
  // from it.
  void element(std::vector<int32_t> lm) {
    int lo, hi;
    SKYPRF(maxa.data(), lm.data(), static_cast<int>(lm.size()), lo, hi);
  }
  void fill(const std::vector<int32_t>& nterm, const std::vector<int32_t>& eqn, int64_t ld, int sol = 1) {
    maxbw = MOD.MAXBW;
    sum = skyline_fill(maxa.data(), dep.data(), nterm.data(), eqn.data(), set.data(), ld, static_cast<int>(maxa.size()),
                 static_cast<int>(nterm.size()), sol, maxbw, rmsbw);
  }
};
}  // namespace

// All twelve columns start at row 1, so the heights 1 to 12 add up to 78 and their squares to 650;
// the root 7.36 is cut to 7.
TEST(Skyline, OneRodOnTwelveEquations) {
  MOD = ModData{};
  MOD.NEQ = 12;
  Profile p(12);
  std::vector<int32_t> lm(12);
  std::iota(lm.begin(), lm.end(), 1);
  p.element(lm);
  EXPECT_EQ(MOD.MAXBW, 12);
  p.fill({}, {}, 1);
  EXPECT_EQ(p.maxa[11], 78);
  EXPECT_EQ(p.maxbw, 12);
  EXPECT_EQ(p.rmsbw, 7);  // sqrt(650/12)
  EXPECT_DOUBLE_EQ(p.sum, 78.0);
}

TEST(Skyline, ChainOfTwoNodeElementsInInputOrder) {
  // n grids, 6 equations each, elements (k, k+1): column heights are 6..12.
  const int n = 5, neq = 6 * n;
  MOD = ModData{};
  MOD.NEQ = neq;
  Profile p(neq);
  // Neighbouring elements share six equations: 7 to 12 keep first row 1 from the first element,
  // while 13 to 18 get first row 7 from the second.
  for (int k = 0; k + 1 < n; ++k) {
    std::vector<int32_t> lm(12);
    std::iota(lm.begin(), lm.end(), 6 * k + 1);
    p.element(lm);
  }
  p.fill({}, {}, 1);
  // First grid: 1..6 -> 21 terms; each next grid: heights 7..12 -> 57.
  EXPECT_EQ(p.maxa[neq - 1], 21 + 57 * (n - 1));
}

TEST(Skyline, ConstraintCouplesItsTermsAndFillsTheirColumns) {
  const int neq = 60;
  MOD = ModData{};
  MOD.NEQ = neq;
  Profile p(neq);
  // Equation: u40 = a*u3 + b*u55, and an element coupling 40 with 38..40.
  p.element({38, 39, 40});
  // The constraint pulls FIRST(40) from 38 to 3, so the walk of column 40 covers rows 3 to 40.
  p.fill({3}, {40, 3, 55}, 3);
  EXPECT_LE(p.maxa[39] - p.maxa[38], 40 - 3 + 1);  // FIRST(40) <= 3
  // Rows 38, 39 of column 40 couple them with 3 and 55: FIRST(55) <= 3.
  int h55 = p.maxa[54] - p.maxa[53];
  EXPECT_EQ(h55, 55 - 3 + 1);
  int h39 = p.maxa[38] - p.maxa[37];
  EXPECT_EQ(h39, 39 - 3 + 1);
}

// A single equation skips the pointer loop and keeps height 1. In the second part the zero term is
// passed over and equation 5 brings in nothing, so ten columns of height 1 end at pointer 10.
TEST(Skyline, ConstrainedTermAddsNothingAndSingleEquation) {
  MOD = ModData{};
  MOD.NEQ = 1;
  Profile one(1);
  one.fill({}, {}, 1);
  EXPECT_EQ(one.maxa[0], 1);
  EXPECT_EQ(one.rmsbw, 1);
  MOD.NEQ = 10;
  Profile p(10);
  p.fill({2}, {5, 0}, 2);
  EXPECT_EQ(p.maxa[9], 10);
}
