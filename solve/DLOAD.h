// Dynamic loads and initial conditions of the modal transient response.
#pragma once
#include <cstdint>

namespace zek {

// DLOAD: the "DFORCE" and "DMOMENT" cards become dynamic load records on
// ZEK009.BIN (a placeholder of amplitude 0 when there are none); the
// "IDISP" and "IVELO" cards initial displacements and velocities.  In SOL 5
// these are projected on the modes of ZEK031.BIN through the mass and
// written, one record per mode, to a new ZEK001.BIN in place of the card
// file (common/DYNREC.h); SOL 0 stops after the checks and the echo.
// Slices, first group: X, Y, Z, CD (NUMNP), T (9 NUMNP), system ids and
// CTYPE (NCORDS), TC (9 NCORDS), ORIGIN (3 NCORDS), grid labels (NUMNP),
// ID (6 NUMNP); second group, over the first: u0, v0 (NEQ), MAXA (NEQ), the
// mass diagonal (NEQ), a block buffer (2 LBLOCK), a mode vector (NEQ).
void DLOAD(double* X, double* Y, double* Z, int32_t* CD, double* T, int32_t* CID, int32_t* CTYPE, double* TC,
           double* ORIGIN, int32_t* GID, int32_t* ID, double* U0, double* V0, int32_t* MAXA, double* MDIAG,
           double* BUF, double* PHI, int64_t LBLOCK);

}  // namespace zek
