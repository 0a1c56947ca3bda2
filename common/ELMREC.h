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
// (2,2), (1,3), ... so entry (i,j), i <= j, stands at packed_index(i,j).  Matrices
// are in the grids' displacement systems; the load vectors V1 and V2 are
// in basic components, triplet by triplet.
//
// Arrays point at entry 1 (LIST1(k) is list1[k-1]); DOFMAP(2,N) holds the
// pair (internal grid, component) of DOF k at dofmap[2k-2], dofmap[2k-1].
// Record numbers are 64-bit, so record number times record length is a
// 64-bit file offset whatever the model size.
#pragma once
#include <cstdint>
#include <functional>

#include "common/UNITS.h"

namespace zek {

// Largest DOF count of one element record: the largest of the element
// types' counts (the deck reader's table holds it to this), which also
// sizes the direct records through NDOFMX.  MEMB's 27 working columns are
// room for nine node sets inside its formulation, not record DOFs.
inline constexpr int MAXDOF = 24;

// Direct record lengths in bytes for M = NDOFMX.
inline constexpr int64_t dof_record_length(int64_t m) { return 8 * m + 4; }
inline constexpr int64_t stiffness_record_length(int64_t m) { return 4 * m * (m + 1) + 40 * m + 16; }
inline constexpr int64_t mass_record_length(int64_t m) { return 4 * m * (m + 1) + 8 * m; }
inline constexpr int64_t damping_record_length(int64_t m) { return 4 * m * (m + 1); }

// Packed symmetric storage: values of order n, position of (i,j), i <= j.
inline constexpr int64_t packed_size(int64_t n) { return n * (n + 1) / 2; }
inline constexpr int64_t packed_index(int64_t i, int64_t j) { return j * (j - 1) / 2 + i; }

// Upper triangle of the n x n matrix A (leading dimension lda) into P,
// and back (both triangles of A filled).
void pack_symmetric(const double* A, int lda, int n, double* P);
void unpack_symmetric(const double* P, int n, double* A, int lda);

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
inline int32_t& element_word(int32_t* ielem, int64_t row, int word) { return ielem[IEWDS * (row - 1) + (word - 1)]; }
inline int32_t element_word(const int32_t* ielem, int64_t row, int word) { return ielem[IEWDS * (row - 1) + (word - 1)]; }

// Reads the element table (one record of ZEK016.BIN) into ielem(10, ntot)
// and writes it back whole.  read_element_table is false when the file or the record is
// missing or shorter than the table.
bool read_element_table(int32_t* ielem, int64_t ntot);
void write_element_table(const int32_t* ielem, int64_t ntot);

// DOFREC at irec of ZEK036.BIN: N, LIST1(N) components, LIST2(N) internal
// grid indices (after equation numbering: equation numbers and 6(grid-1)+c).
void write_dof_record(int64_t irec, int n, const int32_t* list1, const int32_t* list2);
// False when the record is missing or its N lies outside 0..maxn.
bool read_dof_record(int64_t irec, int maxn, int& n, int32_t* list1, int32_t* list2);

// Every DOF record of the rows of the element table ielem(10, ntot), words
// 5 to 6 of each row, rewritten in place a block of records at a time:
// each(row, n, list1, list2) changes the lists (N stays).  Rows come in
// table order, the records after the file's last whole block at the end.
// False when a record is missing or its N lies outside 0..MAXDOF.
bool rewrite_dof_records(const int32_t* ielem, int64_t ntot,
                         const std::function<void(int64_t row, int n, int32_t* list1, int32_t* list2)>& each);

// What the global-matrix assembly takes of one element record: the DOF
// list as equation numbers (sign dropped, 0 for none) and one packed matrix
// (the stiffness of read_stiffness_record or the mass of read_mass_record) into k.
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

// The lumped mass of element DOF b: the sum of its column of the packed
// mass m over the DOFs of the same component (DOFMAP(2,k) of the mass
// record).  A consistent beam or offset mass couples translations with
// rotations; summing those terms in would add lengths to masses and make
// the lumped diagonal depend on the units and the bending plane.
double lumped_mass(const ElementMatrix& m, const int32_t* dofmap, int b);

// STIFREC at irec of ZEK010.BIN: K packed, DOFMAP(2,N), V1(N), S1, V2(N),
// S2.  A null V1 or V2 writes zeros.  The reader takes N from the DOFREC;
// a null pointer passes over that item and what follows it is not read.
void write_stiffness_record(int64_t irec, int n, const double* k, const int32_t* dofmap, const double* v1, double s1,
           const double* v2, double s2);
bool read_stiffness_record(int64_t irec, int n, double* k, int32_t* dofmap = nullptr, double* v1 = nullptr, double* s1 = nullptr,
           double* v2 = nullptr, double* s2 = nullptr);

// MASSREC at irec of ZEK013.BIN: M packed, DOFMAP(2,N).  A null DOFMAP
// writes the packed matrix only (the geometric stiffness of a buckling run).
void write_mass_record(int64_t irec, int n, const double* m, const int32_t* dofmap);
bool read_mass_record(int64_t irec, int n, double* m, int32_t* dofmap = nullptr);

// DAMPREC at irec of ZEK027.BIN: the damping matrix packed, nothing else.
void write_damping_record(int64_t irec, int n, const double* d);
bool read_damping_record(int64_t irec, int n, double* d);

// ELDREC, appended to ZEK007.BIN: KEY1 element number, KEY2 its element
// table row, NG loaded grids (at most 6), then for each case l = 1..lcases
// the 6 values (forces, moments; basic) of each grid, the lcases scalars G,
// the NG internal grid indices.  F(6, NG, lcases), entry (c, k, l) at
// f[c-1 + 6(k-1) + 6 NG (l-1)].
inline constexpr int ELDMXG = 6;
void write_element_load(int32_t key1, int32_t key2, int ng, int lcases, const double* f, const double* g, const int32_t* grid);
// Takes an element-load record apart; false when the record does not have
// the ELDREC layout for lcases cases (NG outside 1..6, or another length).
bool parse_element_load(RecIn& rec, int lcases, int32_t& key1, int32_t& key2, int& ng, double* f, double* g, int32_t* grid);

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
void build_rod_recovery(Rec& rec, const RodRcv& r);
bool read_rod_recovery(RodRcv& r);
// Dynamic ROD recovery record (SOL 6, 8, 9): R(2,12), A.
void build_rod_dynamic_recovery(Rec& rec, const double* r, double a);
bool read_rod_dynamic_recovery(double* r, double& a);
// ROD buckling record: KG(12,12) by columns, for a unit tensile axial force.
void build_rod_buckling(Rec& rec, const double* kg);
bool read_rod_buckling(double* kg);

// ELAS2 recovery record (SOL 1, 3, 5 to 9): the spring matrix P packed
// (N = 6 or 12), EID, C1, K.
struct SprRcv {
  int N = 0;
  double P[78] = {};
  int32_t EID = 0, C1 = 0;
  double K = 0;
};
void build_spring_recovery(Rec& rec, const SprRcv& r);
bool read_spring_recovery(SprRcv& r);
// DAMP2 dynamic recovery record (SOL 6, 8, 9): the damper matrix P in full,
// N x N by columns (N = 6 or 12), then C1.
void build_damper_dynamic_recovery(Rec& rec, int n, const double* p, int32_t c1);
bool read_damper_dynamic_recovery(int& n, double* p, int32_t& c1);
// VISC dynamic recovery record (SOL 6, 8, 9): R(2,12) by columns, the axial
// damping force and the torsional damping moment at end 2 per unit DOF
// velocity.
void build_visc_dynamic_recovery(Rec& rec, const double* r);
bool read_visc_dynamic_recovery(double* r);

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
// Dynamic SOLID recovery record (SOL 6, 8, 9): the centre stresses per
// unit DOF displacement, D B_1 (6, N) in the grid systems, then TSO(36).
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

// Static MEMB recovery record (SOL 1, 3, 5, 7), N = 3 NN: strain rows
// BGRID(3, N) of points 1..9 (centre, mid-points of edges 1-2, 2-3, 3-4,
// 4-1, the four Gauss points; a triangle's points 2..9 are not used), the
// stress transformations S6A and S6B, the section matrix D6 in element
// axes, ROT0 then MROT, the slot labels, the thermal coefficients, NN,
// EID, material and laminate positions, material kind, T and the volume.
struct MembRcv {
  double BGRID[9 * 72] = {};  // point p at [3 N p], 3 x N by columns
  double S6A[36] = {}, S6B[36] = {}, D6[36] = {};
  double ROT[8] = {};
  int32_t GLAB[9] = {};
  double ALPHA6[6] = {};
  int32_t NN = 0, EID = 0, MATIDX = 0, LAMIDX = 0, MATKIND = 0;
  double T = 0, VOL = 0;
};
void RCV03B(Rec& rec, const MembRcv& r);
bool RCV03R(MembRcv& r);
// Dynamic MEMB recovery record (SOL 6, 8, 9): the centre's BGRID(3, N),
// the membrane part of D6 (3 x 3 by columns) and T.
void RCD03B(Rec& rec, int n, const double* b, const double* dm, double t);
bool RCD03R(int& n, double* b, double* dm, double& t);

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
