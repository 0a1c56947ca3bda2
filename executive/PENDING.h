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
[[noreturn]] void not_available();

// Constant table that the factorisation and the condition check share.
extern const int16_t SOLCON[16];

}  // namespace zek
// END INTERIM
// ---------------------------------------------------------------------------
