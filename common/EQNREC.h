// Equation records of ZEK008.BIN (unit 8, direct, 16 bytes each): record e
// holds the grid label and the component (1..6) of equation e, then the
// value enforced on it (0.0 where none).
#pragma once
#include <cstdint>

namespace zek {

struct EqnDof {
  int32_t grid = 0;
  int32_t comp = 0;
};

// Grid and component of equation eq, for messages: zeros when the file is
// not open or has no such record.
EqnDof EQNDOF(int32_t eq);

// "(X1-tra)" .. "(X3-rot)" for components 1..6, "" for any other.
const char* DOFTXT(int32_t comp);

}  // namespace zek
