// Superelement generation: the stiffness and loads condensed onto the
// boundary grids (the equations IEQINT..NEQ, six per grid, all in the last
// stiffness block) written grid pair by grid pair to the superelement file
// and, on request, as GENEL / FORCE* / MOMENT* cards to GENEL.SUP.
//
// Superelement file (sequential, the framing of common/UNITS.h):
//   1  NPAIR, NSUP, LCASES
//   2  the NSUP boundary grid labels in equation order
//   3 .. LCASES+2        one case identifier each
//   then NPAIR pair records: NL (6 or 12); the upper triangle of the pair
//   stiffness in basic components, by columns; NL (grid label, component)
//   pairs; NL loads per case in basic components, case after case.
#pragma once
#include <cstdint>
#include <string>

namespace zek {

// The boundary as the block plan leaves it: the run ends with an input
// error (before any assembly) when the model has no superelement grid or
// when the boundary does not lie wholly in the last stiffness block.
void SUPCHK();

// SUPGEN(GID, CD, T, MAXA, SUPG, LCID, P, RL, BUF, NEQ): arrays of NUMNP,
// NUMNP, 9 NUMNP, NEQ, NUMNP, LCASES, NEQ*LCASES, 12*LCASES and LBLOCK
// items, all filled here; NEQ is the column length of P.  Reads the
// factorised last block and the forward-reduced loads of ZEK007.BIN.  The
// files are written under temporary names and take the place of the old
// ones only when they are whole.
void SUPGEN(int32_t* GID, int32_t* CD, double* T, int32_t* MAXA, int32_t* SUPG, int32_t* LCID, double* P,
            double* RL, double* BUF, int32_t NEQ);

// The temporary name under which a file is written before it replaces
// `name`.
std::string SUPTMP(const std::string& name);

}  // namespace zek
