/*
 * Builds the load vectors per load case from the load cards and the generators' element loads, and
 * files them for the later modules. SLOAD drives the work over one SLDWRK, whose arrays SloadCarve
 * cuts from the caller's work space. pass1 stores multipliers and temperatures, applies pressures
 * and parks concentrated loads on UNIT_PHASE; cloads and eloads apply the rest, INRLOD and TMPLOD
 * follow, and combine adds finished cases into the "LOAD" combinations. Nodal forces go through
 * add_grid_vector into P by equation and GLOAD by grid component, while add_to_sums keeps the
 * resultants. Cases, grids and systems count from 1; a lookup gives 0 for not found.
 */
#include "solve/SLOAD.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string_view>
#include <utility>
#include <vector>

#include "common/CARDS.h"
#include "common/CONTROL.h"
#include "common/CORTRA.h"
#include "common/EDIT.h"
#include "common/ELMREC.h"
#include "common/FINITE.h"
#include "common/GETCRD.h"
#include "common/GRDREC.h"
#include "common/LCFILE.h"
#include "common/LISTING.h"
#include "common/LOCATE.h"
#include "common/MATMUL.h"
#include "common/MODEL.h"
#include "common/OPNFIL.h"
#include "common/PTIME.h"
#include "common/STOP.h"
#include "common/UNITS.h"
#include "deck/CRDTAB.h"
#include "solve/INRLOD.h"
#include "solve/LODPRT.h"
#include "solve/TMPLOD.h"

namespace zek {

namespace {

// Type codes of the module's cards, rising in card-file order.
struct Codes {
  // pass1 and combine compare these codes by size, so the rising order matters: LOADF must stay
  // the lowest, TLOAD the last card of the first pass and LOAD above it.
  int LOADF, LOADQ, AVECTOR, ROTATIO, FORCE, FORCE1, MOMENT, MOMENT1, PLOAD2, PLOAD4, TEMP, TEMPD, TLOAD, LOAD;
};

Codes codes() {
  // Filled by position, so this list must keep the order of the fields in Codes; all are int, and
  // a swapped pair would compile.
  return {ICARD("LOADF"),  ICARD("LOADQ"),  ICARD("AVECTOR"), ICARD("ROTATIO"), ICARD("FORCE"),
          ICARD("FORCE1"), ICARD("MOMENT"), ICARD("MOMENT1"), ICARD("PLOAD2"),  ICARD("PLOAD4"),
          ICARD("TEMP"),   ICARD("TEMPD"),  ICARD("TLOAD"),   ICARD("LOAD")};
}


// Field code 1 marks the "THRU" word; ellist and the PLOAD4 branch of card tell ranges from single
// labels by it.
bool thru(int k) { return CRD.IFLD[k] == 1; }

// Element buffers of one record.
struct ElBuf {
  // Pairs per degree of freedom: grid position at 2*j, component 1 to 6 at 2*j+1.
  int32_t dofmap[2 * MAXDOF];
  // Packed triangle of the element matrix. It is read along with the record, but press has no use
  // for its values.
  double k[MAXDOF * (MAXDOF + 1) / 2];
  // Nodal forces of a unit face pressure; press scales them by p.
  double v1[MAXDOF];
  double f[MAXDOF];
};
// One shared buffer, overwritten by each call of press that reads a record, so nothing in it may
// be kept across elements.
ElBuf EB;

// Model data of the grid file, the element table and the equation numbers.
void rdmodel(SLDWRK& w) {
  const int64_t n = w.NUMNP, nc = w.NCORDS;
  {
    UOPENX(UNIT_GRIDS, scratch_name(UNIT_GRIDS), UKind::SEQ, UStat::OLD);
    const GrdRec g{w.GID, w.X, w.Y, w.Z, w.CD, w.T, w.CID, w.CTYPE, w.TC, w.ORIG};
    // A model without grids and coordinate systems has no record to read, which counts as success.
    const bool ok = n + nc == 0 || read_grid_record(UNIT_GRIDS, g, n, nc);
    UCLOSE(UNIT_GRIDS);
    if (!ok) EXSTOP("SLOAD");
  }
  if (n > 0) {
    UOPENX(UNIT_GRDEQN, scratch_name(UNIT_GRDEQN), UKind::SEQ, UStat::OLD);
    RecIn r;
    const bool ok = SEQRD(UNIT_GRDEQN, r);
    UCLOSE(UNIT_GRDEQN);
    // Six 4-byte equation numbers per grid, hence 24 bytes for each.
    if (!ok || r.size() < static_cast<size_t>(24 * n)) EXSTOP("SLOAD");
    r.I(w.IDEQ, 6 * n);
    for (int64_t i = 0; i < 6 * n; ++i) {
      // The sign is dropped, so that later code needs to test for zero alone. The bound keeps
      // w.p(e, k) inside the NEQ rows of P; widening first keeps the absolute value from
      // overflowing.
      const int64_t e = std::llabs(static_cast<int64_t>(w.IDEQ[i]));
      if (e > w.NEQ) EXSTOP("SLOAD");
      w.IDEQ[i] = static_cast<int32_t>(e);
    }
  }
  if (w.NTOT > 0 && !read_element_table(w.IELEM, w.NTOT)) EXSTOP("SLOAD");
  // From here T' turns basic components into displacement-system ones.
  for (int64_t g = 1; g <= n; ++g) TRANSQ(w.tg(g), 3, 3);
}

// Matrix R that turns a vector given in system s at grid g into basic
// components.
void sysmat(SLDWRK& w, int64_t s, int64_t g, double* R) {
  const double p[3] = {w.X[g - 1], w.Y[g - 1], w.Z[g - 1]};
  SYSAXES(w.TC + 9 * (s - 1), w.CTYPE[s - 1], w.ORIG + 3 * (s - 1), p, R);
}

// Every listed element of a card's element list: fields first..last are
// single labels, or ranges around a "THRU" field.
template <class Fn>
void ellist(SLDWRK& w, int first, int last, Fn apply) {
  // Walks the whole element table, so labels inside a range that no element has are passed over
  // silently. Rows with a label of zero or less do not match.
  auto match = [&](int64_t lo, int64_t hi) {
    for (int64_t row = 1; row <= w.NTOT; ++row) {
      const int32_t lab = w.ielem(row, 1);
      if (lab > 0 && lab >= lo && lab <= hi) apply(row);
    }
  };
  for (int i = first; i <= last; ++i) {
    if (thru(i)) {
      const int64_t lo = card_field_integer(i - 1);
      // The upper end is raised to the lower one if it is smaller: "12 THRU 9" gives element 12
      // alone.
      match(lo, std::max<int64_t>(lo, card_field_integer(i + 1)));
    } else if ((CRD.IFLD[i] == -1 || CRD.IFLD[i] == -2) && !thru(i - 1) && !thru(i + 1)) {
      const int64_t lab = card_field_integer(i);
      if (lab > 0) match(lab, lab);
    }
  }
}

// Face pressure p on element-table row `row`, case k.
void press(SLDWRK& w, int64_t row, int64_t k, double p) {
  if (!carries_pressure(w.ielem(row, 2))) return;
  const int64_t rec = w.ielem(row, 5);
  if (rec <= 0) return;
  // The count comes first because the stiffness record is read by its length.
  const int n = element_dof_count(rec);
  if (!read_stiffness_record(rec, n, EB.k, EB.dofmap, EB.v1)) EXSTOP("SLOAD");
  // Has to come before the loop, which uses the map's grids and components as array indices.
  check_dof_map(w, EB.dofmap, n);
  // The face pressure is stored without the LOADQ multipliers; these enter the nodal forces below
  // and reach the element-load file by way of LFACT.
  w.epress(row, k) += p;
  for (int j = 0; j < n; ++j) {
    const int c = EB.dofmap[2 * j + 1];
    const int64_t g = EB.dofmap[2 * j];
    EB.f[j] = p * EB.v1[j] * w.lmult(c, k, 2);
    add_to_sums(w, c, k, 2, EB.f[j], w.X[g - 1], w.Y[g - 1], w.Z[g - 1]);
  }
  scatter_element_vector(w, EB.f, EB.dofmap, n, k);
}

// One card of the first pass; `known` marks the cases that some load names.
void card(SLDWRK& w, const Codes& cd, int key, std::vector<char>& known) {
  const int64_t k = locate_position(w.LCID, card_field_integer(1), w.NIDS);
  // Cards of a case that is not in the case list are ignored without a message.
  if (k == 0) return;
  // Set before any value is looked at, so a card with zero loads still counts as naming its case,
  // both for combine and for the warning on unloaded cases.
  known[k] = 1;
  // With SOL 0 the pressure and temperature cards mark their case as known but build no loads.
  const bool sol0 = CTL.SOL == 0;
  const double* f = CRD.RFLD;
  if (key == cd.LOADF || key == cd.LOADQ) {
    const int kind = key == cd.LOADF ? 1 : 2;
    // Fields 2 to 7 replace the default of 1.0 for components 1 to 6. LOADF acts later, in cloads;
    // LOADQ has to be read before the pressure cards, since press uses it at once.
    for (int c = 1; c <= 6; ++c) w.lmult(c, k, kind) = f[1 + c];
  } else if (key == cd.AVECTOR) {
    double a[3];
    // 7.1f widened to double lies just below 7.1, so a version of 7.1 passes whether it was held
    // in single or double precision.
    if (CTL.VERSION >= static_cast<double>(7.1f)) {
      // Newer decks give a scale in field 3 and the direction in fields 4 to 6; older ones give
      // the components in fields 2 to 4 with the opposite sign.
      for (int c = 0; c < 3; ++c) a[c] = f[3] * f[4 + c];
      const int32_t sys = card_field_integer(2);
      if (sys != 0) {
        const int64_t s = locate_position(w.CID, sys, w.NCORDS);
        if (s == 0) {
          input_error({cat(" ERROR : Acceleration vector is defined in unknown coordinate system :", fI(sys, 8))});
        } else {
          double b[3];
          // An acceleration belongs to no grid, so the system's own matrix is used here and not
          // the axes at a point, as sysmat gives them.
          MATVEC(w.TC + 9 * (s - 1), a, b, 3, 3);
          std::copy(b, b + 3, a);
        }
      }
    } else {
      for (int c = 0; c < 3; ++c) a[c] = -f[2 + c];
    }
    // Assigned, not added: of several AVECTOR cards for one case the last one stands.
    for (int c = 1; c <= 3; ++c) w.lmult(c, k, 3) = a[c - 1];
    ++w.NACC;
  } else if (key == cd.ROTATIO) {
    for (int c = 1; c <= 6; ++c) w.lmult(c, k, 4) = f[1 + c];
    ++w.NROT;
  } else if (key == cd.FORCE || key == cd.MOMENT || key == cd.FORCE1 || key == cd.MOMENT1) {
    CLOADREC r;
    r.kind = key == cd.FORCE || key == cd.FORCE1 ? 1 : 2;
    r.lcase = static_cast<int32_t>(k);
    r.grid = card_field_integer(2);
    if (key == cd.FORCE || key == cd.MOMENT) {
      r.system = card_field_integer(3);
      // From version 7.0 field 4 is a scale for fields 5 to 7; before that fields 4 to 6 are the
      // components themselves.
      for (int c = 0; c < 3; ++c) r.v[c] = CTL.VERSION >= 7.0 ? f[4] * f[5 + c] : f[4 + c];
    } else {
      // Along the line from the first orientation grid to the second.
      const int32_t lab[2] = {card_field_integer(4), card_field_integer(5)};
      int64_t g[2];
      sload_two_grids(w, lab, g, " for FORCE1 (MOMENT1) definition.");
      // Positions stay zero only in a model without grids, where there are no coordinates to take.
      if (g[0] > 0 && g[1] > 0) {
        double d[3] = {w.X[g[1] - 1] - w.X[g[0] - 1], w.Y[g[1] - 1] - w.Y[g[0] - 1],
                       w.Z[g[1] - 1] - w.Z[g[0] - 1]};
        double len = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
        if (len == 0.0) {
          input_error({" ERROR : FORCE1 (MOMENT1) orientation vector is defined by two coincident nodes.",
                 cat("         Node :", fI(lab[0], 8), " and node :", fI(lab[1], 8))});
          // Avoids a division by zero; the difference is zero too, so the card yields a zero load.
          len = 1.0;
        }
        // The scale in field 3 times the unit vector: 10 from (0,0,0) to (3,4,0) has length 5 and
        // gives (6,8,0).
        for (int c = 0; c < 3; ++c) r.v[c] = f[3] * d[c] / len;
      }
    }
    // Parked for cloads, so the loads are applied after the first pass has collected all LOADF
    // multipliers.
    write_concentrated_load(UNIT_PHASE, r);
    ++w.NCLD;
  } else if (key == cd.PLOAD2 || key == cd.PLOAD4) {
    if (sol0) return;
    if (key == cd.PLOAD2) {
      const double p = f[2];
      ellist(w, 3, 9, [&](int64_t row) { press(w, row, k, p); });
      return;
    }
    double sum = 0.0;
    int cnt = 0;
    for (int i = 3; i <= 6; ++i)
      if (CRD.IFLD[i] == 0 || (CRD.IFLD[i] == -1 && f[i] != 0.0)) {
        sum += f[i];
        ++cnt;
      }
    const double p = cnt ? sum / cnt : 0.0;
    if (thru(7)) {
      // Moves "THRU" and the last label from fields 7 and 8 next to the first label in field 2,
      // where ellist expects them. The corner pressures in fields 3 and 4 are lost by this, so
      // their mean must be formed before.
      CRD.IFLD[3] = CRD.IFLD[7], CRD.RFLD[3] = CRD.RFLD[7];
      CRD.IFLD[4] = CRD.IFLD[8], CRD.RFLD[4] = CRD.RFLD[8];
      ellist(w, 3, 3, [&](int64_t row) { press(w, row, k, p); });
    } else {
      ellist(w, 2, 2, [&](int64_t row) { press(w, row, k, p); });
    }
  } else if (key == cd.TEMP) {
    if (sol0) return;
    for (int i = 2; i <= 6; i += 2) {
      const int32_t lab = card_field_integer(i);
      if (lab <= 0) continue;
      const int64_t g = sload_grid_position(w, lab);
      if (g == 0) {
        input_error({cat(" ERROR : TEMP cards refers to unknown node :", fI(lab, 8))});
        continue;
      }
      w.gtemp(g, k) = f[i + 1];
      ++w.NTASG;
    }
  } else if (key == cd.TEMPD) {
    if (sol0) return;
    for (int64_t g = 1; g <= w.NUMNP; ++g)
      if (w.gtemp(g, k) == SLNOTM) w.gtemp(g, k) = f[2];
    ++w.NTASG;
  } else if (key == cd.TLOAD) {
    if (sol0) return;
    const double t = f[2];
    ellist(w, 3, 8, [&](int64_t row) {
      if (!carries_temperature(w.ielem(row, 2))) return;
      w.etemp(row, k) = t;
      ++w.NTASG;
    });
  }
}

// First pass over the module's cards; a card of a later type stays unread.
void pass1(SLDWRK& w, const Codes& cd, std::vector<char>& known) {
  // Position after the last card taken. Going back to it leaves the first card of a later type,
  // such as LOAD, for the next reader.
  int32_t saved = CRD.IREC;
  int key = 0, next = 0;
  for (;;) {
    GETCRD(0, key, next);
    if (key == -1) break;
    if (key < cd.LOADF) continue;
    if (key > cd.TLOAD) {
      CRD.IREC = saved;
      break;
    }
    saved = CRD.IREC;
    card(w, cd, key, known);
    // The look-ahead already shows a later type or the end, so nothing has been read too far and
    // no step back is needed.
    if (next < 0 || next > cd.TLOAD) break;
  }
}

// Second pass: the concentrated loads, listed and applied in card order.
void cloads(SLDWRK& w) {
  if (w.NCLD == 0) return;
  const bool echo = REQ.ECHO[4] > 0;
  if (echo) load_table_heading();
  UREWIND(UNIT_PHASE);
  for (int64_t i = 0; i < w.NCLD; ++i) {
    CLOADREC r;
    // These records were written by card, so a bad kind or case means a damaged file and stops the
    // run.
    if (!read_concentrated_load(UNIT_PHASE, r) || (r.kind != 1 && r.kind != 2) || r.lcase < 1 || r.lcase > w.NIDS) EXSTOP("SLOAD");
    const int64_t k = r.lcase;
    if (echo) load_table_row(r, w.LCID[k - 1]);
    int64_t g = sload_grid_position(w, r.grid);
    if (g == 0) {
      input_error({cat(" ERROR : Concetrated force card refers to unknown node :", fI(r.grid, 8))});
      // After the message the load goes on with grid 1, so that its coordinate system is still
      // checked.
      g = std::min<int64_t>(1, w.NUMNP);
      if (g == 0) continue;
    }
    // System 0 means basic components, which are used as they stand.
    double v[3] = {r.v[0], r.v[1], r.v[2]};
    if (r.system != 0) {
      const int64_t s = locate_position(w.CID, r.system, w.NCORDS);
      if (s == 0) {
        input_error({cat(" ERROR : Concetrated force (moment) at node :", fI(r.grid, 8)),
               cat("         is defined in unknown coordinate system :", fI(r.system, 8))});
      } else {
        double R[9];
        sysmat(w, s, g, R);
        MATVEC(R, r.v, v, 3, 3);
      }
    }
    const int c0 = r.kind == 1 ? 0 : 3;
    for (int m = 0; m < 3; ++m) {
      v[m] *= w.lmult(c0 + m + 1, k, 1);
      // Summed in basic components, before add_grid_vector turns them into the grid's displacement
      // system.
      add_to_sums(w, c0 + m + 1, k, 1, v[m], w.X[g - 1], w.Y[g - 1], w.Z[g - 1]);
    }
    add_grid_vector(w, g, c0, v, k);
  }
}

// The generators' element-load records, to the end of the load-case file.
void eloads(SLDWRK& w, std::vector<char>& known) {
  RecIn rec;
  int32_t grid[6];
  // Goes on from where read_case_ids left the file; a rewind in between would feed the case list
  // to the parser.
  while (SEQRD(UNIT_LOADS, rec)) {
    int32_t label = 0, row = 0;
    int ng = 0;
    if (!parse_element_load(rec, static_cast<int>(w.NIDS), label, row, ng, w.FBUF, w.GBUF, grid)) {
      rec.reset();
      // Three 4-byte integers are needed to name the element and its grid count. A count from 1 to
      // 6 means the record failed for another reason, which stops the run.
      if (rec.size() < 12) EXSTOP("SLOAD");
      label = rec.i();
      rec.i();
      ng = rec.i();
      if (ng >= 1 && ng <= 6) EXSTOP("SLOAD");
      // More grids than one record's loads may hold: refused, not read.
      input_error({cat(" ERROR : Element load record of element :", fI(label, 8), " has", fI(ng, 8),
                 " nodes (1 to 6 allowed).")});
      continue;
    }
    if (row < 1 || row > w.NTOT) EXSTOP("SLOAD");
    for (int j = 0; j < ng; ++j)
      if (grid[j] < 1 || grid[j] > w.NUMNP) EXSTOP("SLOAD");
    for (int64_t k = 1; k <= w.NIDS; ++k) {
      const double gk = w.GBUF[k - 1];
      w.epress(row, k) += gk;
      if (gk != 0.0) known[k] = 1;
      for (int j = 0; j < ng; ++j) {
        const int64_t g = grid[j];
        // Six components per grid, then grid by grid, then case by case with the record's own ng
        // as stride: with 4 grids, the second grid of case 2 starts at 6*(1+4) = 30.
        const double* v = w.FBUF + 6 * (j + ng * (k - 1));
        double f[6];
        for (int c = 1; c <= 6; ++c) {
          // Tested before the multiplier, so a load scaled to zero still makes its case known.
          if (v[c - 1] != 0.0) known[k] = 1;
          f[c - 1] = v[c - 1] * w.lmult(c, k, 2);
          add_to_sums(w, c, k, 2, f[c - 1], w.X[g - 1], w.Y[g - 1], w.Z[g - 1]);
        }
        add_grid_vector(w, g, 0, f, k);
        add_grid_vector(w, g, 3, f + 3, k);
      }
    }
  }
}

// The "LOAD" cards and the combinations they define.
void combine(SLDWRK& w, const Codes& cd, const std::vector<char>& known) {
  const int64_t nids = w.NIDS;
  std::fill(w.LFACT, w.LFACT + 6 * nids * nids, 0.0);
  for (int64_t k = 1; k <= nids; ++k) {
    // A basic case starts as itself times its LOADQ multipliers; a LOAD card clears this column
    // below.
    for (int c = 1; c <= 6; ++c) w.lfact(c, k, k) = w.lmult(c, k, 2);
    w.LCOMB[k - 1] = 0;
  }
  int key = 0, next = 0;
  for (int64_t ncard = 0; ncard < MOD.NLOADC;) {
    GETCRD(1, key, next);
    if (key == -1) break;
    if (key != cd.LOAD) {
      if (key > cd.LOAD) {
        --CRD.IREC;  // not ours: the next module reads this line again
        break;
      }
      while (next == 0) GETCRD(1, key, next);  // a card left over below the "LOAD" cards
      continue;
    }
    ++ncard;
    const int32_t sid = card_field_integer(1);
    const double s = CRD.RFLD[2];
    const int64_t k = locate_position(w.LCID, sid, nids);
    if (k > 0) {
      w.LCOMB[k - 1] = 1;
      std::fill(&w.lfact(1, 1, k), &w.lfact(1, 1, k) + 6 * nids, 0.0);
    }
    int from = 3;
    for (;;) {
      // Factor and label pairs start at field 3 on the first line and at field 1 on continuations.
      // For an unknown combination case the pairs are skipped, but its lines are still read.
      for (int i = from; i <= 7 && k > 0; i += 2) {
        const int32_t lab = card_field_integer(i + 1);
        if (lab <= 0) continue;
        const int64_t j = locate_position(w.LCID, lab, nids);
        if (j == 0) {
          input_error({cat(" ERROR : LOAD card SID=", fI(sid, 8), " calls for unknown load set Li=", fI(lab, 8))});
          continue;
        }
        // Overall scale times the set's own factor: 1.5 and 2.0 give 3.0. A set named twice keeps
        // the last factor.
        for (int c = 1; c <= 6; ++c) w.lfact(c, j, k) = s * CRD.RFLD[i];
      }
      if (next != 0) break;
      GETCRD(1, key, next);
      if (key == -1) break;
      from = 1;
    }
  }

  // One level only: a combination names basic cases.
  for (int64_t k = 1; k <= nids; ++k) {
    if (w.LCOMB[k - 1] != 1) continue;
    for (int64_t j = 1; j <= nids; ++j) {
      if (j == k) continue;
      bool any = false;
      for (int c = 1; c <= 6; ++c) any = any || w.lfact(c, j, k) != 0.0;
      if (!any) continue;
      if (w.LCOMB[j - 1] == 1) {
        input_error({cat(" ERROR : LOAD card SID=", fI(w.LCID[k - 1], 8), " references another LOAD entry Li=",
                   fI(w.LCID[j - 1], 8))});
        continue;
      }
      // A set that no load card and no element load names would add a
      // silent zero.
      if (!known[j]) {
        input_error({cat(" ERROR : LOAD card SID=", fI(w.LCID[k - 1], 8), " calls for unknown load set Li=",
                   fI(w.LCID[j - 1], 8))});
        continue;
      }
      // The six components still hold the same factor here, so the first serves for all. Loads
      // that case k has of its own stay in and are added to.
      const double f = w.lfact(1, j, k);
      VSADD(&w.p(1, k), &w.p(1, j), f, w.NEQ);
      VSADD(&w.gload(1, k), &w.gload(1, j), f, w.NDOF);
      for (int64_t row = 1; row <= w.NTOT; ++row) {
        // "No temperature" marks are not values to add.
        const double tj = w.etemp(row, j);
        double& tk = w.etemp(row, k);
        if (tj != SLNOTM && tk != SLNOTM) tk += f * tj;
      }
      for (int kind = 1; kind <= 4; ++kind)
        for (int c = 1; c <= 6; ++c) w.lsum(c, k, kind) += w.lfact(c, j, k) * w.lsum(c, j, kind);
      // Must come last: the loads and sums of case j already contain its LOADQ multipliers, while
      // the stored face pressures do not. A factor of 3.0 with a multiplier of 0.5 adds 3.0 times
      // the loads but files 1.5.
      for (int c = 1; c <= 6; ++c) w.lfact(c, j, k) *= w.lmult(c, j, 2);
    }
  }
}

// The load-case files that the later modules read.
// A static case that no load, temperature, combination or enforced
// displacement reaches (a SUBCASE number without cards, say) solves to
// zeros; that is no answer to the deck, so the run cannot end as clean.
void warn_unloaded_cases(const SLDWRK& w, const std::vector<char>& known) {
  // Enforced displacements can load any case, so their presence turns the check off altogether.
  if (CTL.SOL != 1 || MOD.NENFOR > 0) return;
  for (int64_t k = 1; k <= w.NIDS; ++k) {
    if (known[k] || w.LCOMB[k - 1] == 1) continue;
    BOTHLN(cat(" WARNING : Load case", fI(w.LCID[k - 1], 8), " has no loads: its results are zero"));
    SETREJ();
  }
}

// Runs after eloads and cloads, because it reuses both files they read from, UNIT_LOADS and
// UNIT_PHASE. Element loads are written for the first NREQ cases, each with its factors for all
// NIDS cases, so that combinations can be resolved later.
void wrfiles(SLDWRK& w) {
  write_load_case_file(UNIT_LOADS, w.LCID, w.P, w.NEQ, static_cast<int32_t>(w.NEQ), static_cast<int32_t>(w.NREQ));
  UREWIND(UNIT_PHASE);
  write_static_loads(UNIT_PHASE, w.GLOAD, &w.lsum(1, 1, 5), static_cast<int32_t>(w.NUMNP), static_cast<int32_t>(w.NREQ));
  UOPENX(UNIT_ELLOADS, scratch_name(UNIT_ELLOADS), UKind::SEQ, UStat::REPLACE);
  for (int64_t k = 1; k <= w.NREQ; ++k)
    write_case_element_loads(UNIT_ELLOADS, &w.epress(1, k), &w.etemp(1, k), &w.lfact(1, 1, k), static_cast<int32_t>(w.NTOT),
           static_cast<int32_t>(w.NIDS));
  UCLOSE(UNIT_ELLOADS);
}

}  // namespace

// Grid labels stand in ascending order in the grid file.
int64_t sload_grid_position(const SLDWRK& w, int32_t label) {
  // locate_sorted takes the label in id and leaves the position there, so id is meaningful only if
  // found is set.
  int id = label, found = 0;
  locate_sorted(w.GID, id, static_cast<int>(w.NUMNP), found);
  return found ? id : 0;
}

void sload_two_grids(const SLDWRK& w, const int32_t* lab, int64_t* g, std::string_view what) {
  for (int i = 0; i < 2; ++i) {
    g[i] = sload_grid_position(w, lab[i]);
    if (g[i] == 0) {
      input_error({cat(" ERROR : Unknown node :", fI(lab[i], 8), what)});
      g[i] = std::min<int64_t>(i + 1, w.NUMNP);
    }
  }
}

// Element types that accept TLOAD temperatures. Types 3 and 15 to 18 are also in carries_pressure;
// the two lists are separate and must be kept up one by one.
bool carries_temperature(int type) {
  switch (type) {
    case 1: case 2: case 3: case 4: case 11: case 15: case 16: case 17: case 18: return true;
    default: return false;
  }
}

bool carries_pressure(int type) {
  switch (type) {
    case 3: case 5: case 6: case 7: case 15: case 16: case 17: case 18: return true;
    default: return false;
  }
}

// Adds a force to its own sum and its moment about the basic origin to the moment sums. A force of
// 10 in component 2 at (3,0,2) puts -20 into sum 4 and +30 into sum 6; components 4 to 6 add to
// their own sum alone.
void add_to_sums(SLDWRK& w, int c, int64_t k, int kind, double f, double x, double y, double z) {
  w.lsum(c, k, kind) += f;
  switch (c) {
    case 1:
      w.lsum(5, k, kind) += f * z;
      w.lsum(6, k, kind) -= f * y;
      break;
    case 2:
      w.lsum(4, k, kind) -= f * z;
      w.lsum(6, k, kind) += f * x;
      break;
    case 3:
      w.lsum(4, k, kind) += f * y;
      w.lsum(5, k, kind) -= f * x;
      break;
    default: break;
  }
}

// Takes three basic components, forces with c0 = 0 or moments with c0 = 3, and turns them if the
// grid has its own displacement system. Components without an equation go into GLOAD only.
void add_grid_vector(SLDWRK& w, int64_t g, int c0, const double* v, int64_t k) {
  double u[3] = {v[0], v[1], v[2]};
  if (w.CD[g - 1] != 0) MATVEC(w.tg(g), v, u, 3, 3);
  for (int m = 0; m < 3; ++m) {
    const int c = c0 + m + 1;
    if (const int32_t e = w.ideq(c, g); e != 0) w.p(e, k) += u[m];
    w.gload(6 * (g - 1) + c, k) += u[m];
  }
}

// Takes the vector in threes and reads grid and component from the first entry of each, so the map
// must list components 1 to 3 or 4 to 6 of one grid together and in order.
void scatter_element_vector(SLDWRK& w, const double* f, const int32_t* dofmap, int n, int64_t k) {
  for (int j = 0; j + 2 < n; j += 3) {
    const int64_t g = dofmap[2 * j];
    add_grid_vector(w, g, dofmap[2 * j + 1] <= 3 ? 0 : 3, f + j, k);
  }
}

// The record is read for its count alone; the two label arrays are scratch.
int element_dof_count(int64_t irec) {
  int32_t l1[MAXDOF], l2[MAXDOF];
  int n = 0;
  if (!read_dof_record(irec, MAXDOF, n, l1, l2)) EXSTOP("SLOAD");
  return n;
}

void check_dof_map(const SLDWRK& w, const int32_t* dofmap, int n) {
  for (int j = 0; j < n; ++j)
    if (dofmap[2 * j] < 1 || dofmap[2 * j] > w.NUMNP || dofmap[2 * j + 1] < 1 || dofmap[2 * j + 1] > 6)
      EXSTOP("SLOAD");
}

// Only hands out pointers, in order, and sets no values. The factors are components by kinds: 24
// is 6 by 4, 30 is 6 by 5, and 36 is 6 components at up to 6 grids. LFACT grows with the square of
// the case count.
SloadCarve::SloadCarve(Carve& cv, int64_t neq) {
  const int64_t L = MOD.LCASES, N = MOD.NUMNP, NC = MOD.NCORDS, NT = MOD.NTOT;
  P = cv.R(mulw(neq, L));
  GLOAD = cv.R(mulw(6 * N, L));
  GID = cv.I(N);
  ID = cv.I(6 * N);
  X = cv.R(N);
  Y = cv.R(N);
  Z = cv.R(N);
  CD = cv.I(N);
  T = cv.R(9 * N);
  CID = cv.I(NC);
  CTYPE = cv.I(NC);
  TC = cv.R(9 * NC);
  ORIG = cv.R(3 * NC);
  LMULT = cv.R(mulw(24, L));
  LSUM = cv.R(mulw(30, L));
  F = cv.R(mulw(36, L));
  G = cv.R(L);
  LCID = cv.I(L);
  EPRESS = cv.R(mulw(NT, L));
  ETEMP = cv.R(mulw(NT, L));
  GTEMP = cv.R(mulw(N, L));
  IELEM = cv.I(10 * NT);
  LFACT = cv.R(mulw(6, L, L));
  LCOMB = cv.I(L);
}

void SloadCarve::run(double* work, int64_t maxwrd, int neq) {
  Carve cv(work);
  const SloadCarve c(cv, neq);
  // The total is known only after all pieces are cut, and it must be checked before SLOAD writes
  // into them.
  cv.check(maxwrd, "SLOAD   ");
  SLOAD(c.P, c.GLOAD, c.GID, c.ID, c.X, c.Y, c.Z, c.CD, c.T, c.CID, c.CTYPE, c.TC, c.ORIG, c.LMULT, c.LSUM, c.F, c.G,
        c.LCID, c.EPRESS, c.ETEMP, c.GTEMP, c.IELEM, c.LFACT, c.LCOMB, neq, 6 * MOD.NUMNP, MOD.LCASES, MOD.NTOT,
        MOD.NUMNP);
}

void SLOAD(double* P, double* GLOAD, int32_t* GID, int32_t* ID, double* X, double* Y, double* Z, int32_t* CD,
           double* T, int32_t* CID, int32_t* CTYPE, double* TC, double* ORIG, double* LMULT, double* LSUM,
           double* F, double* G, int32_t* LCID, double* EPRESS, double* ETEMP, double* GTEMP, int32_t* IELEM,
           double* LFACT, int32_t* LCOMB, int NEQ, int NDOF, int LCASES, int NTOT, int NUMNP) {
  PTIME(23, 1);
  CONLIN(" SLOAD");
  SLDWRK w;
  w.P = P, w.GLOAD = GLOAD, w.GID = GID, w.IDEQ = ID, w.X = X, w.Y = Y, w.Z = Z, w.CD = CD, w.T = T;
  w.CID = CID, w.CTYPE = CTYPE, w.TC = TC, w.ORIG = ORIG, w.LMULT = LMULT, w.LSUM = LSUM, w.FBUF = F;
  w.GBUF = G, w.LCID = LCID, w.EPRESS = EPRESS, w.ETEMP = ETEMP, w.GTEMP = GTEMP, w.IELEM = IELEM;
  w.LFACT = LFACT, w.LCOMB = LCOMB;
  w.NEQ = std::max(NEQ, 0), w.NDOF = NDOF, w.NIDS = LCASES, w.NTOT = std::max(NTOT, 0);
  w.NUMNP = std::max(NUMNP, 0), w.NCORDS = std::max(MOD.NCORDS, 0);
  w.NREQ = MOD.LCASE;
  // The requested cases are the first NREQ of the NIDS cases. NDOF has to be six per grid, as the
  // indexing of GLOAD relies on it.
  if (w.NIDS < 1 || w.NREQ < 1 || w.NREQ > w.NIDS || w.NDOF != 6 * w.NUMNP) EXSTOP("SLOAD");

  rdmodel(w);
  const int64_t nids = w.NIDS;
  std::fill(P, P + w.NEQ * nids, 0.0);
  std::fill(GLOAD, GLOAD + w.NDOF * nids, 0.0);
  std::fill(LMULT, LMULT + 24 * nids, 0.0);
  std::fill(LSUM, LSUM + 30 * nids, 0.0);
  std::fill(EPRESS, EPRESS + w.NTOT * nids, 0.0);
  // Temperatures start from a mark and not from zero, since zero is a valid temperature.
  std::fill(ETEMP, ETEMP + w.NTOT * nids, SLNOTM);
  std::fill(GTEMP, GTEMP + w.NUMNP * nids, SLNOTM);
  for (int64_t k = 1; k <= nids; ++k)
    for (int c = 1; c <= 6; ++c) w.lmult(c, k, 1) = w.lmult(c, k, 2) = 1.0;
  UREWIND(UNIT_LOADS);
  if (!read_case_ids(UNIT_LOADS, LCID, static_cast<int32_t>(nids))) EXSTOP("SLOAD");
  UREWIND(UNIT_PHASE);

  const Codes cd = codes();
  std::vector<char> known(static_cast<size_t>(nids + 1), 0);
  pass1(w, cd, known);
  cloads(w);
  eloads(w, known);
  INRLOD(w);
  TMPLOD(w);
  // Needs the finished vectors and sums of the basic cases, so it follows every step that adds
  // loads.
  combine(w, cd, known);
  warn_unloaded_cases(w, known);
  // From here MOD.LCASES holds the requested count. The arrays were cut by the old value, and w
  // keeps its own copies of both.
  std::swap(MOD.LCASES, MOD.LCASE);
  check_finite(GLOAD, w.NDOF * nids, [&w](int64_t k) {
    // Turns the flat index back into case, grid and component: with NDOF 12, index 19 is the
    // second case, second grid, component 2.
    const int64_t c = k / w.NDOF, g = (k % w.NDOF) / 6;
    return cat("the loads of load case", fI(w.LCID[c], 8), ", Node =", fI(w.GID[g], 8), " ",
               component_text(static_cast<int32_t>(k % 6 + 1)));
  });
  LODPRT(w);
  if (CTL.SOL != 0) wrfiles(w);
  PTIME(23, 2);
}

}  // namespace zek
