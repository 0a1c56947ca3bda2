/*
 * Combines the responses to the load cases, read per grid or element from the frequency response
 * records, into response PSDs, and reduces each PSD to an RMS value and a crossing rate. PSDPROC
 * loads the tables and cards, evaluates the source spectra once per entry and frequency, then runs
 * a Pass over the three grid rows and the labelled element types. The Pass leaves its statistics
 * in GSTAT and ESTAT, which the summary and the FEMAP vectors read, so the passes must come first.
 * PSDVAL and CRES are scratch areas holding one grid or element at a time.
 */
#include "dynamics/PSDPROC.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "common/CARDS.h"
#include "common/CONTROL.h"
#include "common/EDIT.h"
#include "common/GETCRD.h"
#include "common/LCFILE.h"
#include "common/LISTING.h"
#include "common/LOCATE.h"
#include "common/MATMUL.h"
#include "common/MODEL.h"
#include "common/NEUREC.h"
#include "common/PTIME.h"
#include "common/REQUEST.h"
#include "common/STOP.h"
#include "common/UNITS.h"
#include "deck/CRDTAB.h"
#include "dynamics/FRQINIT.h"
#include "dynamics/frequency_labels.h"
#include "solve/NODRES.h"

namespace zek {

namespace {

using cplx = std::complex<double>;

const double PI = 2.0 * std::asin(1.0);

// Post-processor kind of an output row.
int post_kind(int row) { return row == 1 ? 2 : row == 2 ? 17 : row == 3 ? 18 : 8; }

struct Selection {
  const int32_t* setid;
  const int32_t* member;
  int32_t ld;
  // The PSD request of the row selects ID for the listing.
  bool print(int row, int id) const {
    // A negative first word names a set: -5 selects the members of set 5. Otherwise the two words
    // are an inclusive range, so 100 and 200 select ids 100 to 200, and 0 with 0 selects nothing
    // because the callers drop ids below 1 first.
    const int32_t lo = REQ.PSDREQ(1, row), hi = REQ.PSDREQ(2, row);
    return lo < 0 ? INSET(setid, member, ld, -lo, id) == 1 : lo <= id && id <= hi;
  }
  // A post-processor request of the row's kind selects ID.
  bool post(int row, int id) const {
    const int k = post_kind(row);
    return REQ.POSTOUT[k] > 0 && INSET(setid, member, ld, REQ.POSTSET[k], id) == 1;
  }
  // The component range limits the printed tables and the summary. Pass::run computes the items
  // outside it as well, because the neutral and FEMAP output take them.
  bool in_range(int row, int comp) const { return REQ.PSDREQ(3, row) <= comp && comp <= REQ.PSDREQ(4, row); }
};

bool neutral_due() { return CTL.POSTFMT == 3 && UISOPEN(UNIT_NEUTRAL); }

// A RANDPS entry the run cannot take ends it, whatever the solution type.
[[noreturn]] void randps_error(const std::string& line) {
  input_error({line});
  // The noreturn promise rests on ENDRUN not coming back. read_random_entries relies on it, since
  // after a failed lookup it would go on with position 0.
  ENDRUN(true);
}

// The TABRND1 and TABRNDG cards, line by line: TABID, TABPAR and TABXY;
// NTRNW becomes the largest number of points of one TABRND1 table.
void read_spectrum_tables(int32_t* TABID, double* TABPAR, double* TABXY, int32_t NTP) {
  const int t1 = ICARD("TABRND1"), tg = ICARD("TABRNDG");
  MOD.NTRNW = 0;
  int32_t t = 0, stored = 0;
  // first is true when the coming line opens a card, and points is true while a TABRND1 table is
  // being filled. A TABRNDG card leaves points false, so further lines of it are passed over.
  bool first = true;
  bool points = false;
  auto finish = [&]() {
    if (!points) return;
    TABPAR[4 * (t - 1) + 1] = stored;
    MOD.NTRNW = std::max(MOD.NTRNW, static_cast<int>(stored));
    points = false;
  };
  CRDRUN(t1, tg, 1, [&](int key, int next) {
    if (first) {
      // Cards beyond the NTABRN tables are skipped, but first must still be updated or the next
      // line would be taken for the wrong kind. points is false here, so their continuation lines
      // store nothing.
      if (t >= MOD.NTABRN) {
        first = next != 0;
        return;
      }
      ++t;
      TABID[t - 1] = card_field_integer(1);
      double* par = TABPAR + 4 * (t - 1);
      if (key == tg) {
        int kind = card_field_integer(2);
        // Falling back to 1 also keeps the kind nonzero, which matters because source_spectrum
        // takes kind 0 as a point table.
        if (kind < 1 || kind > 2) kind = 1;
        par[0] = kind;
        par[1] = 0.0;
        par[2] = CRD.RFLD[3];
        par[3] = CRD.RFLD[4];
      } else {
        par[0] = par[1] = par[2] = par[3] = 0.0;
        stored = 0;
        points = true;
      }
    } else if (points) {
      // With NTP = 4 the second table has its frequencies from word 8 and its values from word 12.
      double* fx = TABXY + int64_t{NTP} * 2 * (t - 1);
      double* fy = fx + NTP;
      for (int p = 0; p < 4; ++p) {
        const double f = CRD.RFLD[2 * p + 1], v = CRD.RFLD[2 * p + 2];
        // A frequency of 0.0 after the first point is a blank pair.
        if (stored > 0 && f == 0.0) continue;
        if (stored >= NTP) continue;
        fx[stored] = f;
        fy[stored] = v;
        ++stored;
      }
    }
    first = next != 0;
    if (first) finish();
  });
  finish();
}

// The RANDPS cards of the selected set into RPSD; NRANPS becomes their
// number.  Sources are positions in LCID, tables positions in TABID.
void read_random_entries(const int32_t* LCID, int32_t NLC, const int32_t* TABID, double* RPSD) {
  const int rp = ICARD("RANDPS");
  // NRANPS comes in as the room in RPSD and goes out as the number of entries kept, so it is saved
  // before the cards are read and replaced only after them.
  const int32_t cap = MOD.NRANPS;
  int32_t n = 0;
  CRDRUN(rp, rp, 0, [&](int, int) {
    const int32_t set = card_field_integer(1);
    if (CTL.RANDOM <= 0 || set != CTL.RANDOM || n >= cap) return;
    const int32_t j = card_field_integer(2), k = card_field_integer(3);
    const double x = CRD.RFLD[4], y = CRD.RFLD[5];
    const int32_t tab = card_field_integer(6);
    const int pj = locate_position(LCID, j, NLC);
    if (pj == 0) randps_error(cat(" ERROR : RANDPS refers to the unknown SOURCE No :", fI(j, 8)));
    const int pk = locate_position(LCID, k, NLC);
    if (pk == 0) randps_error(cat(" ERROR : RANDPS refers to the unknown SOURCE No :", fI(k, 8)));
    if (pj == pk && y != 0.0) randps_error(cat(" ERROR : RANDPS ", fI(set, 8), " defines AUTO-PSD, Y=0. required"));
    // The order is that of the positions in LCID, not of the numbers: with LCID holding 20, 10,
    // the pair J = 20, K = 10 is accepted and J = 10, K = 20 is not. One entry per pair is enough,
    // because response_psd adds the mirrored term itself.
    if (pk < pj) randps_error(cat(" ERROR : RANDPS ", fI(set, 8), " defines CROSS-PSD, K > J required"));
    int pt = 0;
    if (tab > 0) {
      pt = locate_position(TABID, tab, MOD.NTABRN);
      if (pt == 0) randps_error(cat(" ERROR : RANDPS refers to the unknown TABRDi No :", fI(tab, 8)));
    }
    double* e = RPSD + 5 * int64_t{n};
    e[0] = pj;
    e[1] = pk;
    e[2] = x;
    e[3] = y;
    e[4] = pt;
    ++n;
  });
  MOD.NRANPS = n;
}

// Listing of the PSD tables and the summary.
const char* const GRID_TITLES[3] = {"A U T O   P S D  -  D I S P L A C E M E N T", "A U T O   P S D  -  V E L O C I T Y",
                                    "A U T O   P S D  -  A C C E L E R A T I O N"};
const char* const ELEMENT_TITLE = "A U T O   P S D  -  I N T E R N A L   L O A D";

void table_heading(int row, int type, int id, int comp) {
  LSTLIN(cat(fX(18), row <= 3 ? GRID_TITLES[row - 1] : ELEMENT_TITLE));
  LSTLIN("");
  if (row <= 3)
    LSTLIN(cat(fX(18), "GRID   : ", fI(id, 8), "    COMPONENT ", fI(comp, 2), "  (", grid_component_label(comp), ")"));
  else
    LSTLIN(cat(fX(18), element_type_name(type), " : ", fI(id, 8), "    COMPONENT ", fI(comp, 2), "  (",
               element_item_label(type, comp), ")"));
  LSTLIN(cat(fX(18), std::string(45, '-')));
  LSTLIN("");
  LSTLIN(cat(fX(23), "FREQUENCY (Hz)                 PSD"));
  LSTLIN("");
}

void summary_header() {
  LSTLIN(cat(fX(18), "A U T O   P S D  -  O U T P U T   S U M M A R Y"));
  LSTLIN(cat(fX(18), std::string(47, '-')));
  LSTLIN("");
  LSTLIN("");
  LSTLIN(cat(fX(6), "TYPE", fX(8), "I.D.", fX(3), "OUTPUT", fX(5), "COMPONENT", fX(10), "RMS ", fX(5), "NO. POSITIVE"));
  LSTLIN(cat(fX(35), "NO.", fX(4), "TYPE", fX(8), "VALUE", fX(8), "CROSSINGS"));
  LSTLIN("");
}

void summary_line(const char* type, int id, const char* output, int comp, const char* label, double rms, double cross) {
  int line = 0;
  PAGEHD(1, line);
  if (line == 0) summary_header();
  LSTLIN(cat(fX(6), type, " ", fI(id, 8), fX(5), output, fX(4), fI(comp, 2), fX(2), label, fX(3), fPE(rms, 12, 5),
             fX(2), fPE(cross, 12, 5)));
}

// Values of one grid or element in a neutral record: V(1..n).
void neutral_record(int32_t kind, int32_t analysis, int32_t f, int32_t id, int32_t type, int32_t cd, double value,
                    const double* v, int n) {
  const int32_t head[6] = {kind, analysis, f, id, type, cd};
  NEUREC(head, value, v, n);
}

// The upper bound of 30 protects the local v[30] in summarise as well as the reads of PSDVAL and
// ESTAT, and a negative count becomes 0.
int element_values() { return std::clamp(REQ.POSTOUT[8], 0, 30); }

// The items of one output row: grids (type 0, items 1..6) or the elements
// of type t (items 6..30 with a label); STAT(2, items) of position p at
// stat + statld * (p - 1).
struct RowItems {
  int row, type;
  int64_t npos;
  int items;
  double* stat;
  int64_t statld;
  int nvalues;  // values of a neutral record
  // This is 1 for grids and 6 for elements, so element items 1 to 5 go out as 0.0 in the neutral
  // records.
  int first;    // first item computed
  const int32_t* gridcd;
  bool computed(int item) const { return type == 0 || element_item_labelled(type, item); }
  // For velocity, row 2, stat is GSTAT + 12, so the RMS of component 3 at grid position 2 is
  // GSTAT[12 + 36 + 4] = GSTAT[52], with its crossings in the next word.
  double* stat_of(int64_t pos, int item) const { return stat + statld * (pos - 1) + 2 * (item - 1); }
  int32_t neutral_kind() const { return type == 0 ? 10000 * row : 90000; }
  int32_t system(int64_t pos) const { return type == 0 ? gridcd[pos - 1] : 0; }
};

// The PSD, RMS and crossings of the items of the grids or elements of a row.
struct Pass {
  const double* frlist;
  int32_t nf, nlc;
  const double* rpsd;
  int32_t nent;
  const std::vector<double>& g;  // source spectrum of entry n at frequency F: g[n + nent * F]
  cplx* cres;
  double* psdval;

  // Item `item` (1-based) of a record of `stride` items per load case:
  // PSDVAL(item, F) for every frequency, the table lines when `table`, and
  // its statistics.
  PsdStatistics item(int item, int64_t stride, bool table, int row, int type, int id) const {
    int line = 0;
    if (table) {
      PAGEHD(0, line);
      table_heading(row, type, id, item);
    }
    for (int32_t f = 0; f < nf; ++f) {
      // H starts at this item for frequency f and steps by stride from one load case to the next.
      // For grids with 2 load cases, component 3 at f = 1 starts at word 2 + 6 * 2 = 14, and its
      // second source is at word 20.
      const double s =
          response_psd(rpsd, nent, g.data() + int64_t{nent} * f, cres + (item - 1) + stride * nlc * f, stride);
      psdval[(item - 1) + 60 * int64_t{f}] = s;
      if (table) {
        PAGEHD(1, line);
        if (line == 0) table_heading(row, type, id, item);
        LSTLIN(cat(fX(23), fPE(frlist[f], 13, 6), fX(8), fPE(s, 13, 6)));
      }
    }
    return psd_statistics(frlist, psdval + (item - 1), 60, nf);
  }

  void run(const RowItems& r, const Selection& sel, const int32_t* REQTAB, bool neutral) const {
    // Form 1 asks for the frequency tables. With another form the statistics are still computed
    // and the summary still prints them.
    const bool form_full = REQ.PSDREQ(5, r.row) == 1;
    const int64_t per = int64_t{nlc} * nf;
    for (int64_t i = 1; i <= r.npos; ++i) {
      const int id = REQTAB[REQIX(2, r.row, i)];
      if (id <= 0) continue;
      const bool print = sel.print(r.row, id), post = sel.post(r.row, id);
      if (!print && !post) continue;
      read_frequency_record(REQTAB[REQIX(1, r.row, i)], cres, r.items, per);
      // psdval still holds the previous grid or element. Clearing it keeps the items that are not
      // computed at 0.0 in the neutral records written below.
      ZEROR(psdval, 60 * int64_t{nf});
      for (int j = r.first; j <= r.items; ++j) {
        if (!r.computed(j)) continue;
        const PsdStatistics st = item(j, r.items, print && form_full && sel.in_range(r.row, j), r.row, r.type, id);
        double* st2 = r.stat_of(i, j);
        st2[0] = st.rms;
        st2[1] = st.crossings;
      }
      // These records wait for the item loop to end, because each takes all items at one frequency
      // while the loop fills one item over all frequencies.
      if (post && neutral)
        for (int32_t f = 0; f < nf; ++f)
          neutral_record(r.neutral_kind(), 700, f + 1, id, r.type, r.system(i), frlist[f], psdval + 60 * int64_t{f},
                         r.nvalues);
    }
  }
};

// The summary lines of a row and the neutral RMS and crossing records.
void summarise(const RowItems& r, const Selection& sel, const int32_t* REQTAB, bool neutral) {
  static const char* const OUTPUTS[3] = {"DISP ", "VELO ", "ACCE "};
  double v[30];
  for (int64_t i = 1; i <= r.npos; ++i) {
    const int id = REQTAB[REQIX(2, r.row, i)];
    if (id <= 0) continue;
    if (sel.print(r.row, id))
      for (int j = r.first; j <= r.items; ++j) {
        if (!r.computed(j) || !sel.in_range(r.row, j)) continue;
        const double* st = r.stat_of(i, j);
        if (r.type == 0)
          summary_line("GRID  ", id, OUTPUTS[r.row - 1], j, grid_component_label(j), st[0], st[1]);
        else
          summary_line(element_type_name(r.type), id, "FORCE", j, element_item_label(r.type, j), st[0], st[1]);
      }
    if (sel.post(r.row, id) && neutral)
      for (int w = 0; w < 2; ++w) {
        // RMS values and crossings alternate in the statistics array, so each kind is gathered
        // into v to lie side by side for its record.
        for (int j = 1; j <= r.nvalues; ++j) v[j - 1] = r.stat_of(i, j)[w];
        neutral_record(r.neutral_kind(), w == 0 ? 800 : 900, 0, id, r.type, r.system(i), 0.0, v, r.nvalues);
      }
  }
}


// One vector of a FEMAP output block.
void femap_vector(int32_t vid, const std::string& title, bool grid) {
  TXTWR(UNIT_FEMAP, cat(fI(1, 6), " ", fI(vid, 6), " ", fI(1, 6)));
  TXTWR(UNIT_FEMAP, title);
  TXTWR(UNIT_FEMAP, cat(" ", fPE(1.0, 12, 5), " ", fPE(0.0, 12, 5), " ", fPE(0.0, 12, 5)));
  std::string zeros;
  for (int j = 0; j < 10; ++j) zeros += fI(0, 3);
  TXTWR(UNIT_FEMAP, zeros);
  TXTWR(UNIT_FEMAP, zeros);
  TXTWR(UNIT_FEMAP, grid ? cat(fI(0, 3), fI(0, 3), fI(0, 3), fI(7, 3)) : cat(fI(0, 3), fI(0, 3), fI(3, 3), fI(8, 3)));
  TXTWR(UNIT_FEMAP, cat(fI(1, 3), fI(0, 3), fI(1, 3)));
}

void femap_value(int32_t id, double v) { TXTWR(UNIT_FEMAP, cat(fI(id, 8), " ", fPE(v, 12, 5))); }

void femap_block_edge() { TXTWR(UNIT_FEMAP, cat(fX(3), fI(-1, 2))); }

void femap_vectors(const Selection& sel, const int32_t* REQTAB, const int32_t* IELEM, const double* GSTAT,
                   const double* ESTAT) {
  static const char* const WORDS[3] = {"DISP -", "VELO -", "ACCE -"};
  static const char* const NAMES[6] = {"T1 Translation", "T2 Translation", "T3 Translation",
                                       "R1 Rotation   ", "R2 Rotation   ", "R3 Rotation   "};
  // The offsets leave a gap between translations and rotations. The crossings (w = 1) of velocity
  // (row 2) for R1 (c = 4) get vector id 100 * 5 + 10 + 6 = 516.
  static const int OFFSET[6] = {2, 3, 4, 6, 7, 8};
  for (int w = 0; w < 2; ++w)
    for (int row = 1; row <= 3; ++row) {
      const int k = post_kind(row);
      if (REQ.POSTOUT[k] <= 0) continue;
      femap_block_edge();
      TXTWR(UNIT_FEMAP, fI(451, 6));
      for (int c = 1; c <= 6; ++c) {
        femap_vector(100 * (row + 3) + 10 * w + OFFSET[c - 1], cat(w == 0 ? "RMS " : "FRQ ", WORDS[row - 1], " ", NAMES[c - 1]),
                     true);
        for (int64_t i = 1; i <= MOD.NUMNP; ++i) {
          const int id = REQTAB[REQIX(2, row, i)];
          // POSTOUT was tested above, so the set test completes the same condition as
          // Selection::post. The ids that pass are therefore ones for which Pass::run has stored
          // statistics.
          if (id <= 0 || INSET(sel.setid, sel.member, sel.ld, REQ.POSTSET[k], id) != 1) continue;
          femap_value(id, GSTAT[w + 2 * ((c - 1) + 6 * ((row - 1) + 3 * (i - 1)))]);
        }
        femap_value(-1, 0.0);
      }
      femap_block_edge();
    }
  const int n = element_values();
  if (n < 6) return;
  for (int w = 0; w < 2; ++w) {
    femap_block_edge();
    TXTWR(UNIT_FEMAP, fI(451, 6));
    for (int j = 6; j <= n; ++j) {
      // The ids run from 12001 for item 6 to 12025 for item 30, and from 12101 to 12125 for the
      // crossings, so the two ranges do not meet.
      femap_vector((w == 0 ? 12000 : 12100) + (j - 5), cat(w == 0 ? "RMS" : "FRQ", " Element Output ", fI(j, 2)),
                   false);
      for (int64_t e = 1; e <= MOD.NTOT; ++e) {
        const int id = element_word(IELEM, e, 1);
        if (id <= 0 || INSET(sel.setid, sel.member, sel.ld, REQ.POSTSET[8], id) != 1) continue;
        femap_value(id, ESTAT[w + 2 * ((j - 1) + 30 * (e - 1))]);
      }
      femap_value(-1, 0.0);
    }
    femap_block_edge();
  }
}

}  // namespace

double gust_spectrum(int kind, double L, double WG, double f) {
  const double a = kind == 2 ? 0.5 : 1.0 / 3.0, b = kind == 2 ? 1.0 : 1.339;
  const double x = b * L * 2.0 * PI * f, x2 = x * x;
  // Split so that a huge reduced frequency gives 0.0, not inf / inf.
  const double q = 1.0 / (1.0 + x2);
  // With q = 1 / (1 + x2) this equals 2 WG^2 L (1 + 2 (1 + a) x2) / (1 + x2)^(a + 1.5). For kind 2
  // and x2 = 1, q is 0.5 and the last two factors are 0.5 and 2.0, which leaves 2 WG^2 L.
  return 2.0 * WG * WG * L * std::pow(q, a + 0.5) * (q + 2.0 * (1.0 + a) * (1.0 - q));
}

double source_spectrum(const double* TABPAR, const double* TABXY, int32_t NTP, int32_t T, double f) {
  // Returning before the arrays are touched lets white-noise entries work in a deck without
  // tables, where PSDPROC does not fill TABPAR and TABXY.
  if (T <= 0) return 1.0;
  const double* par = TABPAR + 4 * (T - 1);
  const int kind = static_cast<int>(par[0]);
  if (kind == 0) {
    const double* fx = TABXY + int64_t{NTP} * 2 * (T - 1);
    double v = 0.0;
    TABINT(fx, fx + NTP, static_cast<int>(par[1]), f, v);
    return v;
  }
  return gust_spectrum(kind, par[2], par[3], f);
}

double response_psd(const double* RPSD, int32_t NRANPS, const double* G, const cplx* H, int64_t stride) {
  double s = 0.0;
  for (int32_t n = 0; n < NRANPS; ++n) {
    const double* e = RPSD + 5 * int64_t{n};
    const int64_t j = static_cast<int64_t>(e[0]) - 1, k = static_cast<int64_t>(e[1]) - 1;
    const cplx hj = H[j * stride], hk = H[k * stride];
    if (j == k) {
      // std::norm is the squared magnitude, 25 for 3 + 4i, so it must not be squared again.
      s += std::norm(hj) * e[2] * G[n];
    } else {
      const cplx xy(e[2], e[3]);
      // The two terms are complex conjugates and stand for the entries (J, K) and (K, J), so their
      // sum is twice the real part of one. With both responses 1, X = 0.5, Y = 0 and G = 1 the
      // entry adds 0.5 + 0.5 = 1.0.
      s += (xy * G[n] * hj * std::conj(hk)).real() + (std::conj(xy) * G[n] * hk * std::conj(hj)).real();
    }
  }
  return s;
}

PsdStatistics psd_statistics(const double* FRLIST, const double* S, int64_t stride, int32_t NF) {
  double m0 = 0.0, m2 = 0.0;
  // The frequencies must ascend, but their steps may differ. A single frequency has no interval,
  // so both moments stay 0.0.
  for (int32_t k = 1; k < NF; ++k) {
    const double f1 = FRLIST[k - 1], f2 = FRLIST[k], s1 = S[(k - 1) * stride], s2 = S[k * stride];
    m0 += 0.5 * (s2 + s1) * (f2 - f1);
    // The trapezoid is applied to f^2 S, not to S alone. For level 4 at 10, 11 and 12 Hz, m0 is 4
    // + 4 = 8 and m2 is 442 + 530 = 972, which gives sqrt(121.5), about 11.02 crossings per
    // second.
    m2 += 0.5 * (f2 * f2 * s2 + f1 * f1 * s1) * (f2 - f1);
  }
  PsdStatistics st;
  if (m0 > 0.0) {
    st.rms = std::sqrt(m0);
    // As f is in Hz, the ratio gives crossings per second without a factor of 2 pi. Values of S
    // below zero can make m2 negative while m0 is positive, hence the second test.
    st.crossings = m2 > 0.0 ? std::sqrt(m2 / m0) : 0.0;
  }
  return st;
}

void PSDPROC(int32_t* GRIDCD, int32_t* SETID, int32_t* MEMBER, double* FRLIST, int32_t* LCID, int32_t* REQTAB,
             cplx* CRES, int32_t* TABID, double* TABPAR, double* TABXY, double* RPSD, double* GSTAT, double* ESTAT,
             int32_t* IELEM, double* PSDVAL, int32_t LDSET, int32_t NTP, int32_t NLC) {
  PTIME(49, 1);
  CONLIN(" PSDPRO");
  {
    GrdRec g{};
    g.cd = GRIDCD;
    load_grid_record(g);
  }
  load_element_table(IELEM);
  load_set_table(SETID, MEMBER, LDSET);
  RDREQTAB(REQTAB);
  const int32_t nf = CTL.INCREMEN;
  if (!RDFRQL(UNIT_LOADS, FRLIST, nf) || !read_case_ids(UNIT_LOADS, LCID, NLC)) damaged_record(UNIT_LOADS);
  // White-noise entries need no table: only a deck without any random
  // input has no random response.
  if (MOD.NTABRN <= 0 && MOD.NRANPS <= 0) {
    // The timing opened on entry has to be closed on this way out too.
    PTIME(49, 2);
    return;
  }
  // The tables come first, because read_random_entries looks its table numbers up in TABID.
  if (MOD.NTABRN > 0) read_spectrum_tables(TABID, TABPAR, TABXY, NTP);
  if (MOD.NRANPS > 0) read_random_entries(LCID, NLC, TABID, RPSD);
  // By now NRANPS is the number of entries kept. If the chosen set matched none, it is 0 and the
  // response PSDs come out as empty sums, 0.0.
  const int32_t nent = MOD.NRANPS;
  ZEROR(GSTAT, 36 * int64_t{MOD.NUMNP});
  ZEROR(ESTAT, 60 * int64_t{MOD.NTOT});
  std::vector<double> g(static_cast<size_t>(std::max<int64_t>(int64_t{nent} * nf, 1)));
  // The spectra depend on the entry and the frequency but not on the item, so they are evaluated
  // once here and reused for each grid and element.
  for (int32_t f = 0; f < nf; ++f)
    for (int32_t n = 0; n < nent; ++n)
      g[n + int64_t{nent} * f] = source_spectrum(TABPAR, TABXY, NTP, static_cast<int32_t>(RPSD[5 * int64_t{n} + 4]), FRLIST[f]);
  const Selection sel{SETID, MEMBER, LDSET};
  const bool neutral = neutral_due();

  // Row r of grids (type 0) or of the elements of type t.
  auto row_of = [&](int row, int type) {
    if (type == 0) return RowItems{row, 0, MOD.NUMNP, 6, GSTAT + 12 * (row - 1), 36, 6, 1, GRIDCD};
    // The element types share ESTAT without clashing, because a position counts through the whole
    // element table and not within one type. Each position takes 2 * 30 = 60 words.
    return RowItems{row, type, MOD.NTOT, 30, ESTAT, 60, element_values(), 6, GRIDCD};
  };
  const Pass pass{FRLIST, nf, NLC, RPSD, nent, g, CRES, PSDVAL};
  for (int row = 1; row <= 3; ++row) {
    progress_line('+', "PSDPRO", row, 3);
    pass.run(row_of(row, 0), sel, REQTAB, neutral);
  }
  for (int t = 1; t <= 18; ++t) {
    progress_line('+', "PSDPRO", t, 18);
    // Type t has its requests in row 10 + t, so the 18 types use rows 11 to 28. The summary loop
    // below makes the same test, so it reads rows that a pass has run.
    if (item_label_column(t) != 0) pass.run(row_of(10 + t, t), sel, REQTAB, neutral);
  }

  // The summary of every request, with the neutral RMS and crossing records.
  {
    int line = 0;
    PAGEHD(0, line);
    summary_header();
  }
  for (int row = 1; row <= 3; ++row) summarise(row_of(row, 0), sel, REQTAB, neutral);
  for (int t = 1; t <= 18; ++t)
    if (item_label_column(t) != 0) summarise(row_of(10 + t, t), sel, REQTAB, neutral);
  // Format 2 leads to the FEMAP vectors and format 3 to the neutral records, so one run writes at
  // most one of the two.
  if (CTL.POSTFMT == 2 && UISOPEN(UNIT_FEMAP)) femap_vectors(sel, REQTAB, IELEM, GSTAT, ESTAT);
  PTIME(49, 2);
}

}  // namespace zek
