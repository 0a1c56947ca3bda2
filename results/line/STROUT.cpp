/*
 * Collects the stresses of one load case or output step at the grids, averages them and writes
 * nodal and element results in the chosen post-processor form. STROUT in mode 1 clears the tables,
 * indexes the grid labels and opens the files. The element routines then add sums through
 * add_nodal_contribution and composite_index and write rows with ELSROW. Mode 2 averages the nodal
 * rows and writes them before the element rows, because the FEMAP branch reuses the nodal tables
 * for the elements. The label index and the open units carry state between these calls.
 */
#include "results/line/STROUT.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <unordered_map>
#include <vector>

#include "common/CONTROL.h"
#include "common/EDIT.h"
#include "common/EIGRS.h"
#include "common/FEMSET.h"
#include "common/ELMREC.h"
#include "common/LISTING.h"
#include "common/MODEL.h"
#include "common/NEUREC.h"
#include "common/REQUEST.h"
#include "common/STOP.h"
#include "common/UNITS.h"
#include "solve/NODRES.h"
#include "solve/PRINTD.h"

namespace zek {

namespace {

constexpr int UNOD = UNIT_NODPOST, UELS = UNIT_ELSPOST, UFEM = UNIT_FEMAP;

// Entry k - 1 names output column k, so the order must match the offsets used in surface and
// nodal_averages. Columns 4 and 5 have no title, and neither function fills them.
const char* const TITLES[NODCOL] = {
    "Von-Misses  (max)",        "Tsai-Hill  (max)",         "M.S.  (min)",
    "",                         "",                         "Von-Misses  (top)",
    "Max. Principal  (top)",    "Min. Principal  (top)",    "Max. Shear  (top)",
    "Von-Misses  (middle)",     "Max. Principal  (middle)", "Min. Principal  (middle)",
    "Max. Shear  (middle)",     "Von-Misses  (bottom)",     "Max. Principal  (bottom)",
    "Min. Principal  (bottom)", "Max. Shear  (bottom)",     "Max. Principal  (solid)",
    "Med. Principal  (solid)",  "Min. Principal  (solid)",  "Max. Shear  (solid)",
    "Med. Shear  (solid)",      "Min. Shear  (solid)",      "Sig-X  (top)",
    "Sig-Y  (top)",             "Sig-Z  (top)",             "Tau-XY  (top)",
    "Tau-YZ  (top)",            "Tau-ZX  (top)",            "Sig-X  (middle)",
    "Sig-Y  (middle)",          "Sig-Z  (middle)",          "Tau-XY  (middle)",
    "Tau-YZ  (middle)",         "Tau-ZX  (middle)",         "Sig-X  (bottom)",
    "Sig-Y  (bottom)",          "Sig-Z  (bottom)",          "Tau-XY  (bottom)",
    "Tau-YZ  (bottom)",         "Tau-ZX  (bottom)"};

// Grid label -> row of the nodal tables, rebuilt by every mode 1.
std::unordered_map<int32_t, int64_t>& nodidx() {
  // One map serves the whole run: until the next mode 1, lookups still answer for the grids loaded
  // by the last one.
  static std::unordered_map<int32_t, int64_t> m;
  return m;
}

bool stat() { return CTL.SOL != 5; }

// The four header lines of a .NOD or .ELS file on UNIT.
void header(int unit, int32_t id, const std::string& line2, const char* what) {
  TXTWR(unit, cat("ZEK_7.2 : Load case", fI(id, 6)));
  TXTWR(unit, line2);
  TXTWR(unit, pad(CTL.TITLE, 60));
  TXTWR(unit, cat(what, fI(id, 6)));
}

void create(int unit, const std::string& name) {
  if (FEXIST(name)) FDELETE(name);
  UOPENX(unit, name, UKind::TXT, UStat::NEW);
}

// A FEMAP output vector of block 451: its head, one value per entity
// (label, value) and the end line.
template <class Each>
void femvec(int32_t set, int32_t vec, const std::string& title, int kind, int where, Each each) {
  // The caller's function receives a put function and must call it once per entity, between the
  // head and the end line.
  femap_vector_head(set, vec, title, kind, where);
  each([](int32_t label, double v) { femap_vector_value(label, v); });
  femap_vector_end();
}

void blkbeg() { femap_block_begin(); }
void blkend() { femap_block_end(); }

// Principal values, von Mises stress and in-plane extremes of the averaged
// tensor of one surface (base b), into columns c+1..c+4 (and the solid
// columns for the middle surface).  Returns the von Mises stress.
double surface(double* ns, int b, int c, bool middle) {
  const double* s = ns + b;  // s[0..5] = NODSUM(b+1..b+6)
  // Reorders the six components into the packed lower triangle, row by row, that EIGRS reads: Sx,
  // Txy, Sy, Tzx, Tyz, Sz.
  double a[6] = {s[0], s[3], s[1], s[5], s[4], s[2]};
  double d[3], z[9], wk[9];
  int ier = 0;
  EIGRS(a, 3, 0, d, z, 3, wk, ier);
  if (ier != 0) {
    CONLIN(cat(" WARNING : Eigvalues determination error IER =", fI(ier, 4)));
    CONLIN("");
  }
  // EIGRS returns the eigenvalues in ascending order, so the last one is the largest principal
  // value.
  const double p1 = d[2], p2 = d[1], p3 = d[0];
  // These are half differences, so the factor under the root is 2 and not 1/2. Principal values
  // 100, 0 and -30 give 15, 65 and 50, and a von Mises stress of sqrt(2 * 6950) = 117.9.
  const double ta = (p2 - p3) / 2, tb = (p1 - p3) / 2, tc = (p1 - p2) / 2;
  const double vm = std::sqrt(2.0 * (ta * ta + tb * tb + tc * tc));
  // The in-plane pair: the two principal values besides the one of smallest
  // magnitude (the first of equal magnitudes is set aside).
  const double p[3] = {p1, p2, p3};
  // The comparison must stay strict: for 30, 30, -30 it leaves 30 and -30 with a shear of 30,
  // while "<=" would leave 30 and 30 with no shear.
  int off = 0;
  for (int k = 1; k < 3; ++k)
    if (std::abs(p[k]) < std::abs(p[off])) off = k;
  double q[2];
  for (int k = 0, m = 0; k < 3; ++k)
    if (k != off) q[m++] = p[k];
  const double pmax = std::max(q[0], q[1]), pmin = std::min(q[0], q[1]);
  // Offset c counts from zero, so c = 5 fills columns 6 to 9.
  ns[c] = vm;
  ns[c + 1] = pmax;
  ns[c + 2] = pmin;
  ns[c + 3] = (pmax - pmin) / 2;
  if (middle) {
    const double v[6] = {p1, p2, p3, ta, tb, tc};
    std::copy(v, v + 6, ns + 17);
  }
  return vm;
}

}  // namespace

// Replaces the sums in place, so it must run once per row and after the last contribution; a
// second call would divide again.
void nodal_averages(int32_t* NODCNT, double* NODSUM, int64_t row) {
  int32_t* nc = &count_word(NODCNT, row, 1);
  double* ns = &sum_word(NODSUM, row, 1);
  if (nc[1] > 0) {
    ns[1] /= nc[1];
    ns[2] /= nc[1];
  } else {
    // A grid without composites gets index 0 and a margin equal to the cap applied below.
    ns[1] = 0.0;
    ns[2] = 5.0;
  }
  // This must precede the calls of surface, which read the averaged tensors. One count divides all
  // 18 words, and a grid without contributions gets zeros instead of a division by zero.
  for (int k = 23; k < 41; ++k) ns[k] = nc[2] > 0 ? ns[k] / nc[2] : 0.0;
  // The cap acts on the average, not on each contribution: margins 2 and 9 average to 5.5 and are
  // stored as 5.
  ns[2] = std::min(ns[2], 5.0);
  double top = 0.0;
  top = std::max(top, surface(ns, 23, 5, false));
  top = std::max(top, surface(ns, 29, 9, true));
  top = std::max(top, surface(ns, 35, 13, false));
  ns[0] = top;
}

namespace {

// A .NOD record: label and five values on the first line, five on each
// continuation line (the PATRAN nodal results layout).
void nodrec(int32_t label, const double* v, int nv) {
  std::string l = fI(label, 8);
  for (int k = 0; k < nv; ++k) {
    // Seven values make a line with the label and five values, then a line of two without a label.
    if (k > 0 && k % 5 == 0) {
      TXTWR(UNOD, l);
      l.clear();
    }
    l += fE(v[k], 13, 7);
  }
  TXTWR(UNOD, l);
}

// The element rows of the .ELS file read back (its header passed over):
// identification number and NV values each.
struct ElsRow {
  int32_t eid;
  std::vector<double> v;
};
// nv must equal the count given to ELSROW, since it alone tells how many value lines follow an
// identification line: 8 values make lines of six and two. Values missing from a short line stay
// 0, while a missing line goes to damaged_record.
std::vector<ElsRow> elsread(int nv) {
  UREWIND(UELS);
  std::string l;
  for (int k = 0; k < 4; ++k) TXTRD(UELS, l);
  std::vector<ElsRow> rows;
  while (TXTRD(UELS, l)) {
    if (rtrim(l).empty()) continue;
    ElsRow r{std::atoi(l.substr(0, std::min<size_t>(8, l.size())).c_str()), std::vector<double>(nv, 0.0)};
    for (int k = 0; k < nv;) {
      if (!TXTRD(UELS, l)) damaged_record(UELS);
      for (int j = 0; j < 6 && k < nv; ++j, ++k)
        if (l.size() > static_cast<size_t>(13 * j)) r.v[k] = std::strtod(l.substr(13 * j, 13).c_str(), nullptr);
    }
    rows.push_back(std::move(r));
  }
  return rows;
}

}  // namespace

std::string nodal_title(int k) { return pad(k >= 1 && k <= NODCOL ? TITLES[k - 1] : "", 25); }

// Rows start at 1, so 0 is free to mean "not found". Callers must test for it, because row 0 would
// address words before the table.
int64_t nodal_row(int32_t label) {
  auto it = nodidx().find(label);
  return it == nodidx().end() ? 0 : it->second;
}

int64_t nodalRowOrStop(int32_t label) {
  const int64_t row = nodal_row(label);
  if (row > 0) return row;
  ERRLIN(cat("_ERROR : Unkonown node : ", fI(label, 8)));
  ENDRUN(true);
}

void add_nodal_contribution(int32_t* nc, double* ns, int64_t row, const double* top, const double* middle, const double* bottom) {
  // The count rises once however many surfaces are given, and it later divides the sums of all
  // three.
  count_word(nc, row, 3) += 1;
  const double* S[3] = {top, middle, bottom};
  for (int f = 0; f < 3; ++f) {
    if (!S[f]) continue;
    // The surfaces start at words 24, 30 and 36.
    double* s = &sum_word(ns, row, 24 + 6 * f);
    for (int k = 0; k < 6; ++k) s[k] += S[f][k];
  }
}

void composite_index(int32_t* nc, double* ns, int64_t row, double tsai, double margin) {
  // Composites have their own count, so a plain element at the same grid does not dilute the mean
  // index or margin.
  count_word(nc, row, 2) += 1;
  sum_word(ns, row, 2) += tsai;
  sum_word(ns, row, 3) += margin;
}

void ELSROW(int32_t eid, int shape, const double* V, int NV) {
  TXTWR(UELS, cat(fI(eid, 8), fI(shape, 8)));
  std::string l;
  for (int k = 0; k < NV; ++k) {
    l += fE(V[k], 13, 7);
    // A line ends after six values or after the last, so 24 values make four full lines and no
    // empty fifth. The reader elsread depends on this layout.
    if (k % 6 == 5 || k == NV - 1) {
      TXTWR(UELS, l);
      l.clear();
    }
  }
}

void STROUT(const int32_t* IELEM, int32_t* NODCNT, double* NODSUM, int32_t NCASE, int32_t ID, double TIME,
            int MODE) {
  const int64_t np = std::max(MOD.NUMNP, 0), nt = std::max(MOD.NTOT, 0);
  // Requests are held within the 41 nodal and 24 element columns, and 0 switches that output off.
  const int nvn = std::clamp(REQ.POSTOUT[7], 0, NODCOL), nve = std::clamp(REQ.POSTOUT[8], 0, ELSCOL);
  if (MODE == 1) {
    std::fill(NODCNT, NODCNT + NCWDS * np, 0);
    std::fill(NODSUM, NODSUM + NSWDS * np, 0.0);
    std::vector<int32_t> gid(np + 1);
    GrdRec g{};
    g.gid = gid.data();
    load_grid_record(g);
    auto& idx = nodidx();
    idx.clear();
    idx.reserve(np);
    for (int64_t i = 1; i <= np; ++i) {
      count_word(NODCNT, i, 1) = gid[i - 1];
      idx.emplace(gid[i - 1], i);  // the first row of a label
    }
    if (CTL.POSTFMT == 1 && nvn > 0) {
      create(UNOD, patran_file_name("ZEK_SUB", ID, ".NOD"));
      header(UNOD, ID, cat(fI(np, 9), fI(0, 9), fE(0.0, 15, 6), fI(0, 9), fI(nvn, 9)), "Nodal stresses, load case");
    }
    // Unlike the .NOD file, this one is made for every post format, because the FEMAP and neutral
    // forms are built by reading it back in mode 2.
    if (nve > 0) {
      create(UELS, patran_file_name("ZEK_SUB", ID, ".ELS"));
      header(UELS, ID, fI(nve, 5), "Element stresses, load case");
    }
    return;
  }
  if (MODE != 2) return;

  if (nvn > 0) {
    for (int64_t i = 1; i <= np; ++i) {
      nodal_averages(NODCNT, NODSUM, i);
      if (CTL.POSTFMT == 1) nodrec(count_word(NODCNT, i, 1), &sum_word(NODSUM, i, 1), nvn);
    }
    if (CTL.POSTFMT == 1) UCLOSE(UNOD);
    if (CTL.POSTFMT == 2) {
      blkbeg();
      // FEMAP output runs column by column over all grids, so every row has to be averaged before
      // this loop.
      for (int k = 1; k <= nvn; ++k)
        femvec(NCASE, 1000 + k, nodal_title(k), 4, 7, [&](auto put) {
          for (int64_t i = 1; i <= np; ++i) put(count_word(NODCNT, i, 1), sum_word(NODSUM, i, k));
        });
      blkend();
    }
    if (CTL.POSTFMT == 3)
      for (int64_t i = 1; i <= np; ++i) {
        // Static runs label the record with the case identifier and time 0, SOL 5 with the output
        // step and its time.
        const int32_t head[6] = {80000, stat() ? 100 : 400, stat() ? ID : NCASE, count_word(NODCNT, i, 1), 0, 0};
        NEUREC(head, stat() ? 0.0 : TIME, &sum_word(NODSUM, i, 1), nvn);
      }
  }

  if (nve > 0) {
    if (CTL.POSTFMT == 2) {
      const std::vector<ElsRow> rows = elsread(nve);
      UCLOSE(UELS, true);
      // The element rows are about to borrow the nodal tables, which have max(NUMNP, NTOT) rows;
      // more would overrun them.
      if (static_cast<int64_t>(rows.size()) > std::max(np, nt)) EXSTOP("STROUT");
      const int64_t m = static_cast<int64_t>(rows.size());
      // From here on the grid results are overwritten, so the nodal output must already be
      // finished.
      std::fill(NODCNT, NODCNT + NCWDS * nt, 0);
      std::fill(NODSUM, NODSUM + NSWDS * nt, 0.0);
      for (int64_t r = 1; r <= m; ++r) {
        count_word(NODCNT, r, 1) = rows[r - 1].eid;
        std::copy(rows[r - 1].v.begin(), rows[r - 1].v.end(), &sum_word(NODSUM, r, 1));
      }
      blkbeg();
      for (int k = 1; k <= nve; ++k)
        femvec(NCASE, 10000 + k, cat("ZEK Element Output ", fI(k, 2)), 3, 8, [&](auto put) {
          for (int64_t r = 1; r <= m; ++r) put(count_word(NODCNT, r, 1), sum_word(NODSUM, r, k));
        });
      blkend();
    } else if (CTL.POSTFMT == 3) {
      const std::vector<ElsRow> rows = elsread(nve);
      UCLOSE(UELS, true);
      // Element label -> type code (the first row of a label).
      std::unordered_map<int32_t, int32_t> type;
      type.reserve(nt);
      for (int64_t e = 1; e <= nt; ++e) type.emplace(element_word(IELEM, e, IE_EID), element_word(IELEM, e, IE_TYPE));
      for (const ElsRow& r : rows) {
        auto it = type.find(r.eid);
        // An element row whose label is not in the element table is written with type code 0.
        const int32_t head[6] = {90000, stat() ? 100 : 400, stat() ? ID : NCASE, r.eid,
                                 it == type.end() ? 0 : it->second, 0};
        NEUREC(head, stat() ? 0.0 : TIME, r.v.data(), nve);
      }
    } else {
      UCLOSE(UELS);
    }
  }
}

}  // namespace zek
