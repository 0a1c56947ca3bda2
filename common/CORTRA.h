// Coordinates of one point between a local system and the basic system.
#pragma once

namespace zek {

// ORIGIN(3): the local origin in basic coordinates.  T(3,3) by columns:
// column j (T[3*(j-1)..]) is local axis j in basic components.  X(3) is
// converted in place; angles in degrees.
//   KTRAN 1 cylindrical (r, theta, z)  -> basic    4 basic -> cylindrical
//         2 rectangular                -> basic    5 basic -> rectangular
//         3 spherical (R, theta, phi)  -> basic    6 basic -> spherical
// Cylindrical theta runs from local axis 1 towards axis 2 and z lies along
// axis 3; spherical theta is the polar angle from axis 3 (0..180) and phi the
// azimuth from axis 1 towards axis 2.  Angles returned lie in 0 <= a < 360.
// Any other KTRAN leaves X as it is.
void CORTRA(const double* ORIGIN, const double* T, double* X, int KTRAN);

// The local directions of a system at the point P (basic coordinates), as
// the columns of R(3,3) in basic components: the axes TC of a rectangular
// system; radial, circumferential and axial of a cylindrical one (CTYPE
// 1); radial, meridional and circumferential of a spherical one (CTYPE 3).
// On the axis of a cylindrical or spherical system the circumferential
// direction is undefined; the system's own axes stand in.
void SYSAXES(const double* TC, int CTYPE, const double* ORIGIN, const double* P, double* R);

}  // namespace zek
