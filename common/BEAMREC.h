// BEAM (type 2) and BAR (type 11) records: the static and dynamic recovery
// records on ZEK011.BIN, the buckling records on ZEK012.BIN and the
// internal-load records of a buckling run on ZEK009.BIN.
//
// Matrices are by columns.  The builders fill rec (cleared first) for the
// record-set writer; the readers take the next record of their file and are
// false at the end of the file or for a record of another length.
//
// Buckling records carry, after the transformation, the two pin flags and,
// when the element releases components, the 12 x 12 condensation C of the
// element-axis DOFs (u = C u over the kept DOFs; released columns zero), so
// that the geometric stiffness of a hinged member is condensed as its
// stiffness was.
#pragma once
#include <cstdint>

#include "common/UNITS.h"

namespace zek {

// BEAM static recovery record.
struct BeamRcv {
  double S[144] = {};   // element-axis stiffness (pins condensed) times TB
  double T6[36] = {};   // stress transformation, element to basic
  double LAM[12] = {};  // basic-to-element rotation (3 x 3), then the basic x axis
  int32_t NA = 0, NB = 0;  // internal grid indices of end A and end B
  int32_t EID = 0;
  // L, Ax, Ay, Az, J, Iy, Iz, critical level, stress points C y, C z, D y,
  // D z, E y, E z, F y, F z, E, alpha, St, Sc, Ss.
  double SEC[21] = {};
};
// fef: the line-load end loads, 12 basic values per load case.
void build_beam_recovery(Rec& rec, const BeamRcv& r, const double* fef, int lcases);
bool read_beam_recovery(BeamRcv& r, double* fef, int lcases);

// Dynamic recovery record of BEAM and BAR: S(12,12), the area.
void build_beam_dynamic_recovery(Rec& rec, const double* s, double a);
bool read_beam_dynamic_recovery(double* s, double& a);

// BEAM buckling record: L, Ax, J, the four 3 x 3 blocks of TB, pin flags.
struct BeamBck {
  double L = 0, A = 0, J = 0;
  double TB[36] = {};
  int32_t PA = 0, PB = 0;
  bool PIN = false;      // C present
  double C[144] = {};
};
void build_beam_buckling(Rec& rec, const BeamBck& b);
bool read_beam_buckling(BeamBck& b);

// BAR static recovery record.
struct BarRcv {
  double S[144] = {};  // element-axis stiffness (pins condensed) times TE
  double F[144] = {};  // end forces (element axes) to grid forces (grid-line axes)
  double Q[144] = {};  // the inverse of F
  double T6[36] = {};  // stress transformation
  double H[72] = {};   // H(6,12): grid loads (basic) of end A, end B to end forces
  int32_t NA = 0, NB = 0;
  int32_t EID = 0;
  // L, L', A, K1 A, K2 A, J, I2, I1, stress points C y, C z, D y, D z, E y,
  // E z, F y, F z, E, alpha.
  double SEC[18] = {};
};
void build_bar_recovery(Rec& rec, const BarRcv& r, const double* fef, int lcases);
bool read_bar_recovery(BarRcv& r, double* fef, int lcases);

// BAR buckling record: L, A, J, TE(12,12), pin flags.
struct BarBck {
  double L = 0, A = 0, J = 0;
  double TE[144] = {};
  int32_t PA = 0, PB = 0;
  bool PIN = false;
  double C[144] = {};
};
void build_bar_buckling(Rec& rec, const BarBck& b);
bool read_bar_buckling(BarBck& b);

}  // namespace zek
