/*
 * Sums element masses, first moments and second moments about the basic origin, then turns them
 * into a listing of total mass, centre of gravity and principal inertias. MASSCG chooses by mode
 * between clearing MAS, adding one element as a point mass and handing over to print; add_inertia
 * puts further tensors into the same sums. Clearing comes first and printing last, since print
 * moves the inertias to the centre of gravity inside MAS itself.
 */
#include "common/MASSCG.h"

#include <cmath>
#include <string>

#include "common/CONTROL.h"
#include "common/EDIT.h"
#include "common/EIGRS.h"
#include "common/FINITE.h"
#include "common/LISTING.h"
#include "common/MODEL.h"

namespace zek {

MasData MAS;

namespace {

// Indexed by element type 1..18; entry 0 is the blank name shown for a type outside that range.
const char* const TYPNAM[19] = {"      ", "ROD   ", "BEAM  ", "MEMB  ", "SOLID ", "SHEAR ", "SHELL1", "SHELL2",
                                "CMASS ", "SUPEL ", "ELAS2 ", "BAR   ", "DAMP2 ", "VISC  ", "STRIP ",
                                "TRIA3 ", "QUAD4 ", "SHELL3", "SHELL4"};

void print(double& dm) {
  double* tot = MAS.MASTOT;
  double* mom = MAS.MASMOM;
  double* in = MAS.MASINR;
  const int ngrp = MOD.NELTYP < 15 ? MOD.NELTYP : 15;
  double m = 0.0;
  for (int g = 1; g <= ngrp; ++g) m += tot[g];
  dm = m;
  double xc = 0.0, yc = 0.0, zc = 0.0;
  // Without mass the centre stays at the origin, so nothing is divided by zero.
  if (m != 0.0) {
    xc = mom[1] / m;
    yc = mom[2] / m;
    zc = mom[3] / m;
  }
  // Parallel-axis shift, done in place. Masses of 2 at x = 1 and x = 3 give Iyy = 2 + 18 = 20
  // about the origin; with m = 4 and xc = 2, 16 goes off and 4 is left.
  in[1] -= m * (yc * yc + zc * zc);
  in[2] -= m * (xc * xc + zc * zc);
  in[3] -= m * (xc * xc + yc * yc);
  in[4] -= m * xc * yc;
  in[5] -= m * xc * zc;
  in[6] -= m * yc * zc;
  check_finite(tot + 1, ngrp, [](int64_t g) {
    const int t = MOD.EGRP[g + 1][1];
    return cat("the mass of the ", rtrim(TYPNAM[t >= 1 && t <= 18 ? t : 0]), " elements");
  });
  const double summary[10] = {m, xc, yc, zc, in[1], in[2], in[3], in[4], in[5], in[6]};
  check_finite(summary, 10, [](int64_t) { return std::string("the centre of gravity and inertia of the structure"); });

  // Upper triangle packed by columns: 11, 12, 22, 13, 23, 33. The sums hold the products positive,
  // while the tensor has them negative off the diagonal, hence the signs.
  double a[6] = {in[1], -in[4], in[2], -in[5], -in[6], in[3]};
  double d[3] = {0.0, 0.0, 0.0}, zv[9] = {}, wk[9];
  int ier = 0;
  EIGRS(a, 3, 2, d, zv, 3, wk, ier);
  if (ier != 0) {
    CONLIN(cat(" WARNING : Eigvalues determination error IER =", fI(ier, 4)));
    CONLIN("");
  }

  bool expo = CTL.FORMAT > 0;
  auto big = [&expo](double v) {
    if (std::fabs(v) > 1.0E7) expo = true;
  };
  for (int g = 1; g <= ngrp; ++g) big(tot[g]);
  for (double v : {xc, yc, zc, m, in[1], in[2], in[3], in[4], in[5], in[6], d[0], d[1], d[2]}) big(v);
  // Copies expo, so every value must have gone through big before this point; one large value
  // switches all numbers of the summary to exponent form.
  auto num = [expo](double v) { return expo ? fPE(v, 12, 4) : fF(v, 12, 2); };

  listing_title(10, "S T R U C T U R A L   M A S S   A N D   I N E R T I A");
  for (int k = 0; k < 2; ++k) LSTLIN("");
  LSTLIN(cat(fX(10), "ELEMENT TYPE MASS"));
  LSTLIN("");
  for (int g = 1; g <= ngrp; ++g) {
    const int t = MOD.EGRP[g][1];
    LSTLIN(cat(fX(10), TYPNAM[t >= 1 && t <= 18 ? t : 0], " =", num(tot[g])));
  }
  LSTLIN(cat(fX(10), std::string(20, '-')));
  LSTLIN(cat(fX(10), "Wtotal =", num(m)));
  for (int k = 0; k < 3; ++k) LSTLIN("");
  LSTLIN(cat(fX(10), "CENTER OF GRAVITY - LOCATION AND INERTIA VALUES"));
  LSTLIN("");
  LSTLIN(cat(fX(10), "Xcg =", num(xc), fX(4), "Ixx =", num(in[1]), fX(4), "Ixy =", num(in[4])));
  LSTLIN(cat(fX(10), "Ycg =", num(yc), fX(4), "Iyy =", num(in[2]), fX(4), "Ixz =", num(in[5])));
  LSTLIN(cat(fX(10), "Zcg =", num(zc), fX(4), "Izz =", num(in[3]), fX(4), "Iyz =", num(in[6])));
  for (int k = 0; k < 2; ++k) LSTLIN("");
  LSTLIN(cat(fX(10), "CENTER OF GRAVITY - INERTIA EIGENVALUES"));
  LSTLIN("");
  static const char* const ROW[3] = {"I11 =", "I22 =", "I33 ="};
  for (int j = 0; j < 3; ++j) {
    const double* c = zv + 3 * j;
    LSTLIN(cat(fX(10), ROW[j], num(d[j]), fX(4), "Cosx =", fF(c[0], 6, 3), fX(4), "Cosy =", fF(c[1], 6, 3), fX(4),
               "Cosz =", fF(c[2], 6, 3)));
  }
}

}  // namespace

void MASSCG(double& dm, const double* x, const double* y, const double* z, const int32_t* inod, int nn,
            int mode) {
  if (mode < 0) {
    MAS = MasData{};
    return;
  }
  if (mode > 0) {
    print(dm);
    return;
  }
  // An element without grids adds nothing, not even its mass, and the division by nn below stays
  // defined.
  if (nn < 1) return;
  double xc = 0.0, yc = 0.0, zc = 0.0;
  for (int k = 0; k < nn; ++k) {
    const int32_t i = inod[k] - 1;
    xc += x[i];
    yc += y[i];
    zc += z[i];
  }
  xc /= nn;
  yc /= nn;
  zc /= nn;
  if (MOD.KGRP >= 1 && MOD.KGRP <= 15) MAS.MASTOT[MOD.KGRP] += dm;
  MAS.MASMOM[1] += dm * xc;
  MAS.MASMOM[2] += dm * yc;
  MAS.MASMOM[3] += dm * zc;
  MAS.MASINR[1] += dm * (yc * yc + zc * zc);
  MAS.MASINR[2] += dm * (xc * xc + zc * zc);
  MAS.MASINR[3] += dm * (xc * xc + yc * yc);
  MAS.MASINR[4] += dm * xc * yc;
  MAS.MASINR[5] += dm * xc * zc;
  MAS.MASINR[6] += dm * yc * zc;
}

void add_inertia(const double* inr) {
  for (int k = 1; k <= 6; ++k) MAS.MASINR[k] += inr[k - 1];
}

}  // namespace zek
