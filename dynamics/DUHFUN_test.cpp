// The closed-form Duhamel integrals against numerical integration of the
// load-time functions themselves (written out here independently).
#include "dynamics/DUHFUN.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace zek {
namespace {

// DUHFUN takes pi from its caller, and load() uses this same value, so periods and resonant
// frequencies agree on both sides of each comparison.
const double PI = 2.0 * std::asin(1.0);

// The times are absolute, as DUHFUN takes them, and load() subtracts to from them. For types 5 and
// 6 t1 is a rate and is used as it stands.
struct Fn {
  int type;
  double po, to, t1, t2, t3;
};

// f(s) of the built-in functions, zero before To.
double load(const Fn& f, double s) {
  // The lengths are formed for all types, even where a time is unused: the step starting at 0.3
  // gets th1 = -0.3, which its case does not read.
  const double u = s - f.to, th1 = f.t1 - f.to, th2 = f.t2 - f.to, th3 = f.t3 - f.to, P = f.po;
  if (u < 0.0) return 0.0;
  switch (f.type) {
    case 1: return P;
    case 2: return P * u;
    case 3: return P * u * u;
    case 4: return u <= th1 ? P * u / th1 : P;
    case 5: return P * (1.0 - std::exp(-f.t1 * u));
    case 6: return P * std::exp(-f.t1 * u);
    case 7: return P * std::sin(2 * PI * u / th1);
    case 8: return P * std::cos(2 * PI * u / th1);
    case 9: return u <= th1 ? P : 0.0;
    case 10:
      // With P = 2, to = 0.5 and times 1.0, 2.0, 3.5 the lengths are 0.5, 1.5 and 3.0. At s =
      // 2.75, u is 2.25 and the falling side gives 2 * 0.75 / 1.5 = 1.
      if (u <= th1) return P * u / th1;
      if (u <= th2) return P;
      if (u <= th3) return P * (th3 - u) / (th3 - th2);
      return 0.0;
    case 11: return u <= th1 ? P * u / th1 : 0.0;
    case 12: return u <= th1 ? P * (1.0 - u / th1) : 0.0;
    // The triangle ends at twice th1 and does not read t2. For th1 = 1.1 and P = 2, u = 1.65 gives
    // 2 * (2 - 1.5) = 1.
    case 13: return u <= th1 ? P * u / th1 : u <= 2 * th1 ? P * (2.0 - u / th1) : 0.0;
    case 14: return u <= th1 ? P * std::sin(PI * u / th1) : 0.0;
    case 15: return u <= th1 ? P * std::cos(PI * u / (2 * th1)) : 0.0;
    case 16: return u <= th1 ? P * (1.0 - std::cos(2 * PI * u / th1)) : 0.0;
    case 17: return u <= th1 ? P * std::sin(2 * PI * u / th1) : 0.0;
    case 18: return u <= th1 ? P : u <= 2 * th1 ? -P : 0.0;
  }
  return 0.0;
}

// Composite 8-point Gauss-Legendre over [a, b], split at the breakpoints.
double integrate(const std::function<double(double)>& g, double a, double b, std::vector<double> cuts) {
  // Only the positive nodes on [-1, 1] are stored. The rule is symmetric, so each weight serves a
  // node on both sides of the middle, and the four weights add up to 1, half the length of the
  // interval.
  static const double x[4] = {0.1834346424956498, 0.5255324099163290, 0.7966664774136267, 0.9602898564975363};
  static const double wt[4] = {0.3626837833783620, 0.3137066458778873, 0.2223810344533745, 0.1012285362903763};
  cuts.push_back(a);
  cuts.push_back(b);
  std::sort(cuts.begin(), cuts.end());
  double sum = 0.0;
  for (size_t k = 0; k + 1 < cuts.size(); ++k) {
    // Clipping to [a, b] makes cuts outside the range harmless: the unused zero times of a load
    // that starts at 0.3 give hi <= lo and are skipped, as are repeated cuts.
    const double lo = std::max(a, cuts[k]), hi = std::min(b, cuts[k + 1]);
    if (hi <= lo) continue;
    const int n = 400;
    const double h = (hi - lo) / n;
    for (int p = 0; p < n; ++p) {
      // The outermost node lies at 0.96 of the half width r, so g is not evaluated on a cut
      // itself. Which side of a jump load() assigns to the breakpoint therefore does not affect
      // the sum.
      const double m = lo + (p + 0.5) * h, r = 0.5 * h;
      for (int q = 0; q < 4; ++q) sum += wt[q] * r * (g(m - r * x[q]) + g(m + r * x[q]));
    }
  }
  return sum;
}

// One list serves all types; f.to + 2 * th1 is the middle jump's counterpart, the end of types 13
// and 18. A time that means nothing for a type merely adds a split.
std::vector<double> breaks(const Fn& f) {
  const double th1 = f.t1 - f.to;
  return {f.to, f.t1, f.t2, f.t3, f.to + 2 * th1};
}

double numeric(const Fn& f, double w, double t) {
  if (t <= f.to) return 0.0;
  return integrate([&](double s) { return load(f, s) * std::sin(w * (t - s)); }, f.to, t, breaks(f));
}

// The arm t - s is the limit of sin(w (t - s)) / w for w going to 0, so this is the reference for
// rigid_body_integral.
double numeric_rigid(const Fn& f, double t) {
  if (t <= f.to) return 0.0;
  return integrate([&](double s) { return load(f, s) * (t - s); }, f.to, t, breaks(f));
}

// Every type with its parameters; times span the start, each piece, the
// breakpoints themselves and well past the end.
const Fn FUNCTIONS[] = {
    {1, 2.5, 0.3, 0, 0, 0},          {2, 1.5, 0.2, 0, 0, 0},     {3, 0.7, 0.1, 0, 0, 0},
    {4, 3.0, 0.5, 1.7, 0, 0},        {5, 2.0, 0.4, 1.3, 0, 0},   {6, 2.0, 0.4, 0.8, 0, 0},
    {7, 1.2, 0.2, 1.9, 0, 0},        {8, 1.2, 0.2, 1.9, 0, 0},   {9, 4.0, 0.5, 1.5, 0, 0},
    {10, 2.0, 0.5, 1.0, 2.0, 3.5},   {11, 2.0, 0.3, 1.8, 0, 0},  {12, 2.0, 0.3, 1.8, 0, 0},
    {13, 2.0, 0.3, 1.4, 0, 0},       {14, 2.0, 0.3, 1.4, 0, 0},  {15, 2.0, 0.3, 1.4, 0, 0},
    {16, 2.0, 0.3, 1.4, 0, 0},       {17, 2.0, 0.3, 1.4, 0, 0},  {18, 2.0, 0.3, 1.4, 0, 0},
};

// The breakpoints of unused times are kept as well. For the step at 0.3 they are 0 and -0.3, both
// before the start, where the result has to be zero.
std::vector<double> times(const Fn& f) {
  std::vector<double> t = {f.to - 0.1, f.to, f.to + 0.05, 0.9, 1.5, 2.3, 3.1, 4.0, 5.5, 7.9};
  for (double b : breaks(f)) t.push_back(b);
  return t;
}

// The three frequencies miss the own frequencies of the periodic and pulse loads in the list, so
// this covers the ordinary branch; resonance has its own test below.
TEST(DUHFUN, EveryTypeMatchesNumericalIntegration) {
  for (const Fn& f : FUNCTIONS)
    for (double w : {0.7, 3.1, 11.0})
      for (double t : times(f)) {
        const double d = DUHFUN(PI, f.type, f.po, f.to, f.t1, f.t2, f.t3, w, t);
        EXPECT_NEAR(d, numeric(f, w, t), 1e-8) << "type " << f.type << " w " << w << " t " << t;
      }
}

// A mode at the frequency of the load: the integral grows with time but
// stays finite, exactly as the textbook limit, and just off resonance it
// keeps its digits.
TEST(DUHFUN, ResonanceGivesTheFiniteLimit) {
  for (const Fn& f : FUNCTIONS) {
    const double th1 = f.t1 - f.to;
    double w0 = 0.0;
    switch (f.type) {
      // th1 is a full period for these types, half a period for type 14 and a quarter for type 15.
      // With th1 = 1.1 that makes w0 about 5.71, 2.86 and 1.43.
      case 7: case 8: case 16: case 17: w0 = 2 * PI / th1; break;
      case 14: w0 = PI / th1; break;
      case 15: w0 = PI / (2 * th1); break;
      default: continue;
    }
    // Next to w0 a closed form with the difference of the two frequencies in its denominator loses
    // digits by cancellation, so offsets from 1e-9 to 1e-5 are tried as well as w0.
    for (double w : {w0, w0 * (1 + 1e-9), w0 * (1 - 1e-7), w0 * (1 + 1e-5)})
      for (double t : times(f)) {
        const double d = DUHFUN(PI, f.type, f.po, f.to, f.t1, f.t2, f.t3, w, t);
        EXPECT_LT(std::fabs(d), 1e3);
        EXPECT_NEAR(d, numeric(f, w, t), 1e-8) << "type " << f.type << " w/w0-1 " << w / w0 - 1 << " t " << t;
      }
  }
  // Sine at resonance: (t/(2w)) (sin wt/(wt) - cos wt) for unit amplitude.
  const double w = 2.0, t = 9.0;
  // A period of pi starting at 0 gives the load the frequency 2, equal to w. The expected value is
  // (sin 18 / 2 - 9 cos 18) / 2, about -3.159.
  EXPECT_NEAR(DUHFUN(PI, 7, 1.0, 0.0, PI, 0, 0, w, t), (std::sin(w * t) / w - t * std::cos(w * t)) / 2.0, 1e-12);
}

TEST(DUHFUN, StepDoublesAtHalfPeriodAndOtherTypesGiveZero) {
  const double w = 2.0;
  // The integral of sin(w s) over half a period is (1 - cos pi) / w = 2 / w, here 1, against a
  // static value of 1 / w.
  EXPECT_NEAR(DUHFUN(PI, 1, 1.0, 0.0, 0, 0, 0, w, PI / w), 2.0 / w, 1e-15);
  for (int k : {0, 19, -3}) EXPECT_EQ(DUHFUN(PI, k, 1.0, 0.0, 1.0, 2.0, 3.0, w, 5.0), 0.0);
}

// Durations of zero: a rise becomes a jump, a pulse has no impulse.
TEST(DUHFUN, FunctionsWithoutDurationStayFinite) {
  // A frequency of 0 stands for the rigid-body limit: the lambda D then calls rigid_body_integral,
  // so both functions face the same degenerate times.
  for (double w : {0.0, 3.0})
    for (double t : {0.4, 1.2, 2.5, 4.0}) {
      auto D = [&](int k, double to, double t1, double t2, double t3) {
        return w > 0 ? DUHFUN(PI, k, 2.0, to, t1, t2, t3, w, t) : rigid_body_integral(PI, k, 2.0, to, t1, t2, t3, t);
      };
      EXPECT_EQ(D(4, 0.3, 0.3, 0, 0), D(1, 0.3, 0, 0, 0));
      EXPECT_NEAR(D(10, 0.3, 0.3, 1.3, 1.3), D(9, 0.3, 1.3, 0, 0), 1e-12);
      // A ramp up over 0.5, then a jump down at 1.3.
      const double ramp = D(4, 0.3, 0.8, 0, 0), after = w > 0 ? DUHFUN(PI, 1, 2.0, 1.3, 0, 0, 0, w, t)
                                                               : rigid_body_integral(PI, 1, 2.0, 1.3, 0, 0, 0, t);
      // Here t3 = 1.0 lies before t2 = 1.3, so the fall has a negative length and must act as a
      // drop at t2. By superposition that is the ramp minus a step starting at 1.3.
      EXPECT_NEAR(D(10, 0.3, 0.8, 1.3, 1.0), ramp - after, 1e-12);
      for (int k : {7, 8, 9, 11, 12, 13, 14, 15, 16, 17, 18}) EXPECT_EQ(D(k, 0.3, 0.3, 0, 0), 0.0) << k;
    }
}

TEST(DUHTAB, PiecewiseLinearTablesMatchNumericalIntegration) {
  struct Table {
    std::vector<double> x, y;
  };
  const Table tables[] = {
      {{0.5, 1.0, 2.0, 4.0}, {0.0, 3.0, -1.0, 0.5}},
      // A jump at 1.5 and a last point that is not zero.
      {{0.0, 1.5, 1.5, 3.0}, {1.0, 1.0, -2.0, 2.0}},
  };
  for (const Table& tb : tables) {
    // The half-open test skips the zero-width piece at a jump, which avoids dividing by zero; s =
    // 1.5 takes the value -2 of the right side.
    auto f = [&](double s) {
      for (size_t j = 0; j + 1 < tb.x.size(); ++j)
        if (s >= tb.x[j] && s < tb.x[j + 1])
          return tb.y[j] + (tb.y[j + 1] - tb.y[j]) * (s - tb.x[j]) / (tb.x[j + 1] - tb.x[j]);
      return 0.0;
    };
    const int n = static_cast<int>(tb.x.size());
    for (double w : {0.9, 6.0})
      for (double t : {0.2, 0.5, 0.8, 1.5, 1.7, 2.0, 3.0, 3.9, 4.0, 6.5}) {
        // The start value -1 exposes a call that leaves its output unwritten where zero is due.
        double d = -1.0;
        DUHTAB(tb.x.data(), tb.y.data(), n, w, t, d);
        const double num = t <= tb.x[0] ? 0.0
                                        : integrate([&](double s) { return f(s) * std::sin(w * (t - s)); },
                                                    tb.x[0], t, tb.x);
        EXPECT_NEAR(d, num, 1e-8) << "w " << w << " t " << t;
        // For t before the first point the lower limit becomes t itself, which leaves an empty
        // range.
        const double rb = integrate([&](double s) { return f(s) * (t - s); }, std::min(tb.x[0], t), t, tb.x);
        EXPECT_NEAR(rigid_body_table_integral(tb.x.data(), tb.y.data(), n, t), t <= tb.x[0] ? 0.0 : rb, 1e-8);
      }
  }
  // A single point spans no line, so its ordinate 5 must contribute nothing.
  const double x1[1] = {0.0}, y1[1] = {5.0};
  double d = -1.0;
  DUHTAB(x1, y1, 1, 2.0, 3.0, d);
  EXPECT_EQ(d, 0.0);
}

TEST(DUHFUN, RigidBodyLimitMatchesNumericalIntegration) {
  for (const Fn& f : FUNCTIONS)
    for (double t : times(f))
      EXPECT_NEAR(rigid_body_integral(PI, f.type, f.po, f.to, f.t1, f.t2, f.t3, t), numeric_rigid(f, t), 1e-8)
          << "type " << f.type << " t " << t;
  // It is the limit of D/w for a vanishing frequency.
  const Fn& f = FUNCTIONS[9];
  // The load ends at 3.5 and t is 5, so arms reach 4.5. Replacing sin(w x) / w by x then errs by
  // about w * w * x^3 / 6, or 1.5e-7, well inside the tolerance.
  const double w = 1e-4;
  EXPECT_NEAR(DUHFUN(PI, f.type, f.po, f.to, f.t1, f.t2, f.t3, w, 5.0) / w,
              rigid_body_integral(PI, f.type, f.po, f.to, f.t1, f.t2, f.t3, 5.0), 1e-4);
}

}  // namespace
}  // namespace zek
