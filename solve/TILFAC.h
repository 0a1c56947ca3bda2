// The skyline's U'DU factorisation over square tiles, right-looking, as
// tasks in dependency order on the kernel threads.  Each tile takes its
// updates in increasing step, so the bits of the factor do not depend on
// the thread count, on how much of it is held in memory at once, or on how
// the caller cuts the columns into chunks.  The caller owns the columns'
// words and all that surrounds the arithmetic (pivot tests, messages,
// figures, files) through the hooks below.
#pragma once
#include <cstdint>

namespace zek {

// The columns as the factorisation takes them.  Column j (from 1) holds
// rows j - h(j) .. j, h(j) = maxa[j-1] - maxa[j-2] - 1 (maxa[-1] read as
// 0), the profile positions of the diagonals as MAXA gives them.
// Equations from ieq on are the interface (neq + 1: none): their rows take
// the updates of the interior steps only, nothing of theirs is divided,
// and their diagonals and the terms among them come out condensed.  The
// caller moves words in chunks: chunk m (from 1) is columns
// chunk_last[m-2] + 1 .. chunk_last[m-1], the chunks in order covering
// 1..neq.
struct TileProblem {
  int32_t neq = 0;
  const int32_t* maxa = nullptr;
  int32_t ieq = 1;
  int32_t nchunk = 0;
  const int32_t* chunk_last = nullptr;
  // Every chunk stays at one place, read and written in place, for the
  // whole factorisation: then chunks are not held to one at a time.
  bool chunks_in_memory = false;
};

// What the factorisation asks of its caller.  Calls said to be "in order"
// come one at a time, in increasing column (or chunk), each after the one
// before has returned; the others may come on any thread at once, for
// different columns.  prepare and pivot calls never overlap one another
// either.  A hook may throw (a failed transfer): the
// factorisation then stops, joins its threads and throws it on to the
// caller of factor_in_tiles.
class TileHooks {
 public:
  virtual ~TileHooks() = default;
  // In order: chunk m's words are wanted.  Unless chunks_in_memory, chunk
  // m + 1 is fetched only once every column of chunk m has been copied
  // in, so that one buffer serves every fetch.
  virtual void fetch(int32_t m) = 0;
  // Column j's words, top row first and the diagonal last, valid from
  // its chunk's fetch until this column has been copied in.  The caller
  // may look at them here (scans of its own).
  virtual const double* column_in(int32_t j) = 0;
  // In order, for every column: after column j has been copied in and
  // before anything changes it.  diag is its diagonal; the caller may
  // replace it.
  virtual void prepare(int32_t j, double& diag) = 0;
  // In order, for every interior column: its pivot d, once every term of
  // the column is final and before any later column uses it.  The caller
  // may replace it.  False stops the factorisation: no later prepare or
  // pivot is called, no chunk after it is written, factor_in_tiles returns
  // false.  A zero pivot divides nothing: its row keeps its terms and
  // counts as one in the products (a massless degree of freedom).
  virtual bool pivot(int32_t j, double& d) = 0;
  // Where column j's factor goes, in the layout of column_in: U above the
  // diagonal (interface rows condensed), then its pivot or, on the
  // interface, its condensed diagonal.  It may be column_in's place.
  // Unless chunks_in_memory, asked for chunk m only after flush(m - 1).
  virtual double* column_out(int32_t j) = 0;
  // Columns j0..j1 (of one chunk) have their factor in place.
  virtual void written(int32_t j0, int32_t j1) = 0;
  // In order: every column of chunk m is written.
  virtual void flush(int32_t m) = 0;
};

// What a factorisation took: the tile it used, the words of all its tiles
// and the window it held them in.
struct TileFigures {
  int tile = 0;
  int64_t tile_words = 0;
  int64_t window_words = 0;
};

struct TileOptions {
  int tile = 0;               // columns of a tile, a multiple of 24; 0: chosen from the profile
  int64_t window_words = -1;  // tile words held at once (below 0: the least); raised to what the factorisation needs
  TileFigures* figures = nullptr;  // when given, filled in before any hook is called
};

// The factorisation of p through h on threads() threads.  True when it ran
// to the end, false when a pivot hook stopped it.
bool factor_in_tiles(const TileProblem& p, TileHooks& h, const TileOptions& o = {});

}  // namespace zek
