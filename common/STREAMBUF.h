// A stream buffer of our own: the C library sizes a buffer it allocates by
// the file system's block (4 KB here), whatever size setvbuf asks for.
#pragma once
#include <cstddef>
#include <cstdio>
#include <memory>

namespace zek {

// Gives f a buffer of 64 KB, to be kept until f is closed.
inline std::unique_ptr<char[]> own_stream_buffer(std::FILE* f) {
  constexpr size_t bytes = size_t{1} << 16;
  auto buf = std::make_unique<char[]>(bytes);
  std::setvbuf(f, buf.get(), _IOFBF, bytes);
  return buf;
}

}  // namespace zek
