// Modal matrices of the modal frequency response, projected element by
// element from the element records onto the mode vectors, and their
// listing.
//
// PHI(NEQ, *) holds the modes by columns; the modal matrices are
// (LAMBDA, LAMBDA) by columns, row b column a, of which the leading
// NM x NM block is formed (NM = LMODES, all LAMBDA modes when LMODES is
// not in 1..LAMBDA).  The projections add into what the caller cleared.
#pragma once
#include <complex>
#include <cstdint>

namespace zek {

// Leading dimension of the element-matrix buffer.
inline constexpr int EMATLD = 36;

// T(b, a) += PHI_b' E PHI_a for a, b = 1..NM over the element's equations
// |LM(i)| (0: no equation).  EMAT(36, N) full, not assumed symmetric;
// WPROJ(N) work.
void MODPRJ(const double* PHI, double* T, const int32_t* LM, const double* EMAT, double* WPROJ, int32_t LAMBDA,
            int32_t NEQ, int32_t NM, int32_t N);

// The mass records of ZEK013.BIN into M1HH; the file is deleted.
void MODMAS(const double* PHI, double* M1HH, const int32_t* IELEM, int32_t LAMBDA, int32_t NEQ);
// The strip records of ZEK033.BIN into A2HH(L, L, 2) and A4HH(L, L, 2),
// part 1 non-stationary, part 2 stationary; the file stays.
void MODAER(const double* PHI, double* A2HH, double* A4HH, int32_t LAMBDA, int32_t NEQ);
// The damping records of ZEK027.BIN: DAMP2 and VISC elements into the
// viscous B2HH, every other type into the structural B3HH; the file is
// deleted.
void MODVIS(const double* PHI, double* B2HH, double* B3HH, const int32_t* IELEM, int32_t LAMBDA, int32_t NEQ);
// The stiffness records of ZEK010.BIN into K4HH; the file is deleted.
void MODSTF(const double* PHI, double* K4HH, const int32_t* IELEM, int32_t LAMBDA, int32_t NEQ);

// MODE 1: the modal matrices that the SYSTEM request names; MODE 2: the
// requested rows of the modal system at frequency F (cycles per unit
// time): its diagonal ZDIAG, the modal load PMOD and response QMOD.
void MODPRT(const double* M1HH, const double* A2HH, const double* B2HH, const double* S2HH, const double* B3HH,
            const double* S3HH, const double* A4HH, const double* K4HH, const std::complex<double>* PMOD,
            const std::complex<double>* QMOD, const std::complex<double>* ZDIAG, int32_t LAMBDA, double F, int MODE);

}  // namespace zek
