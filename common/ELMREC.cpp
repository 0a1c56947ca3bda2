/*
 * Lays out, writes and reads back the records that describe elements: the element table, equation
 * lists, matrices, loads and recovery data. Matrices and equation lists go to direct files by
 * record number, the rest to sequential ones. The recovery builders only fill a Rec for the caller
 * to write, while their readers take the next record into the shared input buffer. Records carry
 * no type mark, so a reader judges them by length alone, and each writer and its reader must keep
 * the same order of items.
 */
#include "common/ELMREC.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "common/OPNFIL.h"
#include "common/STOP.h"
#include "common/UNITS.h"

namespace zek {

namespace {

// Stands in for a vector that the caller of write_stiffness_record leaves out; its size is why n
// may not pass MAXDOF there.
const double zeros[MAXDOF] = {};

// A direct record's leading items: true when the record exists and holds
// at least `need` bytes.
bool dirget(int unit, int64_t irec, RecIn& in, int64_t need) {
  // The open test comes first, so a unit that is not open reads as a missing record.
  if (!UISOPEN(unit) || !DIRRD(unit, irec, in)) return false;
  return static_cast<int64_t>(in.size()) >= need;
}

}  // namespace

// Only the upper triangle of A is read. Column j gives j values, so column 3 follows the 1 + 2
// values of the first two.
void pack_symmetric(const double* A, int lda, int n, double* P) {
  for (int j = 1; j <= n; ++j) {
    const double* aj = A + static_cast<int64_t>(j - 1) * lda;
    double* pj = P + packed_index(1, j) - 1;
    for (int i = 0; i < j; ++i) pj[i] = aj[i];
  }
}

void unpack_symmetric(const double* P, int n, double* A, int lda) {
  for (int j = 1; j <= n; ++j) {
    const double* pj = P + packed_index(1, j) - 1;
    double* aj = A + static_cast<int64_t>(j - 1) * lda;
    for (int i = 0; i < j; ++i) {
      aj[i] = pj[i];
      // The mirror term fills the lower triangle; on the diagonal both stores hit the same word.
      A[static_cast<int64_t>(i) * lda + (j - 1)] = pj[i];
    }
  }
}

bool read_element_table(int32_t* ielem, int64_t ntot) {
  if (!UOPEN(UNIT_ELTAB, scratch_name(UNIT_ELTAB), UKind::SEQ, UStat::OLD)) return false;
  const size_t bytes = 4 * static_cast<size_t>(IEWDS * ntot);
  const RecPart part{ielem, bytes};
  size_t size = 0;
  // The record goes straight into the caller's array. A longer record is accepted, a shorter one
  // is not.
  const bool ok = read_record_into(UNIT_ELTAB, {&part, 1}, size);
  UCLOSE(UNIT_ELTAB);
  return ok && size >= bytes;
}

void write_element_table(const int32_t* ielem, int64_t ntot) {
  UOPENX(UNIT_ELTAB, scratch_name(UNIT_ELTAB), UKind::SEQ, UStat::OLD);
  SEQWR(UNIT_ELTAB, record_buffer().I(ielem, IEWDS * ntot));
  UCLOSE(UNIT_ELTAB);
}

void write_dof_record(int64_t irec, int n, const int32_t* list1, const int32_t* list2) {
  // Laid out here and written as bytes: a generator writes one of these
  // per element.
  int32_t w[1 + 2 * MAXDOF];
  if (n < 0 || n > MAXDOF) {
    DIRWR(UNIT_DOFS, irec, record_buffer().i(n).I(list1, n).I(list2, n));
    return;
  }
  w[0] = n;
  std::copy(list1, list1 + n, w + 1);
  std::copy(list2, list2 + n, w + 1 + n);
  // Only the used words are written: n = 12 gives 1 + 24 words, 100 bytes.
  write_direct_record(UNIT_DOFS, irec, w, 4 * (1 + 2 * static_cast<size_t>(n)));
}

// On failure n is 0 and the lists are untouched, as the count is checked against both maxn and the
// record's length before anything is copied. A count of 12 needs 100 bytes.
bool read_dof_record(int64_t irec, int maxn, int& n, int32_t* list1, int32_t* list2) {
  RecIn& in = record_inbuf();
  n = 0;
  if (!dirget(UNIT_DOFS, irec, in, 4)) return false;
  const int32_t m = in.i();
  if (m < 0 || m > maxn || static_cast<int64_t>(in.size()) < 4 + 8 * static_cast<int64_t>(m)) return false;
  n = m;
  in.I(list1, n);
  in.I(list2, n);
  return true;
}

// Passes the two lists of every record that the table names to each, and stores them back as
// changed. The count goes by value, so a list cannot grow or shrink. A false return can come after
// some blocks have already been rewritten.
bool rewrite_dof_records(const int32_t* ielem, int64_t ntot,
                         const std::function<void(int64_t row, int n, int32_t* list1, int32_t* list2)>& each) {
  bool any = false;
  // A table without records succeeds even when the unit is not open.
  for (int64_t row = 1; row <= ntot && !any; ++row)
    any = element_word(ielem, row, IE_REC1) >= 1 && element_word(ielem, row, IE_REC1) <= element_word(ielem, row, IE_REC2);
  if (!any) return true;
  if (!UISOPEN(UNIT_DOFS)) return false;
  // The length of a single record must be taken before the blocks are set up, since the unit is
  // then read and written by block number.
  const int64_t len = URECL(UNIT_DOFS);
  // About 64 KB to a block, and at least one record: a length of 100 bytes asks for 655 records.
  DirectBlocks blocks(UNIT_DOFS, std::max<int64_t>(1, (int64_t{1} << 16) / len));
  const int64_t per = blocks.per(), whole = blocks.whole();
  std::vector<unsigned char> block(static_cast<size_t>(per * len));  // the block being rewritten
  int64_t cur = 0;   // its number, 0 for none
  bool dirty = false;
  int32_t l1[MAXDOF], l2[MAXDOF];
  auto put_back = [&] {
    if (dirty) write_direct_record(UNIT_DOFS, cur, block.data(), block.size());
    dirty = false;
  };
  std::vector<std::pair<int64_t, int>> later;  // (row, record) past the whole blocks
  int64_t next = 0, lo = 0;  // the record that follows the last one, its block's first
  for (int64_t row = 1; row <= ntot; ++row) {
    const int r2 = element_word(ielem, row, IE_REC2);
    for (int r = element_word(ielem, row, IE_REC1); r >= 1 && r <= r2; ++r) {
      // Records after the last whole block cannot be reached by block number. They wait until the
      // unit is restored, so each may see them out of row order.
      if (r > whole) {
        later.emplace_back(row, r);
        continue;
      }
      // Records mostly follow one another: a block is found by division
      // only when they do not.
      if (r != next || r >= lo + per) {
        const int64_t b = (r - 1) / per + 1;
        if (b != cur) {
          // The buffer is about to be reused, so changes to the old block must go out first.
          put_back();
          if (!read_direct_record(UNIT_DOFS, b, block.data(), block.size())) return false;
          cur = b;
        }
        lo = (b - 1) * per + 1;
      }
      next = r + 1;
      unsigned char* at = block.data() + (r - lo) * len;
      int32_t m;
      std::memcpy(&m, at, 4);
      // The count comes from the file: it must fit both l1 and l2 and the record itself before any
      // item is copied.
      if (m < 0 || m > MAXDOF || len < 4 + 8 * static_cast<int64_t>(m)) return false;
      for (int i = 0; i < m; ++i) {
        std::memcpy(l1 + i, at + 4 + 4 * i, 4);
        std::memcpy(l2 + i, at + 4 + 4 * (m + i), 4);
      }
      each(row, m, l1, l2);
      for (int i = 0; i < m; ++i) {
        std::memcpy(at + 4 + 4 * i, l1 + i, 4);
        std::memcpy(at + 4 + 4 * (m + i), l2 + i, 4);
      }
      dirty = true;
    }
  }
  // The last block has no successor to push it out. It must be written before restore, while block
  // numbers still hold.
  put_back();
  blocks.restore();
  for (const auto& [row, r] : later) {
    int n = 0;
    if (!read_dof_record(r, MAXDOF, n, l1, l2)) return false;
    each(row, n, l1, l2);
    write_dof_record(r, n, l1, l2);
  }
  return true;
}

// Signs are dropped from lm, so -5 becomes 5, before the test against neq; l2 keeps its values as
// stored. A record with no equations counts as damaged.
void read_element_equations(int64_t irec, int32_t neq, ElementMatrix& e) {
  if (!read_dof_record(irec, MAXDOF, e.n, e.lm, e.l2) || e.n < 1) damaged_record(UNIT_DOFS);
  for (int a = 0; a < e.n; ++a) {
    e.lm[a] = e.lm[a] < 0 ? -e.lm[a] : e.lm[a];
    if (e.lm[a] > neq) damaged_record(UNIT_DOFS);
  }
}

// Adds up column b over the rows whose second dofmap word equals that of b. With terms 2 and 1 in
// matching rows the result is 3; terms in other rows are left out.
double lumped_mass(const ElementMatrix& m, const int32_t* dofmap, int b) {
  double s = 0.0;
  for (int a = 0; a < m.n; ++a)
    if (dofmap[2 * a + 1] == dofmap[2 * b + 1]) s += m.at(a, b);
  return s;
}

void write_stiffness_record(int64_t irec, int n, const double* k, const int32_t* dofmap, const double* v1, double s1,
           const double* v2, double s2) {
  if (n > MAXDOF) EXSTOP("STFWR");
  Rec& rec = record_buffer();
  rec.R(k, packed_size(n)).I(dofmap, 2 * static_cast<int64_t>(n));
  // Zeros are written for a missing vector, so that the items after it keep their places and the
  // length depends on n alone.
  rec.R(v1 ? v1 : zeros, n).r(s1).R(v2 ? v2 : zeros, n).r(s2);
  DIRWR(UNIT_STIFF, irec, rec);
}

// Reads as far as the caller asks: the first null pointer ends it, and pointers after that are
// ignored. The length test covers only the matrix, so short_read must vouch for the rest.
bool read_stiffness_record(int64_t irec, int n, double* k, int32_t* dofmap, double* v1, double* s1, double* v2, double* s2) {
  RecIn& in = record_inbuf();
  if (n < 0 || !dirget(UNIT_STIFF, irec, in, 8 * packed_size(n))) return false;
  in.R(k, packed_size(n));
  if (!dofmap) return true;
  in.I(dofmap, 2 * static_cast<int64_t>(n));
  if (!v1) return !in.short_read;
  in.R(v1, n);
  if (!s1) return !in.short_read;
  *s1 = in.r();
  if (!v2) return !in.short_read;
  in.R(v2, n);
  if (s2) *s2 = in.r();
  return !in.short_read;
}

void write_mass_record(int64_t irec, int n, const double* m, const int32_t* dofmap) {
  Rec& rec = record_buffer();
  rec.R(m, packed_size(n));
  // Without a map the record holds the matrix alone; the reader should then pass null as well.
  if (dofmap) rec.I(dofmap, 2 * static_cast<int64_t>(n));
  DIRWR(UNIT_MASS, irec, rec);
}

bool read_mass_record(int64_t irec, int n, double* m, int32_t* dofmap) {
  RecIn& in = record_inbuf();
  if (n < 0 || !dirget(UNIT_MASS, irec, in, 8 * packed_size(n))) return false;
  in.R(m, packed_size(n));
  if (dofmap) in.I(dofmap, 2 * static_cast<int64_t>(n));
  return !in.short_read;
}

void write_damping_record(int64_t irec, int n, const double* d) { DIRWR(UNIT_DAMP, irec, record_buffer().R(d, packed_size(n))); }

bool read_damping_record(int64_t irec, int n, double* d) {
  RecIn& in = record_inbuf();
  // The matrix is the whole record, so this length test is enough and short_read need not be
  // asked.
  if (n < 0 || !dirget(UNIT_DAMP, irec, in, 8 * packed_size(n))) return false;
  in.R(d, packed_size(n));
  return true;
}

void write_element_load(int32_t key1, int32_t key2, int ng, int lcases, const double* f, const double* g, const int32_t* grid) {
  if (ng < 1 || ng > ELDMXG) EXSTOP("ELDWR");
  Rec& rec = record_buffer();
  rec.i(key1).i(key2).i(ng);
  rec.R(f, 6 * static_cast<int64_t>(ng) * lcases).R(g, lcases).I(grid, ng);
  SEQWR(UNIT_LOADS, rec);
}

// The outputs are set only once the whole length agrees: 2 grids and 3 load cases make 12 + 8 * 39
// + 4 * 2 = 332 bytes. The grid count is known only from the record, so f and grid must have room
// for ELDMXG grids.
bool parse_element_load(RecIn& rec, int lcases, int32_t& key1, int32_t& key2, int& ng, double* f, double* g, int32_t* grid) {
  rec.reset();
  if (rec.size() < 12 || lcases < 0) return false;
  const int32_t k1 = rec.i(), k2 = rec.i(), m = rec.i();
  if (m < 1 || m > ELDMXG) return false;
  const int64_t nf = 6 * static_cast<int64_t>(m) * lcases;
  if (static_cast<int64_t>(rec.size()) != 12 + 8 * (nf + lcases) + 4 * static_cast<int64_t>(m)) return false;
  key1 = k1;
  key2 = k2;
  ng = m;
  rec.R(f, nf);
  rec.R(g, lcases);
  rec.I(grid, m);
  return true;
}

namespace {
// Adds up to 584 bytes. It must change with any item added to build_rod_recovery, or every record
// will be refused.
constexpr size_t RCV01N = 8 * (24 + 36) + 4 * 5 + 8 * 7 + 4 + 8 * 3;
}

void build_rod_recovery(Rec& rec, const RodRcv& r) {
  rec.clear();
  rec.R(r.R, 24).R(r.T6, 36).i(r.G1).i(r.G2).i(r.N1).i(r.N2).i(r.EID);
  rec.r(r.L).r(r.A).r(r.J).r(r.C).r(r.E).r(r.ALPHA).r(r.CRIT).i(r.FAILOP).r(r.ST).r(r.SC).r(r.SS);
}

bool read_rod_recovery(RodRcv& r) {
  RecIn& in = record_inbuf();
  if (!SEQRD(UNIT_RECOVER, in) || in.size() != RCV01N) return false;
  in.R(r.R, 24);
  in.R(r.T6, 36);
  // The comma operator works from left to right, so the items are taken in the order they were
  // written.
  r.G1 = in.i(), r.G2 = in.i(), r.N1 = in.i(), r.N2 = in.i(), r.EID = in.i();
  r.L = in.r(), r.A = in.r(), r.J = in.r(), r.C = in.r(), r.E = in.r(), r.ALPHA = in.r(), r.CRIT = in.r();
  r.FAILOP = in.i();
  r.ST = in.r(), r.SC = in.r(), r.SS = in.r();
  return true;
}

void build_rod_dynamic_recovery(Rec& rec, const double* r, double a) {
  rec.clear();
  rec.R(r, 24).r(a);
}

bool read_rod_dynamic_recovery(double* r, double& a) {
  RecIn& in = record_inbuf();
  if (!SEQRD(UNIT_RECOVER, in) || in.size() != 8 * 25) return false;
  in.R(r, 24);
  a = in.r();
  return true;
}

// All 144 terms are kept, not a packed triangle, and they are read back from UNIT_BUCKLE rather
// than the recovery unit.
void build_rod_buckling(Rec& rec, const double* kg) {
  rec.clear();
  rec.R(kg, 144);
}

bool read_rod_buckling(double* kg) {
  RecIn& in = record_inbuf();
  if (!SEQRD(UNIT_BUCKLE, in) || in.size() != 8 * 144) return false;
  in.R(kg, 144);
  return true;
}

void build_spring_recovery(Rec& rec, const SprRcv& r) {
  rec.clear();
  rec.R(r.P, packed_size(r.N)).i(r.EID).i(r.C1).r(r.K);
}

// N is not stored but found from the length: 184 bytes mean 6 and 640 mean 12. Any other N given
// to the builder could not be read back.
bool read_spring_recovery(SprRcv& r) {
  RecIn& in = record_inbuf();
  if (!SEQRD(UNIT_RECOVER, in)) return false;
  int n = 0;
  for (int m : {6, 12})
    if (in.size() == static_cast<size_t>(8 * packed_size(m) + 16)) n = m;
  if (n == 0) return false;
  r.N = n;
  in.R(r.P, packed_size(n));
  r.EID = in.i(), r.C1 = in.i();
  r.K = in.r();
  return true;
}

void build_damper_dynamic_recovery(Rec& rec, int n, const double* p, int32_t c1) {
  rec.clear();
  rec.R(p, static_cast<int64_t>(n) * n).i(c1);
}

// The matrix is stored in full here, so the two lengths are 292 bytes for 6 and 1156 for 12.
bool read_damper_dynamic_recovery(int& n, double* p, int32_t& c1) {
  RecIn& in = record_inbuf();
  if (!SEQRD(UNIT_RECOVER, in)) return false;
  n = 0;
  for (int m : {6, 12})
    if (in.size() == static_cast<size_t>(8 * m * m + 4)) n = m;
  if (n == 0) return false;
  in.R(p, static_cast<int64_t>(n) * n);
  c1 = in.i();
  return true;
}

void build_visc_dynamic_recovery(Rec& rec, const double* r) {
  rec.clear();
  rec.R(r, 24);
}

bool read_visc_dynamic_recovery(double* r) {
  RecIn& in = record_inbuf();
  if (!SEQRD(UNIT_RECOVER, in) || in.size() != 8 * 24) return false;
  in.R(r, 24);
  return true;
}

void RCV04B(Rec& rec, const SolRcv& r) {
  rec.clear();
  const int n = 3 * r.NCV;
  rec.R(r.B, 15 * 6 * n).R(r.D, 36).R(r.ALPHA, 6).I(r.G, 8).R(r.TSO, 36).R(r.TSG, 36);
  rec.i(r.EID).i(r.ISO).i(r.NCV).r(r.VOL).r(r.CRIT).r(r.SALL);
}

bool RCV04R(SolRcv& r) {
  RecIn& in = record_inbuf();
  if (!SEQRD(UNIT_RECOVER, in)) return false;
  // The node count follows from the length: 90 N + 117 reals and 11 integers.
  constexpr size_t fixed = 8 * (36 + 6 + 36 + 36 + 3) + 4 * (8 + 3);
  // The size is unsigned, so it must be compared with fixed before the subtraction, which would
  // otherwise wrap. Each node adds 2160 bytes: 9620 bytes give 4 nodes.
  if (in.size() < fixed || (in.size() - fixed) % (8 * 90 * 3) != 0) return false;
  const int64_t ncv = (in.size() - fixed) / (8 * 90 * 3);
  if (ncv != 4 && ncv != 6 && ncv != 8) return false;
  const int n = static_cast<int>(3 * ncv);
  in.R(r.B, 15 * 6 * n);
  in.R(r.D, 36);
  in.R(r.ALPHA, 6);
  in.I(r.G, 8);
  in.R(r.TSO, 36);
  in.R(r.TSG, 36);
  r.EID = in.i(), r.ISO = in.i(), r.NCV = in.i();
  r.VOL = in.r(), r.CRIT = in.r(), r.SALL = in.r();
  // The stored count must agree with the one from the length. By now r is already filled, so a
  // false return leaves it changed.
  return r.NCV == ncv;
}

void RCD04B(Rec& rec, int n, const double* b1, const double* tso) {
  rec.clear();
  rec.R(b1, 6 * n).R(tso, 36);
}

bool RCD04R(int& n, double* b1, double* tso) {
  RecIn& in = record_inbuf();
  if (!SEQRD(UNIT_RECOVER, in) || in.size() % 8 != 0) return false;
  // Signed, so that a record shorter than the 36 fixed reals goes negative and is refused. A
  // record of 108 reals leaves 72, hence n = 12.
  const int64_t v = static_cast<int64_t>(in.size() / 8) - 36;
  if (v != 72 && v != 108 && v != 144) return false;
  n = static_cast<int>(v / 6);
  in.R(b1, v);
  in.R(tso, 36);
  return true;
}

void RCV05B(Rec& rec, const ShrRcv& r) {
  rec.clear();
  rec.R(r.SM, 12).R(r.T6, 36).i(r.EID).r(r.T).r(r.SS).r(r.CRIT).r(r.VOL).R(r.AREA, 4).R(r.Q, 16).R(r.ROD, 24);
}

// 96 reals and one integer make 772 bytes.
bool RCV05R(ShrRcv& r) {
  RecIn& in = record_inbuf();
  if (!SEQRD(UNIT_RECOVER, in) || in.size() != 8 * 96 + 4) return false;
  in.R(r.SM, 12);
  in.R(r.T6, 36);
  r.EID = in.i();
  r.T = in.r(), r.SS = in.r(), r.CRIT = in.r(), r.VOL = in.r();
  in.R(r.AREA, 4);
  in.R(r.Q, 16);
  in.R(r.ROD, 24);
  return true;
}

void RCD05B(Rec& rec, const double* sm, double t, const double* q) {
  rec.clear();
  rec.R(sm, 12).r(t).R(q, 16);
}

bool RCD05R(double* sm, double& t, double* q) {
  RecIn& in = record_inbuf();
  if (!SEQRD(UNIT_RECOVER, in) || in.size() != 8 * 29) return false;
  in.R(sm, 12);
  t = in.r();
  in.R(q, 16);
  return true;
}

void RCV03B(Rec& rec, const MembRcv& r) {
  const int n = 3 * r.NN;
  rec.clear();
  rec.R(r.BGRID, 27 * n).R(r.S6A, 36).R(r.S6B, 36).R(r.D6, 36).R(r.ROT, 8).I(r.GLAB, 9).R(r.ALPHA6, 6);
  rec.i(r.NN).i(r.EID).i(r.MATIDX).i(r.LAMIDX).i(r.MATKIND).r(r.T).r(r.VOL);
}

bool RCV03R(MembRcv& r) {
  RecIn& in = record_inbuf();
  if (!SEQRD(UNIT_RECOVER, in)) return false;
  // N follows from the length: 27 N reals ahead of a fixed tail.
  const int64_t fixed = 8 * (36 * 3 + 8 + 6 + 2) + 4 * (9 + 5), var = in.size() - fixed;
  // A record shorter than the tail gives a negative var. NN = 4 means n = 12, so 2592 bytes stand
  // ahead of the 1048 of the tail.
  if (var <= 0 || var % (8 * 27) != 0) return false;
  const int64_t n = var / (8 * 27);
  // n is three times the node count, which must lie between 3 and 8.
  if (n % 3 != 0 || n < 9 || n > 24) return false;
  in.R(r.BGRID, 27 * n);
  in.R(r.S6A, 36);
  in.R(r.S6B, 36);
  in.R(r.D6, 36);
  in.R(r.ROT, 8);
  in.I(r.GLAB, 9);
  in.R(r.ALPHA6, 6);
  r.NN = in.i(), r.EID = in.i(), r.MATIDX = in.i(), r.LAMIDX = in.i(), r.MATKIND = in.i();
  r.T = in.r(), r.VOL = in.r();
  return r.NN == n / 3;
}

void RCD03B(Rec& rec, int n, const double* b, const double* dm, double t) {
  rec.clear();
  rec.R(b, 3 * n).R(dm, 9).r(t);
}

bool RCD03R(int& n, double* b, double* dm, double& t) {
  RecIn& in = record_inbuf();
  if (!SEQRD(UNIT_RECOVER, in)) return false;
  const int64_t var = in.size() - 8 * 10;
  // Ten reals are fixed and each unit of n adds three: 296 bytes give n = 9, the smallest
  // accepted.
  if (var <= 0 || var % 24 != 0 || var / 24 < 9 || var / 24 > 24 || (var / 24) % 3 != 0) return false;
  n = static_cast<int>(var / 24);
  in.R(b, 3 * n);
  in.R(dm, 9);
  t = in.r();
  return true;
}

void RCV14B(Rec& rec, int lcases, const StripRcv& r) {
  rec.clear();
  rec.R(r.F, 6 * static_cast<int64_t>(lcases)).R(r.E, 36).i(r.EID).R(r.C, 8);
}

// The number of load cases is not in the record, so lcase must equal the count given to RCV14B:
// for 2 the length is 452 bytes. The leading values go to f, and r.F is not set.
bool RCV14R(int lcase, double* f, StripRcv& r) {
  RecIn& in = record_inbuf();
  const int64_t nf = 6 * static_cast<int64_t>(lcase);
  if (lcase < 0 || !SEQRD(UNIT_RECOVER, in) || static_cast<int64_t>(in.size()) != 8 * (nf + 36 + 8) + 4) return false;
  in.R(f, nf);
  in.R(r.E, 36);
  r.EID = in.i();
  in.R(r.C, 8);
  return true;
}

void RCD14B(Rec& rec, const double* b35, const double* c10, int32_t nsc) {
  rec.clear();
  rec.R(b35, 12).R(c10, 10).i(nsc);
}

bool RCD14R(double* b35, double* c10, int32_t& nsc) {
  RecIn& in = record_inbuf();
  // 22 reals and one integer, 180 bytes.
  if (!SEQRD(UNIT_RECOVER, in) || in.size() != 8 * 22 + 4) return false;
  in.R(b35, 12);
  in.R(c10, 10);
  nsc = in.i();
  return true;
}

}  // namespace zek
