/*
 * Opens and clears the working files of a run and knows which names belong to it. OPNFIL mode 1
 * deletes leftovers and opens the units needed while the deck is read; mode 2 closes the deck and
 * opens the solution's files, chosen by CTL and sized by MOD, so both must be filled by then.
 * SCRNAM decides what is deleted, while is_reserved_name covers a wider set of names. DirectBlocks
 * changes a unit's record length for a while, so record numbers on that unit mean blocks until it
 * is restored.
 */
#include "common/OPNFIL.h"

#include <sys/resource.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/CONTROL.h"
#include "common/EDIT.h"
#include "common/EQNREC.h"
#include "common/MODEL.h"
#include "common/NEUREC.h"
#include "common/SCRATCHSTORE.h"
#include "common/STOP.h"
#include "common/UNITS.h"

namespace zek {

std::string scratch_name(int n) { return cat("ZEK", fI(n, 3, 3), ".BIN"); }
std::string block_file_name(int n) { return cat("US", fI(n, 4, 4), ".BIN"); }

namespace {

bool digits(const std::string& n, size_t from, size_t count) {
  for (size_t k = from; k < from + count; ++k)
    if (k >= n.size() || n[k] < '0' || n[k] > '9') return false;
  return true;
}

}  // namespace

DirectBlocks::DirectBlocks(int unit, int64_t per) : unit_(unit), per_(per < 1 ? 1 : per), reclen_(URECL(unit)) {
  if (!UISOPEN(unit) || reclen_ < 1) EXSTOP_TEXT(cat("EX_UNIT ", fI(unit, 0), " : Program error"));
  name_ = UNAME(unit);
  UCLOSE(unit);  // the cache's pages go to the file first
  const int64_t bytes = file_length(name_);
  // The division drops a partial block: 26 records of 120 bytes with per = 10 are 3120 bytes,
  // which makes 2 blocks and whole_ = 20. When the length is negative, whole_ stays 0.
  if (bytes >= 0) whole_ = bytes / (reclen_ * per_) * per_;
  UOPENX(unit, name_, UKind::DIR, UStat::OLD, reclen_ * per_);
  open_ = true;
}

DirectBlocks::~DirectBlocks() {
  // Does nothing after restore(), which has cleared open_.
  if (open_) UOPEN(unit_, name_, UKind::DIR, UStat::OLD, reclen_);
}

void DirectBlocks::restore() {
  if (!open_) return;
  // Cleared before the reopening, so the destructor does not try again if UOPENX leaves by an
  // exception.
  open_ = false;
  UOPENX(unit_, name_, UKind::DIR, UStat::OLD, reclen_);
}

bool SCRNAM(const std::string& n) {
  if (n.size() != 10 || n.compare(6, 4, ".BIN") != 0) return false;
  if (n.compare(0, 3, "ZEK") == 0 && digits(n, 3, 3)) {
    // The three characters are known to be digits here, so stoi cannot throw. ZEK000 and ZEK051
    // upwards are refused.
    const int k = std::stoi(n.substr(3, 3));
    return k >= 1 && k <= 50;
  }
  return n.compare(0, 2, "US") == 0 && digits(n, 2, 4) && n.compare(2, 4, "0000") != 0;
}

void delete_scratch_files() {
  // By pattern, not by count: a killed run may have left more files than
  // this one makes.  Only this run is in the directory (RUNLOCK).
  forget_all_stored();
  std::error_code ec;
  // Names are collected first and deleted after the walk, so the directory does not change under
  // its iterator.
  std::vector<std::string> gone;
  for (const auto& e : std::filesystem::directory_iterator(".", ec)) {
    std::error_code e2;
    if (!e.is_directory(e2) && SCRNAM(e.path().filename().string())) gone.push_back(e.path().filename().string());
  }
  for (const std::string& n : gone) FDELETE(n);
}

bool is_reserved_name(const std::string& path) {
  // Case and directory are dropped before the tests: dir/zek001.bin is tested as ZEK001.BIN.
  std::string n = upper(std::filesystem::path(path).filename().string());
  if (n.size() == 10 && n.compare(0, 3, "ZEK") == 0 && digits(n, 3, 3) && n.compare(6, 4, ".BIN") == 0) return true;
  if (n.size() == 10 && n.compare(0, 2, "US") == 0 && digits(n, 2, 4) && n.compare(6, 4, ".BIN") == 0) return true;
  static const char* fixed[] = {"ZEK.UF1", "ZEK.UF2", "ZEK.UF3", "ZEK72.NEU", "ZEK72B.NEU", "ZEK_FEM.NEU",
                                "ZEK_MOD.NEU", "ZEK_RXN.PAT", "ZEK_FBDY.PAT", "ZEK.SUP", "GENEL.SUP",
                                "GSTIFF.BIN", "GSTIFF.DAT", "GMASS.BIN", "GMASS.DAT", LOCKNAME};
  for (const char* f : fixed)
    if (n == f) return true;
  // The per-case PATRAN-form files: "ZEK_SUB" with the case number over its
  // tail, or the number alone when it has more than eight digits.
  for (const char* ext : {".DIS", ".NOD", ".ELS"}) {
    if (n.size() < 5 || n.compare(n.size() - 4, 4, ext) != 0) continue;
    const size_t m = n.size() - 4;
    if (m > 8 && digits(n, 0, m)) return true;
    if (m != 8) continue;
    // d is how many trailing places of the eight hold digits: ZEK_SUB1 matches with d = 1,
    // ZEK_SU12 with d = 2, and 12345678 with d = 8, where nothing of the pattern is left.
    for (size_t d = 1; d <= 8; ++d)
      if (n.compare(0, 8 - d, std::string("ZEK_SUB ", 8 - d)) == 0 && digits(n, 8 - d, d)) return true;
  }
  return false;
}

void OPNFIL(int mode) {
  if (mode == 1) {
    MOD.IPROG = 1;
    delete_scratch_files();
    rlimit rl;
    if (getrlimit(RLIMIT_NOFILE, &rl) == 0 && rl.rlim_cur < 64) {
      // A process may raise its soft limit only up to the hard one, so a hard limit below 64 is
      // the most that can be asked for.
      rl.rlim_cur = rl.rlim_max < 64 ? rl.rlim_max : 64;
      setrlimit(RLIMIT_NOFILE, &rl);
    }
    // The writing unit uses the file name of UNIT_CARDS; mode 2 closes it and reopens the same
    // file for reading as UNIT_CARDS.
    UOPENX(UNIT_CARDWR, scratch_name(UNIT_CARDS), UKind::DIR, UStat::NEW, 120);
    UOPENX(UNIT_LOADS, scratch_name(UNIT_LOADS), UKind::SEQ, UStat::NEW);
    UOPENX(UNIT_ELTAB, scratch_name(UNIT_ELTAB), UKind::SEQ, UStat::NEW);
    UCLOSE(UNIT_ELTAB);
    return;
  }
  if (mode != 2) return;
  UCLOSE(UNIT_DECK);
  UCLOSE(UNIT_CARDWR);
  const int64_t M = MOD.NDOFMX;
  const int sol = CTL.SOL;
  auto in = [sol](std::initializer_list<int> l) {
    for (int s : l)
      if (s == sol) return true;
    return false;
  };
  // Leaves an empty, closed file, so that a later open with UStat::OLD, as read_properties does on
  // UNIT_PROPS, finds one.
  auto create = [](int n) {
    UOPENX(n, scratch_name(n), UKind::SEQ, UStat::REPLACE);
    UCLOSE(n);
  };
  UOPENX(UNIT_CARDS, scratch_name(UNIT_CARDS), UKind::DIR, UStat::OLD, 120);
  create(UNIT_GRIDS);
  create(UNIT_PROFILE);
  UOPENX(UNIT_EQNS, scratch_name(UNIT_EQNS), UKind::DIR, UStat::NEW, EQNLEN);
  UOPENX(UNIT_PHASE, scratch_name(UNIT_PHASE), UKind::SEQ, UStat::NEW);
  // The first part, 4M(M+1) bytes, has room for M(M+1)/2 eight-byte reals, one triangle of an M by
  // M matrix. M = 24 gives 2400 + 960 + 16 = 3376 bytes.
  UOPENX(UNIT_STIFF, scratch_name(UNIT_STIFF), UKind::DIR, UStat::NEW, 4 * M * (M + 1) + 40 * M + 16);
  if (in({1, 3, 5, 6, 7, 8, 9})) UOPENX(UNIT_RECOVER, scratch_name(UNIT_RECOVER), UKind::SEQ, UStat::NEW);
  if (in({3, 7})) UOPENX(UNIT_BUCKLE, scratch_name(UNIT_BUCKLE), UKind::SEQ, UStat::NEW);
  if (in({2, 3, 5, 6, 7, 8, 9}) || MOD.NINERT > 0)
    UOPENX(UNIT_MASS, scratch_name(UNIT_MASS), UKind::DIR, UStat::NEW, 4 * M * (M + 1) + 8 * M);
  create(UNIT_PROPS);
  if (in({6, 8, 9})) UOPENX(UNIT_DAMP, scratch_name(UNIT_DAMP), UKind::DIR, UStat::NEW, 4 * M * (M + 1));
  UOPENX(UNIT_EDGES, scratch_name(UNIT_EDGES), UKind::SEQ, UStat::NEW);
  create(UNIT_FIXDIR);
  UOPENX(UNIT_SCRATCH, scratch_name(UNIT_SCRATCH), UKind::SEQ, UStat::NEW);
  UOPENX(UNIT_MODES, scratch_name(UNIT_MODES), UKind::SEQ, UStat::NEW);
  UOPENX(UNIT_SPILL, scratch_name(UNIT_SPILL), UKind::SEQ, UStat::NEW);
  if (in({6, 8, 9})) UOPENX(UNIT_STRIPS, scratch_name(UNIT_STRIPS), UKind::DIR, UStat::NEW, 1300);
  create(UNIT_GRDEQN);
  UOPENX(UNIT_DOFS, scratch_name(UNIT_DOFS), UKind::DIR, UStat::NEW, 8 * M + 4);
  if (CTL.UFOUT[1] == 1) {
    FDELETE("ZEK.UF1");
    UOPENX(UNIT_UF, "ZEK.UF1", UKind::TXT, UStat::NEW);
  }
  if (CTL.POSTFMT == 3) {
    if (CTL.NEUBIN == 0)
      UOPENX(UNIT_NEUTRAL, "ZEK72.NEU", UKind::TXT, UStat::REPLACE);
    else
      UOPENX(UNIT_NEUTRAL, "ZEK72B.NEU", UKind::SEQ, UStat::REPLACE);
    // The header record of the neutral results file follows here.
    const int32_t head[6] = {0, 0, 0, 0, 0, 0};
    NEUREC(head, 7.24, nullptr, 0);
  }
}

}  // namespace zek
