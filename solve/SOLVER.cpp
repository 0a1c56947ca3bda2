#include "solve/SOLVER.h"

#include <algorithm>
#include <climits>
#include <vector>

#include "common/EDIT.h"
#include "common/FINITE.h"
#include "common/LCFILE.h"
#include "common/LISTING.h"
#include "common/OPNFIL.h"
#include "common/PTIME.h"
#include "common/STOP.h"
#include "common/UNITS.h"
#include "common/THREADS.h"
#include "solve/SKYKER.h"

namespace zek {

namespace {

// Columns per chunk of the back substitution.
constexpr int32_t KB = 64;

// Pad a packed range down to the lowest top row when the tops lie close
// together; otherwise start at the highest and take the rest one by one.
int32_t split_row(int32_t lo, int32_t hi, int32_t end) {
  return 4 * static_cast<int64_t>(hi - lo) <= static_cast<int64_t>(end - lo) ? lo : hi;
}

// The columns of a tile or chunk that lies in two or more blocks are
// copied aside as their blocks pass through the buffer.
struct Gather {
  std::vector<double> G;
  int64_t off = 0;
  bool copy = false;

  void start(const BlkPlan& p, int32_t j0, int32_t j1) {
    copy = p.blockof(j0) != p.blockof(j1);
    off = 0;
    if (!copy) return;
    int64_t tot = 0;
    for (int32_t j = j0; j <= j1; ++j) tot += p.h(j);
    G.resize(static_cast<size_t>(tot) + 1);
  }
  // Column j of block k, in the buffer, from its top row.
  const double* take(const BlkPlan& p, const double* buf, int32_t j, int32_t k) {
    const double* c = buf + p.topidx(j, k);
    if (!copy) return c;
    const int32_t hj = p.h(j);
    std::copy(c, c + hj, G.data() + off);
    c = G.data() + off;
    off += hj;
    return c;
  }
};

// Block k of the factor: in place where the store holds it in memory, else
// read into buf (none: not read).
const double* block_at(const BlkPlan& p, const BlkIO& io, int32_t file1, int32_t k, double* buf) {
  if (const double* m = io.in_memory(file1 + k - 1, p.lblock)) return m;
  if (buf) io.rd(io.ctx, file1 + k - 1, buf, p.lblock);
  return buf;
}

// Every block of the factor in the store's memory: the sweeps read it
// where it is, and any number of them may run at once.
bool all_in_memory(const BlkPlan& p, const BlkIO& io, int32_t file1) {
  for (int32_t k = 1; k <= p.nblk; ++k)
    if (!io.in_memory(file1 + k - 1, p.lblock)) return false;
  return true;
}

int32_t first_nonzero(const double* c, int32_t m, int32_t end) {
  int32_t r = m;
  while (r < end && c[r - m] == 0.0) ++r;
  return r;
}

}  // namespace

namespace {

void forward(const BlkPlan& p, const BlkIO& io, int32_t file1, int32_t ieqint, double* P, int64_t ldp, int32_t lc,
             double* buf) {
  std::vector<double> A;
  Gather ga;
  const double* col[8];
  int32_t m[8], lt[8], rend[8];
  int32_t cur = 0;  // block at blk; blocks are read once each, in order
  const double* blk = buf;
  auto need = [&](int32_t k) {
    while (cur < k) blk = block_at(p, io, file1, ++cur, buf);
  };
  // Tiles of eight rows at fixed positions; a tile whose columns lie in two
  // blocks is copied aside as its blocks go by.
  for (int32_t j0 = 1; j0 <= p.neq; j0 += 8) {
    const int32_t mr = std::min(8, p.neq - j0 + 1);
    ga.start(p, j0, j0 + mr - 1);
    for (int32_t ii = 0; ii < mr; ++ii) {
      const int32_t j = j0 + ii, k = p.blockof(j);
      need(k);
      col[ii] = ga.take(p, blk, j, k);
      m[ii] = j - p.h(j);
    }
    const int32_t gend = std::min(j0, ieqint);
    int32_t lo = INT_MAX, hi = INT_MIN;
    for (int32_t ii = 0; ii < mr; ++ii) {
      rend[ii] = std::min(j0 + ii, ieqint);
      lt[ii] = first_nonzero(col[ii], m[ii], std::max(rend[ii], m[ii]));
      if (lt[ii] < gend) {
        lo = std::min(lo, lt[ii]);
        hi = std::max(hi, lt[ii]);
      }
    }
    if (lo < gend) {
      const int32_t rs = split_row(lo, hi, gend);
      A.resize(static_cast<size_t>(gend - rs) * 8);
      // Lane by lane down to the row from which all eight lanes hold a
      // term, then a whole row of A at a time.
      int32_t from[8], all = rs;
      for (int32_t ii = 0; ii < 8; ++ii) {
        from[ii] = ii < mr ? std::max(lt[ii], rs) : gend;
        all = std::max(all, from[ii]);
      }
      all = std::min(all, gend);
      for (int32_t ii = 0; ii < 8; ++ii) {
        double* y = A.data() + ii;
        for (int32_t r = rs; r < std::min(from[ii], all); ++r, y += 8) *y = 0.0;
        for (int32_t r = from[ii]; r < all; ++r, y += 8) *y = col[ii][r - m[ii]];
      }
      if (all < gend) {
        double* y = A.data() + static_cast<int64_t>(all - rs) * 8;
        for (int32_t r = all; r < gend; ++r, y += 8)
          for (int32_t ii = 0; ii < 8; ++ii) y[ii] = col[ii][r - m[ii]];
      }
      for (int32_t c0 = 0; c0 < lc; c0 += 6)
        GEMCM(gend - rs, A.data(), P + (rs - 1) + c0 * ldp, ldp, P + (j0 - 1) + c0 * ldp, ldp, mr,
              std::min(6, lc - c0));
      if (rs > lo) {
        for (int32_t ii = 0; ii < mr; ++ii) {
          if (lt[ii] >= rs) continue;
          const int32_t n = std::min(rs, gend) - lt[ii];
          for (int32_t c = 0; c < lc; ++c) {
            double* pc = P + c * ldp;
            pc[j0 + ii - 1] -= DOTK(col[ii] + (lt[ii] - m[ii]), pc + (lt[ii] - 1), n);
          }
        }
      }
    }
    for (int32_t ii = 1; ii < mr; ++ii) {
      const int32_t j = j0 + ii;
      const int32_t r0 = std::max(lt[ii], j0);
      if (r0 >= rend[ii]) continue;
      for (int32_t c = 0; c < lc; ++c) {
        double* pc = P + c * ldp;
        double s = 0.0;
        for (int32_t r = r0; r < rend[ii]; ++r) s += col[ii][r - m[ii]] * pc[r - 1];
        pc[j - 1] -= s;
      }
    }
  }
  need(p.nblk);
}

void backward(const BlkPlan& p, const BlkIO& io, int32_t file1, double* P, int64_t ldp, int32_t lc, double* buf) {
  std::vector<double> A;
  Gather ga;
  const double* col[KB];
  int32_t m[KB], lt[KB];
  int32_t cur = p.nblk;  // the last block is at blk; earlier ones are read once each, backwards
  const double* blk = block_at(p, io, file1, cur, nullptr);
  if (!blk) blk = buf;
  // A block left behind is done with: its columns in a chunk that reaches
  // into the next one down are copied aside before the move.
  auto need = [&](int32_t k) {
    while (cur > k) {
      if (io.done) io.done(io.ctx, file1 + cur - 1);
      blk = block_at(p, io, file1, --cur, buf);
    }
  };
  // Chunks of KB columns at fixed positions, from the last one up.
  for (int32_t c = (p.neq - 1) / KB; c >= 0; --c) {
    const int32_t j0 = std::max(2, KB * c + 1), j1 = std::min(p.neq, KB * (c + 1));
    if (j0 > j1) continue;
    const int32_t nk = j1 - j0 + 1;
    ga.start(p, j0, j1);
    int32_t lo = INT_MAX, hi = INT_MIN;
    for (int32_t kk = nk - 1; kk >= 0; --kk) {
      const int32_t j = j0 + kk, k = p.blockof(j);
      need(k);
      col[kk] = ga.take(p, blk, j, k);
      m[kk] = j - p.h(j);
      lt[kk] = first_nonzero(col[kk], m[kk], j);
      if (lt[kk] < j0) {
        lo = std::min(lo, lt[kk]);
        hi = std::max(hi, lt[kk]);
      }
    }
    // Within the chunk, column by column from the highest.
    for (int32_t kk = nk - 1; kk >= 0; --kk) {
      const int32_t j = j0 + kk;
      const int32_t r0 = std::max(lt[kk], j0);
      if (r0 >= j) continue;
      for (int32_t q = 0; q < lc; ++q) {
        double* pc = P + q * ldp;
        const double x = pc[j - 1];
        if (x != 0.0) AXPYK(pc + (r0 - 1), col[kk] + (r0 - m[kk]), -x, j - r0);
      }
    }
    if (lo >= j0) continue;
    // The rows above the chunk: one packed product per tile of eight rows.
    const int32_t rs = split_row(lo, hi, j0);
    const int32_t nt = (j0 - rs + 7) / 8;
    A.resize(static_cast<size_t>(nt) * 8 * nk);
    for (int32_t kk = 0; kk < nk; ++kk) {
      const int32_t from = std::max(lt[kk], rs);
      for (int32_t t = 0; t < nt; ++t) {
        double* y = A.data() + (static_cast<size_t>(t) * nk + kk) * 8;
        const int32_t r0 = rs + 8 * t;
        if (r0 >= from && r0 + 8 <= j0) {
          std::copy(col[kk] + (r0 - m[kk]), col[kk] + (r0 - m[kk]) + 8, y);
          continue;
        }
        for (int32_t ii = 0; ii < 8; ++ii) {
          const int32_t r = r0 + ii;
          y[ii] = (r >= from && r < j0) ? col[kk][r - m[kk]] : 0.0;
        }
      }
    }
    for (int32_t t = 0; t < nt; ++t) {
      const int32_t r0 = rs + 8 * t;
      const int32_t mr = std::min(8, j0 - r0);
      for (int32_t c0 = 0; c0 < lc; c0 += 6)
        GEMCM(nk, A.data() + static_cast<size_t>(t) * nk * 8, P + (j0 - 1) + c0 * ldp, ldp, P + (r0 - 1) + c0 * ldp,
              ldp, mr, std::min(6, lc - c0));
    }
    if (rs > lo) {
      for (int32_t kk = 0; kk < nk; ++kk) {
        if (lt[kk] >= rs) continue;
        const int32_t j = j0 + kk;
        for (int32_t q = 0; q < lc; ++q) {
          double* pc = P + q * ldp;
          const double x = pc[j - 1];
          if (x != 0.0) AXPYK(pc + (lt[kk] - 1), col[kk] + (lt[kk] - m[kk]), -x, rs - lt[kk]);
        }
      }
    }
  }
  if (io.done) io.done(io.ctx, file1 + cur - 1);
}

// Load cases in runs of whole groups of six, one run per thread: each case
// sees the same operations in the same order as in one sweep over all.
// Only a factor that is read where it lies (one block read once
// beforehand, or every block in memory) is shared this way.
template <class Sweep>
bool by_case_runs(const BlkPlan& p, bool shared, int32_t lc, double* P, int64_t ldp, Sweep sweep) {
  const int nt = threads();
  if (!shared || lc <= 6 || nt <= 1) return false;
  const int32_t groups = (lc + 5) / 6;
  const int32_t per = 6 * ((groups + nt - 1) / nt);
  parallel_for((lc + per - 1) / per, [&](int64_t t) {
    const int32_t c0 = static_cast<int32_t>(t) * per;
    sweep(P + c0 * ldp, std::min(per, lc - c0));
  });
  return true;
}

void no_read(void*, int32_t, double*, int64_t) {}

}  // namespace

void forward_substitution(const BlkPlan& p, const BlkIO& io, int32_t file1, int32_t ieqint, double* P, int64_t ldp, int32_t lc,
            double* buf) {
  const bool mem = all_in_memory(p, io, file1);
  BlkIO loaded = io;
  if (p.nblk == 1 && !mem) {
    io.rd(io.ctx, file1, buf, p.lblock);
    loaded.rd = no_read;
  }
  if (by_case_runs(p, p.nblk == 1 || mem, lc, P, ldp,
                   [&](double* Pc, int32_t n) { forward(p, loaded, file1, ieqint, Pc, ldp, n, buf); }))
    return;
  forward(p, loaded, file1, ieqint, P, ldp, lc, buf);
}

void backward_substitution(const BlkPlan& p, const BlkIO& io, int32_t file1, double* P, int64_t ldp, int32_t lc, double* buf) {
  const bool shared = p.nblk == 1 || all_in_memory(p, io, file1);
  BlkIO kept = io;  // sweeps side by side share every block to the end
  kept.done = nullptr;
  if (by_case_runs(p, shared, lc, P, ldp, [&](double* Pc, int32_t n) { backward(p, kept, file1, Pc, ldp, n, buf); }))
    return;
  backward(p, io, file1, P, ldp, lc, buf);
}

void SOLVER(int32_t* MAXA, int32_t* LCID, double* P, double* D, double* BUF, int32_t NEQ, int32_t IEQINT,
            int32_t NBLK, int64_t LBLOCK, int32_t LCASES, int IFILE, int IPRINT) {
  PTIME(30, 1);
  CONLIN(" SOLVER");
  BlkPlan p;
  read_block_plan("SOLVER", MAXA, NEQ, NBLK, LBLOCK, p);
  if (LCASES < 0) EXSTOP("SOLVER");
  if (IFILE == 1) {
    if (!UISOPEN(UNIT_LOADS)) UOPENX(UNIT_LOADS, scratch_name(UNIT_LOADS), UKind::SEQ, UStat::OLD);
    if (!read_load_case_file(UNIT_LOADS, LCID, P, NEQ, NEQ, LCASES)) EXSTOP("SOLVER");
  }
  BlkIO io = disk_block_io();
  if (drop_factor_after_solution()) io.done = [](void*, int32_t f) { drop_block_soon(f); };
  io.rd(io.ctx, 2 * NBLK + 1, D, NEQ);
  forward_substitution(p, io, 1, IEQINT, P, NEQ, LCASES, BUF);
  if (IEQINT > NEQ) {
    for (int32_t c = 0; c < LCASES; ++c) {
      double* pc = P + static_cast<int64_t>(c) * NEQ;
      double e = 0.0;
      for (int32_t j = 0; j < NEQ; ++j) {
        if (D[j] == 0.0) continue;
        pc[j] /= D[j];
        e += pc[j] * pc[j] * D[j];
      }
      check_finite(&e, 1, [&](int64_t) { return cat("the strain energy of load case", fI(LCID[c], 8)); });
      if (IPRINT > 0) {
        if (c == 0) {
          for (int n = 0; n < 3; ++n) LSTLIN("");
          LSTLIN(cat(fX(14), "SYSTEM STRAIN ENERGY"));
          LSTLIN("");
          LSTLIN(cat(fX(14), "Load", fX(10), "Strain"));
          LSTLIN(cat(fX(14), "case", fX(10), "energy"));
          LSTLIN("");
        }
        LSTLIN(cat(fX(10), fI(LCID[c], 8), fX(6), fPE(0.5 * e, 10, 3)));
      }
    }
    backward_substitution(p, io, 1, P, NEQ, LCASES, BUF);
  }
  check_finite(P, static_cast<int64_t>(NEQ) * std::max(LCASES, 0), [&](int64_t k) {
    return cat("the displacements of load case", fI(LCID[k / NEQ], 8), ", ", equation_place(static_cast<int32_t>(k % NEQ + 1)));
  });
  if (IFILE == 1) write_load_case_file(UNIT_LOADS, LCID, P, NEQ, NEQ, LCASES);
  PTIME(30, 2);
}

}  // namespace zek
