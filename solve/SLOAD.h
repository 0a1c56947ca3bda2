// Static load cases: the deck's concentrated, pressure, inertia and
// temperature loads and the generators' element-load records become one
// load vector per case; "LOAD" cards combine cases.  Leaves the vectors on
// ZEK007.BIN, the grid loads and totals on ZEK009.BIN and the per-case
// element loads on ZEK020.BIN (SOL 0 writes none of them), and swaps
// LCASES and LCASE: on return LCASES is the number of requested cases and
// LCASE the length of the whole identifier list.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <string_view>

#include "common/NWORDS.h"

namespace zek {

// Slices in the order the static-load carve lays them (entry 1 of each at
// p[0]); NIDS = LCASES on entry, the length of the identifier list.
//   P(NEQ, NIDS)          load vectors, column k = case k
//   GLOAD(6*NUMNP, NIDS)  loads per grid component, displacement systems
//   GID, ID(6, NUMNP)     grid labels, equation numbers (read here)
//   X, Y, Z, CD, T(9*NUMNP)   basic coordinates, displacement systems and
//                             their matrices (read here)
//   CID, CTYPE, TC(9*NCORDS), ORIG(3*NCORDS)   coordinate systems (read here)
//   LMULT(6, NIDS, 4)     multipliers: 1 nodal, 2 element, 3 acceleration,
//                         4 rotation
//   LSUM(6, NIDS, 5)      force and moment sums: 1 nodal, 2 element,
//                         3 acceleration, 4 rotation, 5 total
//   F(36*NIDS), G(NIDS)   one element-load record
//   LCID(NIDS)            case identifiers
//   EPRESS, ETEMP (NTOT, NIDS), GTEMP(NUMNP, NIDS)
//   IELEM(10, NTOT)       element table (read here)
//   LFACT(6, NIDS, NIDS)  combination factors (c, j, k)
//   LCOMB(NIDS)           1 where a "LOAD" card defines the case
// Then the leading dimensions NEQ, 6*NUMNP, NIDS, NTOT, NUMNP.
void SLOAD(double* P, double* GLOAD, int32_t* GID, int32_t* ID, double* X, double* Y, double* Z, int32_t* CD,
           double* T, int32_t* CID, int32_t* CTYPE, double* TC, double* ORIG, double* LMULT, double* LSUM,
           double* F, double* G, int32_t* LCID, double* EPRESS, double* ETEMP, double* GTEMP, int32_t* IELEM,
           double* LFACT, int32_t* LCOMB, int NEQ, int NDOF, int LCASES, int NTOT, int NUMNP);

// The static-load carve of the solution drivers: the slices above in their
// order from word 1, with NIDS = LCASES and the other counts of MOD.  run()
// carves, checks the carve under "SLOAD   " and calls SLOAD with NEQ; the
// drivers and the module tests share it.
struct SloadCarve {
  double *P, *GLOAD;
  int32_t *GID, *ID;
  double *X, *Y, *Z;
  int32_t* CD;
  double* T;
  int32_t *CID, *CTYPE;
  double *TC, *ORIG, *LMULT, *LSUM, *F, *G;
  int32_t* LCID;
  double *EPRESS, *ETEMP, *GTEMP;
  int32_t* IELEM;
  double* LFACT;
  int32_t* LCOMB;
  SloadCarve(Carve& cv, int64_t neq);
  static void run(double* work, int64_t maxwrd, int neq);
};

// ---------------------------------------------------------------------------
// The parts of the load module (inertia and temperature loads, the load
// listing) work on the module's arrays through this view.  All indices are
// 1-based as the accessors take them.
struct SLDWRK {
  double* P = nullptr;
  double* GLOAD = nullptr;
  int32_t* GID = nullptr;
  int32_t* IDEQ = nullptr;
  double *X = nullptr, *Y = nullptr, *Z = nullptr;
  int32_t* CD = nullptr;
  double* T = nullptr;  // transposed on entry: basic to displacement system
  int32_t* CID = nullptr;
  int32_t* CTYPE = nullptr;
  double* TC = nullptr;
  double* ORIG = nullptr;
  double* LMULT = nullptr;
  double* LSUM = nullptr;
  double* FBUF = nullptr;
  double* GBUF = nullptr;
  int32_t* LCID = nullptr;
  double* EPRESS = nullptr;
  double* ETEMP = nullptr;
  double* GTEMP = nullptr;
  int32_t* IELEM = nullptr;
  double* LFACT = nullptr;
  int32_t* LCOMB = nullptr;
  int64_t NEQ = 0, NDOF = 0, NIDS = 0, NTOT = 0, NUMNP = 0, NCORDS = 0;
  int64_t NREQ = 0;  // requested cases, the first NREQ of LCID
  // Counted by the first pass, for known cases only.
  int64_t NACC = 0;   // "AVECTOR" cards
  int64_t NROT = 0;   // "ROTATIO" cards
  int64_t NTASG = 0;  // temperature assignments
  int64_t NCLD = 0;   // concentrated-load records written

  double& p(int64_t e, int64_t k) { return P[(e - 1) + NEQ * (k - 1)]; }
  double& gload(int64_t i, int64_t k) { return GLOAD[(i - 1) + NDOF * (k - 1)]; }
  int32_t ideq(int64_t c, int64_t g) const { return IDEQ[(c - 1) + 6 * (g - 1)]; }
  double* tg(int64_t g) { return T + 9 * (g - 1); }
  double& lmult(int c, int64_t k, int kind) { return LMULT[(c - 1) + 6 * ((k - 1) + NIDS * (kind - 1))]; }
  double& lsum(int c, int64_t k, int kind) { return LSUM[(c - 1) + 6 * ((k - 1) + NIDS * (kind - 1))]; }
  double& epress(int64_t row, int64_t k) { return EPRESS[(row - 1) + NTOT * (k - 1)]; }
  double& etemp(int64_t row, int64_t k) { return ETEMP[(row - 1) + NTOT * (k - 1)]; }
  double& gtemp(int64_t g, int64_t k) { return GTEMP[(g - 1) + NUMNP * (k - 1)]; }
  double& lfact(int c, int64_t j, int64_t k) { return LFACT[(c - 1) + 6 * ((j - 1) + NIDS * (k - 1))]; }
  int32_t ielem(int64_t row, int w) const { return IELEM[10 * (row - 1) + (w - 1)]; }
};

// Marker of a temperature that was not given.
inline constexpr double SLNOTM = -1.0e35;


// Grid-file position of a grid label, 0 when no grid has it.
int64_t sload_grid_position(const SLDWRK& w, int32_t label);

// The grids of two labels (an orientation or an axis): an unknown label is
// an input error (" ERROR : Unknown node :" label, what); an input check
// goes on with the first grid for the first label, the second for the
// second (0 when the model has fewer grids).
void sload_two_grids(const SLDWRK& w, const int32_t* lab, int64_t* g, std::string_view what);

// Element type codes that carry temperature loads and pressure loads.
bool carries_temperature(int type);
bool carries_pressure(int type);

// Adds force or moment f in basic direction c (1..6) at the basic point
// (x, y, z) to the sums of kind `kind` of case k: the force itself and, for
// c <= 3, its moments about the basic origin.
void add_to_sums(SLDWRK& w, int c, int64_t k, int kind, double f, double x, double y, double z);

// Adds the basic vector v (3 values) at grid g, components c0+1..c0+3
// (c0 = 0 forces, 3 moments), to case k: turned into the grid's
// displacement system, into P where the component has an equation and into
// GLOAD always.
void add_grid_vector(SLDWRK& w, int64_t g, int c0, const double* v, int64_t k);

// Scatters the element vector f(1..n) in basic components into case k,
// triple by triple as DOFMAP (grid, component pairs) groups them.
void scatter_element_vector(SLDWRK& w, const double* f, const int32_t* dofmap, int n, int64_t k);

// DOF count N of element record irec (its DOF list).  A record that is
// missing or does not fit the buffers stops the run.
int element_dof_count(int64_t irec);
// Stops the run when DOFMAP(2, n) names a grid or component that does not
// exist.
void check_dof_map(const SLDWRK& w, const int32_t* dofmap, int n);

}  // namespace zek
