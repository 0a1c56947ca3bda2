// Arbitrary bytes as a block-store vector file read back by DISKIO.  The
// first two bytes give the length the reader expects (1..4096), the rest is
// the file US0001.BIN.
#include <vector>

#include "common/DISKIO.h"
#include "common/STOP.h"
#include "tests/fuzz/scratch.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  zekfuzz::clean_scratch();
  const int64_t n = 1 + ((data[0] | data[1] << 8) % 4096);
  zekfuzz::write_file("US0001.BIN", data + 2, size - 2);
  std::vector<double> a(static_cast<size_t>(n));
  int iprec = 8;
  try {
    zek::DISKIO(a.data(), 2, iprec, 1, n);
  } catch (const zek::RunEnded& e) {
    // A damaged file ends the run, never as a success.
    if (e.status == 0) std::abort();
  }
  return 0;
}
