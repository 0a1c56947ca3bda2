#include "common/OPNFIL.h"

#include <sys/resource.h>

#include <filesystem>

#include "common/CONTROL.h"
#include "common/EDIT.h"
#include "common/MODEL.h"
#include "common/NEUREC.h"
#include "common/UNITS.h"

namespace zek {

std::string ZEKNAM(int n) { return cat("ZEK", fI(n, 3, 3), ".BIN"); }
std::string USNAM(int n) { return cat("US", fI(n, 4, 4), ".BIN"); }

void DELSCR() {
  for (int n = 1; n <= 50; ++n)
    if (FEXIST(ZEKNAM(n))) FDELETE(ZEKNAM(n));
}

bool RESERVED(const std::string& path) {
  std::string n = upper(std::filesystem::path(path).filename().string());
  auto digits = [&](size_t from, size_t count) {
    for (size_t k = from; k < from + count; ++k)
      if (k >= n.size() || n[k] < '0' || n[k] > '9') return false;
    return true;
  };
  if (n.size() == 10 && n.compare(0, 3, "ZEK") == 0 && digits(3, 3) && n.compare(6, 4, ".BIN") == 0) return true;
  if (n.size() == 10 && n.compare(0, 2, "US") == 0 && digits(2, 4) && n.compare(6, 4, ".BIN") == 0) return true;
  static const char* fixed[] = {"ZEK.UF1", "ZEK.UF2", "ZEK.UF3", "ZEK72.NEU", "ZEK72B.NEU", "ZEK_FEM.NEU",
                                "ZEK_MOD.NEU", "ZEK_RXN.PAT", "ZEK_FBDY.PAT", "ZEK.SUP", "GENEL.SUP",
                                "GSTIFF.BIN", "GSTIFF.DAT", "GMASS.BIN", "GMASS.DAT"};
  for (const char* f : fixed)
    if (n == f) return true;
  return false;
}

void OPNFIL(int mode) {
  if (mode == 1) {
    MOD.IPROG = 1;
    DELSCR();
    rlimit rl;
    if (getrlimit(RLIMIT_NOFILE, &rl) == 0 && rl.rlim_cur < 64) {
      rl.rlim_cur = rl.rlim_max < 64 ? rl.rlim_max : 64;
      setrlimit(RLIMIT_NOFILE, &rl);
    }
    UOPENX(4, ZEKNAM(1), UKind::DIR, UStat::NEW, 120);
    UOPENX(7, ZEKNAM(7), UKind::SEQ, UStat::NEW);
    UOPENX(16, ZEKNAM(16), UKind::SEQ, UStat::NEW);
    UCLOSE(16);
    return;
  }
  if (mode != 2) return;
  UCLOSE(1);
  UCLOSE(4);
  const int64_t M = MOD.NDOFMX;
  const int sol = CTL.SOL;
  auto in = [sol](std::initializer_list<int> l) {
    for (int s : l)
      if (s == sol) return true;
    return false;
  };
  auto create = [](int n) {
    UOPENX(n, ZEKNAM(n), UKind::SEQ, UStat::REPLACE);
    UCLOSE(n);
  };
  UOPENX(1, ZEKNAM(1), UKind::DIR, UStat::OLD, 120);
  create(3);
  create(4);
  UOPENX(8, ZEKNAM(8), UKind::DIR, UStat::NEW, 16);
  UOPENX(9, ZEKNAM(9), UKind::SEQ, UStat::NEW);
  UOPENX(10, ZEKNAM(10), UKind::DIR, UStat::NEW, 4 * M * (M + 1) + 40 * M + 16);
  if (in({1, 3, 5, 6, 7, 8, 9})) UOPENX(11, ZEKNAM(11), UKind::SEQ, UStat::NEW);
  if (in({3, 7})) UOPENX(12, ZEKNAM(12), UKind::SEQ, UStat::NEW);
  if (in({2, 3, 5, 6, 7, 8, 9}) || MOD.NINERT > 0)
    UOPENX(13, ZEKNAM(13), UKind::DIR, UStat::NEW, 4 * M * (M + 1) + 8 * M);
  create(15);
  if (in({6, 8, 9})) UOPENX(27, ZEKNAM(27), UKind::DIR, UStat::NEW, 4 * M * (M + 1));
  UOPENX(28, ZEKNAM(28), UKind::SEQ, UStat::NEW);
  create(29);
  UOPENX(30, ZEKNAM(30), UKind::SEQ, UStat::NEW);
  UOPENX(31, ZEKNAM(31), UKind::SEQ, UStat::NEW);
  UOPENX(32, ZEKNAM(32), UKind::SEQ, UStat::NEW);
  if (in({6, 8, 9})) UOPENX(33, ZEKNAM(33), UKind::DIR, UStat::NEW, 1300);
  create(35);
  UOPENX(36, ZEKNAM(36), UKind::DIR, UStat::NEW, 8 * M + 4);
  if (CTL.UFOUT[1] == 1) {
    FDELETE("ZEK.UF1");
    UOPENX(40, "ZEK.UF1", UKind::TXT, UStat::NEW);
  }
  if (CTL.POSTFMT == 3) {
    if (CTL.NEUBIN == 0)
      UOPENX(43, "ZEK72.NEU", UKind::TXT, UStat::REPLACE);
    else
      UOPENX(43, "ZEK72B.NEU", UKind::SEQ, UStat::REPLACE);
    // The header record of the neutral results file follows here.
    const int32_t head[6] = {0, 0, 0, 0, 0, 0};
    NEUREC(head, 7.24, nullptr, 0);
  }
}

}  // namespace zek
