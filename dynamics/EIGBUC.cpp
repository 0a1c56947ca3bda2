/*
 * Solves the buckling eigenproblem of one load case and writes out its multipliers and mode
 * shapes. EIGBUC loads the block plan, prepares a shifted factor if SHIFT is not zero, assembles
 * the geometric stiffness as the second matrix and calls LANCOS. It then lists the multipliers and
 * reads the vectors back one by one from UNIT_MODES into PHI for the requested outputs. The steps
 * share work arrays and the settings in MOD, CTL and REQ, so their order matters: PHI, for
 * instance, is integer scratch during assembly and holds a mode only later.
 */
#include "dynamics/EIGBUC.h"

#include <string>

#include "common/CONTROL.h"
#include "common/EDIT.h"
#include "common/EQNREC.h"
#include "common/LISTING.h"
#include "common/MODEL.h"
#include "common/REQUEST.h"
#include "common/STOP.h"
#include "common/UNITS.h"
#include "dynamics/MODESHAPE.h"
#include "solve/ADDCON.h"
#include "solve/ADDGEO.h"
#include "solve/ADDSTF.h"
#include "solve/BLKSTO.h"
#include "solve/DECOMP.h"
#include "solve/FIXOTO.h"
#include "solve/GSMOUT.h"
#include "solve/LANCOS.h"
#include "solve/NODRES.h"
#include "solve/PRINTD.h"

namespace zek {

namespace {

// The buckling load multipliers of the case.
void multipliers(const double* EIGTAB, const int32_t* MAXEQ, int32_t ld, int32_t nmode, int32_t lcid) {
  const std::string cols =
      cat(fX(17), "MODE", fX(9), "LAMBDA", fX(6), "ERROR (%)", fX(5), "NODE", fX(4), "COMP");
  NRTab tab;
  if (MOD.NEGPIV > 0)
    tab.first = {cat(fX(14), "THERE ARE", fI(MOD.NEGPIV, 8), "  EIGENVALUES BELOW", " SHIFTING EIGENVALUE"), "", ""};
  for (const std::string& l : {cat(fX(20), "BUCKLING LOAD MULTIPLIERS - L.case :", fI(lcid, 8)),
                               cat(fX(20), std::string(44, '-')), std::string(), std::string(), cols, std::string()})
    tab.first.push_back(l);
  tab.cont = {cat(fX(15), "BUCKLING LOAD MULTIPLIERS - L.case :", fI(lcid, 8), " (continue)"),
              cat(fX(15), std::string(55, '-')), "", "", cols, ""};
  tab.start();
  for (int32_t i = 0; i < nmode; ++i) {
    tab.count();
    // MAXEQ holds an equation number, which is translated to the grid label and component shown in
    // the last two columns.
    const EqnDof dof = equation_dof(MAXEQ[i]);
    // The error is the third column of EIGTAB. Its stride is ld, the requested count, even if
    // fewer modes were found: with ld = 10, row i = 3 reads word 23.
    LSTLIN(cat(fX(13), fI(i + 1, 8), fPE(EIGTAB[i], 15, 5), fPE(EIGTAB[2 * static_cast<int64_t>(ld) + i], 15, 5), " ",
               fI(dof.grid, 8), "  ", mode_comp_name(dof.comp)));
  }
  if (nmode >= ld) return;
  // The eigensolver counted every multiplier above the shift: a case whose
  // loads only stretch the structure has none above zero.
  const std::string sigma = fPE(-CTL.SHIFT, 12, 4);
  // The bound in the note is -SHIFT, so a SHIFT of -2 is reported as 2.
  const std::string note = nmode == 0 ? cat("NO BUCKLING LOAD MULTIPLIER ABOVE", sigma)
                                      : cat("ONLY", fI(nmode, 8), " BUCKLING LOAD MULTIPLIERS ABOVE", sigma);
  tab.count();
  LSTLIN("");
  tab.count();
  LSTLIN(cat(fX(13), note));
  // The listing line leaves out the case because the table heading names it; this copy has to
  // carry it.
  CONLIN(cat(" L.case :", fI(lcid, 8), " - ", note));
}

}  // namespace

void EIGBUC(int32_t* MAXA, double* W2, double* W3, double* BUF, double* EIGTAB, int32_t* MAXEQ, double* PHI,
            double* Z, double* W9, double* W10, double* W11, double* W12, int32_t* GID, int32_t* IDEQ, int32_t* CD,
            double* T, int32_t* IELEM, int32_t* SETID, int32_t* MEMBER, int32_t* NT, int32_t* EQM, double* AM,
            int32_t* IW, double* W24, int64_t LBLOCK, int32_t LAMBDA, int32_t NEQ, int32_t LDSET, int32_t LDM,
            int32_t NLANC, int64_t NLWORK, int32_t L, int32_t LCID) {
  const int32_t nblk = MOD.NBLK;
  {
    // The plan is copied to MOD because the block routines called below are not handed these three
    // arrays.
    BlkPlan p;
    read_block_plan("EIGBUC", MAXA, NEQ, nblk, LBLOCK, p);
    for (int32_t k = 0; k < nblk; ++k) {
      MOD.BLKPOS[k] = p.pos[k];
      MOD.BLKLNK[k] = p.lnk[k];
      MOD.BLKLST[k] = p.lst[k];
    }
  }
  if (CTL.SHIFT != 0.0) {
    // The stiffness plus SHIFT times this case's geometric stiffness.
    ADDSTF(MAXA, W2, BUF, IELEM, SETID, MEMBER, REQ.PRTREQ(1, 1, 6), REQ.PRTREQ(2, 1, 6), LDSET);
    // Constraints are eliminated after assembly and before factorisation. The mode is 1 for the
    // stiffness and 2 for the geometric matrix below.
    ADDCON(MAXA, reinterpret_cast<int32_t*>(W2), BUF, NT, EQM, AM, IW, W24, 1, LDM);
    if (CTL.FIXOTO > 0) {
      // The fixed directions were listed with the static solution.
      REQ.ECHO[5] = 0;
      FIXOTO(MAXA, BUF, CD, GID, IDEQ, LBLOCK);
    }
    // The matrix kept earlier is dropped first, and the new one is kept ahead of DECOMP, while it
    // is still unfactored.
    DROPKEPT();
    KEEPSTIFF(BUF, nblk, LBLOCK);
    DECOMP(MAXA, reinterpret_cast<int32_t*>(W2), PHI, BUF, 1, NEQ, MOD.IEQINT, nblk, LBLOCK, MOD.NEGPIV, MOD.IPROG,
           0, CTL.ERROR);
  }
  // PHI can be lent as integer scratch here since no mode has been read into it yet.
  ADDGEO(MAXA, W3, BUF, reinterpret_cast<int32_t*>(PHI), IELEM, SETID, MEMBER, REQ.PRTREQ(1, 1, 6),
         REQ.PRTREQ(2, 1, 6), LDSET);
  ADDCON(MAXA, reinterpret_cast<int32_t*>(W3), BUF, NT, EQM, AM, IW, W24, 2, LDM);
  GSMOUT(MAXA, BUF, 2);
  // A SOFTEXIT of 3 ends the run with the matrices assembled but no eigen solution started.
  if (CTL.SOFTEXIT == 3) ENDRUN();

  CTL.MASTYP = 1;
  // LANCOS may lower nmode, whereas ld must keep the column stride of EIGTAB and the numbering
  // step of BUCKNO.
  const int32_t ld = LAMBDA;
  int32_t nmode = LAMBDA;
  LANCOS(MAXA, W2, W3, BUF, EIGTAB, MAXEQ, PHI, Z, W9, W10, W11, W12, NT, EQM, AM, NEQ, MOD.IEQINT, nmode, nblk,
         LBLOCK, MOD.NMPC, NLANC, NLWORK, LDM, CTL.SHIFT, CTL.FZERO, CTL.MASTYP, MOD.NEGPIV, MOD.IPROG, CTL.ERROR);
  multipliers(EIGTAB, MAXEQ, ld, nmode, LCID);

  const bool uf = CTL.UFOUT[10] == 1;
  const bool post = REQ.POSTOUT[10] == 1;
  const int32_t first = REQ.PRTREQ(1, 1, 3), last = REQ.PRTREQ(2, 1, 3);
  if (first == 0 && last == 0 && !uf && !post) return;
  const bool pat = post && CTL.POSTFMT == 1, fem = post && CTL.POSTFMT == 2, neu = post && CTL.POSTFMT == 3;

  const int64_t np = MOD.NUMNP;
  // The grid arrays are carved over the Lanczos vectors, so they can be filled only once LANCOS is
  // done with Z.
  GrdRec g{};
  g.gid = GID;
  g.cd = CD;
  g.td = T;
  load_grid_record(g);
  load_equation_numbers(IDEQ);
  UREWIND(UNIT_MODES);
  RecIn rec;
  const ModeShape sh{PHI, IDEQ, CD, T};
  for (int32_t i = 1; i <= nmode; ++i) {
    // A record holds two leading reals, skipped here, and NEQ vector terms: 8016 bytes for NEQ =
    // 1000.
    next_record(UNIT_MODES, rec, 16 + 8 * static_cast<int64_t>(NEQ));
    rec.r();
    rec.r();
    rec.R(PHI, NEQ);
    const double lam = EIGTAB[i - 1];
    // Counting by ld and not by nmode keeps the numbers of the cases apart when one finds fewer
    // modes: with ld = 10, mode 2 of case 3 is 22.
    const int64_t k = BUCKNO(L, ld, i);
    if (uf) {
      uf_dataset_head(55, cat("ZEK_7.2 : BUCKLING MODE =", fI(i, 4), fX(3), "Lambda =", fPE(lam, 11, 4)), 1, 8, {1, 1, LCID},
             0.0);
      write_uf_mode_grids(sh, GID, np);
    }
    // Every case has its files: the modes of the cases are numbered on.
    if (pat)
      write_patran_mode(patran_file_name("ZEK_MOD", k, ".DIS"), cat("ZEK_7.2 : MODE =", fI(i, 4)),
                        cat("Lambda =", fPE(lam, 11, 4), fX(3), "L.case :", fI(LCID, 8)), sh, GID, np);
    if (first <= i && i <= last)
      list_mode_shape(cat("BUCKLING MODE :", fI(i, 4), fX(3), "L.case :", fI(LCID, 8), fX(3), "Lambda =",
                          fPE(lam, 11, 4)),
                      60, 71, 2, sh, GID, CD, np);
    // Adding LCASES puts the mode sets above the numbers 1 to LCASES: 3 cases and k = 22 give set
    // 25.
    if (fem)
      femap_displacements(static_cast<int32_t>(MOD.LCASES + k), np, GID, [&](int64_t n, double* v) { sh.basic(n, v); });
    // Word 5 holds the case identifier, so that the cases' records differ.
    if (neu) write_neutral_mode(70000, 300, i, LCID, lam, sh, GID, CD, np);
  }
}

}  // namespace zek
