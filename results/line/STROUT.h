// Element post-processor output of one case: the nodal tables that the
// element routines add their stresses into, the PATRAN-form .NOD and .ELS
// files, and their FEMAP or neutral-file form.
//
// NODCNT(3, max(NUMNP, NTOT)) and NODSUM(50, max(NUMNP, NTOT)) hold one row
// per grid in grid-file order during a case:
//   NODCNT(1, i) grid label, (2, i) composite contributions, (3, i) tensor
//   contributions;
//   NODSUM(2, i) sum of maximal Tsai-Hill indices, (3, i) sum of minimal
//   margins of safety, (24..29, i) top, (30..35, i) middle (solids),
//   (36..41, i) bottom surface sums of Sx, Sy, Sz, Txy, Tyz, Tzx in basic
//   axes.  Mode 2 turns them into averages and the 41 output columns.
#pragma once
#include <cstdint>
#include <string>

namespace zek {

inline constexpr int NCWDS = 3;   // words of a NODCNT row
inline constexpr int NSWDS = 50;  // words of a NODSUM row
inline constexpr int NODCOL = 41; // nodal output columns
inline constexpr int ELSCOL = 24; // element output columns

inline int32_t& count_word(int32_t* nc, int64_t row, int word) { return nc[NCWDS * (row - 1) + (word - 1)]; }
inline double& sum_word(double* ns, int64_t row, int word) { return ns[NSWDS * (row - 1) + (word - 1)]; }

// Mode 1 before the first group of a case, mode 2 after the last.  NCASE is
// the FEMAP output set (the case counter, or the output step in SOL 5), ID
// names the files (the case identifier, or the step in SOL 5), TIME the
// output time of SOL 5.
void STROUT(const int32_t* IELEM, int32_t* NODCNT, double* NODSUM, int32_t NCASE, int32_t ID, double TIME,
            int MODE);

// Title of nodal output column k (1..41), 25 characters.
std::string nodal_title(int k);

// Row of grid LABEL in the nodal tables of the current case (indexed when
// mode 1 loaded the labels); 0 when the label is not a grid of the model.
int64_t nodal_row(int32_t label);
// The same for a label that an element's record names: a label that is no
// grid is an inconsistent model and ends the run with "_ERROR : Unkonown
// node : " and the label on the console and the listing.
int64_t nodalRowOrStop(int32_t label);

// The contributions of the element routines (only when POSTOUT(7) > 0 and
// the element passes SET POSTSET(7)).  One stress contribution of an
// element at grid row ROW: the tensors (Sx, Sy, Sz, Txy, Tyz, Tzx, basic
// axes) of the top, middle and bottom surfaces, null where the element has
// none (a solid gives the middle only); it counts once.
void add_nodal_contribution(int32_t* NODCNT, double* NODSUM, int64_t row, const double* top, const double* middle,
            const double* bottom);
// A layered-composite element's maximal Tsai-Hill index and minimal margin.
void composite_index(int32_t* NODCNT, double* NODSUM, int64_t row, double tsai, double margin);

// Mode 2 on grid row ROW: the averages of its sums and the derived columns
// (von Mises stresses, principal values, maximal shears, the solid's
// principal values and half differences, the largest von Mises stress).
void nodal_averages(int32_t* NODCNT, double* NODSUM, int64_t row);

// One element row of the .ELS file (unit 48, open when POSTOUT(8) > 0):
// the identification number, the PATRAN shape code and V(1..NV).
void ELSROW(int32_t eid, int shape, const double* V, int NV);
// PATRAN shape codes of the element rows.
enum : int { SHAPE_BAR = 2, SHAPE_TRI = 3, SHAPE_QUAD = 4, SHAPE_TET = 5, SHAPE_WEDGE = 7, SHAPE_HEX = 8 };

}  // namespace zek
