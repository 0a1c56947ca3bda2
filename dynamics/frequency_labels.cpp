/*
 * Gives the fixed-width texts that name grid components, element types and the items of an element
 * result record. An item is looked up in two steps: the element type selects a label column, which
 * types with the same item layout share, and the column is searched for the item number. Whatever
 * has no label gets blanks of the same width, so that printed columns stay aligned.
 */
#include "dynamics/frequency_labels.h"

namespace zek {

namespace {

// Its address also marks "no label" for element_item_labelled, so lookups must return this very
// pointer, not another blank string.
constexpr const char* BLANK = "        ";

const char* const COMPONENTS[6] = {"T1-tra  ", "T2-tra  ", "T3-tra  ", "R1-rot  ", "R2-rot  ", "R3-rot  "};

const char* const TYPES[18] = {"ROD   ", "BEAM  ", "MEMB  ", "SOLID ", "SHEAR ", "SHELL1", "SHELL2", "CMASS ", "SUPEL ",
                               "ELAS2 ", "BAR   ", "DAMP2 ", "VISC  ", "STRIP ", "TRIA3 ", "QUAD4 ", "SHELL3", "SHELL4"};

// Label column by type code, 0 for none: BEAM (2) and BAR (11) share column 3, CMASS (8) and SUPEL
// (9) have no labels.
const int COLUMN[18] = {2, 3, 6, 4, 5, 6, 6, 0, 0, 1, 3, 1, 2, 7, 6, 6, 6, 6};

struct Label {
  int item;
  const char* text;
};

// Items of each column; every other item is blank.
const Label COL1[] = {{6, "  Pa/Mt "}, {7, "  Pa/Mt "}, {8, "  Pa/Mt "}, {9, "  Pa/Mt "}, {10, "  Pa/Mt "},
                      {11, "  Pa/Mt "}};
// A text repeats where several items hold the same quantity, as the axial force in items 6 to 8.
const Label COL2[] = {{6, " Paxial "},  {7, " Paxial "},  {8, " Paxial "},  {9, " Torque "},
                      {10, " Torque "}, {11, " Torque "}, {12, " S-axial"}, {13, " S-axial"},
                      {14, " S-axial"}, {19, " S-axial"}, {20, " S-axial"}, {21, " S-axial"}};
const Label COL3[] = {{6, " Paxial "},  {7, " Paxial "},  {8, " Paxial "},  {9, " Torque "},  {10, "M1-end A"},
                      {11, "M1-end B"}, {12, "V1-end A"}, {13, "V1-end B"}, {14, "M2-end A"}, {15, "M2-end B"},
                      {16, "V2-end A"}, {17, "V2-end B"}, {19, " S-axial"}, {20, " S-axial"}, {21, " S-axial"}};
const Label COL4[] = {{16, " Sig-X  "}, {17, " Sig-Y  "}, {18, " Sig-Z  "},
                      {19, " Tau-XY "}, {20, " Tau-YZ "}, {21, " Tau-ZX "}};
const Label COL5[] = {{8, "   Nxy  "},  {12, "   Q21  "}, {13, "   Q23  "}, {14, "   Q43  "},
                      {15, "   Q41  "}, {18, "  TaXY  "}, {21, "  TaXY  "}, {24, "  TaXY  "}};
const Label COL6[] = {{6, "   Nx   "},  {7, "   Ny   "},  {8, "   Nxy  "},  {9, "   Mx   "},  {10, "   My   "},
                      {11, "   Mxy  "}, {12, "   Qx   "}, {13, "   Qy   "}, {16, "SigX-top"}, {17, "SigY-top"},
                      {18, "TaXY-top"}, {19, "SigX-mid"}, {20, "SigY-mid"}, {21, "TaXY-mid"}, {22, "SigX-bot"},
                      {23, "SigY-bot"}, {24, "TaXY-bot"}};
const Label COL7[] = {{6, "   Pz   "}, {7, "   My   "}, {8, " Z-press"}};

// N is taken from the array, so columns of different length need no end mark.
template <int N>
const char* find(const Label (&col)[N], int item) {
  for (const Label& l : col)
    if (l.item == item) return l.text;
  return BLANK;
}

}  // namespace

const char* grid_component_label(int c) { return c >= 1 && c <= 6 ? COMPONENTS[c - 1] : BLANK; }

// Type names are six characters wide, so an unknown type gets six blanks instead of BLANK.
const char* element_type_name(int t) { return t >= 1 && t <= 18 ? TYPES[t - 1] : "      "; }

int item_label_column(int t) { return t >= 1 && t <= 18 ? COLUMN[t - 1] : 0; }

const char* element_item_label(int t, int item) {
  switch (item_label_column(t)) {
    case 1: return find(COL1, item);
    case 2: return find(COL2, item);
    case 3: return find(COL3, item);
    case 4: return find(COL4, item);
    case 5: return find(COL5, item);
    case 6: return find(COL6, item);
    case 7: return find(COL7, item);
    default: return BLANK;
  }
}

// Compares addresses, not characters: type 1 item 6 finds a column text and is labelled, item 15
// falls through to BLANK and is not.
bool element_item_labelled(int t, int item) { return element_item_label(t, item) != BLANK; }

}  // namespace zek
