/*
 * Writes grid pairs to unit 28, singly or gathered by the open batch, and reads them back; the
 * file-level batch pointer routes each pair.
 */
#include "common/EDGEREC.h"

#include <cstring>

#include "common/MODEL.h"
#include "common/UNITS.h"

namespace zek {

namespace {

constexpr size_t BATCH = 65536;  // pairs of one batch record
EdgeBatch* batch = nullptr;      // the open batch

}  // namespace

EdgeBatch::EdgeBatch() {
  // A nested batch keeps open_ false, so its close() and destructor leave the outer one in force.
  if (batch) return;
  batch = this;
  open_ = true;
  pairs_.reserve(2 * BATCH);
}

EdgeBatch::~EdgeBatch() {
  if (open_) batch = nullptr;
}

void EdgeBatch::flush() {
  if (pairs_.empty()) return;
  SEQWR(UNIT_EDGES, record_buffer().I(pairs_.data(), static_cast<int64_t>(pairs_.size())));
  pairs_.clear();
}

void EdgeBatch::close() {
  if (!open_) return;
  open_ = false;
  batch = nullptr;
  flush();
}

void write_edge(int32_t a, int32_t b) {
  ++MOD.NEDGE;
  if (batch) {
    batch->pairs_.push_back(a);
    batch->pairs_.push_back(b);
    if (batch->pairs_.size() >= 2 * BATCH) batch->flush();
    return;
  }
  SEQWR(UNIT_EDGES, record_buffer().i(a).i(b));
}

// With skip0, the list 3, 0, 5, 8 gives (3,5), (3,8), (5,8).
void write_edges_of_grids(const int32_t* g, int n, bool skip0) {
  for (int i = 0; i + 1 < n; ++i) {
    if (skip0 && g[i] == 0) continue;
    for (int j = i + 1; j < n; ++j) {
      if (skip0 && g[j] == 0) continue;
      write_edge(g[i], g[j]);
    }
  }
}

bool read_edges(int64_t nedge, int32_t* a, int32_t* b) {
  UREWIND(UNIT_EDGES);
  RecIn& rec = record_inbuf();
  for (int64_t k = 0; k < nedge;) {
    if (!SEQRD(UNIT_EDGES, rec)) return false;
    const size_t n = rec.size() / 8;
    // Checked before copying, so a and b are never filled past nedge; an empty record would
    // otherwise loop without progress.
    if (n == 0 || rec.size() % 8 != 0 || k + static_cast<int64_t>(n) > nedge) return false;
    const unsigned char* p = rec.buf.data();
    for (size_t i = 0; i < n; ++i, ++k) {
      std::memcpy(a + k, p + 8 * i, 4);
      std::memcpy(b + k, p + 8 * i + 4, 4);
    }
  }
  return true;
}

}  // namespace zek
