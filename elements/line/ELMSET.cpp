/*
 * Carries an element generator through its group: MOD and CTL set up an ElGen, cards and
 * element-table rows are matched against it, and each element leaves with record numbers and a set
 * of written records. ROW and LAST are the running state; find_first_row sets them and
 * number_records advances them, so the table must be read first and the search must precede the
 * numbering. The numbers reach disk only through write_group_element_table. A failed read or a
 * disagreement between cards and table ends in EXSTOP.
 */
#include "elements/line/ELMSET.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "common/CONTROL.h"
#include "common/EDGEREC.h"
#include "common/EDIT.h"
#include "common/ELMREC.h"
#include "common/GETCRD.h"
#include "common/GRDREC.h"
#include "common/LISTING.h"
#include "common/LOCATE.h"
#include "common/MODEL.h"
#include "common/OPNFIL.h"
#include "common/PROPREC.h"
#include "common/REQUEST.h"
#include "common/STOP.h"
#include "common/UFILE.h"
#include "common/UNITS.h"

namespace zek {

void begin_group(ElGen& g, int type, std::string_view name, std::string_view module, int32_t* ielem) {
  g = ElGen{};
  g.TYPE = type;
  g.NAME = std::string(name);
  g.MODULE = std::string(module);
  g.IELEM = ielem;
  g.NTOT = MOD.NTOT;
  const int k = MOD.KGRP;
  // KGRP is checked before it indexes EGRP. GROUP below points into MOD itself, so later changes
  // to that row show through g.
  if (k < 1 || k > 20) EXSTOP(g.MODULE);
  g.NPROP = std::max<int32_t>(MOD.EGRP[k][2], 0);
  g.NEL = std::max<int32_t>(MOD.EGRP[k][3], 0);
  g.GROUP = MOD.EGRP[k];
}

void element_header_page(const ElGen& g, std::string_view title, bool props) {
  int line = 0;
  PAGEHD(0, line);
  listing_title(18, title);
  LSTLIN(cat(fX(18), "Number of elements                =", fI(g.NEL, 8)));
  if (!props) return;
  LSTLIN("");
  LSTLIN(cat(fX(18), "Number of property cards          =", fI(g.NPROP, 8)));
}

void property_tables_heading(std::string_view title) {
  int line = 0;
  PAGEHD(0, line);
  LSTLIN(cat(fX(18), title));
  LSTLIN(cat(fX(18), std::string(title.size(), '-')));
}

void property_card_head(int64_t n, std::string_view tables, std::string_view title, int32_t pid) {
  // Cards 5, 9, 13 start a new page: n = 5 gives 4 % 4 == 0. Card 1 is left out because
  // for_each_property_card has already printed its heading.
  if (n > 1 && (n - 1) % 4 == 0) property_tables_heading(tables);
  LSTLIN("");
  LSTLIN("");
  LSTLIN("");
  LSTLIN(cat(fX(18), title, fI(pid, 8)));
  LSTLIN(cat(fX(18), std::string(title.size() + 8, '-')));
  LSTLIN("");
}

void element_table_heading(int indent, std::string_view title, std::string_view columns) {
  int line = 0;
  PAGEHD(0, line);
  listing_title(indent, title);
  LSTLIN(columns);
  LSTLIN("");
}

void for_each_property_card(const ElGen& g, int code, std::string_view title,
                            const std::function<void(int64_t p, bool echo, bool uf)>& each) {
  if (g.NPROP <= 0) return;
  const bool echo = REQ.ECHO[7] == 1;
  const bool uf = uf_requested();
  if (echo) property_tables_heading(title);
  if (uf) uf_begin(731);
  for (int64_t p = 1; p <= g.NPROP; ++p) {
    read_element_card(g, code);
    each(p, echo, uf);
  }
  if (uf) uf_end();
}

void read_element_grids(const ElGen& g, int32_t* gid, double* x, double* y, double* z, int32_t* cd, double* t) {
  UOPENX(UNIT_GRIDS, scratch_name(UNIT_GRIDS), UKind::SEQ, UStat::OLD);
  const bool ok = read_grid_record(UNIT_GRIDS, GrdRec{gid, x, y, z, cd, t, nullptr, nullptr, nullptr, nullptr}, MOD.NUMNP, MOD.NCORDS);
  UCLOSE(UNIT_GRIDS);
  if (!ok) EXSTOP(g.MODULE);
}

void read_material_table(const ElGen& g, double* mat) {
  PropArrays a;
  a.MATREC = mat;
  if (!read_properties(property_counts(), a)) EXSTOP(g.MODULE);
}

void read_group_element_table(ElGen& g) {
  if (!read_element_table(g.IELEM, g.NTOT)) EXSTOP(g.MODULE);
}

void write_group_element_table(const ElGen& g) { write_element_table(g.IELEM, g.NTOT); }

void read_element_card(const ElGen& g, int code) {
  int key = 0, last = 0;
  GETCRD(0, key, last);
  if (key != code) EXSTOP(g.MODULE);
}

int64_t find_column(const double* tab, int words, int64_t n, int64_t id, bool sorted) {
  auto word1 = [&](int64_t c) -> int64_t { return field_integer(tab[(c - 1) * words]); };
  if (sorted) {
    // The search covers 1..n+1, where n+1 means no such column. With word 1 = 3, 5, 5, 9 and id 5,
    // mid runs 3, 2, 1 and leaves lo = 2, the first of the equal pair; stopping at the first hit
    // would give 3.
    int64_t lo = 1, hi = n + 1;  // first column whose word 1 is >= id
    while (lo < hi) {
      const int64_t mid = lo + (hi - lo) / 2;
      if (word1(mid) < id)
        lo = mid + 1;
      else
        hi = mid;
    }
    return lo <= n && word1(lo) == id ? lo : 0;
  }
  for (int64_t c = 1; c <= n; ++c)
    if (word1(c) == id) return c;
  return 0;
}

bool columns_ascend(const double* tab, int words, int64_t n) {
  // Equal neighbours count as ascending, since the bisection in find_column copes with duplicates;
  // tables of zero or one column pass.
  for (int64_t c = 2; c <= n; ++c)
    if (field_integer(tab[(c - 1) * words]) < field_integer(tab[(c - 2) * words])) return false;
  return true;
}

int64_t grid_index(const int32_t* gid, int64_t numnp, int32_t label) {
  int id = label, found = 0;
  locate_sorted(gid, id, static_cast<int>(numnp), found);
  return found ? id : 0;
}

// The inner max keeps the upper bound at 1 or more, as std::clamp needs its bounds in order; with
// no grids the result is still 1.
int32_t grid_stand_in(int64_t k, int64_t numnp) { return static_cast<int32_t>(std::clamp<int64_t>(k, 1, std::max<int64_t>(numnp, 1))); }

void find_first_row(ElGen& g) {
  g.ROW = 0;
  g.LAST = 0;
  g.E = 0;
  g.NERR = 0;
  if (g.NEL <= 0) return;
  // For types 1, 1, 1, 2, 2, 9, 9, 9 and TYPE 9 with three cards, r stops at 6 and 6 + 3 - 1 = 8
  // fits NTOT. Without a matching row r ends at NTOT + 1, and the size test then stops the run.
  int64_t r = 1;
  while (r <= g.NTOT && element_word(g.IELEM, r, IE_TYPE) != g.TYPE) ++r;
  // The card file and the element table must agree on the type's elements.
  if (r + g.NEL - 1 > g.NTOT) EXSTOP(g.MODULE);
  for (int64_t k = r; k < r + g.NEL; ++k)
    if (element_word(g.IELEM, k, IE_TYPE) != g.TYPE) EXSTOP(g.MODULE);
  // The rows before are numbered; the largest is the last record used
  // (the last row's own word 6 when every generator before has run).
  int64_t last = 0;
  for (int64_t k = 1; k < r; ++k) last = std::max<int64_t>(last, element_word(g.IELEM, k, IE_REC2));
  g.ROW = r - 1;
  g.LAST = last;
}

void next_element(ElGen& g, int code) {
  ++g.E;
  // NERR still belongs to the previous element here and picks the progress form, so it is cleared
  // only afterwards.
  if (MOD.IPROG == 1) progress_line(g.NERR > 0 ? ' ' : '+', g.NAME, g.E, g.NEL);
  g.NERR = 0;
  read_element_card(g, code);
}

void element_error(ElGen& g, std::string_view text) {
  ++g.NERR;
  input_error({text});
}

void element_list_row(std::string_view row, std::span<const std::string> cont) {
  if (count_page_line() == 0)
    for (const std::string& l : cont) LSTLIN(l);
  LSTLIN(row);
}

int64_t number_records(ElGen& g, int64_t count) {
  ++g.ROW;
  // Tested before the table is touched, because record numbers are stored as 32-bit words. A count
  // of 0 after LAST = 6 stores 7 and 6, and the next element also starts at 7.
  if (g.ROW < 1 || g.ROW > g.NTOT || count < 0 || g.LAST + count > std::numeric_limits<int32_t>::max())
    EXSTOP(g.MODULE);
  const int64_t first = g.LAST + 1;
  g.LAST += count;
  element_word(g.IELEM, g.ROW, IE_REC1) = static_cast<int32_t>(first);
  element_word(g.IELEM, g.ROW, IE_REC2) = static_cast<int32_t>(g.LAST);
  return first;
}

int element_dof_lists(int ngrid, const int32_t* grid, int d, int32_t* list1, int32_t* list2, int32_t* dofmap) {
  // k runs across both loops, so the component varies fastest: with d = 6 the second grid begins
  // at entry 6.
  int k = 0;
  for (int i = 0; i < ngrid; ++i) {
    for (int c = 1; c <= d; ++c, ++k) {
      list1[k] = c;
      list2[k] = grid[i];
      dofmap[2 * k] = grid[i];
      dofmap[2 * k + 1] = c;
    }
  }
  return k;
}

ElSol record_kinds() {
  const int s = CTL.SOL;
  ElSol f;
  // With SOL 0 only MASS can be set, and then only through NINERT.
  f.STIF = s > 0;
  f.RCVS = s == 1 || s == 3 || s == 5 || s == 7;
  f.RCVD = s == 6 || s == 8 || s == 9;
  f.BUCK = s == 3 || s == 7;
  f.MASS = MOD.NINERT > 0 || s == 2 || s == 5 || s == 6 || s == 8 || s == 9;
  f.DAMP = s == 6 || s == 8 || s == 9;
  return f;
}

void ELMSET(const ElRecs& r) {
  write_dof_record(r.IREC, r.N, r.LIST1, r.LIST2);
  if (r.K) write_stiffness_record(r.IREC, r.N, r.K, r.DOFMAP, r.V1, r.S1, r.V2, r.S2);
  if (r.RCVS) SEQWR(UNIT_RECOVER, *r.RCVS);
  if (r.RCVS2) SEQWR(UNIT_RECOVER, *r.RCVS2);
  if (r.RCVD) SEQWR(UNIT_RECOVER, *r.RCVD);
  if (r.BUCK) SEQWR(UNIT_BUCKLE, *r.BUCK);
  if (r.BUCK2) SEQWR(UNIT_BUCKLE, *r.BUCK2);
  if (r.M) write_mass_record(r.IREC, r.N, r.M, r.DOFMAP);
  if (r.D) write_damping_record(r.IREC, r.N, r.D);
  for (int p = 0; p < r.NPAIR; ++p) write_edge(r.PAIRS[2 * p], r.PAIRS[2 * p + 1]);
}

bool uf_requested() { return CTL.UFOUT[1] == 1 && UISOPEN(UNIT_UF); }

void uf_integers(std::span<const int64_t> v) {
  std::string line;
  for (size_t k = 0; k < v.size(); ++k) {
    line += fI(v[k], 10);
    // A line goes out at every eighth value and at the last: ten integers give lines of 8 and 2,
    // and an empty span gives none.
    if ((k + 1) % 8 == 0 || k + 1 == v.size()) {
      TXTWR(UNIT_UF, line);
      line.clear();
    }
  }
}

void uf_reals(const double* v, int n) {
  std::string line;
  for (int k = 0; k < n; ++k) {
    line += fE(v[k], 13, 5);
    if ((k + 1) % 6 == 0 || k + 1 == n) {
      TXTWR(UNIT_UF, line);
      line.clear();
    }
  }
}

// Moves ROW and LAST on by one record, so call it once per element. The returned set points into
// t's own arrays, and t has to outlive its use in ELMSET.
ElRecs& two_grid_records(ElGen& g, const int32_t* nod, TwoGridRecs& t) {
  element_dof_lists(2, nod, 6, t.list1, t.list2, t.dofmap);
  t.r.IREC = number_records(g);
  t.r.N = 12;
  t.r.LIST1 = t.list1, t.r.LIST2 = t.list2, t.r.DOFMAP = t.dofmap;
  return t.r;
}

}  // namespace zek
