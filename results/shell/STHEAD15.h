// Headings and corner-grid sums of the layered-shell results (TRIA3 15,
// QUAD4 16, SHELL3 17, SHELL4 18): one code with the constants of each type.
#pragma once
#include <cstdint>

namespace zek {

struct LayElem;

// What the four layered-shell types differ in.
struct LayType {
  int type;
  const char* title;  // element title of the headings
  int ncorner;        // corners, at locations corner .. corner + ncorner - 1
  int corner;
  int centre;         // location of the post-file row
  int shape;          // post-file shape code
};
// The constants of type 15..18 (TRIA3 for any other).
const LayType& layeredType(int type);

// The seven heading lines of table KIND (1..9, any other as 1) with the
// case text ("L.case :" and the case in static and buckling runs, "Step :"
// and the output time in SOL 5).
void STHEAD15(int KIND, int FORMAT, int SOL, int32_t CASEID, double TSTEP);
void STHEAD16(int KIND, int FORMAT, int SOL, int32_t CASEID, double TSTEP);
void STHEAD17(int KIND, int FORMAT, int SOL, int32_t CASEID, double TSTEP);
void STHEAD18(int KIND, int FORMAT, int SOL, int32_t CASEID, double TSTEP);
void layeredHeading(const LayType& ty, int KIND, int FORMAT, int SOL, int32_t CASEID, double TSTEP);

// After an element's rows: its corner surface stresses in basic axes (and,
// for a multilayered section, its corner Tsai-Hill index and margin) into
// the nodal sums when NODPST is set and POSTOUT(7) > 0; its post-file row
// when ELSPST is set and POSTOUT(8) > 0.  E is the element just computed.
void STNOD15(int32_t* NODCNT, double* NODSUM, double T, double PRESS, int32_t EID, int MTYPE, bool NODPST,
             bool ELSPST, const LayElem& E);
void STNOD16(int32_t* NODCNT, double* NODSUM, double T, double PRESS, int32_t EID, int MTYPE, bool NODPST,
             bool ELSPST, const LayElem& E);
void STNOD17(int32_t* NODCNT, double* NODSUM, double T, double PRESS, int32_t EID, int MTYPE, bool NODPST,
             bool ELSPST, const LayElem& E);
void STNOD18(int32_t* NODCNT, double* NODSUM, double T, double PRESS, int32_t EID, int MTYPE, bool NODPST,
             bool ELSPST, const LayElem& E);
void layeredCorners(const LayType& ty, int32_t* NODCNT, double* NODSUM, double T, double PRESS, int32_t EID,
                    int MTYPE, bool NODPST, bool ELSPST, const LayElem& E);

}  // namespace zek
