#include "common/EIGRS.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <random>
#include <vector>

#include "tests/support/zektest.h"

namespace zek {
namespace {

TEST(Eigrs, KnownEigenpairsOfASymmetricMatrix) {
  // [2 -1 0; -1 2 -1; 0 -1 2], upper triangle packed by columns.
  double a[6] = {2, -1, 2, 0, -1, 2};
  double d[3], z[4 * 3], wk[9];
  int ier = 7;
  EIGRS(a, 3, 1, d, z, 4, wk, ier);
  EXPECT_EQ(ier, 0);
  const double r2 = std::sqrt(2.0);
  const double lam[3] = {2 - r2, 2, 2 + r2};
  const double vec[3][3] = {{0.5, r2 / 2, 0.5}, {1 / r2, 0, -1 / r2}, {0.5, -r2 / 2, 0.5}};
  for (int j = 0; j < 3; ++j) {
    EXPECT_NEAR(d[j], lam[j], 1e-14);
    const double* zj = z + 4 * j;
    const double sign = zj[0] * vec[j][0] + zj[1] * vec[j][1] + zj[2] * vec[j][2] > 0 ? 1.0 : -1.0;
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(zj[i], sign * vec[j][i], 1e-14) << "vector " << j + 1;
  }
}

// The library's buffer taken at start-up: later solutions need no memory of
// it, even where the address space is then all but used (where it is
// refused, the library tries again for ever: the alarm ends that).  In a
// process of its own.
TEST(Eigrs, SolvesWithoutMemoryOnceItsBufferIsReserved) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The process of the test starts its library on one thread, as the
  // program does: threads of the library's own, started late, would ask
  // for their buffers under the limit.
  setenv("OPENBLAS_NUM_THREADS", "1", 1);
  auto limited = [] {
    alarm(60);
    reserve_lapack_buffer();
    if (!zektest::limit_address_space(int64_t{16} << 20)) std::_Exit(2);
    // [4 1 1; 1 4 1; 1 1 4]: every term above the diagonal non-zero, so the
    // reduction takes the product that wants the buffer.  Eigenvalues 3, 3, 6.
    double a[6] = {4, 1, 4, 1, 1, 4};
    double d[3], z[9], wk[9];
    int ier = 7;
    EIGRS(a, 3, 1, d, z, 3, wk, ier);
    std::_Exit(ier == 0 && std::fabs(d[0] - 3) < 1e-13 && std::fabs(d[2] - 6) < 1e-13 ? 0 : 1);
  };
  EXPECT_EXIT(limited(), ::testing::ExitedWithCode(0), "");
}

TEST(Eigrs, ValuesOnlyLeaveZ) {
  // Principal moments 0, 2, 2 of two unit masses two apart.
  double a[6] = {0, 0, 2, 0, 0, 2};
  double d[3], z[9], wk[9];
  for (double& v : z) v = 42;
  int ier = 7;
  EIGRS(a, 3, 0, d, z, 3, wk, ier);
  EXPECT_EQ(ier, 0);
  EXPECT_NEAR(d[0], 0.0, 1e-15);
  EXPECT_NEAR(d[1], 2.0, 1e-15);
  EXPECT_NEAR(d[2], 2.0, 1e-15);
  for (double v : z) EXPECT_EQ(v, 42.0);
}

TEST(Eigrs, ZeroMatrixGivesTheCoordinateDirections) {
  double a[6] = {}, d[3], z[9], wk[9];
  int ier = 7;
  EIGRS(a, 3, 2, d, z, 3, wk, ier);
  EXPECT_EQ(ier, 0);
  for (int j = 0; j < 3; ++j) {
    EXPECT_EQ(d[j], 0.0);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(z[3 * j + i], i == j ? 1.0 : 0.0);
  }
}

TEST(Eigrs, PlaneTensorLargerValueSecond) {
  double a[3] = {3, 1, 3}, d[2], z[4], wk[4];
  int ier = 7;
  EIGRS(a, 2, 1, d, z, 2, wk, ier);
  EXPECT_EQ(ier, 0);
  EXPECT_NEAR(d[0], 2.0, 1e-14);
  EXPECT_NEAR(d[1], 4.0, 1e-14);
  EXPECT_NEAR(std::fabs(z[2]), 1 / std::sqrt(2.0), 1e-14);
  EXPECT_NEAR(z[2], z[3], 1e-14);  // column 2: (1, 1)/sqrt(2)
}

TEST(Eigrs, ArgumentsOutOfRange) {
  double a[6] = {1, 0, 1, 0, 0, 1}, d[3], z[9], wk[9];
  int ier = 0;
  EIGRS(a, 3, 1, d, z, 2, wk, ier);
  EXPECT_EQ(ier, -1);
  EIGRS(a, 0, 1, d, z, 2, wk, ier);
  EXPECT_EQ(ier, 0);
}

// Band form of a tridiagonal matrix: column 1 (0, off(1..n-1)), column 2 the diagonal.
std::vector<double> band(const std::vector<double>& diag, const std::vector<double>& off) {
  const size_t n = diag.size();
  std::vector<double> t(2 * n, 0.0);
  for (size_t i = 1; i < n; ++i) t[i] = off[i - 1];
  for (size_t i = 0; i < n; ++i) t[n + i] = diag[i];
  return t;
}

TEST(Eigbs, ToeplitzTridiagonalLargestFirst) {
  // Diagonal a, off-diagonal b: eigenvalues a + 2b cos(k pi / (n+1)), vectors sin(i k pi / (n+1)).
  const int n = 12, nev = 4, iz = 15;
  const double a = 2.0, b = -1.0, pi = 2 * std::asin(1.0);
  auto t = band(std::vector<double>(n, a), std::vector<double>(n - 1, b));
  std::vector<double> ev(nev), z(iz * nev), wk(1);
  int ier = 7;
  EIGBS(t.data(), n, 3, 1, nev, ev.data(), z.data(), iz, wk.data(), ier);
  ASSERT_EQ(ier, 0);
  for (int m = 0; m < nev; ++m) {
    const int k = n - m;  // the largest is k = n (b < 0)
    EXPECT_NEAR(ev[m], a + 2 * b * std::cos(k * pi / (n + 1)), 1e-13);
    double dot = 0, norm = 0;
    for (int i = 1; i <= n; ++i) {
      const double s = std::sin(i * k * pi / (n + 1));
      dot += z[m * iz + i - 1] * s;
      norm += s * s;
    }
    EXPECT_NEAR(std::fabs(dot) / std::sqrt(norm), 1.0, 1e-12) << "vector " << m + 1;
  }
}

TEST(Eigbs, BandFormIsReadAsStored) {
  // A random tridiagonal matrix: each pair satisfies T z = theta z, z unit.
  std::mt19937 g(11);
  std::uniform_real_distribution<double> u(-1, 1);
  const int n = 9, nev = 3;
  std::vector<double> diag(n), off(n - 1);
  for (double& v : diag) v = u(g);
  for (double& v : off) v = u(g);
  auto t = band(diag, off);
  t[0] = 1e30;  // the leading word is never read
  std::vector<double> ev(nev), z(n * nev), wk(1);
  int ier = 7;
  EIGBS(t.data(), n, 3, 1, nev, ev.data(), z.data(), n, wk.data(), ier);
  ASSERT_EQ(ier, 0);
  for (int m = 0; m < nev; ++m) {
    if (m > 0) {
      EXPECT_GE(ev[m - 1], ev[m]);
    }
    const double* x = z.data() + m * n;
    double norm = 0;
    for (int i = 0; i < n; ++i) {
      double tx = diag[i] * x[i] + (i > 0 ? off[i - 1] * x[i - 1] : 0) + (i < n - 1 ? off[i] * x[i + 1] : 0);
      EXPECT_NEAR(tx, ev[m] * x[i], 1e-13);
      norm += x[i] * x[i];
    }
    EXPECT_NEAR(norm, 1.0, 1e-13);
  }
}

TEST(Eigbs, ArgumentsOutOfRange) {
  auto t = band({1, 2, 3}, {0.5, 0.5});
  std::vector<double> ev(4, 9.0), z(12, 9.0), wk(1);
  struct Case {
    int ijob, nc, nev, iz, ier;
  } cases[] = {{2, 1, 2, 3, -1}, {3, 2, 2, 3, -1}, {3, 1, 4, 3, -1}, {3, 1, 2, 2, -1}, {3, 1, 0, 3, 0}};
  for (const auto& c : cases) {
    int ier = 7;
    EIGBS(t.data(), 3, c.ijob, c.nc, c.nev, ev.data(), z.data(), c.iz, wk.data(), ier);
    EXPECT_EQ(ier, c.ier);
    EXPECT_EQ(ev[0], 9.0);
  }
}

}  // namespace
}  // namespace zek
