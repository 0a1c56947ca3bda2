// Rows of the shell stress tables of the listing, as the deck tests read
// them.
#pragma once
#include <string>
#include <vector>

#include "tests/support/zektest.h"

namespace zektest {

// A surface row of a stress table: the element and location carried down
// to the rows that leave them blank, the surface label and its numbers.
struct SurfRow {
  int eid;
  std::string loc, surf;
  std::vector<double> v;
};

// Every "bot", "mid" and "top" row of the listing lines, in order.
inline std::vector<SurfRow> surface_rows(const std::vector<std::string>& l) {
  std::vector<SurfRow> rows;
  int eid = 0;
  std::string loc;
  for (const std::string& s : l) {
    if (s.size() < 74 || (s.compare(23, 3, "bot") != 0 && s.compare(23, 3, "mid") != 0 &&
                          s.compare(23, 3, "top") != 0))
      continue;
    if (s.substr(0, 11).find_first_not_of(' ') != std::string::npos) {
      eid = std::stoi(s.substr(0, 11));
      loc = s.substr(11, 8);
    }
    rows.push_back({eid, loc, s.substr(23, 3), numeric_words(s.substr(26))});
  }
  return rows;
}

}  // namespace zektest
