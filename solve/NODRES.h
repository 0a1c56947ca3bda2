// What the nodal result writers (displacements, reactions, grid-point
// forces, free bodies) share: reading the model files and the element
// records, listing tables with their continuation headings, and the
// PATRAN packets and FEMAP load sets of grid values.
//
// Arrays are passed as pointers to item 1 (ARR(i) is ARR[i-1]); matrices
// are stored by columns.
#pragma once
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "common/ELMREC.h"
#include "common/GRDREC.h"
#include "common/UNITS.h"

namespace zek {

// The next record of an open sequential unit, at least NEED bytes long.  A
// missing record is accepted only when nothing is needed from it.
void next_record(int unit, RecIn& rec, int64_t need);

// The grid record of ZEK003.BIN (null arrays read past), opened and closed.
void load_grid_record(const GrdRec& g);
// ID(6, NUMNP) from ZEK035.BIN.
void load_equation_numbers(int32_t* id);
// The element table IELEM(10, NTOT) from ZEK016.BIN.
void load_element_table(int32_t* ielem);
// The set table of ZEK019.BIN: SETID(NSET), the members in columns of LD,
// and, when FBID is set, the free-body identifiers, systems and the element
// and grid lists in columns of LDFB.  Read only when there is something.
void load_set_table(int32_t* setid, int32_t* member, int ld, int32_t* fbid = nullptr, int32_t* fbcid = nullptr,
            int32_t* fbelem = nullptr, int32_t* fbnode = nullptr, int ldfb = 1);
// ZEK007.BIN rewound: LCID(LCASES) and the LCASES vectors of NEQ values,
// vector l at U + l*LDU.
void load_displacements(int32_t* lcid, double* u, int64_t ldu);
// The applied loads G(LDG, LCASES) and their totals A(6, LCASES) of ZEK009.BIN.
void load_applied_loads(double* g, double* a);

// One element record: the DOF list of ZEK036.BIN and the completed
// stiffness of ZEK010.BIN (MAXDOF x MAXDOF by columns), with DOFMAP, V1
// and S1 (the thickness of a two-dimensional element) when asked.
struct ElmRec {
  int n = 0;
  int32_t eq[MAXDOF];   // equation number of each DOF, 0 for none
  int32_t dof[MAXDOF];  // global component index 6(g-1)+c, not above 0 for none
  int32_t map[2 * MAXDOF];  // per DOF grid position and component
  double k[MAXDOF * MAXDOF];
  double kp[MAXDOF * (MAXDOF + 1) / 2];  // the record's packed triangle
  double v1[MAXDOF];
  double s1 = 0.0;
};
// Reads record REC of an element of MODULE; a missing or short record, or
// one that the buffers cannot hold, is a damaged record; one that names a
// grid or equation outside the model stops the run ("EX_<MODULE> : Program
// error").
void read_element_record(int64_t rec, ElmRec& e, bool withmap, const char* module);
// Element types without grid-point forces or reactions of their own.
bool has_no_grid_forces(int type);
// The element forces K u of record E added, times SGN (1 or -1), to the
// grid components G(6 NUMNP) of each of LCASES cases: displacements of
// case l at U + l*LDU, its components at G + l*LDG.
void add_element_forces(const ElmRec& e, const double* u, int64_t ldu, double* g, int64_t ldg, int lcases, double sgn);

// Basic components OUT(6) of forces and moments V(6) at grid G (0-based):
// each triple turned by the grid's T, or copied when its CD is 0.
void to_basic(const int32_t* cd, const double* t, int64_t g, const double* v, double* out);

// Tolerances TOL(6, LCASES) of the grid values from the applied loads
// G(LDG, LCASES): per component 1.0E-4 of the largest load, the largest of
// all components where that is 0 (1.0 for an unloaded case), the critical
// level of request K where one is given.
void value_tolerances(const double* g, int64_t ldg, double* tol, int k);
// The same for one case R(6*NUMNP) into T(6); false when R is all zero.
bool NRTOLC(const double* r, double* t, int k);
// True when some component k0 <= k < k1 of V exceeds its tolerance.
bool exceeds_tolerance(const double* v, const double* tol, int k0, int k1);

// Head of a universal-file dataset of grid or element values on unit 40:
// the frame's start, the title, four "NONE" lines, the record of model type
// 1, analysis ANAL, six values (translations and rotations) of kind KIND
// (8 displacement, 9 reaction, 4 force) in real data, the counts and
// integer values INTS, and the real VALUE.
void uf_dataset_head(int dataset, const std::string& title, int anal, int kind, std::initializer_list<int32_t> ints,
            double value);
// The same with a line of several real values.
void uf_dataset_head(int dataset, const std::string& title, int anal, int kind, std::initializer_list<int32_t> ints,
            std::initializer_list<double> values);

// A listing table: first-page heading, continuation heading.
struct NRTab {
  std::vector<std::string> first, cont;
  // New page and the first-page heading.
  void start() const;
  // Counts the line about to be written; on a new page the continuation
  // heading goes first and true is returned.
  bool count() const;
};
// The value in F<w>.2 or 1PE<w>.4.
std::string value_text(double v, bool expo, int w = 13);
// True when a request (first, last) is set.
inline bool request_is_set(int32_t first, int32_t last) { return first != 0 || last != 0; }
// True when label ID is selected by (first, last): minus a set identifier
// in the first word, else the range first..last.
bool request_selects(const int32_t* setid, const int32_t* member, int ld, int32_t first, int32_t last, int32_t id);
// True when ID is in a list of LEN labels with ranges -a, b.
bool in_label_list(const int32_t* list, int len, int32_t id);

// The value rounded for the post-processor files by the critical level c.
double rounded_for_post(double v, double c);
// PATRAN packets of grid values on unit 41: the file (an old one deleted
// first) with its title and summary packets, one packet 7 per grid, the
// end packet and the close.
void patran_begin(const std::string& name, const std::string& title);
void patran_grid(int32_t label, int32_t set, const double* v6);
void patran_end();
// FEMAP load set on unit 42: the block head, one load per grid (KIND the
// load type word), the block end.
void femap_load_set_begin(int32_t setid, const std::string& title);
void femap_load_set_grid(int32_t label, int kind, const double* v6);
void femap_load_set_end();
// FEMAP output block 451 of nodal displacements or mode shapes on unit 42:
// output set SET, vectors 1..8 (total translation, T1..T3, total rotation,
// R1..R3) over the NUMNP grids; VALUES(g, v) puts the six basic
// components of grid g (0-based) into v.
void femap_displacements(int32_t set, int64_t numnp, const int32_t* gid, const std::function<void(int64_t, double*)>& values);

// Grid values of one case for the post-processor files: G(6, NUMNP) times
// SGN, the grids that some value exceeding its tolerance TOL(6) counts, in
// basic components rounded by the critical levels of request REQK.
struct NRCase {
  const double* g;
  double sgn;
  const double* tol;
  const int32_t* gid;
  const int32_t* cd;
  const double* t;
  int reqk;
  // Grid I (0-based) into B(6); false when it does not count or no rounded
  // value reaches its level.
  bool take(int64_t i, double* b) const;
};
// One packet 7 per taken grid, in set SET, on the open PATRAN file.
void patran_case(const NRCase& c, int32_t set);
// One FEMAP load set: the block head, a load of type KIND per taken grid, the end.
void femap_case(const NRCase& c, int32_t setid, const std::string& title, int kind);

}  // namespace zek
