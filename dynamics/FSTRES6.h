// Frequency-response results of the SHELL1 (type 6) and SHELL2 (type 7)
// elements: membrane forces, bending moments and the thin-plate stresses
// at the top, middle and bottom surfaces.  SHELL1 averages its
// sub-triangles in the element axes; SHELL2 recovers at the element centre.
#pragma once
#include <complex>

namespace zek {

// The forces and moments V(6) of one recovery point from its generalised
// strains E(6): the membrane strains moved by the offset (its sign turned
// for an element whose top is the negative normal side, FLIP), the
// section matrix DSH(6, 6), the moments' sign changed.
void shell_point_forces(const double* DSH, double ZOFFS, bool FLIP, const std::complex<double>* E,
                        std::complex<double>* V);
// Point forces and moments V(6) turned into the element axes by the
// direction cosines QSH = (c1, s1, c2, s2) and added, times W, to AVG(6).
void shell_point_average(const double* QSH, double W, const std::complex<double>* V, std::complex<double>* AVG);
// Items 6..11 and 16..24 of one load case and frequency from the element's
// forces and moments NM(6), thickness T: the top surface lies at +T/2 of
// the normal, at -T/2 with FLIP; no stresses for T = 0.
void shell_frequency_items(const std::complex<double>* NM, double T, bool FLIP, std::complex<double>* item);

}  // namespace zek
