// Test and benchmark support of the mass assembly and the eigensolver: an
// element model written straight into the files that element generation
// and equation numbering leave (DOF lists, stiffness and mass records,
// element table, skyline pointers), BEAM elements, the block plan
// for a chosen block length, and the chain assembly - factorisation -
// Lanczos as the eigen modules run it, with the mode file read back.
// Header only; needs no test framework.
#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "common/CONTROL.h"
#include "common/ELMREC.h"
#include "common/MODEL.h"
#include "common/OPNFIL.h"
#include "common/REQUEST.h"
#include "common/UNITS.h"
#include "elements/line/BEAMBAR.h"
#include "solve/ADDMAS.h"
#include "solve/ADDSTF.h"
#include "solve/BLKSTO.h"
#include "solve/DECOMP.h"
#include "solve/LANCOS.h"

namespace eigfix {

using zek::MOD;

constexpr int MAXN = 12;  // largest element DOF count of the fixtures

struct Elem {
  int32_t eid = 0, type = 1;
  std::vector<int32_t> lm;  // equation per DOF, 0: none
  std::vector<double> k;    // full N x N by columns
  std::vector<double> m;    // full N x N mass by columns (empty: zeros)
  int n() const { return static_cast<int>(lm.size()); }
};

inline std::vector<double> packed(const std::vector<double>& full, int n) {
  std::vector<double> p;
  for (int j = 0; j < n; ++j)
    for (int i = 0; i <= j; ++i) p.push_back(full.empty() ? 0.0 : full[j * n + i]);
  return p;
}

// The skyline tops of a model: column q reaches up to the lowest equation
// that an element couples with it.
inline std::vector<int32_t> tops_of(const std::vector<Elem>& els, int32_t neq) {
  std::vector<int32_t> top(neq);
  for (int32_t q = 1; q <= neq; ++q) top[q - 1] = q;
  for (const Elem& e : els) {
    int32_t lo = neq + 1;
    for (int32_t q : e.lm)
      if (q != 0) lo = std::min(lo, std::abs(q));
    for (int32_t q : e.lm)
      if (q != 0) top[std::abs(q) - 1] = std::min(top[std::abs(q) - 1], lo);
  }
  return top;
}

inline std::vector<int32_t> maxa_of(const std::vector<int32_t>& top) {
  std::vector<int32_t> maxa;
  int32_t s = 0;
  for (size_t q = 1; q <= top.size(); ++q) maxa.push_back(s += static_cast<int32_t>(q) - top[q - 1] + 1);
  return maxa;
}

// The record files, the element table and the skyline pointers; the shared
// counts to match.
inline void write_model(const std::vector<Elem>& els, int32_t neq) {
  using namespace zek;
  UOPEN(UNIT_DOFS, scratch_name(UNIT_DOFS), UKind::DIR, UStat::REPLACE, dof_record_length(MAXN));
  UOPEN(UNIT_STIFF, scratch_name(UNIT_STIFF), UKind::DIR, UStat::REPLACE, stiffness_record_length(MAXN));
  UOPEN(UNIT_MASS, scratch_name(UNIT_MASS), UKind::DIR, UStat::REPLACE, mass_record_length(MAXN));
  std::vector<int32_t> ielem;
  int32_t rec = 0;
  for (const Elem& e : els) {
    ++rec;
    const int n = e.n();
    int32_t lo = neq + 1, hi = 0;
    std::vector<int32_t> l2(n), map(2 * n);
    for (int a = 0; a < n; ++a) {
      l2[a] = a + 1;
      map[2 * a] = 1 + a / 6;
      map[2 * a + 1] = 1 + a % 6;
      const int32_t q = std::abs(e.lm[a]);
      if (q == 0) continue;
      lo = std::min(lo, q);
      hi = std::max(hi, q);
    }
    ielem.insert(ielem.end(), {e.eid, e.type, lo, hi, rec, rec, 0, 0, 0, 0});
    write_dof_record(rec, n, e.lm.data(), l2.data());
    write_stiffness_record(rec, n, packed(e.k, n).data(), map.data(), nullptr, 0.0, nullptr, 0.0);
    write_mass_record(rec, n, packed(e.m, n).data(), map.data());
  }
  MOD.NTOT = static_cast<int32_t>(els.size());
  MOD.NDOFMX = MAXN;
  UOPEN(UNIT_ELTAB, scratch_name(UNIT_ELTAB), UKind::SEQ, UStat::REPLACE);
  Rec t;
  SEQWR(UNIT_ELTAB, t.I(ielem.data(), static_cast<int64_t>(ielem.size())));
  UCLOSE(UNIT_ELTAB);
  const std::vector<int32_t> maxa = maxa_of(tops_of(els, neq));
  UOPEN(UNIT_PROFILE, scratch_name(UNIT_PROFILE), UKind::SEQ, UStat::REPLACE);
  Rec r;
  SEQWR(UNIT_PROFILE, r.I(maxa.data(), neq));
  UCLOSE(UNIT_PROFILE);
  MOD.NEQ = neq;
  MOD.IEQINT = neq + 1;
  MOD.LBLOCK = maxa.back();
}

// The block plan for blocks of at most lb words, as the planner records
// it: the shared tables, the plan record of ZEK004.BIN and the empty block
// files.  lb is raised to the highest column when smaller.
inline void plan(int64_t lb) {
  using namespace zek;
  const int32_t neq = MOD.NEQ;
  std::vector<int32_t> maxa(neq);
  {
    UOPEN(UNIT_PROFILE, scratch_name(UNIT_PROFILE), UKind::SEQ, UStat::OLD);
    RecIn in;
    SEQRD(UNIT_PROFILE, in);
    in.I(maxa.data(), neq);
    UCLOSE(UNIT_PROFILE);
  }
  for (int32_t j = 1; j <= neq; ++j) lb = std::max<int64_t>(lb, maxa[j - 1] - (j > 1 ? maxa[j - 2] : 0));
  int32_t nblk = 0, j = 0;
  int64_t bp = 0;
  for (;;) {
    MOD.BLKPOS[nblk] = static_cast<int32_t>(bp);
    while (j + 1 <= neq && maxa[j] - bp <= lb) ++j;
    MOD.BLKLST[nblk++] = j;
    if (j == neq) break;
    bp = maxa[j - 1];
  }
  for (int32_t k = 1; k <= nblk; ++k) {
    const int32_t f = k > 1 ? MOD.BLKLST[k - 2] + 1 : 1, l = MOD.BLKLST[k - 1];
    int32_t lk = f;
    for (int32_t q = f; q <= l; ++q)
      if (q - (maxa[q - 1] - (q > 1 ? maxa[q - 2] : 0)) + 1 < f) lk = q;
    if (k >= 2) lk = std::max(lk, (f + l) / 2);
    MOD.BLKLNK[k - 1] = lk;
  }
  MOD.NBLK = nblk;
  MOD.LBLOCK = lb;
  UOPEN(UNIT_PROFILE, scratch_name(UNIT_PROFILE), UKind::SEQ, UStat::REPLACE);
  Rec r;
  SEQWR(UNIT_PROFILE, r.I(maxa.data(), neq).I(MOD.BLKPOS, nblk).I(MOD.BLKLNK, nblk).I(MOD.BLKLST, nblk));
  UCLOSE(UNIT_PROFILE);
  for (int32_t f = 1; f <= 2 * nblk + 2; ++f) {
    UOPEN(UNIT_BLOCKS, block_file_name(f), UKind::SEQ, UStat::REPLACE);
    UCLOSE(UNIT_BLOCKS);
  }
}

// ADDSTF (with SHIFT times the mass of every element when CTL.SHIFT is not
// zero), ADDMAS and DECOMP on the planned store, as the modes module runs
// them.  NEGPIV returned.
inline int32_t assemble_and_factor() {
  using namespace zek;
  const int32_t neq = MOD.NEQ, ntot = MOD.NTOT;
  const int64_t lb = MOD.LBLOCK;
  std::vector<int32_t> maxa(neq), ielem(10 * ntot + 1), flags(neq), setid(MOD.NSET + 1),
      member((MOD.MAXSET + 1) * MOD.NSET + 1);
  std::vector<double> diag(neq), buf(2 * lb);
  const bool sh = CTL.SHIFT != 0.0;
  ADDSTF(maxa.data(), diag.data(), buf.data(), ielem.data(), setid.data(), member.data(), sh ? 1 : 0,
         sh ? zek::BIG : 0, MOD.MAXSET + 1);
  ADDMAS(maxa.data(), diag.data(), buf.data(), flags.data(), ielem.data(), setid.data(), member.data(), 1, zek::BIG,
         MOD.MAXSET + 1);
  std::vector<int32_t> hole(2 * neq);
  int32_t neg = 0;
  KEEPSTIFF(buf.data(), MOD.NBLK, lb);  // for the Sturm counts, as the drivers do
  DECOMP(maxa.data(), hole.data(), diag.data(), buf.data(), 1, neq, MOD.IEQINT, MOD.NBLK, lb, neg, 1, 0, 0);
  MOD.NEGPIV = neg;
  return neg;
}

// What LANCOS returned and left on the mode file.
struct Modes {
  int32_t lambda = 0;
  std::vector<double> lam, gm, err;  // EV columns 1..3
  std::vector<int32_t> imax;
  std::vector<double> sroot, gfile;      // the first two words of each mode record
  std::vector<std::vector<double>> x;    // the modes
};

// The arrays of the eigen carve with NV = min(2*LAMBDA, NEQ) (or the
// given step limit), then LANCOS, then the mode file read back.  nt, eqm,
// am: the constraint tables (NMPCL+1 rows) when the model has constraint
// equations.
inline Modes lancos(int32_t lambda, double shift, double fzero, int32_t mastyp, int32_t negpiv, int32_t nmpc = 0,
                    int32_t ldm = 1, int32_t nvlim = 0) {
  using namespace zek;
  const int32_t neq = MOD.NEQ;
  const int32_t nv = nvlim > 0 ? nvlim : std::min(2 * lambda, neq);
  const int64_t nvw = std::max<int64_t>(9 * nv, neq);
  const int64_t lb = MOD.LBLOCK;
  std::vector<int32_t> maxa(neq), imax(lambda);
  {
    UOPEN(UNIT_PROFILE, scratch_name(UNIT_PROFILE), UKind::SEQ, UStat::OLD);
    RecIn in;
    SEQRD(UNIT_PROFILE, in);
    in.I(maxa.data(), neq);
    UCLOSE(UNIT_PROFILE);
  }
  std::vector<double> dk(neq), s(neq), buf(2 * lb), ev(3 * lambda), w(neq), z(static_cast<size_t>(nv) * lambda),
      q(3 * static_cast<size_t>(neq)), v(nvw), beta(nv), alpha(nv);
  std::vector<int32_t> nt(nmpc + 1), eqm(static_cast<size_t>(ldm) * nmpc + 1);
  std::vector<double> am(static_cast<size_t>(ldm) * nmpc + 1);
  int32_t lam = lambda;
  LANCOS(maxa.data(), dk.data(), s.data(), buf.data(), ev.data(), imax.data(), w.data(), z.data(), q.data(), v.data(),
         beta.data(), alpha.data(), nt.data(), eqm.data(), am.data(), neq, MOD.IEQINT, lam, MOD.NBLK, lb, nmpc, nv,
         nvw, ldm, shift, fzero, mastyp, negpiv, 1, 0);
  Modes md;
  md.lambda = lam;
  for (int32_t i = 0; i < lam; ++i) {
    md.lam.push_back(ev[i]);
    md.gm.push_back(ev[lambda + i]);
    md.err.push_back(ev[2 * lambda + i]);
    md.imax.push_back(imax[i]);
  }
  UREWIND(UNIT_MODES);
  RecIn in;
  for (int32_t i = 0; i < lam; ++i) {
    if (!SEQRD(UNIT_MODES, in)) break;
    md.sroot.push_back(in.r());
    md.gfile.push_back(in.r());
    std::vector<double> x(neq);
    in.R(x.data(), neq);
    md.x.push_back(x);
  }
  return md;
}

// Line elements of 12 DOFs (u, v, w, rx, ry, rz at each end): the BEAM
// element's stiffness and consistent mass in element axes, turned into
// global components.

// T' A T with T block-diagonal of the 3 x 3 rotation R (rows: local axes
// in global components).
inline std::vector<double> rotate(const std::vector<double>& A, const double* R) {
  std::vector<double> T(144, 0.0), B(144, 0.0), C(144, 0.0);
  for (int blk = 0; blk < 4; ++blk)
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) T[(3 * blk + j) * 12 + 3 * blk + i] = R[3 * i + j];
  for (int j = 0; j < 12; ++j)
    for (int k = 0; k < 12; ++k)
      for (int i = 0; i < 12; ++i) B[j * 12 + i] += A[k * 12 + i] * T[j * 12 + k];
  for (int j = 0; j < 12; ++j)
    for (int k = 0; k < 12; ++k)
      for (int i = 0; i < 12; ++i) C[j * 12 + i] += T[i * 12 + k] * B[j * 12 + k];
  return C;
}

// A beam element between grids ga and gb (1-based) whose six components
// have the equations id[6(g-1) + c - 1]; R its axes (rows) in global
// components.
inline Elem beam(int32_t eid, int32_t ga, int32_t gb, const std::vector<int32_t>& id, const zek::BmSec& s, double L,
                 const double* R) {
  Elem e;
  e.eid = eid;
  e.type = 2;
  std::vector<double> K(144), M(144);
  zek::beam_stiffness(s, L, K.data());
  zek::beam_mass(s, L, 1.0, M.data());
  e.k = rotate(K, R);
  e.m = rotate(M, R);
  for (int c = 0; c < 6; ++c) e.lm.push_back(id[6 * (ga - 1) + c]);
  for (int c = 0; c < 6; ++c) e.lm.push_back(id[6 * (gb - 1) + c]);
  return e;
}

// A plane grillage of nx x ny cells of unit size in the x-y plane, BEAM
// elements along both directions, out-of-plane DOFs only (w, rx, ry; the
// in-plane ones carry no equation), w held on the boundary.  Grids and
// equations run row by row.
inline std::vector<Elem> grillage(int32_t nx, int32_t ny, const zek::BmSec& s, int32_t& neq) {
  const int32_t gx = nx + 1, gy = ny + 1;
  std::vector<int32_t> id(6 * static_cast<size_t>(gx) * gy, 0);
  neq = 0;
  for (int32_t jy = 0; jy < gy; ++jy)
    for (int32_t ix = 0; ix < gx; ++ix) {
      const int32_t g = jy * gx + ix;
      const bool edge = ix == 0 || jy == 0 || ix == nx || jy == ny;
      if (!edge) id[6 * g + 2] = ++neq;
      id[6 * g + 3] = ++neq;
      id[6 * g + 4] = ++neq;
    }
  const double RX[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1}, RY[9] = {0, 1, 0, -1, 0, 0, 0, 0, 1};
  std::vector<Elem> els;
  int32_t eid = 0;
  for (int32_t jy = 0; jy < gy; ++jy)
    for (int32_t ix = 0; ix < gx; ++ix) {
      const int32_t g = jy * gx + ix + 1;
      if (ix < nx) els.push_back(beam(++eid, g, g + 1, id, s, 1.0, RX));
      if (jy < ny) els.push_back(beam(++eid, g, g + gx, id, s, 1.0, RY));
    }
  return els;
}

}  // namespace eigfix
