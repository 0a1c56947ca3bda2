// Material and property module of the model setup: materials, laminates,
// plane-element properties, beam and face-pressure load sets, dynamic
// pressures and function tables into the eight records of ZEK015.BIN
// (layouts in common/PROPREC.h).
#pragma once
#include <cstdint>

#include "common/GETCRD.h"
#include "common/PROPREC.h"

namespace zek {

// Slices of the work array, laid out by the setup driver (m, t: the
// LAYERS and TABLE line counts of the card registry, L = LCASES):
//   matrec 30*NMAT, lamhdr 2*NLAYS (integers), lamprp 6*NLAYS,
//   lamthm 6*NLAYS, lamstf 64*NLAYS, plytab 4*(4m+1)*NLAYS,
//   plnprp 20*NPSHEL, qldtab 9*(L+1)*NQLOAD, qprtab 7*(L+1)*NQPRES,
//   dprtab 8*NDQPRES, tabhdr 4*NTABLES, tabpts 2*(4t+1)*NTABLES,
//   lcid L+1 (integers);
// then nply = 4m+1 (plies per laminate), nlc1 = L+1 (case slots per load
// set, the last never filled) and ntab = 4t+1 (points per table).
// Reads the cards through rd from the card cursor, sets NQLOAD, NQPRES,
// MAXLAY and MAXTAB, and writes ZEK015.BIN.
void PROPDATA(double* matrec, int32_t* lamhdr, double* lamprp, double* lamthm, double* lamstf,
              double* plytab, double* plnprp, double* qldtab, double* qprtab, double* dprtab,
              double* tabhdr, double* tabpts, int32_t* lcid, int64_t nply, int64_t nlc1, int64_t ntab,
              CRDRD rd = GETCRD);

}  // namespace zek
