// ---------------------------------------------------------------------------
// INTERIM, until the modules and model counts below land on main.
//
// The solution drivers call these modules through the declarations here;
// PENDING.cpp defines each as doing nothing.  When a module lands with its
// own header, its declaration and empty definition here go and the drivers
// include the real header instead.
//
// Slices are passed in the order the drivers carve them (a pointer to the
// first item of each); scalars that a module sets are references.
// ---------------------------------------------------------------------------
#pragma once
#include <cstdint>
#include <initializer_list>

namespace zek {

// Set by tests: every stand-in reports its name and scalar arguments here.
extern void (*PNDTRACE)(const char* module, std::initializer_list<int64_t> scalars);

// A solution type whose modules are not built yet: " ERROR : SOLUTION ="
// with the type, " is not available in this version", and the end of the
// run with an error status (a run must never look like a success).
[[noreturn]] void NOTAVL();

// Constant table that the factorisation and the condition check share.
extern const int16_t SOLCON[16];

// Dynamic loads: eleven slices of the first carve, six of the second, LBLOCK.
void DLOAD(double* A1, double* A2, double* A3, int32_t* A4, double* A5, int32_t* A6, int32_t* A7, double* A8,
           double* A9, int32_t* A10, int32_t* A11, double* B1, double* B2, int32_t* B3, double* B4, double* B5,
           double* B6, int64_t LBLOCK);
// Stiffened-panel post-processing: five slices, the rest, MAXSET+1, length of the rest.
void POST(int32_t* IELEM, int32_t* SETID, int32_t* MEMBER, int32_t* IW, int32_t* LCID, double* REST, int LD,
          int64_t NREST);

}  // namespace zek
// END INTERIM
// ---------------------------------------------------------------------------
