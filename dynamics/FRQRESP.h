// Modal frequency response: the modal matrices of the first LMODES modes,
// the direct modal damping, and per excitation frequency and load case the
// complex modal system solved and expanded into the complex displacement of
// every equation.  Leaves ZEK024.BIN open on unit 24, direct, record r the
// NFREQ*LCASES complex displacements of equation r (frequency outer, load
// case inner).
#pragma once
#include <complex>
#include <cstdint>

namespace zek {

// The slices (L = LAMBDA): LCID(LCASES), PLOAD(NEQ, LCASES), TABID(NTABLES),
// TABHDR(4, NTABLES), TABXY(2*LDTAB, NTABLES) the abscissae then the
// ordinates of each table, FRQLST(INCREMEN), WMODE, GENMAS, GDAMP (L),
// PHI(NEQ, L), M1HH, B2HH, S2HH, B3HH, S3HH, K4HH (L, L), A2HH, A4HH (L, L,
// 2), UFRQ(NEQ, LCASES), PMOD, QMOD, ZDIAG (L), ZHH(L, L), IELEM(10, NTOT),
// UBUF(NBEQ, LCASES, INCREMEN).
void FRQRESP(int32_t* LCID, double* PLOAD, int32_t* TABID, double* TABHDR, double* TABXY, double* FRQLST,
             double* WMODE, double* GENMAS, double* PHI, double* GDAMP, double* M1HH, double* A2HH, double* B2HH,
             double* S2HH, double* B3HH, double* S3HH, double* A4HH, double* K4HH, std::complex<double>* UFRQ,
             std::complex<double>* PMOD, std::complex<double>* QMOD, std::complex<double>* ZHH,
             std::complex<double>* ZDIAG, int32_t* IELEM, std::complex<double>* UBUF, int32_t LAMBDA, int32_t NEQ,
             int32_t LDTAB, int32_t LCASES, int64_t NBEQ);

// True when an entry off the diagonal of the leading NM x NM block of
// ZHH(LAMBDA, LAMBDA), above it or below, exceeds 1.0E-5 times the
// diagonal entry of its column: the system is then solved whole, else by
// division.
bool MODCPL(const std::complex<double>* ZHH, int32_t LAMBDA, int32_t NM);

}  // namespace zek
