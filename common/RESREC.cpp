/*
 * Writes and reads back the element result records that later modules use. Direct files are found
 * by row number, while the post-processing and internal-load files are sequential and must be read
 * in the order written. Record lengths depend on lcases, so reader and writer must pass the same
 * value. Readers report failure by their return value, and outputs may already be partly filled by
 * then.
 */
#include "common/RESREC.h"

#include <vector>

#include "common/ELMREC.h"
#include "common/OPNFIL.h"
#include "common/UNITS.h"

namespace zek {

int end_force_count(int type) { return type == 1 ? 2 : (type == 2 || type == 11) ? 12 : 0; }

// The old file is closed before it is deleted, and deleted before the name is opened as NEW.
void replace_scratch_file(int unit, UKind kind, int64_t reclen) {
  const std::string name = scratch_name(unit);
  if (UISOPEN(unit)) UCLOSE(unit);
  if (FEXIST(name)) FDELETE(name);
  UOPENX(unit, name, kind, UStat::NEW, reclen);
}

void create_end_force_file(const int32_t* IELEM, int64_t ntot, int64_t lcases) {
  replace_scratch_file(UNIT_ENDF, UKind::DIR, end_force_record_length(lcases));
  std::vector<double> zero(12 * lcases, 0.0);
  Rec rec;
  for (int64_t e = 1; e <= ntot; ++e) {
    const int n = end_force_count(element_word(IELEM, e, IE_TYPE));
    // Skipped rows keep their number, so record e still belongs to element row e.
    if (n == 0) continue;
    rec.clear();
    DIRWR(UNIT_ENDF, e, rec.i(n).R(zero.data(), n * lcases));
  }
}

bool parse_end_force_record(int64_t row, int& n, double* F, int64_t lcases, int32_t& ga, int32_t& gb, int32_t& eid, double* SEC,
             double* EXTRA) {
  RecIn in;
  if (!DIRRD(UNIT_ENDF, row, in)) return false;
  n = in.i();
  // This check must precede the read, because n sets how many values go into F, which has room for
  // 12 per case.
  if (n < 1 || n > 12) return false;
  in.R(F, n * lcases);
  ga = in.i();
  gb = in.i();
  eid = in.i();
  in.R(SEC, 3);
  if (EXTRA) in.R(EXTRA, 144);
  return !in.short_read;
}

// Stops after the forces, so it also serves records that hold only n and zero forces. Cases lie n
// apart: case 2 of a ROD starts at F[2].
bool read_end_forces(int64_t row, int& n, double* F, int64_t lcases) {
  RecIn in;
  if (!DIRRD(UNIT_ENDF, row, in)) return false;
  n = in.i();
  if (n < 1 || n > 12) return false;
  in.R(F, n * lcases);
  return !in.short_read;
}

// With EXTRA the record takes 96 lcases + 1192 bytes, which fits the fixed length of 96 lcases +
// 1244.
void write_end_force_record(int64_t row, int n, const double* F, int64_t lcases, int32_t ga, int32_t gb, int32_t eid,
            const double* SEC, const double* EXTRA) {
  Rec rec;
  rec.i(n).R(F, n * lcases).i(ga).i(gb).i(eid).R(SEC, 3);
  if (EXTRA) rec.R(EXTRA, 144);
  DIRWR(UNIT_ENDF, row, rec);
}

void create_edge_flow_file(int64_t lcases) {
  replace_scratch_file(UNIT_EDGEF, UKind::DIR, edge_flow_record_length(lcases));
}

void write_edge_flow_record(int64_t r, const double* FAB, int64_t lcases) {
  Rec rec;
  DIRWR(UNIT_EDGEF, r, rec.R(FAB, 2 * lcases));
}

bool read_edge_flow_record(int64_t r, double* FAB, int64_t lcases) {
  RecIn in;
  if (!DIRRD(UNIT_EDGEF, r, in)) return false;
  in.R(FAB, 2 * lcases);
  return !in.short_read;
}

void write_post_record(int32_t eid, int nc, const double* PCOL, int64_t lcases) {
  Rec rec;
  rec.i(eid).i(nc);
  // Columns are 40 apart in memory but packed in the record: for nc = 3, case 2 comes from
  // PCOL[40..42].
  for (int64_t k = 0; k < lcases; ++k) rec.R(PCOL + POSTCOL * k, nc);
  SEQWR(UNIT_POSTR, rec);
}

int read_post_record(int32_t& eid, int& nc, double* PCOL, int64_t lcases) {
  RecIn in;
  if (!SEQRD(UNIT_POSTR, in)) return 0;
  eid = in.i();
  nc = in.i();
  // Two 4-byte integers and 8-byte reals: nc = 3 with 2 cases must give 56 bytes.
  if (nc < 1 || nc > POSTCOL || in.size() != static_cast<size_t>(8 + 8 * nc * lcases)) return -1;
  for (int64_t k = 0; k < lcases; ++k) in.R(PCOL + POSTCOL * k, nc);
  return in.short_read ? -1 : 1;
}

void write_rod_internal_load(double p) {
  Rec rec;
  SEQWR(UNIT_PHASE, rec.r(p));
}

void write_internal_load(const double* f, int n) {
  Rec rec;
  SEQWR(UNIT_PHASE, rec.R(f, n));
}

// The length test rejects the longer records of write_internal_load, which share this unit; p is
// then left unchanged.
bool read_rod_internal_load(double& p) {
  RecIn in;
  if (!SEQRD(UNIT_PHASE, in) || in.size() != 8) return false;
  p = in.r();
  return true;
}

}  // namespace zek
