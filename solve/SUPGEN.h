// Superelement generation: the stiffness and loads condensed onto the
// boundary grids (the equations IEQINT..NEQ, six per grid, all in the last
// stiffness block) written grid pair by grid pair to the superelement file
// (layout in common/SUPREC.h) and, on request, as GENEL / FORCE* / MOMENT*
// cards to GENEL.SUP.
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
