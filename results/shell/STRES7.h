// Results of the SHELL2 elements (type 7): the reference-surface strains
// and curvatures at the centre, the edge middles and the corners (a
// quadrilateral's corners from a least-squares bilinear fit over its Gauss
// points), strains and stresses through the thickness or ply by ply,
// principal values, von Mises stress or Tsai-Hill index, strain margins,
// unit forces and moments; the listing table, the nodal sums, the .ELS
// row, the strain energy density, the universal-file datasets and the
// internal loads of a buckling run.
#pragma once
#include <cstdint>

#include "common/SH12REC.h"
#include "results/line/STRESS.h"

namespace zek {

// Points of the element arrays: 1..9 the Gauss points (xi fastest), 10 the
// centre, 11..14 the edge middles, 15..18 the corners.
inline constexpr int SH2PTS = 18;

// The element just recovered, shared by STNOD7 and STUNV7.
struct Sh2Result {
  Sh2Rcv R;                      // record 1 of its recovery data
  Sh2Pts P;                      // record 2
  double GEPS[6 * SH2PTS] = {};  // reference-surface strains and curvatures per point
  double SED = 0.0;
  // The layer just computed (STUNV7 mode 2): its stresses in its own axes
  // and its angle.
  double SIG[3] = {};
  double ANGLE = 0.0;

  bool reversed() const { return R.GSIDE < 0; }
  double zo() const { return reversed() ? -R.ZOFFS : R.ZOFFS; }
  double* geps(int p) { return GEPS + 6 * (p - 1); }
  const double* geps(int p) const { return GEPS + 6 * (p - 1); }
};

void STRES7(StrCall& c);

// One table heading: PAGEKIND 1 the first of the call, 2 on a continuation
// page; the column line by OUTTYP and the location option LOC.
void STHEAD7(int OUTTYP, int LOC, int PAGEKIND, int FORMAT, int SOL, int32_t CASEID, double TSTEP);

// Unit forces and moments at point p in the element's recovery axes, the
// moments with the listing's sign.
void shell2_forces(const Sh2Result& m, int p, double* F);

// MODE 1 the corner stresses into the nodal sums, 2 the .ELS row (the
// centre, with THMAX and MSMIN of the centre), 3 the laminate index and
// margin of corner K into the nodal sums.
void STNOD7(const StrCall& c, const Sh2Result& m, double THMAX, double MSMIN, int K, int MODE);

// Universal-file writer of the group: MODE 0 clears the element's values,
// 1 the corner values, 2 layer j at corner K (m.SIG, m.ANGLE and its
// Tsai-Hill index TH), 3 the staging of the element with its NL layers, 4
// the datasets after the last element.
void STUNV7(const Sh2Result& m, double* LAYSIG, double* LAYTH, int LDPLY, const StrCall& c, int NEL, int& NLAMEL,
            int NL, int K, int j, double TH, int MODE);

}  // namespace zek
