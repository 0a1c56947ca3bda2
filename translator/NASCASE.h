// The case control of a NASTRAN deck as the ZEK deck holds it.  A NASTRAN
// subcase selects its load, temperature, SPC and MPC sets by number; a ZEK
// load case is the load set of its own number, and one SPC and one MPC set
// serve every case.  So each subcase gets a "LOAD" combination of its own
// number where its selection is another set, load sets whose numbers are
// taken by subcases move to free numbers, temperature sets always do (a
// NASTRAN subcase selects them apart from its loads), SPCD enforced
// displacements join the one SPC set, and what ZEK cannot hold (another
// SPC set per subcase, for one) is refused with a warning.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zek {

struct NasSub {
  int32_t ID = 0;
  int32_t LOAD = 0, TEMP = 0, SPC = 0, MPC = 0;  // 0: none selected
  int32_t INIT = 0;                              // TEMPERATURE(INITIAL)
};

struct NasCase {
  NasSub TOP;                 // selections above the first subcase
  std::vector<NasSub> SUB;    // the subcases, in deck order
  bool BULKONLY = false;      // the file begins with bulk data (an include file)
  bool CASES = false;         // subcases settled: the ZEK deck names its load cases
  int32_t SPC = 0, MPC = 0;   // the SPC and MPC set of the ZEK deck
  std::map<int32_t, int32_t> LMAP, TMAP;  // load and temperature sets that move
  // Enforced displacements of every subcase: (grid, component) -> value.
  std::map<std::pair<int32_t, int>, double> ENF;
  std::vector<std::string> OUT;  // the cards written after the bulk data
};

extern NasCase NCS;

// Counts of what the translation could not carry over (reset by NASIN).
struct TrStat {
  int64_t NDROP = 0;    // cards that change the model, not translated
  int64_t NREFSL = 0;   // selections the ZEK deck cannot hold
  int64_t NERROR = 0;   // errors: included file unreadable, ...
};

extern TrStat TRST;

// A selection that the ZEK deck cannot hold: the warning, and the count.
void REFUSE(const std::string& warning);

// One line of the control section (before "BEGIN BULK").
void CASERD(std::string_view line);

// After the ordered scratch deck is written: reads it once for the load,
// temperature, SPCD, SPC and MPC cards, settles the selections and writes
// the control lines of the ZEK deck.  Unit 1 is rewound.
void CASESET();

// The numbers that the load and temperature sets take in the ZEK deck.
int32_t LOADID(int32_t sid);
int32_t TEMPID(int32_t sid);

// Components (a digit set such as 123) of grid that the enforced
// displacements take out of the SPC set; 0 for none.
int32_t ENFCMP(int32_t grid);

}  // namespace zek
