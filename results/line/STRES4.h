// SOLID results: stresses at the centre, the face middles and the corners
// (extrapolated from the integration points), principal stresses and
// shears, von Mises stress, the listing table by location and stress type
// in the chosen result system, the nodal sums, the element post-file row,
// and the universal-file corner stresses and strain-energy density.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "results/line/STRESS.h"

namespace zek {

// One SOLID group of one case.
void STRES4(StrCall& C);

// The heading lines of the SOLID table: MODE 1 the first heading, 2 the
// continuation heading, each with the column heading of stress type STYPE
// and location option LOC.
std::vector<std::string> STHEAD4(int LOC, int STYPE, int MODE, int SOL, int32_t ID, double T);

// Principal stresses Smax, Smed, Smin, principal shears Tmax, Tmed, Tmin
// and the von Mises stress of the tensor S (xx, yy, zz, xy, yz, zx); false
// when the eigenvalues could not be found (IER then holds the code).
struct Principal {
  double S[3] = {}, T[3] = {}, VM = 0.0;
  int IER = 0;
};
Principal SOLPRN(const double* S);

// Corner values S(:, 16..15+NCV) from the integration-point values
// S(:, 8..15) of a wedge or hexahedron (S(6, 23) by columns); a tetrahedron
// takes its centre value.
void SOLEXT(int NCV, double* S);

}  // namespace zek
