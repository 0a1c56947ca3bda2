// Generator frame shared by the element types of both element libraries:
// the group's inputs (grids, materials, element table), the header page,
// the card loop with its progress lines, input errors with their SOL 0
// go-on, record numbering, DOF lists, the record set of one element
// (ELMSET) and the universal-file lines.
//
// A generator keeps one ElGen for its group:
//   begin_group; [element_header_page]; read_element_grids; [read_material_table]; read_group_element_table; property cards (read_element_card);
//   find_first_row; per element: next_element, look-ups (element_error on failure), listing row
//   (element_list_row), element_dof_lists, number_records, matrices, MASSCG, ELMSET; then write_group_element_table.
// Grids are internal indices 1..NUMNP; arrays point at entry 1.
// The listing pages of the cards: property_tables_heading before the
// property cards, element_table_heading before the element rows.
#pragma once
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "common/ELMREC.h"
#include "common/UNITS.h"

namespace zek {

// State of one group's generation.
struct ElGen {
  int TYPE = 0;             // element type code
  std::string NAME;         // type name in progress lines ("ROD")
  std::string MODULE;       // routine for "EX_" stops ("GEN01")
  int64_t NPROP = 0;        // property cards of the group
  int64_t NEL = 0;          // element cards of the group
  const int32_t* GROUP = nullptr;  // the group's EGRP row: GROUP[1] type .. GROUP[4..9] options
  int32_t* IELEM = nullptr; // element table IELEM(10, NTOT)
  int64_t NTOT = 0;
  int64_t ROW = 0;          // row of the current element (before the first: first row - 1)
  int64_t LAST = 0;         // last record number given
  int64_t E = 0;            // current element 1..NEL
  int NERR = 0;             // input errors of the current element
};

// Starts the group KGRP of type `type`: counts from its EGRP words 2 and 3;
// the generator reads its group's options from g.GROUP, not from KGRP.
void begin_group(ElGen& g, int type, std::string_view name, std::string_view module, int32_t* ielem);

// Header page: a new page, the spaced title underlined, "Number of elements"
// and, with props, "Number of property cards".
void element_header_page(const ElGen& g, std::string_view title, bool props);

// Property-table page: a new page, the title from column 19, underlined.
void property_tables_heading(std::string_view title);
// The head of the n-th echoed property card (four to a page, the page
// heading TABLES before the fifth, ninth, ...): three blank lines, the card
// title with its identification from column 19, underlined, a blank line.
void property_card_head(int64_t n, std::string_view tables, std::string_view title, int32_t pid);
// Element-table page: a new page, the title after `indent` blanks,
// underlined, a blank line, the column titles and a blank line.
void element_table_heading(int indent, std::string_view title, std::string_view columns);

// Leading part of the grid record (record 1 of ZEK003.BIN): labels, basic
// coordinates, displacement systems (cd may be null: not kept) and the
// 3x3 transformations T(3,3,NUMNP) by columns.
void read_element_grids(const ElGen& g, int32_t* gid, double* x, double* y, double* z, int32_t* cd, double* t);
// Material table MATREC(30, NMAT), record 1 of ZEK015.BIN.
void read_material_table(const ElGen& g, double* mat);
// The element table from ZEK016.BIN into g.IELEM.
void read_group_element_table(ElGen& g);
// Writes the element table back with its record numbers.
void write_group_element_table(const ElGen& g);

// Reads the next whole card, which must be of type `code`.
void read_element_card(const ElGen& g, int code);
// The group's property cards, each of type `code` read and handed to
// each(p, echo, uf), p = 1..NPROP: with the property echo of the listing
// the property-table page comes first, with the universal file the cards'
// lines stand between uf_begin(731) and uf_end.
void for_each_property_card(const ElGen& g, int code, std::string_view title,
                            const std::function<void(int64_t p, bool echo, bool uf)>& each);

// Column 1..n of a table of `words` reals per column whose word 1 (as an
// integer) is id, the first one when several are; 0 when none.  `sorted`
// (word 1 ascending, as the card file leaves its cards) allows a bisection.
int64_t find_column(const double* tab, int words, int64_t n, int64_t id, bool sorted);
// True when word 1 of the columns ascends.
bool columns_ascend(const double* tab, int words, int64_t n);
// Internal index of grid label `label` among the ascending labels, 0 when
// it is not a grid.
int64_t grid_index(const int32_t* gid, int64_t numnp, int32_t label);
// Input-check stand-in for the k-th grid of an element: index k, held to
// the grids that exist.
int32_t grid_stand_in(int64_t k, int64_t numnp);

// Finds the group's first element-table row and the last record number
// used before it.  A table without enough rows of the type stops the run.
void find_first_row(ElGen& g);
// Next element: progress line ("+" form, or " " after an element with an
// input error), the error count cleared, the element card read.
void next_element(ElGen& g, int code);
// An input error of the current element: the message to the listing and
// the console; the run ends here unless SOL is 0.
void element_error(ElGen& g, std::string_view text);

// An element-table row of the listing: counts the line and, when a new page
// has just begun, writes the continuation heading first.
void element_list_row(std::string_view row, std::span<const std::string> cont);

// Gives the current element the next `count` record numbers (0: an empty
// range, first one past last) in words 5 and 6 of the next row; returns
// the first.  Numbers run on from the largest word 6 of the rows before.
int64_t number_records(ElGen& g, int64_t count = 1);

// DOF lists of ngrid grids with d components each: LIST1 components,
// LIST2 grids, DOFMAP(2,N) pairs (grid, component).  Returns N.
int element_dof_lists(int ngrid, const int32_t* grid, int d, int32_t* list1, int32_t* list2, int32_t* dofmap);

// Records that the solution type asks for.
struct ElSol {
  bool STIF = false;  // stiffness and load terms (SOL > 0)
  bool RCVS = false;  // static recovery (SOL 1, 3, 5, 7)
  bool RCVD = false;  // dynamic recovery (SOL 6, 8, 9)
  bool BUCK = false;  // buckling (SOL 3, 7)
  bool MASS = false;  // mass (NINERT > 0, SOL 2, 5, 6, 8, 9)
  bool DAMP = false;  // damping (SOL 6, 8, 9)
};
ElSol record_kinds();

// The record set of one element.  Null items are not written.
struct ElRecs {
  int64_t IREC = 0;
  int N = 0;
  const int32_t* LIST1 = nullptr;
  const int32_t* LIST2 = nullptr;
  const int32_t* DOFMAP = nullptr;
  const double* K = nullptr;  // packed stiffness, with V1, S1, V2, S2
  const double* V1 = nullptr;
  double S1 = 0.0;
  const double* V2 = nullptr;
  double S2 = 0.0;
  const Rec* RCVS = nullptr;  // the type's static recovery record
  const Rec* RCVS2 = nullptr; // a second one, for types that write two
  const Rec* RCVD = nullptr;  // its dynamic recovery record
  const Rec* BUCK = nullptr;  // its buckling record
  const Rec* BUCK2 = nullptr; // a second one
  const double* M = nullptr;  // packed mass
  const double* D = nullptr;  // packed damping
  const int32_t* PAIRS = nullptr;  // grid pairs (a, b), NPAIR of them, for ZEK028.BIN
  int NPAIR = 0;
};
// The record set of an element of two grids with six components each,
// with the DOF lists it points at (so not to be copied).
struct TwoGridRecs {
  int32_t list1[12], list2[12], dofmap[24];
  ElRecs r;
};
// Gives the current element its record number and the DOF lists of grids
// nod[0] and nod[1]; returns t.r with N, the lists and the number set.
ElRecs& two_grid_records(ElGen& g, const int32_t* nod, TwoGridRecs& t);

// Writes them in the order DOFREC, STIFREC, static and dynamic RCVREC,
// BUCKREC, MASSREC, DAMPREC, EDGEREC.
void ELMSET(const ElRecs& r);

// Universal-file lines on unit 40: integers in (8I10), reals in (6E13.5).
bool uf_requested();
void uf_integers(std::span<const int64_t> v);
void uf_reals(const double* v, int n);

}  // namespace zek
