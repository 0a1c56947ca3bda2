/*
 * Checks the vector, matrix, elimination, polar, table and rotation routines against hand-worked
 * values or plain reference products. Matrices are flat column-major vectors; several tests give
 * them a leading dimension larger than the row count and look at the padding afterwards. The small
 * helpers build inputs and dense reference results, and the tests compare the routines' output
 * with them. Results that must be bit-exact use EXPECT_EQ, rounded ones a tolerance. The tests
 * share only constant tables, so they can run in any order, but calls within a test often reuse
 * what an earlier call stored.
 */
#include "common/MATMUL.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

namespace zek {
namespace {

// Element (i, j), 1-based, of a column-major matrix.
double& at(std::vector<double>& a, int ld, int i, int j) { return a[(j - 1) * ld + (i - 1)]; }

// Dense product of column-major matrices (reference, leading dimension = rows).
std::vector<double> mul(const std::vector<double>& a, int n1, int k, const std::vector<double>& b, int n2) {
  // The zero start matters because the loops below accumulate into c; a is n1 x k, b is k x n2 and
  // the result n1 x n2.
  std::vector<double> c(n1 * n2, 0.0);
  for (int j = 0; j < n2; ++j)
    for (int i = 0; i < n1; ++i)
      for (int l = 0; l < k; ++l) c[j * n1 + i] += a[l * n1 + i] * b[j * k + l];
  return c;
}

// Element (i, j) moves from j * rows + i to i * cols + j, so the result has cols rows and that is
// its leading dimension.
std::vector<double> transpose(const std::vector<double>& a, int rows, int cols) {
  std::vector<double> t(rows * cols);
  for (int j = 0; j < cols; ++j)
    for (int i = 0; i < rows; ++i) t[i * cols + j] = a[j * rows + i];
  return t;
}

// Rotation matrix (column-major) about a unit axis.
std::vector<double> rotation(double ax, double ay, double az, double ang) {
  // The axis may have any length but zero, which would divide by zero here; (1, 2, 3) is scaled by
  // 1/sqrt(14).
  double n = std::sqrt(ax * ax + ay * ay + az * az);
  ax /= n, ay /= n, az /= n;
  // Axis-angle form: c on the diagonal, t times the products of the axis components, and s times
  // the skew part, whose sign separates a rotation from its inverse.
  double c = std::cos(ang), s = std::sin(ang), t = 1 - c;
  // rows
  double r[3][3] = {{t * ax * ax + c, t * ax * ay - s * az, t * ax * az + s * ay},
                    {t * ax * ay + s * az, t * ay * ay + c, t * ay * az - s * ax},
                    {t * ax * az - s * ay, t * ay * az + s * ax, t * az * az + c}};
  std::vector<double> q(9);
  // r is written by rows for reading; this stores it by columns, as the products expect.
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) q[j * 3 + i] = r[i][j];
  return q;
}

TEST(VectorHelpers, CountZeroLeavesArraysAlone) {
  std::vector<double> a{1, 2, 3}, b{4, 5, 6};
  std::vector<int32_t> ia{7, 8}, ib{9, 10};
  std::vector<cplx> c{{1, 2}};
  // A negative count must act like zero. Taken as an unsigned length, -3 would run far past the
  // arrays.
  for (int64_t n : {0, -3}) {
    ZEROR(a.data(), n);
    ZEROI(ia.data(), n);
    ZEROC(c.data(), n);
    COPYR(a.data(), b.data(), n);
    COPYI(ia.data(), ib.data(), n);
    VSADD(a.data(), b.data(), 2.0, n);
    DIVEL(a.data(), b.data(), n);
    EXPECT_EQ(DOTP(a.data(), b.data(), n), 0.0);
    EXPECT_EQ(VNORM(a.data(), n, 1), 0.0);
  }
  EXPECT_EQ(a, (std::vector<double>{1, 2, 3}));
  EXPECT_EQ(b, (std::vector<double>{4, 5, 6}));
  EXPECT_EQ(ia, (std::vector<int32_t>{7, 8}));
  EXPECT_EQ(ib, (std::vector<int32_t>{9, 10}));
  EXPECT_EQ(c[0], cplx(1, 2));
}

TEST(VectorHelpers, ClearCopyAddDivide) {
  std::vector<double> a{1, 2, 3}, b(3, 9.0);
  COPYR(a.data(), b.data(), 3);
  EXPECT_EQ(b, a);
  // The scaled second vector is added to the first: b equals a here, so 1 - 2 * 1 = -1, and
  // likewise -2 and -3.
  VSADD(a.data(), b.data(), -2.0, 3);
  EXPECT_EQ(a, (std::vector<double>{-1, -2, -3}));
  DIVEL(a.data(), b.data(), 3);
  EXPECT_EQ(a, (std::vector<double>{-1, -1, -1}));
  // Clearing two of three elements shows that the count, not the vector's size, sets the extent.
  ZEROR(a.data(), 2);
  EXPECT_EQ(a, (std::vector<double>{0, 0, -1}));
  std::vector<int32_t> ia{1, 2, 3}, ib(3, 0);
  COPYI(ia.data(), ib.data(), 3);
  EXPECT_EQ(ib, ia);
  ZEROI(ib.data(), 3);
  EXPECT_EQ(ib, (std::vector<int32_t>(3, 0)));
  std::vector<cplx> c(2, cplx(1, 1));
  ZEROC(c.data(), 2);
  EXPECT_EQ(c[1], cplx(0, 0));
}

TEST(VectorHelpers, DotProductAddsInOrder) {
  // In order: (1e17 + 1) rounds back to 1e17, and -1e17 then gives 0.
  std::vector<double> a{1e17, 1.0, -1e17}, b{1, 1, 1};
  // Summing the two large terms first would give 1 instead, so a reordered or vectorised sum fails
  // here.
  EXPECT_EQ(DOTP(a.data(), b.data(), 3), 0.0);
  std::vector<double> x{1, 2, 3}, y{4, -5, 6};
  EXPECT_EQ(DOTP(x.data(), y.data(), 3), 12.0);
}

TEST(VectorHelpers, NormScalesOnlyWhenAsked) {
  std::vector<double> v{3, 4};
  // With the flag 0 only the length is returned; with 1 the vector is also divided by it, 3/5 and
  // 4/5.
  EXPECT_EQ(VNORM(v.data(), 2, 0), 5.0);
  EXPECT_EQ(v, (std::vector<double>{3, 4}));
  EXPECT_EQ(VNORM(v.data(), 2, 1), 5.0);
  EXPECT_DOUBLE_EQ(v[0], 0.6);
  EXPECT_DOUBLE_EQ(v[1], 0.8);
  std::vector<double> z{0, 0};
  // A zero vector has no direction: the length 0 comes back and the elements stay 0 instead of
  // becoming NaN from 0/0.
  EXPECT_EQ(VNORM(z.data(), 2, 1), 0.0);
  EXPECT_EQ(z, (std::vector<double>{0, 0}));
}

TEST(VectorHelpers, CrossProduct) {
  double a[3] = {1, 0, 0}, b[3] = {0, 2, 0}, c[3];
  // inorm goes both ways: 1 on entry asks for a unit result, and on return it carries the status,
  // so it is set again before a call that needs another value.
  int inorm = 0;
  CROSS(a, b, c, inorm);
  EXPECT_EQ(c[2], 2.0);
  EXPECT_EQ(inorm, 0);
  inorm = 1;
  CROSS(a, b, c, inorm);
  EXPECT_EQ(c[0], 0.0);
  EXPECT_EQ(c[1], 0.0);
  EXPECT_EQ(c[2], 1.0);
  EXPECT_EQ(inorm, 1);
  // The result may overwrite an operand.
  double p[3] = {0, 1, 0}, q[3] = {0, 0, 1};
  inorm = 0;
  // All components must be formed before any is stored. Writing p[0] = 1 first would make the
  // second component 0 * 0 - 1 * 1 = -1 instead of 0.
  CROSS(p, q, p, inorm);
  EXPECT_EQ(p[0], 1.0);
  EXPECT_EQ(p[1], 0.0);
  EXPECT_EQ(p[2], 0.0);
  // Parallel vectors.
  double u[3] = {1, 2, 3}, v[3] = {2, 4, 6}, w[3] = {9, 9, 9};
  inorm = 1;
  CROSS(u, v, w, inorm);
  // A zero product cannot be normalised: the status turns to -1 and the result is zeros, replacing
  // the 9s.
  EXPECT_EQ(inorm, -1);
  EXPECT_EQ(w[0], 0.0);
  EXPECT_EQ(w[1], 0.0);
  EXPECT_EQ(w[2], 0.0);
}

TEST(MatrixHelpers, ProductsHonourLeadingDimensions) {
  // A 2 x 3 in a leading dimension of 4, B 3 x 2 in 3, C 2 x 2 in 5.
  std::vector<double> A(4 * 3, 99.0), B{1, 0, 2, -1, 3, 1}, C(5 * 2, 7.0);
  double a[2][3] = {{1, 2, 3}, {4, 5, 6}};
  for (int i = 1; i <= 2; ++i)
    for (int j = 1; j <= 3; ++j) at(A, 4, i, j) = a[i - 1][j - 1];
  // The three leading dimensions come first, then the sizes N1, K, N2. C is overwritten, not added
  // to: with the old 7 kept, element (2, 1) would be 23 instead of 16.
  MATMUL(A.data(), B.data(), C.data(), 4, 3, 5, 2, 3, 2);
  EXPECT_EQ(at(C, 5, 1, 1), 7.0);   // 1 + 0 + 6
  EXPECT_EQ(at(C, 5, 2, 1), 16.0);  // 4 + 0 + 12
  EXPECT_EQ(at(C, 5, 1, 2), 8.0);   // -1 + 6 + 3
  EXPECT_EQ(at(C, 5, 2, 2), 17.0);  // -4 + 15 + 6
  EXPECT_EQ(C[2], 7.0);             // rows past N1 untouched

  std::vector<double> M(3 * 2, 0.0), x{1, 2}, y(2);
  // M is [1 2; 3 4] with a spare third row, so M x is (1 + 4, 3 + 8).
  at(M, 3, 1, 1) = 1, at(M, 3, 1, 2) = 2, at(M, 3, 2, 1) = 3, at(M, 3, 2, 2) = 4;
  MATVEC(M.data(), x.data(), y.data(), 3, 2);
  EXPECT_EQ(y, (std::vector<double>{5, 11}));
  std::vector<cplx> cx{{1, -1}, {2, 3}}, cy(2);
  MATVCM(M.data(), cx.data(), cy.data(), 3, 2);
  // (1 - i) + 2(2 + 3i) = 5 + 5i, and the second row gives 3(1 - i) + 4(2 + 3i) = 11 + 9i.
  EXPECT_EQ(cy[0], cplx(5, 5));
  EXPECT_EQ(cy[1], cplx(11, 9));
}

TEST(MatrixHelpers, ShortAndLongProductsSumInOneOrder) {
  // Terms whose sum depends on its order: a short product (3 rows) and the
  // same rows inside a long one (20 rows) agree to the bit.
  const int k = 4, n2 = 3;
  std::vector<double> longA(20 * k), B(k * n2), Cs(3 * n2), Cl(20 * n2);
  // The columns scale as 1e16, -1e11, 1e6 and -10. Doubles near 1e16 are 2 apart, so low digits
  // are lost differently when the terms are added in another order.
  for (int l = 0; l < k; ++l)
    for (int i = 0; i < 20; ++i) longA[i + 20 * l] = (l % 2 ? -1.0 : 1.0) * std::pow(10.0, 16 - 5 * l) + 0.1 * i;
  for (int j = 0; j < k * n2; ++j) B[j] = 1.0 + 0.3 * j;
  std::vector<double> shortA(3 * k);
  for (int l = 0; l < k; ++l)
    for (int i = 0; i < 3; ++i) shortA[i + 3 * l] = longA[i + 20 * l];
  MATMUL(shortA.data(), B.data(), Cs.data(), 3, k, 3, 3, k, n2);
  MATMUL(longA.data(), B.data(), Cl.data(), 20, k, 20, 20, k, n2);
  // Exact comparison is the point: a tolerance would hide a different summation order between the
  // two sizes.
  for (int j = 0; j < n2; ++j)
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Cs[i + 3 * j], Cl[i + 20 * j]) << i << "," << j;
}

TEST(MatrixHelpers, CongruenceProducts) {
  const int n = 3, m = 2;
  // Stored by columns, D(1,2) is 3 but D(2,1) is 1, so using D where its transpose belongs changes
  // the result.
  std::vector<double> D{2, 1, 0, 3, 4, 1, -1, 2, 5};  // not symmetric
  std::vector<double> B{1, 2, 3, 0, -1, 1};
  std::vector<double> W(n);
  const double s = 0.5;
  auto expect = [&](const std::vector<double>& d) {
    auto r = mul(mul(transpose(B, n, m), m, n, d, n), m, n, B, m);
    std::vector<double> c(m * m);
    // The routines add s times the product to what C holds; starting from ones shows both the
    // scaling and the accumulation.
    for (int k = 0; k < m * m; ++k) c[k] = 1.0 + s * r[k];
    return c;
  };
  std::vector<double> C(m * m, 1.0);
  BTDB(D.data(), B.data(), C.data(), W.data(), s, n, n, m, n, m);
  auto e = expect(D);
  for (int k = 0; k < m * m; ++k) EXPECT_NEAR(C[k], e[k], 1e-12);
  std::vector<double> CT(m * m, 1.0);
  BTDTB(D.data(), B.data(), CT.data(), W.data(), s, n, n, m, n, m);
  // Same congruence with D transposed: B' D' B.
  auto et = expect(transpose(D, n, n));
  for (int k = 0; k < m * m; ++k) EXPECT_NEAR(CT[k], et[k], 1e-12);
}

TEST(MatrixHelpers, TransposeAndSymmetrise) {
  std::vector<double> A(4 * 3, -1.0);
  // Each value spells its own indices, row then column, so a misplaced element can be recognised:
  // (1, 3) holds 13 and must hold 31 after the transpose.
  for (int i = 1; i <= 3; ++i)
    for (int j = 1; j <= 3; ++j) at(A, 4, i, j) = 10 * i + j;
  TRANSQ(A.data(), 4, 3);
  for (int i = 1; i <= 3; ++i)
    for (int j = 1; j <= 3; ++j) EXPECT_EQ(at(A, 4, i, j), 10 * j + i);
  EXPECT_EQ(at(A, 4, 4, 1), -1.0);
  SYMMAT(A.data(), 4, 3);  // upper triangle now holds 10*j+i for i < j
  // The upper triangle is copied onto the lower: (3, 1) held 13 and now takes 31 from (1, 3).
  for (int i = 1; i <= 3; ++i)
    for (int j = 1; j <= 3; ++j) EXPECT_EQ(at(A, 4, i, j), i <= j ? 10 * j + i : 10 * i + j);
}

// The 3 x 3 second-difference matrix: inverse (1/4)[3 2 1; 2 4 2; 1 2 3],
// determinant 4.
std::vector<double> second_difference() { return {2, -1, 0, -1, 2, -1, 0, -1, 2}; }
// Symmetric, so it reads the same by rows or columns; column k of the inverse starts at 3 * (k -
// 1).
const double SD_INV[9] = {0.75, 0.5, 0.25, 0.5, 1.0, 0.5, 0.25, 0.5, 0.75};

// Entries 1 / (i + j - 1). The matrix is ill-conditioned, which is why its tests allow more error
// than those of the second-difference matrix.
std::vector<double> hilbert(int n) {
  std::vector<double> h(n * n);
  for (int j = 1; j <= n; ++j)
    for (int i = 1; i <= n; ++i) h[(j - 1) * n + i - 1] = 1.0 / (i + j - 1);
  return h;
}
const double H4_INV[16] = {16,   -120, 240,   -140, -120, 1200,  -2700, 1680,
                           240, -2700, 6480, -4200, -140, 1680, -4200, 2800};

TEST(Elimination, SolvesKnownSystems) {
  auto A = second_difference();
  std::vector<double> b{1, 0, 0};
  // A wrong starting value shows that the routine sets det itself and does not multiply into it.
  double det = -5;
  // The last two arguments switch the factorisation and the solution on; here one call does both.
  GAUSSR(A.data(), b.data(), det, 3, 3, 1, 1);
  EXPECT_NEAR(det, 4.0, 1e-14);
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(b[i], SD_INV[i], 1e-14);  // first column of the inverse

  // Hilbert(4) with the exact solution x = (1, 1, 1, 1): b = row sums.
  auto H = hilbert(4);
  std::vector<double> hb{25.0 / 12, 77.0 / 60, 57.0 / 60, 319.0 / 420};
  GAUSSR(H.data(), hb.data(), det, 4, 4, 1, 1);
  for (double x : hb) EXPECT_NEAR(x, 1.0, 1e-10);
  // The determinant is about 1.65e-7, so the absolute tolerance has to be this small to mean
  // anything.
  EXPECT_NEAR(det, 1.0 / 6048000, 1e-18);
}

TEST(Elimination, FactorOnceSolveTwice) {
  auto A = second_difference();
  std::vector<double> b1{1, 0, 0}, b2{0, 0, 1}, unused{9, 9, 9};
  double d0, d1, d2;
  // Factor only: A now holds the factors and the right-hand side is not touched. The two
  // solve-only calls below depend on this call coming first and on A being left alone between
  // them.
  GAUSSR(A.data(), unused.data(), d0, 3, 3, 1, 0);
  EXPECT_EQ(unused, (std::vector<double>{9, 9, 9}));
  GAUSSR(A.data(), b1.data(), d1, 3, 3, 0, 1);
  GAUSSR(A.data(), b2.data(), d2, 3, 3, 0, 1);
  EXPECT_EQ(d0, d1);
  EXPECT_EQ(d1, d2);
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(b1[i], SD_INV[i], 1e-14);
    // A unit vector in the third place picks out the third column of the inverse.
    EXPECT_NEAR(b2[i], SD_INV[6 + i], 1e-14);
  }
}

TEST(Elimination, ZeroPivotStopsAtItsStep) {
  // First pivot zero: nothing changes.
  std::vector<double> A{0, 1, 2, 3, 4, 5, 6, 7, 8}, b{1, 2, 3};
  auto A0 = A, b0 = b;
  double det = 7;
  GAUSSR(A.data(), b.data(), det, 3, 3, 1, 1);
  EXPECT_EQ(det, 0.0);
  EXPECT_EQ(A, A0);
  EXPECT_EQ(b, b0);

  // Third pivot zero: steps 1 and 2 done in full, nothing of step 3.
  std::vector<double> C{1, 2, 3, 2, 5, 7, 3, 7, 10}, c{1, 1, 1};
  // The pivots are 1 and 5 - 2 * 2 = 1; the third is 10 - 3 * 3 - 1 * 1 = 0. The right-hand side
  // goes to 1, 1 - 2 = -1 and 1 - 3 + 1 = -1, and stays there without back substitution.
  GAUSSR(C.data(), c.data(), det, 3, 3, 1, 1);
  EXPECT_EQ(det, 0.0);
  EXPECT_EQ(C, (std::vector<double>{1, 2, 3, 2, 1, 1, 3, 1, 0}));
  EXPECT_EQ(c, (std::vector<double>{1, -1, -1}));

  double d1 = 3;
  // With order 0 the matrix is not consulted: A still has its zero first pivot, yet det is 1, not
  // 0.
  GAUSSR(A.data(), b.data(), d1, 3, 0, 1, 1);
  EXPECT_EQ(d1, 1.0);  // no pivots: the empty product
}

TEST(Elimination, ComplexSystems) {
  // A = [1+i 2; 1 3-i], x = (1, i): b = A x.
  std::vector<cplx> A{{1, 1}, {1, 0}, {2, 0}, {3, -1}};
  const cplx x1(1, 0), x2(0, 1);
  std::vector<cplx> b{A[0] * x1 + A[2] * x2, A[1] * x1 + A[3] * x2};
  // The value is 3 - i - 2 / (1 + i) = 2, while the determinant is 2 + 2i, so the two cannot be
  // confused.
  const cplx last = A[3] - A[1] * A[2] / A[0];
  cplx det(5, 5);
  GAUSSC(A.data(), b.data(), det, 2, 2, 1, 1);
  EXPECT_NEAR(std::abs(det - last), 0.0, 1e-14);  // the last pivot, not the determinant
  EXPECT_NEAR(std::abs(b[0] - x1), 0.0, 1e-14);
  EXPECT_NEAR(std::abs(b[1] - x2), 0.0, 1e-14);

  std::vector<cplx> Z{{0, 0}, {1, 0}, {1, 0}, {1, 0}}, zb{{1, 1}, {1, 1}};
  det = cplx(5, 5);
  GAUSSC(Z.data(), zb.data(), det, 2, 2, 1, 1);
  EXPECT_EQ(det, cplx(0, 0));
  EXPECT_EQ(zb[0], cplx(1, 1));
  // Unlike the real solver, which returns 1 for order 0, this one leaves det as the caller had it.
  cplx keep(3, 4);
  GAUSSC(Z.data(), zb.data(), keep, 2, 0, 1, 1);
  EXPECT_EQ(keep, cplx(3, 4));

  // Real matrix, complex right-hand side: both parts solved alike.
  auto R = second_difference();
  // The real part is the first unit vector and the imaginary part the third, so they solve to
  // columns 1 and 3 of the inverse.
  std::vector<cplx> rb{{1, 0}, {0, 0}, {0, 1}};
  double rdet;
  GAUSSM(R.data(), rb.data(), rdet, 3, 3, 1, 1);
  EXPECT_NEAR(rdet, 4.0, 1e-14);
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(rb[i].real(), SD_INV[i], 1e-14);
    EXPECT_NEAR(rb[i].imag(), SD_INV[6 + i], 1e-14);
  }
}

TEST(Elimination, Inverse) {
  auto A = second_difference();
  std::vector<double> inv(4 * 3, -7.0);
  int ierr = 9;
  // The matrix has leading dimension 3 and the inverse 4; row 4 of the inverse must keep its -7.
  MATINV(A.data(), inv.data(), 3, 4, 3, ierr);
  EXPECT_EQ(ierr, 0);
  for (int j = 1; j <= 3; ++j)
    for (int i = 1; i <= 3; ++i) EXPECT_NEAR(at(inv, 4, i, j), SD_INV[(j - 1) * 3 + i - 1], 1e-14);
  EXPECT_EQ(at(inv, 4, 4, 1), -7.0);

  auto H = hilbert(4);
  std::vector<double> hinv(16);
  MATINV(H.data(), hinv.data(), 4, 4, 4, ierr);
  EXPECT_EQ(ierr, 0);
  // The tolerance is relative because the entries run from 16 to 6480.
  for (int k = 0; k < 16; ++k) EXPECT_NEAR(hinv[k], H4_INV[k], 1e-8 * std::fabs(H4_INV[k]));

  std::vector<double> S{1, 2, 3, 2, 5, 7, 3, 7, 10}, untouched(9, 42.0);
  MATINV(S.data(), untouched.data(), 3, 3, 3, ierr);
  // The error code is the step whose pivot vanished, and the output array is not written at all.
  EXPECT_EQ(ierr, 3);
  EXPECT_EQ(untouched, std::vector<double>(9, 42.0));
}

TEST(Polar, QuadrantsAndAxes) {
  struct Case {
    double re, im, amp, phase;
  } cases[] = {
      {0, 0, 0, 0},          {0, -2, 2, 270},        {-1, 0, 1, 180},         {1, -1, std::sqrt(2.0), 315},
      {0, 3, 3, 90},         {1, 1, std::sqrt(2.0), 45}, {-1, 1, std::sqrt(2.0), 135}, {-1, -1, std::sqrt(2.0), 225},
      {2, 0, 2, 0},
      {1, -1e-300, 1, 0},  // 360 - tiny wraps to 0: the phase stays below 360
  };
  for (const auto& c : cases) {
    double amp, ph;
    POLAR(c.re, c.im, amp, ph);
    EXPECT_NEAR(amp, c.amp, 1e-14) << c.re << " " << c.im;
    // The phase is in degrees counted up from 0, so (0, -2) gives 270 and not -90.
    EXPECT_NEAR(ph, c.phase, 1e-12) << c.re << " " << c.im;
    EXPECT_LT(ph, 360.0);
  }
}

TEST(TableInterpolation, Cases) {
  struct Case {
    std::vector<double> x, y;
    double xv, yv;
  } cases[] = {
      {{}, {}, 1.0, 0.0},
      {{3}, {7}, -100.0, 7.0},
      {{3}, {7}, 100.0, 7.0},
      {{0, 1}, {0, 10}, 2.0, 20.0},
      {{0, 1}, {0, 10}, -1.0, -10.0},
      {{0, 1}, {0, 10}, 0.25, 2.5},
      {{1, 1, 2}, {5, 7, 9}, 0.0, 5.0},       // equal abscissae at the lower end
      {{0, 1, 1}, {0, 10, 20}, 2.0, 20.0},    // equal abscissae at the upper end
      {{0, 1, 1, 2}, {0, 10, 20, 30}, 1.0, 10.0},  // a table point: the interval ending there
      {{0, 1, 1, 2}, {0, 10, 20, 30}, 1.5, 25.0},
  };
  for (const auto& c : cases) {
    // The preset shows that an empty table still writes its 0. Beyond its ends a table is extended
    // along the end interval, 20 at x = 2, unless that interval has no width; then an end value is
    // taken, avoiding a division by zero.
    double yv = -99;
    TABINT(c.x.data(), c.y.data(), static_cast<int>(c.x.size()), c.xv, yv);
    EXPECT_DOUBLE_EQ(yv, c.yv) << "n=" << c.x.size() << " xv=" << c.xv;
  }
}

// Voigt vector (xx, yy, zz, xy, yz, zx) of a symmetric column-major 3 x 3;
// shear doubled for engineering strains.
std::vector<double> voigt(const std::vector<double>& s, double shear = 1.0) {
  // The offsets pick (1,2), (2,3) and (3,1) of the column-major matrix; the order must match the
  // one TRAN6 uses.
  return {s[0], s[4], s[8], shear * s[3], shear * s[7], shear * s[2]};
}

// TRAN6 takes the nine direction components row by row, hence the stride of 3 through the
// column-major q.
std::vector<double> tran6_of(const std::vector<double>& q) {  // rows of q
  std::vector<double> t(36);
  TRAN6(t.data(), q[0], q[3], q[6], q[1], q[4], q[7], q[2], q[5], q[8]);
  return t;
}

std::vector<double> random_symmetric(std::mt19937& g) {
  std::uniform_real_distribution<double> u(-1, 1);
  std::vector<double> s(9);
  // Draws the upper triangle and mirrors it, six numbers per matrix.
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i <= j; ++i) s[j * 3 + i] = s[i * 3 + j] = u(g);
  return s;
}

TEST(Tran6, IdentityRows) {
  auto t = tran6_of({1, 0, 0, 0, 1, 0, 0, 0, 1});
  for (int j = 0; j < 6; ++j)
    for (int i = 0; i < 6; ++i) EXPECT_EQ(t[j * 6 + i], i == j ? 1.0 : 0.0);
}

TEST(Tran6, RotatesStressAndStrainConsistently) {
  // A fixed seed keeps the data, and so any failure, repeatable.
  std::mt19937 g(7);
  const double axes[][4] = {{1, 2, 3, 0.7}, {0, 0, 1, 1.2}, {-1, 0.5, 2, -2.1}};
  for (const auto& ax : axes) {
    auto Q = rotation(ax[0], ax[1], ax[2], ax[3]);
    auto Qt = transpose(Q, 3, 3);
    auto T = tran6_of(Q);
    auto Tt = transpose(T, 6, 6);
    auto S = random_symmetric(g);
    auto E = random_symmetric(g);

    // Stress into the frame of the rows of Q: T' s = Voigt(Q S Q').
    auto s = voigt(S);
    auto sl = mul(Tt, 6, 6, s, 1);
    auto expect = voigt(mul(mul(Q, 3, 3, S, 3), 3, 3, Qt, 3));
    for (int i = 0; i < 6; ++i) EXPECT_NEAR(sl[i], expect[i], 1e-13);

    // Engineering strain back out of that frame: T e' = e; energy kept.
    auto e = voigt(E, 2.0);
    // The strain is rotated as a tensor and its shears doubled only afterwards; doubling first
    // would break the tensor rule.
    auto el = voigt(mul(mul(Q, 3, 3, E, 3), 3, 3, Qt, 3), 2.0);
    auto eback = mul(T, 6, 6, el, 1);
    for (int i = 0; i < 6; ++i) EXPECT_NEAR(eback[i], e[i], 1e-13);
    double w = 0, wl = 0;
    for (int i = 0; i < 6; ++i) w += s[i] * e[i], wl += sl[i] * el[i];
    // With doubled shears the six-term sum equals the full nine-term product of stress and strain,
    // which a rotation does not change.
    EXPECT_NEAR(w, wl, 1e-13);

    // The matrix of the transposed rows is the inverse.
    auto prod = mul(tran6_of(Qt), 6, 6, T, 6);
    for (int j = 0; j < 6; ++j)
      for (int i = 0; i < 6; ++i) EXPECT_NEAR(prod[j * 6 + i], i == j ? 1.0 : 0.0, 1e-13);
  }
}

TEST(BlockTransform, MatchesDenseProducts) {
  // Two rotation blocks: Tbd of order 6.
  auto R1 = rotation(1, 1, 0, 0.4), R2 = rotation(0, 1, 2, -1.3);
  // The routines take the blocks packed one after another, nine values each; Tbd below is the same
  // transformation written out in full, zero outside the blocks.
  std::vector<double> T(R1);
  T.insert(T.end(), R2.begin(), R2.end());
  std::vector<double> Tbd(36, 0.0);
  for (int b = 0; b < 2; ++b)
    for (int l = 0; l < 3; ++l)
      for (int m = 0; m < 3; ++m) Tbd[(3 * b + l) * 6 + 3 * b + m] = T[9 * b + 3 * l + m];
  std::mt19937 g(3);
  std::uniform_real_distribution<double> u(-2, 2);
  std::vector<double> K(36);
  for (double& k : K) k = u(g);

  std::vector<double> A(4 * 6);  // 4 rows
  for (double& a : A) a = u(g);
  std::vector<double> B(4 * 6);
  TRMAT1(A.data(), T.data(), B.data(), 4, 4, 4, 6);
  auto eb = mul(A, 4, 6, Tbd, 6);
  for (int k = 0; k < 24; ++k) EXPECT_NEAR(B[k], eb[k], 1e-13);

  std::vector<double> KT(36), W(6);
  TRMAT2(K.data(), T.data(), KT.data(), W.data(), 6, 6, 6);
  // K is random and not symmetric, so swapping the transposed and plain factor would show.
  auto ek = mul(mul(transpose(Tbd, 6, 6), 6, 6, K, 6), 6, 6, Tbd, 6);
  for (int k = 0; k < 36; ++k) EXPECT_NEAR(KT[k], ek[k], 1e-13);

  std::vector<double> I(18, 0.0);
  // Offsets 0, 4 and 8 are the diagonal of each packed 3 x 3 block.
  for (int b = 0; b < 2; ++b)
    for (int l = 0; l < 3; ++l) I[9 * b + 4 * l] = 1.0;
  TRMAT2(K.data(), I.data(), KT.data(), W.data(), 6, 6, 6);
  // Multiplying by 1 and adding zeros is exact, so identity blocks must return K to the bit, with
  // nothing left over from the earlier result in KT.
  EXPECT_EQ(KT, K);
}

}  // namespace
}  // namespace zek
