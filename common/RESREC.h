// Records that the element-result routines leave for later modules: the
// end forces of ZEK021.BIN (stiffened-panel post-processing) and the ROD
// and BEAM/BAR internal loads of the buckling phase of ZEK009.BIN.
//
// ENDFREC, direct, record number = the element's row in the element table,
// fixed length end_force_record_length(LCASES) bytes, written for ROD, BEAM and BAR rows
// only: n (2 ROD, 12 BEAM and BAR); F(n, LCASES) by columns, column c the
// case counter c; the end A and B grids; EID; three section values; BAR
// only, 144 further values.  A record that the driver has just created
// holds n and zero forces only.
#pragma once
#include <cstdint>

#include "common/UNITS.h"

namespace zek {

// Opens a new scratch file on unit (closed first, an old file deleted), of
// record length reclen when it is direct.
void replace_scratch_file(int unit, UKind kind, int64_t reclen = 0);

inline int64_t end_force_record_length(int64_t lcases) { return 96 * lcases + 1244; }
// End-force count of element type t: 2 ROD, 12 BEAM and BAR, 0 for the
// types without a record.
int end_force_count(int type);

// Creates ZEK021.BIN on unit 21 (an old file replaced) with the initial
// record of every ROD, BEAM and BAR row of IELEM(10, NTOT).
void create_end_force_file(const int32_t* IELEM, int64_t ntot, int64_t lcases);
// Fields 1 and 2 of record ROW: n and F(n, lcases) into F (at most 12 x
// lcases); false for a missing record or an n outside 1..12.
bool read_end_forces(int64_t row, int& n, double* F, int64_t lcases);
// The whole record: n, F(n, lcases), the grids, EID, the section values
// SEC(3) and, when EXTRA is set, 144 further values.
void write_end_force_record(int64_t row, int n, const double* F, int64_t lcases, int32_t ga, int32_t gb, int32_t eid,
            const double* SEC, const double* EXTRA = nullptr);
// Everything after the forces of record ROW (the forces into F as by
// read_end_forces, the 144 BAR values into EXTRA when set); false as for read_end_forces.
bool parse_end_force_record(int64_t row, int& n, double* F, int64_t lcases, int32_t& ga, int32_t& gb, int32_t& eid, double* SEC,
             double* EXTRA = nullptr);

// FLOWREC, ZEK022.BIN, direct, record r = column r of the panel edge
// table: FA, FB of the edge for each case, FAB(2, lcases) by columns.
inline int64_t edge_flow_record_length(int64_t lcases) { return 16 * lcases + 4; }
// Creates ZEK022.BIN on unit 22 (an old file replaced).
void create_edge_flow_file(int64_t lcases);
void write_edge_flow_record(int64_t r, const double* FAB, int64_t lcases);
// False for a record that is not in the file.
bool read_edge_flow_record(int64_t r, double* FAB, int64_t lcases);

// POSTREC, ZEK023.BIN, sequential: EID, NC (1..40), then PCOL(1..NC, k)
// for k = 1..lcases, PCOL(40, lcases) by columns.
inline constexpr int POSTCOL = 40;
void write_post_record(int32_t eid, int nc, const double* PCOL, int64_t lcases);
// The next record into PCOL(40, lcases) (columns beyond NC untouched):
// 1 read, 0 at the end of the file, -1 for an NC outside 1..40 or a record
// of another length.
int read_post_record(int32_t& eid, int& nc, double* PCOL, int64_t lcases);

// ROD internal load of a buckling run (ZEK009.BIN, sequential): the axial
// force with compression positive.
void write_rod_internal_load(double p);
bool read_rod_internal_load(double& p);
// BEAM and BAR internal loads of a buckling run (ZEK009.BIN, sequential):
// one record of n reals per element and case, read back by read_internal_load
// (elements/line/GEOME2.h).
void write_internal_load(const double* f, int n);

}  // namespace zek
