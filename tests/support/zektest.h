// Test support: run decks the way a user does, in a fresh directory.
#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <istream>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "common/UNITS.h"

namespace zektest {

struct RunResult {
  int status = -1;
  std::string console;  // carriage-control bytes as written
};

struct DeckRun {
  int status = -1;
  std::vector<std::string> con;  // console lines as shown
  std::vector<std::string> lst;  // listing lines as shown
};

// Sends the console to a temporary file while it lives, with console input
// from in (none when null); then back to stdout.
class Console {
 public:
  explicit Console(std::istream* in = nullptr);
  ~Console();
  Console(const Console&) = delete;
  Console& operator=(const Console&) = delete;

  // What was written so far, carriage-control bytes as written.
  std::string text();
  // The same as shown lines.
  std::vector<std::string> lines();

 private:
  std::FILE* f_;
};

// Each test gets its own empty working directory, removed afterwards.
class RunDir : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Writes a text file (lines joined by "\n").
  void write(const std::string& name, const std::string& text);
  // The bytes of file NAME, also of a scratch file held in memory.
  std::string read(const std::string& name) const;
  bool exists(const std::string& name) const;
  std::vector<std::string> files() const;  // names in the directory, sorted

  // FEMAIN in this process: arguments after the program name, console
  // input text.
  RunResult run(const std::vector<std::string>& args, const std::string& input = "");
  // The ZEK program as a child process.
  RunResult run_exe(const std::vector<std::string>& args, const std::string& input = "");
  // Writes deck `file`, runs it in this process, expects exit status want
  // and gives the shown lines of its listing (the file's stem and ".REZ").
  std::vector<std::string> run_listing(const std::string& file, const std::string& text, int want = 0);
  // Writes deck `file`, runs it in this process and gives its exit status
  // with the shown lines of the console and of its listing.
  DeckRun run_deck(const std::string& file, const std::string& text);

  std::string dir;

 private:
  std::string old_;
};

// A run directory for a module driven by hand: the control, model and
// request data start and end cleared, every unit is closed at the end.
class ClearedRunDir : public RunDir {
 protected:
  void SetUp() override;
  void TearDown() override;
};

// The lines a listing or console shows, carriage control applied: each
// element one printed line ("\f" marks a new page at the line's start).
std::vector<std::string> shown(const std::string& bytes);
// True when some shown line equals text exactly.
bool has_line(const std::vector<std::string>& lines, const std::string& text);
// Index of the first shown line that contains text, or -1.
int find_line(const std::vector<std::string>& lines, const std::string& text, int from = 0);

// The numbers after node and displacement system of a node's line in the
// first table under heading (a nodal table of the listing); empty when
// there is none.
std::vector<double> node_values(const std::vector<std::string>& lines, const std::string& heading, int node);

// The numbers of a line from byte `from` on, up to the first word that is
// not one.
std::vector<double> line_numbers(const std::string& line, size_t from = 0);
// The words of a line that are numbers whole (integers and labels such as
// a grid number count too); the other words are passed over.
std::vector<double> numeric_words(const std::string& line);

// Text lines of a file written with CR LF, without their ends; false in
// crlf when a line ends otherwise (or the text does not end a line).
std::vector<std::string> crlf_lines(const std::string& text, bool* crlf = nullptr);
// The lines of universal-file dataset `number` ("    71") after its
// opening "    -1" frame, up to the end of the file; empty when absent.
std::vector<std::string> universal_dataset(const std::vector<std::string>& uf, const std::string& number);
// The lines of the element-result dataset titled "ZEK_7.2 : " and title,
// from its title line up to its closing "    -1"; empty when absent.
std::vector<std::string> result_dataset(const std::vector<std::string>& uf, const std::string& title);

// The values of the grids of a PATRAN .NOD file (41 per grid), by grid
// label.
std::map<int, std::vector<double>> patran_nodal_values(const std::string& text);

// Record k (1-based) of the sequential scratch file ZEKnnn.BIN, read on
// unit 60; empty when absent.
zek::RecIn record(int n, int k);

// Takes element types as built while it lives (all of them when none are
// named): for tests of other phases that meet elements whose generator is
// not built yet.  With built = false the types named stand in for a type
// that is not built.
class AssumeBuilt {
 public:
  explicit AssumeBuilt(std::vector<int> types = {}, bool built = true);
  ~AssumeBuilt();
  AssumeBuilt(const AssumeBuilt&) = delete;
  AssumeBuilt& operator=(const AssumeBuilt&) = delete;

 private:
  bool saved_[19];
};

// Limits this process's address space to what it has mapped now and room
// bytes more (for tests of what happens when memory is refused, in a
// process of their own); false when it cannot.
bool limit_address_space(int64_t room);

// A minimal deck head: "VERSION", the given control lines and "BEGIN BULK".
std::string deck(const std::string& control, const std::string& bulk);

// Edits of a fixture deck: each replaces the first occurrence of its text,
// which the deck must hold.
using DeckEdits = std::vector<std::pair<std::string, std::string>>;
// Deck `name` of tests/decks, with the edits made.
std::string fixture_deck(const std::string& name, const DeckEdits& edits = {});

}  // namespace zektest
