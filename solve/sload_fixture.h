// Test fixture of the static-load module: a deck read by the real deck
// reader, then the files that model setup and element generation leave
// (grid file, equation numbers, element table, element records and
// element-load records) written from a small model description, the
// static-load carve and SLOAD, and what SLOAD left read back before the
// end of the run deletes it.
#pragma once
#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "common/CARDS.h"
#include "common/CONTROL.h"
#include "common/ELMREC.h"
#include "common/LCFILE.h"
#include "common/MODEL.h"
#include "common/NWORDS.h"
#include "common/OPNFIL.h"
#include "common/UNITS.h"
#include "solve/SLOAD.h"
#include "tests/support/testdeck.h"

namespace sloadtest {

struct Grid {
  int32_t id;
  double x, y, z;
  int32_t cd = 0;     // displacement system label
  double t[9] = {};   // its directions by columns; the identity when cd is 0
};

struct Sys {
  int32_t cid;
  int32_t type;        // 1 cylindrical, 2 rectangular, 3 spherical
  double tc[9];        // axes by columns
  double org[3] = {};  // origin
};

// Element records of one element-table row, found by the element label.
struct Elem {
  int32_t label;
  std::vector<int32_t> grids;  // grid-file positions, one triple (or two) each
  int dpg = 6;                 // DOFs per grid: 6, or 3 for translation-only types
  std::vector<double> v1 = {}, v2 = {};  // per DOF, basic components
  double s2 = 0.0;             // reference temperature
  std::vector<double> mass = {};  // full N x N by columns (displacement systems), empty: none
};

// One element-load record: F(6, ng, nids), G(nids).
struct Eld {
  int32_t label;
  std::vector<int32_t> grids;
  std::vector<double> f = {}, g = {};
  int ngwrite = 0;  // grid count written, when it should differ from grids.size()
};

struct Model {
  std::vector<Grid> grids;
  std::vector<Sys> systems;
  std::vector<int32_t> noeq;  // 6(g-1)+c of components without an equation
  std::vector<Elem> elems;
  std::vector<Eld> elds;
};

// What the run left, read back before its end.
struct Out {
  bool done = false;  // SLOAD returned
  int lcases = 0, lcase = 0;
  std::vector<int32_t> ids;  // record 1 of ZEK007.BIN after the module
  std::vector<std::vector<double>> p;
  std::vector<double> gload, totals;
  std::vector<std::vector<double>> epress, etemp, lfact;
  bool zek020 = false;
  int32_t irec = 0;
  int neq = 0;
  std::vector<std::string> uf;  // ZEK.UF1 lines
  int64_t zek007recs = 0, zek009recs = 0;  // SOL 0: records left on the files
};

inline const double UNIT[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};

inline Grid grid(int32_t id, double x, double y, double z) {
  Grid g{id, x, y, z};
  std::copy(UNIT, UNIT + 9, g.t);
  return g;
}

// Displacement directions of a grid in a cylindrical system about the basic
// Z axis through the origin: radial, circumferential, Z.
inline Grid cylgrid(int32_t id, double x, double y, double z, int32_t cd) {
  Grid g{id, x, y, z, cd};
  const double r = std::hypot(x, y);
  const double c = x / r, s = y / r;
  const double t[9] = {c, s, 0, -s, c, 0, 0, 0, 1};
  std::copy(t, t + 9, g.t);
  return g;
}

inline Sys cylz(int32_t cid) { return {cid, 1, {1, 0, 0, 0, 1, 0, 0, 0, 1}}; }

inline void wrgrid(const Model& m) {
  using namespace zek;
  Rec r;
  for (const Grid& g : m.grids) r.i(g.id);
  for (const Grid& g : m.grids) r.r(g.x);
  for (const Grid& g : m.grids) r.r(g.y);
  for (const Grid& g : m.grids) r.r(g.z);
  for (const Grid& g : m.grids) r.i(g.cd);
  for (const Grid& g : m.grids) r.R(g.t, 9);
  for (const Sys& s : m.systems) r.i(s.cid);
  for (const Sys& s : m.systems) r.i(s.type);
  for (const Sys& s : m.systems) r.R(s.tc, 9);
  for (const Sys& s : m.systems) r.R(s.org, 3);
  UOPENX(UNIT_GRIDS, scratch_name(UNIT_GRIDS), UKind::SEQ, UStat::REPLACE);
  SEQWR(UNIT_GRIDS, r);
  UCLOSE(UNIT_GRIDS);
  MOD.NUMNP = static_cast<int>(m.grids.size());
  MOD.NCORDS = static_cast<int>(m.systems.size());
}

// Equations numbered component by component, grid by grid; returns NEQ.
inline int wrideq(const Model& m, std::vector<int32_t>& id) {
  using namespace zek;
  const size_t n = 6 * m.grids.size();
  id.assign(n, 0);
  int neq = 0;
  for (size_t i = 0; i < n; ++i)
    if (std::find(m.noeq.begin(), m.noeq.end(), static_cast<int32_t>(i + 1)) == m.noeq.end()) id[i] = ++neq;
  UOPENX(UNIT_GRDEQN, scratch_name(UNIT_GRDEQN), UKind::SEQ, UStat::REPLACE);
  SEQWR(UNIT_GRDEQN, Rec().I(id.data(), static_cast<int64_t>(n)));
  UCLOSE(UNIT_GRDEQN);
  return neq;
}

inline int64_t rowof(const std::vector<int32_t>& ielem, int32_t label) {
  for (size_t r = 0; r < ielem.size() / 10; ++r)
    if (ielem[10 * r] == label) return static_cast<int64_t>(r) + 1;
  return 0;
}

inline void wrelems(const Model& m) {
  using namespace zek;
  const int64_t nt = MOD.NTOT;
  std::vector<int32_t> ielem(static_cast<size_t>(10 * std::max<int64_t>(nt, 1)), 0);
  if (nt > 0) read_element_table(ielem.data(), nt);
  int64_t rec = 0;
  for (const Elem& e : m.elems) {
    const int64_t row = rowof(ielem, e.label);
    ++rec;
    ielem[10 * (row - 1) + 4] = ielem[10 * (row - 1) + 5] = static_cast<int32_t>(rec);
    const int n = static_cast<int>(e.grids.size()) * e.dpg;
    std::vector<int32_t> dofmap, l1(n, 0), l2(n, 0);
    for (int32_t g : e.grids)
      for (int c = 1; c <= e.dpg; ++c) dofmap.insert(dofmap.end(), {g, c});
    write_dof_record(rec, n, l1.data(), l2.data());
    if (CTL.SOL != 0) {
      std::vector<double> k(packed_size(n), 0.0);
      write_stiffness_record(rec, n, k.data(), dofmap.data(), e.v1.empty() ? nullptr : e.v1.data(), 0.0,
            e.v2.empty() ? nullptr : e.v2.data(), e.s2);
    }
    if (!e.mass.empty()) {
      std::vector<double> pk(packed_size(n));
      pack_symmetric(e.mass.data(), n, n, pk.data());
      write_mass_record(rec, n, pk.data(), dofmap.data());
    }
  }
  if (nt > 0) write_element_table(ielem.data(), nt);
  for (const Eld& d : m.elds) {
    const int ng = d.ngwrite ? d.ngwrite : static_cast<int>(d.grids.size());
    const int64_t row = rowof(ielem, d.label);
    Rec r;
    r.i(d.label).i(static_cast<int32_t>(row)).i(ng);
    r.R(d.f.data(), static_cast<int64_t>(d.f.size())).R(d.g.data(), static_cast<int64_t>(d.g.size()));
    r.I(d.grids.data(), static_cast<int64_t>(d.grids.size()));
    SEQWR(UNIT_LOADS, r);
  }
}

// The static-load carve of the drivers and the call.
inline void carve_and_run(int neq) { zek::SloadCarve::run(zek::WORKARR(), zek::MAXWRD_STD, neq); }

inline int64_t count_records(int unit) {
  zek::UREWIND(unit);
  zek::RecIn r;
  int64_t n = 0;
  while (zek::SEQRD(unit, r)) ++n;
  return n;
}

inline void readback(Out& o) {
  using namespace zek;
  o.done = true;
  o.lcases = MOD.LCASES;
  o.lcase = MOD.LCASE;
  o.irec = CRD.IREC;
  const int nreq = MOD.LCASES, nids = MOD.LCASE;
  if (CTL.SOL == 0) {
    o.zek007recs = count_records(7);
    o.zek009recs = count_records(9);
  } else {
    o.ids.resize(nreq);
    UREWIND(UNIT_LOADS);
    read_case_ids(7, o.ids.data(), nreq);
    o.p.assign(nreq, std::vector<double>(o.neq));
    for (auto& v : o.p) read_load_vector(7, v.data(), o.neq);
    o.gload.resize(6 * MOD.NUMNP * nreq);
    o.totals.resize(6 * nreq);
    UREWIND(UNIT_PHASE);
    read_static_loads(9, o.gload.data(), o.totals.data(), MOD.NUMNP, nreq);
  }
  o.zek020 = FEXIST(scratch_name(UNIT_ELLOADS));
  if (o.zek020 && UOPEN(UNIT_ELLOADS, scratch_name(UNIT_ELLOADS), UKind::SEQ, UStat::OLD)) {
    for (int k = 0; k < nreq; ++k) {
      std::vector<double> ep(MOD.NTOT), et(MOD.NTOT), lf(6 * nids);
      read_case_element_loads(20, ep.data(), et.data(), lf.data(), MOD.NTOT, nids);
      o.epress.push_back(ep);
      o.etemp.push_back(et);
      o.lfact.push_back(lf);
    }
    UCLOSE(UNIT_ELLOADS);
  }
  if (UISOPEN(UNIT_UF)) {
    UCLOSE(UNIT_UF);
    UOPEN(UNIT_UF, "ZEK.UF1", UKind::TXT, UStat::OLD);
    std::string line;
    while (TXTRD(UNIT_UF, line)) o.uf.push_back(line);
    UCLOSE(UNIT_UF);
  }
}

// Reads the deck, writes the model's files and runs SLOAD.
inline zektest::DeckRun runload(const std::string& deck, const Model& m, Out& o,
                            std::function<void()> control = {}) {
  zektest::DeckOpts opts;
  opts.control = control;
  opts.after = [&m, &o] {
    wrgrid(m);
    std::vector<int32_t> id;
    o.neq = wrideq(m, id);
    wrelems(m);
    carve_and_run(o.neq);
    readback(o);
  };
  return zektest::rundeck(deck, opts);
}

// Load vector entry of grid position g, component c (when it has an
// equation) in requested case k (1-based).
inline double pv(const Model& m, const Out& o, int k, int g, int c) {
  int e = 0;
  for (int i = 1; i <= 6 * g - 6 + c; ++i)
    if (std::find(m.noeq.begin(), m.noeq.end(), i) == m.noeq.end()) ++e;
  return o.p[k - 1][e - 1];
}
inline double gl(const Model& m, const Out& o, int k, int g, int c) {
  return o.gload[6 * m.grids.size() * (k - 1) + 6 * (g - 1) + (c - 1)];
}
inline double tot(const Out& o, int k, int c) { return o.totals[6 * (k - 1) + (c - 1)]; }

}  // namespace sloadtest
