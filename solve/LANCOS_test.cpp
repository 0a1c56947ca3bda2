#include "common/CONTROL.h"
#include "common/MODEL.h"
#include "common/OPNFIL.h"
#include "common/STOP.h"
#include "common/THREADS.h"
#include "common/UNITS.h"
#include "elements/line/BEAMBAR.h"
#include "elements/line/GEN01.h"
#include "solve/ADDMAS.h"
#include "solve/DECOMP.h"
#include "solve/LANCOS.h"
#include "solve/SKYTEST.h"
#include "solve/eigfix.h"
#include "solve/eigtest.h"
#include "tests/support/zektest.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <numbers>


using namespace zek;
using namespace zektest;
using eigfix::Elem;
using eigfix::Modes;

extern "C" void dsygv_(const int* itype, const char* jobz, const char* uplo, const int* n, double* a, const int* lda,
                       double* b, const int* ldb, double* w, double* work, const int* lwork, int* info, size_t, size_t);

namespace {

constexpr double PI = std::numbers::pi;

class Lanczos : public EigenTest {
 protected:

  // Model, plan, assembly, factorisation and LANCOS; the shift goes into
  // the assembly as CTL.SHIFT (K + SHIFT*M in the stiffness blocks).
  Modes run(const std::vector<Elem>& els, int32_t neq, int64_t lb, int32_t lambda, double shift = 0.0,
            double fzero = 0.0, int32_t mastyp = 1) {
    eigfix::write_model(els, neq);
    eigfix::plan(lb);
    CTL.SHIFT = shift;
    CTL.MASTYP = mastyp;
    const int32_t neg = eigfix::assemble_and_factor();
    return eigfix::lancos(lambda, shift, fzero, mastyp, neg);
  }

  int64_t records(int unit) {
    UREWIND(unit);
    RecIn r;
    int64_t n = 0;
    while (SEQRD(unit, r)) ++n;
    return n;
  }

};

// n masses on n springs, the first spring to the ground unless free; the
// springs are ELAS2 elements (whose mass record assembly must pass over),
// the masses CMASS elements.
std::vector<Elem> chain(int32_t n, double k, double m, bool fixed = true, double springmass = 0.0) {
  std::vector<Elem> els;
  int32_t eid = 0;
  for (int32_t i = 1; i <= n; ++i) {
    if (i == 1 && !fixed) continue;
    Elem s;
    s.eid = ++eid;
    s.type = 10;
    s.lm = {i - 1, i};
    s.k = {k, -k, -k, k};
    s.m = {springmass, 0.0, 0.0, springmass};
    els.push_back(s);
  }
  for (int32_t i = 1; i <= n; ++i) {
    Elem c;
    c.eid = ++eid;
    c.type = 8;
    c.lm = {i};
    c.k = {0.0};
    c.m = {m};
    els.push_back(c);
  }
  return els;
}

// Eigenvalue r of the fixed chain.
double chain_lambda(int32_t n, double k, double m, int r) {
  const double s = std::sin((2 * r - 1) * PI / (2.0 * (2 * n + 1)));
  return 4.0 * k / m * s * s;
}

// Dense K and M of a model.
void dense(const std::vector<Elem>& els, int32_t neq, std::vector<double>& K, std::vector<double>& M) {
  K.assign(static_cast<size_t>(neq) * neq, 0.0);
  M = K;
  for (const Elem& e : els) {
    if (e.type == 12 || e.type == 13 || e.type == 14) continue;
    const int n = e.n();
    for (int b = 0; b < n; ++b)
      for (int a = 0; a < n; ++a) {
        const int32_t I = std::abs(e.lm[a]), J = std::abs(e.lm[b]);
        if (I == 0 || J == 0) continue;
        K[(J - 1) * neq + (I - 1)] += e.k[b * n + a];
        if (e.type != 10 && !e.m.empty()) M[(J - 1) * neq + (I - 1)] += e.m[b * n + a];
      }
  }
}

std::vector<double> mul(const std::vector<double>& A, const std::vector<double>& x) {
  const size_t n = x.size();
  std::vector<double> y(n, 0.0);
  for (size_t j = 0; j < n; ++j)
    for (size_t i = 0; i < n; ++i) y[i] += A[j * n + i] * x[j];
  return y;
}

double dot(const std::vector<double>& a, const std::vector<double>& b) {
  double s = 0.0;
  for (size_t i = 0; i < a.size(); ++i) s += a[i] * b[i];
  return s;
}

// A uniform steel rod along x, fixed at x = 0, of ne ROD elements as the ROD
// element forms them; only the axial components carry equations.
struct Rod {
  double L = 2.0, E = 2.1e11, rho = 7850.0, A = 1.0e-3;
  double c() const { return std::sqrt(E / rho); }
};

std::vector<Elem> rod(const Rod& r, int32_t ne, int32_t& neq) {
  std::vector<Elem> els;
  const double t[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  RodSec s;
  s.A = r.A;
  s.J = 1.0e-8;
  s.E = r.E;
  s.G = r.E / 2.6;
  s.RHO = r.rho;
  ElSol fl;
  fl.STIF = fl.MASS = true;
  for (int32_t e = 0; e < ne; ++e) {
    const double xa[3] = {r.L * e / ne, 0, 0}, xb[3] = {r.L * (e + 1) / ne, 0, 0};
    RodGeo geo;
    rod_geometry(xa, xb, t, t, geo);
    static RodMat rm;
    rod_matrices(geo, t, t, s, 1.0, fl, rm);
    Elem el;
    el.eid = e + 1;
    el.type = 1;
    el.k.assign(rm.K, rm.K + 144);
    el.m.assign(rm.M, rm.M + 144);
    el.lm.assign(12, 0);
    el.lm[0] = e;  // axial component of grid e (grid 0 is fixed)
    el.lm[6] = e + 1;
    els.push_back(el);
  }
  neq = ne;
  return els;
}

// Discrete eigenvalues of the fixed-free rod of ne linear elements: the
// wave numbers (2n-1) pi / (2 L) are exact on the mesh.
double rod_lambda(const Rod& r, int32_t ne, int n, bool lumped) {
  const double h = r.L / ne, kh = (2 * n - 1) * PI / (2.0 * ne), c = std::cos(kh);
  const double w2h2 = lumped ? 2.0 * (1.0 - c) : 6.0 * (1.0 - c) / (2.0 + c);
  return w2h2 * r.c() * r.c() / (h * h);
}

double freq(double lambda) { return std::sqrt(lambda) / (2.0 * PI); }

// A steel cantilever along x of ne BEAM elements (slender, without shear
// deformation), bending in the x-y plane (u, v, rz carry equations),
// clamped at x = 0.
struct Cantilever {
  double L = 2.0;
  BmSec s{2.1e11, 8.0e10, 1.0e-3, 1.0e-7, 1.0e-7, 4.0e-7, 0.0, 0.0, 7850.0, 0.0};
};

std::vector<Elem> cantilever(const Cantilever& c, int32_t ne, int32_t& neq) {
  std::vector<int32_t> id(6 * static_cast<size_t>(ne + 1), 0);
  neq = 0;
  for (int32_t g = 1; g <= ne; ++g)
    for (int comp : {0, 1, 5}) id[6 * g + comp] = ++neq;
  const double R[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  std::vector<Elem> els;
  for (int32_t e = 1; e <= ne; ++e) els.push_back(eigfix::beam(e, e, e + 1, id, c.s, c.L / ne, R));
  return els;
}

// The estimate bounds the error of an eigenvalue: the error of a Ritz value
// is of the order of the square of its residual.
void within_estimate(double lam, double exact, double err) {
  EXPECT_LE(std::fabs(lam - exact), (4.0 * (err / 100.0) * (err / 100.0) + 1e-12) * exact);
}

TEST_F(Lanczos, SpringMassChainGivesItsClosedFormEigenvalues) {
  const int32_t n = 30;
  const double k = 4.0e5, m = 2.5;
  const auto els = chain(n, k, m, true, 7.0);
  const Modes md = run(els, n, 1 << 20, 8);
  ASSERT_EQ(md.lambda, 8);
  std::vector<double> K, M;
  dense(els, n, K, M);
  for (int r = 1; r <= 8; ++r) {
    SCOPED_TRACE(r);
    const double ex = chain_lambda(n, k, m, r);
    within_estimate(md.lam[r - 1], ex, md.err[r - 1]);
    EXPECT_LT(md.err[r - 1], 2.0);
    EXPECT_NEAR(md.sroot[r - 1], std::sqrt(md.lam[r - 1]), 1e-12 * std::sqrt(ex));
    EXPECT_NEAR(md.gm[r - 1], 1.0, 1e-12);
    EXPECT_EQ(md.gfile[r - 1], md.gm[r - 1]);
    const auto& x = md.x[r - 1];
    const auto kx = mul(K, x), mx = mul(M, x);
    // The mass the record states is the mode's.
    EXPECT_NEAR(dot(x, mx), md.gfile[r - 1], 1e-12);
    int32_t big = 1;
    for (int32_t i = 2; i <= n; ++i)
      if (std::fabs(x[i - 1]) > std::fabs(x[big - 1])) big = i;
    EXPECT_EQ(md.imax[r - 1], big);
    if (r > 4) continue;
    // The lower half is converged: closed form and K x = lambda M x.
    EXPECT_NEAR(md.lam[r - 1], ex, 1e-9 * ex);
    double res = 0.0;
    for (int32_t i = 0; i < n; ++i) res = std::max(res, std::fabs(kx[i] - md.lam[r - 1] * mx[i]));
    EXPECT_LT(res, 1e-6 * ex * std::sqrt(m));
  }
}

TEST_F(Lanczos, RodFixedAtOneEndOfTwentyRodElements) {
  const Rod r;
  const int32_t ne = 20;
  for (int32_t mastyp : {1, 2}) {
    SCOPED_TRACE(mastyp);
    int32_t neq = 0;
    const auto els = rod(r, ne, neq);
    const Modes md = run(els, neq, 1 << 20, 5, 0.0, 0.0, mastyp);
    ASSERT_EQ(md.lambda, 5);
    for (int n = 1; n <= 3; ++n) {
      SCOPED_TRACE(n);
      // The mesh's own eigenvalue, and the continuum's (2n-1) c / (4L):
      // linear elements are 0.03, 0.23 and 0.64 % off it in the first three
      // modes (high with consistent mass, low with lumped).
      const double disc = rod_lambda(r, ne, n, mastyp != 1);
      EXPECT_NEAR(md.lam[n - 1], disc, 1e-8 * disc);
      const double f = (2 * n - 1) * r.c() / (4.0 * r.L);
      EXPECT_NEAR(freq(md.lam[n - 1]), f, (n < 3 ? 0.005 : 0.0065) * f);
      EXPECT_NEAR(md.gm[n - 1], 1.0, 1e-12);
    }
  }
}

TEST_F(Lanczos, CantileverOfTwentyBeamElements) {
  const Cantilever c;
  int32_t neq = 0;
  const auto els = cantilever(c, 20, neq);
  const Modes md = run(els, neq, 1 << 20, 5);
  ASSERT_EQ(md.lambda, 5);
  const double bl[3] = {1.875104068711961, 4.694091132974175, 7.854757438237613};
  const double root = std::sqrt(c.s.E * c.s.I1 / (c.s.RHO * c.s.A * std::pow(c.L, 4)));
  for (int n = 0; n < 3; ++n) {
    SCOPED_TRACE(n + 1);
    const double f = bl[n] * bl[n] * root / (2.0 * PI);
    EXPECT_NEAR(freq(md.lam[n]), f, 0.005 * f);
    EXPECT_LT(md.err[n], 2.0);
  }
}

TEST_F(Lanczos, ManyBlocksGiveWhatOneBlockGives) {
  const Cantilever c;
  int32_t neq = 0;
  const auto els = cantilever(c, 20, neq);
  // Lowest eigenvalue of the model, so that a shift between the first two
  // takes the indefinite form.
  const Modes one = run(els, neq, 1 << 20, 4);
  const double sigma = 0.5 * (one.lam[0] + one.lam[1]);
  const Modes oneshift = run(els, neq, 1 << 20, 3, -sigma);
  for (int64_t lb : {40, 17, 13}) {
    SCOPED_TRACE(lb);
    const Modes many = run(els, neq, lb, 4);
    ASSERT_GT(MOD.NBLK, 3);
    ASSERT_EQ(many.lambda, one.lambda);
    for (int i = 0; i < one.lambda; ++i) {
      EXPECT_NEAR(many.lam[i], one.lam[i], 1e-10 * one.lam[i]);
      EXPECT_NEAR(many.err[i], one.err[i], 1e-6 * (1.0 + one.err[i]));
      double big = 0.0;
      for (double v : one.x[i]) big = std::max(big, std::fabs(v));
      for (int32_t q = 0; q < neq; ++q) EXPECT_NEAR(many.x[i][q], one.x[i][q], 1e-8 * big);
    }
    const Modes manyshift = run(els, neq, lb, 3, -sigma);
    ASSERT_EQ(MOD.NEGPIV, 1);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(manyshift.lam[i], oneshift.lam[i], 1e-10 * oneshift.lam[i]);
  }
}

TEST_F(Lanczos, ShiftBeyondEigenvaluesTakesTheIndefiniteForm) {
  // The rod with a shift between its second and third eigenvalues: the
  // factor has two negative pivots and the modes found lie above the shift.
  const Rod r;
  for (int32_t mastyp : {1, 2}) {
    SCOPED_TRACE(mastyp);
    int32_t neq = 0;
    const auto els = rod(r, 20, neq);
    const bool lumped = mastyp != 1;
    const double sigma = 0.5 * (rod_lambda(r, 20, 2, lumped) + rod_lambda(r, 20, 3, lumped));
    const Modes md = run(els, neq, 8, 6, -sigma, 0.0, mastyp);
    ASSERT_GT(MOD.NBLK, 3);
    ASSERT_EQ(MOD.NEGPIV, 2);
    ASSERT_EQ(md.lambda, 6);
    std::vector<double> K, M;
    dense(els, neq, K, M);
    if (lumped) {
      // Whole element columns on the diagonal, rows without equation included.
      std::fill(M.begin(), M.end(), 0.0);
      for (const Elem& e : els)
        for (int b = 0; b < e.n(); ++b) {
          if (e.lm[b] == 0) continue;
          for (int a = 0; a < e.n(); ++a) M[(e.lm[b] - 1) * (neq + 1)] += e.m[b * e.n() + a];
        }
    }
    for (int n = 3; n <= 5; ++n) {
      SCOPED_TRACE(n);
      const double ex = rod_lambda(r, 20, n, lumped);
      EXPECT_NEAR(md.lam[n - 3], ex, 1e-7 * ex);
      // Unit generalised mass in the indefinite form too.
      EXPECT_NEAR(dot(md.x[n - 3], mul(M, md.x[n - 3])), 1.0, 1e-10);
      EXPECT_NEAR(md.gfile[n - 3], 1.0, 1e-12);
    }
  }
}

TEST_F(Lanczos, RigidBodyModeOfAFreeChainIsZeroBelowFzero) {
  const int32_t n = 12;
  const double k = 100.0, m = 1.0;
  const auto els = chain(n, k, m, false);
  // K + M is definite; the free chain's eigenvalues are 4 k/m sin^2(r pi / 2n).
  const Modes md = run(els, n, 1 << 20, 6, 1.0, 1.0e-6);
  ASSERT_EQ(MOD.NEGPIV, 0);
  EXPECT_EQ(md.lam[0], 0.0);
  EXPECT_EQ(md.sroot[0], 0.0);
  for (int r = 1; r <= 2; ++r) {
    const double s = std::sin(r * PI / (2.0 * n)), ex = 4.0 * k / m * s * s;
    EXPECT_NEAR(md.lam[r], ex, 1e-9 * ex);
  }
  // The rigid mode is a uniform motion of unit mass.
  for (int32_t i = 0; i < n; ++i) EXPECT_NEAR(std::fabs(md.x[0][i]), 1.0 / std::sqrt(n * m), 1e-9);
}

TEST_F(Lanczos, NegativeEigenvalueIsStoredAsNegativeRoot) {
  // The factor of K alone, with LANCOS told that the blocks hold
  // K + 2 lambda_1 M: the first eigenvalue then comes back as -lambda_1.
  const int32_t n = 8;
  const double k = 10.0, m = 1.0;
  const auto els = chain(n, k, m);
  const double l1 = chain_lambda(n, k, m, 1);
  run(els, n, 1 << 20, 2);
  const Modes sh = eigfix::lancos(2, 2.0 * l1, 0.0, 1, 0);
  EXPECT_NEAR(sh.lam[0], -l1, 1e-9 * l1);
  EXPECT_NEAR(sh.sroot[0], -std::sqrt(l1), 1e-9 * std::sqrt(l1));
}

TEST_F(Lanczos, BreakdownLowersTheModeCount) {
  // Grounded springs, one lumped mass: B has rank one, so the Krylov space
  // ends after one vector.
  std::vector<Elem> els;
  for (int32_t i = 1; i <= 5; ++i) {
    Elem s;
    s.eid = i;
    s.type = 10;
    s.lm = {0, i};
    s.k = {1.0, -1.0, -1.0, 10.0 * i};
    els.push_back(s);
  }
  Elem c;
  c.eid = 9;
  c.type = 8;
  c.lm = {1};
  c.k = {0.0};
  c.m = {2.0};
  els.push_back(c);
  const Modes md = run(els, 5, 1 << 20, 3, 0.0, 0.0, 2);
  EXPECT_EQ(md.lambda, 1);
  ASSERT_EQ(md.lam.size(), 1u);
  EXPECT_NEAR(md.lam[0], 10.0 / 2.0, 1e-12);
  EXPECT_EQ(md.err[0], 0.0);
  EXPECT_EQ(records(31), 1);
}

TEST_F(Lanczos, OneModeMakesTwoStepsAfterTheStartStep) {
  const auto els = chain(10, 1.0, 1.0);
  const Modes md = run(els, 10, 1 << 20, 1);
  ASSERT_EQ(md.lambda, 1);
  EXPECT_EQ(records(30), 2);  // basis vectors of steps 1 and 2
  // Console bytes: a step line per step (the start step counted), then the
  // line of the solution over the last one.
  const std::string c = con.text();
  EXPECT_NE(c.find("\nLANCOS No       3\r"), std::string::npos);
  EXPECT_EQ(c.find("\nLANCOS No       4"), std::string::npos);
  const size_t h = c.find("\rLANCOS No       3 Hmax =");
  ASSERT_NE(h, std::string::npos);
  const size_t end = c.find('\r', h + 1);
  EXPECT_EQ(end - h - 1, std::string("LANCOS No       3 Hmax =").size() + 11);
}

TEST_F(Lanczos, ErrorEstimatesAreTheResidualsOfTheModes) {
  // A long chain and few steps: the estimates are large enough to compare.
  // The estimate of mode i is 100 |beta_m z_mi| / theta_i, the residual of
  // the Ritz pair in the norm of the operator: for x' = x / sqrt(x'Ax) and
  // r = B x' - theta A x', 100 sqrt(r' A^-1 r) / theta.
  const int32_t n = 200;
  const auto els = chain(n, 1.0, 1.0);
  const Modes md = run(els, n, 1 << 20, 2);
  ASSERT_EQ(md.lambda, 2);
  // Extended one step at a time up to NV = 4: the modes are far from the
  // tight bound after so few steps.
  EXPECT_EQ(records(30), 4);
  EXPECT_TRUE(has_line(con.lines(), "WARNING : Mode     2 is not confirmed: its eigenvalue has not converged"));
  std::vector<double> K, M;
  dense(els, n, K, M);
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    const double th = 1.0 / md.lam[i];
    std::vector<double> x = md.x[i];
    const double s = std::sqrt(dot(x, mul(K, x)));
    for (double& v : x) v /= s;
    const auto bx = mul(M, x), ax = mul(K, x);
    std::vector<double> r(n), y;
    for (int32_t q = 0; q < n; ++q) r[q] = bx[q] - th * ax[q];
    y = r;
    dense_solve(K, n, y, 1);
    const double e = 100.0 * std::sqrt(dot(r, y)) / th;
    EXPECT_GT(e, 1e-6);
    EXPECT_NEAR(md.err[i], e, 1e-5 * e);
  }
}

TEST_F(Lanczos, NegativePivotInTheDefiniteFormEndsTheRun) {
  const int32_t n = 8;
  const auto els = chain(n, 10.0, 1.0);
  Listing lst;
  eigfix::write_model(els, n);
  eigfix::plan(1 << 20);
  CTL.SHIFT = -0.5 * (chain_lambda(n, 10.0, 1.0, 1) + chain_lambda(n, 10.0, 1.0, 2));
  ASSERT_EQ(eigfix::assemble_and_factor(), 1);
  int status = -1;
  try {
    eigfix::lancos(2, CTL.SHIFT, 0.0, 1, 0);  // the count of negative pivots withheld
  } catch (const RunEnded& e) {
    status = e.status;
  }
  EXPECT_EQ(status, EXIT_ERROR);
  const auto lines = lst.lines();
  // Listing lines without their carriage control.
  const int e = find_line(lines, "ERROR : Stiffness matrix pivot =");
  ASSERT_NE(e, -1);
  EXPECT_NE(lines[e].find("is not positive, equation"), std::string::npos);
  EXPECT_EQ(lines[e + 1], "        Eigenvalues cannot be determined - process aborted.");
}

TEST_F(Lanczos, ConstraintEquationsFillTheDependentComponents) {
  const int32_t n = 6;
  const auto els = chain(n, 3.0, 1.0);
  eigfix::write_model(els, n);
  eigfix::plan(1 << 20);
  CTL.SHIFT = 0.0;
  eigfix::assemble_and_factor();
  // u6 = 0.5 u2 + 2 u4; a constraint whose dependent DOF has no equation;
  // u5 = 3 u1 with a term without equation.
  struct Mpc {
    std::vector<int32_t> eq;
    std::vector<double> cof;
  };
  const std::vector<Mpc> mpcs = {{{6, 2, 4}, {1.0, 0.5, 2.0}}, {{0, 3}, {1.0, 9.0}}, {{5, 0, 1}, {1.0, 4.0, 3.0}}};
  UOPEN(14, scratch_name(14), UKind::SEQ, UStat::REPLACE);
  for (const Mpc& c : mpcs) {
    const int32_t nt = static_cast<int32_t>(c.eq.size());
    std::vector<int32_t> dof(nt, 1);
    Rec r;
    SEQWR(14, r.i(nt).I(c.eq.data(), nt).R(c.cof.data(), nt).I(dof.data(), nt));
  }
  UCLOSE(14);
  const Modes md = eigfix::lancos(2, 0.0, 0.0, 1, 0, 3, 4);
  ASSERT_EQ(md.lambda, 2);
  UREWIND(30);
  RecIn in;
  for (int i = 0; i < 2; ++i) {
    ASSERT_TRUE(SEQRD(30, in));
    const double sr = in.r(), g = in.r();
    std::vector<double> x0(n);
    in.R(x0.data(), n);
    EXPECT_EQ(sr, md.sroot[i]);
    EXPECT_EQ(g, md.gfile[i]);
    const auto& x = md.x[i];
    EXPECT_DOUBLE_EQ(x[5], 0.5 * x0[1] + 2.0 * x0[3]);
    EXPECT_DOUBLE_EQ(x[4], 3.0 * x0[0]);
    for (int q : {0, 1, 2, 3}) EXPECT_EQ(x[q], x0[q]);
  }
  EXPECT_FALSE(UISOPEN(14));
}

TEST_F(Lanczos, BlockProductsWithTheMassAndItsFactor) {
  // A consistent mass on random element couplings, in blocks of several
  // lengths: B x, and after the mass factorisation C (C' x) = B x with
  // C = L_B diag(S), and L_B^-T undoing L_B'.
  const int32_t n = 40;
  std::vector<Elem> els;
  for (int32_t e = 0; e < 30; ++e) {
    Elem el;
    el.eid = e + 1;
    el.type = 2;
    for (int a = 0; a < 4; ++a) el.lm.push_back(1 + (7 * e + 5 * a * a) % n);
    el.m.assign(16, 0.0);
    el.k.assign(16, 0.0);
    for (int b = 0; b < 4; ++b)
      for (int a = 0; a < 4; ++a) el.m[b * 4 + a] = a == b ? 3.0 + 0.1 * b : 0.2 * std::sin(1.0 + a + 3 * b + e);
    for (int b = 0; b < 4; ++b)
      for (int a = 0; a < b; ++a) el.m[a * 4 + b] = el.m[b * 4 + a];
    els.push_back(el);
  }
  std::vector<double> K, M;
  dense(els, n, K, M);
  std::vector<double> x(n);
  for (int32_t i = 0; i < n; ++i) x[i] = std::cos(0.37 * i) + 0.5;
  const auto bx = mul(M, x);
  for (int64_t lb : {1 << 20, 60, 25}) {
    SCOPED_TRACE(lb);
    eigfix::write_model(els, n);
    eigfix::plan(lb);
    std::vector<int32_t> maxa(n), ielem(10 * MOD.NTOT + 1), flags(n), set(1), hole(2 * n);
    std::vector<double> diag(n), buf(2 * MOD.LBLOCK), s(n), y(n), z(n), xx = x;
    ADDMAS(maxa.data(), diag.data(), buf.data(), flags.data(), ielem.data(), set.data(), set.data(), 1, BIG, 1);
    const int32_t nb = MOD.NBLK;
    const int64_t L = MOD.LBLOCK;
    SKYMUL(maxa.data(), s.data(), buf.data(), y.data(), xx.data(), n, nb, L, 1, 3, 0);
    for (int32_t i = 0; i < n; ++i) EXPECT_NEAR(y[i], bx[i], 1e-12) << i;
    if (nb == 1) {  // the block kept in its slot gives the same
      std::fill(y.begin(), y.end(), 0.0);
      SKYMUL(maxa.data(), s.data(), buf.data(), y.data(), xx.data(), n, nb, L, 1, 3, 1);
      for (int32_t i = 0; i < n; ++i) EXPECT_NEAR(y[i], bx[i], 1e-12) << i;
    }
    int32_t np = 0;
    DECOMP(maxa.data(), hole.data(), s.data(), buf.data(), 2, n, n + 1, nb, L, np, 0, 0, 0);
    for (double& v : s) v = std::sqrt(v);
    SKYMUL(maxa.data(), s.data(), buf.data(), y.data(), xx.data(), n, nb, L, 1, 2, 0);  // C' x
    EXPECT_EQ(xx, x);
    std::vector<double> yy = y;  // mode 1 scales its argument in place
    SKYMUL(maxa.data(), s.data(), buf.data(), z.data(), yy.data(), n, nb, L, 1, 1, 0);  // C (C' x)
    for (int32_t i = 0; i < n; ++i) EXPECT_NEAR(z[i], bx[i], 1e-12) << i;
    for (int32_t i = 0; i < n; ++i) EXPECT_DOUBLE_EQ(yy[i], s[i] * y[i]);
    for (int32_t i = 0; i < n; ++i) y[i] /= s[i];  // L_B' x
    SKYBAK(maxa.data(), buf.data(), y.data(), n, L, nb, 2, 0);
    for (int32_t i = 0; i < n; ++i) EXPECT_NEAR(y[i], x[i], 1e-12) << i;
  }
  // A diagonal B: its roots in S, no block read.
  std::vector<double> s(n), y(n), xx = x;
  for (int32_t i = 0; i < n; ++i) s[i] = 0.5 + i;
  std::vector<int32_t> maxa(n);
  SKYMUL(maxa.data(), s.data(), nullptr, y.data(), xx.data(), n, 1, 1, 2, 3, 0);
  for (int32_t i = 0; i < n; ++i) EXPECT_DOUBLE_EQ(y[i], s[i] * s[i] * x[i]);
  SKYMUL(maxa.data(), s.data(), nullptr, y.data(), xx.data(), n, 1, 1, 2, 1, 0);
  for (int32_t i = 0; i < n; ++i) EXPECT_DOUBLE_EQ(y[i], s[i] * x[i]);
  EXPECT_EQ(xx, x);
}

TEST_F(Lanczos, ProductsGiveTheSameBitsForAnyThreadCountAndStore) {
  // The substitutions and the mass products of the operator on a profile
  // long enough to be shared out over threads, in one block or several,
  // the blocks in memory or on their files.
  const Sky k = random_sky(2000, 1200, 0.3, 71), m = random_sky(2000, 1200, 0.3, 72);
  std::vector<int32_t> tops(k.n);
  for (int32_t j = 1; j <= k.n; ++j) tops[j - 1] = k.top(j);
  Sky mm(tops);  // the mass on the stiffness profile
  std::copy(m.a.begin(), m.a.begin() + std::min(m.a.size(), mm.a.size()), mm.a.begin());
  std::vector<double> x(k.n), s(k.n);
  for (int32_t i = 0; i < k.n; ++i) {
    x[i] = std::sin(0.3 * i) + 0.2;
    s[i] = 1.0 + 0.001 * i;
  }
  auto products = [&](int64_t lb, bool memory, int nt) {
    zek::BlkPlan p;
    cut(k.maxa, lb, p);
    MOD.NEQ = k.n;
    std::copy(p.pos.begin(), p.pos.end(), MOD.BLKPOS);
    std::copy(p.lnk.begin(), p.lnk.end(), MOD.BLKLNK);
    std::copy(p.lst.begin(), p.lst.end(), MOD.BLKLST);
    set_block_budget(memory ? -1 : 0);
    MemStore st;
    st.load(k, p);
    st.load(mm, p, p.nblk + 1);
    clear_block_store();
    for (int32_t f = 1; f <= 2 * p.nblk; ++f) {
      UOPEN(17, block_file_name(f), UKind::SEQ, UStat::REPLACE);
      UCLOSE(17);
      write_block(f, st.f[f].data(), lb);
    }
    set_threads(nt);
    std::vector<int32_t> maxa = k.maxa;
    std::vector<double> buf(2 * lb), out, v = x, y(k.n);
    SKYFOR(maxa.data(), buf.data(), v.data(), k.n, lb, p.nblk, 0);
    out.insert(out.end(), v.begin(), v.end());
    for (int mode : {1, 2}) {
      v = x;
      SKYBAK(maxa.data(), buf.data(), v.data(), k.n, lb, p.nblk, mode, 0);
      out.insert(out.end(), v.begin(), v.end());
    }
    for (int mode : {1, 2, 3}) {
      v = x;
      SKYMUL(maxa.data(), s.data(), buf.data(), y.data(), v.data(), k.n, p.nblk, lb, 1, mode, 0);
      out.insert(out.end(), y.begin(), y.end());
    }
    set_threads(0);
    set_block_budget(-1);
    return out;
  };
  const int64_t whole = static_cast<int64_t>(k.a.size());
  const std::vector<double> ref = products(whole, true, 1);
  for (int64_t lb : {whole, whole / 3})
    for (bool memory : {true, false})
      for (int nt : {1, 2, 3, 8}) {
        const std::vector<double> got = products(lb, memory, nt);
        ASSERT_EQ(ref.size(), got.size());
        EXPECT_EQ(0, std::memcmp(ref.data(), got.data(), ref.size() * sizeof(double))) << lb << " " << memory << " " << nt;
      }
}

TEST_F(Lanczos, OrthogonalisationPassesFollowTheSizeOfTheVector) {
  // r almost along q_1: a pass leaves a residual of the order of the
  // rounding of the first product, and a second pass is needed.  Scaled
  // down by 1e-12, its coefficients are all below an absolute 1e-10, yet
  // the result must come out as orthogonal as the unscaled one.
  const int32_t n = 64;
  std::vector<double> q(n), u(n), r(n), work(n);
  for (int32_t i = 0; i < n; ++i) {
    q[i] = std::sin(0.3 * i + 0.1);
    u[i] = std::cos(0.7 * i);
  }
  const double qn = std::sqrt(dot(q, q));
  for (double& v : q) v /= qn;
  const double uq = dot(u, q);
  for (int32_t i = 0; i < n; ++i) u[i] -= uq * q[i];
  const double un = std::sqrt(dot(u, u));
  for (double& v : u) v /= un;
  UOPEN(31, scratch_name(31), UKind::SEQ, UStat::REPLACE);
  Rec rec;
  SEQWR(31, rec.R(q.data(), n));
  for (double scale : {1.0, 1.0e-12}) {
    SCOPED_TRACE(scale);
    for (int32_t i = 0; i < n; ++i) r[i] = scale * (q[i] + 1.0e-9 * u[i]);
    LANORT(r.data(), work.data(), n, 1);
    const double rn = std::sqrt(dot(r, r));
    EXPECT_NEAR(rn, scale * 1.0e-9, scale * 1.0e-15);
    EXPECT_LT(std::fabs(dot(r, q)), 1.0e-12 * rn);
  }
}

// All eigenvalues of K x = lambda M x, ascending, by LAPACK's dense solver.
std::vector<double> dense_eigs(const std::vector<Elem>& els, int32_t neq) {
  std::vector<double> K, M;
  dense(els, neq, K, M);
  std::vector<double> w(neq), work(1);
  const int itype = 1, n = neq;
  int lwork = -1, info = 0;
  dsygv_(&itype, "N", "U", &n, K.data(), &n, M.data(), &n, w.data(), work.data(), &lwork, &info, 1, 1);
  lwork = static_cast<int>(work[0]);
  work.resize(lwork);
  dsygv_(&itype, "N", "U", &n, K.data(), &n, M.data(), &n, w.data(), work.data(), &lwork, &info, 1, 1);
  EXPECT_EQ(info, 0);
  return w;
}

// A cantilever in space: every component of the free grids carries an
// equation, and a round section gives each bending frequency twice.
std::vector<Elem> cantilever3d(const Cantilever& c, int32_t ne, int32_t& neq) {
  std::vector<int32_t> id(6 * static_cast<size_t>(ne + 1), 0);
  neq = 0;
  for (int32_t g = 1; g <= ne; ++g)
    for (int comp = 0; comp < 6; ++comp) id[6 * g + comp] = ++neq;
  const double R[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  std::vector<Elem> els;
  for (int32_t e = 1; e <= ne; ++e) els.push_back(eigfix::beam(e, e, e + 1, id, c.s, c.L / ne, R));
  return els;
}

TEST_F(Lanczos, EveryModeAskedForConvergesAndNoneIsPassedOver) {
  // Pairs of equal eigenvalues that the start vector reaches only once, and
  // shifts above the first modes: with the drivers' step limit every mode
  // agrees with the dense solution and the Sturm count confirms the list.
  const Cantilever c;
  BmSec g{2.1e11, 8.0e10, 1.0e-2, 2.0e-5, 1.0e-5, 1.0e-5, 0.0, 0.0, 7850.0, 0.0};
  struct Case {
    const char* name;
    int model;  // 0 cantilever, 1 grillage, 2 two equal chains apart
    int32_t lambda;
    int above;  // modes below the shift (the shift halfway up to the next)
    int64_t lb;
  };
  const Case cases[] = {{"cantilever, 6 modes", 0, 6, 0, 1 << 20},
                        {"cantilever, shift above the first pair", 0, 6, 2, 1 << 20},
                        {"cantilever in many blocks", 0, 6, 1, 200},
                        {"two equal chains, 6 modes", 2, 6, 0, 1 << 20},
                        {"two equal chains in many blocks, a pair split by the count", 2, 5, 0, 20},
                        {"grillage 10 x 10, 20 modes", 1, 20, 0, 1 << 22},
                        {"grillage, shift above the first mode", 1, 20, 1, 1 << 22}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    int32_t neq = 0;
    std::vector<Elem> els;
    if (k.model == 0) els = cantilever3d(c, 20, neq);
    if (k.model == 1) els = eigfix::grillage(10, 10, g, neq);
    if (k.model == 2) {
      // The start vector meets both alike, so that the recurrence reaches
      // only the motions in which they move together.
      els = chain(30, 100.0, 1.0);
      for (Elem e : chain(30, 100.0, 1.0)) {
        for (int32_t& q : e.lm)
          if (q != 0) q += 30;
        e.eid += 100;
        els.push_back(e);
      }
      neq = 60;
    }
    const std::vector<double> ex = dense_eigs(els, neq);
    const double sigma = k.above > 0 ? 0.5 * (ex[k.above - 1] + ex[k.above]) : 0.0;
    const size_t from = con.text().size();
    eigfix::write_model(els, neq);
    eigfix::plan(k.lb);
    CTL.SHIFT = -sigma;
    const int32_t neg = eigfix::assemble_and_factor();
    ASSERT_EQ(neg, k.above);
    const Modes md = eigfix::lancos(k.lambda, -sigma, 0.0, 1, neg, 0, 1, lanczos_step_limit(k.lambda, neq));
    ASSERT_EQ(md.lambda, k.lambda);
    for (int i = 0; i < k.lambda; ++i) {
      SCOPED_TRACE(i + 1);
      EXPECT_NEAR(md.lam[i], ex[k.above + i], 1e-8 * ex[k.above + i]);
    }
    EXPECT_EQ(con.text().find("WARNING", from), std::string::npos) << con.text().substr(from);
  }
}

TEST_F(Lanczos, ModesNotConfirmedWithinTheStepLimitAreNamed) {
  // The space cantilever with the short step limit of two steps per mode:
  // the list cannot be confirmed, and the warning says so.
  const Cantilever c;
  int32_t neq = 0;
  const auto els = cantilever3d(c, 20, neq);
  const Modes md = run(els, neq, 1 << 20, 6);
  ASSERT_EQ(md.lambda, 6);
  EXPECT_NE(con.text().find("WARNING : Mode"), std::string::npos);
  // Modes that may be wrong or missing never leave the run a clean one.
  EXPECT_TRUE(zek::run_failed());
}

}  // namespace
