/*
 * Finds the forces and moments that a superelement and the structure exert on each other at the
 * boundary grids: stiffness times displacement, summed over the element's stiffness records, less
 * the loads of the case. F gathers the sums in the grids' own systems and G holds the same vectors
 * turned into the superelement's system. The recovery file is read strictly in sequence: a count
 * record, a boundary record, then one load record per stiffness record. Listing rows go out
 * element by element, while values for the load cards wait on UNIT_SCRATCH, because the cards are
 * ordered by quantity before element.
 */
#include "results/line/STRES9.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "common/CONTROL.h"
#include "common/EDIT.h"
#include "common/ELMREC.h"
#include "common/GRDREC.h"
#include "common/LISTING.h"
#include "common/MATMUL.h"
#include "common/MODEL.h"
#include "common/OPNFIL.h"
#include "common/REQUEST.h"
#include "common/STOP.h"
#include "common/UNITS.h"
#include "results/line/STROUT.h"

namespace zek {

namespace {

constexpr int UNIT_SUP = 17;  // ZEK.SUP while it is written

// Returns a 1-based position so that 0 can mean absent; with duplicate labels the first wins, and
// an empty list gives 0.
int find(const int32_t* list, int32_t n, int32_t label) {
  for (int32_t i = 0; i < n; ++i)
    if (list[i] == label) return i + 1;
  return 0;
}

std::string val(double v, bool expo) { return expo ? fPE(v, 13, 4) : fF(v, 13, 2); }

// One ZEK.SUP card of two large-field lines in the layout that the static
// load reader takes for the deck's version: components in fields 4 to 6
// below 7.0, a factor in field 4 and the components in fields 5 to 7 from
// 7.0 on.
void card(const char* name, int32_t sid, int32_t grid, int32_t sys, const double* v) {
  const std::string head = cat(name, fI(sid, 16), fI(grid, 16), fI(sys, 16));
  if (CTL.VERSION >= 7.0) {
    // The factor 1.0 lets the components stand as actual forces or moments. Names arrive padded to
    // 8 characters, which puts the 16-wide fields in their columns.
    TXTWR(UNIT_SUP, cat(head, fPE(1.0, 16, 8)));
    TXTWR(UNIT_SUP, cat("*", fX(7), fPE(v[0], 16, 8), fPE(v[1], 16, 8), fPE(v[2], 16, 8)));
  } else {
    TXTWR(UNIT_SUP, cat(head, fPE(v[0], 16, 8)));
    TXTWR(UNIT_SUP, cat("*", fX(7), fPE(v[1], 16, 8), fPE(v[2], 16, 8)));
  }
}

}  // namespace

// Options 1 to 3 and 4 to 6 pair off by quantity: 2 and 5 give moments, 3 and 6 both, and the
// rest, out-of-range values included, give forces. The underline takes its length from the
// finished title, so it also covers " (continue)".
std::vector<std::string> STHEAD9(int opt, int hkind, int sol, int32_t id, double time) {
  std::string h = sol == 5 ? cat("SUPEL ELEMENTS - Time :", fPE(time, 12, 5)) : cat("SUPEL ELEMENTS - L.case :", fI(id, 8));
  int ind = sol == 5 ? 24 : 25;
  if (hkind == 2) {
    h += " (continue)";
    ind = sol == 5 ? 18 : 19;
  }
  std::vector<std::string> v = {cat(fX(ind), h), cat(fX(ind), std::string(h.size(), '-')), "", ""};
  const std::string lead = cat(fX(7), "Elem", fX(4), "Node", fX(4), "Dsys");
  if (opt == 2 || opt == 5)
    v.push_back(cat(lead, fX(11), "M1", fX(11), "M2", fX(11), "M3", fX(9), "Mtot"));
  else if (opt == 3 || opt == 6)
    v.push_back(cat(lead, fX(8), "R1/M1", fX(8), "R2/M2", fX(8), "R3/M3", fX(4), "Rtot/Mtot"));
  else
    v.push_back(cat(lead, fX(11), "R1", fX(11), "R2", fX(11), "R3", fX(9), "Rtot"));
  v.push_back("");
  return v;
}

void STRES9(StrCall& c) {
  const int kgrp = MOD.KGRP;
  const int32_t* grp = MOD.EGRP[kgrp];
  const int nel = grp[3], opt = grp[4];
  const bool stage = grp[5] > 0 || grp[6] > 0 || grp[7] > 0 || grp[8] > 0;
  // At least one load column is assumed even without load cases, matching the slice size in the
  // routine table and the record length read below.
  const int32_t numnp = MOD.NUMNP, lcase = std::max(MOD.LCASE, 1);
  int32_t *glab = c.I(0), *gsys = c.I(1), *sb = c.I(3), *eb = c.I(4);
  double *gtr = c.W[2], *F = c.W[5], *G = c.W[6], *Q = c.W[7];
  const StrSel sel(9);
  NRTab tab;
  if (sel.any()) {
    tab.first = STHEAD9(opt, 1, CTL.SOL, c.ID, c.T);
    tab.cont = STHEAD9(opt, 2, CTL.SOL, c.ID, c.T);
    tab.start();
  }
  {
    if (!UISOPEN(UNIT_GRIDS)) UOPENX(UNIT_GRIDS, scratch_name(UNIT_GRIDS), UKind::SEQ, UStat::OLD);
    UREWIND(UNIT_GRIDS);
    GrdRec r{glab, nullptr, nullptr, nullptr, gsys, gtr, nullptr, nullptr, nullptr, nullptr};
    if (!read_grid_record(UNIT_GRIDS, r, numnp, MOD.NCORDS)) damaged_record(UNIT_GRIDS);
    UCLOSE(UNIT_GRIDS);
  }
  if (UISOPEN(UNIT_SCRATCH))
    UREWIND(UNIT_SCRATCH);
  else
    UOPENX(UNIT_SCRATCH, scratch_name(UNIT_SCRATCH), UKind::SEQ, UStat::REPLACE);

  RecIn in;
  for (int e = 0; e < nel; ++e) {
    stress_progress(++c.K);
    if (!SEQRD(UNIT_RECOVER, in) || in.size() != 12) damaged_record(UNIT_RECOVER);
    const int32_t eid = in.i(), nsub = in.i(), nb = in.i();
    // F, G, sb and eb are sized for NUMNP grids, so nb must be checked before anything is read
    // into them.
    if (nb < 0 || nb > numnp) damaged_record(UNIT_RECOVER);
    if (!SEQRD(UNIT_RECOVER, in)) damaged_record(UNIT_RECOVER);
    double R[9];
    in.R(R, 9);
    in.I(eb, nb);
    in.I(sb, nb);
    if (in.short_read) damaged_record(UNIT_RECOVER);
    ZEROR(F, 6 * static_cast<int64_t>(nb));
    ZEROR(G, 6 * static_cast<int64_t>(nb));
    const int64_t r1 = element_word(c.IE, c.K, IE_REC1), r2 = element_word(c.IE, c.K, IE_REC2);
    if (r2 - r1 + 1 != nsub) damaged_record(UNIT_RECOVER);
    for (int64_t r = r1; r <= r2; ++r) {
      int n = 0;
      int32_t eq[MAXDOF], l2[MAXDOF], dofmap[2 * MAXDOF];
      if (!read_dof_record(r, 12, n, eq, l2)) damaged_record(UNIT_DOFS);
      double kp[78], k[144], ue[12], fe[12];
      if (!read_stiffness_record(r, n, kp, dofmap)) damaged_record(UNIT_STIFF);
      unpack_symmetric(kp, n, k, 12);
      // Equation numbers are 1-based and may carry a sign; 0 marks a freedom with no equation,
      // whose displacement is taken as zero.
      for (int i = 0; i < n; ++i) ue[i] = eq[i] != 0 ? c.U[std::abs(eq[i]) - 1] : 0.0;
      MATVEC(k, ue, fe, 12, n);
      for (int i = 0; i < n; ++i) {
        const int32_t gi = dofmap[2 * i], comp = dofmap[2 * i + 1];
        const int p = gi >= 1 && gi <= numnp ? find(sb, nb, glab[gi - 1]) : 0;
        if (p == 0 || comp < 1 || comp > 6) EXSTOP_TEXT("_EX STRES9: PROGRAM ERROR_1");
        // Several stiffness records can contribute to one grid, so their shares add up. Grid
        // position p = 2 with component 3 lands in F[8].
        F[6 * (p - 1) + comp - 1] += fe[i];
      }
      if (!SEQRD(UNIT_RECOVER, in)) damaged_record(UNIT_RECOVER);
      const int ng = in.i();
      // Six grids are the limit of gl and of the Q slice, which has 6 components * 6 grids per
      // load column.
      if (ng < 1 || ng > 6) damaged_record(UNIT_RECOVER);
      in.R(Q, 6 * static_cast<int64_t>(ng) * lcase);
      int32_t gl[6];
      in.I(gl, ng);
      if (in.short_read) damaged_record(UNIT_RECOVER);
      for (int j = 0; j < ng; ++j) {
        const int32_t gi = gl[j];
        if (gi < 1 || gi > numnp) damaged_record(UNIT_RECOVER);
        double P[6] = {}, x[3];
        // Loads lie by load column, then grid, then component: with ng = 2, l = 1, j = 1 and kk =
        // 0 the index into Q is 18.
        for (int kk = 0; kk < 6; ++kk)
          for (int32_t l = 0; l < lcase; ++l) P[kk] += Q[6 * ng * l + 6 * j + kk] * c.LF[6 * l + kk];
        if (gsys[gi - 1] != 0) {
          double tt[9];
          // The transpose turns the load into the grid's own system, in which F is summed. It is
          // taken on a copy because gtr is needed unchanged for G below.
          COPYR(gtr + 9 * static_cast<int64_t>(gi - 1), tt, 9);
          TRANSQ(tt, 3, 3);
          for (int h = 0; h < 2; ++h) {
            MATVEC(tt, P + 3 * h, x, 3, 3);
            COPYR(x, P + 3 * h, 3);
          }
        }
        const int p = find(sb, nb, glab[gi - 1]);
        if (p == 0) EXSTOP_TEXT("_EX STRES9: PROGRAM ERROR_2");
        // Taking the load off stiffness times displacement leaves the force that the structure
        // applies at the grid.
        for (int kk = 0; kk < 6; ++kk) F[6 * (p - 1) + kk] -= P[kk];
      }
    }
    if (stage) SEQWR(UNIT_SCRATCH, Rec().i(eid).i(nb));
    std::vector<int> gidx(static_cast<size_t>(nb));
    for (int32_t b = 0; b < nb; ++b) {
      const int gi = find(glab, numnp, sb[b]);
      if (gi == 0) EXSTOP_TEXT("_EX STRES9: PROGRAM ERROR_1");
      gidx[b] = gi;
      double rt[9];
      // gtr leads out of the grid's system and R into the superelement's, so rt does both in one
      // product.
      MATMUL(R, gtr + 9 * static_cast<int64_t>(gi - 1), rt, 3, 3, 3, 3, 3, 3);
      for (int h = 0; h < 2; ++h) MATVEC(rt, F + 6 * b + 3 * h, G + 6 * b + 3 * h, 3, 3);
    }
    // Negation comes after G is formed: G keeps the action on the superelement and F becomes the
    // opposite action on the structure. Doing it earlier would give both the same sign.
    for (int64_t k = 0; k < 6 * static_cast<int64_t>(nb); ++k) F[k] = -F[k];
    const bool take = sel.any() && sel.take(c, eid);
    for (int32_t b = 0; b < nb; ++b) {
      auto vec8 = [](const double* v, double* out) {
        out[0] = v[0], out[1] = v[1], out[2] = v[2];
        out[3] = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
        out[4] = v[3], out[5] = v[4], out[6] = v[5];
        out[7] = std::sqrt(v[3] * v[3] + v[4] * v[4] + v[5] * v[5]);
      };
      double vs[8], ve[8];
      vec8(F + 6 * b, vs);
      vec8(G + 6 * b, ve);
      const int32_t sys = gsys[gidx[b] - 1];
      if (stage) SEQWR(UNIT_SCRATCH, Rec().i(sb[b]).i(eb[b]).i(sys).R(vs, 8).R(ve, 8));
      // Staging above precedes this skip, so cards are also written for elements the listing
      // leaves out.
      if (!take || opt < 1 || opt > 6) continue;
      bool expo = CTL.FORMAT > 0;
      for (int k = 0; k < 8; ++k) expo = expo || std::fabs(vs[k]) > 9999999.99 || std::fabs(ve[k]) > 9999999.99;
      const bool se = opt <= 3;
      const double* v = se ? ve : vs;
      const int32_t lab = se ? eb[b] : sb[b], ds = se ? 0 : sys;
      const int from = (opt == 2 || opt == 5) ? 4 : 0;
      const int cnt = (opt == 3 || opt == 6) ? 8 : 4;
      std::string row = b == 0 ? cat(fX(3), fI(eid, 8), fI(lab, 8), fI(ds, 8)) : cat(fX(11), fI(lab, 8), fI(ds, 8));
      for (int k = from; k < from + std::min(cnt, 4); ++k) row += val(v[k], expo);
      LSTLIN(row);
      if (cnt == 8) {
        std::string r2 = fX(27);
        for (int k = 4; k < 8; ++k) r2 += val(v[k], expo);
        LSTLIN(r2);
      }
      // Lines counted after the row: one for an element's first grid, two
      // for each later one, whatever the row's lines.
      tab.count();
      if (b > 0) tab.count();
    }
  }

  if (!stage || !(CTL.SOL == 1 || CTL.SOL == 3)) return;
  // ZEK.SUP: the first case writes a new file, which replaces the old one
  // only when it is whole; later cases append.
  const std::string tmp = "ZEK.SUP.~ZK";
  if (c.C == 1) {
    UOPENX(UNIT_SUP, tmp, UKind::TXT, UStat::REPLACE);
  } else {
    UOPENX(UNIT_SUP, "ZEK.SUP", UKind::TXT, UStat::APPEND);
  }
  try {
    static const char* TITLES[4] = {"$   STRUCTURE TO SUPERELEMENT NODAL FORCES", "$   STRUCTURE TO SUPERELEMENT NODAL MOMENTS",
                                    "$   SUPERELEMENT TO STRUCTURE NODAL FORCES", "$   SUPERELEMENT TO STRUCTURE NODAL MOMENTS"};
    for (int w = 5; w <= 8; ++w) {
      if (grp[w] <= 0) continue;
      // Cards are grouped by quantity first, so each of the up to four passes rereads the staged
      // records in the order they were written: one header per element, then nb grid records.
      UREWIND(UNIT_SCRATCH);
      for (int e = 0; e < nel; ++e) {
        if (!SEQRD(UNIT_SCRATCH, in)) damaged_record(UNIT_SCRATCH);
        const int32_t eid = in.i(), nb = in.i();
        for (const char* l : {"$", "$"}) TXTWR(UNIT_SUP, l);
        TXTWR(UNIT_SUP, cat("$   SUPERELEMENT No :", fI(eid, 8)));
        TXTWR(UNIT_SUP, cat("$   LOAD CASE    No :", fI(c.ID, 8)));
        TXTWR(UNIT_SUP, "$   -------------------------");
        TXTWR(UNIT_SUP, "$");
        TXTWR(UNIT_SUP, TITLES[w - 5]);
        TXTWR(UNIT_SUP, "$");
        TXTWR(UNIT_SUP, "$");
        for (int32_t b = 0; b < nb; ++b) {
          if (!SEQRD(UNIT_SCRATCH, in)) damaged_record(UNIT_SCRATCH);
          const int32_t s = in.i(), el = in.i(), sys = in.i();
          double vs[8], ve[8];
          in.R(vs, 8);
          in.R(ve, 8);
          if (in.short_read) damaged_record(UNIT_SCRATCH);
          switch (w) {
            case 5: card("FORCE*  ", c.ID, el, 0, ve); break;
            case 6: card("MOMENT* ", c.ID, el, 0, ve + 4); break;
            case 7: card("FORCE*  ", c.ID, s, sys, vs); break;
            default: card("MOMENT* ", c.ID, s, sys, vs + 4); break;
          }
        }
      }
    }
  } catch (...) {
    if (UISOPEN(UNIT_SUP)) UCLOSE(UNIT_SUP);
    if (c.C == 1) FDELETE(tmp);  // the old file stays
    throw;
  }
  UCLOSE(UNIT_SUP);
  // The rename comes after the unit is closed and the file is whole; on failure the temporary file
  // is removed and the run ends.
  if (c.C == 1 && std::rename(tmp.c_str(), "ZEK.SUP") != 0) {
    FDELETE(tmp);
    input_error({" ERROR : Cannot open file ZEK.SUP"});
    ENDRUN(true);
  }
}

}  // namespace zek
