/*
 * Carves the work array for the eigen modules and computes the normal modes of the structure.
 * EIGDYN loads the block plan, assembles the mass, has LANCOS solve for the modes, turns the
 * eigenvalues into frequencies in place and lists them. It then reads the vectors one at a time
 * from UNIT_MODES into PHI and passes them to the requested outputs. EigCarve lays the grid,
 * element and constraint arrays over the Lanczos work, so each group is valid only in its own
 * phase. The number of modes found goes back through CTL.LAMBDA.
 */
#include "dynamics/EIGDYN.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "common/CONTROL.h"
#include "common/EDIT.h"
#include "common/ELMREC.h"
#include "common/EQNREC.h"
#include "common/LISTING.h"
#include "common/MATMUL.h"
#include "common/MODEL.h"
#include "common/NWORDS.h"
#include "common/NEUREC.h"
#include "common/OPNFIL.h"
#include "common/REQUEST.h"
#include "common/STOP.h"
#include "common/UFILE.h"
#include "common/UNITS.h"
#include "dynamics/MODESHAPE.h"
#include "solve/ADDCON.h"
#include "solve/ADDMAS.h"
#include "solve/BLKSTO.h"
#include "solve/GSMOUT.h"
#include "solve/LANCOS.h"
#include "solve/NODRES.h"
#include "solve/PRINTD.h"

namespace zek {

// In SOL 5 with INCREMEN = 100, mode 3 gets set 104; in SOL 2 it stays 3.
int32_t mode_output_set(int32_t I) {
  if (CTL.SOL == 2) return I;
  if (CTL.SOL == 5) return CTL.INCREMEN + 1 + I;
  return 1 + I;
}

// Builds four groups in the same array. The first runs through to w12; the other three each
// restart at the offset of z, so the space needed is that of the longest group and not their sum.
// Writing to one of these groups destroys what the others held there.
EigCarve::EigCarve(double* work, int64_t maxwrd, const char* label) {
  const int64_t neq = MOD.NEQ, lb = MOD.LBLOCK, np = MOD.NUMNP, lam = CTL.LAMBDA;
  // The extra word keeps both lengths at least 1 when there are no sets or no constraint
  // equations.
  const int64_t members = mulw(MOD.MAXSET + 1, MOD.NSET) + 1, terms = mulw(MOD.NMPCL + 1, MOD.NMPC) + 1;
  nlanc = lanczos_step_limit(CTL.LAMBDA, MOD.NEQ);
  // The work must hold 9 words per Lanczos step and also one full vector: 40 steps with 500
  // equations need 500 words, 100 steps need 900.
  nlwork = std::max<int64_t>(9 * static_cast<int64_t>(nlanc), neq);
  Carve cv(work);
  maxa = cv.I(neq);
  w2 = cv.R(neq);
  w3 = cv.R(neq);
  blk2 = cv.R(mulw(2, lb));
  eigtab = cv.R(3 * lam);
  maxeq = cv.I(lam);
  phi = cv.R(neq);
  // The offset has to be saved before z is carved, since it is where the three overlaid groups
  // begin.
  const int64_t w8 = cv.next;
  z = cv.R(mulw(nlanc, lam));
  w9 = cv.R(3 * neq);
  w10 = cv.R(nlwork);
  w11 = cv.R(nlanc);
  w12 = cv.R(nlanc);
  // Each group is checked on its own because any of the four may be the longest.
  cv.check(maxwrd, label);
  Carve gr(work, w8);
  gid = gr.I(np);
  ideq = gr.I(6 * np);
  cd = gr.I(np);
  t = gr.R(9 * np);
  gr.check(maxwrd, label);
  Carve el(work, w8);
  ielem = el.I(10 * static_cast<int64_t>(MOD.NTOT));
  setid = el.I(MOD.NSET + 1);
  member = el.I(members);
  el.check(maxwrd, label);
  Carve co(work, w8);
  nterm = co.I(MOD.NMPC + 1);
  mpceq = co.I(terms);
  mpccof = co.R(terms);
  iw = co.I(neq);
  w24 = co.R(mulw(2, neq));
  co.check(maxwrd, label);
}

namespace {

// The mass of the elements that the mass-group request selects, with the
// constraint equations eliminated from it.
void mass(int32_t* MAXA, double* W3, double* BUF, double* PHI, int32_t* IELEM, int32_t* SETID, int32_t* MEMBER,
          int32_t* NT, int32_t* EQM, double* AM, int32_t* IW, double* W24, int32_t LDSET, int32_t LDM, int mode) {
  // PHI serves as integer scratch during assembly, so a mode vector in it is lost; the repeated
  // call at the end of EIGDYN comes after the last mode is written for that reason.
  ADDMAS(MAXA, W3, BUF, reinterpret_cast<int32_t*>(PHI), IELEM, SETID, MEMBER, REQ.PRTREQ(1, 1, 6),
         REQ.PRTREQ(2, 1, 6), LDSET);
  ADDCON(MAXA, reinterpret_cast<int32_t*>(W3), BUF, NT, EQM, AM, IW, W24, mode, LDM);
}

// The frequency table.
void frequencies(const double* EIGTAB, const int32_t* MAXEQ, int32_t ld, int32_t nmode) {
  const std::string cols = cat(fX(9), "MODE", fX(6), "FREQUENCY", fX(5), "MODAL MASS", fX(6), "ERROR (%)", fX(5),
                               "NODE", fX(4), "COMP");
  NRTab tab;
  // The warning lines go in ahead of the title, which is why the title lines are appended
  // afterwards instead of assigned.
  if (MOD.NEGPIV > 0) {
    tab.first = {cat(fX(9), "THERE ARE", fI(MOD.NEGPIV, 8), "  FREQUENCIES BELOW", " SHIFTING FREQUENCY"), "", ""};
  }
  for (const std::string& l :
       {cat(fX(34), "FREQUENCIES"), cat(fX(34), std::string(11, '-')), std::string(), std::string(), cols,
        std::string()})
    tab.first.push_back(l);
  tab.cont = {cat(fX(29), "FREQUENCIES (continue)"), cat(fX(29), std::string(22, '-')), "", "",
              cat(fX(9), "MOD", fX(6), "FREQUENCY", fX(5), "MODAL MASS", fX(6), "ERROR (%)", fX(5), "NODE", fX(4),
                  "COMP"),
              ""};
  tab.start();
  for (int32_t i = 0; i < nmode; ++i) {
    tab.count();
    // EIGTAB is stored by columns with stride ld. For ld = 10 and i = 2 the frequency, modal mass
    // and error are words 2, 12 and 22, however many modes were found.
    const double f = EIGTAB[i], gm = EIGTAB[ld + i], err = EIGTAB[2 * static_cast<int64_t>(ld) + i];
    const EqnDof dof = equation_dof(MAXEQ[i]);
    const char* comp = mode_comp_name(dof.comp);
    // An exact zero is printed as 0.0 in the same width, so that it stands out from a small
    // frequency in exponent form.
    const std::string fv = f == 0.0 ? fF(0.0, 15, 1) : fPE(f, 15, 5);
    LSTLIN(cat(fX(5), fI(i + 1, 8), fv, fPE(gm, 15, 5), fPE(err, 15, 5), " ", fI(dof.grid, 8), "  ", comp));
  }
}

// Frequency and modal mass are given twice: as text in the title and as numbers in the real values
// of the data set head.
void universal_mode(int32_t i, double f, double gm, const ModeShape& sh, const int32_t* GID, int64_t np) {
  uf_dataset_head(55, cat("ZEK_7.2 : MODE =", fI(i, 8), fX(3), "Freq =", fPE(f, 11, 4), fX(3), "Mod.mas =", fPE(gm, 11, 4)),
         2, 8, {2, 4, 0, i}, {f, gm, 0.0, 0.0});
  write_uf_mode_grids(sh, GID, np);
}

}  // namespace

void EIGDYN(int32_t* MAXA, double* W2, double* W3, double* BUF, double* EIGTAB, int32_t* MAXEQ, double* PHI,
            double* Z, double* W9, double* W10, double* W11, double* W12, int32_t* GID, int32_t* IDEQ, int32_t* CD,
            double* T, int32_t* IELEM, int32_t* SETID, int32_t* MEMBER, int32_t* NT, int32_t* EQM, double* AM,
            int32_t* IW, double* W24, int64_t LBLOCK, int32_t LAMBDA, int32_t NEQ, int32_t LDSET, int32_t LDM,
            int32_t NLANC, int64_t NLWORK) {
  CONLIN(" EIGDYN");
  if (CTL.SOL == 2) {
    // The element stiffness records are not read again in a modes run.
    if (UISOPEN(UNIT_STIFF)) UCLOSE(UNIT_STIFF, true);
    if (FEXIST(scratch_name(UNIT_STIFF))) FDELETE(scratch_name(UNIT_STIFF));
  }
  // The factor stays in 8-byte reals: rounded to 4 bytes it would move the
  // eigenvalues by far more than the modes are solved to.
  const int32_t nblk = MOD.NBLK;
  {
    // The plan is needed before the mass is assembled, since assembly and solver work block by
    // block on the layout held in MOD.
    BlkPlan p;
    read_block_plan("EIGDYN", MAXA, NEQ, nblk, LBLOCK, p);
    for (int32_t k = 0; k < nblk; ++k) {
      MOD.BLKPOS[k] = p.pos[k];
      MOD.BLKLNK[k] = p.lnk[k];
      MOD.BLKLST[k] = p.lst[k];
    }
  }
  // The ADDCON mode follows the mass type: 2 for MASTYP 1, which also goes through GSMOUT below,
  // and 3 otherwise.
  const int mode = CTL.MASTYP == 1 ? 2 : 3;
  mass(MAXA, W3, BUF, PHI, IELEM, SETID, MEMBER, NT, EQM, AM, IW, W24, LDSET, LDM, mode);
  if (CTL.MASTYP == 1) GSMOUT(MAXA, BUF, 2);
  // The stop comes after the mass has been assembled and before the eigen solution.
  if (CTL.SOFTEXIT == 3) ENDRUN();

  // LAMBDA stays the leading dimension of EIGTAB; the solver may lower the count.
  const int32_t ld = LAMBDA;
  int32_t nmode = LAMBDA;
  LANCOS(MAXA, W2, W3, BUF, EIGTAB, MAXEQ, PHI, Z, W9, W10, W11, W12, NT, EQM, AM, NEQ, MOD.IEQINT, nmode, nblk,
         LBLOCK, MOD.NMPC, NLANC, NLWORK, LDM, CTL.SHIFT, CTL.FZERO, CTL.MASTYP, MOD.NEGPIV, MOD.IPROG, CTL.ERROR);
  // Later phases see the number of modes found. From here on the columns of EIGTAB must be
  // addressed with ld, not with the shared LAMBDA.
  CTL.LAMBDA = nmode;

  const double pi = 2.0 * std::asin(1.0);
  for (int32_t i = 0; i < nmode; ++i) {
    const double lam = EIGTAB[i];
    // The eigenvalue is the square of the circular frequency: 39.478 becomes 1.0. The root is
    // taken of the absolute value and the sign put back, so a slightly negative value from a mode
    // without stiffness gives a small negative frequency and not a NaN.
    EIGTAB[i] = (lam < 0.0 ? -1.0 : 1.0) * std::sqrt(std::fabs(lam)) / (2.0 * pi);
  }
  frequencies(EIGTAB, MAXEQ, ld, nmode);

  const int64_t np = MOD.NUMNP;
  // Loading the grid data overwrites the Lanczos vectors, which is possible now because the modes
  // are read back from UNIT_MODES.
  GrdRec g{};
  g.gid = GID;
  g.cd = CD;
  g.td = T;
  load_grid_record(g);
  load_equation_numbers(IDEQ);

  const bool uf = CTL.UFOUT[10] == 1;
  const bool post = REQ.POSTOUT[10] == 1;
  const bool pat = post && CTL.POSTFMT == 1, fem = post && CTL.POSTFMT == 2, neu = post && CTL.POSTFMT == 3;
  const int32_t first = REQ.PRTREQ(1, 1, 3), last = REQ.PRTREQ(2, 1, 3);
  UREWIND(UNIT_MODES);
  RecIn rec;
  // The shape refers to PHI, so the one object serves for each mode in turn as PHI is refilled.
  const ModeShape sh{PHI, IDEQ, CD, T};
  for (int32_t i = 1; i <= nmode; ++i) {
    // The two reals ahead of the vector, 16 bytes, are read and dropped; the values used come from
    // EIGTAB, where the frequency is already converted.
    next_record(UNIT_MODES, rec, 16 + 8 * static_cast<int64_t>(NEQ));
    rec.r();
    rec.r();
    rec.R(PHI, NEQ);
    const double f = EIGTAB[i - 1], gm = EIGTAB[ld + i - 1];
    if (uf) universal_mode(i, f, gm, sh, GID, np);
    if (pat)
      write_patran_mode(patran_file_name("ZEK_MOD", i, ".DIS"), cat("ZEK_7.2 : MODE =", fI(i, 4)),
                        cat("Frequency =", fPE(f, 11, 4)), sh, GID, np);
    // Modes count from 1, so a request of 0 to 0 lists none.
    if (first <= i && i <= last)
      list_mode_shape(cat("MODE :", fI(i, 8), fX(3), "Freq =", fPE(f, 11, 4), fX(3), "Mod.mas =", fPE(gm, 11, 4)), 57,
                      68, 1, sh, GID, CD, np);
    if (fem) femap_displacements(mode_output_set(i), np, GID, [&](int64_t n, double* v) { sh.basic(n, v); });
    // The case argument is 0 because normal modes belong to no load case; EIGBUC passes its case
    // identifier there.
    if (neu) write_neutral_mode(70000, 200, i, 0, f, sh, GID, CD, np);
  }
  // The eigensolver factorised the mass in place; the transient phase needs it.
  if (MOD.NEGPIV != 0 && CTL.MASTYP == 1 && CTL.SOL == 5)
    mass(MAXA, W3, BUF, PHI, IELEM, SETID, MEMBER, NT, EQM, AM, IW, W24, LDSET, LDM, 2);
}

}  // namespace zek
