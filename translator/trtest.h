// Test support of the translator: a NASTRAN deck through NASIN in this
// process, and the ZEKTRA program as a child process.
#pragma once
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "common/PTIME.h"
#include "tests/support/zektest.h"
#include "translator/NASIN.h"
#include "translator/NASOUT.h"
#include "translator/TRUNIT.h"

namespace trtest {

struct Translation {
  int status = -1;
  std::vector<std::string> out;  // the output deck
  std::vector<std::string> con;  // console lines as shown
  bool errfile = false;          // ZEKTRA.ERR left behind
  std::vector<std::string> err;
  bool crlf = false;
};

class TrDir : public zektest::RunDir {
 protected:
  // The deck through NASIN, the units opened as the main program opens them.
  Translation translate(const std::string& deck) {
    write("IN.BDF", deck);
    zek::TROPEN(1, "IN.BDF", zek::TrMode::OLD);
    zek::TROPEN(2, "IN.ZEK", zek::TrMode::NEW);
    zek::TROPEN(3, "", zek::TrMode::SCRATCH);
    zek::TROPEN(4, "ZEKTRA.ERR", zek::TrMode::UNKNOWN);
    Translation t;
    {
      std::istringstream in;
      zektest::Console con(&in);
      t.status = zek::NASIN();
      t.con = con.lines();
    }
    zek::TRCLALL();
    t.out = zektest::crlf_lines(read("IN.ZEK"), &t.crlf);
    t.errfile = exists("ZEKTRA.ERR");
    if (t.errfile) t.err = zektest::crlf_lines(read("ZEKTRA.ERR"));
    return t;
  }

  // The ZEK deck through NASOUT, the console answering from answers.
  Translation translate_out(const std::string& deck, const std::string& answers = "") {
    write("IN.ZEK", deck);
    std::remove("IN.NAS");
    zek::TROPEN(1, "IN.ZEK", zek::TrMode::OLD);
    zek::TROPEN(2, "IN.NAS", zek::TrMode::NEW);
    zek::TROPEN(3, "", zek::TrMode::SCRATCH);
    zek::TROPEN(4, "ZEKTRA.ERR", zek::TrMode::UNKNOWN);
    Translation t;
    {
      std::istringstream in(answers);
      zektest::Console con(&in);
      t.status = zek::NASOUT();
      t.con = con.lines();
    }
    zek::TRCLALL();
    t.out = zektest::crlf_lines(read("IN.NAS"), &t.crlf);
    t.errfile = exists("ZEKTRA.ERR");
    if (t.errfile) t.err = zektest::crlf_lines(read("ZEKTRA.ERR"));
    return t;
  }

  // The card lines of the bulk section: between "BEGIN BULK" and
  // "ENDDATA", comments and section headers left out.
  static std::vector<std::string> cards(const Translation& t) {
    std::vector<std::string> v;
    bool bulk = false;
    for (const auto& l : t.out) {
      if (l == "BEGIN BULK") bulk = true;
      else if (l == "ENDDATA") break;
      else if (bulk && !l.empty() && l[0] != '$') v.push_back(l);
    }
    return v;
  }

  // The warnings file without the errors of a deck that has no grid point
  // or no element: the fixtures of single cards need neither.
  static std::vector<std::string> warnings(const Translation& t) {
    std::vector<std::string> v;
    for (const auto& l : t.err)
      if (l != " ERROR : No GRID card translated - the ZEK deck has no grid point" &&
          l != " ERROR : No element card translated - the ZEK deck has no element")
        v.push_back(l);
    return v;
  }

  // The ZEKTRA program with the given console input.
  zektest::RunResult zektra(const std::string& input) {
    write(".stdin", input);
    std::string cmd = std::string("'") + ZEKTRA_BINARY + "' < .stdin > .stdout 2>&1";
    int rc = std::system(cmd.c_str());
    zektest::RunResult r;
    r.status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    r.console = read(".stdout");
    std::remove(".stdin");
    std::remove(".stdout");
    return r;
  }
};

// Deck text: each line with a line end.
inline std::string text(const std::vector<std::string>& lines) {
  std::string s;
  for (const auto& l : lines) s += l + "\n";
  return s;
}

// A ZEK deck of the given bulk-data version: line 1 "VERSION", line 2
// "BEGIN BULK", the bulk lines from record 3 on, "ENDDATA".
inline std::string zekdeck(const std::string& version, const std::vector<std::string>& bulk) {
  return "VERSION " + version + "\nBEGIN BULK\n" + text(bulk) + "ENDDATA\n";
}

// Card image text from fields of 8 columns: "GRID|1||0." style, '|'
// between fields, trailing blanks dropped.
inline std::string card(const std::string& fields) {
  std::string s;
  size_t a = 0;
  for (int k = 0;; ++k) {
    size_t b = fields.find('|', a);
    std::string f = fields.substr(a, b == std::string::npos ? std::string::npos : b - a);
    if (b == std::string::npos) {
      s += f;
      break;
    }
    f.resize(8, ' ');
    s += f;
    a = b + 1;
  }
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

inline int count(const std::vector<std::string>& lines, const std::string& text) {
  int n = 0;
  for (const auto& l : lines)
    if (l == text) ++n;
  return n;
}

}  // namespace trtest
