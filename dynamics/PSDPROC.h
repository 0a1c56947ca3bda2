// Random response: each load case of the frequency response is one random
// source.  The source spectra come from the TABRND1, TABRNDG and RANDPS
// cards; every selected grid component and element item of ZEK026.BIN gets
// its response PSD per excitation frequency, the RMS value and the rate of
// positive crossings, printed as tables and a summary and written to the
// neutral results file and the FEMAP output vectors.
//
// Slices: GRIDCD(NUMNP), SETID(NSET), MEMBER(LDSET, NSET), FRLIST(INCREMEN),
// LCID(NLC), REQTAB(3, 30, NMAXGE), CRES(30, NLC, INCREMEN), TABID(NTABRN),
// TABPAR(4, NTABRN) (kind, point count, L/U, WG), TABXY(NTP, 2, NTABRN)
// (frequencies, values), RPSD(5, NRANPS) (source J, source K, X, Y,
// table), GSTAT(2, 6, 3, NUMNP) and ESTAT(2, 30, NTOT) (RMS, crossings),
// IELEM(10, NTOT), PSDVAL(60, INCREMEN).
#pragma once
#include <complex>
#include <cstdint>

namespace zek {

void PSDPROC(int32_t* GRIDCD, int32_t* SETID, int32_t* MEMBER, double* FRLIST, int32_t* LCID, int32_t* REQTAB,
             std::complex<double>* CRES, int32_t* TABID, double* TABPAR, double* TABXY, double* RPSD, double* GSTAT,
             double* ESTAT, int32_t* IELEM, double* PSDVAL, int32_t LDSET, int32_t NTP, int32_t NLC);

// The gust spectrum of kind 1 (von Karman) or 2 (Dryden) with scale of
// turbulence over airspeed L (seconds) and RMS gust velocity WG, at f Hz;
// its integral over f from 0 to infinity is WG squared.
double gust_spectrum(int kind, double L, double WG, double f);

// The source spectrum of table position T at f Hz: 1.0 for T = 0 (white
// noise), the TABRND1 points interpolated, or the TABRNDG gust spectrum.
double source_spectrum(const double* TABPAR, const double* TABXY, int32_t NTP, int32_t T, double f);

// The response PSD of one item at one frequency: H(l) = H[l * stride] its
// response to source l (0-based), G[n] the source spectrum of entry n of
// RPSD(5, NRANPS).
double response_psd(const double* RPSD, int32_t NRANPS, const double* G, const std::complex<double>* H,
                    int64_t stride);

// RMS value and positive crossings per second of a PSD S(F) = S[F * stride]
// over the NF frequencies FRLIST (Hz), by the trapezoid rule; both 0.0
// unless the area is positive.
struct PsdStatistics {
  double rms = 0.0, crossings = 0.0;
};
PsdStatistics psd_statistics(const double* FRLIST, const double* S, int64_t stride, int32_t NF);

}  // namespace zek
