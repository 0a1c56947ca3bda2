// Element record set: what the element generators leave for equation
// numbering, assembly, loads, eigen and dynamic modules and element results.
//
// One record number addresses an element in the four direct files: its DOF
// list (ZEK036.BIN), stiffness with load terms (ZEK010.BIN), mass
// (ZEK013.BIN; the geometric stiffness in buckling) and damping
// (ZEK027.BIN).  The element table (ZEK016.BIN) keeps the first and last
// record number of each element in words 5 and 6; a range whose first is
// one past its last holds no record.  Recovery (ZEK011.BIN) and buckling
// (ZEK012.BIN) records are sequential in generation order; element-load
// records are appended to ZEK007.BIN after the load-case list.
//
// Element DOFs run grid by grid in the element's grid order, components
// 1..d within a grid (d = 6, or 3 for translation-only types).  Symmetric
// matrices are packed as their upper triangle by columns: (1,1), (1,2),
// (2,2), (1,3), ... so entry (i,j), i <= j, stands at KPK(i,j).  Matrices
// are in the grids' displacement systems; the load vectors V1 and V2 are
// in basic components, triplet by triplet.
//
// Arrays point at entry 1 (LIST1(k) is list1[k-1]); DOFMAP(2,N) holds the
// pair (internal grid, component) of DOF k at dofmap[2k-2], dofmap[2k-1].
// Record numbers are 64-bit, so record number times record length is a
// 64-bit file offset whatever the model size.
#pragma once
#include <cstdint>

#include "common/UNITS.h"

namespace zek {

// Largest DOF count of one element record: the largest of the element
// types' counts (the deck reader's table holds it to this), which also
// sizes the direct records through NDOFMX.  MEMB's 27 working columns are
// room for nine node sets inside its formulation, not record DOFs.
inline constexpr int MAXDOF = 24;

// Direct record lengths in bytes for M = NDOFMX.
inline constexpr int64_t DOFLEN(int64_t m) { return 8 * m + 4; }
inline constexpr int64_t STFLEN(int64_t m) { return 4 * m * (m + 1) + 40 * m + 16; }
inline constexpr int64_t MASLEN(int64_t m) { return 4 * m * (m + 1) + 8 * m; }
inline constexpr int64_t DMPLEN(int64_t m) { return 4 * m * (m + 1); }

// Packed symmetric storage: values of order n, position of (i,j), i <= j.
inline constexpr int64_t NPK(int64_t n) { return n * (n + 1) / 2; }
inline constexpr int64_t KPK(int64_t i, int64_t j) { return j * (j - 1) / 2 + i; }

// Upper triangle of the n x n matrix A (leading dimension lda) into P,
// and back (both triangles of A filled).
void SYMPCK(const double* A, int lda, int n, double* P);
void SYMUNP(const double* P, int n, double* A, int lda);

// Element table IELEM(10, NTOT): words per row.
enum : int {
  IE_EID = 1,   // element identification number
  IE_TYPE = 2,  // element type code
  IE_EQLO = 3,  // lowest equation number
  IE_EQHI = 4,  // highest equation number
  IE_REC1 = 5,  // first element record
  IE_REC2 = 6,  // last element record
};
inline constexpr int IEWDS = 10;
inline int32_t& IELW(int32_t* ielem, int64_t row, int word) { return ielem[IEWDS * (row - 1) + (word - 1)]; }
inline int32_t IELW(const int32_t* ielem, int64_t row, int word) { return ielem[IEWDS * (row - 1) + (word - 1)]; }

// Reads the element table (one record of ZEK016.BIN) into ielem(10, ntot)
// and writes it back whole.  ELTRD is false when the file or the record is
// missing or shorter than the table.
bool ELTRD(int32_t* ielem, int64_t ntot);
void ELTWR(const int32_t* ielem, int64_t ntot);

// DOFREC at irec of ZEK036.BIN: N, LIST1(N) components, LIST2(N) internal
// grid indices (after equation numbering: equation numbers and 6(grid-1)+c).
void DOFWR(int64_t irec, int n, const int32_t* list1, const int32_t* list2);
// False when the record is missing or its N lies outside 0..maxn.
bool DOFRD(int64_t irec, int maxn, int& n, int32_t* list1, int32_t* list2);

// What the global-matrix assembly takes of one element record: the DOF
// list as equation numbers (sign dropped, 0 for none) and one packed matrix
// (the stiffness of STFRD or the mass of MASRD) into k.
struct ElementMatrix {
  int n = 0;
  int32_t lm[MAXDOF] = {};
  int32_t l2[MAXDOF] = {};
  double k[MAXDOF * (MAXDOF + 1) / 2] = {};
  double at(int a, int b) const { return a <= b ? k[b * (b + 1) / 2 + a] : k[a * (a + 1) / 2 + b]; }
};
// The DOF list of record irec into e; a missing or empty record, or an
// equation beyond neq, is a damaged record of ZEK036.BIN.
void read_element_equations(int64_t irec, int32_t neq, ElementMatrix& e);

// STIFREC at irec of ZEK010.BIN: K packed, DOFMAP(2,N), V1(N), S1, V2(N),
// S2.  A null V1 or V2 writes zeros.  The reader takes N from the DOFREC;
// a null pointer passes over that item and what follows it is not read.
void STFWR(int64_t irec, int n, const double* k, const int32_t* dofmap, const double* v1, double s1,
           const double* v2, double s2);
bool STFRD(int64_t irec, int n, double* k, int32_t* dofmap = nullptr, double* v1 = nullptr, double* s1 = nullptr,
           double* v2 = nullptr, double* s2 = nullptr);

// MASSREC at irec of ZEK013.BIN: M packed, DOFMAP(2,N).  A null DOFMAP
// writes the packed matrix only (the geometric stiffness of a buckling run).
void MASWR(int64_t irec, int n, const double* m, const int32_t* dofmap);
bool MASRD(int64_t irec, int n, double* m, int32_t* dofmap = nullptr);

// DAMPREC at irec of ZEK027.BIN: the damping matrix packed, nothing else.
void DMPWR(int64_t irec, int n, const double* d);
bool DMPRD(int64_t irec, int n, double* d);

// ELDREC, appended to ZEK007.BIN: KEY1 element number, KEY2 its element
// table row, NG loaded grids (at most 6), then for each case l = 1..lcases
// the 6 values (forces, moments; basic) of each grid, the lcases scalars G,
// the NG internal grid indices.  F(6, NG, lcases), entry (c, k, l) at
// f[c-1 + 6(k-1) + 6 NG (l-1)].
inline constexpr int ELDMXG = 6;
void ELDWR(int32_t key1, int32_t key2, int ng, int lcases, const double* f, const double* g, const int32_t* grid);
// Takes an element-load record apart; false when the record does not have
// the ELDREC layout for lcases cases (NG outside 1..6, or another length).
bool ELDGET(RecIn& rec, int lcases, int32_t& key1, int32_t& key2, int& ng, double* f, double* g, int32_t* grid);

// ROD recovery record, static (SOL 1, 3, 5, 7).
struct RodRcv {
  double R[24] = {};   // R(2,12) by columns: row 1 axial force, row 2 torque per DOF
  double T6[36] = {};  // 6 x 6 stress transformation by columns
  int32_t G1 = 0, G2 = 0;  // grid labels
  int32_t N1 = 0, N2 = 0;  // internal grid indices
  int32_t EID = 0;
  double L = 0, A = 0, J = 0, C = 0, E = 0, ALPHA = 0, CRIT = 0;
  int32_t FAILOP = 0;      // failure option
  double ST = 0, SC = 0, SS = 0;  // allowables
};
// The generator builds each record into rec (cleared first) for the
// record-set writer; the readers take the next record of ZEK011.BIN or
// ZEK012.BIN and are false at the end of the file or for a record of
// another length.
void RCV01B(Rec& rec, const RodRcv& r);
bool RCV01R(RodRcv& r);
// Dynamic ROD recovery record (SOL 6, 8, 9): R(2,12), A.
void RCD01B(Rec& rec, const double* r, double a);
bool RCD01R(double* r, double& a);
// ROD buckling record: KG(12,12) by columns, for a unit tensile axial force.
void BCK01B(Rec& rec, const double* kg);
bool BCK01R(double* kg);

// ELAS2 recovery record (SOL 1, 3, 5 to 9): the spring matrix P packed
// (N = 6 or 12), EID, C1, K.
struct SprRcv {
  int N = 0;
  double P[78] = {};
  int32_t EID = 0, C1 = 0;
  double K = 0;
};
void RCV10B(Rec& rec, const SprRcv& r);
bool RCV10R(SprRcv& r);
// DAMP2 dynamic recovery record (SOL 6, 8, 9): the damper matrix P in full,
// N x N by columns (N = 6 or 12), then C1.
void RCD12B(Rec& rec, int n, const double* p, int32_t c1);
bool RCD12R(int& n, double* p, int32_t& c1);
// VISC dynamic recovery record (SOL 6, 8, 9): R(2,12) by columns, the axial
// damping force and the torsional damping moment at end 2 per unit DOF
// velocity.
void RCD13B(Rec& rec, const double* r);
bool RCD13R(double* r);

// SOLID recovery record, static (SOL 1, 3, 5, 7); N = 3 NCV.
struct SolRcv {
  double B[15 * 6 * MAXDOF] = {};  // B_q(6, N) by columns, q = 1..15 one after another,
                                   // on grid displacements, strains in element axes
  double D[36] = {};       // material matrix, element axes
  double ALPHA[6] = {};    // thermal strains per degree, element axes
  int32_t G[8] = {};       // node labels, the first NCV used
  double TSO[36] = {};     // stresses, element axes to the result system
  double TSG[36] = {};     // stresses, element axes to basic
  int32_t EID = 0, ISO = 0, NCV = 0;  // ISO 1 isotropic, 2 orthotropic
  double VOL = 0, CRIT = 0, SALL = 0;
  double* b(int q) { return B + 6 * 3 * NCV * (q - 1); }
  const double* b(int q) const { return B + 6 * 3 * NCV * (q - 1); }
};
void RCV04B(Rec& rec, const SolRcv& r);
bool RCV04R(SolRcv& r);
// Dynamic SOLID recovery record (SOL 6, 8, 9): B_1(6, N) of the centre,
// then TSO(36).
void RCD04B(Rec& rec, int n, const double* b1, const double* tso);
bool RCD04R(int& n, double* b1, double* tso);

// SHEAR recovery record, static (SOL 1, 3, 5, 7).
struct ShrRcv {
  double SM[12] = {};    // mean shear stress per DOF, grid components
  double T6[36] = {};    // stress transformation panel to basic, by columns
  int32_t EID = 0;
  double T = 0, SS = 0, CRIT = 0, VOL = 0;  // thickness, shear allowable, critical level, volume
  double AREA[4] = {};   // rod areas of edges 1..4
  double Q[16] = {};     // edge-flow matrix factorised by GAUSSR, by columns
  double ROD[24] = {};   // rod stress rows (6, 4) by columns
};
void RCV05B(Rec& rec, const ShrRcv& r);
bool RCV05R(ShrRcv& r);
// Dynamic SHEAR recovery record (SOL 6, 8, 9): SM(12), the thickness and
// the factorised edge-flow matrix Q(16).
void RCD05B(Rec& rec, const double* sm, double t, const double* q);
bool RCD05R(double* sm, double& t, double* q);

// STRIP recovery record, static (SOL 1, 3, 5, 7): F(6, lcases) the static
// loads at the structural grid (basic axes) per load set, E(6,6) by
// columns from grid loads (basic axes) to strip components at the control
// point, EID, then e (load position aft of the leading edge), w (width),
// c (chord), S (area), CLa, CMa, CLo, CMo.
struct StripRcv {
  const double* F = nullptr;  // writer: 6 lcases values
  double E[36] = {};
  int32_t EID = 0;
  double C[8] = {};  // e, w, c, S, CLa, CMa, CLo, CMo
};
void RCV14B(Rec& rec, int lcases, const StripRcv& r);
// The next record with f(6, lcase); false at the end of the file or for a
// record of another length.
bool RCV14R(int lcase, double* f, StripRcv& r);
// Dynamic STRIP recovery record (SOL 6, 8, 9): B(3,k), B(5,k) for k = 1..6
// (12 values), then e, w, c, S, CLa, CMa, CLo, CMo, ALPHAG, TDELAY, NSC.
void RCD14B(Rec& rec, const double* b35, const double* c10, int32_t nsc);
bool RCD14R(double* b35, double* c10, int32_t& nsc);

}  // namespace zek
