// Material and property file ZEK015.BIN: the layouts of its eight records
// and the helpers that readers (element generators, load, dynamic and
// result modules) use to get them back.
//
// The file is sequential, one record per table, in this order:
//   1 MATREC  30 reals per material 1..NMAT
//   2 LAMHDR  2 integers per laminate 1..NLAYS, then LAMPRP 6 reals,
//             LAMTHM 6 reals and LAMSTF 64 reals per laminate, then PLYTAB
//             4 reals for each of plies 1..MAXLAY of each laminate
//   3 PLNPRP  20 reals per plane property card 1..NPSHEL
//   4 QLDTAB  9 reals per slot, for each set 1..NQLOAD, each case 1..LCASES
//   5 QPRTAB  7 reals per slot, for each set 1..NQPRES, each case 1..LCASES
//   6 DPRTAB  8 reals per DPRESS card 1..NDQPRES
//   7 TABHDR  4 reals per table 1..NTABLES
//   8 TABPTS  per table X(1..MAXTAB) then Y(1..MAXTAB)
// Counts are the ones PROPDATA leaves (NQLOAD and NQPRES are distinct
// sets, MAXLAY the largest ply count, MAXTAB the largest point count).
// Every index below is 1-based, as the tables number them.
#pragma once
#include <cmath>
#include <cstdint>

namespace zek {

// Echo kinds (REQ.ECHO) read by the property module.
inline constexpr int EMATTB = 6, EPROPT = 7, EQPRES = 8, ETABLE = 12, EQLOAD = 13;

// Card source of the property module: GETCRD in a run (NREAD 0 a whole
// card, 1 one line; fields in CRD.IFLD/RFLD).
using CRDRD = void (*)(int nread, int& itype, int& next);

// The components that a component code names: its digits 1..6 as written
// in I8 set SEL(1..6); SEL(0) is unused.
void component_digits(int32_t code, bool sel[7]);

// Field kind codes of the card reader.
inline constexpr int FBLANK = -2, FINT = -1, FREAL = 0;
inline bool is_number_field(int kind) { return kind == FINT || kind == FREAL; }

// MATREC: material i in column i, 30 words.
inline constexpr int MATWDS = 30;
enum : int {
  MW_MID = 1, MW_KIND = 2,                 // kind 1 MAT1, 2 MAT2, 3 MAT3
  MW_E1 = 3, MW_E2 = 4, MW_E3 = 5,
  MW_NU12 = 6, MW_NU13 = 7, MW_NU23 = 8,
  MW_G12 = 9, MW_G13 = 10, MW_G23 = 11,    // MAT2: G12, G1Z, G2Z
  MW_RHO = 12,
  MW_XT = 13, MW_XC = 14, MW_YT = 15, MW_YC = 16, MW_S = 17,  // stress allowables
  MW_GE = 18,
  MW_A1 = 19, MW_A2 = 20, MW_A3 = 21,
  MW_TREF = 22,
  MW_FC = 23,                              // failure-theory code
};
// First column whose MID (word 1, truncated) equals mid; 0 when none.
int64_t find_material(const double* matrec, int64_t nmat, int64_t mid);
// Column i (words 1..30 at [0..29]); a column of zeros when i is outside
// 1..nmat: a ply of an unknown material (index 0) has no stiffness.
const double* material_column(const double* matrec, int64_t nmat, int64_t i);

// Laminate records, per laminate l.
inline constexpr int LHDWDS = 2;    // LAMHDR: 1 LID, 2 ply count
inline constexpr int LPRWDS = 6;    // LAMPRP: H, mean density, GE, TREF, option 1, option 2
inline constexpr int LTHWDS = 6;    // LAMTHM: ex, ey, gxy, kx, ky, kxy per unit temperature
inline constexpr int LSTWDS = 64;   // LAMSTF: 8 x 8 by columns, [A B 0; B D 0; 0 0 S]
inline constexpr int PLYWDS = 4;    // PLYTAB per ply: material index, mid-plane z, THETA deg, FC
enum : int { LP_H = 1, LP_RHO = 2, LP_GE = 3, LP_TREF = 4, LP_OPT1 = 5, LP_OPT2 = 6 };
enum : int { PY_MAT = 1, PY_Z = 2, PY_THETA = 3, PY_FC = 4 };
// Element (i, j) of an 8 x 8 LAMSTF block.
inline double& laminate_entry(double* stf, int i, int j) { return stf[(j - 1) * 8 + (i - 1)]; }
inline double laminate_entry(const double* stf, int i, int j) { return stf[(j - 1) * 8 + (i - 1)]; }

// PLNPRP: 20 reals per plane property card.
inline constexpr int PLNWDS = 20;
enum : int {
  PP_PID = 1, PP_MID1 = 2, PP_T = 3, PP_MID2 = 4, PP_BEND = 5,  // 12I/T3
  PP_MID3 = 6, PP_TST = 7,                                       // TS/T
  PP_NSM = 8, PP_MCID = 9, PP_QID = 10,
  PP_LID = 11, PP_GSIDE = 12,                                    // PSHELL1, PSHELL2
};
inline constexpr double PPBEND = 1.0;                // default 12I/T3
inline constexpr double PPTST = 0.8333333333333335;  // default TS/T

// Load sets: slot (c, s) of case c and set s.
inline constexpr int QLDWDS = 9;  // QID, kind (0 none, 1 QLOAD1, 2 QLOAD2), data 3..9
inline constexpr int QPRWDS = 7;  // QID, GRID, P, X-grad, Y-grad, Z-grad, GSYS
inline constexpr int DPRWDS = 8;  // DPRESS fields 1..8
inline constexpr int TBHWDS = 4;  // TID, field 2, field 3, point count
// Offset of slot (c, s) with ncase slots per set (LCASES in the file).
inline int64_t slot_offset(int64_t c, int64_t s, int64_t ncase, int words) {
  return ((s - 1) * ncase + (c - 1)) * words;
}

// Universal-file values of the property datasets: six to a line, 1PE13.6,
// on unit 40.
void write_uf_values(const double* v, int n);

// Counts a reader sizes its arrays with (as PROPDATA left them).
struct PropCounts {
  int64_t NMAT = 0, NLAYS = 0, MAXLAY = 0, NPSHEL = 0, NQLOAD = 0, NQPRES = 0, NDQPRES = 0,
          NTABLES = 0, MAXTAB = 0, LCASES = 0;
};
// The counts as the property module leaves them.
PropCounts property_counts();

// Where the records go; a null pointer passes over that table.  Sizes:
// MATREC 30*NMAT, LAMHDR 2*NLAYS, LAMPRP and LAMTHM 6*NLAYS, LAMSTF
// 64*NLAYS, PLYTAB 4*MAXLAY*NLAYS, PLNPRP 20*NPSHEL, QLDTAB 9*LCASES*NQLOAD,
// QPRTAB 7*LCASES*NQPRES, DPRTAB 8*NDQPRES, TABHDR 4*NTABLES, TABPTS
// 2*MAXTAB*NTABLES (table t: X at [2*MAXTAB*(t-1)], Y MAXTAB further).
struct PropArrays {
  double* MATREC = nullptr;
  int32_t* LAMHDR = nullptr;
  double* LAMPRP = nullptr;
  double* LAMTHM = nullptr;
  double* LAMSTF = nullptr;
  double* PLYTAB = nullptr;
  double* PLNPRP = nullptr;
  double* QLDTAB = nullptr;
  double* QPRTAB = nullptr;
  double* DPRTAB = nullptr;
  double* TABHDR = nullptr;
  double* TABPTS = nullptr;
};

// Opens ZEK015.BIN on unit 15, reads the eight records into the arrays and
// closes it.  False when the file is missing or a record is shorter than
// the counts say (the arrays then hold zeros past what was read).
bool read_properties(const PropCounts& n, const PropArrays& a);

// The TABLE functions of a dynamic response module: TABHDR(4, NTABLES),
// the points of table j at TABXY + 2 LD (j - 1), the abscissae then the
// ordinates, LD = max(MAXTAB, 1) each (the caller's slice has room for
// LDTAB), TABID(j) the identifiers.  Returns LD.  A point count above the
// row's room is cut to it.
int32_t RDTABS(double* TABHDR, double* TABXY, int32_t* TABID, int32_t LDTAB, const char* module);
// Table pos (1..NTABLES) of what RDTABS read, interpolated at x (TABINT).
double table_value(const double* TABHDR, const double* TABXY, int32_t ld, int32_t pos, double x);

}  // namespace zek
