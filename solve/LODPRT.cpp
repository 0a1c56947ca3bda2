/*
 * Prints the static loads to the listing and writes them to the universal file. LODPRT drives the
 * element tables, the case reports and the datasets from the work record w, while the
 * concentrated-load table is fed separately, one record at a time. The tables ask PAGEHD for room
 * before a row and repeat their heading when the line count comes back 0. Totals are stored in w
 * before a report reads them. Loads and sums turn to exponent form when FORMAT is positive or a
 * value is too large for the fixed columns.
 */
#include "solve/LODPRT.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "common/CONTROL.h"
#include "common/EDIT.h"
#include "common/GETCRD.h"
#include "common/LISTING.h"
#include "common/MATMUL.h"
#include "common/MODEL.h"
#include "common/UFILE.h"
#include "common/UNITS.h"

namespace zek {

namespace {

// Largest magnitude printed in fixed form. With three decimals -9999999.990 takes 12 characters,
// which just fills the narrowest fixed field used here.
constexpr double BIGFIX = 9999999.99;

bool expo() { return CTL.FORMAT > 0; }

// Heading lines of a table: title and rule, then the column line.
void heading(int indent, const std::string& title, const std::string& columns) {
  listing_title(indent, title);
  LSTLIN(columns);
  LSTLIN("");
}

// Each heading from Lcase on ends in the same column as the field load_table_row prints under it:
// 20, 29, 38, 51, 64 and 77. A width changed in one place must change in the other.
const std::string CLDCOL = cat(fX(6), "Type", fX(5), "Lcase", fX(5), "Node", fX(5), "Dsys", fX(11), "R1", fX(11),
                               "R2", fX(11), "R3");

// Per element, the requested cases three to a line; the label on the
// element's first line and on a line right after a page break.
void eltable(SLDWRK& w, int indent, const std::string& title, const std::string& word, bool (*type)(int),
             const double* tab) {
  std::string cols = cat(fX(7), "Elem", fX(1));
  for (int i = 0; i < 3; ++i) cols += cat(fX(4), "Lcase", fX(8), word);
  int line = 0;
  PAGEHD(0, line);
  heading(indent, title, cols);
  const std::string cont = cat(title, " (continue)");
  for (int64_t row = 1; row <= w.NTOT; ++row) {
    if (!type(w.ielem(row, 2))) continue;
    // The table is stored by columns, NTOT rows for each requested case, so v moves from case to
    // case in steps of NTOT: the third case of this row is v[2 * NTOT].
    const double* v = tab + (row - 1);
    bool any = false;
    // An element gets lines only if some requested case is nonzero; once it does, its zero cases
    // are printed too.
    for (int64_t k = 1; k <= w.NREQ && !any; ++k) any = v[w.NTOT * (k - 1)] != 0.0;
    if (!any) continue;
    for (int64_t k0 = 1; k0 <= w.NREQ; k0 += 3) {
      PAGEHD(1, line);
      const bool brk = line == 0;
      if (brk) heading(indent - 5, cont, cols);
      // Both forms are 12 characters wide, 3 + 8 + 1 and 11 + 1, which keeps the case columns
      // aligned.
      std::string s = k0 == 1 || brk ? cat(fX(3), fI(w.ielem(row, 1), 8), fX(1)) : cat(fX(11), fX(1));
      for (int64_t k = k0; k <= std::min<int64_t>(k0 + 2, w.NREQ); ++k)
        s += cat(fX(1), fI(w.LCID[k - 1], 8), fPE(v[w.NTOT * (k - 1)], 13, 4));
      LSTLIN(s);
    }
  }
}

bool prestype(int t) {
  switch (t) {
    case 3: case 4: case 5: case 6: case 7: case 15: case 16: case 17: case 18: return true;
    default: return false;
  }
}

const char* const MULLAB[6] = {"Rx-mul =", "Ry-mul =", "Rz-mul =", "Mx-mul =", "My-mul =", "Mz-mul ="};
const char* const SUMLAB[6] = {"Rx =", "Ry =", "Rz =", "Mx =", "My =", "Mz ="};

// One requested case's report.
void report(SLDWRK& w, int64_t k) {
  // One form serves the whole report: a single multiplier or sum beyond BIGFIX switches every
  // value printed through m3 and s2. Kind 5, the totals, is tested too, so LODPRT must have filled
  // it before the call.
  bool ex = expo();
  for (int kind = 1; kind <= 4 && !ex; ++kind)
    for (int c = 1; c <= 6; ++c) ex = ex || std::fabs(w.lmult(c, k, kind)) > BIGFIX;
  for (int kind = 1; kind <= 5 && !ex; ++kind)
    for (int c = 1; c <= 6; ++c) ex = ex || std::fabs(w.lsum(c, k, kind)) > BIGFIX;
  auto m3 = [ex](double v) { return ex ? fPE(v, 12, 4) : fF(v, 12, 3); };
  auto s2 = [ex](double v) { return ex ? fPE(v, 12, 4) : fF(v, 12, 2); };
  int line = 0;
  PAGEHD(0, line);
  const bool comb = w.LCOMB[k - 1] == 1;
  LSTLIN(cat(fX(20), comb ? "LOAD CASE COMBINATION - Load case :" : "LOAD CASE DEFINITION  - Load case :",
             fI(w.LCID[k - 1], 8)));
  LSTLIN(cat(fX(20), std::string(43, '-')));
  LSTLIN("");
  // A combination skips the multipliers and the separate sums and goes straight to the totals.
  if (!comb) {
    LSTLIN(cat(fX(20), "MULTIPLIERS", fX(20), "MULTIPLIERS"));
    LSTLIN(cat(fX(20), "NODAL  LOAD", fX(20), "ELEMENT LOAD"));
    LSTLIN("");
    for (int c = 1; c <= 6; ++c)
      LSTLIN(cat(fX(15), MULLAB[c - 1], m3(w.lmult(c, k, 1)), fX(12), MULLAB[c - 1], m3(w.lmult(c, k, 2))));
    LSTLIN("");
    LSTLIN("");
    LSTLIN(cat(fX(16), "ACCELERATION VECTOR", fX(14), "ROTATIONAL INERTIA"));
    LSTLIN("");
    LSTLIN(cat(fX(13), "X-accelera =", m3(w.lmult(1, k, 3)), fX(7), "Axis first  node =",
               fI(field_integer(w.lmult(1, k, 4)), 12)));
    LSTLIN(cat(fX(13), "Y-accelera =", m3(w.lmult(2, k, 3)), fX(7), "Axis second node =",
               fI(field_integer(w.lmult(2, k, 4)), 12)));
    LSTLIN(cat(fX(13), "Z-accelera =", m3(w.lmult(3, k, 3)), fX(7), "Rotational veloc =", m3(w.lmult(3, k, 4))));
    LSTLIN(cat(fX(44), "Rotational accel =", m3(w.lmult(4, k, 4))));
    for (int i = 0; i < 3; ++i) LSTLIN("");
    listing_title(30, "FORCE AND MOMENT SUM");
    const char* const head[2][2] = {{"NODAL", "ELEMENT"}, {"ACCELERATION", "ROTATION"}};
    for (int blk = 0; blk < 2; ++blk) {
      if (blk == 0)
        LSTLIN(cat(fX(25), head[0][0], fX(19), head[0][1]));
      else
        LSTLIN(cat(fX(21), head[1][0], fX(16), head[1][1]));
      LSTLIN("");
      // The first block pairs kinds 1 and 2 of the sums, the second kinds 3 and 4.
      for (int c = 1; c <= 6; ++c)
        LSTLIN(cat(fX(19), SUMLAB[c - 1], s2(w.lsum(c, k, 2 * blk + 1)), fX(10), SUMLAB[c - 1],
                   s2(w.lsum(c, k, 2 * blk + 2))));
      LSTLIN("");
      if (blk == 0) LSTLIN("");
    }
  }
  LSTLIN(cat(fX(31), "TOTAL LOAD VALUES"));
  LSTLIN("");
  for (int c = 1; c <= 6; ++c) LSTLIN(cat(fX(32), SUMLAB[c - 1], s2(w.lsum(c, k, 5))));
}

// Dataset 756: the grid loads of case k in basic components.
void uf756(SLDWRK& w, int64_t k) {
  uf_begin(756);
  TXTWR(UNIT_UF, cat(fI(w.LCID[k - 1], 10), fI(1, 10)));
  TXTWR(UNIT_UF, cat("LOAD SET :", fI(w.LCID[k - 1], 10)));
  for (int64_t g = 1; g <= w.NUMNP; ++g) {
    double u[6];
    // gload counts from 1 with six components per grid: the first component of grid row 3 is 6 * 2
    // + 0 + 1 = 13.
    for (int c = 0; c < 6; ++c) u[c] = w.gload(6 * (g - 1) + c + 1, k);
    if (w.CD[g - 1] != 0) {
      // T' is held: T'' turns the displacement-system values back.
      double tt[9];
      // TRANSQ works in place, so it gets a copy; the matrix in w is needed unchanged for the next
      // case.
      std::copy(w.tg(g), w.tg(g) + 9, tt);
      TRANSQ(tt, 3, 3);
      double b[6];
      MATVEC(tt, u, b, 3, 3);
      MATVEC(tt, u + 3, b + 3, 3, 3);
      std::copy(b, b + 6, u);
    }
    bool any = false;
    for (double v : u) any = any || v != 0.0;
    if (!any) continue;
    std::string s = cat(fI(w.GID[g - 1], 10), fI(4, 10));
    // A flag is 1 only where the component has an equation and a nonzero load. The value line
    // still carries all six numbers, so a load on a component without an equation shows flag 0
    // beside its value.
    for (int c = 1; c <= 6; ++c) s += fI(w.ideq(c, g) != 0 && u[c - 1] != 0.0 ? 1 : 0, 2);
    TXTWR(UNIT_UF, s);
    std::string v;
    for (double x : u) v += fE(x, 13, 5);
    TXTWR(UNIT_UF, v);
  }
  uf_end();
}

void uf753(SLDWRK& w) {
  uf_begin(753);
  TXTWR(UNIT_UF, fI(1, 10));
  TXTWR(UNIT_UF, cat("CASE SET :", fI(1, 10)));
  TXTWR(UNIT_UF, cat(fI(MOD.NCOUPG > 0 ? 1 : 0, 10), fI(1, 10), fI(0, 10), fI(w.NREQ, 10)));
  std::string s;
  for (int64_t k = 1; k <= w.NREQ; ++k) {
    s += fI(w.LCID[k - 1], 10);
    // A record holds up to eight case numbers, and the test on NREQ flushes the rest: 10 cases
    // give records of 8 and 2, and exactly 8 leave no empty record behind.
    if (k % 8 == 0 || k == w.NREQ) {
      TXTWR(UNIT_UF, s);
      s.clear();
    }
  }
  uf_end();
}

}  // namespace

void load_table_heading() {
  int line = 0;
  PAGEHD(0, line);
  heading(28, "CONCETRATED NODAL LOAD", CLDCOL);
}

void load_table_row(const CLOADREC& r, int32_t caseid) {
  int line = 0;
  PAGEHD(1, line);
  if (line == 0) heading(23, "CONCETRATED NODAL LOAD (continue)", CLDCOL);
  bool ex = expo();
  for (double v : r.v) ex = ex || std::fabs(v) > BIGFIX;
  // Both words take six characters, FORCE with its trailing blank, so the offset 0 or 6 picks one
  // without shifting the columns. A kind other than 1 prints as MOMENT.
  std::string s = cat(fX(5), std::string_view("FORCE MOMENT").substr(r.kind == 1 ? 0 : 6, 6), fI(caseid, 9),
                      fI(r.grid, 9), fI(r.system, 9));
  for (double v : r.v) s += ex ? fPE(v, 13, 4) : fF(v, 13, 3);
  LSTLIN(s);
}

void LODPRT(SLDWRK& w) {
  if (REQ.ECHO[9] > 0) {
    eltable(w, 31, "ELEMENT FACE PRESSURE", "Press", prestype, w.EPRESS);
    eltable(w, 29, "ELEMENT DELTA TEMPERATURE", "Tdiff", carries_temperature, w.ETEMP);
  }
  const bool uf = CTL.UFOUT[1] == 1 && UISOPEN(UNIT_UF);
  for (int64_t k = 1; k <= w.NREQ; ++k) {
    // Kind 5 adds the nodal, element, acceleration and rotation sums. It is set even when nothing
    // is printed, and ahead of report, which both prints it and uses it to choose the number form.
    for (int c = 1; c <= 6; ++c)
      w.lsum(c, k, 5) = w.lsum(c, k, 1) + w.lsum(c, k, 2) + w.lsum(c, k, 3) + w.lsum(c, k, 4);
    if (REQ.ECHO[4] > 0) report(w, k);
    if (uf) uf756(w, k);
  }
  if (uf) uf753(w);
}

}  // namespace zek
