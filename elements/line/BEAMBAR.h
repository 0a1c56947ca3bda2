// What BEAM (GEN02) and BAR (GEN11) share: the section matrices, the
// pin-flag releases and their condensation, the card checks, line loads,
// record sets, table heading and universal-file lines.  Matrices are
// 12 x 12 by columns in element DOF order: u, v, w, rx, ry, rz of end A,
// then of end B.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/MATMUL.h"
#include "elements/line/BEAMQLOR.h"
#include "elements/line/ELMSET.h"

namespace zek {

// Section of one BEAM or BAR.  Plane 1 is the element x-y plane (v, rz),
// plane 2 the x-z plane (w, ry); a shear area of 0 means no shear
// deformation in that plane.
struct BmSec {
  double E = 0, G = 0, A = 0, J = 0;
  double I1 = 0, I2 = 0;    // BEAM Iz, Iy; BAR I1, I2
  double AS1 = 0, AS2 = 0;  // BEAM Ay, Az; BAR K1 A, K2 A
  double RHO = 0, NSM = 0;
};
// Element-axis stiffness into K(12,12).
void beam_stiffness(const BmSec& s, double L, double* K);
// Element-axis consistent mass into M(12,12), the density divided by grav.
void beam_mass(const BmSec& s, double L, double grav, double* M);

// End releases of one element.
struct PinCon {
  int NR = 0;          // released element DOFs
  int REL[12] = {};    // their positions 1..12 in release order
  double C[144] = {};  // u = C u over the kept DOFs (condense_pins); released columns zero
};
// Adds the releases of one pin flag (end 1 = A, 2 = B).  False for a flag
// that is negative, longer than eight digits or names a component twice.
bool add_pin_flag(int32_t flag, int end, PinCon& p);
// Condenses K over the released DOFs (rows and columns of those become
// zero) and forms C.  A released DOF whose pivot is 0 or less is dropped
// without elimination.
void condense_pins(double* K, PinCon& p);
// A := C' A C (12 x 12), and f := C' f: what the condensed element sees of
// a matrix or of loads on its DOFs.
void condense_matrix(const double* C, double* A);
void condense_vector(const double* C, double* f);

// A two-line input error of the current element (element_error for two lines).
void element_error_two_lines(ElGen& g, std::string_view l1, std::string_view l2);

// The start of an element's messages, " ERROR : BEAM element No :" and the
// EID, spelt out only when a message is written: most cards have none.
struct CardLabel {
  std::string_view head;
  int32_t eid = 0;
  std::string text() const;
};

// Card checks of BEAM and BAR.  who is the messages' start.  A false or null return has reported the
// input error (and, unless SOL is 0, ended the run); the caller then drops
// the card.
// The first material row of MID, which must be a "MAT1" material.
const double* line_material(ElGen& g, const CardLabel& who, const double* mat, int64_t nmat, int32_t mid);
// What would divide by zero in the matrices (a zero area; shear
// deformation without a shear modulus), negative section constants (named
// area, inertia[0..2] for I1, I2, J, and shears) and the pin flags, into pin.
bool check_line_section(ElGen& g, const CardLabel& who, const BmSec& s, bool shear, std::string_view area,
            std::string_view shears, const std::array<std::string_view, 3>& inertia, int32_t mid, int32_t pa,
            int32_t pb, PinCon& pin);
// The internal indices of grids lab[0], lab[1] and of the orientation grid
// go (when above 0; else ngo = 0).
bool line_grids(ElGen& g, const CardLabel& who, const int32_t* gid, int64_t numnp, const int32_t* lab, int32_t go,
            int32_t* nod, int64_t& ngo);
// What BEAM and BAR form alike once the card is accepted.
using LineLoadRoutine = void (*)(const int32_t*, const double*, const double*, const double*, const double*, double*,
                        double*, double*, int64_t, int32_t, int64_t, int32_t, int32_t, int32_t, double, int&,
                        const QlGeo&);
struct LnElem {
  BmSec S;
  double L = 0.0;
  PinCon PIN;
  double KE[144] = {};  // element-axis stiffness, releases condensed
  // The grids' transformation: the four 3 x 3 blocks TB of a BEAM, or the
  // full 12 x 12 TE of a BAR (TE not null).
  const double* TB = nullptr;
  const double* TE = nullptr;
  double V2[12] = {};   // thermal load per degree
  double KP[78], MP[78], DP[78];  // packed records
  double SR[144] = {};  // KE times the transformation, for the recovery records
};
// Clears what one element's card sets before the next card is read: the
// section, the length and the releases.  The matrices and vectors of the
// element are written before they are read, so they are not zeroed again
// (a million-element group would fill gigabytes with zeros).
void start_line_element(LnElem& e);
// True when the records ask for the grids' transformation of the element
// (stiffness, recovery, buckling or mass records).
bool needs_grid_transformation(const ElSol& fl);
// The element-axis stiffness with its releases (when records or line loads
// need it), then the line loads of set qid through qlor on the element's
// geometry geo (its releases set here), the end loads of a
// hinged member condensed like its stiffness.  FBAS, FWRK and QAVG are
// cleared only for an element with line loads or a static recovery record,
// which use them.
void line_loads(ElGen& g, LnElem& e, const ElSol& fl, LineLoadRoutine qlor, const int32_t* gid, const double* x, const double* y,
            const double* z, const double* qltab, double* fbas, double* fwrk, double* qavg, int64_t nlc1, int32_t eid,
            int32_t qid, const int32_t* nod, QlGeo& geo);
// The stiffness (with V2, S1 = A, S2 = Tref), mass and damping records of
// the element in the grids' systems into r, and SR; mc its material column.
void line_records(LnElem& e, const ElSol& fl, const double* mc, ElRecs& r);
// The thermal load per degree of the member's axial expansion: end forces
// -f EX at end A and f EX at end B into V2 (12, the moments zero).
void axial_thermal_load(double f, const double* ex, double* v2);
// The buckling data that the BEAM and the BAR share: length, area,
// torsion constant, pin flags and the pin condensation.
template <class Buckling>
void set_buckling_section(Buckling& bk, const LnElem& el, double L, int32_t pa, int32_t pb) {
  bk.L = L, bk.A = el.S.A, bk.J = el.S.J;
  bk.PA = pa, bk.PB = pb;
  bk.PIN = el.PIN.NR > 0;
  COPYR(el.PIN.C, bk.C, 144);
}
// The 6 x 6 transformation of the element axes EAX (3 x 3 by columns) for
// the recovery records: TRAN6 of the axes, transposed.
void element_axes6(const double* eax, double* t6);

// The element's two lines of universal-file dataset 71.
void line_uf_lines(int32_t eid, int32_t pid, int32_t mid, int32_t ga, int32_t gb);

}  // namespace zek
