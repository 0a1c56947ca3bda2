// Results of the layered shells TRIA3 (type 15) and SHELL3 (type 17), and
// the steps that the QUAD4 and SHELL4 results share with them: per element
// the generalised strains at its locations, unit forces and moments,
// principal values, surface strains and stresses, ply stresses and margins,
// the listing rows, the corner-grid sums and the buckling internal loads.
#pragma once
#include <algorithm>
#include <cstdint>
#include <string>

#include "results/line/STRESS.h"
#include "results/shell/STHEAD15.h"

namespace zek {

// Location slots of the per-element arrays (TRIA3 uses 10..17, QUAD4 1..13).
inline constexpr int LAYLOC = 18;

// The element just computed; the corner-grid routine reads it after the
// element's rows.  Locations k and surfaces j (1 bottom, 2 middle, 3 top)
// count from 1.
struct LayElem {
  double TRN6[36] = {};  // surface stresses to basic axes (xx, yy, zz, xy, yz, zx)
  double ABD[64] = {};   // section matrix, NRES x NRES by columns
  int NRES = 6;          // 6 generalised strains, 8 with transverse shear
  double DIRC[8] = {};   // words 5..8: c1, s1, c2, s2 of the material axes
  int32_t CGRID[4] = {};
  double ALPHT[6] = {};
  int32_t EID = 0, LAMROW = 0, MTYPE = 1;
  double T = 0.0, ZOFFS = 0.0, BRATIO = 1.0;

  double GEPS[8 * LAYLOC] = {}, UFOR[8 * LAYLOC] = {}, UFORR[8 * LAYLOC] = {};
  double PRNF[4 * LAYLOC] = {}, PRNFR[4 * LAYLOC] = {}, PRMM[4 * LAYLOC] = {}, PRMMR[4 * LAYLOC] = {};
  double SEPS[12 * LAYLOC] = {}, PEPS[12 * LAYLOC] = {}, SSIG[12 * LAYLOC] = {}, PSIG[12 * LAYLOC] = {};
  double FIMAX[LAYLOC] = {}, MSMIN[LAYLOC] = {};

  double* geps(int k) { return GEPS + 8 * (k - 1); }
  double* ufor(int k) { return UFOR + 8 * (k - 1); }
  const double* ufor(int k) const { return UFOR + 8 * (k - 1); }
  double* uforr(int k) { return UFORR + 8 * (k - 1); }
  const double* ssig(int j, int k) const { return SSIG + 12 * (k - 1) + 4 * (j - 1); }
  const double* psig(int j, int k) const { return PSIG + 12 * (k - 1) + 4 * (j - 1); }
};

// The principal rule: from the symmetric tensor (a11, a12; a12, a22) the
// larger and smaller values, half their difference (the whole difference
// for engineering strains) and the angle of the larger one from axis 1 in
// degrees, within [-90, 90].  Returns the error word of EIGRS.
int layeredPrincipal(double a11, double a12, double a22, bool strain, double* out);

// Engineering strains (x, y, xy) in the axes of a ply turned by deg degrees
// (fibre, transverse, shear).
void ply_rotate(double deg, const double* e, double* out);

// The plane-stress law of material column mc (words E1, E2, nu12, G12) on
// the mechanical strains em (fibre axes): stresses sig; with the column's
// allowables, the margin ms, its direction mode and the Tsai-Hill index fi
// of failure criterion fc (PLYFAIL).
void ply_response(const double* mc, const double* em, int fc, double* sig, double& ms, int& mode, double& fi);
// The plane von Mises stress of s = (sx, sy, txy).
double plane_von_mises(const double* s);

// The principal rule on a plane stress or force state with the warning of
// the SHELL1 and SHELL2 results: an eigenvalue failure is told on the
// console and the values returned are used.
void warned_principal(double a11, double a12, double a22, double* out);
// The von Mises value of principal values (p1, p2).
double principal_von_mises(const double* p);
// Ply stresses (fibre axes) turned back into the axes of the strains that
// frame d and the ply angle deg turned (transposes of both strain rules).
void ply_stress_back(const double* d, double deg, const double* sig, double* out);
// True when a value of v(1..n) is too large for the fixed listing form.
bool beyond_fixed(const double* v, int n);

// The section arithmetic of a homogeneous shell at one location, for
// real values and for the complex values of the frequency response (a real
// linear map, applied to both parts alike).
//
// Generalised strains at the mid-surface: the membrane strains E(1..3)
// moved by the offset ZOFFS times the curvatures, the rest (curvatures,
// transverse shear) as they are; NRES = 6 or 8.
template <class V>
void shellMidSurface(const V* e, double zoffs, int nres, V* x) {
  for (int i = 0; i < 3; ++i) x[i] = e[i] + zoffs * e[i + 3];
  for (int i = 3; i < nres; ++i) x[i] = e[i];
}
// Unit forces and moments F = ABD X (ABD NRES x NRES by columns), the
// moments with their sign changed to the result convention.
template <class V>
void shellSectionForces(const double* abd, int nres, const V* x, V* f) {
  for (int i = 0; i < nres; ++i) {
    V s{};
    for (int j = 0; j < nres; ++j) s += abd[nres * j + i] * x[j];
    f[i] = s;
  }
  for (int i = 3; i < 6; ++i) f[i] = -f[i];
}
// In-plane stresses (x, y, xy) at height z of a section of thickness T and
// bending-inertia ratio B from its unit forces F(1..6):
// N / T - 12 z M / (B T^3); nothing without a thickness, the membrane part
// only without a bending inertia.
template <class V>
void shellSurfaceStress(const V* f, double t, double b, double z, V* s) {
  for (int i = 0; i < 3; ++i) {
    const V mem = t != 0.0 ? f[i] / t : V{};
    const V ben = t != 0.0 && b != 0.0 ? f[i + 3] * 12.0 * z / (b * t * t * t) : V{};
    s[i] = mem - ben;
  }
}

// In-plane tensor components (x, y, xy) turned into the axes whose
// direction cosines are CS = (c1, s1, c2, s2): the stress form, or with
// strain set the engineering-strain form (xy doubled).
template <class V>
void shellAxesRotate(const double* cs, bool strain, const V* v, V* out) {
  const double c1 = cs[0], s1 = cs[1], c2 = cs[2], s2 = cs[3];
  const double f = strain ? 1.0 : 2.0, g = strain ? 2.0 : 1.0;
  out[0] = c1 * c1 * v[0] + s1 * s1 * v[1] + f * c1 * s1 * v[2];
  out[1] = c2 * c2 * v[0] + s2 * s2 * v[1] + f * c2 * s2 * v[2];
  out[2] = g * (c1 * c2 * v[0] + s1 * s2 * v[1]) + (c1 * s2 + c2 * s1) * v[2];
}

// The element's part of its static recovery record R (a TRIA3, QUAD4 or
// SHELL4 record): tensor transformation, section matrix of NRES x NRES,
// material axes, the NG corner labels, thermal expansion and the tail.
template <class R>
void layeredRecord(LayElem& E, const R& r, int nres, int ng) {
  std::copy(r.TSIG, r.TSIG + 36, E.TRN6);
  std::copy(r.DMID, r.DMID + nres * nres, E.ABD);
  E.NRES = nres;
  std::copy(r.MROT, r.MROT + 8, E.DIRC);
  std::copy(r.G, r.G + ng, E.CGRID);
  std::copy(r.ALFE, r.ALFE + 6, E.ALPHT);
  E.EID = r.EID, E.LAMROW = r.LID, E.MTYPE = r.MTYPE;
  E.T = r.T, E.ZOFFS = r.ZOFFS, E.BRATIO = r.BRATIO;
}

using LayHeading = void (*)(int KIND, int FORMAT, int SOL, int32_t CASEID, double TSTEP);

// One group of one case: options, listing selection, material and laminate
// tables (read from ZEK015.BIN), ply slices.
struct LayGroup {
  StrCall* c = nullptr;
  const LayType* ty = nullptr;
  LayHeading heading = nullptr;
  int nel = 0, outtyp = 1, thruloc = 2, planloc = 1, forien = 1;
  StrSel sel{15};
  double* MAT = nullptr;
  int32_t* LAYHDR = nullptr;
  double* LAYTAB = nullptr;
  double *PLYEPS = nullptr, *PLYSIG = nullptr;
  int64_t nmat = 0, maxlay = 0, ldply = 1;
  // The element's temperature difference and its flags.
  double tdiff = 0.0;
  bool print = false, nodpst = false, elspst = false;

  // The group's heading (the page is the caller's).
  void title() const;
};

// The group set-up: tables, options, and the forced page with the heading
// when a listing selection is given.
LayGroup layeredGroup(StrCall& c, int type, LayHeading heading);
// The element's flags (listing, nodal sums, post-file row) and its
// temperature difference.
void layeredFlags(LayGroup& g, int32_t eid);
// Everything of location k from its generalised strains GEPS(., k): unit
// forces and moments, principal values, surfaces, and the plies of a
// multilayered section when plies is set.  ETH: thermal strains.
void layeredLocation(LayGroup& g, LayElem& E, int k, const double* ETH, bool plies);
// The element's listing rows at locations LOCS(1..n) labelled LABELS.
void layeredRows(const LayGroup& g, const LayElem& E, const int* locs, int n, const std::string* labels);
// The listing rows of a quadrilateral by the group's location option: the
// centre at location CENTRE, the edge middles i-j .. l-i after it, then the
// corner grids.
void quadRows(const LayGroup& g, const LayElem& E, int centre);
// The element's transverse shear forces (qx, qy) in the element axes at
// locations LOCS(1..n), and in the material axes of an orthotropic or
// multilayered section.
void layeredShear(LayElem& E, const int* locs, int n, double qx, double qy);
// The buckling internal load of location k: -Nx, -Nxy, -Nxy, -Ny.
void layeredBuckling(const LayElem& E, int k);

void STRES15(StrCall& c);
void STRES17(StrCall& c);

}  // namespace zek
