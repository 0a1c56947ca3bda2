/*
 * Gives result modules a common way to read the run's tables, work out grid forces and tolerances,
 * and write results for postprocessors. The loaders size their reads from the counts in MOD and
 * report a short or unreadable record as damaged. Element records supply the stiffness and
 * numbering from which forces are accumulated; tolerances derived from those values then decide
 * which grids are written. PATRAN output goes through patran_begin, the grids and patran_end in
 * that order, and a FEMAP load set likewise needs its begin and end around the grids. The FEMAP
 * and UF units are written here but not opened.
 */
#include "solve/NODRES.h"

#include <cmath>
#include <cstdlib>

#include "common/CONTROL.h"
#include "common/EDIT.h"
#include "common/ELMREC.h"
#include "common/LCFILE.h"
#include "common/LISTING.h"
#include "common/LOCATE.h"
#include "common/MATMUL.h"
#include "common/MODEL.h"
#include "common/OPNFIL.h"
#include "common/SETREC.h"
#include "common/STOP.h"
#include "common/UFILE.h"
#include "common/UNITS.h"

namespace zek {

// A failed read is accepted only when nothing was needed, as with a model without grids. A record
// longer than need passes, and the caller takes just the leading part.
void next_record(int unit, RecIn& rec, int64_t need) {
  if (!SEQRD(unit, rec)) {
    if (need > 0) damaged_record(unit);
    return;
  }
  if (static_cast<int64_t>(rec.size()) < need) damaged_record(unit);
}

namespace {

void opnold(int unit) { UOPENX(unit, scratch_name(unit), UKind::SEQ, UStat::OLD); }
// A negative count is treated as zero, so it cannot turn into a negative size in the reads below.
int64_t cnt(int32_t v) { return v > 0 ? v : 0; }

}  // namespace

void load_grid_record(const GrdRec& g) {
  opnold(UNIT_GRIDS);
  if (!read_grid_record(UNIT_GRIDS, g, cnt(MOD.NUMNP), cnt(MOD.NCORDS))) damaged_record(UNIT_GRIDS);
  UCLOSE(UNIT_GRIDS);
}

// id receives six 32-bit numbers per grid, hence 4 * n bytes.
void load_equation_numbers(int32_t* id) {
  const int64_t n = 6 * cnt(MOD.NUMNP);
  opnold(UNIT_GRDEQN);
  RecIn r;
  next_record(UNIT_GRDEQN, r, 4 * n);
  r.I(id, n);
  UCLOSE(UNIT_GRDEQN);
}

void load_element_table(int32_t* ielem) {
  if (!read_element_table(ielem, cnt(MOD.NTOT))) damaged_record(UNIT_ELTAB);
}

void load_set_table(int32_t* setid, int32_t* member, int ld, int32_t* fbid, int32_t* fbcid, int32_t* fbelem, int32_t* fbnode,
            int ldfb) {
  // A null fbid means the caller does not want the free-body table, so its count becomes zero.
  // When neither table has entries the unit is not opened.
  const int64_t ns = cnt(MOD.NSET), nf = fbid ? cnt(MOD.NFBODY) : 0;
  if (ns == 0 && nf == 0) return;
  opnold(UNIT_SETS);
  if (!read_set_table(UNIT_SETS, setid, member, ld, ns, cnt(MOD.MAXSET), fbid, fbcid, fbelem, fbnode, ldfb, nf, cnt(MOD.MAXFB)))
    damaged_record(UNIT_SETS);
  UCLOSE(UNIT_SETS);
}

void load_displacements(int32_t* lcid, double* u, int64_t ldu) {
  if (!read_load_case_file(UNIT_LOADS, lcid, u, ldu, static_cast<int32_t>(cnt(MOD.NEQ)), static_cast<int32_t>(cnt(MOD.LCASES)))) damaged_record(UNIT_LOADS);
}

void load_applied_loads(double* g, double* a) {
  // The phase unit must already be open. It is rewound here, so the loads are read from its start
  // wherever an earlier reader stopped, and it stays open afterwards.
  UREWIND(UNIT_PHASE);
  if (!read_static_loads(UNIT_PHASE, g, a, static_cast<int32_t>(cnt(MOD.NUMNP)), static_cast<int32_t>(cnt(MOD.LCASES)))) damaged_record(UNIT_PHASE);
}

// The equation record comes first because its length n sizes the stiffness record. Map, v1 and s1
// are filled only with withmap, so other callers must not use them.
void read_element_record(int64_t rec, ElmRec& e, bool withmap, const char* module) {
  int n = 0;
  if (!read_dof_record(rec, MAXDOF, n, e.eq, e.dof)) damaged_record(UNIT_DOFS);
  e.n = n;
  const int64_t ndof = 6 * cnt(MOD.NUMNP);
  for (int i = 0; i < n; ++i) {
    // The sign of an equation number is dropped before it is checked and used as an index. Zero
    // passes the check and means that the degree of freedom has no displacement to multiply.
    e.eq[i] = std::abs(e.eq[i]);
    if (e.eq[i] > MOD.NEQ || e.dof[i] > ndof) EXSTOP(module);
  }
  if (!read_stiffness_record(rec, n, e.kp, withmap ? e.map : nullptr, withmap ? e.v1 : nullptr, withmap ? &e.s1 : nullptr))
    damaged_record(UNIT_STIFF);
  // The packed triangle becomes a full square with columns MAXDOF apart, the layout that
  // add_element_forces steps through.
  unpack_symmetric(e.kp, n, e.k, MAXDOF);
  if (withmap)
    for (int i = 0; i < n; ++i)
      if (e.map[2 * i] < 1 || e.map[2 * i] > MOD.NUMNP || e.map[2 * i + 1] < 1 || e.map[2 * i + 1] > 6) EXSTOP(module);
}

bool has_no_grid_forces(int type) { return type == 8 || type == 12 || type == 13 || type == 14; }

// Adds sgn * K * u of one element to g for each load case, working column by column. g is not
// cleared here, so several elements can be summed into it. It needs the record as
// read_element_record leaves it, with k unpacked and eq not negative.
void add_element_forces(const ElmRec& e, const double* u, int64_t ldu, double* g, int64_t ldg, int lcases, double sgn) {
  for (int l = 0; l < lcases; ++l) {
    const double* ul = u + static_cast<int64_t>(l) * ldu;
    double* gl = g + static_cast<int64_t>(l) * ldg;
    for (int j = 0; j < e.n; ++j) {
      if (e.eq[j] <= 0) continue;
      const double uj = ul[e.eq[j] - 1];
      const double* kc = e.k + MAXDOF * j;
      for (int i = 0; i < e.n; ++i)
        if (e.dof[i] > 0) gl[e.dof[i] - 1] += sgn * kc[i] * uj;
    }
  }
}

// g counts grids from zero. A zero cd entry means that no rotation is needed; otherwise the same 3
// by 3 matrix is applied separately to the three translations and the three rotations.
void to_basic(const int32_t* cd, const double* t, int64_t g, const double* v, double* out) {
  if (cd[g] == 0) {
    COPYR(v, out, 6);
    return;
  }
  MATVEC(t + 9 * g, v, out, 3, 3);
  MATVEC(t + 9 * g, v + 3, out + 3, 3, 3);
}

// Each component's tolerance is 0.0001 of its largest absolute value over the grids, so a peak of
// 2000 gives 0.2. A component that is zero at all grids takes the largest tolerance of the others,
// or 1 when everything is zero. A nonzero critical level from the request replaces either. The
// result tells whether any value was nonzero.
bool NRTOLC(const double* r, double* t, int k) {
  const int64_t numnp = MOD.NUMNP > 0 ? MOD.NUMNP : 0;
  double m = 0.0;
  for (int c = 0; c < 6; ++c) t[c] = 0.0;
  for (int64_t i = 0; i < numnp; ++i)
    for (int c = 0; c < 6; ++c) {
      const double v = 0.0001 * std::fabs(r[6 * i + c]);
      if (v > t[c]) t[c] = v;
      if (v > m) m = v;
    }
  const bool any = m != 0.0;
  if (!any) m = 1.0;
  for (int c = 0; c < 6; ++c) {
    if (t[c] == 0.0) t[c] = m;
    const double lv = REQ.CRITLV(c < 3 ? 1 : 2, k);
    if (lv != 0.0) t[c] = lv;
  }
  return any;
}

void value_tolerances(const double* g, int64_t ldg, double* tol, int k) {
  for (int l = 0; l < MOD.LCASES; ++l) NRTOLC(g + static_cast<int64_t>(l) * ldg, tol + 6 * l, k);
}

// The range is half open, k0 up to but not including k1, and a value equal to its tolerance does
// not count.
bool exceeds_tolerance(const double* v, const double* tol, int k0, int k1) {
  for (int k = k0; k < k1; ++k)
    if (std::fabs(v[k]) > tol[k]) return true;
  return false;
}

void uf_dataset_head(int dataset, const std::string& title, int anal, int kind, std::initializer_list<int32_t> ints,
            double value) {
  uf_dataset_head(dataset, title, anal, kind, ints, {value});
}

// Writes only the head of the dataset; the data records and the closing are left to the caller.
// The title and four NONE lines form five text lines ahead of the numbers.
void uf_dataset_head(int dataset, const std::string& title, int anal, int kind, std::initializer_list<int32_t> ints,
            std::initializer_list<double> values) {
  uf_begin(dataset);
  TXTWR(UNIT_UF, title);
  for (int k = 0; k < 4; ++k) TXTWR(UNIT_UF, "NONE");
  TXTWR(UNIT_UF, cat(fI(1, 10), fI(anal, 10), fI(3, 10), fI(kind, 10), fI(2, 10), fI(6, 10)));
  std::string l;
  for (int32_t v : ints) l += fI(v, 10);
  TXTWR(UNIT_UF, l);
  l.clear();
  for (double v : values) l += fPE(v, 13, 5);
  TXTWR(UNIT_UF, l);
}

// The callback runs once per grid for each of the eight vectors, so it must give the same six
// values every time it is asked for a grid.
void femap_displacements(int32_t set, int64_t numnp, const int32_t* gid, const std::function<void(int64_t, double*)>& values) {
  static const char* const titles[8] = {"Total Translation", "T1 Translation", "T2 Translation", "T3 Translation",
                                        "Total Rotation",    "R1 Rotation",    "R2 Rotation",    "R3 Rotation"};
  static const int comps[8][3] = {{2, 3, 4}, {2, 0, 0}, {0, 3, 0}, {0, 0, 4},
                                  {6, 7, 8}, {6, 0, 0}, {0, 7, 0}, {0, 0, 8}};
  double v[6];
  TXTWR(UNIT_FEMAP, "   -1");
  TXTWR(UNIT_FEMAP, fI(451, 6));
  for (int iv = 1; iv <= 8; ++iv) {
    TXTWR(UNIT_FEMAP, cat(fI(set, 6), " ", fI(iv, 6), " ", fI(1, 6)));
    TXTWR(UNIT_FEMAP, pad(titles[iv - 1], 17));
    TXTWR(UNIT_FEMAP, cat(" ", fPE(1.0, 12, 5), " ", fPE(0.0, 12, 5), " ", fPE(0.0, 12, 5)));
    std::string l;
    // Three component numbers are padded with zeros to ten entries. A total names the three
    // vectors it is built from, and a single component names itself.
    for (int j = 0; j < 10; ++j) l += fI(j < 3 ? comps[iv - 1][j] : 0, 2);
    TXTWR(UNIT_FEMAP, l);
    l.clear();
    for (int j = 0; j < 10; ++j) l += fI(0, 2);
    TXTWR(UNIT_FEMAP, l);
    TXTWR(UNIT_FEMAP, cat(fI(0, 2), fI(0, 2), fI(1, 2), fI(7, 2)));
    TXTWR(UNIT_FEMAP, cat(fI(0, 2), fI(1, 2), fI(1, 2)));
    for (int64_t g = 0; g < numnp; ++g) {
      values(g, v);
      // Vectors 1 and 5 are the resultants. The others skip them in the index: vector 2 takes
      // v[0], and vector 6 takes v[6 - 3] = v[3].
      double x;
      if (iv == 1)
        x = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
      else if (iv == 5)
        x = std::sqrt(v[3] * v[3] + v[4] * v[4] + v[5] * v[5]);
      else
        x = v[iv < 5 ? iv - 2 : iv - 3];
      TXTWR(UNIT_FEMAP, cat(fI(gid[g], 8), " ", fPE(x, 12, 5)));
    }
    TXTWR(UNIT_FEMAP, cat(fI(-1, 8), " ", fPE(0.0, 12, 5)));
  }
  TXTWR(UNIT_FEMAP, "   -1");
}

void NRTab::start() const {
  int line = 0;
  PAGEHD(0, line);
  for (const auto& l : first) LSTLIN(l);
}

// Counts one printed line. It returns true when that brought up the continuation heading, so the
// caller can repeat whatever belongs at the top of a page.
bool NRTab::count() const {
  int line = 0;
  PAGEHD(1, line);
  if (line != 0) return false;
  for (const auto& l : cont) LSTLIN(l);
  return true;
}

std::string value_text(double v, bool expo, int w) { return expo ? fPE(v, w, 4) : fF(v, w, 2); }

// A negative first selects by set: -12 asks whether id belongs to set 12, and last is ignored.
// Otherwise both ends of the range are included.
bool request_selects(const int32_t* setid, const int32_t* member, int ld, int32_t first, int32_t last, int32_t id) {
  if (first < 0) return INSET(setid, member, ld, -first, id) != 0;
  return first <= id && id <= last;
}

// For the list 5, -10, 20 the labels 5 and 10 to 20 match. The negation is done in 64 bits, so
// even the smallest 32-bit entry can be negated.
bool in_label_list(const int32_t* list, int len, int32_t id) {
  for (int j = 0; j < len; ++j) {
    const int32_t v = list[j];
    if (v == id) return true;
    // A range -a, b; without its upper entry it matches nothing.
    if (v < 0 && j + 1 < len && list[j + 1] != 0 && -static_cast<int64_t>(v) <= id && id <= std::llabs(list[j + 1]))
      return true;
  }
  return false;
}

// The critical level sets the number of decimals: 12.3456 with a level of 0.05 becomes 12.35.
// Levels below the last bound leave the value alone, and so do values above 1.0E8, which keeps the
// text within its 15 columns.
double rounded_for_post(double v, double c) {
  if (std::fabs(v) > 1.0E8) return v;
  // Widened to double, 0.1f lies slightly above 0.1, so a double level of exactly 0.1 takes two
  // decimals. Changing the bounds to double would alter such output.
  int d;
  // The bounds are single-precision constants.
  if (c >= static_cast<double>(1.0f))
    d = 0;
  else if (c >= static_cast<double>(0.1f))
    d = 1;
  else if (c >= static_cast<double>(0.01f))
    d = 2;
  else if (c >= static_cast<double>(0.001f))
    d = 3;
  else
    return v;
  return std::strtod(fF(v, 15, d).c_str(), nullptr);
}

// An existing file of that name is deleted because the unit is opened as new. The unit stays open
// for patran_grid until patran_end closes it.
void patran_begin(const std::string& name, const std::string& title) {
  if (FEXIST(name)) FDELETE(name);
  UOPENX(UNIT_PATRAN, name, UKind::TXT, UStat::NEW);
  TXTWR(UNIT_PATRAN, "25       0       0       1");
  TXTWR(UNIT_PATRAN, title);
  TXTWR(UNIT_PATRAN, "26       0       0       1");
  TXTWR(UNIT_PATRAN, pad(CTL.TITLE, 60));
}

void patran_grid(int32_t label, int32_t set, const double* v6) {
  // Three data cards follow the header: the flags, then five values and one.
  TXTWR(UNIT_PATRAN, cat(fI(7, 2), fI(label, 8), fI(set, 8), fI(3, 8)));
  TXTWR(UNIT_PATRAN, cat(fI(0, 8), "111111"));
  std::string l;
  for (int k = 0; k < 5; ++k) l += fE(v6[k], 16, 9);
  TXTWR(UNIT_PATRAN, l);
  TXTWR(UNIT_PATRAN, fE(v6[5], 16, 9));
}

void patran_end() {
  TXTWR(UNIT_PATRAN, "99       0       0       1");
  UCLOSE(UNIT_PATRAN);
}

void femap_load_set_begin(int32_t setid, const std::string& title) {
  const std::string z = fF(0.0, 6, 0);
  TXTWR(UNIT_FEMAP, "   -1");
  TXTWR(UNIT_FEMAP, fI(407, 6));
  TXTWR(UNIT_FEMAP, fI(setid, 8));
  TXTWR(UNIT_FEMAP, title);
  TXTWR(UNIT_FEMAP, cat(fI(0, 6), " ", z, " ", fI(0, 6), " ", fI(0, 6), " ", fI(0, 6)));
  for (int k = 0; k < 4; ++k) TXTWR(UNIT_FEMAP, cat(z, " ", z, " ", z));
}

void femap_load_set_grid(int32_t label, int kind, const double* v6) {
  const std::string z = fF(0.0, 6, 0);
  TXTWR(UNIT_FEMAP, cat(fI(label, 8), " ", fI(1, 2), " ", fI(kind, 2), " ", fI(1, 2), " ", fI(0, 2)));
  TXTWR(UNIT_FEMAP, cat(z, " ", z));
  for (int k = 0; k < 6; ++k) TXTWR(UNIT_FEMAP, cat(fI(1, 2), " ", fPE(v6[k], 12, 5)));
}

// b is meaningful only when the result is true. The stored values are tested against the
// tolerances first, before the sign and the rotation to basic axes are applied.
bool NRCase::take(int64_t i, double* b) const {
  const double* gi = g + 6 * i;
  if (!exceeds_tolerance(gi, tol, 0, 6)) return false;
  const double v[6] = {sgn * gi[0], sgn * gi[1], sgn * gi[2], sgn * gi[3], sgn * gi[4], sgn * gi[5]};
  to_basic(cd, t, i, v, b);
  bool hit = false;
  for (int k = 0; k < 6; ++k) {
    const double c = REQ.CRITLV(k < 3 ? 1 : 2, reqk);
    b[k] = rounded_for_post(b[k], c);
    // The comparison uses the rounded value, so with a level of 1 a force of 0.6 becomes 1 and is
    // kept. One component reaching its level is enough for the grid, and all six are then written.
    hit = hit || std::fabs(b[k]) >= c;
  }
  return hit;
}

void patran_case(const NRCase& c, int32_t set) {
  const int64_t numnp = cnt(MOD.NUMNP);
  for (int64_t i = 0; i < numnp; ++i) {
    double b[6];
    if (c.take(i, b)) patran_grid(c.gid[i], set, b);
  }
}

// Begin and end are written even if no grid passes, so the load set then exists but is empty.
void femap_case(const NRCase& c, int32_t setid, const std::string& title, int kind) {
  femap_load_set_begin(setid, title);
  const int64_t numnp = cnt(MOD.NUMNP);
  for (int64_t i = 0; i < numnp; ++i) {
    double b[6];
    if (c.take(i, b)) femap_load_set_grid(c.gid[i], kind, b);
  }
  femap_load_set_end();
}

// Closes what femap_load_set_begin opened; the final -1 line pairs with the one written there.
void femap_load_set_end() {
  TXTWR(UNIT_FEMAP, "-1 -1 -1 -1 -1");
  const std::string z = fF(0.0, 2, 0);
  for (int k = 0; k < 2; ++k) TXTWR(UNIT_FEMAP, cat("-1 -1 -1 ", z, " ", z));
  TXTWR(UNIT_FEMAP, "   -1");
}

}  // namespace zek
