// The slices that the MEMB and shell drivers carve, one table for all.
#pragma once
#include "common/ELCARV.h"

namespace zek {

struct ShellSlices {
  Slice s[21];
};

// Grid labels, coordinates, flags and directions; the coordinate systems;
// materials, plane properties and laminates; the element table; pressure
// sets; then the 36*LCASES and LCASES load buffers, each one larger when
// BIGLOAD (QUAD4, SHELL4).
ShellSlices SHCARV(bool bigload);

}  // namespace zek
