// What the normal-modes and the buckling modules share of the mode-shape
// output: the grid components of a mode, the mode-shape listing, the grid
// rows of universal-file dataset 55, the PATRAN mode file and the neutral
// results records.
#pragma once
#include <cstdint>
#include <string>

namespace zek {

// Mode PHI(NEQ) grid by grid: U in the grid's displacement system, V in
// basic components.  ID(6, NUMNP) equation numbers, CD and T(3, 3, NUMNP)
// of the grid record.
struct ModeShape {
  const double* phi;
  const int32_t* id;
  const int32_t* cd;
  const double* t;
  void u(int64_t g, double* v) const;
  void basic(int64_t g, double* v) const;
};

// Name of component 1..6 in the mode tables ("X1-tra" .. "X3-rot").
const char* mode_comp_name(int comp);

// The mode-shape table on a new page: HEAD behind 12 blanks over DASH1
// dashes, behind 7 blanks with " (continue)" over DASH2 dashes on later
// pages, BLANKS empty lines before the column heads; a row per grid with a
// component of at least the critical level.
void list_mode_shape(const std::string& head, int dash1, int dash2, int blanks, const ModeShape& sh,
                     const int32_t* GID, const int32_t* CD, int64_t np);

// The grid rows of a dataset 55 in basic components and the frame's end.
void write_uf_mode_grids(const ModeShape& sh, const int32_t* GID, int64_t np);

// PATRAN mode file NAME (an old one replaced): the first line TITLE1, the
// summary line, the run title, the line LINE4, the grids in basic
// components.
void write_patran_mode(const std::string& name, const std::string& title1, const std::string& line4,
                       const ModeShape& sh, const int32_t* GID, int64_t np);

// One neutral results record per grid: the header (KIND, ANAL, MODE, grid,
// WORD5, CD), VALUE and U(1..6) unrotated.
void write_neutral_mode(int32_t kind, int32_t anal, int32_t mode, int32_t word5, double value, const ModeShape& sh,
                        const int32_t* GID, const int32_t* CD, int64_t np);

}  // namespace zek
