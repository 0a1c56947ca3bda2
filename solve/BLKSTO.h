// The block store as the matrix modules see it: the plan read back from
// ZEK004.BIN and whole-vector transfers of the block files US0001.BIN ...
#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

namespace zek {

// The block plan.  Arrays index p[k-1] for block k and maxa[j-1] for
// column j (MAXA(j), the profile position of the diagonal of column j).
struct BlkPlan {
  int32_t neq = 0;
  int32_t nblk = 0;
  int64_t lblock = 0;
  const int32_t* maxa = nullptr;
  std::vector<int32_t> pos;  // BLKPOS(k): profile position before the block
  std::vector<int32_t> lnk;  // BLKLNK(k): link column
  std::vector<int32_t> lst;  // BLKLST(k): last column

  int32_t first(int32_t k) const { return k > 1 ? lst[k - 2] + 1 : 1; }
  int32_t last(int32_t k) const { return lst[k - 1]; }
  // Height of column j above its diagonal.
  int32_t h(int32_t j) const { return maxa[j - 1] - (j > 1 ? maxa[j - 2] : 0) - 1; }
  // Block holding column j.
  int32_t blockof(int32_t j) const;
  // Block-vector index (0-based) of the top term of column j in its block.
  int64_t topidx(int32_t j, int32_t k) const { return (j > 1 ? maxa[j - 2] : 0) - static_cast<int64_t>(pos[k - 1]); }
};

// True when the tables describe whole columns cut into blocks of at most
// lblock words, with link columns inside their blocks.
bool plan_is_valid(const BlkPlan& p);

// Reads the plan record of ZEK004.BIN (unit 4, opened and closed here):
// MAXA into maxa (neq words), then BLKPOS, BLKLNK, BLKLST.  A record that
// does not hold a consistent plan is a program error of the caller's
// module ("EX_<module> : Program error").
void read_block_plan(std::string_view module, int32_t* maxa, int32_t neq, int32_t nblk, int64_t lblock, BlkPlan& p);

// Whole-vector transfers of block-store file ifile, double precision.
struct BlkIO {
  void* ctx = nullptr;
  void (*rd)(void* ctx, int32_t ifile, double* a, int64_t n) = nullptr;
  void (*wr)(void* ctx, int32_t ifile, const double* a, int64_t n) = nullptr;
  // Where the store holds file ifile's n words in memory, the words
  // themselves (changed in place, no write needed), else nullptr.
  double* (*at)(void* ctx, int32_t ifile, int64_t n) = nullptr;
  // Where set, told that a sweep has no more use for file ifile's vector.
  void (*done)(void* ctx, int32_t ifile) = nullptr;

  double* in_memory(int32_t ifile, int64_t n) const { return at ? at(ctx, ifile, n) : nullptr; }
};
// The transfers through the block-store files.
BlkIO disk_block_io();

// One vector of n reals to or from file ifile of the block store.  Vectors
// stay in memory while the run's memory budget (shared with the scratch
// files) holds them, the rest go to their files (DISKIO, double
// precision); what is read back is the same either way.
void write_block(int32_t ifile, const double* a, int64_t n);
void read_block(int32_t ifile, double* a, int64_t n);
// The vector of file ifile where the store holds it in memory with n
// words, else nullptr.  It stays where it is until that file is written.
double* block_in_memory(int32_t ifile, int64_t n);
// A vector of n zeros held in memory as file ifile's, replacing what the
// file held, for a module that builds the vector in place; nullptr when
// the budget does not hold it (the caller then writes it with write_block).
// Only the first `used` words (all when negative) are written at once.
double* new_block_in_memory(int32_t ifile, int64_t n, int64_t used = -1);
// The default budget in words (default_memory_budget, common/MEMBUDGET.h):
// one budget for the block store and the scratch files together.
int64_t default_block_budget();
// Sets that budget (words; below 0 the default) for the vectors and the
// scratch bytes written from now on.
void set_block_budget(int64_t words);
// Forgets the vectors held in memory: a new, empty store.
void clear_block_store();
// Drops file ifile's vector from memory, its pages given back on another
// thread while the run goes on; nothing when memory does not hold it.
// Only for a vector that no module reads again (its file holds nothing).
void drop_block_soon(int32_t ifile);
// The driver's word that nothing reads the factor after the solution:
// while it is on, SOLVER's back substitution drops each factor block from
// memory as it leaves it, so that the pages of a big factor go back to
// the system during the sweep instead of at the end of the process.
void set_drop_factor_after_solution(bool on);
bool drop_factor_after_solution();

}  // namespace zek
