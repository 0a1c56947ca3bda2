/*
 * Reads the force cards and the initial-condition cards in turn, echoing them and checking their
 * labels, and turns them into dynamic load records and into two equation-ordered vectors. The
 * vectors are then multiplied by the mass in place, so that a plain dot product with a mode gives
 * its modal displacement or velocity. The mode vector slice serves as the product's work space
 * before it receives modes. Both card passes must finish before the card unit is closed, because
 * the same unit is reopened for the modal records.
 */
#include "solve/DLOAD.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "common/CARDS.h"
#include "common/CONTROL.h"
#include "common/CORTRA.h"
#include "common/DYNREC.h"
#include "common/EDIT.h"
#include "common/GETCRD.h"
#include "common/GRDREC.h"
#include "common/LISTING.h"
#include "common/LOCATE.h"
#include "common/MATMUL.h"
#include "common/MODEL.h"
#include "common/OPNFIL.h"
#include "common/PTIME.h"
#include "common/REQUEST.h"
#include "common/STOP.h"
#include "common/UNITS.h"
#include "deck/CRDTAB.h"
#include "solve/BLKSTO.h"
#include "solve/LANCOS.h"
#include "solve/NODRES.h"

namespace zek {

namespace {

constexpr double BIGFIX = 9999999.99;

// The cards of one pair of adjacent types: take(1) for the first type,
// take(2) for the second.
template <class Take>
void cards(int first, int last, Take take) {
  // The callback is told only whether the key equals the first type, so the second type must be
  // the only other key in the range.
  CRDRUN(first, last, 0, [&](int key, int) { take(key == first ? 1 : 2); });
}

// A table heading: title, rule, empty line, the column titles, empty line.
void heading(int indent, const char* title, const std::string& columns) {
  listing_title(indent, title);
  LSTLIN(columns);
  LSTLIN("");
}

// Counts n lines of an echo table, with the continuation heading on a new
// page; the first row begins a page with the first-page heading.
struct Echo {
  // With on false, lines() returns at once and no page is started, so callers need no test of
  // their own around it.
  bool on;
  int indent, cindent;
  const char *title, *ctitle;
  std::string columns;
  bool started = false;
  // Call this before printing the n rows, since a page break and its heading must come ahead of
  // them. A line number of 0 after PAGEHD is taken as the sign of a fresh page.
  void lines(int n) {
    if (!on) return;
    int line = 0;
    if (!started) {
      started = true;
      PAGEHD(0, line);
      heading(indent, title, columns);
    }
    for (int i = 0; i < n; ++i) {
      PAGEHD(1, line);
      if (line == 0) heading(cindent, ctitle, columns);
    }
  }
};

std::string num(double v, bool ex) { return ex ? fPE(v, 13, 4) : fF(v, 13, 3); }

struct Model {
  double *X, *Y, *Z, *T, *TC, *ORIGIN;
  int32_t *CD, *CID, *CTYPE, *GID, *ID;
};

// The force and moment cards: one dynamic load record each.
void forces(const Model& m) {
  const int np = MOD.NUMNP, nc = MOD.NCORDS;
  Echo echo{REQ.ECHO[4] > 0, 24, 18, "CONCETRATED NODAL DYNAMIC FORCES",
            "CONCETRATED NODAL DYNAMIC FORCES (Continue)",
            cat(fX(2), "Card", fX(5), "Type", fX(4), "Node", fX(4), "Dsys", fX(4), "Comp", fX(11), "Po", fX(8),
                "To/T2", fX(8), "T1/T3")};
  // Both the card records and the placeholder below are written from the start of the unit.
  UREWIND(UNIT_PHASE);
  int64_t count = 0;
  cards(ICARD("DFORCE"), ICARD("DMOMENT"), [&](int kind) {
    ++count;
    const double* f = CRD.RFLD;
    // The label, system and component arrive as reals in the card image and are turned into
    // integers before any lookup.
    const int32_t type = field_integer(f[1]), label = field_integer(f[2]), sys = field_integer(f[3]), comp = field_integer(f[4]);
    const double p[5] = {f[5], f[6], f[7], f[8], f[9]};
    if (echo.on) {
      // One large value puts the whole row in exponent form, so the columns of a card share one
      // format.
      bool ex = CTL.FORMAT == 1;
      for (double v : p) ex = ex || std::fabs(v) > BIGFIX;
      // The echo comes before the checks, so a rejected card still shows in the listing. Type 10
      // takes a second row for the last two of its five parameters.
      echo.lines(type == 10 ? 2 : 1);
      LSTLIN(cat(fX(1), kind == 1 ? "FORCE " : "MOMENT", fI(type, 8), fI(label, 8), fI(sys, 8), fI(comp, 8),
                 num(p[0], ex), num(p[1], ex), num(p[2], ex)));
      if (type == 10) LSTLIN(cat(fX(52), num(p[3], ex), num(p[4], ex)));
    }
    // The result is a 1-based position and 0 means not found, hence the g - 1 in the indexing
    // below. The grid labels must be in ascending order for this search.
    const int g = locate_position_sorted(m.GID, label, np);
    if (g == 0) {
      input_error({cat(" ERROR : Concetrated force card contains unknown node :", fI(label, 8))});
      return;
    }
    if (comp < 1 || comp > 3) {
      input_error({cat(" ERROR : Unposible force component (IAX) :", fI(comp, 8), " in the node :", fI(label, 8))});
      return;
    }
    // The direction starts as a unit vector along the chosen axis: component 2 gives (0, 1, 0).
    // The amplitude stays apart in the parameters p.
    double v[3] = {0.0, 0.0, 0.0};
    v[comp - 1] = 1.0;
    if (sys != 0) {
      const int s = locate_position(m.CID, sys, nc);
      if (s == 0) {
        input_error({cat(" ERROR : Concetrated force (moment) in the node   :", fI(label, 8)),
                cat("         defined in the unknown coordinate system :", fI(sys, 8))});
      } else {
        double R[9];
        // The axes are evaluated at the grid's own position, since those of a curvilinear system
        // turn from point to point.
        const double at[3] = {m.X[g - 1], m.Y[g - 1], m.Z[g - 1]};
        SYSAXES(m.TC + 9 * (s - 1), m.CTYPE[s - 1], m.ORIGIN + 3 * (s - 1), at, R);
        // R holds three numbers per axis, so component 2 copies R[3] to R[5].
        std::copy(R + 3 * (comp - 1), R + 3 * comp, v);
      }
    }
    DynRec d;
    d.n = 1;
    // Forces fill the first three of the six components and moments the last three.
    double* o = d.f + (kind == 1 ? 0 : 3);
    if (m.CD[g - 1] == 0) {
      std::copy(v, v + 3, o);
    } else {
      // Components along the grid's displacement directions.
      const double* t = m.T + 9 * (g - 1);
      for (int j = 0; j < 3; ++j) o[j] = DOTP(t + 3 * j, v, 3);
    }
    d.ig[0] = g;
    d.ktyp = type;
    // All five parameters are stored whatever the type, although the echo shows the last two for
    // type 10 only.
    std::copy(p, p + 5, d.p);
    DYNWR(UNIT_PHASE, d);
  });
  // The count includes rejected cards, so the placeholder is written only when the deck has no
  // force or moment card at all.
  if (count == 0) {
    // The transient response always finds a record; this one adds nothing.
    DynRec d;
    d.n = 1;
    d.f[0] = 1.0;
    d.ig[0] = 1;
    DYNWR(UNIT_PHASE, d);
  }
}

// The initial-condition cards into u0 and v0.
void initial(const Model& m, double* u0, double* v0) {
  const int64_t neq = MOD.NEQ;
  // Equations that no card names keep zero initial values.
  std::fill(u0, u0 + neq, 0.0);
  std::fill(v0, v0 + neq, 0.0);
  Echo echo{REQ.ECHO[11] > 0, 27, 22, "INITIAL NODAL CONDITIONS", "INITIAL NODAL CONDITIONS (continue)",
            cat(fX(15), "Card", fX(4), "Node", fX(7), "U1/FI1", fX(7), "U2/FI2", fX(7), "U3/FI3")};
  cards(ICARD("IDISP"), ICARD("IVELO"), [&](int kind) {
    const double* f = CRD.RFLD;
    const int32_t label = field_integer(f[1]);
    const double* val = f + 2;
    if (echo.on) {
      bool ex = CTL.FORMAT == 1;
      for (int j = 0; j < 6; ++j) ex = ex || std::fabs(val[j]) > BIGFIX;
      // The second row holds the rotations and is dropped when all three are zero.
      const bool rot = val[3] != 0.0 || val[4] != 0.0 || val[5] != 0.0;
      echo.lines(rot ? 2 : 1);
      LSTLIN(cat(fX(14), kind == 1 ? "IDISP" : "IVELO", fI(label, 8), num(val[0], ex), num(val[1], ex),
                 num(val[2], ex)));
      if (rot) LSTLIN(cat(fX(27), num(val[3], ex), num(val[4], ex), num(val[5], ex)));
    }
    const int g = locate_position_sorted(m.GID, label, MOD.NUMNP);
    if (g == 0) {
      input_error({cat(" ERROR : Initial displacement (velocity) card contains unknown node :", fI(label, 8))});
      return;
    }
    // The values go in unrotated, so they are taken along the grid's displacement directions. All
    // six are stored, zeros included, so a later card of the same kind for the same grid replaces
    // the earlier one entirely.
    double* x = kind == 1 ? u0 : v0;
    for (int j = 0; j < 6; ++j) {
      // The sign of an equation number is ignored. Number 0 and numbers above NEQ have no place in
      // the vectors and are skipped.
      const int64_t e = std::llabs(static_cast<int64_t>(m.ID[6 * (g - 1) + j]));
      if (e > 0 && e <= neq) x[e - 1] = val[j];
    }
  });
}

// x := M x through the mass of the normal-modes run.
void mass_product(int32_t* maxa, double* s, double* buf, double* y, double* x, int reuse) {
  // The product is formed in y and copied back, so the caller's x is replaced and y is left
  // holding the same values.
  SKYMUL(maxa, s, buf, y, x, MOD.NEQ, MOD.NBLK, MOD.LBLOCK, CTL.MASTYP, 3, reuse);
  std::copy(y, y + MOD.NEQ, x);
}

}  // namespace

void DLOAD(double* X, double* Y, double* Z, int32_t* CD, double* T, int32_t* CID, int32_t* CTYPE, double* TC,
           double* ORIGIN, int32_t* GID, int32_t* ID, double* U0, double* V0, int32_t* MAXA, double* MDIAG,
           double* BUF, double* PHI, int64_t LBLOCK) {
  PTIME(52, 1);
  CONLIN(" DLOAD");
  load_grid_record(GrdRec{GID, X, Y, Z, CD, T, CID, CTYPE, TC, ORIGIN});
  load_equation_numbers(ID);
  const Model m{X, Y, Z, T, TC, ORIGIN, CD, CID, CTYPE, GID, ID};
  forces(m);
  initial(m, U0, V0);
  // With SOL 0 the card file stays as it is and U0 and V0 keep the unmultiplied initial values.
  if (CTL.SOL != 0) {
    const int32_t neq = MOD.NEQ;
    BlkPlan plan;
    read_block_plan("DLOAD", MAXA, neq, MOD.NBLK, LBLOCK, plan);
    // The block plan is put into the shared model data before the first mass product.
    std::copy(plan.pos.begin(), plan.pos.end(), MOD.BLKPOS);
    std::copy(plan.lnk.begin(), plan.lnk.end(), MOD.BLKLNK);
    std::copy(plan.lst.begin(), plan.lst.end(), MOD.BLKLST);
    read_block(2 * MOD.NBLK + 2, MDIAG, neq);
    // The product takes the roots of a diagonal mass, as the eigensolver does.
    if (CTL.MASTYP != 1)
      for (int32_t i = 0; i < neq; ++i) MDIAG[i] = std::sqrt(std::fabs(MDIAG[i]));
    mass_product(MAXA, MDIAG, BUF, PHI, U0, 0);
    // The second product follows with the same matrix and an untouched BUF, which is why it alone
    // passes 1 for reuse.
    mass_product(MAXA, MDIAG, BUF, PHI, V0, 1);
    // The cards cannot be read again after this point.
    UCLOSE(UNIT_CARDS, true);
    UOPENX(UNIT_CARDS, scratch_name(UNIT_CARDS), UKind::SEQ, UStat::NEW);
    UREWIND(UNIT_MODES);
    RecIn rec;
    for (int32_t i = 1; i <= CTL.LAMBDA; ++i) {
      double w = 0.0, gm = 0.0;
      MODERD(rec, w, gm, PHI, neq);
      // Written as a negated test so that a NaN is refused along with zero and negative values,
      // before the root and the division.
      if (!(gm > 0.0)) damaged_record(UNIT_MODES);
      // Scaled to unit generalised mass, whatever scaling the mode file
      // carries, so that the physical response does not depend on it.
      const double sc = 1.0 / std::sqrt(gm);
      // A generalised mass of 4 gives the factor 0.5, which leaves the mode with mass 1. The
      // projections below and the record both use this scaled vector.
      for (int32_t e = 0; e < neq; ++e) PHI[e] *= sc;
      const double pv = DOTP(PHI, V0, neq), pu = DOTP(PHI, U0, neq);
      // A mode without stiffness moves on with its initial velocity.
      MODICWR(UNIT_CARDS, w, w > 0.0 ? pv / w : pv, pu, PHI, neq);
    }
  }
  PTIME(52, 2);
}

}  // namespace zek
