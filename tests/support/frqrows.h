// Test support for the frequency-response printout: the lines of one
// table, a frequency and two values each.
#pragma once
#include <cstdlib>
#include <string>
#include <vector>

namespace zektest {

struct FrqRow {
  double f, a, b;  // frequency, amplitude and phase or real and imaginary part
};

// The rows from line `from` on, up to the first line that does not start
// with a number or the line that ends the page.
inline std::vector<FrqRow> frequency_rows(const std::vector<std::string>& l, size_t from) {
  std::vector<FrqRow> rows;
  for (size_t i = from; i < l.size(); ++i) {
    const char* p = l[i].c_str();
    char* end = nullptr;
    FrqRow r{std::strtod(p, &end), 0, 0};
    if (end == p) break;
    r.a = std::strtod(end, &end);
    r.b = std::strtod(end, &end);
    rows.push_back(r);
    if (l[i].find("Page :") != std::string::npos) break;
  }
  return rows;
}

}  // namespace zektest
