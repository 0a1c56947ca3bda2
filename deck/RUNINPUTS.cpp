#include "deck/RUNINPUTS.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

#include "common/EDIT.h"
#include "common/OPNFIL.h"

namespace zek {

namespace fs = std::filesystem;

std::string include_name(std::string_view line) {
  std::string tail(line.size() > 8 ? line.substr(8) : std::string_view{});
  tail.resize(72, ' ');
  for (char& c : tail)
    if (c == '"') c = ' ';
  const std::string_view t = rtrim(tail);
  const size_t b = t.find_first_not_of(' ');
  std::string name(b == std::string_view::npos ? std::string_view{} : t.substr(b));
  if (name.size() < 2) name = std::string(1, tail[0]);
  return name;
}

std::string supel_name(std::string_view line, size_t from) {
  std::string name;
  for (size_t c = from; c < 80 && c < line.size() && name.size() < 32; ++c)
    if (line[c] != ' ') name.push_back(line[c]);
  return name;
}

namespace {

// A deck line as the reader sees it: 80 columns, trailing comment blanked.
std::string card_line(std::string raw) {
  if (!raw.empty() && raw.back() == '\r') raw.pop_back();
  raw.resize(80, ' ');
  const size_t bang = raw.find('!');
  if (bang != std::string::npos) std::fill(raw.begin() + static_cast<std::ptrdiff_t>(bang), raw.end(), ' ');
  return raw;
}

// The lines of a file, read in large blocks: each line (without its '\n')
// is handed to each(line), which returns false to stop.  Only a line that
// straddles two blocks is copied, and only its first KEEP columns (a card
// has 80).
constexpr size_t KEEP = 128;
template <class Each>
void for_each_line(const std::string& file, Each&& each) {
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> f(std::fopen(file.c_str(), "rb"), &std::fclose);
  if (!f) return;
  std::vector<char> buf(size_t{1} << 20);
  std::string carry;
  for (;;) {
    const size_t got = std::fread(buf.data(), 1, buf.size(), f.get());
    const char* p = buf.data();
    const char* end = p + got;
    while (p < end) {
      const char* nl = static_cast<const char*>(std::memchr(p, '\n', static_cast<size_t>(end - p)));
      if (nl && carry.empty()) {
        if (!each(std::string_view(p, static_cast<size_t>(nl - p)))) return;
      } else {
        const size_t room = carry.size() < KEEP ? KEEP - carry.size() : 0;
        carry.append(p, std::min(static_cast<size_t>((nl ? nl : end) - p), room));
        if (nl) {
          if (!each(std::string_view(carry))) return;
          carry.clear();
        }
      }
      if (!nl) break;
      p = nl + 1;
    }
    if (got < buf.size()) break;
  }
  if (!carry.empty()) each(std::string_view(carry));
}

void scan(const std::string& file, bool nested, std::vector<std::string>& out) {
  for_each_line(file, [&](std::string_view raw) {
    // Only ENDDATA, INCLUDE and CSUPEL lines matter: the rest are passed
    // over without being copied.  (No '!' can stand in these names, so
    // blanking a comment never changes what the line starts with.)
    const std::string_view head = raw.substr(0, 7);
    if (head != "ENDDATA" && head != "INCLUDE" && head.substr(0, 6) != "CSUPEL") return true;
    const std::string line = card_line(std::string(raw));
    if (line.compare(0, 7, "ENDDATA") == 0) return false;
    if (line.compare(0, 7, "INCLUDE") == 0) {
      const std::string name = include_name(line);
      out.push_back(name);
      std::error_code ec;
      if (!nested && fs::is_regular_file(name, ec)) scan(name, true, out);
    } else if (line.compare(0, 8, "CSUPEL  ") == 0) {
      for (size_t from : {40, 24}) {
        const std::string name = supel_name(line, from);
        if (!name.empty()) out.push_back(name);
      }
    }
    return true;
  });
}

}  // namespace

std::vector<std::string> run_input_files(const std::string& deck) {
  std::vector<std::string> out;
  scan(deck, false, out);
  return out;
}

bool destroyed_input(const std::vector<std::string>& inputs, const std::string& listing, DestroyedInput& found) {
  std::error_code ec;
  const fs::path here = fs::current_path(ec);
  auto in_here = [&](const fs::path& p) {
    std::error_code e;
    return fs::equivalent(fs::absolute(p, e).parent_path(), here, e);
  };
  // The files of the directory that the run deletes or writes, by identity,
  // looked up once for all inputs.
  struct Id {
    dev_t dev;
    ino_t ino;
    std::string name;
  };
  std::vector<Id> doomed;
  auto add = [&](const std::string& name) {
    struct stat st;
    if (::stat(name.c_str(), &st) == 0) doomed.push_back({st.st_dev, st.st_ino, name});
  };
  for (const fs::directory_entry& e : fs::directory_iterator(here, ec))
    if (is_reserved_name(e.path().filename().string())) add(e.path().filename().string());
  add(listing);
  for (const std::string& input : inputs) {
    found = {input, input};
    // By name: the run deletes or replaces the name itself (a link included).
    if (is_reserved_name(input) && in_here(input)) return true;
    struct stat st;
    if (::stat(input.c_str(), &st) != 0) continue;
    // By file: the name it resolves to, then every doomed file.
    const fs::path real = fs::weakly_canonical(input, ec);
    if (!ec && is_reserved_name(real.filename().string()) && in_here(real)) {
      found.file = real.filename().string();
      return true;
    }
    for (const Id& d : doomed)
      if (d.dev == st.st_dev && d.ino == st.st_ino) {
        found.file = d.name;
        return true;
      }
  }
  return false;
}

}  // namespace zek
