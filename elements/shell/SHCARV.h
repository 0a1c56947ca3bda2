// The slices that the MEMB and shell drivers carve, one table for all.
#pragma once
#include "common/ELCARV.h"
#include "elements/shell/GEN15.h"

namespace zek {

struct ShellSlices {
  Slice s[21];
};

// Grid labels, coordinates, flags and directions; the coordinate systems;
// materials, plane properties and laminates; the element table; pressure
// sets; then the 36*LCASES and LCASES load buffers of the face pressures,
// each one word larger when BIGLOAD (every shell type takes the larger).
ShellSlices SHCARV(bool bigload);

// The shell drivers: the slices carved under the driver's memory label,
// then the generator with them and LCASES+1.
void SHLDRV(double* work, int64_t maxwrd, const char* label, bool bigload, void (*gen)(const ShellTabs&));

}  // namespace zek
