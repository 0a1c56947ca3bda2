/*
 * Reads the element cards of a shell group, completes each from its property entry, checks it, and
 * hands its matrices, recovery data and loads to ELMSET. The loop in generate_shell12 serves any
 * Shell12Type and leaves the formulation to two hooks, FORM and FINISH; SHELL1 supplies
 * form_shell1 and finish_shell1. FORM must run first, because it leaves its sub-triangle results
 * in the shared S1 for FINISH to transform into the nodal matrices. S1, the ShellWork and the
 * recovery buffers are static and reused, so one element must be finished and passed on before the
 * next is formed.
 */
#include "elements/shell/GEN06.h"

#include <array>
#include <string>
#include <vector>

#include "common/CARDS.h"
#include "common/CONTROL.h"
#include "common/EDIT.h"
#include "common/GETCRD.h"
#include "common/LISTING.h"
#include "common/MASSCG.h"
#include "common/MATMUL.h"
#include "common/MODEL.h"
#include "common/OPNFIL.h"
#include "common/PROPREC.h"
#include "common/SH12REC.h"
#include "common/UFILE.h"
#include "common/UNITS.h"
#include "deck/CRDTAB.h"
#include "elements/line/QPRLOD.h"
#include "elements/shell/SH1MAT.h"
#include "elements/shell/SH1STF.h"
#include "elements/shell/shell12frame.h"

namespace zek {

namespace {

constexpr double PI = 3.14159265358979323846;

void option_block(const Shell12Type& ty, const int32_t* w) {
  // Type 7 has three further options, w[7] to w[9]; other types return before those are printed.
  const bool two = ty.TYPE == 7;
  int line = 0;
  PAGEHD(0, line);
  LSTLIN(cat(fX(18), ty.TITLE));
  LSTLIN(cat(fX(18), std::string(30, '-')));
  LSTLIN("");
  LSTLIN(option_value("Number of elements                          =", w[3]));
  LSTLIN("");
  LSTLIN(option_value("Element type option (global)                =", w[4]));
  for (const char* t : {"=1 shell", "=2 membrane", "=3 plate"}) LSTLIN(option_text(t));
  LSTLIN("");
  LSTLIN(option_value("Stress type option                          =", w[5]));
  static const char* const stress[10] = {"Sigx,Sigy,Taxy,Vmis/Tsai (mid)",
                                         "Sigx,Sigy,Taxy,Vmis/Tsai (top, mid, bot)",
                                         "Smax,Smin,Tmax,Vmis/Tsai (mid)",
                                         "Smax,Smin,Tmax,Vmis/Tsai (top, mid, bot)",
                                         "Nx,Ny,Nxy,Mx,My,Mxy,Vmis",
                                         "Nmax,Nmin,Nxymax,Vmis",
                                         "Mmax,Mmin,Mxymax,Vmis",
                                         "Nmax,Nmin,Nxymax,Mmax,Mmin,Mxymax,Vmis",
                                         " Epsx,Epsy,Epsxy,M.S. (mid)",
                                         "Epsx,Epsy,Epsxy,M.S. (top, mid, bot)"};
  for (int k = 0; k < 10; ++k) {
    // Keeps the type 7 texts in one column: "=1" takes two blanks, "=10" takes one, and "=9" takes
    // one because its text already begins with a blank.
    const std::string gap = two && k < 8 ? "  " : " ";
    LSTLIN(option_text(cat("=", std::to_string(k + 1), gap, stress[k]), two ? 46 : 45));
  }
  LSTLIN("");
  LSTLIN(option_value("Internal forces orientation                 =", w[6]));
  for (const char* t : {"=1 Local element system (XY)", "=2 Local element system (XY) - isotropic",
                        "   Material  system (1-2)    - ortotropic", "   Referent  system (0-90)   - multilayered"})
    LSTLIN(option_text(t));
  if (!two) return;
  LSTLIN("");
  LSTLIN(option_value("Stress location option                      =", w[7]));
  for (const char* t : {"=1 center", "=2 middle of the edges", "=3 center + middle of the edges", "=4 nodes"})
    LSTLIN(option_text(t));
  LSTLIN("");
  LSTLIN(option_value("Incopatible modes                           =", w[8]));
  for (const char* t : {"=1 yes", "=2 no"}) LSTLIN(option_text(t));
  LSTLIN("");
  LSTLIN(option_value("Quad element integration                    =", w[9]));
  for (const char* t : {"=2 Gaussian 2x2 integration", "=3 Gaussian 3x3 integration"}) LSTLIN(option_text(t));
}

// The widths match the rows printed in generate_shell12: 2 + 9 characters for Elem, 9 each for
// Pid, the four grids and Mid, and 13 for Thickness.
std::string columns() {
  return cat(fX(7), "Elem", fX(6), "Pid", fX(7), "G1", fX(7), "G2", fX(7), "G3", fX(7), "G4", fX(6), "Mid", fX(4),
             "Thickness");
}

// SHELL1: the sub-triangles and their data.
Sh1Work S1;

// A quadrilateral is built from four sub-triangles, a triangle from one. The isub 0 call sets up
// the axes of the whole quadrilateral; its area goes to a local that is not used further, while
// e.AREA is cleared and then passed through the sub-triangle calls.
void form_shell1(const ShellTabs& a, Shell12Elem& e, ElGen& g, ShellWork& w) {
  const int nn = e.NN, nsub = nn == 4 ? 4 : 1;
  double area = 0.0;
  if (nn == 4) SH1AXES(a.X, a.Y, a.Z, a.TG, e.GSIDE, 0, nn, e.EID, area, w, S1);
  ZEROR(S1.KSH, 900);
  ZEROR(S1.MSH, 900);
  ZEROR(S1.BGEN, 12 * 30 * 4);
  e.AREA = 0.0;
  const int32_t mid = e.MID, lid = e.LID, mcid = e.MCID;
  for (int isub = 1; isub <= nsub; ++isub) {
    SH1AXES(a.X, a.Y, a.Z, a.TG, e.GSIDE, isub, nn, e.EID, e.AREA, w, S1);
    // Every sub-triangle looks its tables up from the labels again: what
    // sub-triangle 1 found (or failed to find) is not carried over.
    int32_t m = mid, l = lid, c = mcid;
    SH1MAT(a.CID, a.TC, a.MAT, a.LAMI, a.LAMR, a.LAMD, e.T, e.ZOFFS, e.RHO, e.GE, e.NSM, m, c, l, e.MCOPT, e.THETA,
           e.ETYPE, e.GSIDE, e.MTYPE, e.EID, nn, isub, g.NERR, w, S1);
    // Written back only after the last sub-triangle, so that the earlier ones still start from the
    // input labels held in mid, lid and mcid.
    if (isub == nsub) e.MID = m, e.LID = l, e.MCID = c;
    SH1TRI(e.T, e.RHO, e.NSM, nn, isub, w, S1);
  }
}

// Turns what form_shell1 left in S1 into records of n = 6 NN freedoms, 24 for a quadrilateral and
// 18 for a triangle. For a quadrilateral SH1DRL has to run before KSH, MSH and BGEN are
// transformed. KE and ME are cleared even when their flags are off, so nothing of the previous
// element stays in them.
void finish_shell1(Shell12Elem& e, ElGen& g, ShellWork& w, const ElSol& fl, ElRecs& r) {
  const int nn = e.NN, n = 6 * nn, nsub = nn == 4 ? 4 : 1;
  if (nn == 4) SH1DRL(e.ETYPE, e.EID, g.NERR, S1);
  double wk[30];
  ZEROR(w.KE, 576);
  ZEROR(w.ME, 576);
  if (fl.STIF) TRMAT2(S1.KSH, w.TNOD, w.KE, wk, 30, 24, n);
  if (fl.MASS) TRMAT2(S1.MSH, w.TMAS, w.ME, wk, 30, 24, n);
  static Sh1Rcv rv;
  static Sh1Dyn dv;
  static Rec rcvs, rcvd;
  if (fl.RCVS || fl.RCVD)
    for (int k = 0; k < nsub; ++k) TRMAT1(S1.bgen(k + 1), w.TNOD, rv.EPSM + 6 * n * k, 12, 6, 6, n);
  // The record pointers put into r refer to static storage that the next element overwrites.
  if (fl.RCVS) {
    rv.NSUB = nsub;
    COPYR(S1.TSIG, rv.TSIG, 36 * nsub);
    COPYR(S1.TEPS, rv.TEPS, 36 * nsub);
    COPYR(S1.DMID, rv.DMID, 36 * nsub);
    COPYR(S1.MROT, rv.MROT, 8 * nsub);
    rv.MID = e.MID, rv.LID = e.LID > 0 ? e.LID : 0, rv.ETYPE = e.ETYPE, rv.GSIDE = e.GSIDE, rv.EID = e.EID;
    rv.MTYPE = e.MTYPE, rv.T = e.T, rv.ZOFFS = e.ZOFFS, rv.VOL = e.AREA * e.T, rv.RESERVED = 0.0;
    build_shell1_recovery(rcvs, rv);
    r.RCVS = &rcvs;
  }
  // EPSM is taken from rv even if RCVS is off; the loop above fills it when either flag is set.
  if (fl.RCVD) {
    dv.NSUB = nsub;
    COPYR(rv.EPSM, dv.EPSM, 6 * n * nsub);
    COPYR(S1.DMID, dv.DMID, 36 * nsub);
    // MROT has eight values per sub-triangle in S1, and the dynamic record takes the first four of
    // each eight.
    for (int k = 0; k < nsub; ++k) COPYR(S1.MROT + 8 * k, dv.MROT + 4 * k, 4);
    dv.GSIDE = e.GSIDE, dv.T = e.T, dv.ZOFFS = e.ZOFFS;
    build_shell1_dynamic_recovery(rcvd, dv);
    r.RCVD = &rcvd;
  }
}

constexpr Shell12Type SHELL1 = {6, "SHELL1", "GEN06", "S H E L L 1    E L E M E N T S", form_shell1, finish_shell1};

}  // namespace

void generate_shell12(const Shell12Type& ty, const ShellTabs& a) {
  ElGen g;
  bool list = false, uf = false;
  const ShellGroupHead head = {
      ty.TYPE, ty.NAME, ty.MODULE, [&ty](const int32_t* w) { option_block(ty, w); }, 34, ty.NAME, columns()};
  // False means there is nothing to generate for this group, so no table is written either.
  if (!begin_shell_group(g, head, a, list, uf)) return;
  const int32_t* opts = g.GROUP;

  std::vector<int32_t> gradient_sets;  // pressure sets whose missing gradient grid is reported
  const std::string name = ty.NAME;
  const std::string prefix = cat(" ERROR : ", name, " element No :");
  const std::array<std::string, 3> cont = {cat(fX(27), name, " ELEMENTS (continue)"), cat(fX(27), std::string(26, '-')),
                                           head.columns};
  int64_t nmdir = 0;
  // These elements take no thermal load: say so rather than drop it unseen.
  if (MOD.NTEMP > 0) {
    BOTHLN(cat(" WARNING : Temperature loads are not applied to ", name, " elements"));
    g.NERR = 1;  // a console message: the first progress line keeps it
  }

  const ElSol fl = record_kinds();
  const int64_t numnp = MOD.NUMNP;
  // Tested once per group; every property lookup below is told whether the labels ascend.
  const bool psort = columns_ascend(a.PLNPROP, PLNWDS, MOD.NPSHEL);
  static ShellWork w;
  // The static work data outlives the call, so each group starts from a fresh copy.
  w = ShellWork{};
  w.WORD = ty.NAME;
  // A reference to the shared card buffer: it shows whichever card was read last.
  const auto& F = CRD.RFLD;

  for (int64_t k = 1; k <= g.NEL; ++k) {
    next_element(g, element_card(ty.TYPE));
    Shell12Elem e;
    e.EID = field_integer(F[1]), e.PID = field_integer(F[2]);
    for (int j = 0; j < 4; ++j) e.LAB[j] = field_integer(F[3 + j]);
    e.MID = field_integer(F[7]);
    e.T = F[8];
    int32_t qid = field_integer(F[9]);
    e.MCOPT = field_integer(F[10]);
    double orient = F[11];
    e.ZOFFS = F[12];

    const std::string id = fI(e.EID, 8);
    if (e.PID > 0) {
      if (const int64_t ip = find_column(a.PLNPROP, PLNWDS, MOD.NPSHEL, e.PID, psort); ip > 0) {
        const double* pc = a.PLNPROP + PLNWDS * (ip - 1);
        auto pw = [pc](int word) { return pc[word - 1]; };
        const int32_t mid1 = field_integer(pw(PP_MID1)), mid2 = field_integer(pw(PP_MID2));
        // A zero field on the card means not given and takes the property's value; a nonzero field
        // on the card wins.
        if (e.MID == 0) e.MID = mid1;
        if (e.T == 0.0) e.T = pw(PP_T);
        e.NSM = pw(PP_NSM);
        // Without an orientation option on the card, a nonzero property value is taken as a
        // coordinate system label, hence option 1. The card's own orientation field is then
        // replaced.
        if (e.MCOPT == 0) {
          orient = pw(PP_MCID);
          if (orient != 0.0) e.MCOPT = 1;
        }
        if (qid == 0) qid = field_integer(pw(PP_QID));
        e.LID = field_integer(pw(PP_LID));
        e.GSIDE = field_integer(pw(PP_GSIDE));
        // The two material labels choose the behaviour: both give 1 (shell), the first alone 2
        // (membrane), the second alone 3 (plate). With neither, 0 lets the group option decide
        // below, and shell is the fallback.
        e.ETYPE = mid1 > 0 && mid2 > 0 ? 1 : mid1 > 0 ? 2 : mid2 > 0 ? 3 : 0;
      } else {
        const char* card = ty.TYPE == 7 ? "PSHELL*" : "PSHELL";
        element_error(g, cat(prefix, id, " refers to unknown ", card, " card No :", fI(e.PID, 8)));
      }
    }
    if (e.ETYPE == 0) e.ETYPE = opts[4] >= 1 && opts[4] <= 3 ? opts[4] : 1;
    // Taken before FORM, which can overwrite MID and LID, so that the input label is what gets
    // listed.
    const int32_t shown = e.LID > 0 ? e.LID : e.MID;
    if (e.MCOPT == 1) {
      e.MCID = field_integer(orient);
    } else if (e.MCOPT >= 2) {
      // Degrees to radians: 45 gives 45 x 1.5708 / 90 = 0.7854.
      e.THETA = orient * (PI / 2.0) / 90.0;
    } else {
      e.MCOPT = 0;
    }

    // Grids: the first NN fields, counted afresh for every element.  Gaps
    // or fewer than three grids leave no element to form.
    e.NN = e.LAB[3] > 0 ? 4 : 3;
    // NN is 4 only if G4 is positive, so a missing G4 makes a triangle and is not reported.
    for (int j = 0; j < e.NN; ++j) {
      int64_t ix = 0;
      if (e.LAB[j] <= 0) {
        element_error(g, cat(prefix, id, " has no grid point G", std::to_string(j + 1)));
      } else if ((ix = grid_index(a.GID, numnp, e.LAB[j])) == 0) {
        element_error(g, cat(prefix, id, " refers to unknown nodal point No :", fI(e.LAB[j], 8)));
      }
      // IX gets a usable value even after an error, because the DOF lists and the mass sum below
      // index with it.
      w.IX[j] = ix > 0 ? static_cast<int32_t>(ix) : grid_stand_in(j + 1, numnp);
    }
    w.NN = e.NN;
    if (e.GSIDE > 0) {
      const int64_t ix = grid_index(a.GID, numnp, e.GSIDE);
      if (ix == 0) element_error(g, cat(prefix, id, " refers to unknown nodal point No :", fI(e.GSIDE, 8)));
      // The label becomes a grid index, 0 if unknown. A negative GSIDE skips this lookup and keeps
      // its sign.
      e.GSIDE = static_cast<int32_t>(ix);
    }
    // A shell without thickness has no stiffness to give.
    if (e.LID <= 0 && !(e.T > 0.0)) element_error(g, cat(prefix, id, " has thickness T =", fPE(e.T, 11, 3)));

    const int nn = e.NN, n = 6 * nn;
    int32_t list1[24], list2[24], dofmap[48];
    element_dof_lists(nn, w.IX, 6, list1, list2, dofmap);
    ElRecs r;
    r.IREC = number_records(g);
    r.N = n;
    r.LIST1 = list1, r.LIST2 = list2, r.DOFMAP = dofmap;

    // Has to precede the mass and pressure steps, which use the area and normal of the formed
    // element.
    ty.FORM(a, e, g, w);

    if (list) {
      std::string row = fX(2);
      for (int64_t v : {e.EID, e.PID}) row += fI(v, 9);
      for (int j = 0; j < nn; ++j) row += fI(e.LAB[j], 9);
      if (nn == 3) row += fX(9);
      element_list_row(cat(row, fI(e.LID > 0 ? 0 : shown, 9), fPE(e.T, 13, 3)), cont);
    }

    ty.FINISH(e, g, w, fl, r);

    // Structural plus nonstructural mass: RHO 0.1, T 2, NSM 0.05 and AREA 3 give (0.2 + 0.05) x 3
    // = 0.75.
    double dm = (e.RHO * e.T + e.NSM) * e.AREA;
    MASSCG(dm, a.X, a.Y, a.Z, w.IX, nn, 0);
    if (uf) uf_shell_element(e.EID, nn, e.PID, shown, ty.TYPE, e.LAB, e.MTYPE, w.MDIR, nmdir);
    if (qid > 0) shell_pressure_loads(a, w, e.AREA, e.EID, g, qid, gradient_sets);

    // Unit pressure along the normal (the reversed side pushes the other
    // way), a share of the area per grid, in basic components.
    double v1[24] = {}, v2[24] = {};
    // An area of 8 on four grids gives 2 per grid. Only the three translations of each grid are
    // loaded; the rotational terms stay zero.
    const double f = (e.GSIDE < 0 ? -1.0 : 1.0) * e.AREA / nn;
    for (int j = 0; j < nn; ++j)
      for (int i = 0; i < 3; ++i) v1[6 * j + i] = w.E3[i] * f;
    ShellPacked packed;
    // The DOF lists that r points to live only for this pass, so ELMSET must be called before it
    // ends.
    shell_matrix_records(w, nn, e.GE, e.T, 0.0, v1, v2, fl, packed, r);
    ELMSET(r);
  }

  if (uf) end_shell_datasets(nmdir);
  write_group_element_table(g);
}

void GEN06(const ShellTabs& a) { generate_shell12(SHELL1, a); }

}  // namespace zek
