#include "solve/BLKSTO.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <system_error>
#include <thread>

#include "common/BIGWORDS.h"
#include "common/DISKIO.h"
#include "common/MEMBUDGET.h"
#include "common/OPNFIL.h"
#include "common/STOP.h"
#include "common/UNITS.h"

namespace zek {

int32_t BlkPlan::blockof(int32_t j) const {
  auto it = std::lower_bound(lst.begin(), lst.begin() + nblk, j);
  return static_cast<int32_t>(it - lst.begin()) + 1;
}

bool plan_is_valid(const BlkPlan& p) {
  if (p.neq < 1 || p.nblk < 1 || p.lblock < 1 || !p.maxa) return false;
  if (static_cast<int32_t>(p.pos.size()) < p.nblk || static_cast<int32_t>(p.lnk.size()) < p.nblk ||
      static_cast<int32_t>(p.lst.size()) < p.nblk)
    return false;
  if (p.maxa[0] != 1) return false;
  for (int32_t j = 2; j <= p.neq; ++j) {
    int64_t d = static_cast<int64_t>(p.maxa[j - 1]) - p.maxa[j - 2];
    if (d < 1 || d > j) return false;
  }
  int32_t prev = 0;
  for (int32_t k = 1; k <= p.nblk; ++k) {
    int32_t last = p.lst[k - 1];
    if (last <= prev || last > p.neq) return false;
    int64_t pos = prev > 0 ? p.maxa[prev - 1] : 0;
    if (p.pos[k - 1] != pos) return false;
    if (p.maxa[last - 1] - pos > p.lblock) return false;
    int32_t first = prev + 1, lnk = p.lnk[k - 1];
    if (lnk < first || lnk > last) return false;
    // No column after the link reaches above the block.
    for (int32_t j = lnk + 1; j <= last; ++j)
      if (j - p.h(j) < first) return false;
    prev = last;
  }
  return prev == p.neq;
}

void read_block_plan(std::string_view module, int32_t* maxa, int32_t neq, int32_t nblk, int64_t lblock, BlkPlan& p) {
  const std::string mod(module);
  if (neq < 1 || nblk < 1 || lblock < 1) EXSTOP(mod);
  if (!UOPEN(UNIT_PROFILE, scratch_name(UNIT_PROFILE), UKind::SEQ, UStat::OLD)) EXSTOP(mod);
  RecIn rec;
  bool got = SEQRD(UNIT_PROFILE, rec);
  UCLOSE(UNIT_PROFILE);
  if (!got) EXSTOP(mod);
  rec.I(maxa, neq);
  p.neq = neq;
  p.nblk = nblk;
  p.lblock = lblock;
  p.maxa = maxa;
  p.pos.assign(nblk, 0);
  p.lnk.assign(nblk, 0);
  p.lst.assign(nblk, 0);
  rec.I(p.pos.data(), nblk);
  rec.I(p.lnk.data(), nblk);
  rec.I(p.lst.data(), nblk);
  if (rec.short_read || !plan_is_valid(p)) EXSTOP(mod);
}

namespace {

void rd_disk(void*, int32_t ifile, double* a, int64_t n) { read_block(ifile, a, n); }
void wr_disk(void*, int32_t ifile, const double* a, int64_t n) { write_block(ifile, a, n); }
double* at_disk(void*, int32_t ifile, int64_t n) { return block_in_memory(ifile, n); }

}  // namespace

BlkIO disk_block_io() {
  BlkIO io;
  io.rd = rd_disk;
  io.wr = wr_disk;
  io.at = at_disk;
  return io;
}

namespace {

// Block vectors kept in memory while they fit the budget; the files stay
// the store of record for everything beyond it.  A vector is held in one
// place only: in memory, or on its file.
struct MemStore {
  std::vector<BigWords> v;  // [ifile]
  std::vector<char> held;   // [ifile]: the vector is in v

  bool has(int32_t f) const { return f < static_cast<int32_t>(held.size()) && held[f]; }
  void drop(int32_t f) {
    if (!has(f)) return;
    release_memory(v[f].size() * 8);
    v[f].release();
    held[f] = 0;
  }
};

MemStore& mem() {
  // Never destroyed: at the end of the process the kernel takes back
  // hundreds of megabytes faster than unmapping them one by one does.
  static MemStore& m = *new MemStore;
  return m;
}

}  // namespace

int64_t default_block_budget() { return default_memory_budget() / 8; }

void set_block_budget(int64_t words) {
  set_memory_budget(words >= 0 ? std::min<int64_t>(words, INT64_MAX / 8) * 8 : -1);
}

void clear_block_store() {
  MemStore& m = mem();
  for (int32_t f = 0; f < static_cast<int32_t>(m.held.size()); ++f) m.drop(f);
  set_drop_factor_after_solution(false);
}

void drop_block_soon(int32_t ifile) {
  MemStore& m = mem();
  if (!m.has(ifile)) return;
  BigWords v = std::move(m.v[ifile]);
  release_memory(v.size() * 8);
  m.held[ifile] = 0;
  // Unmapping hundreds of megabytes takes a good part of a second.  Where
  // no thread can start (or its state finds no memory), the pages go back
  // here, with the words' owner.
  try {
    std::thread([w = std::move(v)]() mutable { w.release(); }).detach();
  } catch (const std::system_error&) {
  } catch (const std::bad_alloc&) {
  }
}

namespace {
bool drop_factor = false;
}  // namespace

void set_drop_factor_after_solution(bool on) { drop_factor = on; }
bool drop_factor_after_solution() { return drop_factor; }

namespace {

// Room for n words of file ifile in memory, when the budget holds them
// (what the file held before is replaced), else nullptr with the vector
// gone from memory.  The words are a's when given, else zero.
double* hold_in_memory(int32_t ifile, const double* a, int64_t n, int64_t used = -1) {
  MemStore& m = mem();
  if (ifile < 1 || n < 0) return nullptr;
  const int64_t now = m.has(ifile) ? static_cast<int64_t>(m.v[ifile].size()) : 0;
  // The budget is shared with the scratch files: the growth is counted
  // before the words are taken.
  if (n > now && !reserve_memory((n - now) * 8)) {
    m.drop(ifile);
    return nullptr;
  }
  const bool no_file = !m.has(ifile) && !FEXIST(block_file_name(ifile));
  if (static_cast<int32_t>(m.v.size()) <= ifile) {
    m.v.resize(ifile + 1);
    m.held.resize(ifile + 1, 0);
  }
  BigWords& v = m.v[ifile];
  // A vector written whole over one of its own length keeps its pages.
  if (a && m.has(ifile) && v.size() == n) {
    copy_words(a, v.data(), n);
  } else {
    // Counted now: the larger of the two lengths.
    const int64_t counted = std::max(n, now);
    v.release();
    m.held[ifile] = 0;
    if (!v.hold(n, a, used)) {
      release_memory(counted * 8);
      return nullptr;
    }
    m.held[ifile] = 1;
    release_memory((counted - n) * 8);
  }
  if (no_file) {
    // The same end as a write to a store file that is not there.
    int prec = 8;
    DISKIO(v.data(), 1, prec, ifile, n);
  }
  return v.data();
}

}  // namespace

void write_block(int32_t ifile, const double* a, int64_t n) {
  if (hold_in_memory(ifile, a, n)) return;
  int prec = 8;
  DISKIO(const_cast<double*>(a), 1, prec, ifile, n);
}

double* new_block_in_memory(int32_t ifile, int64_t n, int64_t used) { return hold_in_memory(ifile, nullptr, n, used); }

void read_block(int32_t ifile, double* a, int64_t n) {
  MemStore& m = mem();
  if (m.has(ifile)) {
    const BigWords& v = m.v[ifile];
    if (v.size() == n) {
      copy_words(v.data(), a, n);
      return;
    }
    // Another length: the file decides, as it would have.
    int prec = 8;
    DISKIO(const_cast<double*>(v.data()), 1, prec, ifile, static_cast<int64_t>(v.size()));
    m.drop(ifile);
  }
  int prec = 8;
  DISKIO(a, 2, prec, ifile, n);
}

double* block_in_memory(int32_t ifile, int64_t n) {
  MemStore& m = mem();
  if (!m.has(ifile) || m.v[ifile].size() != n) return nullptr;
  return m.v[ifile].data();
}

}  // namespace zek
