/*
 * Gives each test a throwaway working directory, runs decks or single modules in it, and turns the
 * bytes they print into lines that tests can compare. The run calls send the console to a
 * temporary file, and shown() applies the carriage control to console and listing alike. The
 * functions after it pick numbers, tables and datasets out of such lines or out of result files.
 * Working directory, console target and element-type flags belong to the whole process, so the
 * fixtures and guard objects that change them put them back when they end.
 */
#include "tests/support/zektest.h"

#include "solve/BLKSTO.h"
#include "tests/support/deckgen.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "common/BIGWORDS.h"
#include "common/CONTROL.h"
#include "common/LISTING.h"
#include "common/MODEL.h"
#include "common/OPNFIL.h"
#include "common/REQUEST.h"
#include "common/SCRATCHSTORE.h"
#include "common/UNITS.h"
#include "deck/ELTYPES.h"
#include "executive/FEMAIN.h"

namespace fs = std::filesystem;

namespace zektest {

bool limit_address_space(int64_t room) {
  const int64_t now = zek::mapped_bytes();
  const rlimit as{static_cast<rlim_t>(now + room), RLIM_INFINITY};
  // A count of zero or less leaves the limit untouched. The hard limit is asked for as infinite,
  // so a process that already has a finite one and may not raise it gets false.
  return now > 0 && setrlimit(RLIMIT_AS, &as) == 0;
}

Console::Console(std::istream* in) : f_(std::tmpfile()) { zek::set_console(f_, in); }

Console::~Console() {
  // Flushed before the switch, so that pending output lands in the temporary file and not on
  // stdout; the file is closed only when the console no longer points to it.
  zek::FLUSHCON();
  zek::set_console(stdout, nullptr);
  if (f_) std::fclose(f_);
}

// Reads the file from its start each time, so repeated calls give everything since construction,
// not just what is new. Without a temporary file the text is empty.
std::string Console::text() {
  zek::FLUSHCON();
  std::string s;
  if (!f_) return s;
  std::fflush(f_);
  std::rewind(f_);
  char buf[65536];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f_)) > 0) s.append(buf, n);
  // Later console lines go after what was read.
  std::fseek(f_, 0, SEEK_END);
  return s;
}

std::vector<std::string> Console::lines() { return shown(text()); }

void RunDir::SetUp() {
  old_ = fs::current_path().string();
  std::string tmpl = (fs::temp_directory_path() / "zektest.XXXXXX").string();
  // mkdtemp overwrites the X's in place and needs a writable, null-terminated buffer. If it fails,
  // the assertion leaves SetUp before the working directory has changed.
  std::vector<char> buf(tmpl.begin(), tmpl.end());
  buf.push_back('\0');
  ASSERT_NE(mkdtemp(buf.data()), nullptr);
  dir = buf.data();
  fs::current_path(dir);
  zek::clear_block_store();  // the block store of an earlier test is gone with its files
}

void RunDir::TearDown() {
  // The directory is left before it is removed. A failed test keeps its files for inspection, and
  // the error code keeps a failed removal from throwing.
  fs::current_path(old_);
  std::error_code ec;
  if (!HasFailure()) fs::remove_all(dir, ec);
}

namespace {
void clear_run_data() {
  zek::CTL = zek::CtlData{};
  zek::MOD = zek::ModData{};
  zek::REQ = zek::ReqData{};
}
}  // namespace

void ClearedRunDir::SetUp() {
  RunDir::SetUp();
  clear_run_data();
}

void ClearedRunDir::TearDown() {
  // Units are closed while their directory still exists, since the base class removes it last.
  zek::UCLOSEALL();
  clear_run_data();
  RunDir::TearDown();
}

void RunDir::write(const std::string& name, const std::string& text) {
  std::ofstream(name, std::ios::binary) << text;
}

std::vector<std::string> RunDir::run_listing(const std::string& file, const std::string& text, int want) {
  write(file, text);
  const RunResult r = run({file});
  EXPECT_EQ(r.status, want) << r.console;
  // PLATE.DAT gives PLATE.REZ; a name without a dot just gets the ending added. A wrong status is
  // reported with the console text, yet the listing is still returned.
  return shown(read(file.substr(0, file.rfind('.')) + ".REZ"));
}

DeckRun RunDir::run_deck(const std::string& file, const std::string& text) {
  write(file, text);
  const RunResult r = run({file});
  return {r.status, shown(r.console), shown(read(file.substr(0, file.rfind('.')) + ".REZ"))};
}

std::string RunDir::read(const std::string& name) const {
  // A scratch file's bytes may be held in memory instead of on its file.
  std::string held;
  if (zek::stored_bytes(name, held)) return held;
  std::ifstream f(name, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

bool RunDir::exists(const std::string& name) const { return fs::exists(name); }

std::vector<std::string> RunDir::files() const {
  std::vector<std::string> v;
  for (auto& e : fs::directory_iterator(".")) v.push_back(e.path().filename().string());
  // Directory iteration has no defined order.
  std::sort(v.begin(), v.end());
  return v;
}

RunResult RunDir::run(const std::vector<std::string>& args, const std::string& input) {
  std::vector<std::string> a{"ZEK"};
  a.insert(a.end(), args.begin(), args.end());
  std::vector<char*> argv;
  // The pointers refer into the strings of a, which must not change or go away until FEMAIN has
  // returned.
  for (auto& s : a) argv.push_back(s.data());
  argv.push_back(nullptr);
  std::istringstream in(input);
  Console con(&in);
  RunResult r;
  r.status = zek::FEMAIN(static_cast<int>(a.size()), argv.data());
  r.console = con.text();
  return r;
}

RunResult RunDir::run_exe(const std::vector<std::string>& args, const std::string& input) {
  // Single quotes let blanks through the shell, so an argument must not hold a single quote
  // itself.
  std::string cmd = std::string("'") + ZEK_BINARY + "'";
  for (auto& s : args) cmd += " '" + s + "'";
  write(".stdin", input);
  cmd += " < .stdin > .stdout 2>&1";
  int rc = std::system(cmd.c_str());
  RunResult r;
  // A child ended by a signal has no exit status and gives -1.
  r.status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
  r.console = read(".stdout");
  // The helper files go away so that files() lists only what the test and the program left.
  fs::remove(".stdin");
  fs::remove(".stdout");
  return r;
}

// For example, "\nAB\rC\nD" gives "C" and "D": the leading line feed ends no line, and C replaces
// AB. Bytes that end in a line feed give one more, empty line.
std::vector<std::string> shown(const std::string& bytes) {
  // Line feeds start lines, form feeds start pages, a carriage return ends
  // a line's text; text after a bare CR overwrites the line.
  std::vector<std::string> lines;
  std::string cur;
  bool have = false;  // a line has been started
  for (size_t i = 0; i < bytes.size(); ++i) {
    char c = bytes[i];
    if (c == '\n') {
      if (have) lines.push_back(cur);
      cur.clear();
      have = true;
    } else if (c == '\f') {
      if (have) lines.push_back(cur);
      cur = "\f";
      have = true;
    } else if (c == '\r') {
      have = true;  // an empty first line of the console ends here
      // next text overwrites unless a line feed follows
      if (i + 1 < bytes.size() && bytes[i + 1] != '\n' && bytes[i + 1] != '\f' && bytes[i + 1] != '\r') {
        // The whole line is dropped, even when the new text is shorter, and a page mark at its
        // start goes too.
        cur.clear();
      }
    } else {
      cur.push_back(c);
      have = true;
    }
  }
  if (have) lines.push_back(cur);
  return lines;
}

bool has_line(const std::vector<std::string>& lines, const std::string& text) {
  return std::find(lines.begin(), lines.end(), text) != lines.end();
}

int find_line(const std::vector<std::string>& lines, const std::string& text, int from) {
  for (int i = from; i < static_cast<int>(lines.size()); ++i)
    if (lines[i].find(text) != std::string::npos) return i;
  return -1;
}

std::vector<double> node_values(const std::vector<std::string>& lines, const std::string& heading, int node) {
  const int t = find_line(lines, heading);
  if (t < 0) return {};
  for (int k = t + 1; k < static_cast<int>(lines.size()); ++k) {
    // The table ends where another one begins; its own pages repeat it.
    if (lines[k].find("NODAL ") != std::string::npos && lines[k].find(heading) == std::string::npos) break;
    std::istringstream in(lines[k]);
    int n, dsys;
    // Headings and other lines that do not start with two integers are passed over.
    if (!(in >> n >> dsys) || n != node) continue;
    std::vector<double> v;
    double x;
    while (in >> x) v.push_back(x);
    return v;
  }
  return {};
}

std::vector<double> line_numbers(const std::string& line, size_t from) {
  // The start is clamped because substr throws when it lies beyond the end of the line.
  std::istringstream in(line.substr(std::min(from, line.size())));
  std::vector<double> v;
  double x;
  while (in >> x) v.push_back(x);
  return v;
}

std::vector<std::string> universal_dataset(const std::vector<std::string>& uf, const std::string& number) {
  for (size_t k = 1; k < uf.size(); ++k)
    if (uf[k - 1] == "    -1" && uf[k] == number) return std::vector<std::string>(uf.begin() + k + 1, uf.end());
  return {};
}

std::vector<std::string> result_dataset(const std::vector<std::string>& uf, const std::string& title) {
  // The title is matched as a part of the line, so a title that begins another one finds whichever
  // comes first.
  const int k = find_line(uf, "ZEK_7.2 : " + title);
  std::vector<std::string> d;
  if (k < 0) return d;
  for (size_t i = k; i < uf.size() && uf[i] != "    -1"; ++i) d.push_back(uf[i]);
  return d;
}

std::vector<double> numeric_words(const std::string& line) {
  std::istringstream in(line);
  std::vector<double> v;
  std::string w;
  while (in >> w) {
    try {
      size_t used = 0;
      const double x = std::stod(w, &used);
      // stod accepts a leading number, so "12a" would pass as 12 without this test; words that are
      // no number at all throw and are skipped.
      if (used == w.size()) v.push_back(x);
    } catch (...) {
    }
  }
  return v;
}

// "A\r\nB\n" gives A and B with crlf false. Empty text gives no lines and leaves crlf true.
std::vector<std::string> crlf_lines(const std::string& text, bool* crlf) {
  std::vector<std::string> v;
  if (crlf) *crlf = true;
  size_t a = 0;
  while (a < text.size()) {
    size_t b = text.find('\n', a);
    std::string l = text.substr(a, b == std::string::npos ? std::string::npos : b - a);
    if (!l.empty() && l.back() == '\r')
      l.pop_back();
    else if (crlf)
      *crlf = false;
    v.push_back(l);
    if (b == std::string::npos) break;
    a = b + 1;
  }
  return v;
}

zek::RecIn record(int n, int k) {
  zek::RecIn in;
  zek::UOPENX(60, zek::scratch_name(n), zek::UKind::SEQ, zek::UStat::OLD);
  for (int i = 0; i < k; ++i)
    if (!zek::SEQRD(60, in)) in.buf.clear();
  zek::UCLOSE(60);
  in.reset();
  return in;
}

std::string deck(const std::string& control, const std::string& bulk) { return deck_text(control, bulk); }

std::string fixture_deck(const std::string& name, const DeckEdits& edits) {
  std::ifstream f(std::string(ZEK_SOURCE_DIR) + "/tests/decks/" + name);
  std::stringstream s;
  s << f.rdbuf();
  std::string d = s.str();
  // Edits apply in order to the text already changed, so a later one can match what an earlier one
  // put in.
  for (const auto& [from, to] : edits) {
    const size_t p = d.find(from);
    EXPECT_NE(p, std::string::npos) << from;
    if (p != std::string::npos) d.replace(p, from.size(), to);
  }
  return d;
}

AssumeBuilt::AssumeBuilt(std::vector<int> types, bool built) {
  for (int t = 0; t <= 18; ++t) saved_[t] = zek::ELEMENT_TYPES[t].built;
  if (types.empty())
    for (int t = 1; t <= 18; ++t) types.push_back(t);
  for (int t : types) zek::ELEMENT_TYPES[t].built = built;
}

AssumeBuilt::~AssumeBuilt() {
  // Restores the whole table, not just the types named, so guards that overlap must end in reverse
  // order of their creation.
  for (int t = 0; t <= 18; ++t) zek::ELEMENT_TYPES[t].built = saved_[t];
}

std::map<int, std::vector<double>> patran_nodal_values(const std::string& text) {
  std::map<int, std::vector<double>> g;
  std::istringstream in(text);
  std::string line;
  for (int k = 0; k < 4; ++k) std::getline(in, line);
  int label = 0;
  while (std::getline(in, line)) {
    // The carriage return must go first, because the line length decides below whether a label is
    // present.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    size_t at = 0;
    // Values take 13 columns and a label 8: a labelled line of five values has 73 bytes, remainder
    // 8, while a continuation of five has 65, remainder 0, and adds to the last label.
    if (line.size() % 13 == 8) {
      label = std::stoi(line.substr(0, 8));
      at = 8;
    }
    for (; at + 13 <= line.size(); at += 13) g[label].push_back(std::stod(line.substr(at, 13)));
  }
  return g;
}

}  // namespace zektest
