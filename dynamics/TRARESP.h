// Modal transient response (SOL 5): modal superposition with closed-form,
// undamped Duhamel integrals, displacements of every output time handed to
// the displacement output and the element results.
#pragma once
#include <cstdint>

namespace zek {

// TRARESP(PHI, U, TABHDR, TABXY, TABID, IDEQ, REST, LDTAB, NREST):
// PHI max(LCASES, NEQ) (a mode vector, then work of the output modules),
// U NEQ, TABHDR(4, NTABLES), TABXY(LDTAB, 2, NTABLES) with LDTAB = MAXTAB+1,
// TABID NTABLES, IDEQ(6, NUMNP), and the rest of the work array, NREST
// words, carved again at every output time for PRINTD and STRESS.  Reads
// the TABLE functions of ZEK015.BIN, the modal initial conditions of
// ZEK001.BIN (unit 1), the dynamic face loads of ZEK007.BIN after its
// identifier record and the dynamic nodal loads of ZEK009.BIN.
void TRARESP(double* PHI, double* U, double* TABHDR, double* TABXY, int32_t* TABID, int32_t* IDEQ, double* REST,
             int32_t LDTAB, int64_t NREST);

// The output times: RESP1 + (k - 1) (RESP2 - RESP1) / INCREMEN for
// k = 1..INCREMEN+1, or RESP1 alone when the interval or the count is empty.
int32_t TRATIMES(double& delta);

}  // namespace zek
