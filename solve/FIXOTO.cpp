/*
 * Walks the grids in numbering order and, separately for translations and rotations, gathers a 3 x
 * 3 matrix from the stiffness blocks, finds its eigenvalues and adds stiffness along the
 * directions that are too soft. Blocks pass through Window, which keeps two of them in the
 * caller's buffer and writes a changed one back only on eviction or at the final flush. Each
 * matrix that is altered also leaves one FIXREC, holding the same terms that were added to the
 * blocks. The block plan, grid order and equation numbers are loaded before the loop because they
 * index everything in it.
 */
#include "solve/FIXOTO.h"

#include <algorithm>
#include <string>

#include "common/CONTROL.h"
#include "common/EDIT.h"
#include "common/EIGRS.h"
#include "common/LISTING.h"
#include "common/MATMUL.h"
#include "common/MODEL.h"
#include "common/OPNFIL.h"
#include "common/PTIME.h"
#include "common/STOP.h"
#include "common/UNITS.h"
#include "solve/BLKSTO.h"
#include "solve/NODRES.h"

namespace zek {

void write_fixed_direction(int unit, const FIXREC& f) {
  Rec r;
  r.i(f.kind).i(f.grid).I(f.eq, 3).R(f.kadd, 9);
  SEQWR(unit, r);
}

bool read_fixed_direction(int unit, FIXREC& f) {
  RecIn r;
  if (!SEQRD(unit, r)) return false;
  // Five 4-byte integers and nine 8-byte reals make 20 + 72 = 92 bytes; the fields must be taken
  // in the order in which they were written.
  if (r.size() < 92) damaged_record(unit);
  f.kind = r.i();
  f.grid = r.i();
  r.I(f.eq, 3);
  r.R(f.kadd, 9);
  return true;
}

namespace {

// The grid numbering order, the record of ZEK028.BIN.
void rdorder(int32_t* order, int64_t n) {
  UOPENX(UNIT_EDGES, scratch_name(UNIT_EDGES), UKind::SEQ, UStat::OLD);
  RecIn rec;
  next_record(UNIT_EDGES, rec, 4 * n);
  rec.I(order, n);
  UCLOSE(UNIT_EDGES);
}

// Two block slots, the most recently used one kept.
struct Window {
  const BlkPlan& p;
  BlkIO io;
  double* buf;
  int32_t blk[2] = {0, 0};
  bool dirty[2] = {false, false};
  int mru = 0;

  double* slot(int s) const { return buf + s * p.lblock; }
  bool holds(int s, int32_t e) const { return blk[s] > 0 && e >= p.first(blk[s]) && e <= p.last(blk[s]); }
  // Overwrites the slot and forgets its dirty mark, so a changed slot has to be flushed first.
  void load(int s, int32_t kb) {
    blk[s] = kb;
    dirty[s] = false;
    io.rd(io.ctx, kb, slot(s), p.lblock);
  }
  void flush(int s) {
    if (blk[s] > 0 && dirty[s]) io.wr(io.ctx, blk[s], slot(s), p.lblock);
    dirty[s] = false;
  }
  // The slot holding column e, read in when needed; -1 when no block does.
  int bring(int32_t e) {
    if (holds(mru, e)) return mru;
    // The slot not used last is the one given up, so the column brought in just before stays in
    // memory.
    const int o = 1 - mru;
    if (!holds(o, e)) {
      if (e < 1 || e > p.neq) return -1;
      flush(o);
      load(o, p.blockof(e));
    }
    mru = o;
    return o;
  }
  // Term (r, q), r <= q, in slot s; nullptr outside the profile.
  double* term(int s, int32_t r, int32_t q) const {
    // Column q stores h(q) terms above its diagonal: with q = 7 and h = 2 the first stored row is
    // 5, and row 6 lies one place after topidx.
    const int32_t top = q - p.h(q);
    if (r < top) return nullptr;
    return slot(s) + p.topidx(q, blk[s]) + (r - top);
  }
};

// Packed upper triangle by columns, 0-based components.
inline int pk(int a, int b) { return a <= b ? a + b * (b + 1) / 2 : b + a * (a + 1) / 2; }


void heading(bool cont) {
  if (cont)
    listing_title(12, "FIXOTO - Stiffness eigenvalues and orientations (continue)");
  else
    listing_title(17, "FIXOTO - Stiffness eigenvalues and orientations");
  LSTLIN(cat(fX(7), "Node", fX(2), "Type", fX(2), "Eigv", fX(6), "Stiff", fX(5), "Fixoto", fX(7), "Cos1", fX(7), "Cos2",
             fX(7), "Cos3"));
  LSTLIN("");
}

}  // namespace

void FIXOTO(int32_t* MAXA, double* BUF, int32_t* ORDER, int32_t* GID, int32_t* ID, int64_t LBLOCK) {
  PTIME(28, 1);
  CONLIN(MOD.IPROG == 1 ? "" : " FIXOTO");
  const int32_t neq = MOD.NEQ, numnp = MOD.NUMNP, nblk = MOD.NBLK;
  // Equations from the interface on are never fixed; outside SOL 4 none is.
  const int32_t ieqint = MOD.IEQINT >= 1 && MOD.IEQINT <= neq ? MOD.IEQINT : neq + 1;
  const int opt = CTL.FIXOTO;
  const double eps = CTL.EPZERO;
  const bool echo = REQ.ECHO[5] != 0;

  load_grid_record({GID, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr});
  BlkPlan p;
  read_block_plan("FIXOTO", MAXA, neq, nblk, LBLOCK, p);
  rdorder(ORDER, numnp);
  load_equation_numbers(ID);
  // Both arrays are checked before the loop, which uses their values as indexes without further
  // tests.
  for (int32_t q = 0; q < numnp; ++q)
    if (ORDER[q] < 1 || ORDER[q] > numnp) EXSTOP("FIXOTO");
  for (int64_t q = 0; q < 6 * static_cast<int64_t>(numnp); ++q)
    if (ID[q] > neq) EXSTOP("FIXOTO");

  Window w{p, disk_block_io(), BUF};
  w.load(0, 1);
  if (nblk > 1) w.load(1, 2);
  w.mru = 0;
  MOD.NFIXOT = 0;
  UOPENX(UNIT_FIXDIR, scratch_name(UNIT_FIXDIR), UKind::SEQ, UStat::REPLACE);

  int64_t ndir = 0, ngrid = 0;
  int32_t lastg = 0;
  static const char* const KTX[2] = {"Tra", "Rot"};
  static const char* const ELB[3] = {"min", "med", "max"};
  for (int32_t pos = 1; pos <= numnp; ++pos) {
    const int32_t g = ORDER[pos - 1];
    if (MOD.IPROG == 1) progress_line('+', "FIXOTO", pos, numnp);
    for (int kind = 1; kind <= 2; ++kind) {
      if (opt != kind && opt != 3) continue;
      FIXREC fr;
      fr.kind = kind;
      fr.grid = g;
      int nact = 0;
      for (int c = 0; c < 3; ++c) {
        // Six numbers per grid, rotations after translations: grid 2, kind 2, c = 0 reads ID[9].
        const int32_t e = ID[6 * static_cast<int64_t>(g - 1) + 3 * (kind - 1) + c];
        fr.eq[c] = e > 0 && e < ieqint ? e : 0;
        if (fr.eq[c] > 0) ++nact;
      }
      if (nact == 0) continue;
      const int32_t* eq = fr.eq;

      double kg[6] = {}, dmax = 0.0;
      for (int c2 = 0; c2 < 3; ++c2) {
        if (eq[c2] == 0) continue;
        const int s = w.bring(eq[c2]);
        if (s < 0) EXSTOP("FIXOTO 1");
        for (int c1 = 0; c1 < 3; ++c1) {
          // A pair is taken once, in the column of its larger equation, so a grid's equations need
          // not ascend with its components.
          if (eq[c1] == 0 || eq[c1] > eq[c2]) continue;
          const double* a = w.term(s, eq[c1], eq[c2]);
          const double v = a ? *a : 0.0;
          kg[pk(c1, c2)] = v;
          if (c1 == c2) dmax = std::max(dmax, v);
        }
      }
      // A zero left on the inactive diagonal would look like a singular direction. With active
      // diagonals 5 and 3 it becomes 5, and the smallest eigenvalue is the true 3.
      if (nact == 2)
        for (int c = 0; c < 3; ++c)
          if (eq[c] == 0) kg[pk(c, c)] = dmax;

      double d[3], z[9], wk[9];
      int ier = 0;
      EIGRS(kg, 3, 2, d, z, 3, wk, ier);
      if (ier != 0) {
        CONLIN(cat(" WARNING : Eigvalues determination error IER =", fI(ier, 4)));
        CONLIN("");
      }
      TRANSQ(z, 3, 3);  // rows are the eigenvectors

      bool flag[3] = {false, false, false};
      double S = 1.0;
      // Without any stiffness there is no scale for a threshold, so S stays 1.0 and only active
      // components are flagged. A single stiff component matches no branch, and its two inactive
      // zeros are ignored.
      if (d[2] == 0.0) {
        for (int c = 0; c < 3; ++c) flag[c] = eq[c] > 0;
      } else if (nact == 2) {
        S = eps * d[2];
        flag[0] = d[0] < S;
      } else if (nact == 3) {
        // The middle eigenvalue is judged against the largest; if it is soft too, both soft
        // directions get eps * d[2]. Otherwise the smallest is judged against the middle one: for
        // 1e-9, 1, 2 and eps 1e-7, S becomes 1e-7 and only the first is flagged.
        S = eps * d[2];
        flag[1] = d[1] < S;
        if (!flag[1]) S = eps * d[1];
        flag[0] = d[0] < S;
      }
      if (!flag[0] && !flag[1] && !flag[2]) continue;

      double df[9] = {}, w3[3];
      for (int c = 0; c < 3; ++c) df[4 * c] = flag[c] ? S : 0.0;
      // Forms z' df z, turning the diagonal stiffness from eigenvector axes back to the grid's
      // components, which can give off-diagonal terms.
      TRMAT2(df, z, fr.kadd, w3, 3, 3, 3);

      for (int c2 = 0; c2 < 3; ++c2) {
        if (eq[c2] == 0) continue;
        // Fetched again because reading the later columns may have evicted this block.
        const int s = w.bring(eq[c2]);
        if (s < 0) EXSTOP("FIXOTO 2");
        for (int c1 = 0; c1 < 3; ++c1) {
          if (eq[c1] == 0 || eq[c1] > eq[c2]) continue;
          // Off the profile the grid's components are uncoupled and the
          // term is zero up to rounding.
          double* a = w.term(s, eq[c1], eq[c2]);
          if (!a) continue;
          *a += fr.kadd[3 * c2 + c1];
          w.dirty[s] = true;
        }
      }

      ++MOD.NFIXOT;
      for (int c = 0; c < 3; ++c) ndir += flag[c] ? 1 : 0;
      // Both kinds of a grid are handled in succession, so comparing with the last grid counts it
      // once even when it yields two records.
      if (g != lastg) ++ngrid;
      lastg = g;
      if (echo) {
        if (MOD.NFIXOT == 1) {
          int line = 0;
          PAGEHD(0, line);
          heading(false);
        }
        int rows = 0;
        for (int c = 0; c < 3; ++c) {
          // S is negative when the largest eigenvalue is; such directions are recorded but not
          // listed.
          if (df[4 * c] <= 0.0) continue;
          int line = 0;
          PAGEHD(1, line);
          if (line == 0) heading(true);
          // The label is repeated when a page break falls inside a grid's rows.
          const std::string node = rows == 0 || line == 0 ? cat(fX(3), fI(GID[g - 1], 8)) : fX(11);
          std::string row = cat(node, fX(3), KTX[kind - 1], fX(3), ELB[rows], fPE(d[c], 11, 2), fPE(df[4 * c], 11, 2));
          for (int m = 0; m < 3; ++m) row += fPE(z[3 * m + c], 11, 2);
          LSTLIN(row);
          ++rows;
        }
      }
      write_fixed_direction(UNIT_FIXDIR, fr);
    }
  }
  // Slots become dirty only where stiffness was added, and the blocks still in memory at the end
  // have not been written yet.
  if (MOD.NFIXOT > 0) {
    w.flush(0);
    w.flush(1);
  }
  UCLOSE(UNIT_FIXDIR);
  // A model held only by the added stiffness must not pass for a clean run.
  if (MOD.NFIXOT > 0) {
    BOTHLN("");
    BOTHLN(cat(" WARNING : FIXOTO fixed", fI(ndir, 8), " singular stiffness directions at", fI(ngrid, 8),
               " grid points;"));
    BOTHLN("           there the model is held only by the added stiffness.");
  }
  PTIME(28, 2);
}

}  // namespace zek
