// The slices that the BEAM and BAR drivers carve, one table for both.
#pragma once
#include "common/ELCARV.h"

namespace zek {

struct BeamSlices {
  Slice s[12];
};

// Grid labels, coordinates and directions; the element table; materials;
// the property table, PROPROW reals per property card (BEAM 19, BAR 20);
// the beam load sets; the fixed-end load buffers per load case.
BeamSlices BMCARV(int64_t proprow);

}  // namespace zek
