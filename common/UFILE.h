// The universal file's dataset frame (unit 40).
#pragma once

namespace zek {

// Universal-file frame on unit 40: "    -1", the dataset number, "    -1".
void uf_begin(int dataset);
void uf_end();

}  // namespace zek
