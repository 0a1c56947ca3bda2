// The files a run reads besides its deck, found before anything is opened
// or deleted, and the rule that keeps every one of them from being
// destroyed by the run.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace zek {

// The file name of an "INCLUDE" line (80 columns): columns 9-80 with every
// double quote a blank, first to last non-blank; the one character of
// column 9 when that is shorter than two characters.
std::string include_name(std::string_view line);

// The superelement file of a "CSUPEL" first line (80 columns): the
// non-blank characters from column `from` (0-based) to 80, first 32.
std::string supel_name(std::string_view line, size_t from);

// The included files and superelement files that the deck names, in deck
// order, read the way the bulk-data reader reads them (one level of
// "INCLUDE", up to "ENDDATA", comments skipped).  A superelement file is
// named in both column layouts of the "CSUPEL" line (old and new decks).
std::vector<std::string> run_input_files(const std::string& deck);

// The first of INPUTS that the run would delete, replace or write over, and
// the file through which it would: the input itself when its name is one
// of a scratch, block-store or result file of the current directory;
// otherwise the name it resolves to, the listing, or such a file of the
// directory that is the same file (a link to it).  False when none is.
struct DestroyedInput {
  std::string input, file;
};
bool destroyed_input(const std::vector<std::string>& inputs, const std::string& listing, DestroyedInput& found);

}  // namespace zek
