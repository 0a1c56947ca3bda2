/*
 * Turns the reduced last stiffness block and the reduced loads into superelement pairs, one for
 * each boundary grid and one for each two grids that are coupled. SUPGEN first gathers its arrays
 * and checks the boundary with SUPCHK, then makes two passes. The first pass picks terms out of
 * the skyline, counts the pairs and parks them on a scratch unit. The second writes the header,
 * which needs that count, and copies the pairs behind it after turning them by the grids' T
 * matrices. The GENEL cards come from the first pass, so they keep the unturned terms.
 */
#include "solve/SUPGEN.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "common/CONTROL.h"
#include "common/EDIT.h"
#include "common/EQNREC.h"
#include "common/GRDREC.h"
#include "common/LCFILE.h"
#include "common/LISTING.h"
#include "common/LOCATE.h"
#include "common/MATMUL.h"
#include "common/MODEL.h"
#include "common/OPNFIL.h"
#include "common/PTIME.h"
#include "common/ELMREC.h"
#include "common/STOP.h"
#include "common/SUPREC.h"
#include "common/UNITS.h"
#include "solve/BLKSTO.h"

namespace zek {

namespace {

constexpr int UNIT_GENEL = 18;  // GENEL.SUP while it is written

std::string head() { return cat(" ERROR : SOLUTION = ", fI(CTL.SOL, 5), " (superelement generation)"); }

// Label and component of equation eq.
EqnRec eqn(int32_t eq) {
  RecIn in;
  EqnRec r;
  if (!read_equation_record(eq, in, r)) damaged_record(UNIT_EQNS);
  return r;
}

std::string e16(double v) { return fE(v, 16, 8); }

// A pair's GENEL card: its (label, component) list, then the lower
// triangle of KP by columns.
void genel(int id, int nl, const int32_t* dofp, const double* kp) {
  std::string l = cat("GENEL", fX(3), fI(id, 8), fX(8));
  int k = 0;
  // The first card has room for three (label, component) pairs and each continuation for four, so
  // nl must be at least 3. Order 12 gives cards of 3, 4, 4 and 1.
  for (; k < 3; ++k) l += cat(fI(dofp[2 * k], 8), fI(dofp[2 * k + 1], 8));
  TXTWR(UNIT_GENEL, "$");
  TXTWR(UNIT_GENEL, l);
  while (k < nl) {
    l = cat("+", fX(7));
    for (int n = 0; n < 4 && k < nl; ++n, ++k) l += cat(fI(dofp[2 * k], 8), fI(dofp[2 * k + 1], 8));
    TXTWR(UNIT_GENEL, l);
  }
  l = cat("*", fX(7), "K", fX(15));
  // "K" takes one field of the first matrix card, leaving three values there and four on later
  // cards. Order 6 has 21 values: 3, then four cards of 4, then 2. inl back at 4 after the loop
  // means nothing is pending.
  int inl = 3;
  for (int r = 0; r < nl; ++r)
    for (int m = r; m < nl; ++m) {
      l += e16(kp[12 * r + m]);
      if (--inl == 0) {
        TXTWR(UNIT_GENEL, l);
        l = cat("*", fX(7));
        inl = 4;
      }
    }
  if (inl != 4) TXTWR(UNIT_GENEL, l);
}

// The pair (KP of order nl held 12 x 12, its DOFs, its loads RL held 12
// per case) as a SUPREC.
void pair_of(const double* kp, const int32_t* dofp, const double* rl, int nl, int32_t lc, SupPair& s) {
  s.n = nl;
  pack_symmetric(kp, 12, nl, s.k);
  COPYI(dofp, s.dof, 2 * nl);
  s.p.assign(static_cast<size_t>(nl) * lc, 0.0);
  // rl keeps a stride of 12 whatever the order, while s.p is packed to nl: for nl = 6 the second
  // case moves from rl + 12 to s.p + 6.
  for (int32_t c = 0; c < lc; ++c) COPYR(rl + 12 * c, s.p.data() + static_cast<int64_t>(c) * nl, nl);
}

// Closes unit u on its temporary file and puts the file in place of name.
void settle(int u, const std::string& tmp, const std::string& name) {
  UCLOSE(u);
  if (std::rename(tmp.c_str(), name.c_str()) != 0) {
    FDELETE(tmp);
    input_error({cat(" ERROR : Cannot open file ", name)});
    ENDRUN(true);
  }
}

}  // namespace

// The suffix goes on the end of the name, so both files share a directory and the rename in settle
// stays within one file system.
std::string SUPTMP(const std::string& name) { return name + ".~ZK"; }

void SUPCHK() {
  const int32_t neq = MOD.NEQ, ieq = MOD.IEQINT;
  const int32_t nsup = ieq <= neq ? (neq - ieq + 1) / 6 : 0;
  if (nsup < 1) {
    input_error({head(), "         but there are no superelement nodes.", ""});
    ENDRUN(true);
  }
  if (MOD.NBLK > 1 && ieq <= MOD.BLKLST[MOD.NBLK - 2]) {
    input_error({head(), "         but superelement span more than one stiffness block", ""});
    ENDRUN(true);
  }
}

void SUPGEN(int32_t* GID, int32_t* CD, double* T, int32_t* MAXA, int32_t* SUPG, int32_t* LCID, double* P,
            double* RL, double* BUF, int32_t NEQ) {
  CONLIN(" SUPGEN");
  PTIME(41, 1);
  const int32_t numnp = MOD.NUMNP, ieq = MOD.IEQINT, nblk = MOD.NBLK, lc = MOD.LCASES;
  const int64_t lblock = MOD.LBLOCK;
  if (!UISOPEN(UNIT_GRIDS)) UOPENX(UNIT_GRIDS, scratch_name(UNIT_GRIDS), UKind::SEQ, UStat::OLD);
  UREWIND(UNIT_GRIDS);
  GrdRec g{GID, nullptr, nullptr, nullptr, CD, T, nullptr, nullptr, nullptr, nullptr};
  if (!read_grid_record(UNIT_GRIDS, g, numnp, MOD.NCORDS)) damaged_record(UNIT_GRIDS);
  UCLOSE(UNIT_GRIDS);
  BlkPlan plan;
  read_block_plan("SUPGEN", MAXA, NEQ, nblk, lblock, plan);
  SUPCHK();
  const int32_t nsup = (NEQ - ieq + 1) / 6;

  read_block(nblk, BUF, lblock);
  if (!UISOPEN(UNIT_LOADS)) UOPENX(UNIT_LOADS, scratch_name(UNIT_LOADS), UKind::SEQ, UStat::OLD);
  if (lc > 0 && !read_load_case_file(UNIT_LOADS, LCID, P, NEQ, NEQ, lc)) damaged_record(UNIT_LOADS);
  const bool eqopen = open_equation_file();

  const std::string name(rtrim(CTL.SUPNAME)), tmp = SUPTMP(name);
  const bool wgenel = CTL.EGRP(9, 9) > 0;  // option 6 of the SUPEL group
  const std::string gtmp = SUPTMP("GENEL.SUP");
  try {
    UOPENX(UNIT_BLOCKS, tmp, UKind::SEQ, UStat::REPLACE);
    if (UISOPEN(UNIT_SCRATCH))
      UREWIND(UNIT_SCRATCH);
    else
      UOPENX(UNIT_SCRATCH, scratch_name(UNIT_SCRATCH), UKind::SEQ, UStat::REPLACE);
    if (wgenel) {
      UOPENX(UNIT_GENEL, gtmp, UKind::TXT, UStat::REPLACE);
      TXTWR(UNIT_GENEL, "$");
      TXTWR(UNIT_GENEL, "$  ZEK_7.2 : GENERAL ELEMENT");
    }
    // A term of the last block, 0.0 outside the stored profile.
    const int64_t base = plan.pos[nblk - 1];
    auto term = [&](int32_t r, int32_t c) {
      // MAXA counts from 1 and gives the diagonal's place, with row r lying c - r words before it.
      // With base 0, MAXA[9] = 40 and MAXA[8] = 34, column 10 stores rows 5 to 10 at 35 to 40; row
      // 4 would fall on 34, the previous column's diagonal, and so reads as 0.0.
      const int64_t at = r + static_cast<int64_t>(MAXA[c - 1]) - c - base;
      const int64_t top = c > 1 ? MAXA[c - 2] - base : 0;
      return at > top && at <= lblock ? BUF[at - 1] : 0.0;
    };

    int npair = 0;
    int32_t list[12], dofp[24];
    double kp[144];
    for (int32_t i = 1; i <= nsup; ++i) {
      SUPG[i - 1] = eqn(ieq + 6 * (i - 1)).grid;
      for (int32_t j = 1; j <= i; ++j) {
        const int nl = j == i ? 6 : 12;
        for (int m = 0; m < 6; ++m) {
          list[m] = ieq + 6 * (j - 1) + m;
          list[m + 6] = ieq + 6 * (i - 1) + m;
        }
        ZEROR(RL, 12 * static_cast<int64_t>(lc));
        for (int m = 0; m < nl; ++m) {
          const EqnRec e = eqn(list[m]);
          dofp[2 * m] = e.grid, dofp[2 * m + 1] = e.comp;
          // Loads go only with a grid's own pair, so summing the pairs counts them once. P is
          // cleared on the way and has to be read again for the FORCE* and MOMENT* cards.
          if (j == i)
            for (int32_t c = 0; c < lc; ++c) {
              double& v = P[static_cast<int64_t>(c) * NEQ + list[m] - 1];
              RL[12 * c + m] = v;
              v = 0.0;
            }
        }
        ZEROR(kp, 144);
        // A grid's own pair is kept even when it is all zero, so each boundary grid appears in the
        // file. Two different grids need a nonzero coupling term.
        bool any = j == i;
        // For two grids only the 6 x 6 coupling block is filled. Their diagonal blocks stay zero
        // because the grids' own pairs already hold them. list[m] never exceeds list[r], so term
        // is asked only for the stored upper triangle.
        for (int r = nl - 6; r < nl; ++r)
          for (int m = 0; m <= (nl == 6 ? r : 5); ++m) {
            const double v = term(list[m], list[r]);
            kp[12 * r + m] = kp[12 * m + r] = v;
            any = any || v != 0.0;
          }
        for (int64_t k = 0; k < 12 * static_cast<int64_t>(lc) && !any; ++k) any = RL[k] != 0.0;
        if (!any) continue;
        ++npair;
        SupPair sp;
        pair_of(kp, dofp, RL, nl, lc, sp);
        SUPWRP(UNIT_SCRATCH, sp, lc);
        if (wgenel) genel(900000 + npair, nl, dofp, kp);
      }
    }

    SupHead head;
    head.npair = npair, head.nsup = nsup, head.ncase = lc;
    head.labels.assign(SUPG, SUPG + nsup);
    head.cases.assign(LCID, LCID + lc);
    SUPWRH(UNIT_BLOCKS, head);
    UREWIND(UNIT_SCRATCH);
    for (int p = 0; p < npair; ++p) {
      SupPair sp;
      if (!SUPRDP(UNIT_SCRATCH, sp, lc)) damaged_record(UNIT_SCRATCH);
      const int nl = sp.n;
      unpack_symmetric(sp.k, nl, kp, 12);
      // TR: T of each triplet's grid on the diagonal.
      double tr[144] = {};
      // Each grid gives two triplets of equations, and both take the same T. LOCATE's index counts
      // from 1, so a value below 1 means the grid was not found.
      for (int m0 = 0; m0 + 2 < nl; m0 += 3) {
        int gi = 0;
        int id = sp.dof[2 * m0];
        LOCATE(GID, id, numnp, gi);
        if (gi < 1) EXSTOP("SUPGEN");
        const double* tg = T + 9 * static_cast<int64_t>(gi - 1);
        for (int a = 0; a < 3; ++a)
          for (int b = 0; b < 3; ++b) tr[12 * (m0 + b) + m0 + a] = tg[3 * b + a];
      }
      // KB = TR KP TR' = B' KP B with B = TR'.
      double kb[144] = {}, w[12], b[144];
      for (int r = 0; r < 12; ++r)
        for (int c = 0; c < 12; ++c) b[12 * c + r] = tr[12 * r + c];
      BTDB(kp, b, kb, w, 1.0, 12, 12, 12, nl, nl);
      pack_symmetric(kb, 12, nl, sp.k);
      for (int32_t c = 0; c < lc; ++c) {
        // The product goes to x first because the load vector is both its input and its
        // destination.
        double x[12];
        MATVEC(tr, sp.p.data() + static_cast<int64_t>(c) * nl, x, 12, nl);
        COPYR(x, sp.p.data() + static_cast<int64_t>(c) * nl, nl);
      }
      SUPWRP(UNIT_BLOCKS, sp, lc);
    }

    if (wgenel && lc > 0) {
      if (!read_load_case_file(UNIT_LOADS, LCID, P, NEQ, NEQ, lc)) damaged_record(UNIT_LOADS);
      for (int32_t c = 0; c < lc; ++c) {
        TXTWR(UNIT_GENEL, "$");
        for (int32_t i = 1; i <= nsup; ++i) {
          // Points at the first of grid i's six loads in case c. With NEQ = 30, ieq = 19, c = 1
          // and i = 2 the offset is 54, which is equation 25 of the second case.
          const double* v = P + static_cast<int64_t>(c) * NEQ + ieq + 6 * (i - 1) - 1;
          int id = eqn(ieq + 6 * (i - 1) + 5).grid, gi = 0;
          LOCATE(GID, id, numnp, gi);
          const int32_t cd = gi > 0 ? CD[gi - 1] : 0;
          // The first three values make the FORCE* card and the last three the MOMENT* card; an
          // all-zero triplet writes none.
          for (int part = 0; part < 2; ++part) {
            const double* u = v + 3 * part;
            if (u[0] == 0.0 && u[1] == 0.0 && u[2] == 0.0) continue;
            TXTWR(UNIT_GENEL, cat(part == 0 ? "FORCE*  " : "MOMENT* ", fI(LCID[c], 16), fI(id, 16), fI(cd, 16),
                                  e16(1.0)));
            TXTWR(UNIT_GENEL, cat("*", fX(7), e16(u[0]), e16(u[1]), e16(u[2])));
          }
        }
      }
    }
    settle(UNIT_BLOCKS, tmp, name);
    if (wgenel) settle(UNIT_GENEL, gtmp, "GENEL.SUP");
  } catch (...) {
    // The old files stay as they were.
    if (UISOPEN(UNIT_BLOCKS)) UCLOSE(UNIT_BLOCKS);
    // A throw can come before this unit is opened or after settle has closed it, hence the test.
    if (UISOPEN(UNIT_GENEL)) UCLOSE(UNIT_GENEL);
    FDELETE(tmp);
    FDELETE(gtmp);
    throw;
  }
  if (eqopen) UCLOSE(UNIT_EQNS);
  PTIME(41, 2);
}

}  // namespace zek
