// Frequency-response results of the MEMB membranes (type 3), the SOLIDs
// (type 4) and the SHEAR panels (type 5): membrane forces and stresses at
// the element centre, the six centre stresses of a solid in its result
// system, and the panel's mean shear flow, edge flows and shear stress.
#pragma once
#include <complex>
#include <cstdint>

namespace zek {

// The items of one load case and frequency (ITEM(k) at item[k-1]; items
// not formed are left as they are) from the quantities accumulated from
// the displacements:
// MEMB: the centre strains EPS(3), AMEM(3, 3) the membrane section matrix,
// THICK the thickness.
void membrane_frequency_items(const double* AMEM, double THICK, const std::complex<double>* EPS,
                              std::complex<double>* item);
// SOLID: the centre stresses SIG(6), TSOL(6, 6) their transformation into
// the result system.
void solid_frequency_items(const double* TSOL, const std::complex<double>* SIG, std::complex<double>* item);
// SHEAR: the panel shear stress TAU, THICK, EDGLU(4, 4) the edge-flow
// matrix as GAUSSR factorised it.  False at a zero pivot of EDGLU: the edge
// flows are then left (0, 0).
bool shear_frequency_items(const double* EDGLU, double THICK, std::complex<double> TAU, std::complex<double>* item);

}  // namespace zek
