// The scratch directory of a fuzz target: every execution starts in an
// empty directory run/ below a private parent; anything that appears in the
// parent was written outside the scratch directory and is a finding.
#pragma once
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <istream>
#include <string>
#include <string_view>
#include <vector>

#include "common/LISTING.h"
#include "common/THREADS.h"
#include "solve/BLKSTO.h"

namespace zekfuzz {

namespace fs = std::filesystem;

inline fs::path& parent_dir() {
  static fs::path p;
  return p;
}

// The console of the runs: they are judged by how they end, not by their text.
inline std::FILE* console_sink() {
  static std::FILE* sink = std::fopen("/dev/null", "w");
  return sink;
}

// Memory-backed when the machine has it: every execution creates, truncates
// and removes the scratch files of a run, and a disk makes that the cost.
inline fs::path scratch_root() {
  std::error_code ec;
  const char* tmp = std::getenv("TMPDIR");
  if (!(tmp && *tmp) && fs::is_directory("/dev/shm", ec) && access("/dev/shm", W_OK) == 0) return "/dev/shm";
  return fs::temp_directory_path();
}

// Makes the scratch directory on the first call and enters it.
inline void enter_scratch() {
  if (!parent_dir().empty()) return;
  std::string tmpl = (scratch_root() / "zekfuzz.XXXXXX").string();
  std::vector<char> buf(tmpl.begin(), tmpl.end());
  buf.push_back('\0');
  if (!mkdtemp(buf.data())) std::abort();
  parent_dir() = buf.data();
  fs::create_directory(parent_dir() / "run");
  fs::current_path(parent_dir() / "run");
  zek::set_console(console_sink(), nullptr);
  zek::limit_blas_threads();  // an idle BLAS pool would spin beside every execution
  std::atexit([] {
    std::error_code ec;
    fs::current_path(scratch_root(), ec);
    fs::remove_all(parent_dir(), ec);
  });
}

// Empties run/ before an execution; aborts when the last one wrote beside it.
inline void clean_scratch() {
  enter_scratch();
  for (const auto& e : fs::directory_iterator(parent_dir()))
    if (e.path().filename() != "run") {
      std::fprintf(stderr, "zekfuzz: written outside the scratch directory: %s\n", e.path().c_str());
      std::abort();
    }
  if (fs::current_path() != parent_dir() / "run") {
    std::fprintf(stderr, "zekfuzz: the run left the scratch directory\n");
    std::abort();
  }
  for (const auto& e : fs::directory_iterator("."))
    fs::remove_all(e.path());
  zek::clear_block_store();  // the block store of the last execution is gone with its files
}

// True when TEXT holds WORD.  A plain loop: the fuzzer learns the words of
// the string and memory searches it intercepts and writes them into its
// inputs, and the marker it searches for must not become one of them.
inline bool holds_word(const char* text, size_t size, std::string_view word) {
  for (size_t i = 0; i + word.size() <= size; ++i) {
    size_t k = 0;
    while (k < word.size() && text[i + k] == word[k]) ++k;
    if (k == word.size()) return true;
  }
  return false;
}

// True when the input itself holds the error marker: echoed back (a card
// that is not translated, say) it would read as an error the run reported.
inline bool holds_error_marker(const uint8_t* data, size_t size) {
  return holds_word(reinterpret_cast<const char*>(data), size, "ERROR :");
}

// Runs RUN with the console captured (console input from IN); a run that
// reports an error and still ends with status 0 (a failure reported as
// success) is a finding.  JUDGE false: the console cannot tell (see
// holds_error_marker), only the way the run ends counts.
template <class F>
int judged_run(std::istream* in, F&& run, bool judge = true) {
  char* text = nullptr;
  size_t len = 0;
  std::FILE* con = open_memstream(&text, &len);
  zek::set_console(con, in);
  const int status = run();
  zek::FLUSHCON();
  zek::set_console(console_sink(), nullptr);
  std::fclose(con);
  const std::string console(text, len);
  std::free(text);
  if (judge && status == 0 && holds_word(console.data(), console.size(), " ERROR : ")) {
    std::fprintf(stderr, "zekfuzz: status 0 after an error:\n");
    std::fwrite(console.data(), 1, console.size(), stderr);
    std::abort();
  }
  return status;
}

inline void write_file(const std::string& name, const uint8_t* data, size_t size) {
  std::ofstream(name, std::ios::binary).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}
inline void write_file(const std::string& name, const std::string& text) {
  write_file(name, reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

}  // namespace zekfuzz
