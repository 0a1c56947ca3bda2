// Listing of the static loads (the concentrated-load table, the element
// pressure and temperature-difference tables, one report per requested
// case with its sums and totals) and the universal-file load datasets.
#pragma once

#include "common/LCFILE.h"
#include "solve/SLOAD.h"

namespace zek {

// The concentrated-load table: a new page with its heading, then one row
// per record with the case identifier, as the records are applied.
void load_table_heading();
void load_table_row(const CLOADREC& r, int32_t caseid);

// After the combinations and the exchange of the counts: the totals of
// every requested case (always), the tables and reports that "ECHO" asks
// for, and datasets 756 (per case) and 753 when the model goes to the
// universal file.
void LODPRT(SLDWRK& w);

}  // namespace zek
