/*
 * Generates the element records of shell types 15 to 18 through one loop, generate, which a
 * ShellType descriptor adapts to each type. For each card the loop resolves property or laminate,
 * material axes and grids, calls the type's FORM to fill the work data, adds mass and pressure
 * loads, packs the matrices, calls RECS for the recovery and buckling records and passes
 * everything to ELMSET. FORM and RECS share w and the file-level QGEO, QMAT and SMAT, which hold
 * only the current element, so their order is fixed. The helpers after the unnamed namespace have
 * external linkage, so that other shell generators can use the same group opening, table reading,
 * universal file output and matrix packing.
 */
#include "elements/shell/GEN15.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "common/CARDS.h"
#include "common/CONTROL.h"
#include "common/EDIT.h"
#include "common/ELCARV.h"
#include "common/ELMREC.h"
#include "common/GETCRD.h"
#include "common/GRDREC.h"
#include "common/LISTING.h"
#include "common/MASSCG.h"
#include "common/MATMUL.h"
#include "common/MODEL.h"
#include "common/OPNFIL.h"
#include "common/PROPREC.h"
#include "common/REQUEST.h"
#include "common/SHLREC.h"
#include "common/STOP.h"
#include "common/UFILE.h"
#include "common/UNITS.h"
#include "deck/CRDTAB.h"
#include "elements/line/ELMSET.h"
#include "elements/line/QPRLOD.h"
#include "elements/shell/QD4AXES.h"
#include "elements/shell/QD4STF.h"
#include "elements/shell/SH4STF.h"
#include "elements/shell/SHWORK.h"
#include "elements/shell/TR3MAT.h"
#include "elements/shell/TR3STF.h"

namespace zek {

namespace {

constexpr int UMDIR = UNIT_SCRATCH;  // material directions, copied to dataset 748

constexpr double PI = 3.14159265358979323846;

// The values of one element that the frame resolves from its card, its
// property or laminate and its material axes, and what the formulation
// returns (MTYPE, AREA).
struct ShellElem {
  int32_t EID = 0, PID = 0, LAB[4] = {};
  int32_t MID1 = 0, MID2 = 0, MID3 = 0, LID = 0, MCID = 0;
  // MCOPT 1 means that MCID holds the material coordinate system, 2 that THETA holds an angle in
  // radians.
  int MCOPT = 0, ETYPE = 0, MTYPE = 1;
  int IMODE = 1;  // SHELL4: incompatible modes, group word 9
  // The defaults of BRATIO and SRATIO (1 and 5/6) stay in force for laminates, since generate
  // overwrites them only from a PSHELL property.
  double T = 0, ZOFFS = 0, THETA = 0, BRATIO = 1, SRATIO = 0.8333333333333334, NSM = 0;
  double RHO = 0, GE = 0, TREF = 0, AREA = 0;
};

// A type's formulation: axes, section and matrices into the work data (the
// plane coefficients that QPRLOD takes in w.CI and w.BI), then its
// recovery and buckling records for the solution type.
using ShellForm = void (*)(const ShellTabs& a, ShellElem& e, int& nerr, ShellWork& w);
using ShellRecs = void (*)(const ShellElem& e, const ShellWork& w, const ElSol& fl, ElRecs& r);

// Serves both TRIA3 and SHELL3. The axes come first, because the section and stiffness steps work
// on the same w.
void form_tria3(const ShellTabs& a, ShellElem& e, int& nerr, ShellWork& w) {
  TR3AXES(a.X, a.Y, a.Z, a.TG, w);
  TR3MAT(a.CID, a.TC, a.MAT, a.LAMZ, a.LAMD, e.EID, e.ZOFFS, e.T, e.MID1, e.MID2, e.BRATIO, e.RHO, e.GE, e.TREF,
         e.MCID, e.LID, e.MCOPT, e.THETA, e.ETYPE, e.MTYPE, nerr, w);
  TR3STF(e.EID, e.T, e.RHO, e.NSM, e.AREA, nerr, w);
}

void records_tria3(const ShellElem& e, const ShellWork& w, const ElSol& fl, ElRecs& r) {
  static Tr3Rcv rv;
  // Static because r keeps pointers to these records until ELMSET has run; the next element
  // overwrites them.
  static Rec rcvs, rcvd, buck;
  // A laminate is recorded with a bending ratio of 1 whatever e.BRATIO holds.
  const double bratio = e.LID > 0 ? 1.0 : e.BRATIO;
  if (fl.RCVS) {
    // Eight matrices of 6 x 18, 864 values, copied as one block from slot 10 on.
    COPYR(w.db(10), rv.DB, 8 * 6 * 18);
    COPYR(w.TSIG, rv.TSIG, 36);
    COPYR(w.DMID, rv.DMID, 36);
    COPYR(w.MROT, rv.MROT, 8);
    std::copy(e.LAB, e.LAB + 3, rv.G);
    COPYR(w.ALFE, rv.ALFE, 6);
    COPYR(w.XL, rv.XL, 3);
    COPYR(w.YL, rv.YL, 3);
    rv.EID = e.EID, rv.LID = e.LID, rv.MTYPE = e.MTYPE, rv.T = e.T, rv.ZOFFS = e.ZOFFS, rv.BRATIO = bratio;
    build_tria_recovery(rcvs, rv);
    r.RCVS = &rcvs;
  }
  if (fl.RCVD) {
    build_tria_dynamic_recovery(rcvd, w.db(10), w.DMID, e.T, e.ZOFFS, bratio);
    r.RCVD = &rcvd;
  }
  if (fl.BUCK) {
    build_tria_buckling(buck, w.GW, w.GU, w.GV, 2.0 * e.AREA);
    r.BUCK = &buck;
  }
}

// QUAD4: the quadrilateral geometry and matrices beside the shell work data.
QuadWork QGEO;
// Filled by QD4STF and read back by records_quad4, so it is valid only for the element formed
// last.
Qd4Work QMAT;

void form_quad4(const ShellTabs& a, ShellElem& e, int& nerr, ShellWork& w) {
  QD4AXES(a.X, a.Y, a.Z, a.TG, e.EID, nerr, w, QGEO);
  QD4MAT(a.CID, a.TC, a.MAT, a.LAMZ, a.LAMD, e.EID, e.ZOFFS, e.T, e.MID1, e.MID2, e.MID3, e.BRATIO, e.SRATIO, e.RHO,
         e.GE, e.TREF, e.MCID, e.LID, e.MCOPT, e.THETA, e.ETYPE, e.MTYPE, nerr, w);
  QD4STF(e.EID, e.T, e.RHO, e.NSM, e.AREA, nerr, w, QGEO, QMAT);
}

// The 8 x 8 section matrix of the QUAD4 records: [A B; B D] and the
// corrected transverse shear in rows and columns 7-8.
void section8(const ShellWork& w, double* d8) {
  // Both matrices are stored by columns, so the copy changes the column stride from 6 to 8: entry
  // (row 0, column 1) moves from index 6 to index 8. Clearing first leaves zeros in the terms that
  // would couple the first six rows with the shear rows.
  ZEROR(d8, 64);
  for (int j = 0; j < 6; ++j)
    for (int i = 0; i < 6; ++i) d8[8 * j + i] = w.DMID[6 * j + i];
  // The 2 x 2 shear block starts at row and column 6 counted from zero, so its first entry lands
  // at 8 * 6 + 6 = 54.
  for (int j = 0; j < 2; ++j)
    for (int i = 0; i < 2; ++i) d8[8 * (6 + j) + 6 + i] = w.SMID[2 * j + i];
}

void records_quad4(const ShellElem& e, const ShellWork& w, const ElSol& fl, ElRecs& r) {
  static Qd4Rcv rv;
  static Rec rcvs, rcvd, buck;
  const double bratio = e.LID > 0 ? 1.0 : e.BRATIO;
  if (fl.RCVS) {
    // Five matrices of 8 x 24, 960 values; the dynamic record below takes slot 5 alone.
    COPYR(QMAT.BGRD, rv.BGRD, 5 * 8 * 24);
    section8(w, rv.DMID);
    COPYR(w.TSIG, rv.TSIG, 36);
    COPYR(w.MROT, rv.MROT, 8);
    std::copy(e.LAB, e.LAB + 4, rv.G);
    COPYR(w.ALFE, rv.ALFE, 6);
    COPYR(QMAT.WDET, rv.WDET, 4);
    COPYR(QMAT.XYPT, rv.XYPT, 8);
    rv.EID = e.EID, rv.LID = e.LID, rv.MTYPE = e.MTYPE, rv.T = e.T, rv.ZOFFS = e.ZOFFS, rv.BRATIO = bratio;
    RCV16B(rcvs, rv);
    r.RCVS = &rcvs;
  }
  if (fl.RCVD) {
    double d8[64];
    section8(w, d8);
    RCD16B(rcvd, QMAT.bgrd(5), d8, e.T, e.ZOFFS, bratio);
    r.RCVD = &rcvd;
  }
  if (fl.BUCK) {
    BCK16B(buck, QGEO.TFLAT, w.XE);
    r.BUCK = &buck;
  }
}

// SHELL4: the quadrilateral geometry and its element data.
Sh4Work SMAT;

// Shares QGEO with QUAD4. That works because generate handles one type per call and SH4AXES runs
// again for every element before QGEO is read.
void form_shell4(const ShellTabs& a, ShellElem& e, int& nerr, ShellWork& w) {
  SH4AXES(a.X, a.Y, a.Z, a.TG, e.EID, nerr, w, QGEO);
  SH4MAT(a.CID, a.TC, a.MAT, a.LAMZ, a.LAMD, e.EID, e.ZOFFS, e.T, e.MID1, e.MID2, e.BRATIO, e.RHO, e.GE, e.TREF,
         e.MCID, e.LID, e.MCOPT, e.THETA, e.ETYPE, e.MTYPE, nerr, w);
  SH4STF(e.EID, e.T, e.RHO, e.NSM, e.AREA, nerr, e.IMODE, 2, e.ETYPE, w, QGEO, SMAT);
}

void records_shell4(const ShellElem& e, const ShellWork& w, const ElSol& fl, ElRecs& r) {
  static Sh4Rcv rv;
  static Rec rcvs, rcvd, buck;
  const double bratio = e.LID > 0 ? 1.0 : e.BRATIO;
  // Each slot is copied separately to offset 144 * (slot - 1) of the record, so slot 2 starts at
  // 144 and the fourteen slots fill 2016 values.
  if (fl.RCVS) {
    // The record keeps the 24 grid columns of each slot.
    for (int slot = 1; slot <= 14; ++slot) COPYR(SMAT.db(slot), rv.DB + 6 * 24 * (slot - 1), 6 * 24);
    COPYR(w.TSIG, rv.TSIG, 36);
    COPYR(w.DMID, rv.DMID, 36);
    COPYR(w.MROT, rv.MROT, 8);
    std::copy(e.LAB, e.LAB + 4, rv.G);
    COPYR(w.ALFE, rv.ALFE, 6);
    COPYR(SMAT.DJ, rv.DJ, 9);
    COPYR(SMAT.XP, rv.XP, 18);
    rv.EID = e.EID, rv.LID = e.LID, rv.MTYPE = e.MTYPE, rv.T = e.T, rv.ZOFFS = e.ZOFFS, rv.BRATIO = bratio;
    RCV18B(rcvs, rv);
    r.RCVS = &rcvs;
  }
  if (fl.RCVD) {
    RCD18B(rcvd, SMAT.db(10), w.DMID, e.T, e.ZOFFS, bratio);
    r.RCVD = &rcvd;
  }
  if (fl.BUCK) {
    BCK18B(buck, QGEO.WARPT, w.TNOD, w.XE, SMAT.FAC);
    r.BUCK = &buck;
  }
}

// What the four shell types differ in.
struct ShellType {
  int TYPE;
  // Sets the matrix order 6 * NN as well as the grid fields read from the card, 3 for triangles
  // and 4 for quadrilaterals.
  int NN;
  const char* NAME;    // progress lines and console banner ("TRIA3")
  const char* WORD;    // element word of the messages ("TRIA3", "CQUAD4")
  const char* TITLE;   // option block title, spaced
  const char* CARD;    // table heading ("CTRIA3")
  const char* MODULE;  // routine of "EX_" stops
  ShellForm FORM;
  ShellRecs RECS;
};

constexpr ShellType TRIA3 = {15,    3,       "TRIA3",   "TRIA3", "C T R I A 3    E L E M E N T S", "CTRIA3",
                             "GEN15", form_tria3, records_tria3};
constexpr ShellType QUAD4 = {16,    4,          "QUAD4",      "CQUAD4", "C Q U A D 4    E L E M E N T S", "CQUAD4",
                             "GEN16", form_quad4, records_quad4};
// Same callbacks as TRIA3; only the type number, the names and the stop routine differ.
constexpr ShellType SHELL3 = {17,    3,       "SHELL3", "SHELL3", "C S H E L L 3    E L E M E N T S", "CSHELL3",
                              "GEN17", form_tria3, records_tria3};
constexpr ShellType SHELL4 = {18,      4,       "SHELL4", "CSHELL4", "C S H E L L 4    E L E M E N T S",
                              "CSHELL4", "GEN18", form_shell4, records_shell4};

// Here w is the group's option row, not the shell work data: word 3 is the element count and words
// 4 to 8 are the options. Word 9 is printed for SHELL4 alone, the one type for which generate
// reads it.
void option_block(const ShellType& ty, const int32_t* w) {
  int line = 0;
  PAGEHD(0, line);
  const std::string title = ty.TITLE;
  LSTLIN(option_text(title));
  LSTLIN(option_text(std::string(title.size(), '-')));
  LSTLIN("");
  LSTLIN(option_value("Number of elements                          =", w[3]));
  LSTLIN("");
  LSTLIN(option_value("Composite material type                     =", w[4]));
  for (const char* t : {"=1 membrane+bending", "=2 membrane only", "=3 bending only"}) LSTLIN(option_text(t));
  LSTLIN("");
  LSTLIN(option_value("Output type option                          =", w[5]));
  for (const char* t : {"=1 Sigx,Sigy,Taxy,VonMises", "=2 Epsx,Epsy,Shearxy,VonMises", "=3 Nx,Ny,Nxy,Mx,My,Mxy,Qx,Qy",
                        "=4 Smax,Smin,Tamax,Angle", "=5 Emax,Emin,Shearmax,Angle", "=6 Nmax,Nmin,Nxymax,Angle",
                        "=7 Mmax,Mmin,Mxymax,Angle", "=8 Sig1,Sig2,Ta12,Tsai-Hill (composites)",
                        "=9 Eps1,Eps2,Shear12,M.S.   (composites)"})
    LSTLIN(option_text(t));
  LSTLIN("");
  LSTLIN(option_value("Output thru-the-thickness location          =", w[6]));
  for (const char* t : {"=1 middle", "=2 bottom,top", "=3 bottom,middle,top"}) LSTLIN(option_text(t));
  LSTLIN("");
  LSTLIN(option_value("Output in-plane location                    =", w[7]));
  for (const char* t : {"=1 center", "=2 middle of the edges", "=3 center + middle of the edges", "=4 nodes"})
    LSTLIN(option_text(t));
  LSTLIN("");
  LSTLIN(option_value("Unit forces and moments orientation         =", w[8]));
  for (const char* t : {"=1 Local element system (XY)", "=2 Local element system (XY) - isotropic",
                        "   Material  system (1-2)    - ortotropic", "   Referent  system (0-90)   - multilayered"})
    LSTLIN(option_text(t));
  if (ty.TYPE == 18) {
    LSTLIN("");
    LSTLIN(option_value("Incopatible modes                           =", w[9]));
    for (const char* t : {"=1 yes", "=2 no"}) LSTLIN(option_text(t));
  }
}

// The widths must agree with the rows built in generate: after two blanks, 10 columns per integer
// for triangles and 9 for quadrilaterals, then 13 for the thickness.
std::string columns(const ShellType& ty) {
  if (ty.NN == 3)
    return cat(fX(8), "Elem", fX(7), "Pid", fX(8), "G1", fX(8), "G2", fX(8), "G3", fX(7), "Mid", fX(4), "Thickness");
  return cat(fX(7), "Elem", fX(6), "Pid", fX(7), "G1", fX(7), "G2", fX(7), "G3", fX(7), "G4", fX(6), "Mid", fX(4),
             "Thickness");
}

void generate(const ShellType& ty, const ShellTabs& a) {
  ElGen g;
  bool list = false, uf = false;
  const ShellGroupHead head = {
      ty.TYPE, ty.NAME, ty.MODULE, [&ty](const int32_t* w) { option_block(ty, w); }, 33, ty.CARD, columns(ty)};
  // An empty group ends here, before any table is read or listing begun.
  if (!begin_shell_group(g, head, a, list, uf)) return;
  const int32_t* opts = g.GROUP;

  const int nn = ty.NN, n = 6 * nn;
  std::vector<int32_t> gradient_sets;
  const std::string prefix = cat(" ERROR : ", ty.WORD, " element No :");
  const std::string card = ty.CARD;
  // Heading repeated on continuation pages. The rule adds 20 dashes for the length of \" ELEMENTS
  // (continue)\", so CTRIA3 gets 26.
  const std::array<std::string, 5> cont = {cat(fX(27), card, " ELEMENTS (continue)"),
                                           cat(fX(27), std::string(card.size() + 20, '-')), "", head.columns, ""};
  int64_t nmdir = 0;

  const ElSol fl = record_kinds();
  const int64_t numnp = MOD.NUMNP;
  // The order of the property IDs is tested once per group and passed to each find_column call,
  // instead of being tested for every element.
  const bool psort = columns_ascend(a.PLNPROP, PLNWDS, MOD.NPSHEL);
  static ShellWork w;
  // The work data is static and outlives the call, so it is reset here to keep an earlier group's
  // values out. Within the group it is not reset, and each FORM call has to overwrite what it
  // uses.
  w = ShellWork{};
  w.WORD = ty.WORD;
  w.NN = nn;
  const auto& F = CRD.RFLD;
  const auto& K = CRD.IFLD;

  for (int64_t k = 1; k <= g.NEL; ++k) {
    next_element(g, element_card(ty.TYPE));
    ShellElem e;
    e.IMODE = ty.TYPE == 18 ? opts[9] : 1;
    e.EID = field_integer(F[1]), e.PID = field_integer(F[2]);
    for (int j = 0; j < nn; ++j) e.LAB[j] = field_integer(F[3 + j]);
    // The kind of the field decides its meaning: an integer is a coordinate system ID, a real an
    // angle in degrees. Anything else gives 0, which lets the property or laminate supply the
    // orientation below.
    e.MCOPT = K[7] == FINT ? 1 : K[7] == FREAL ? 2 : 0;
    double orient = F[7];
    e.ZOFFS = F[8];
    int32_t qid = field_integer(F[9]);
    e.T = F[11];

    const std::string id = fI(e.EID, 8);
    bool known = true;
    // PSHELL properties are searched before laminates, so a PSHELL wins if both carry the same ID.
    if (const int64_t ip = find_column(a.PLNPROP, PLNWDS, MOD.NPSHEL, e.PID, psort); ip > 0) {
      const double* pc = a.PLNPROP + PLNWDS * (ip - 1);
      auto pw = [pc](int word) { return pc[word - 1]; };
      e.MID1 = field_integer(pw(PP_MID1));
      // A thickness on the card takes precedence over the property's; zero or blank means that the
      // property decides.
      if (e.T == 0.0) e.T = pw(PP_T);
      e.MID2 = field_integer(pw(PP_MID2));
      e.BRATIO = pw(PP_BEND);
      e.MID3 = field_integer(pw(PP_MID3));
      e.SRATIO = pw(PP_TST);
      e.NSM = pw(PP_NSM);
      if (e.MCOPT == 0) {
        orient = pw(PP_MCID);
        // A nonzero property value is taken as a coordinate system ID. Zero leaves MCOPT at 0,
        // which ends below as option 2 with an angle of zero.
        if (orient != 0.0) e.MCOPT = 1;
      }
      if (qid == 0) qid = field_integer(pw(PP_QID));
      // 1 for membrane with bending, 2 for membrane only, 3 for bending only, 0 for neither: MID1
      // = 5 with MID2 = 0 gives 2.
      e.ETYPE = e.MID1 > 0 && e.MID2 > 0 ? 1 : e.MID1 > 0 ? 2 : e.MID2 > 0 ? 3 : 0;
      // A QUAD4 without a bending material drops its transverse shear material too.
      if (ty.TYPE == 16 && e.MID2 == 0) e.MID3 = 0;
    } else if (const int64_t il = laminate_position(a.LAMI, e.PID); il > 0) {
      const double* lr = a.LAMR + LPRWDS * (il - 1);
      e.LID = static_cast<int32_t>(il);
      // Unlike a PSHELL, a laminate replaces any thickness given on the card, and also sets
      // density, damping and reference temperature.
      e.T = lr[LP_H - 1];
      e.RHO = lr[LP_RHO - 1], e.GE = lr[LP_GE - 1], e.TREF = lr[LP_TREF - 1];
      if (e.MCOPT == 0) {
        orient = lr[LP_OPT1 - 1];
        if (orient != 0.0) e.MCOPT = 1;
      }
      if (qid == 0) qid = field_integer(lr[LP_OPT2 - 1]);
      // A laminate has no MID1 or MID2 to derive this from, so the group's option word 4 supplies
      // it.
      e.ETYPE = opts[4];
    } else {
      // Keeps the thickness check below from adding a second message for the same cause, since T
      // may be zero merely because no property was found.
      known = false;
      element_error(g, cat(prefix, id, " refers to unknown PSHELL/LAYERS card No :", fI(e.PID, 8)));
    }
    // A shell without thickness has no stiffness to give.
    if (known && !(e.T > 0.0)) element_error(g, cat(prefix, id, " has thickness T =", fPE(e.T, 11, 3)));

    if (e.MCOPT == 1) {
      e.MCID = field_integer(orient);
    } else {
      e.MCOPT = 2;
      // Degrees to radians: 30 becomes 30 * (PI / 2) / 90 = PI / 6, about 0.5236.
      e.THETA = orient * (PI / 2.0) / 90.0;
    }

    // Grids: every one given and known; an input check goes on with a grid
    // that exists.
    for (int j = 0; j < nn; ++j) {
      int64_t ix = 0;
      if (e.LAB[j] == 0 || K[3 + j] == FBLANK) {
        element_error(g, cat(prefix, id, " has no grid point G", std::to_string(j + 1)));
      } else if ((ix = grid_index(a.GID, numnp, e.LAB[j])) == 0) {
        element_error(g, cat(prefix, id, " refers to unknown nodal point No :", fI(e.LAB[j], 8)));
      }
      w.IX[j] = ix > 0 ? static_cast<int32_t>(ix) : grid_stand_in(j + 1, numnp);
    }

    int32_t list1[24], list2[24], dofmap[48];
    element_dof_lists(nn, w.IX, 6, list1, list2, dofmap);
    ElRecs r;
    r.IREC = number_records(g);
    r.N = n;
    // r stores pointers to these local arrays, so ELMSET has to run within the same pass of the
    // loop.
    r.LIST1 = list1, r.LIST2 = list2, r.DOFMAP = dofmap;

    // Everything below depends on this call: it returns AREA and MTYPE in e and leaves the normal,
    // load coefficients and matrices in w. For a laminate, e.RHO and e.GE are already set.
    ty.FORM(a, e, g.NERR, w);

    if (list) {
      std::string row = fX(2);
      const int wd = nn == 3 ? 10 : 9;
      for (int64_t v : {e.EID, e.PID}) row += fI(v, wd);
      for (int j = 0; j < nn; ++j) row += fI(e.LAB[j], wd);
      element_list_row(cat(row, fI(e.MID1, wd), fPE(e.T, 13, 3)), cont);
    }
    // Structural mass per area plus the nonstructural mass, times the area. With RHO = 2, T = 0.1,
    // NSM = 0.3 and AREA = 4 this gives (0.2 + 0.3) * 4 = 2.
    double dm = (e.RHO * e.T + e.NSM) * e.AREA;
    MASSCG(dm, a.X, a.Y, a.Z, w.IX, nn, 0);
    if (uf) uf_shell_element(e.EID, nn, e.PID, e.MID1, 7, e.LAB, e.MTYPE, w.MDIR, nmdir);
    // qid comes from the card, or from the property or laminate when the card gives zero; zero or
    // a negative value means no pressure load.
    if (qid > 0) shell_pressure_loads(a, w, e.AREA, e.EID, g, qid, gradient_sets);

    // Unit-pressure and thermal load vectors in basic components.
    double v1[24] = {}, v2[24];
    for (int j = 0; j < nn; ++j) {
      // Equal shares of the area along the normal: a unit square puts 0.25 at each of its four
      // grids. The rotational entries stay zero.
      for (int i = 0; i < 3; ++i) v1[6 * j + i] = w.E3[i] * e.AREA / nn;
      // The three translations and three rotations of each grid are turned separately, as the 3 x
      // 3 matrix acts on one vector at a time.
      MATVEC(w.EAXEST, w.PT + 6 * j, v2 + 6 * j, 3, 3);
      MATVEC(w.EAXEST, w.PT + 6 * j + 3, v2 + 6 * j + 3, 3, 3);
    }
    // Must outlive ELMSET, because r points into its arrays rather than holding the matrices
    // itself.
    ShellPacked packed;
    shell_matrix_records(w, nn, e.GE, e.T, e.TREF, v1, v2, fl, packed, r);
    ty.RECS(e, w, fl, r);
    ELMSET(r);
  }

  if (uf) end_shell_datasets(nmdir);
  write_group_element_table(g);
}

}  // namespace

std::string option_text(std::string_view text, int width) { return cat(fX(18), pad(text, width)); }
std::string option_value(std::string_view text, int64_t value) { return cat(fX(18), pad(text, 45), fI(value, 8)); }

// Returns false for a group without elements, leaving list and uf unset by this call. On true the
// tables behind a are loaded, and a caller that gets uf = true has to close the datasets with
// end_shell_datasets.
bool begin_shell_group(ElGen& g, const ShellGroupHead& h, const ShellTabs& a, bool& list, bool& uf) {
  begin_group(g, h.type, h.name, h.module, a.IELEM);
  if (g.NEL <= 0) return false;
  list = REQ.ECHO[3] == 1;
  if (list) h.option_block(g.GROUP);
  read_plane_model(g, a);
  // Comes after read_plane_model, whose last step reads the group's element table.
  find_first_row(g);
  if (list) {
    int line = 0;
    PAGEHD(0, line);
    LSTLIN(cat(fX(h.indent), h.card, " ELEMENTS"));
    LSTLIN(cat(fX(h.indent), std::string(h.card.size() + 9, '-')));
    LSTLIN("");
    LSTLIN(h.columns);
    LSTLIN("");
  }
  uf = uf_requested();
  if (uf) begin_shell_datasets();
  if (MOD.IPROG == 2) CONLIN(cat(" ", pad(h.name, 6)));
  return true;
}

void begin_shell_datasets() {
  uf_begin(71);
  // Starts the scratch file over, so that the directions kept for this group are read back from
  // its beginning.
  if (UISOPEN(UMDIR)) UREWIND(UMDIR);
}

void uf_shell_element(int32_t eid, int nn, int32_t pid, int32_t mid, int code, const int32_t* lab, int mtype,
                      const double* mdir, int64_t& nmdir) {
  // Element 31 with four grids, property 1, material 1 and code 7 gives 31, 5, 94, 1, 1, 7, 4; a
  // triangle has 2 and 91 in place of 5 and 94.
  const int64_t l1[] = {eid, nn == 3 ? 2 : 5, nn == 3 ? 91 : 94, pid, mid, code, nn};
  uf_integers(l1);
  std::vector<int64_t> l2(lab, lab + nn);
  uf_integers(l2);
  if (mtype >= 2) keep_material_direction(eid, nn, mdir, nmdir);
}

void shell_pressure_loads(const ShellTabs& a, ShellWork& w, double area, int32_t eid, ElGen& g, int32_t qid,
                          std::vector<int32_t>& gradient_sets) {
  // The next progress line starts a line of its own below the warning.
  if (QPRGRW(a.QPRS, a.LCP1, qid, gradient_sets)) g.NERR = std::max(g.NERR, 1);
  int32_t ix[4];
  std::copy(w.IX, w.IX + 4, ix);
  QPRLOD(a.GID, a.X, a.Y, a.Z, a.CD, a.TG, a.CID, a.CTYPE, a.TC, a.ORIGIN, a.QPRS, a.DQPRS, a.QLW, a.QLV, ix,
         w.CI, w.BI, w.EAXES, area, eid,
         static_cast<int32_t>(g.ROW), w.NN, qid, 0, 0, MOD.LCASES + 1, g.NERR);
}

void keep_material_direction(int32_t eid, int nn, const double* mdir, int64_t& nmdir) {
  // Without the scratch file nothing is counted either, so nmdir remains the number of records
  // written and end_shell_datasets omits dataset 748 when it is zero.
  if (!UISOPEN(UMDIR)) return;
  Rec m;
  // Two integers, then three reals: end_shell_datasets reads the fields back in this order.
  m.i(eid).i(nn == 3 ? 91 : 94).R(mdir, 3);
  SEQWR(UMDIR, m);
  ++nmdir;
}

void end_shell_datasets(int64_t nmdir) {
  // Dataset 71 has to end before 748 can begin in the same file, which is why the directions wait
  // on the scratch unit while the elements are written.
  uf_end();
  if (nmdir <= 0) return;
  UREWIND(UMDIR);
  uf_begin(748);
  RecIn in;
  for (int64_t k = 0; k < nmdir && SEQRD(UMDIR, in); ++k) {
    const int32_t id = in.i(), desc = in.i();
    double m[3];
    in.R(m, 3);
    TXTWR(UNIT_UF, cat(fI(id, 10), fI(desc, 10)));
    TXTWR(UNIT_UF, cat(fPE(m[0], 13, 6), fPE(m[1], 13, 6), fPE(m[2], 13, 6)));
  }
  uf_end();
}

// Packs the matrices into p and points r at them, so the caller must keep p, v1 and v2 alive until
// the records are written. Kinds not requested in fl leave their fields of r untouched.
void shell_matrix_records(const ShellWork& w, int nn, double ge, double s1, double s2, const double* v1,
                          const double* v2, const ElSol& fl, ShellPacked& p, ElRecs& r) {
  const int n = 6 * nn;
  const int np = static_cast<int>(packed_size(n));
  if (fl.STIF) {
    // The stored matrix has 24 rows per column even for a triangle, of which only the leading 18 x
    // 18 part is packed: 171 values, against 300 for a quadrilateral.
    pack_symmetric(w.KE, 24, n, p.K);
    r.K = p.K;
    r.V1 = v1;
    r.S1 = s1;
    r.V2 = v2;
    r.S2 = s2;
  }
  if (fl.MASS) {
    pack_symmetric(w.ME, 24, n, p.M);
    r.M = p.M;
  }
  if (fl.DAMP) {
    // Scales the packed stiffness, so it relies on the STIF branch having filled p.K in this same
    // call.
    for (int i = 0; i < np; ++i) p.D[i] = ge * p.K[i];
    r.D = p.D;
  }
  int npair = 0;
  // Takes each pair of grids once, diagonals included: six pairs for a quadrilateral, three for a
  // triangle. They are grid positions from w.IX, not labels.
  for (int i = 0; i < nn - 1; ++i)
    for (int j = i + 1; j < nn; ++j) p.PAIRS[2 * npair] = w.IX[i], p.PAIRS[2 * npair + 1] = w.IX[j], ++npair;
  r.PAIRS = p.PAIRS;
  r.NPAIR = npair;
}

// Fills the caller's arrays in place: grids and coordinate systems, then properties, then the
// element table. MOD must already hold the counts, since they set how much is read.
void read_plane_model(ElGen& g, const ShellTabs& a) {
  UOPENX(UNIT_GRIDS, scratch_name(UNIT_GRIDS), UKind::SEQ, UStat::OLD);
  const bool ok = read_grid_record(UNIT_GRIDS, GrdRec{a.GID, a.X, a.Y, a.Z, a.CD, a.TG, a.CID, a.CTYPE, a.TC, a.ORIGIN}, MOD.NUMNP,
                        MOD.NCORDS);
  // Closed before the result is tested, so that the stop below does not leave the unit open.
  UCLOSE(UNIT_GRIDS);
  if (!ok) EXSTOP(g.MODULE);
  PropArrays p;
  p.MATREC = a.MAT;
  p.LAMHDR = a.LAMI;
  p.LAMPRP = a.LAMR;
  p.LAMTHM = a.LAMZ;
  p.LAMSTF = a.LAMD;
  p.PLNPRP = a.PLNPROP;
  p.QPRTAB = a.QPRS;
  p.DPRTAB = a.DQPRS;
  if (!read_properties(property_counts(), p)) EXSTOP(g.MODULE);
  // The file keeps LCASES slots per pressure set; the table one more.
  QPRSPR(a.QPRS, MOD.NQPRES, MOD.LCASES, a.LCP1);
  read_group_element_table(g);
}

// Returns the position counted from 1, so that 0 can mean not found. The first match wins, and no
// order of the IDs is assumed.
int64_t laminate_position(const int32_t* lami, int32_t lid) {
  for (int64_t l = 1; l <= MOD.NLAYS; ++l)
    if (lami[LHDWDS * (l - 1)] == lid) return l;
  return 0;
}

void GEN15(const ShellTabs& a) { generate(TRIA3, a); }
void GEN16(const ShellTabs& a) { generate(QUAD4, a); }
void GEN17(const ShellTabs& a) { generate(SHELL3, a); }
void GEN18(const ShellTabs& a) { generate(SHELL4, a); }

}  // namespace zek
