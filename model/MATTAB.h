// Material section of the property module: MAT1, MAT2 and MAT3 cards into
// the material table MATREC (30 words per material, layout in
// common/PROPREC.h), with the listing echo and universal dataset 747.
#pragma once
#include "common/PROPREC.h"

namespace zek {

// Reads the NMAT material cards from the card cursor into matrec (zeroed by
// the caller).  A Poisson's ratio outside (-0.5, 0.5) is an error that
// ends the run unless SOL is 0.
void MATTAB(double* matrec, CRDRD rd);

// The derived constants of an isotropic card: each of E, G, NU that is
// blank (its flag false) is formed from the others where the formula has
// a meaning.
void mat1_derived(double& e, double& g, double& nu, bool eblank, bool gblank, bool nublank);

}  // namespace zek
