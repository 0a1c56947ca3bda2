/*
 * Dense kernels on column-stored matrices, working only on storage that the caller passes in.
 * Matrix routines step through columns with col, so their inner loops mostly run over adjacent
 * values. One template, gauss, carries the real, complex and mixed solvers and also MATINV, which
 * factorises once and then solves for each unit column. BTDB and BTDTB build one column of the
 * inner product in W before they add to C, and TRMAT1 and TRMAT2 share tbd_column for the product
 * with the block-diagonal matrix.
 */
#include "common/MATMUL.h"

#include <cmath>
#include <cstdint>

namespace zek {

namespace {

// Column j (1-based) of a matrix with leading dimension ld.
template <class T>
inline T* col(T* a, int ld, int j) {
  // Widened before the multiplication, so that the offset into a large matrix does not overflow
  // int.
  return a + static_cast<int64_t>(j - 1) * ld;
}

// Exact comparison without a tolerance: a tiny pivot is still divided by.
inline bool is_zero(double p) { return p == 0.0; }
inline bool is_zero(const cplx& p) { return p.real() == 0.0 && p.imag() == 0.0; }

// One elimination sweep without pivoting.  DetProduct: DET is the product
// of the pivots (0.0 at a zero pivot); otherwise DET is the current pivot.
// Returns the step of a zero pivot, 0 when the sweep ran to its end.
template <bool DetProduct, class TA, class TB, class TD>
int gauss(TA* A, TB* B, TD& DET, int LDA, int N, int IFACT, int ISOLVE) {
  if (DetProduct) DET = TD(1.0);
  for (int k = 1; k <= N; ++k) {
    TA* ak = col(A, LDA, k);
    const TA P = ak[k - 1];
    if (DetProduct) {
      DET *= P;
    } else {
      DET = P;
    }
    if (is_zero(P)) {
      if (DetProduct) DET = TD(0.0);
      // The sweep stops in the middle: columns and right-hand side entries handled by earlier
      // steps stay changed.
      return k;
    }
    // Row k right of the pivot is divided by it, while column k keeps the pivot and the
    // multipliers below. For A = [4 2; 2 3], step 1 stores 2/4 = 0.5 at (1,2) and 3 - 2*0.5 = 2 at
    // (2,2); the pivots 4 and 2 give DET = 8.
    if (IFACT != 0) {
      for (int j = k + 1; j <= N; ++j) {
        TA* aj = col(A, LDA, j);
        const TA akj = aj[k - 1] / P;
        aj[k - 1] = akj;
        for (int i = k; i < N; ++i) aj[i] -= ak[i] * akj;
      }
    }
    // Needs only column k, which later steps leave alone, so the reduction works the same during
    // factorising or with a factor from an earlier call. With the matrix above, B = (8, 8) becomes
    // (2, 4) and then (2, 2).
    if (ISOLVE != 0) {
      const TB bk = B[k - 1] / P;
      B[k - 1] = bk;
      for (int i = k; i < N; ++i) B[i] -= ak[i] * bk;
    }
  }
  // The upper factor has an implied unit diagonal, so back-substitution needs no division: B = (2,
  // 2) ends as (2 - 0.5*2, 2) = (1, 2).
  if (ISOLVE != 0) {
    for (int j = N; j >= 2; --j) {
      const TA* aj = col(A, LDA, j);
      const TB bj = B[j - 1];
      for (int i = 0; i < j - 1; ++i) B[i] -= aj[i] * bj;
    }
  }
  return 0;
}

// Angle of (x, y) in degrees, 0 <= angle < 360, 0 at the origin.
double angle(double x, double y) {
  const double rad = 180.0 / (2.0 * std::asin(1.0));
  double p;
  if (x == 0.0) {
    p = y > 0.0 ? 90.0 : (y < 0.0 ? 270.0 : 0.0);
  } else {
    // The first-quadrant angle is folded out by the signs of x and y: (-1, -1) gives a = 45 and
    // 180 + 45 = 225. The case x = 0 is taken out above because of the division.
    const double a = std::fabs(std::atan(y / x)) * rad;
    if (x > 0.0)
      p = y >= 0.0 ? a : 360.0 - a;
    else
      p = y > 0.0 ? 180.0 - a : 180.0 + a;
  }
  // 360 - a rounds to 360 when a is tiny.
  return p >= 360.0 ? p - 360.0 : p;
}

}  // namespace

void ZEROR(double* A, int64_t N) {
  for (int64_t i = 0; i < N; ++i) A[i] = 0.0;
}

void ZEROI(int32_t* IA, int64_t N) {
  for (int64_t i = 0; i < N; ++i) IA[i] = 0;
}

void ZEROC(cplx* C, int64_t N) {
  for (int64_t i = 0; i < N; ++i) C[i] = cplx(0.0, 0.0);
}

void COPYR(const double* A, double* B, int64_t N) {
  for (int64_t i = 0; i < N; ++i) B[i] = A[i];
}

void COPYI(const int32_t* IA, int32_t* IB, int64_t N) {
  for (int64_t i = 0; i < N; ++i) IB[i] = IA[i];
}

double DOTP(const double* A, const double* B, int64_t N) {
  double s = 0.0;
  for (int64_t i = 0; i < N; ++i) s += A[i] * B[i];
  return s;
}

double VNORM(double* V, int64_t N, int IFLAG) {
  if (N < 1) return 0.0;
  const double r = std::sqrt(DOTP(V, V, N));
  // A zero vector is left as it is, and the caller sees this from the returned 0.0.
  if (IFLAG > 0 && r > 0.0)
    for (int64_t i = 0; i < N; ++i) V[i] /= r;
  return r;
}

void CROSS(const double* A, const double* B, double* C, int& INORM) {
  // All three components are formed before C is written; this is what lets C be A or B.
  const double c1 = A[1] * B[2] - A[2] * B[1];
  const double c2 = A[2] * B[0] - A[0] * B[2];
  const double c3 = A[0] * B[1] - A[1] * B[0];
  C[0] = c1;
  C[1] = c2;
  C[2] = c3;
  if (INORM == 0) return;
  const double s = c1 * c1 + c2 * c2 + c3 * c3;
  if (s == 0.0) {
    // INORM is written only here, so a variable reused for several calls needs a fresh value
    // before each one.
    INORM = -1;
    return;
  }
  const double r = std::sqrt(s);
  C[0] = c1 / r;
  C[1] = c2 / r;
  C[2] = c3 / r;
}

void VSADD(double* A, const double* B, double S, int64_t N) {
  for (int64_t i = 0; i < N; ++i) A[i] += S * B[i];
}

void DIVEL(double* A, const double* B, int64_t N) {
  for (int64_t i = 0; i < N; ++i) A[i] /= B[i];
}

void MATVEC(const double* A, const double* X, double* Y, int LDA, int N) {
  // Y is cleared before X is read, so shared storage would wipe out the input.
  for (int i = 0; i < N; ++i) Y[i] = 0.0;
  for (int j = 1; j <= N; ++j) {
    const double* aj = col(A, LDA, j);
    const double x = X[j - 1];
    for (int i = 0; i < N; ++i) Y[i] += aj[i] * x;
  }
}

void MATVCM(const double* A, const cplx* X, cplx* Y, int LDA, int N) {
  for (int i = 0; i < N; ++i) Y[i] = cplx(0.0, 0.0);
  for (int j = 1; j <= N; ++j) {
    const double* aj = col(A, LDA, j);
    const double xr = X[j - 1].real(), xi = X[j - 1].imag();
    for (int i = 0; i < N; ++i) Y[i] = cplx(Y[i].real() + aj[i] * xr, Y[i].imag() + aj[i] * xi);
  }
}

namespace {
// True when [p, p + n) and [q, q + m) share a byte.
bool overlaps(const double* p, int64_t n, const double* q, int64_t m) {
  // Compared as integers, because ordering pointers into unrelated arrays is not specified; 8 is
  // the size of a double in bytes.
  const auto a = reinterpret_cast<std::uintptr_t>(p), b = reinterpret_cast<std::uintptr_t>(q);
  return n > 0 && m > 0 && a < b + 8 * static_cast<std::uintptr_t>(m) && b < a + 8 * static_cast<std::uintptr_t>(n);
}
}  // namespace

void MATMUL(const double* A, const double* B, double* C, int LDA, int LDB, int LDC, int N1, int K, int N2) {
  // Each term of a short product sums in a register, in the same order as
  // the column sweep below: the elements call this with 3 x 3 blocks.
  constexpr int kShort = 16;
  // Extent from the first to the last element used; the last column counts only its used rows. LDA
  // = 6, K = 3 and N1 = 3 give 6*2 + 3 = 15.
  const int64_t na = static_cast<int64_t>(LDA) * (K - 1) + N1, nb = static_cast<int64_t>(LDB) * (N2 - 1) + K,
                nc = static_cast<int64_t>(LDC) * (N2 - 1) + N1;
  if (N1 <= kShort && N2 > 0 && !overlaps(C, nc, A, na) && !overlaps(C, nc, B, nb)) {
    for (int j = 1; j <= N2; ++j) {
      const double* bj = col(B, LDB, j);
      double* cj = col(C, LDC, j);
      for (int i = 0; i < N1; ++i) {
        double s = 0.0;
        for (int l = 0; l < K; ++l) s += A[i + static_cast<int64_t>(l) * LDA] * bj[l];
        cj[i] = s;
      }
    }
    return;
  }
  for (int j = 1; j <= N2; ++j) {
    double* cj = col(C, LDC, j);
    const double* bj = col(B, LDB, j);
    for (int i = 0; i < N1; ++i) cj[i] = 0.0;
    for (int l = 1; l <= K; ++l) {
      const double* al = col(A, LDA, l);
      const double b = bj[l - 1];
      for (int i = 0; i < N1; ++i) cj[i] += al[i] * b;
    }
  }
}

void BTDB(const double* D, const double* B, double* C, double* W, double S, int LDD, int LDB, int LDC, int N,
          int M) {
  if (N < 1) return;
  for (int j = 1; j <= M; ++j) {
    // W holds D times column j of B, so each entry of column j of C needs only one dot product. C
    // is added to, so the caller clears it before the first contribution.
    MATVEC(D, col(B, LDB, j), W, LDD, N);
    double* cj = col(C, LDC, j);
    for (int i = 1; i <= M; ++i) cj[i - 1] += S * DOTP(col(B, LDB, i), W, N);
  }
}

void BTDTB(const double* D, const double* B, double* C, double* W, double S, int LDD, int LDB, int LDC, int N,
           int M) {
  if (N < 1) return;
  for (int j = 1; j <= M; ++j) {
    const double* bj = col(B, LDB, j);
    // A dot product with column r of D gives row r of D' times the vector, without forming a
    // transpose.
    for (int r = 1; r <= N; ++r) W[r - 1] = DOTP(col(D, LDD, r), bj, N);
    double* cj = col(C, LDC, j);
    for (int i = 1; i <= M; ++i) cj[i - 1] += S * DOTP(col(B, LDB, i), W, N);
  }
}

void TRANSQ(double* A, int LDA, int N) {
  for (int j = 2; j <= N; ++j) {
    double* aj = col(A, LDA, j);
    // Only pairs above the diagonal are visited; a full sweep would swap each pair twice and
    // restore the matrix.
    for (int i = 1; i < j; ++i) {
      double& lower = col(A, LDA, i)[j - 1];
      const double t = aj[i - 1];
      aj[i - 1] = lower;
      lower = t;
    }
  }
}

void SYMMAT(double* A, int LDA, int N) {
  for (int j = 2; j <= N; ++j) {
    const double* aj = col(A, LDA, j);
    for (int i = 1; i < j; ++i) col(A, LDA, i)[j - 1] = aj[i - 1];
  }
}

void GAUSSR(double* A, double* B, double& DET, int LDA, int N, int IFACT, int ISOLVE) {
  gauss<true>(A, B, DET, LDA, N, IFACT, ISOLVE);
}

void GAUSSC(cplx* A, cplx* B, cplx& DET, int LDA, int N, int IFACT, int ISOLVE) {
  gauss<false>(A, B, DET, LDA, N, IFACT, ISOLVE);
}

void GAUSSM(double* A, cplx* B, double& DET, int LDA, int N, int IFACT, int ISOLVE) {
  gauss<true>(A, B, DET, LDA, N, IFACT, ISOLVE);
}

void MATINV(double* A, double* AINV, int LDA, int LDB, int N, int& IERR) {
  IERR = 0;
  double det;
  // With ISOLVE = 0 the right-hand side is not touched, so a null pointer will do.
  IERR = gauss<true>(A, static_cast<double*>(nullptr), det, LDA, N, 1, 0);
  if (IERR != 0) return;
  for (int m = 1; m <= N; ++m) {
    double* am = col(AINV, LDB, m);
    for (int i = 0; i < N; ++i) am[i] = 0.0;
    am[m - 1] = 1.0;
    // The factorisation has met no zero pivot, so these solves run to their end; each overwrites
    // its unit column with a column of the inverse.
    gauss<true>(A, am, det, LDA, N, 0, 1);
  }
}

void POLAR(double RE, double IM, double& AMP, double& PHASE) {
  AMP = std::sqrt(RE * RE + IM * IM);
  PHASE = angle(RE, IM);
}

void TABINT(const double* X, const double* Y, int N, double XV, double& YV) {
  // This value stands for an empty table and also when no comparison below holds, as with a NaN in
  // XV.
  YV = 0.0;
  if (N < 1) return;
  if (N == 1) {
    YV = Y[0];
    return;
  }
  // Interval i..i+1 (0-based), extended beyond its ends.
  auto line = [&](int i) {
    // A repeated X has no slope and yields the left value, which also avoids a division by zero.
    const double d = X[i + 1] - X[i];
    return d > 0.0 ? Y[i] + (Y[i + 1] - Y[i]) / d * (XV - X[i]) : Y[i];
  };
  if (XV < X[0]) {
    YV = line(0);
    return;
  }
  if (XV > X[N - 1]) {
    const double d = X[N - 1] - X[N - 2];
    YV = d > 0.0 ? Y[N - 1] + (Y[N - 1] - Y[N - 2]) / d * (XV - X[N - 1]) : Y[N - 1];
    return;
  }
  // The first interval that contains XV wins. With X = 1, 2, 2, 3 and Y = 0, 10, 20, 30, XV = 2
  // gives 10, the value before the step.
  for (int i = 0; i < N - 1; ++i)
    if (X[i] <= XV && XV <= X[i + 1]) {
      YV = line(i);
      return;
    }
}

void TRAN6(double* T, double L1, double M1, double N1, double L2, double M2, double N2, double L3, double M3,
           double N3) {
  const double a[3] = {L1, M1, N1}, b[3] = {L2, M2, N2}, c[3] = {L3, M3, N3};
  // Columns 1..3: the squares of one row; 4..6: the products of two rows.
  const double* sq[3] = {a, b, c};
  const double* pp[3][2] = {{a, b}, {b, c}, {c, a}};
  for (int j = 0; j < 3; ++j) {
    const double* r = sq[j];
    double* t = T + 6 * j;
    t[0] = r[0] * r[0];
    t[1] = r[1] * r[1];
    t[2] = r[2] * r[2];
    // The doubled products belong to engineering shear strain, which is twice the tensor
    // component. Rows a = (0,1,0), b = (-1,0,0), c = (0,0,1) make column 1 (0,1,0,0,0,0): strain
    // along a becomes yy.
    t[3] = 2.0 * r[0] * r[1];
    t[4] = 2.0 * r[1] * r[2];
    t[5] = 2.0 * r[2] * r[0];
  }
  for (int j = 0; j < 3; ++j) {
    const double* p = pp[j][0];
    const double* q = pp[j][1];
    double* t = T + 6 * (j + 3);
    t[0] = p[0] * q[0];
    t[1] = p[1] * q[1];
    t[2] = p[2] * q[2];
    t[3] = p[0] * q[1] + p[1] * q[0];
    t[4] = p[1] * q[2] + p[2] * q[1];
    t[5] = p[2] * q[0] + p[0] * q[2];
  }
}

namespace {
// Column r of A*Tbd (M rows) into out: the three columns of A in r's block
// combined with column l of the block.
void tbd_column(const double* A, const double* T, double* out, int LDA, int M, int r) {
  // Block b and column l within it, both from 1: r = 5 gives b = 2 and l = 2, so t is T + 12 and
  // columns 4..6 of A are combined. All three columns are read even when r is the last one wanted.
  const int b = (r + 2) / 3;
  const int l = r - 3 * (b - 1);
  const double* t = T + 9 * static_cast<int64_t>(b - 1) + 3 * (l - 1);
  const double* a1 = col(A, LDA, 3 * (b - 1) + 1);
  const double* a2 = col(A, LDA, 3 * (b - 1) + 2);
  const double* a3 = col(A, LDA, 3 * (b - 1) + 3);
  for (int c = 0; c < M; ++c) out[c] = a1[c] * t[0] + a2[c] * t[1] + a3[c] * t[2];
}
}  // namespace

void TRMAT1(const double* A, const double* T, double* B, int LDA, int LDB, int M, int N) {
  // Later columns of a block read the same three columns of A again, so writing B over A would
  // spoil them.
  for (int r = 1; r <= N; ++r) tbd_column(A, T, col(B, LDB, r), LDA, M, r);
}

void TRMAT2(const double* K, const double* T, double* KT, double* W, int LDK, int LDKT, int N) {
  // Column r of K*Tbd into W, then Tbd' applied to W block by block.
  for (int r = 1; r <= N; ++r) {
    tbd_column(K, T, W, LDK, N, r);
    double* kr = col(KT, LDKT, r);
    for (int c0 = 0; c0 < N; c0 += 3) {
      const double* tb = T + 3 * static_cast<int64_t>(c0);  // block c0/3 + 1
      const double w1 = W[c0], w2 = W[c0 + 1], w3 = W[c0 + 2];
      for (int lp = 0; lp < 3; ++lp) {
        // tl is a column of the block, so its dot product with W applies the transposed block.
        const double* tl = tb + 3 * lp;
        kr[c0 + lp] = tl[0] * w1 + tl[1] * w2 + tl[2] * w3;
      }
    }
  }
}

}  // namespace zek
