// Arbitrary bytes as the NASTRAN deck of a translation to ZEK.
#include <sstream>

#include "tests/fuzz/scratch.h"
#include "translator/TRMAIN.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zekfuzz::clean_scratch();
  zekfuzz::write_file("MODEL.NAS", data, size);
  std::istringstream answers("1\nMODEL.NAS\n");
  zekfuzz::judged_run(&answers, [] { return zek::TRMAIN(); }, !zekfuzz::holds_error_marker(data, size));
  return 0;
}
