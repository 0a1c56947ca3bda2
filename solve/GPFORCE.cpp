/*
 * Multiplies each element record's stiffness by the displacements of one load case and splits the
 * product into runs of equal grid, which feed up to three outputs. The work arrays are loaded once
 * at the start; form then runs again for each selected record and case of each output, so no
 * forces are kept from one output to the next. One ElmRec and one Blocks are reused throughout, so
 * the blocks of a record must be written before the next form call. The listing and the universal
 * file go case by case, the neutral records element by element.
 */
#include "solve/GPFORCE.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "common/CONTROL.h"
#include "common/EDIT.h"
#include "common/ELMREC.h"
#include "common/LISTING.h"
#include "common/LOCATE.h"
#include "common/MATMUL.h"
#include "common/MODEL.h"
#include "common/NEUREC.h"
#include "common/PTIME.h"
#include "common/STOP.h"
#include "common/UFILE.h"
#include "common/UNITS.h"
#include "solve/NODRES.h"

namespace zek {

namespace {

// Types without grid-point forces: CMASS, SUPEL, DAMP2, VISC, STRIP.
bool skipped(int type) { return type == 9 || has_no_grid_forces(type); }

// The grid blocks of one element record for one case.
struct Blocks {
  int nb = 0;
  int32_t grid[MAXGPB];  // grid positions (1-based)
  double v[MAXGPB][6];   // forces and moments per block
  bool expo = false;     // some force of the record needs the exponent form
};

void form(const ElmRec& e, const double* u, int32_t label, Blocks& b) {
  double f[MAXDOF];
  for (int i = 0; i < e.n; ++i) f[i] = 0.0;
  for (int j = 0; j < e.n; ++j) {
    // An equation number of zero or less has no entry in u, so its column adds nothing. Its row is
    // still summed, which is how the force at a held grid appears.
    if (e.eq[j] <= 0) continue;
    const double uj = u[e.eq[j] - 1];
    // Columns lie MAXDOF apart even when the record has fewer DOFs.
    const double* kc = e.k + MAXDOF * j;
    for (int i = 0; i < e.n; ++i) f[i] += kc[i] * uj;
  }
  b.nb = 0;
  b.expo = CTL.FORMAT > 0;
  for (int i = 0; i < e.n; ++i) {
    const int32_t g = e.map[2 * i], c = e.map[2 * i + 1];
    // Only the previous DOF is compared, so the grid sequence 1, 2, 1 gives three blocks, not two.
    // The test of i comes first because map has no entry before DOF 0.
    if (i == 0 || g != e.map[2 * i - 2]) {
      if (b.nb == MAXGPB) {
        ERRLIN(cat(" ERROR : Element", fI(label, 8), " has more than", fI(MAXGPB, 2),
                   " grid blocks in one record: no grid-point forces"));
        ENDRUN(true);
      }
      b.grid[b.nb] = g;
      // Components without a DOF in this run stay zero, so a record with only translations shows
      // zero moments.
      for (int k = 0; k < 6; ++k) b.v[b.nb][k] = 0.0;
      ++b.nb;
    }
    b.v[b.nb - 1][c - 1] = f[i];
    // One large value switches the whole record: a moment of 1.0e7 puts the force table of that
    // record in exponent form too.
    if (std::fabs(f[i]) >= 9999999.99) b.expo = true;
  }
}

}  // namespace

void GPFORCE(double* U, int32_t* GID, int32_t* CD, double* T, int32_t* LCID, int32_t* IELEM, int32_t* SETID,
             int32_t* MEMBER, int LDU, int LD) {
  const auto& P = REQ.PRTREQ;
  const bool freq = request_is_set(P(1, 1, 4), P(2, 1, 4)), mreq = request_is_set(P(1, 2, 4), P(2, 2, 4));
  if (!freq && !mreq && CTL.UFOUT[4] == 0 && REQ.POSTOUT[4] == 0) return;
  PTIME(37, 1);
  CONLIN(" GPFOR");
  const int64_t ntot = std::max<int32_t>(MOD.NTOT, 0);
  const int lcases = std::max<int32_t>(MOD.LCASES, 0);
  load_grid_record({GID, nullptr, nullptr, nullptr, CD, T, nullptr, nullptr, nullptr, nullptr});
  load_element_table(IELEM);
  load_set_table(SETID, MEMBER, LD);
  load_displacements(LCID, U, LDU);

  ElmRec e;
  Blocks b;
  for (int group = 1; group <= 2; ++group) {
    if (!(group == 1 ? freq : mreq)) continue;
    const int32_t first = P(1, group, 4), last = P(2, group, 4);
    const int k0 = group == 1 ? 0 : 3;
    const char* p = group == 1 ? "P" : "M";
    const std::string cols = cat(fX(6), "Elem", fX(5), "Node", fX(4), "Dsys", fX(11), p, "1", fX(11), p, "2", fX(11), p,
                                 "3", fX(9), p, "tot");
    for (int l = 0; l < lcases; ++l) {
      const std::string t =
          cat(group == 1 ? "ELEMENT GRID POINT FORCES" : "ELEMENT GRID POINT MOMENTS", " - L.case :", fI(LCID[l], 8));
      NRTab tab;
      tab.first = {cat(fX(19), t), cat(fX(19), std::string(t.size(), '-')), "", cols, ""};
      // The 11 extra dashes match the length of " (continue)".
      tab.cont = {cat(fX(14), t, " (continue)"), cat(fX(14), std::string(t.size() + 11, '-')), "", cols, ""};
      tab.start();
      for (int64_t el = 0; el < ntot; ++el) {
        const int32_t* row10 = IELEM + 10 * el;
        if (skipped(row10[1]) || !request_selects(SETID, MEMBER, LD, first, last, row10[0])) continue;
        for (int64_t rec = std::max(row10[4], 1); rec <= row10[5]; ++rec) {
          read_element_record(rec, e, true, "GPFORCE");
          form(e, U + static_cast<int64_t>(l) * LDU, row10[0], b);
          for (int k = 0; k < b.nb; ++k) {
            // The row is counted before its text is built, because a page change brings the
            // element label back in a row that would otherwise leave it blank.
            const bool page = tab.count();
            const int32_t gp = b.grid[k] - 1;
            const double* v = b.v[k] + k0;
            // The length of the three printed components only; forces and moments are never mixed.
            const double tot = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
            const std::string head = (k == 0 || page) ? cat(fX(2), fI(row10[0], 8), fX(1)) : fX(11);
            LSTLIN(cat(head, fI(GID[gp], 8), fI(CD[gp], 8), value_text(v[0], b.expo), value_text(v[1], b.expo),
                       value_text(v[2], b.expo), value_text(tot, b.expo)));
          }
        }
      }
    }
  }

  if (CTL.UFOUT[4] == 1) {
    for (int l = 0; l < lcases; ++l) {
      uf_dataset_head(57, cat("ZEK_7.2 : ELEMENT GRID POINT FORCES -  L.case :", fI(LCID[l], 8)), 1, 4, {1, 1, LCID[l]}, 0.0);
      for (int64_t el = 0; el < ntot; ++el) {
        const int32_t* row10 = IELEM + 10 * el;
        // Neither the print ranges nor a set limits this dataset.
        if (skipped(row10[1])) continue;
        for (int64_t rec = std::max(row10[4], 1); rec <= row10[5]; ++rec) {
          read_element_record(rec, e, true, "GPFORCE");
          form(e, U + static_cast<int64_t>(l) * LDU, row10[0], b);
          TXTWR(UNIT_UF, cat(fI(row10[0], 10), fI(1, 10), fI(b.nb, 10), fI(6, 10)));
          for (int k = 0; k < b.nb; ++k) {
            double v[6];
            // The listing shows the block as form left it; here it first passes through to_basic
            // with the grid's CD and T.
            to_basic(CD, T, b.grid[k] - 1, b.v[k], v);
            std::string s;
            for (int c = 0; c < 6; ++c) s += fPE(v[c], 13, 5);
            TXTWR(UNIT_UF, s);
          }
        }
      }
      uf_end();
    }
  }

  if (CTL.POSTFMT == 3 && REQ.POSTOUT[4] == 1) {
    for (int64_t el = 0; el < ntot; ++el) {
      const int32_t* row10 = IELEM + 10 * el;
      if (skipped(row10[1]) || INSET(SETID, MEMBER, LD, REQ.POSTSET[4], row10[0]) == 0) continue;
      for (int64_t rec = std::max(row10[4], 1); rec <= row10[5]; ++rec) {
        read_element_record(rec, e, true, "GPFORCE");
        // The cases are the inner loop here, so each record is read once for all of them.
        for (int l = 0; l < lcases; ++l) {
          form(e, U + static_cast<int64_t>(l) * LDU, row10[0], b);
          for (int k = 0; k < b.nb; ++k) {
            const int32_t gp = b.grid[k] - 1;
            const int32_t head[6] = {50000, 100, LCID[l], row10[0], GID[gp], CD[gp]};
            NEUREC(head, 0.0, b.v[k], 6);
          }
        }
      }
    }
  }
  PTIME(37, 2);
}

}  // namespace zek
