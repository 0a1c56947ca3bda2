// Results of the SHELL1 elements (type 6): per sub-triangle the
// generalised strains at its centroid, strains and stresses through the
// thickness or ply by ply, von Mises stress or Tsai-Hill index, strain
// margins and unit forces and moments; the listing table, the .ELS row,
// the strain energy density and the universal-file datasets of the group.
#pragma once
#include <cstdint>

#include "common/SH12REC.h"
#include "results/line/STRESS.h"

namespace zek {

// The element just recovered, shared by STELS6 and STUNV6.
struct Sh1Result {
  Sh1Rcv R;                 // its recovery record
  int N = 18;               // its DOFs
  double GEPS[6 * 4] = {};  // generalised strains of sub-triangles 1..4
  double THMAX = 0.0, MSMIN = 5.0;
  double SED = 0.0;
  // The ply just computed (STUNV6 mode 2): its fibre-axis stresses, the
  // frame of the material or reference axes (TE) and the ply angle.
  double SIG[3] = {};
  const double* FRAME = nullptr;
  double ANGLE = 0.0;

  int nnode() const { return R.NSUB == 4 ? 4 : 3; }
  bool reversed() const { return R.GSIDE < 0; }
  // The offset with the element's side (negated on a reversed element).
  double zo() const { return reversed() ? -R.ZOFFS : R.ZOFFS; }
  double* geps(int s) { return GEPS + 6 * (s - 1); }
  const double* geps(int s) const { return GEPS + 6 * (s - 1); }
  const double* dirc(int s) const { return R.MROT + 8 * (s - 1); }
};

void STRES6(StrCall& c);

// One table heading: IFIRST 1 the first of the group, 2 on a continuation
// page.
void STHEAD6(int OUTTYP, int IFIRST, int FORMAT, int SOL, int32_t CASEID, double TSTEP);

// Unit forces and moments (Nx, Ny, Nxy, Mx, My, Mxy) of sub-triangle s from
// the section matrix and the strains at the reference surface, moments
// with the listing's sign, in the axes of frame (c1..c4); null: the axes of
// the sub-triangle's strains.
void shell1_forces(const Sh1Result& m, int s, const double* frame, double* F);

// The values of a SHELL1 or SHELL2 force row of stress type OUTTYP (5..8)
// from the unit forces and moments F(6) in the listed axes: V(1..3) the
// forces or their principal values (the moments' for type 7), V(4) the
// membrane von Mises stress (0 without a thickness), V(5..7) the moments
// or their principal values for types 5 and 8.  Returns the count, 4 or 7.
int shell_force_values(const double* F, int OUTTYP, double T, double* V);

// The element's .ELS row, PRESS its face pressure.
void STELS6(const Sh1Result& m, double PRESS);
// The .ELS row of a homogeneous SHELL1 or SHELL2 section from its unit
// forces and moments F(6): surface stresses at +T/2, 0, -T/2 (the other
// way round on a reversed element), their largest von Mises value, the
// middle's principal stresses, THMAX, MSMIN, T and the face pressure.
void homogeneous_element_row(int32_t eid, int nnode, const double* F, double T, bool reversed, double THMAX,
                             double MSMIN, double PRESS);

// Universal-file writer of the group: MODE 1 the node values of
// sub-triangle s, 2 ply p of sub-triangle s (m.SIG, m.FRAME, m.ANGLE and
// its Tsai-Hill index TH), 3 the staging of the element with its NL
// plies, 4 the datasets after the last element.  LAYSIG(6, LDPLY, 4) and
// LAYTH(LDPLY, 4) are the ply staging slices; the element's node values
// are cleared with MODE 0.
void STUNV6(const Sh1Result& m, double* LAYSIG, double* LAYTH, int LDPLY, const StrCall& c, int NEL, int& NLAMEL,
            int s, int NL, int p, double TH, int MODE);

}  // namespace zek
