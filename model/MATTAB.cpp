/*
 * Turns material cards into rows of a numeric table and, in the same pass, reports each row to the
 * listing and to a universal file when those outputs are on. For each card the program version
 * picks the field layout, missing values are derived or taken from a partner, strain limits become
 * stresses, and the row is stored. Printing and export follow, and the Poisson check comes last,
 * so a rejected card has already been reported when the run stops.
 */
#include "model/MATTAB.h"

#include <string>

#include "common/CARDS.h"
#include "common/CONTROL.h"
#include "common/EDIT.h"
#include "common/GETCRD.h"
#include "common/LISTING.h"
#include "common/MODEL.h"
#include "common/REQUEST.h"
#include "common/STOP.h"
#include "common/UFILE.h"
#include "common/UNITS.h"
#include "deck/CRDTAB.h"

namespace zek {

namespace {

// Both helpers look at the shared card record, so their results hold only until the next rd call.
// IFLD carries a field's kind, which tells a blank from a typed zero.
int K(int f) { return CRD.IFLD[f]; }
double V(int f) { return CRD.RFLD[f]; }

std::string e11(double v) { return fPE(v, 11, 3); }

void L(const std::string& s) { LSTLIN(s); }
void blanks(int n) {
  for (int k = 0; k < n; ++k) LSTLIN("");
}

// "name =" value, optionally a second "label" value to its right.
void pair(const char* name, double v, const char* name2 = nullptr, double v2 = 0.0) {
  if (name2)
    L(cat(fX(18), name, e11(v), fX(5), name2, e11(v2)));
  else
    L(cat(fX(18), name, e11(v)));
}

constexpr double TINY = 1.0E-35;

}  // namespace

// All three formulas rest on E = 2(1 + NU)G and overwrite the arguments in place. With NU given, E
// and G are formed from each other; with NU blank, neither is, and the last step solves for NU.
void mat1_derived(double& e, double& g, double& nu, bool eblank, bool gblank, bool nublank) {
  // A Poisson ratio written on the card counts even when it is 0.0: an
  // isotropic material with E and NU = 0 has G = E/2, and a zero G would
  // leave shells and solids without shear stiffness.  A blank one derives
  // nothing.
  if (eblank && !nublank) e = 2.0 * (1.0 + nu) * g;
  // NU = -1 gives no shear modulus (the Poisson check rejects it anyway).
  if (gblank && !nublank && 1.0 + nu != 0.0) g = e / (2.0 * (1.0 + nu));
  // The test on G prevents a division by zero and leaves NU alone when G is missing too. E =
  // 200000 with G = 80000 gives 200000 / 160000 - 1 = 0.25.
  if (nublank && g != 0.0) nu = e / (2.0 * g) - 1.0;
}

// Only words that the card supplies are stored, and the rest of the row keeps the caller's zeros.
// The printout and the Poisson check read some of those words, so an uncleared table would upset
// both.
void MATTAB(double* matrec, CRDRD rd) {
  const int nmat = MOD.NMAT;
  const bool echo = REQ.ECHO[EMATTB] == 1;
  const bool uf = CTL.UFOUT[1] == 1;
  const bool cur = CTL.VERSION >= 7.0;
  const int kmat1 = ICARD("MAT1"), kmat2 = ICARD("MAT2"), kmat3 = ICARD("MAT3");
  int line = 0;
  int onpage = 0;
  if (echo && nmat > 0) {
    PAGEHD(0, line);
    L(cat(fX(18), "MATERIAL PROPERTY TABLES"));
    L(cat(fX(18), std::string(24, '-')));
  }
  if (uf) uf_begin(747);
  for (int i = 1; i <= nmat; ++i) {
    int itype = 0, next = 0;
    rd(0, itype, next);
    // Widened before the multiplication so that a long table cannot overflow int. With 30 words
    // per row, material 3 starts at offset 60.
    double* c = matrec + static_cast<int64_t>(i - 1) * MATWDS;
    auto w = [c](int word) -> double& { return c[word - 1]; };
    const int mid = field_integer(V(1));
    // Stays 0 for a card of another type, which is then neither stored, printed nor exported.
    int kind = 0;
    // Values as printed: MAT2 allowables before any strain conversion.
    double xt = 0, xc = 0, yt = 0, yc = 0, s = 0;
    bool strain = false;
    if (itype == kmat1) {
      kind = 1;
      const int fe = 2, fg = 3, fn = 4;
      double e = V(fe), g = V(fg), nu = V(fn);
      double rho = V(5), a = 0, tref = 0, ge, st, sc, ss;
      int fc;
      // From version 7.0 on, A and TREF take fields 6 and 7, and GE precedes the three limits. The
      // older card has no thermal fields, so both stay 0, and GE follows the limits.
      if (cur) {
        a = V(6), tref = V(7), ge = V(8), st = V(9), sc = V(10), ss = V(11);
      } else {
        st = V(6), sc = V(7), ss = V(8), ge = V(9);
      }
      fc = field_integer(V(12));
      mat1_derived(e, g, nu, K(fe) == FBLANK, K(fg) == FBLANK, K(fn) == FBLANK);
      w(MW_E1) = w(MW_E2) = w(MW_E3) = e;
      w(MW_NU12) = w(MW_NU13) = w(MW_NU23) = nu;
      w(MW_G12) = w(MW_G13) = w(MW_G23) = g;
      w(MW_RHO) = rho;
      w(MW_XT) = st, w(MW_XC) = sc, w(MW_YT) = st, w(MW_YC) = sc, w(MW_S) = ss;
      w(MW_GE) = ge;
      w(MW_A1) = w(MW_A2) = w(MW_A3) = a;
      w(MW_TREF) = tref;
      w(MW_FC) = fc;
    } else if (itype == kmat2) {
      kind = 2;
      double e1 = V(2), e2 = V(3), nu = V(4), g12, g1z = 0, g2z = 0, rho, a1 = 0, a2 = 0, tref = 0, ge;
      int fk, fc;
      if (cur) {
        g12 = V(5), g1z = V(6), g2z = V(7), rho = V(8), a1 = V(9), a2 = V(10), tref = V(11);
        xt = V(12), xc = V(13), yt = V(14), yc = V(15), s = V(16), ge = V(17);
        fc = field_integer(V(18));
        fk = 19;
      } else {
        g12 = V(5), rho = V(6), xt = V(7), xc = V(8), yt = V(9), yc = V(10), s = V(11);
        fk = 12;
        ge = V(13);
        fc = field_integer(V(18));
      }
      // A blank means stress and kind code 11 means strain; otherwise the number decides, with
      // nonzero as strain. The field is 19 in the current layout and 12 in the older one.
      double akind = V(fk);
      if (K(fk) == FBLANK) akind = 0.0;
      if (K(fk) == 11) akind = 1.0;  // "STRAIN"
      // A missing limit takes its partner's value: Yt blank with Yc = 0.04 gives 0.04 for both,
      // and two zeros stay zero. This precedes the conversion so that the copied value is
      // converted too.
      if (xt == 0.0) xt = xc;
      if (xc == 0.0) xc = xt;
      if (yt == 0.0) yt = yc;
      if (yc == 0.0) yc = yt;
      strain = akind != 0.0;
      // The table always holds stress allowables.
      const double fx = strain ? e1 : 1.0, fy = strain ? e2 : 1.0, fs = strain ? g12 : 1.0;
      w(MW_E1) = e1, w(MW_E2) = e2;
      w(MW_NU12) = nu;
      w(MW_G12) = g12, w(MW_G13) = g1z, w(MW_G23) = g2z;
      w(MW_RHO) = rho;
      // The products go to the table only, while the locals keep the card's units for the
      // printout. A strain of 0.01 with E1 = 1.4E5 is stored as 1400.
      w(MW_XT) = xt * fx, w(MW_XC) = xc * fx, w(MW_YT) = yt * fy, w(MW_YC) = yc * fy, w(MW_S) = s * fs;
      w(MW_GE) = ge;
      w(MW_A1) = a1, w(MW_A2) = a2;
      w(MW_TREF) = tref;
      w(MW_FC) = fc;
    } else if (itype == kmat3) {
      kind = 3;
      for (int k = 0; k < 3; ++k) w(MW_E1 + k) = V(2 + k);
      for (int k = 0; k < 3; ++k) w(MW_NU12 + k) = V(5 + k);
      if (cur) {
        w(MW_RHO) = V(8), w(MW_GE) = V(9);
        for (int k = 0; k < 3; ++k) w(MW_G12 + k) = V(10 + k);
        for (int k = 0; k < 3; ++k) w(MW_A1 + k) = V(13 + k);
        w(MW_TREF) = V(16);
      } else {
        // Here the shear moduli come before density and GE. Thermal values are not read, so those
        // words keep their zeros.
        for (int k = 0; k < 3; ++k) w(MW_G12 + k) = V(8 + k);
        w(MW_RHO) = V(11), w(MW_GE) = V(12);
      }
    }
    if (kind > 0) {
      w(MW_MID) = mid;
      w(MW_KIND) = kind;
    }

    if (echo && kind > 0) {
      // The fifth block opens a new page and counts as its first, so the next break comes before
      // block 9. Skipped cards do not count.
      if (++onpage > 4) {
        PAGEHD(0, line);
        L(cat(fX(18), "MATERIAL PROPERTY TABLES (continue)"));
        L(cat(fX(18), std::string(35, '-')));
        onpage = 1;
      }
      blanks(4);
      if (kind == 1) {
        L(cat(fX(18), "MATERIAL MAT1 : ", fI(mid, 8)));
        L(cat(fX(18), std::string(24, '-')));
        blanks(1);
        pair("E            =", w(MW_E1), "St  =", w(MW_XT));
        pair("G            =", w(MW_G12), "Sc  =", w(MW_XC));
        pair("Pk           =", w(MW_NU12), "Ss  =", w(MW_S));
        pair("Mass density =", w(MW_RHO));
        pair("Damping GE   =", w(MW_GE));
        pair("A thermal    =", w(MW_A1), "Tref=", w(MW_TREF));
      } else if (kind == 2) {
        L(cat(fX(18), "MATERIAL MAT2 : ", fI(mid, 8), fX(6), strain ? "STRAIN" : "STRESS", " allowables"));
        L(cat(fX(18), std::string(24, '-'), fX(6), std::string(17, '-')));
        blanks(1);
        pair("E1           =", w(MW_E1), "Xt  =", xt);
        pair("E2           =", w(MW_E2), "Xc  =", xc);
        pair("Pk12         =", w(MW_NU12), "Yt  =", yt);
        pair("G12          =", w(MW_G12), "Yc  =", yc);
        pair("G1z          =", w(MW_G13), "S   =", s);
        pair("G2z          =", w(MW_G23));
        pair("Mass density =", w(MW_RHO));
        pair("Damping GE   =", w(MW_GE));
        pair("A1 thermal   =", w(MW_A1), "Tref=", w(MW_TREF));
        pair("A2 thermal   =", w(MW_A2));
      } else {
        L(cat(fX(18), "MATERIAL MAT3 : ", fI(mid, 8)));
        L(cat(fX(18), std::string(24, '-')));
        blanks(1);
        pair("E1           =", w(MW_E1), "G12 =", w(MW_G12));
        pair("E2           =", w(MW_E2), "G13 =", w(MW_G13));
        pair("E3           =", w(MW_E3), "G23 =", w(MW_G23));
        pair("Pk12         =", w(MW_NU12));
        pair("Pk13         =", w(MW_NU13));
        pair("Pk23         =", w(MW_NU23));
        pair("Mass density =", w(MW_RHO));
        pair("Damping GE   =", w(MW_GE));
        pair("A1 thermal   =", w(MW_A1), "Tref=", w(MW_TREF));
        pair("A2 thermal   =", w(MW_A2));
        pair("A3 thermal   =", w(MW_A3));
      }
    }

    if (uf && kind > 0) {
      double v[33] = {};
      int nv;
      if (kind == 1) {
        nv = 27;
        v[0] = w(MW_E1), v[1] = w(MW_NU12), v[2] = w(MW_RHO), v[3] = w(MW_G12);
        v[10] = w(MW_XT), v[21] = w(MW_XT), v[22] = w(MW_XC), v[23] = w(MW_XT), v[24] = w(MW_XC);
        v[25] = w(MW_S);
        TXTWR(UNIT_UF, cat(fI(mid, 10), fI(1, 10), fI(nv, 10)));
        TXTWR(UNIT_UF, cat("ISOTROPIC MATERIAL PROPERTY TABLE :", fI(mid, 8)));
      } else {
        nv = 33;
        v[0] = w(MW_E1), v[1] = w(MW_E2), v[6] = w(MW_RHO), v[7] = w(MW_G12), v[31] = v[32] = TINY;
        if (kind == 2) {
          v[2] = TINY, v[3] = w(MW_NU12), v[4] = v[5] = TINY;
          v[8] = w(MW_G13), v[9] = w(MW_G23);
          v[25] = xt, v[26] = xc, v[27] = yt, v[28] = yc, v[29] = s;
        } else {
          // For MAT3 the record runs 12, 23, 13 while the table runs 12, 13, 23, hence the crossed
          // assignments.
          v[2] = w(MW_E3), v[3] = w(MW_NU12), v[4] = w(MW_NU23), v[5] = w(MW_NU13);
          v[8] = w(MW_G23), v[9] = w(MW_G13);
          for (int k = 25; k < 30; ++k) v[k] = TINY;
        }
        TXTWR(UNIT_UF, cat(fI(mid, 10), fI(2, 10), fI(nv, 10)));
        TXTWR(UNIT_UF, cat("ORTHOTROPIC MATERIAL PROPERTY TABLE :", fI(mid, 8)));
      }
      write_uf_values(v, nv);
    }

    // The limits themselves are rejected: 0.4999 passes and 0.5 does not. Leaving at the first bad
    // word gives one message per card, even when all three words hold the same ratio.
    for (int word = MW_NU12; word <= MW_NU23; ++word) {
      if (w(word) <= -0.5 || w(word) >= 0.5) {
        input_error({cat(" ERROR : MAT* material card No :", fI(field_integer(w(MW_MID)), 8), " has unregular",
                   " Puasson coefficient.")});
        break;
      }
    }
  }
  if (uf) uf_end();
}

}  // namespace zek
