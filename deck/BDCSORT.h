// Bulk-data reader: reads the control section and the bulk data, sorts
// the cards and writes the card file.
#pragma once
#include <cstdint>

namespace zek {

void BDCSORT(int32_t* lnline, int32_t* lnord, int32_t* lntyp, int32_t* lnid, int32_t* lnfrst,
             int32_t* lncont, int32_t* lnnf, int32_t* lnkind, double* lnval, int64_t maxlin);

}  // namespace zek
