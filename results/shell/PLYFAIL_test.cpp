// Ply failure judgement: every code over two ply states that make different
// directions govern, and the guards of zero allowables, caps and ties.
#include "results/shell/PLYFAIL.h"

#include <gtest/gtest.h>

namespace {

using zek::PLYFAIL;

// Allowables Xt 100, Xc 80, Yt 10, Yc 20, S 5 with E1 1000, E2 100, G12 50.
struct Allow {
  double Xt = 100, Xc = 80, Yt = 10, Yc = 20, S = 5;
  double eXt = 0.1, eXc = 0.08, eYt = 0.1, eYc = 0.2, eS = 0.1;
};

struct Result {
  double ms;
  int mode;
  double fi;
};

Result judge(const double* sig, const double* eps, int fc, const Allow& a = {}) {
  Result r{0, 0, 0};
  PLYFAIL(sig, eps, r.ms, r.mode, r.fi, fc, a.Xt, a.Xc, a.Yt, a.Yc, a.S, a.eXt, a.eXc, a.eYt, a.eYc, a.eS);
  return r;
}

struct Case {
  int fc;
  double ms;
  int mode;
};

// Tension: s (50, 4, 2), e (0.04, 0.03, 0.02); the tension allowables hold.
// Ratios: stresses 1, 1.5, 1.5; strains 1.5, 2.333, 4.  Quadratic sums
// A1 0.41, A2 0.32, B1 0.20, B2 0.13; Tsai-Hill 0.55.
TEST(PlyFail, TensionStateOverEveryCode) {
  const double sig[3] = {50, 4, 2}, eps[3] = {0.04, 0.03, 0.02};
  const Case cases[] = {
      {1, 1.0, 1},         {2, 1.5, 1},         {3, 1.0, 1},         {4, 1.5, 1},
      {5, 0.5617376189, 1}, {6, 1.2360679775, 1}, {7, 0.5617376189, 1}, {8, 1.2360679775, 1},
      {9, 0.5617376189, 1}, {10, 1.2360679775, 1}, {11, 0.3483997249, 1},
  };
  for (const Case& c : cases) {
    const Result r = judge(sig, eps, c.fc);
    EXPECT_NEAR(r.ms, c.ms, 1e-9) << "FC " << c.fc;
    EXPECT_EQ(r.mode, c.mode) << "FC " << c.fc;
    EXPECT_NEAR(r.fi, 0.55, 1e-12) << "FC " << c.fc;
  }
}

// Compression: s (-40, -16, 4.5), e (-0.02, -0.18, 0.08); the compression
// allowables hold.  Ratios: stresses 1, 0.25, 0.111; strains 3, 0.111, 0.25.
// A1 1.06, A2 1.45, B1 0.7025, B2 1.45; Tsai-Hill 0.25 - 0.1 + 1.45 = 1.6.
TEST(PlyFail, CompressionStateOverEveryCode) {
  const double sig[3] = {-40, -16, 4.5}, eps[3] = {-0.02, -0.18, 0.08};
  const double r19 = 1.0 / 9.0;
  const Case cases[] = {
      {1, r19, 3},            {2, r19, 2},           {3, r19, 3},
      {4, 0.25, 3},           {5, -0.1695452015, 2}, {6, -0.1695452015, 2},
      {7, -0.0287141376, 1},  {8, r19, 2},           {9, -0.1695452015, 2},
      {10, -0.1695452015, 2}, {11, -0.2094305850, 1},
  };
  for (const Case& c : cases) {
    const Result r = judge(sig, eps, c.fc);
    EXPECT_NEAR(r.ms, c.ms, 1e-9) << "FC " << c.fc;
    EXPECT_EQ(r.mode, c.mode) << "FC " << c.fc;
    EXPECT_NEAR(r.fi, 1.6, 1e-12) << "FC " << c.fc;
  }
}

TEST(PlyFail, UnloadedPlyHasTheCappedMarginForEveryCode) {
  const double zero[3] = {0, 0, 0};
  for (int fc = 0; fc <= 12; ++fc) {
    const Result r = judge(zero, zero, fc);
    EXPECT_EQ(r.ms, 5.0) << fc;
    EXPECT_EQ(r.mode, 1) << fc;
    EXPECT_EQ(r.fi, 0.0) << fc;
  }
}

TEST(PlyFail, CodesOutsideTheTableAreJudgedAsCodeOne) {
  const double sig[3] = {-40, -16, 4.5}, eps[3] = {-0.02, -0.18, 0.08};
  const Result one = judge(sig, eps, 1);
  for (int fc : {0, 12, -3}) {
    const Result r = judge(sig, eps, fc);
    EXPECT_EQ(r.ms, one.ms) << fc;
    EXPECT_EQ(r.mode, one.mode) << fc;
  }
}

TEST(PlyFail, EdgeCasesOfTheMargins) {
  const double e0[3] = {0, 0, 0};
  {  // half the tension allowable along the fibre
    const double s[3] = {50, 0, 0};
    const Result r = judge(s, e0, 1);
    EXPECT_DOUBLE_EQ(r.ms, 1.0);
    EXPECT_EQ(r.mode, 1);
    EXPECT_DOUBLE_EQ(r.fi, 0.25);
  }
  {  // full compression allowable: margin 0 whatever the sign
    const double s[3] = {-80, 0, 0};
    EXPECT_DOUBLE_EQ(judge(s, e0, 1).ms, 0.0);
  }
  {  // Tsai-Hill at and beyond the allowable
    const double s1[3] = {100, 0, 0}, s2[3] = {200, 0, 0};
    const Result a = judge(s1, e0, 11), b = judge(s2, e0, 11);
    EXPECT_DOUBLE_EQ(a.fi, 1.0);
    EXPECT_DOUBLE_EQ(a.ms, 0.0);
    EXPECT_DOUBLE_EQ(b.ms, -0.5);
    EXPECT_EQ(b.mode, 1);
  }
  {  // pure shear at half S: both quadratic directions tie, the lower wins
    const double s[3] = {0, 0, 2.5};
    const Result r = judge(s, e0, 5);
    EXPECT_DOUBLE_EQ(r.ms, 1.0);
    EXPECT_EQ(r.mode, 1);
  }
  {  // code 9 with no fibre stress: only the transverse quadratic margin
    const double s[3] = {0, 5, 0};
    const Result r = judge(s, e0, 9);
    EXPECT_DOUBLE_EQ(r.ms, 1.0);
    EXPECT_EQ(r.mode, 2);
  }
  {  // no transverse allowables: s2 neither judged nor in the index
    Allow a;
    a.Yt = a.Yc = 0;
    const double s[3] = {50, 1000, 0};
    const Result r = judge(s, e0, 1, a);
    EXPECT_DOUBLE_EQ(r.ms, 1.0);
    EXPECT_EQ(r.mode, 1);
    EXPECT_DOUBLE_EQ(r.fi, 0.25 - 50.0 * 1000.0 / 1e4);
  }
  {  // a lightly loaded ply: every margin above the cap
    const double s[3] = {1, 0.1, 0.05};
    const Result r = judge(s, e0, 1);
    EXPECT_EQ(r.ms, 5.0);
    EXPECT_EQ(r.mode, 1);
  }
}

}  // namespace
