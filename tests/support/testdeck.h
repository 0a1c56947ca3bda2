// Test support for the deck reader: runs the deck-reading phase in-process
// on a deck written into the test's directory.
//
// The control data that a test needs is set by a preset before the phase
// starts, and the deck carries the same control entries, so that the test
// holds whether the control section sets them or not.
#pragma once
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "common/CARDS.h"
#include "common/CONTROL.h"
#include "common/LISTING.h"
#include "common/MODEL.h"
#include "common/NWORDS.h"
#include "common/OPNFIL.h"
#include "common/PTIME.h"
#include "common/STOP.h"
#include "common/UNITS.h"
#include "deck/BDCSORT.h"
#include "deck/MODSUM.h"
#include "executive/DRVSTA.h"
#include "executive/FEMAIN.h"
#include "model/DRVSET.h"
#include "tests/support/deckgen.h"
#include "tests/support/zektest.h"

namespace zektest {

struct DeckOpts {
  std::function<void()> control;  // presets, before the phase
  std::function<void()> after;    // checks after the phase, before the end of run
  int64_t maxwrd;
  bool setup;                     // run the model setup as the main program does
  std::string name;
  // Run once the first scratch files are open, just before the deck is
  // read (the phase's steps are then taken one by one here).
  std::function<void()> opened;

  DeckOpts(std::function<void()> c = {}, std::function<void()> a = {}, int64_t w = zek::MAXWRD_STD, bool s = false,
           std::string n = "DECK.DAT")
      : control(std::move(c)), after(std::move(a)), maxwrd(w), setup(s), name(std::move(n)) {}
};

inline std::string slurp(const std::string& name) {
  std::string s;
  if (std::FILE* f = std::fopen(name.c_str(), "rb")) {
    char buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) s.append(buf, n);
    std::fclose(f);
  }
  return s;
}

// The main program's run with the deck-reading phase, ending the run the way
// a SOL 7 run ends.
inline DeckRun rundeck(const std::string& text, const DeckOpts& o = {}) {
  using namespace zek;
  if (std::FILE* f = std::fopen(o.name.c_str(), "wb")) {
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
  }
  CTL = CtlData{};
  MOD = ModData{};
  CRD = CrdData{};
  reset_listing();
  Console console;
  DeckRun r;
  const std::string listing = listing_name(o.name);
  if (UOPEN(UNIT_DECK, o.name, UKind::TXT, UStat::OLD) && open_listing(listing)) {
    try {
      if (o.control) o.control();
      if (o.opened) {
        OPNFIL(1);
        PTIME(0, 0);
        o.opened();
        BdcsortCarve::run(WORKARR(), o.maxwrd);
        OPNFIL(2);
        MODSUM();
      } else {
        DRVBDC(WORKARR(), o.maxwrd);
      }
      if (o.after) o.after();
      if (o.setup) DRVSET(WORKARR(), MAXWRD_STD);
      ENDRUN();
    } catch (const RunEnded& e) {
      r.status = e.status;
    } catch (const ProgramStop&) {
      r.status = EXIT_PROGRAM;
    }
  }
  r.con = console.lines();
  r.lst = shown(slurp(listing));
  return r;
}

// Control entries and their presets for the common cases.
// A deck whose "VERSION" entry gives the version.
inline std::string vdeck(double version, const std::string& bulk) {
  char v[32];
  std::snprintf(v, sizeof v, "VERSION %.2f\n", version);
  return v + std::string("BEGIN BULK\n") + bulk + "ENDDATA\n";
}

inline std::function<void()> ctl(double version, int sol = 0) {
  return [version, sol] {
    zek::CTL.VERSION = version;
    zek::CTL.SOL = sol;
  };
}

// A deck with VERSION 7.24 and SOLUTION sol.
inline std::string soldeck(int sol, const std::string& bulk, const std::string& more = "") {
  return deck("SOLUTION " + std::to_string(sol) + "\n" + more, bulk);
}

// A deck of SOLUTION sol (control lines `more` added) through the model
// setup; check runs after it, before the end of the run removes the
// scratch files.  checked: the setup returned and check ran.
struct SetupRun : DeckRun {
  bool checked = false;
};
inline SetupRun setupdeck(int sol, const std::string& bulk, const std::function<void()>& check = {},
                          const std::string& more = "") {
  SetupRun r;
  static_cast<DeckRun&>(r) = rundeck(soldeck(sol, bulk, more), DeckOpts(ctl(7.24, sol), [&] {
                                       zek::DRVSET(zek::WORKARR(), zek::MAXWRD_STD);
                                       if (check) check();
                                       r.checked = true;
                                     }));
  return r;
}

// A superelement file as its writer makes it: header, labels, one record
// per case identifier, then the pair records.
inline void supfile(const std::string& name, const std::vector<int32_t>& cases, int nsup) {
  zek::UOPEN(zek::UNIT_BLOCKS, name, zek::UKind::SEQ, zek::UStat::REPLACE);
  zek::SEQWR(zek::UNIT_BLOCKS, zek::Rec().i(1).i(nsup).i(static_cast<int32_t>(cases.size())));
  zek::Rec labels;
  for (int k = 1; k <= nsup; ++k) labels.i(100 + k);
  zek::SEQWR(zek::UNIT_BLOCKS, labels);
  for (int32_t c : cases) zek::SEQWR(zek::UNIT_BLOCKS, zek::Rec().i(c));
  zek::SEQWR(zek::UNIT_BLOCKS, zek::Rec().i(6).R(std::vector<double>(21, 1.0).data(), 21));
  zek::UCLOSE(zek::UNIT_BLOCKS);
}

inline int count_lines(const std::vector<std::string>& lines, const std::string& text) {
  int n = 0;
  for (const auto& l : lines) n += l == text;
  return n;
}

}  // namespace zektest
