#include "executive/FEMAIN.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/CARDS.h"
#include "common/CONTROL.h"
#include "common/EDIT.h"
#include "common/LISTING.h"
#include "common/MODEL.h"
#include "common/NWORDS.h"
#include "common/OPNFIL.h"
#include "common/PTIME.h"
#include "common/RUNLOCK.h"
#include "common/STOP.h"
#include "common/UNITS.h"
#include "deck/BDCSORT.h"
#include "deck/MODSUM.h"
#include "deck/RUNINPUTS.h"
#include "executive/DRVMOD.h"
#include "executive/DRVSTA.h"
#include "executive/DRVSUP.h"
#include "model/DRVSET.h"

namespace zek {

namespace {

// Shared data of one run back to its defaults, so that one process can
// run several decks (the tests do).
void reset_run() {
  CTL = CtlData{};
  REQ = ReqData{};
  MOD = ModData{};
  CRD = CrdData{};
  reset_listing();
}

// Why a deck cannot be read, in the words of the platform.
std::string why_unreadable(const std::string& name) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::file_status st = fs::status(name, ec);
  if (st.type() == fs::file_type::not_found) return "no such file";
  if (st.type() == fs::file_type::directory) return "it is a directory";
  if (ec) return ec.message();
  // Opening a pipe waits for a writer that may never come.
  if (st.type() != fs::file_type::regular) return "not a readable text file";
  if (std::FILE* f = std::fopen(name.c_str(), "rb")) {
    std::fclose(f);
    return "not a readable text file";
  }
  return std::strerror(errno);
}

// The system refused memory that a module asked for (an address-space or
// memory limit below what the model needs): the run ends like any other
// failure, said and cleaned up, the unwinding having given the memory back.
int end_out_of_memory() {
  try {
    ERRLIN(" ERROR : Not enough memory for this model: the system refused an allocation");
    ENDRUN(true);
  } catch (const RunEnded& e) {
    FLUSHCON();
    return e.status;
  }
}

}  // namespace

void DRVBDC(double* work, int64_t maxwrd) {
  OPNFIL(1);
  PTIME(0, 0);
  BdcsortCarve::run(work, maxwrd);
  OPNFIL(2);
  MODSUM();
}

int FEMAIN(int argc, char** argv, RunUpTo upto) {
  reset_run();
  CONLIN("");
  CONLIN(" ZEK Finite Element Solver - version 7.24");
  CONLIN(" Linear static and dynamic analysis of structures");
  CONLIN("");
  // A deck's path is taken whole: cut to a fixed field, a long path would
  // name another file or none.
  std::string deck = argc > 1 && argv[1] ? std::string(argv[1]) : std::string();
  bool open = false;
  for (int attempt = 1; attempt <= 3 && !open; ++attempt) {
    if (attempt > 1) {
      CONPRM(" Input file : ");
      std::string answer;
      // No one to answer: asking again would only repeat the prompt.
      if (!CONGET(answer)) break;
      deck = std::string(rtrim(answer));
    }
    open = !deck.empty() && UOPEN(UNIT_DECK, deck, UKind::TXT, UStat::OLD);
  }
  if (!open) {
    CONLIN(deck.empty() ? std::string(" ERROR : No input file given")
                        : cat(" ERROR : Input file ", deck, " cannot be opened (", why_unreadable(deck), ")"));
    CONLIN("");
    FLUSHCON();
    return EXIT_NODECK;
  }
  const std::string listing = listing_name(deck);
  // No input of the run may be one of the files that it deletes or
  // replaces: found before any of them is touched.
  std::vector<std::string> inputs{deck};
  for (std::string& name : run_input_files(deck)) inputs.push_back(std::move(name));
  if (DestroyedInput d; destroyed_input(inputs, listing, d)) {
    UCLOSE(UNIT_DECK);
    CONLIN(d.file == d.input
               ? cat(" ERROR : Input file ", d.input, " has the name of a file that the run deletes or replaces")
               : cat(" ERROR : Input file ", d.input, " is the file ", d.file, " that the run deletes or replaces"));
    CONLIN("");
    FLUSHCON();
    return EXIT_ERROR;
  }
  // Runs of one directory share their scratch files: one at a time (the
  // guard above keeps the lock file from being an input).
  RunLock lock;
  if (const RunLock::Result l = lock.take(); l != RunLock::TAKEN) {
    UCLOSE(UNIT_DECK);
    CONLIN(l == RunLock::BUSY ? std::string(" ERROR : Another ZEK run is active in this directory")
                              : cat(" ERROR : Lock file ", LOCKNAME, " cannot be created in this directory"));
    CONLIN("");
    FLUSHCON();
    return EXIT_ERROR;
  }
  if (!open_listing(listing)) {
    UCLOSE(UNIT_DECK);
    CONLIN(cat(" ERROR : Listing file ", listing, " cannot be created"));
    CONLIN("");
    FLUSHCON();
    return EXIT_ERROR;
  }
  try {
    double* work = WORKARR();
    DRVBDC(work, MAXWRD_STD);
    DRVSET(work, MAXWRD_STD);
    switch (upto == RunUpTo::SETUP ? 7 : CTL.SOL) {
      case 1:
      case 3:
        DRVSTA(work, MAXWRD_STD);
        DRVPST(work, MAXWRD_STD);
        break;
      case 2: DRVMOD(work, MAXWRD_STD); break;
      case 4: DRVSUP(work, MAXWRD_STD); break;
      case 5:
        DRVMOD(work, MAXWRD_STD);
        DRVTRA(work, MAXWRD_STD);
        break;
      case 6:
        DRVMOD(work, MAXWRD_STD);
        DRVFRQ(work, MAXWRD_STD);
        break;
      case 7: break;
      case 8:
      case 9:
        DRVMOD(work, MAXWRD_STD);
        DRVFRQ(work, MAXWRD_STD);
        DRVPSD(work, MAXWRD_STD);
        break;
      default: DRVCHK(work, MAXWRD_STD); break;
    }
    ENDRUN();
  } catch (const RunEnded& e) {
    FLUSHCON();
    return e.status;
  } catch (const ProgramStop&) {
    FLUSHCON();
    return EXIT_PROGRAM;
  } catch (const std::bad_alloc&) {
    return end_out_of_memory();
  } catch (const std::length_error&) {
    return end_out_of_memory();
  }
}

}  // namespace zek
