// Aerodynamic data: "AERO", "AESTAT", "GUST" and "WTFACT" cards into the
// shared aerodynamic data (MODEL.h) and ZEK034.BIN (common/AERREC.h).
#pragma once
#include <cstdint>

namespace zek {

// Slices (entry k is p[k-1]): the ten arrays of the grid record; the
// load-case identifiers (LCASES); the trim table (2 reals per case); the
// correction table (5 reals per entry, wtfact_capacity() entries).  Reads the cards
// at the card cursor; sets the reference values, the two aerodynamic
// systems, the selected gust and NWTELM; writes ZEK034.BIN.
void AERODATA(int32_t* gid, double* x1, double* x2, double* x3, int32_t* cd, double* td, int32_t* cid,
              int32_t* ctype, double* tc, double* origin, int32_t* lcid, double* trim, double* wtf);

}  // namespace zek
