// Nodal displacements: the listing tables, universal-file dataset 55, the
// PATRAN-form .DIS files, FEMAP output vectors and neutral results records.
#pragma once
#include <cstdint>
#include <string>

namespace zek {

// U(NEQ): work in SOL 1 and 3 (each case's vector is read into it), the
// displacements of the output time in SOL 5.  GID(NUMNP), ID(6, NUMNP),
// CD(NUMNP), T(3, 3, NUMNP), SETID(NSET+1), MEMBER((MAXSET+1) NSET + 1) and
// LCID(LCASES) are work filled from the model files; LD = MAXSET+1.  TIME
// and STEP: the output time and step of SOL 5 (0.0 and 0 otherwise).
void PRINTD(double* U, int32_t* GID, int32_t* ID, int32_t* CD, double* T, int32_t* SETID, int32_t* MEMBER,
            int32_t* LCID, int LD, double TIME, int STEP);

// Name of a per-case PATRAN-form file: the 7-character STEM and a blank,
// the number written over its tail so that its last digit is in column 8,
// then the 4-character extension ("ZEK_SUB", 12, ".DIS" gives
// "ZEK_SU12.DIS").  A number of more than eight characters is the stem.
std::string patran_file_name(const char* stem, int64_t n, const char* ext);

}  // namespace zek
