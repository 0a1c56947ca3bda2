// Equation records of ZEK008.BIN (unit 8, direct, 16 bytes each): record e
// holds the grid label and the component (1..6) of equation e, then the
// value enforced on it (0.0 where none).
#pragma once
#include <cstdint>
#include <functional>

#include "common/UNITS.h"

namespace zek {

struct EqnDof {
  int32_t grid = 0;
  int32_t comp = 0;
};

// One record: the equation's grid and component and its enforced value.
struct EqnRec {
  int32_t grid = 0;
  int32_t comp = 0;
  double enforced = 0.0;
};

// Bytes per record.
inline constexpr int64_t EQNLEN = 16;

// Opens unit 8 on the existing ZEK008.BIN when it is not open; true when it
// did, so that the caller closes it again.
bool open_equation_file();
// Writes record eq of the open unit 8.
void write_equation_record(int32_t eq, const EqnRec& r);
// Writes records 1..n of the open unit 8, record e from rec(e), a block
// of records at a time.
void write_equation_records(int32_t n, const std::function<EqnRec(int32_t)>& rec);
// Reads record eq of the open unit 8 into r; false when the file has no
// such record or a short one (a damaged file for the caller).
bool read_equation_record(int32_t eq, RecIn& rec, EqnRec& r);

// Grid and component of equation eq, for messages: zeros when the file is
// not open or has no such record.
EqnDof equation_dof(int32_t eq);

// "(X1-tra)" .. "(X3-rot)" for components 1..6, "" for any other.
const char* component_text(int32_t comp);

}  // namespace zek
