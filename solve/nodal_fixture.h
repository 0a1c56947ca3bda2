// Test support of the nodal result writers: a small model written straight
// into the files that the setup and solution phases leave (grid record,
// equation numbers, sets and free bodies, element table and records,
// displacements, applied loads, equation table, constraint equations and
// fixed directions), with the shared counts set to match.
#pragma once
#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "common/CONTROL.h"
#include "common/EQNREC.h"
#include "common/LISTING.h"
#include "common/LOCATE.h"
#include "common/MATMUL.h"
#include "common/MODEL.h"
#include "common/MPCREC.h"
#include "common/NWORDS.h"
#include "common/OPNFIL.h"
#include "common/REQUEST.h"
#include "common/STOP.h"
#include "common/UNITS.h"
#include "solve/FIXOTO.h"
#include "tests/support/zektest.h"

namespace zek::nodfix {

struct Grid {
  int32_t label;
  double x = 0, y = 0, z = 0;
  int32_t cd = 0;
  double t[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  int32_t id[6] = {};  // equation numbers
};

struct ElRec {
  std::vector<int32_t> grid;  // grid position (1-based) of each DOF
  std::vector<int32_t> comp;  // component 1..6 of each DOF
  std::vector<double> k;      // full N x N by columns
};

struct Elem {
  int32_t label;
  int32_t type;
  std::vector<ElRec> recs;
};

struct Sys {
  int32_t cid, type = 2;
  double tc[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  double orig[3] = {0, 0, 0};
};

struct Model {
  std::vector<Grid> grids;
  std::vector<Sys> systems;
  std::vector<Elem> elems;
  std::vector<int32_t> lcid;
  std::vector<std::vector<double>> u;      // per case, NEQ values
  std::vector<std::vector<double>> gload;  // per case, 6 NUMNP values
  std::vector<std::vector<double>> total;  // per case, 6 values
  std::vector<double> enforced;            // per equation (0.0 when absent)
  std::vector<int32_t> setid;
  std::vector<std::vector<int32_t>> members;
  std::vector<int32_t> fbid, fbcid;
  std::vector<std::vector<int32_t>> fbelem, fbnode;
  struct Mpc {
    std::vector<int32_t> eq, dof;
    std::vector<double> cof;
  };
  std::vector<Mpc> mpcs;
  struct Fix {
    int32_t kind, grid, eq[3];
    double kadd[9];
  };
  std::vector<Fix> fixes;
  int neq = 0;

  int pos(int32_t label) const {
    for (size_t i = 0; i < grids.size(); ++i)
      if (grids[i].label == label) return static_cast<int>(i) + 1;
    return 0;
  }
  // The equation number of component c of the grid labelled g.
  int32_t eq(int32_t g, int c) const { return grids[pos(g) - 1].id[c - 1]; }

  // Writes the files, opens the units the writers expect open and sets the
  // counts.
  void write() const {
    const int32_t n = static_cast<int32_t>(grids.size()), m = static_cast<int32_t>(systems.size());
    MOD.NUMNP = n;
    MOD.NCORDS = m;
    MOD.NEQ = neq;
    MOD.NTOT = static_cast<int32_t>(elems.size());
    MOD.NMPC = static_cast<int32_t>(mpcs.size());
    MOD.NFIXOT = static_cast<int32_t>(fixes.size());
    MOD.NFBODY = static_cast<int32_t>(fbid.size());
    MOD.LCASES = static_cast<int32_t>(lcid.size());
    MOD.LCASE = MOD.LCASES;
    MOD.NSET = static_cast<int>(setid.size());
    MOD.MAXSET = 0;
    for (auto& s : members) MOD.MAXSET = std::max<int>(MOD.MAXSET, static_cast<int>(s.size()));
    MOD.MAXFB = 0;
    for (auto& s : fbelem) MOD.MAXFB = std::max<int32_t>(MOD.MAXFB, static_cast<int32_t>(s.size()));
    for (auto& s : fbnode) MOD.MAXFB = std::max<int32_t>(MOD.MAXFB, static_cast<int32_t>(s.size()));
    MOD.NMPCL = 0;
    for (auto& q : mpcs) MOD.NMPCL = std::max<int32_t>(MOD.NMPCL, static_cast<int32_t>(q.eq.size()));

    Rec r;
    for (auto& g : grids) r.i(g.label);
    for (auto& g : grids) r.r(g.x);
    for (auto& g : grids) r.r(g.y);
    for (auto& g : grids) r.r(g.z);
    for (auto& g : grids) r.i(g.cd);
    for (auto& g : grids) r.R(g.t, 9);
    for (auto& s : systems) r.i(s.cid);
    for (auto& s : systems) r.i(s.type);
    for (auto& s : systems) r.R(s.tc, 9);
    for (auto& s : systems) r.R(s.orig, 3);
    seqfile(UNIT_GRIDS, r);
    r.clear();
    for (auto& g : grids) r.I(g.id, 6);
    seqfile(UNIT_GRDEQN, r);

    int nmax = 1;
    for (auto& e : elems)
      for (auto& x : e.recs) nmax = std::max<int>(nmax, static_cast<int>(x.grid.size()));
    MOD.NDOFMX = nmax;
    const int64_t M = nmax;
    UOPEN(UNIT_DOFS, scratch_name(UNIT_DOFS), UKind::DIR, UStat::REPLACE, 8 * M + 4);
    UOPEN(UNIT_STIFF, scratch_name(UNIT_STIFF), UKind::DIR, UStat::REPLACE, 4 * M * (M + 1) + 40 * M + 16);
    r.clear();
    int32_t recno = 0;
    std::vector<int32_t> ielem;
    for (auto& e : elems) {
      const int32_t first = recno + 1;
      for (auto& x : e.recs) {
        ++recno;
        const int nd = static_cast<int>(x.grid.size());
        Rec d;
        d.i(nd);
        for (int i = 0; i < nd; ++i) d.i(grids[x.grid[i] - 1].id[x.comp[i] - 1]);
        for (int i = 0; i < nd; ++i) d.i(6 * (x.grid[i] - 1) + x.comp[i]);
        DIRWR(UNIT_DOFS, recno, d);
        Rec s;
        for (int j = 0; j < nd; ++j)
          for (int i = 0; i <= j; ++i) s.r(x.k[static_cast<size_t>(j) * nd + i]);
        for (int i = 0; i < nd; ++i) s.i(x.grid[i]).i(x.comp[i]);
        DIRWR(UNIT_STIFF, recno, s);
      }
      const int32_t row[10] = {e.label, e.type, 0, 0, e.recs.empty() ? 0 : first, e.recs.empty() ? 0 : recno,
                               0,       0,      0, 0};
      ielem.insert(ielem.end(), row, row + 10);
    }
    r.clear();
    r.I(ielem.data(), static_cast<int64_t>(ielem.size()));
    seqfile(UNIT_ELTAB, r);

    r.clear();
    r.I(setid.data(), static_cast<int64_t>(setid.size()));
    for (auto& s : members) {
      std::vector<int32_t> col(s);
      col.resize(MOD.MAXSET, 0);
      r.I(col.data(), MOD.MAXSET);
    }
    r.I(fbid.data(), static_cast<int64_t>(fbid.size()));
    r.I(fbcid.data(), static_cast<int64_t>(fbcid.size()));
    for (auto* lists : {&fbelem, &fbnode})
      for (size_t f = 0; f < fbid.size(); ++f) {
        std::vector<int32_t> col(f < lists->size() ? (*lists)[f] : std::vector<int32_t>{});
        col.resize(MOD.MAXFB, 0);
        r.I(col.data(), MOD.MAXFB);
      }
    seqfile(UNIT_SETS, r);

    UOPEN(UNIT_LOADS, scratch_name(UNIT_LOADS), UKind::SEQ, UStat::REPLACE);
    r.clear();
    SEQWR(UNIT_LOADS, r.I(lcid.data(), static_cast<int64_t>(lcid.size())));
    for (auto& v : u) {
      r.clear();
      SEQWR(UNIT_LOADS, r.R(v.data(), neq));
    }
    UOPEN(UNIT_PHASE, scratch_name(UNIT_PHASE), UKind::SEQ, UStat::REPLACE);
    r.clear();
    for (size_t l = 0; l < lcid.size(); ++l) {
      std::vector<double> g(l < gload.size() ? gload[l] : std::vector<double>{});
      g.resize(6 * grids.size(), 0.0);
      r.R(g.data(), static_cast<int64_t>(g.size()));
    }
    for (size_t l = 0; l < lcid.size(); ++l) {
      std::vector<double> t(l < total.size() ? total[l] : std::vector<double>{});
      t.resize(6, 0.0);
      r.R(t.data(), 6);
    }
    SEQWR(UNIT_PHASE, r);
    UOPEN(UNIT_EQNS, scratch_name(UNIT_EQNS), UKind::DIR, UStat::REPLACE, EQNLEN);
    for (int e = 1; e <= neq; ++e) {
      EqnRec q;
      for (auto& g : grids)
        for (int c = 0; c < 6; ++c)
          if (g.id[c] == e) q.grid = g.label, q.comp = c + 1;
      q.enforced = e <= static_cast<int>(enforced.size()) ? enforced[e - 1] : 0.0;
      write_equation_record(e, q);
    }
    r.clear();
    UOPEN(UNIT_MPC, scratch_name(UNIT_MPC), UKind::SEQ, UStat::REPLACE);
    for (auto& q : mpcs) write_mpc_record(static_cast<int32_t>(q.eq.size()), q.eq.data(), q.cof.data(), q.dof.data());
    UCLOSE(UNIT_MPC);
    UOPEN(UNIT_FIXDIR, scratch_name(UNIT_FIXDIR), UKind::SEQ, UStat::REPLACE);
    for (auto& f : fixes) {
      FIXREC x;
      x.kind = f.kind;
      x.grid = f.grid;
      std::copy(f.eq, f.eq + 3, x.eq);
      std::copy(f.kadd, f.kadd + 9, x.kadd);
      write_fixed_direction(UNIT_FIXDIR, x);
    }
    UCLOSE(UNIT_FIXDIR);
    UOPEN(UNIT_SCRATCH, scratch_name(UNIT_SCRATCH), UKind::SEQ, UStat::REPLACE);
  }

  static void seqfile(int unit, const Rec& r) {
    UOPEN(unit, scratch_name(unit), UKind::SEQ, UStat::REPLACE);
    SEQWR(unit, r);
    UCLOSE(unit);
  }
};

// Full 12 x 12 stiffness of a straight beam along basic x between two
// grids (axial EA/L, bending about z, y and torsion GJ/L), components 1..6.
inline std::vector<double> beamk(double E, double A, double I, double L, double GJ = 1.0) {
  std::vector<double> k(144, 0.0);
  auto add = [&](int i, int j, double v) { k[(j - 1) * 12 + (i - 1)] += v; };
  auto sym = [&](std::initializer_list<int> dofs, std::initializer_list<double> m) {
    std::vector<int> d(dofs);
    auto it = m.begin();
    for (size_t j = 0; j < d.size(); ++j)
      for (size_t i = 0; i < d.size(); ++i) add(d[i], d[j], *it++);
  };
  const double a = E * A / L, t = GJ / L;
  sym({1, 7}, {a, -a, -a, a});
  sym({4, 10}, {t, -t, -t, t});
  const double b = E * I / (L * L * L);
  // v and rotation about z
  sym({2, 6, 8, 12}, {12 * b, 6 * L * b, -12 * b, 6 * L * b, 6 * L * b, 4 * L * L * b, -6 * L * b, 2 * L * L * b,
                      -12 * b, -6 * L * b, 12 * b, -6 * L * b, 6 * L * b, 2 * L * L * b, -6 * L * b, 4 * L * L * b});
  // w and rotation about y (opposite sign of the coupling)
  sym({3, 5, 9, 11}, {12 * b, -6 * L * b, -12 * b, -6 * L * b, -6 * L * b, 4 * L * L * b, 6 * L * b, 2 * L * L * b,
                      -12 * b, 6 * L * b, 12 * b, 6 * L * b, -6 * L * b, 2 * L * L * b, 6 * L * b, 4 * L * L * b});
  return k;
}

// An element record over grids P1 and P2 (positions) with six components each.
inline ElRec rec12(int p1, int p2, std::vector<double> k) {
  ElRec r;
  for (int p : {p1, p2})
    for (int c = 1; c <= 6; ++c) r.grid.push_back(p), r.comp.push_back(c);
  r.k = std::move(k);
  return r;
}

// A beam of two elements along x, 101 over grids 1-2 and 102 over grids
// 2-3 (grid 1 fixed), with the loads P2 and P3 in y at grids 2 and 3 of
// case LCID; the displacements are solved here, the applied loads filled.
inline Model twobeams(double E, double A, double I, double L, double p2, double p3, int32_t lcid) {
  Model m;
  Grid a{1}, b{2, L}, c{3, 2 * L};
  for (int k = 0; k < 6; ++k) b.id[k] = k + 1, c.id[k] = k + 7;
  m.grids = {a, b, c};
  m.neq = 12;
  const auto k = beamk(E, A, I, L);
  m.elems = {{101, 2, {rec12(1, 2, k)}}, {102, 2, {rec12(2, 3, k)}}};
  // Free-free stiffness of grids 2 and 3.
  std::vector<double> kg(144, 0.0);
  for (int j = 0; j < 6; ++j)
    for (int i = 0; i < 6; ++i) kg[j * 12 + i] += k[(j + 6) * 12 + (i + 6)];
  for (int j = 0; j < 12; ++j)
    for (int i = 0; i < 12; ++i) kg[j * 12 + i] += k[j * 12 + i];
  std::vector<double> u(12, 0.0);
  u[1] = p2, u[7] = p3;
  double det = 0.0;
  GAUSSR(kg.data(), u.data(), det, 12, 12, 1, 1);
  m.lcid = {lcid};
  m.u = {u};
  m.gload = {std::vector<double>(18, 0.0)};
  m.gload[0][7] = p2;
  m.gload[0][13] = p3;
  m.total = {{0, p2 + p3, 0, 0, 0, (p2 + 2 * p3) * L}};
  return m;
}

// The fixture every nodal-writer test runs in: a fresh directory, the
// listing open, the counts and requests back to their defaults afterwards.
class NodalTest : public zektest::ClearedRunDir {
 protected:
  void SetUp() override {
    ClearedRunDir::SetUp();
    reset_listing();
    CTL.SOL = 1;
    CTL.PAGES = 0;  // pages without header: only the tables' own lines
    open_listing("T.REZ");
    con_.emplace();
  }
  void TearDown() override {
    close_listing();
    con_.reset();
    ClearedRunDir::TearDown();
  }
  // The listing as shown, without the leading blank of each line.
  std::vector<std::string> listing() {
    close_listing();
    auto l = zektest::shown(read(lst_));
    lst_ = "T" + std::to_string(++nlst_) + ".REZ";
    open_listing(lst_);
    return l;
  }
  std::string console() { return con_->text(); }
  // Lines of a text file without their CR LF ends.
  std::vector<std::string> lines(const std::string& name) { return zektest::crlf_lines(read(name)); }
  // Runs F and returns the exit status when it ended the run, -1 otherwise.
  template <class F>
  int ended(F f) {
    try {
      f();
    } catch (const RunEnded& e) {
      return e.status;
    } catch (const ProgramStop&) {
      return 100;
    }
    return -1;
  }
  std::optional<zektest::Console> con_;
  std::string lst_ = "T.REZ";
  int nlst_ = 0;
};

}  // namespace zek::nodfix
