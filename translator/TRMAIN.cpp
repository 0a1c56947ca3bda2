/*
 * Holds the console dialogue of the translator: it asks for the direction and the input deck,
 * derives the output name, opens the units and runs NASIN or NASOUT. Unit 1 is the input, 2 the
 * output deck, 3 a scratch file and 4 the warnings file. When the console input ends at a
 * question, console_answer throws, and TRMAIN catches it, discards the output and returns an error
 * status.
 */
#include "translator/TRMAIN.h"

#include <filesystem>

#include "common/EDIT.h"
#include "common/PTIME.h"
#include "common/STOP.h"
#include "translator/GETFLDS.h"
#include "translator/NASIN.h"
#include "translator/NASOUT.h"
#include "translator/TRUNIT.h"

namespace zek {

namespace {

// Closes nothing: callers release their open units first.
int fail(const std::string& message) {
  CONLIN(message);
  CONLIN("");
  return EXIT_ERROR;
}

// Also finds one file under two spellings or links. If the comparison fails, for instance because
// a file does not exist, the names count as different.
bool same_file(const std::string& a, const std::string& b) {
  std::error_code ec;
  return a == b || std::filesystem::equivalent(a, b, ec);
}

int dialogue() {
  CONLIN("");
  CONLIN(" ZEKTRA Input File Translator - version 7.2");
  CONLIN(" NASTRAN and ZEK bulk-data decks, one into the other");
  CONLIN("");
  CONLIN(" Translation type");
  CONLIN("");
  CONLIN("   1. NASTRAN -> ZEK");
  CONPRM("   2. ZEK -> NASTRAN ... ");
  double v = 0.0;
  std::string a = console_answer();
  const bool number = RDINT(std::string_view(a).substr(0, std::min<size_t>(a.size(), 8)), v);
  // Anything but 1 or 2, text included, becomes 0 and ends the run without a second try.
  const int type = !number ? 0 : v == 1.0 ? 1 : v == 2.0 ? 2 : 0;
  if (type == 0) return fail(" ERROR : Translation type must be 1 or 2");

  CONLIN(" ");
  std::string input;
  bool open = false;
  for (int attempt = 1; attempt <= 3 && !open; ++attempt) {
    CONPRM(" Input file ............ ");
    a = console_answer();
    input = std::string(rtrim(a));  // whole: a path cut short names another file or none
    open = TROPEN(1, input, TrMode::OLD);
  }
  if (!open) return fail(cat(" ERROR : Input file ", input, " cannot be opened"));

  // The warnings file is emptied when the translation starts.
  if (same_file(input, "ZEKTRA.ERR")) {
    TRCLOS(1);
    return fail(cat(" ERROR : Input file ", input, " is the warnings file of the translator"));
  }
  const std::string output = OUTNAM(input, type);
  // The deck being read is never offered for deletion.
  if (same_file(input, output)) {
    TRCLOS(1);
    return fail(cat(" ERROR : Output file ", output, " is the input file"));
  }
  std::error_code ec;
  if (std::filesystem::exists(output, ec)) {
    CONLIN("");
    CONPRM(cat(" Output file ", output, " already exists.", " OK to overwrite [Y/N] ? ... "));
    a = console_answer();
    // Only an answer starting with Y or y overwrites; an empty line means no.
    if (a.empty() || (a[0] != 'Y' && a[0] != 'y')) {
      TRCLOS(1);
      return fail(cat(" ERROR : Output file ", output, " is kept; nothing was translated"));
    }
    std::filesystem::remove(output, ec);
  }
  if (!TROPEN(2, output, TrMode::NEW)) {
    TRCLOS(1);
    return fail(cat(" ERROR : Cannot open file ", output));
  }
  // Without them nothing is translated: the output deck just made goes.
  if (!TROPEN(3, "", TrMode::SCRATCH)) {
    TRCLOS(2, true);
    TRCLALL();
    return fail(" ERROR : Cannot open a scratch file");
  }
  if (!TROPEN(4, "ZEKTRA.ERR", TrMode::UNKNOWN)) {
    TRCLOS(2, true);
    TRCLALL();
    return fail(" ERROR : Cannot open file ZEKTRA.ERR");
  }
  const int status = type == 1 ? NASIN() : NASOUT();
  TRCLALL();
  // Asked after all units are closed; a failure on either file replaces the status of the
  // translation.
  if (TRFAIL(2) || TRFAIL(4)) {
    // A deck left half written is no translation.
    std::filesystem::remove(output, ec);
    return fail(std::string(DISK_FULL));
  }
  return status;
}

}  // namespace

std::string console_answer() {
  std::string a;
  // Throwing keeps an ended console distinct from an empty answer.
  if (!CONGET(a)) throw ConsoleEnded{};
  return a;
}

std::string OUTNAM(const std::string& input, int type) {
  const char* ext = type == 2 ? ".NAS" : ".ZEK";
  const size_t sep = input.find_last_of("/\\");
  const size_t dot = input.rfind('.');
  // A dot counts only after the last separator: for type 2 "deck.dat" becomes "deck.NAS", but
  // "run.1/deck" becomes "run.1/deck.NAS".
  if (dot != std::string::npos && (sep == std::string::npos || dot > sep)) return input.substr(0, dot) + ext;
  return input + ext;
}

int TRMAIN() {
  int status;
  try {
    status = dialogue();
  } catch (const ConsoleEnded&) {
    // A deck left half written is no translation.
    TRCLOS(2, true);
    drop_empty_warnings();
    TRCLALL();
    CONLIN("");
    status = fail(" ERROR : End of console input");
  }
  FLUSHCON();
  return status;
}

}  // namespace zek
