// Results of the MEMB membranes (type 3): per element the strains at the
// centre, edge middles and nodes (a bilinear fit through the four Gauss
// values of a quadrilateral), stresses, membrane forces and principal
// values, and for a laminate the stresses, Tsai-Hill index and strain
// margins of every layer; the listing table, the nodal sums, the .ELS row
// and the universal-file datasets of the group.
#pragma once
#include <cstdint>

#include "common/ELMREC.h"
#include "results/line/STRESS.h"

namespace zek {

// Node points the staging arrays hold: every node a MEMB element can have.
inline constexpr int MEMB_POINTS = 8;

// The element just recovered, shared by the routine's companions.
struct MembResult {
  MembRcv R;             // its recovery record
  double EPS[6 * 17] = {};  // strains (element axes) at points 1..17, column L-1
  double ETH[6] = {};    // thermal strains of the case
  double SED = 0.0;      // strain energy density
  double THMAX = 0.0, MSMIN = 5.0;  // of the current point
  double* eps(int L) { return EPS + 6 * (L - 1); }
  const double* eps(int L) const { return EPS + 6 * (L - 1); }
};

void STRES3(StrCall& c);

// Heading of the table: MODE 1 the first of the call, 2 after a page break.
void STHEAD3(int OUTTYP, int PLANLOC, int MODE, int FORMAT, int SOL, int32_t CASEID, double TSTEP);

// Membrane forces per unit length (element axes) at point L from the
// mechanical strains: AMEM (EPS - ETH), the first three.
void membraneForces(const MembResult& m, int L, double* F);

// Universal-file writer of the group: MODE 1 the element's node values, 2
// one layer at node point NODIX (1..NNODE, the node points present in
// order), 3 staging of the element, 4 the datasets after the last element.
// SIGE: the layer stresses in element axes (MODE 2).
void STUNV3(const MembResult& m, double* LAYSIG, double* LAYTH, int LDPLY, const StrCall& c, int NEL, int& NLAMEL,
            int NL, int NODIX, int LAYER, const double* SIGE, double TH, int MODE);

}  // namespace zek
