// What the end-to-end benchmarks share: a temporary run directory with the
// console in /dev/null, and the phase times of the run's own time log.
#pragma once
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "common/LISTING.h"

namespace zekbench {

struct Dir {
  std::string dir, old;
  std::FILE* null = nullptr;
  Dir() {
    old = std::filesystem::current_path().string();
    std::string tmpl = (std::filesystem::temp_directory_path() / "zekbench.XXXXXX").string();
    dir = mkdtemp(tmpl.data());
    std::filesystem::current_path(dir);
    null = std::fopen("/dev/null", "w");
    zek::set_console(null, nullptr);
  }
  ~Dir() {
    zek::set_console(stdout, nullptr);
    if (null) std::fclose(null);
    std::filesystem::current_path(old);
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
};

// The REAL column of each phase of the listing's time log as a counter.
inline void phase_times(benchmark::State& st, const std::string& listing) {
  std::ifstream f(listing);
  std::string line;
  bool in = false;
  while (std::getline(f, line)) {
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
    if (line.find("SOLUTION TYPE") != std::string::npos) in = true;
    if (!in) continue;
    const size_t u = line.find("__");
    if (u == std::string::npos) continue;
    std::string label = line.substr(0, u);
    label.erase(0, label.find_first_not_of(' '));
    while (!label.empty() && label.back() == ' ') label.pop_back();
    std::istringstream nums(line.substr(line.find_last_not_of("0123456789. ", line.size() - 1) + 1));
    double cpu = 0.0, real = 0.0;
    if (nums >> cpu >> real) st.counters[label] = real;
  }
}

}  // namespace zekbench
