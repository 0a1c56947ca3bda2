// Frequency-response output: the request table of the grids and elements
// that receive a result (ZEK025.BIN), the grid results from the complex
// displacements, and their printout.
//
// REQTAB(3, 30, NMAXGE): per output row (1 displacement, 2 velocity,
// 3 acceleration, 10 + t elements of type t) and position, word 1 the
// record number in ZEK026.BIN, word 2 the grid or element label (> 0:
// selected), word 3 the element type.  ZEK026.BIN (direct, open on unit 26)
// holds 30 complex values per load case and frequency: frequency outer,
// load case, item inner; a grid record fills the first six items of each.
#pragma once
#include <complex>
#include <cstdint>

namespace zek {

inline constexpr int REQWDS = 3, REQROWS = 30;
inline int64_t REQIX(int w, int row, int64_t pos) { return (w - 1) + REQWDS * ((row - 1) + REQROWS * (pos - 1)); }

// Fills GID(NUMNP), IELEM(10, NTOT), SETID, MEMBER(LDSET, NSET) and REQTAB,
// writes ZEK025.BIN and creates ZEK026.BIN.
void FRQINIT(int32_t* GID, int32_t* IELEM, int32_t* SETID, int32_t* MEMBER, int32_t* REQTAB, int32_t LDSET);
// REQTAB from ZEK025.BIN.
void RDREQTAB(int32_t* REQTAB);
// Record REC of ZEK026.BIN into CRES: NITEMS complex values for each of the
// PER (load case, frequency) slots; a missing or short record ends the run.
void read_frequency_record(int32_t REC, std::complex<double>* CRES, int NITEMS, int64_t PER);

// The displacement, velocity and acceleration records of the selected
// grids; DRES(6, LCASES, INCREMEN) one record.
void FRQDISP(int32_t* IDEQ, int32_t* REQTAB, double* FRLIST, std::complex<double>* DRES, int32_t LCASES);

// The listing tables (one per grid component, a line per frequency, the
// sum of the load cases) and the neutral records.  CRES(30, NLC,
// INCREMEN), AMPPH(60, INCREMEN).
void FRQPRINT(int32_t* GRIDCD, int32_t* SETID, int32_t* MEMBER, double* FRLIST, int32_t* REQTAB,
              std::complex<double>* CRES, double* AMPPH, int32_t LDSET, int32_t NLC);

}  // namespace zek
