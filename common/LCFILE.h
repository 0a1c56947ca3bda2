// Records of the static load data: the load-case file ZEK007.BIN (the
// identifier record, the element-load records, the load or displacement
// vectors), the concentrated-load and static-load records of ZEK009.BIN
// and the per-case element loads of ZEK020.BIN.  Writers and readers go
// through these so that the item order lives in one place.  Every reader
// returns false for a missing record or one whose length does not match.
#pragma once
#include <cstdint>
#include <vector>

namespace zek {

// Record 1 of ZEK007.BIN: the load-case identifiers LCID(1..n).
void write_case_ids(int unit, const int32_t* lcid, int32_t n);
bool read_case_ids(int unit, int32_t* lcid, int32_t n);

// Record 1 of ZEK007.BIN in the frequency layout: the n excitation
// frequencies in cycles per unit time.  RDFRQL rewinds the file first.
void WRFRQL(int unit, const double* f, int32_t n);
bool RDFRQL(int unit, double* f, int32_t n);

// One load or displacement vector of neq values (records 2.. of ZEK007.BIN).
void write_load_vector(int unit, const double* p, int32_t neq);
bool read_load_vector(int unit, double* p, int32_t neq);

// Rewinds the load-case file and reads (writes) the identifier record and
// lc vectors: P column c at P + c*ldp.
bool read_load_case_file(int unit, int32_t* lcid, double* P, int64_t ldp, int32_t neq, int32_t lc);
void write_load_case_file(int unit, const int32_t* lcid, const double* P, int64_t ldp, int32_t neq, int32_t lc);

// Element-load record, appended to ZEK007.BIN after the identifier record.
struct ELDREC {
  int32_t label = 0;          // element label
  int32_t row = 0;            // element-table row
  int32_t ng = 0;             // grids, 1..6
  std::vector<double> F;      // 6*ng values per case, case after case
  std::vector<double> G;      // face pressure per case
  std::vector<int32_t> grid;  // grid-file positions
};
void write_face_load_record(int unit, const ELDREC& e, int32_t nids);
bool read_face_load_record(int unit, ELDREC& e, int32_t nids);

// Concentrated-load record of the first pass on ZEK009.BIN.
struct CLOADREC {
  int32_t kind = 0;    // 1 force, 2 moment
  int32_t lcase = 0;   // position of the card's case in LCID
  int32_t grid = 0;    // grid label of the card
  int32_t system = 0;  // coordinate system of the vector, 0 basic
  double v[3] = {0.0, 0.0, 0.0};
};
void write_concentrated_load(int unit, const CLOADREC& c);
bool read_concentrated_load(int unit, CLOADREC& c);

// The one static-load record left on ZEK009.BIN: GLOAD(6*numnp*nreq) and
// the totals (6*nreq).
void write_static_loads(int unit, const double* gload, const double* totals, int32_t numnp, int32_t nreq);
bool read_static_loads(int unit, double* gload, double* totals, int32_t numnp, int32_t nreq);

// Per-case element loads on ZEK020.BIN: EPRESS(ntot), ETEMP(ntot),
// LFACT(6*nids).
void write_case_element_loads(int unit, const double* epress, const double* etemp, const double* lfact, int32_t ntot, int32_t nids);
bool read_case_element_loads(int unit, double* epress, double* etemp, double* lfact, int32_t ntot, int32_t nids);

// Marker of ETEMP for an element type without temperature loads.
inline constexpr double NOTEMP = -1.0e35;

}  // namespace zek
