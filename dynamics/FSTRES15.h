// Frequency-response results of the layered shells TRIA3 (type 15), QUAD4
// (16), SHELL3 (17) and SHELL4 (18) at the element centre: membrane forces,
// bending moments, QUAD4's transverse shear forces and the stresses of a
// homogeneous section at the top, middle and bottom surfaces.  No layer
// stresses, also for laminates.
#pragma once
#include <complex>
#include <cstdint>

namespace zek {

// The 30 items of one load case and frequency (ITEM(k) at item[k-1]) from
// the generalised strains E(1..K) at the centre, K = 6 or 8 (QUAD4, with
// the transverse shear strains): DSH(K, K) the section matrix about the
// mid-surface, T the thickness, ZOFFS the offset of the mid-surface, R the
// bending-inertia ratio.  Items not formed are left as they are.
void layered_frequency_items(const double* DSH, int K, double T, double ZOFFS, double R,
                             const std::complex<double>* E, std::complex<double>* item);

}  // namespace zek
