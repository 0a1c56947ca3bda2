// Test models of the constraint modules: a stiffness assembled from beam,
// rod and spring elements in grid-component space, single-point
// constraints, constraint equations and enforced values; the scratch files
// that equation numbering and the block plan leave (ZEK003, ZEK004 with the
// block store, ZEK007, ZEK008, ZEK014, ZEK028, ZEK035), and the static
// chain ADDCON, FIXOTO, REDUCE, DECOMP, SOLVER, REDUCE on them.
// Header only; used by the ADDCON, REDUCE and FIXOTO tests.
#pragma once
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "common/CONTROL.h"
#include "common/DISKIO.h"
#include "common/EQNREC.h"
#include "solve/BLKSTO.h"
#include "common/GRDREC.h"
#include "common/LCFILE.h"
#include "common/LISTING.h"
#include "common/MODEL.h"
#include "common/MPCREC.h"
#include "common/OPNFIL.h"
#include "common/STOP.h"
#include "common/UNITS.h"
#include "solve/ADDCON.h"
#include "solve/DECOMP.h"
#include "solve/FIXOTO.h"
#include "solve/REDUCE.h"
#include "solve/SKYTEST.h"
#include "solve/SOLVER.h"
#include "tests/support/zektest.h"

namespace cfx {

using zek::MOD;

// A constraint equation in equation numbers as ZEK014.BIN holds it: term 1
// the dependent equation, then (equation, MPCCOF) of each further term.
struct EqMpc {
  int32_t dep = 0;
  std::vector<std::pair<int32_t, double>> terms;
};

// Fresh shared data and no unit left open from another test.
class CDir : public zektest::ClearedRunDir {
 protected:
  void SetUp() override {
    ClearedRunDir::SetUp();
    zek::UCLOSEALL();
    zek::reset_listing();
  }
};

// The files of a system given in equation space: K dense (n x n, both
// triangles), the skyline of K and of T'|K|T, the plan cut at lb words
// (0: one block), the blocks through write_block (at file off+k), the
// constraint records, the equation table with the enforced values and the
// load-case file.
struct EqSystem {
  int32_t n = 0;
  std::vector<double> K;  // K[(j-1)*n + i-1]
  std::vector<EqMpc> mpc;
  std::vector<double> enf;                 // per equation
  std::vector<std::vector<double>> loads;  // per case
  std::vector<int32_t> lcid;
  zektest::Sky sky{std::vector<int32_t>{}};
  zek::BlkPlan plan;

  explicit EqSystem(int32_t neq) : n(neq), K(static_cast<size_t>(neq) * neq, 0.0), enf(neq, 0.0) {}
  double& k(int32_t i, int32_t j) { return K[static_cast<size_t>(j - 1) * n + (i - 1)]; }
  double kk(int32_t i, int32_t j) const { return K[static_cast<size_t>(j - 1) * n + (i - 1)]; }
  void sym(int32_t i, int32_t j, double v) {
    k(i, j) = v;
    k(j, i) = v;
  }

  // The transformation T (n x n): column q the factors of independent q.
  std::vector<double> tmat() const {
    std::vector<double> T(static_cast<size_t>(n) * n, 0.0);
    std::vector<int> dep(n + 1, 0);
    for (const EqMpc& c : mpc)
      if (c.dep > 0) dep[c.dep] = 1;
    for (int32_t e = 1; e <= n; ++e)
      if (!dep[e]) T[static_cast<size_t>(e - 1) * n + (e - 1)] = 1.0;
    for (const EqMpc& c : mpc)
      if (c.dep > 0)
        for (auto [e, a] : c.terms)
          if (e > 0) T[static_cast<size_t>(e - 1) * n + (c.dep - 1)] += a;
    return T;
  }
  // A' B A for dense n x n matrices.
  std::vector<double> congr(const std::vector<double>& A, const std::vector<double>& B) const {
    std::vector<double> BA(static_cast<size_t>(n) * n, 0.0), R(static_cast<size_t>(n) * n, 0.0);
    for (int32_t j = 0; j < n; ++j)
      for (int32_t m = 0; m < n; ++m) {
        const double a = A[static_cast<size_t>(j) * n + m];
        if (a != 0.0)
          for (int32_t i = 0; i < n; ++i) BA[static_cast<size_t>(j) * n + i] += B[static_cast<size_t>(m) * n + i] * a;
      }
    for (int32_t j = 0; j < n; ++j)
      for (int32_t i = 0; i < n; ++i) {
        double s = 0.0;
        for (int32_t m = 0; m < n; ++m) s += A[static_cast<size_t>(i) * n + m] * BA[static_cast<size_t>(j) * n + m];
        R[static_cast<size_t>(j) * n + i] = s;
      }
    return R;
  }
  // K after elimination: T' K T with unit (MODE 1) or zero dependent
  // diagonals.
  std::vector<double> reduced(int mode = 1) const {
    std::vector<double> R = congr(tmat(), K);
    for (const EqMpc& c : mpc)
      if (c.dep > 0) R[static_cast<size_t>(c.dep - 1) * n + (c.dep - 1)] = mode == 1 ? 1.0 : 0.0;
    return R;
  }

  // Skyline of the structural pattern of K and T'KT: every term of a
  // constraint equation counts, whatever its coefficient.
  void profile() {
    std::vector<double> A(K.size()), T = tmat();
    for (size_t q = 0; q < K.size(); ++q) A[q] = K[q] != 0.0 ? 1.0 : 0.0;
    for (double& t : T) t = t != 0.0 ? 1.0 : 0.0;
    for (const EqMpc& c : mpc)
      if (c.dep > 0)
        for (auto [e, a] : c.terms)
          if (e > 0 && e <= n) T[static_cast<size_t>(e - 1) * n + (c.dep - 1)] = 1.0;
    const std::vector<double> F = congr(T, A);
    std::vector<int32_t> tops(n);
    for (int32_t j = 1; j <= n; ++j) {
      int32_t t = j;
      for (int32_t i = 1; i < j; ++i)
        if (A[static_cast<size_t>(j - 1) * n + i - 1] != 0.0 || F[static_cast<size_t>(j - 1) * n + i - 1] != 0.0) {
          t = i;
          break;
        }
      tops[j - 1] = t;
    }
    sky = zektest::Sky(tops);
    for (int32_t j = 1; j <= n; ++j)
      for (int32_t i = sky.top(j); i <= j; ++i) sky.at(i, j) = kk(i, j);
  }

  // Plan, block store and the shared counts; off = 0 stiffness, nblk mass.
  void write_blocks(int64_t lb, bool mass = false) {
    profile();
    if (lb <= 0) lb = static_cast<int64_t>(sky.a.size());
    zektest::cut(sky.maxa, lb, plan);
    zek::UOPEN(zek::UNIT_PROFILE, zek::scratch_name(zek::UNIT_PROFILE), zek::UKind::SEQ, zek::UStat::REPLACE);
    zek::Rec rec;
    rec.I(sky.maxa.data(), n).I(plan.pos.data(), plan.nblk).I(plan.lnk.data(), plan.nblk).I(plan.lst.data(), plan.nblk);
    zek::SEQWR(zek::UNIT_PROFILE, rec);
    zek::UCLOSE(zek::UNIT_PROFILE);
    for (int32_t f = 1; f <= 2 * plan.nblk + 2; ++f) {
      zek::UOPEN(zek::UNIT_BLOCKS, zek::block_file_name(f), zek::UKind::SEQ, zek::UStat::REPLACE);
      zek::UCLOSE(zek::UNIT_BLOCKS);
    }
    zektest::MemStore st;
    const int32_t off = mass ? plan.nblk : 0;
    st.load(sky, plan, off + 1);
    for (int32_t b = 1; b <= plan.nblk; ++b) zek::write_block(off + b, st.f[off + b].data(), lb);
    MOD.NEQ = n;
    MOD.LBLOCK = lb;
    MOD.IEQINT = n + 1;
    MOD.NBLK = plan.nblk;
  }

  // The matrix back from the block store as a dense n x n matrix.
  std::vector<double> read_blocks(bool mass = false) const {
    std::vector<double> D(static_cast<size_t>(n) * n, 0.0), b(static_cast<size_t>(plan.lblock));
    const int32_t off = mass ? plan.nblk : 0;
    for (int32_t k = 1; k <= plan.nblk; ++k) {
      zek::read_block(off + k, b.data(), plan.lblock);
      for (int32_t j = plan.first(k); j <= plan.last(k); ++j) {
        const int32_t top = j - plan.h(j);
        for (int32_t i = top; i <= j; ++i) {
          const double v = b[plan.topidx(j, k) + (i - top)];
          D[static_cast<size_t>(j - 1) * n + (i - 1)] = v;
          D[static_cast<size_t>(i - 1) * n + (j - 1)] = v;
        }
      }
    }
    return D;
  }

  void write_mpc() const {
    int32_t nl = 0;
    zek::UOPEN(zek::UNIT_MPC, zek::scratch_name(zek::UNIT_MPC), zek::UKind::SEQ, zek::UStat::REPLACE);
    for (const EqMpc& c : mpc) {
      const int32_t nt = 1 + static_cast<int32_t>(c.terms.size());
      nl = std::max(nl, nt);
      std::vector<int32_t> eq{c.dep}, dof{1};
      std::vector<double> cf{1.0};
      for (auto [e, a] : c.terms) {
        eq.push_back(e);
        cf.push_back(a);
        dof.push_back(1);
      }
      zek::write_mpc_record(nt, eq.data(), cf.data(), dof.data());
    }
    zek::UCLOSE(zek::UNIT_MPC);
    MOD.NMPC = static_cast<int>(mpc.size());
    MOD.NMPCL = nl;
  }

  void write_eqn() const {
    zek::UOPEN(zek::UNIT_EQNS, zek::scratch_name(zek::UNIT_EQNS), zek::UKind::DIR, zek::UStat::REPLACE, zek::EQNLEN);
    int nenf = 0;
    for (int32_t e = 1; e <= n; ++e) {
      zek::write_equation_record(e, {100 + (e + 5) / 6, (e - 1) % 6 + 1, enf[e - 1]});
      if (enf[e - 1] != 0.0) ++nenf;
    }
    zek::UCLOSE(zek::UNIT_EQNS);
    MOD.NENFOR = nenf;
  }

  void write_loads() {
    if (lcid.empty())
      for (size_t c = 0; c < loads.size(); ++c) lcid.push_back(static_cast<int32_t>(10 * (c + 1)));
    std::vector<double> P;
    for (const auto& l : loads) P.insert(P.end(), l.begin(), l.end());
    zek::UOPEN(zek::UNIT_LOADS, zek::scratch_name(zek::UNIT_LOADS), zek::UKind::SEQ, zek::UStat::REPLACE);
    zek::write_load_case_file(zek::UNIT_LOADS, lcid.data(), P.data(), n, n, static_cast<int32_t>(loads.size()));
    MOD.LCASES = static_cast<int>(loads.size());
    MOD.LCASE = MOD.LCASES;
  }

  // Every file of the system.
  void write_all(int64_t lb) {
    write_blocks(lb);
    write_mpc();
    write_eqn();
    write_loads();
  }
};

// The vectors on ZEK007.BIN, case after case.
inline std::vector<double> read_vectors(int32_t n, int32_t lc) {
  std::vector<int32_t> id(lc);
  std::vector<double> P(static_cast<size_t>(n) * lc);
  if (!zek::UISOPEN(zek::UNIT_LOADS))
    zek::UOPEN(zek::UNIT_LOADS, zek::scratch_name(zek::UNIT_LOADS), zek::UKind::SEQ, zek::UStat::OLD);
  EXPECT_TRUE(zek::read_load_case_file(zek::UNIT_LOADS, id.data(), P.data(), n, n, lc));
  return P;
}

// ADDCON with the driver's carve sizes.
inline void addcon(int mode = 1) {
  const int64_t n = MOD.NEQ, nm = MOD.NMPC, ld = MOD.NMPCL + 1;
  std::vector<int32_t> maxa(n), impc(n), nterm(nm + 1), mpceq(ld * nm + 1), list(n);
  std::vector<double> buf(MOD.LBLOCK), mpccof(ld * nm + 1), t(2 * n);
  zek::ADDCON(maxa.data(), impc.data(), buf.data(), nterm.data(), mpceq.data(), mpccof.data(), list.data(), t.data(),
              mode, static_cast<int>(ld));
}

inline void reduce(int mode) {
  const int64_t n = MOD.NEQ, nm = MOD.NMPC, ld = MOD.NMPCL + 1, lc = MOD.LCASES;
  std::vector<int32_t> maxa(n), lcid(lc), nterm(nm + 1), mpceq(ld * nm + 1);
  std::vector<double> P(n * lc), u(n), ku(n), buf(MOD.LBLOCK), mpccof(ld * nm + 1);
  zek::REDUCE(maxa.data(), lcid.data(), P.data(), u.data(), ku.data(), buf.data(), nterm.data(), mpceq.data(),
              mpccof.data(), static_cast<int32_t>(n), static_cast<int32_t>(ld), 1, mode);
}

inline void fixoto() {
  const int64_t n = MOD.NEQ, ng = MOD.NUMNP;
  std::vector<int32_t> maxa(n), order(ng), gid(ng), id(6 * ng);
  std::vector<double> buf(2 * MOD.LBLOCK);
  zek::FIXOTO(maxa.data(), buf.data(), order.data(), gid.data(), id.data(), MOD.LBLOCK);
}

// The static chain on the files: displacements of every case.
inline std::vector<double> solve_chain(bool fix) {
  const int32_t n = MOD.NEQ, lc = MOD.LCASES, nblk = MOD.NBLK;
  const int64_t lb = MOD.LBLOCK;
  addcon(1);
  if (fix) fixoto();
  reduce(1);
  std::vector<int32_t> maxa(n), hole(2 * n), lcid(lc);
  std::vector<double> D(n), buf(2 * lb), P(static_cast<size_t>(n) * lc);
  int32_t neg = 0;
  zek::DECOMP(maxa.data(), hole.data(), D.data(), buf.data(), 1, n, n + 1, nblk, lb, neg, 0, 0, 0);
  EXPECT_EQ(0, neg);
  zek::SOLVER(maxa.data(), lcid.data(), P.data(), D.data(), buf.data(), n, n + 1, nblk, lb, lc, 1, 0);
  reduce(2);
  return read_vectors(n, lc);
}

// The grid files that singularity fixing reads, for order.size() grids:
// labels 1000+g in the grid record of ZEK003.BIN, the numbering order on ZEK028.BIN, the
// equations ID(6, NUMNP) on ZEK035.BIN.
inline void write_grid_files(const std::vector<int32_t>& order, const std::vector<int32_t>& id) {
  const int32_t ng = static_cast<int32_t>(order.size());
  std::vector<int32_t> gid(ng);
  for (int32_t g = 1; g <= ng; ++g) gid[g - 1] = 1000 + g;
  auto one = [](int unit, const std::vector<int32_t>& v) {
    zek::UOPEN(unit, zek::scratch_name(unit), zek::UKind::SEQ, zek::UStat::REPLACE);
    zek::Rec r;
    r.I(v.data(), static_cast<int64_t>(v.size()));
    zek::SEQWR(unit, r);
    zek::UCLOSE(unit);
  };
  one(zek::UNIT_EDGES, order);
  one(zek::UNIT_GRDEQN, id);
  // The grid record: labels, the rest zero, no coordinate systems.
  std::vector<double> x(ng, 0.0), t(9 * static_cast<size_t>(ng), 0.0);
  std::vector<int32_t> cd(ng, 0);
  const zek::GrdRec g{gid.data(), x.data(), x.data(), x.data(), cd.data(), t.data(), nullptr, nullptr, nullptr, nullptr};
  zek::UOPEN(zek::UNIT_GRIDS, zek::scratch_name(zek::UNIT_GRIDS), zek::UKind::SEQ, zek::UStat::REPLACE);
  zek::write_grid_record(zek::UNIT_GRIDS, g, ng, 0);
  zek::UCLOSE(zek::UNIT_GRIDS);
  MOD.NUMNP = ng;
}

// A structure in grid-component space: DOF 6*(g-1)+c of grid g (1-based),
// its stiffness from elements, SPCs, loads, enforced values and
// constraint equations between DOFs, numbered into an EqSystem.
struct Frame {
  int32_t ng = 0;
  std::vector<std::array<double, 3>> xyz;
  std::vector<double> K;       // (6ng)^2
  std::vector<char> spc;       // per DOF
  std::vector<double> enf;     // per DOF
  std::vector<std::vector<double>> loads;  // per case, per DOF
  struct Mpc {
    int32_t dep;
    std::vector<std::pair<int32_t, double>> terms;  // (DOF, MPCCOF)
  };
  std::vector<Mpc> mpc;
  std::vector<int32_t> order;  // numbering order of the grids
  std::vector<int32_t> id;     // equation per DOF, 0 none
  int32_t neq = 0;

  explicit Frame(const std::vector<std::array<double, 3>>& pts)
      : ng(static_cast<int32_t>(pts.size())), xyz(pts), K(36 * pts.size() * pts.size(), 0.0),
        spc(6 * pts.size(), 0), enf(6 * pts.size(), 0.0) {}
  int32_t nd() const { return 6 * ng; }
  static int32_t dof(int32_t g, int c) { return 6 * (g - 1) + c; }
  double& k(int32_t a, int32_t b) { return K[static_cast<size_t>(b - 1) * nd() + (a - 1)]; }
  void fix(int32_t g, const std::string& comps) {
    for (char c : comps) spc[dof(g, c - '0') - 1] = 1;
  }
  void load(size_t lc, int32_t g, int c, double v) {
    while (loads.size() <= lc) loads.emplace_back(nd(), 0.0);
    loads[lc][dof(g, c) - 1] += v;
  }

  // Beam g1-g2 with the element y axis in the plane of the beam and yref.
  void beam(int32_t g1, int32_t g2, double E, double G, double A, double Iy, double Iz, double J,
            std::array<double, 3> yref = {0.0, 1.0, 0.0}) {
    double ex[3], ey[3], ez[3];
    for (int q = 0; q < 3; ++q) ex[q] = xyz[g2 - 1][q] - xyz[g1 - 1][q];
    const double L = std::sqrt(ex[0] * ex[0] + ex[1] * ex[1] + ex[2] * ex[2]);
    for (double& v : ex) v /= L;
    ez[0] = ex[1] * yref[2] - ex[2] * yref[1];
    ez[1] = ex[2] * yref[0] - ex[0] * yref[2];
    ez[2] = ex[0] * yref[1] - ex[1] * yref[0];
    const double nz = std::sqrt(ez[0] * ez[0] + ez[1] * ez[1] + ez[2] * ez[2]);
    for (double& v : ez) v /= nz;
    ey[0] = ez[1] * ex[2] - ez[2] * ex[1];
    ey[1] = ez[2] * ex[0] - ez[0] * ex[2];
    ey[2] = ez[0] * ex[1] - ez[1] * ex[0];
    double kl[12][12] = {};
    auto s = [&](int a, int b, double v) {
      kl[a][b] += v;
      if (a != b) kl[b][a] += v;
    };
    const double ea = E * A / L, gj = G * J / L;
    s(0, 0, ea), s(6, 6, ea), s(0, 6, -ea);
    s(3, 3, gj), s(9, 9, gj), s(3, 9, -gj);
    const double z12 = 12 * E * Iz / (L * L * L), z6 = 6 * E * Iz / (L * L), z4 = 4 * E * Iz / L, z2 = 2 * E * Iz / L;
    s(1, 1, z12), s(7, 7, z12), s(1, 7, -z12);
    s(1, 5, z6), s(1, 11, z6), s(5, 7, -z6), s(7, 11, -z6);
    s(5, 5, z4), s(11, 11, z4), s(5, 11, z2);
    const double y12 = 12 * E * Iy / (L * L * L), y6 = 6 * E * Iy / (L * L), y4 = 4 * E * Iy / L, y2 = 2 * E * Iy / L;
    s(2, 2, y12), s(8, 8, y12), s(2, 8, -y12);
    s(2, 4, -y6), s(2, 10, -y6), s(4, 8, y6), s(8, 10, y6);
    s(4, 4, y4), s(10, 10, y4), s(4, 10, y2);
    // Rows of R: the element axes in basic components.
    const double* R[3] = {ex, ey, ez};
    double T[12][12] = {};
    for (int b = 0; b < 4; ++b)
      for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) T[3 * b + r][3 * b + c] = R[r][c];
    double kt[12][12] = {};
    for (int a = 0; a < 12; ++a)
      for (int b = 0; b < 12; ++b) {
        double v = 0.0;
        for (int m = 0; m < 12; ++m)
          for (int q = 0; q < 12; ++q) v += T[m][a] * kl[m][q] * T[q][b];
        kt[a][b] = v;
      }
    const int32_t g[2] = {g1, g2};
    for (int a = 0; a < 12; ++a)
      for (int b = 0; b < 12; ++b) k(dof(g[a / 6], a % 6 + 1), dof(g[b / 6], b % 6 + 1)) += kt[a][b];
  }
  void rod(int32_t g1, int32_t g2, double EA) { beam(g1, g2, EA, 0.0, 1.0, 0.0, 0.0, 0.0); }
  // RBE2: every component of grid d follows grid i rigidly.
  void rbe2(int32_t i, int32_t d) {
    double r[3];
    for (int q = 0; q < 3; ++q) r[q] = xyz[d - 1][q] - xyz[i - 1][q];
    // u_d = u_i + theta_i x r
    mpc.push_back({dof(d, 1), {{dof(i, 1), 1.0}, {dof(i, 5), r[2]}, {dof(i, 6), -r[1]}}});
    mpc.push_back({dof(d, 2), {{dof(i, 2), 1.0}, {dof(i, 6), r[0]}, {dof(i, 4), -r[2]}}});
    mpc.push_back({dof(d, 3), {{dof(i, 3), 1.0}, {dof(i, 4), r[1]}, {dof(i, 5), -r[0]}}});
    for (int c = 4; c <= 6; ++c) mpc.push_back({dof(d, c), {{dof(i, c), 1.0}}});
  }

  // Equations in the grid order, components 1..6, constrained ones left out.
  EqSystem number() {
    if (order.empty())
      for (int32_t g = 1; g <= ng; ++g) order.push_back(g);
    id.assign(nd(), 0);
    neq = 0;
    for (int32_t g : order)
      for (int c = 1; c <= 6; ++c)
        if (!spc[dof(g, c) - 1]) id[dof(g, c) - 1] = ++neq;
    EqSystem s(neq);
    for (int32_t a = 1; a <= nd(); ++a)
      for (int32_t b = 1; b <= nd(); ++b)
        if (id[a - 1] > 0 && id[b - 1] > 0) s.k(id[a - 1], id[b - 1]) = k(a, b);
    for (const Mpc& m : mpc) {
      EqMpc e;
      e.dep = id[m.dep - 1];
      for (auto [d, a] : m.terms) e.terms.push_back({id[d - 1], a});
      s.mpc.push_back(e);
    }
    for (int32_t a = 1; a <= nd(); ++a)
      if (id[a - 1] > 0) s.enf[id[a - 1] - 1] = enf[a - 1];
    for (const auto& l : loads) {
      std::vector<double> v(neq, 0.0);
      for (int32_t a = 1; a <= nd(); ++a)
        if (id[a - 1] > 0) v[id[a - 1] - 1] = l[a - 1];
      s.loads.push_back(v);
    }
    return s;
  }

  // The grid files that singularity fixing reads: labels 1001.., order, ID.
  void write_grids() const { write_grid_files(order, id); }

  // Displacements per DOF of case c from the equation values.
  std::vector<double> dofs(const std::vector<double>& u, int c) const {
    std::vector<double> x(nd(), 0.0);
    for (int32_t a = 1; a <= nd(); ++a)
      if (id[a - 1] > 0) x[a - 1] = u[static_cast<size_t>(c) * neq + id[a - 1] - 1];
    return x;
  }
  // K x - load at DOF a: the reaction there.
  double reaction(const std::vector<double>& x, size_t lc, int32_t a) {
    double s = 0.0;
    for (int32_t b = 1; b <= nd(); ++b) s += k(a, b) * x[b - 1];
    return s - (lc < loads.size() ? loads[lc][a - 1] : 0.0);
  }
};

}  // namespace cfx
