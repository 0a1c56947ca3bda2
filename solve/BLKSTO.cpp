#include "solve/BLKSTO.h"

#include <algorithm>

#include "common/DISKIO.h"
#include "common/OPNFIL.h"
#include "common/STOP.h"
#include "common/UNITS.h"

namespace zek {

int32_t BlkPlan::blockof(int32_t j) const {
  auto it = std::lower_bound(lst.begin(), lst.begin() + nblk, j);
  return static_cast<int32_t>(it - lst.begin()) + 1;
}

bool PLANOK(const BlkPlan& p) {
  if (p.neq < 1 || p.nblk < 1 || p.lblock < 1 || !p.maxa) return false;
  if (static_cast<int32_t>(p.pos.size()) < p.nblk || static_cast<int32_t>(p.lnk.size()) < p.nblk ||
      static_cast<int32_t>(p.lst.size()) < p.nblk)
    return false;
  if (p.maxa[0] != 1) return false;
  for (int32_t j = 2; j <= p.neq; ++j) {
    int64_t d = static_cast<int64_t>(p.maxa[j - 1]) - p.maxa[j - 2];
    if (d < 1 || d > j) return false;
  }
  int32_t prev = 0;
  for (int32_t k = 1; k <= p.nblk; ++k) {
    int32_t last = p.lst[k - 1];
    if (last <= prev || last > p.neq) return false;
    int64_t pos = prev > 0 ? p.maxa[prev - 1] : 0;
    if (p.pos[k - 1] != pos) return false;
    if (p.maxa[last - 1] - pos > p.lblock) return false;
    int32_t first = prev + 1, lnk = p.lnk[k - 1];
    if (lnk < first || lnk > last) return false;
    // No column after the link reaches above the block.
    for (int32_t j = lnk + 1; j <= last; ++j)
      if (j - p.h(j) < first) return false;
    prev = last;
  }
  return prev == p.neq;
}

void RDPLAN(std::string_view module, int32_t* maxa, int32_t neq, int32_t nblk, int64_t lblock, BlkPlan& p) {
  const std::string mod(module);
  if (neq < 1 || nblk < 1 || lblock < 1) EXSTOP(mod);
  if (!UOPEN(UNIT_PROFILE, ZEKNAM(UNIT_PROFILE), UKind::SEQ, UStat::OLD)) EXSTOP(mod);
  RecIn rec;
  bool got = SEQRD(UNIT_PROFILE, rec);
  UCLOSE(UNIT_PROFILE);
  if (!got) EXSTOP(mod);
  rec.I(maxa, neq);
  p.neq = neq;
  p.nblk = nblk;
  p.lblock = lblock;
  p.maxa = maxa;
  p.pos.assign(nblk, 0);
  p.lnk.assign(nblk, 0);
  p.lst.assign(nblk, 0);
  rec.I(p.pos.data(), nblk);
  rec.I(p.lnk.data(), nblk);
  rec.I(p.lst.data(), nblk);
  if (rec.short_read || !PLANOK(p)) EXSTOP(mod);
}

namespace {

void rd_disk(void*, int32_t ifile, double* a, int64_t n) { BLKRD(ifile, a, n); }
void wr_disk(void*, int32_t ifile, const double* a, int64_t n) { BLKWR(ifile, a, n); }

}  // namespace

BlkIO DSKBIO() {
  BlkIO io;
  io.rd = rd_disk;
  io.wr = wr_disk;
  return io;
}

void BLKWR(int32_t ifile, const double* a, int64_t n) {
  int prec = 8;
  DISKIO(const_cast<double*>(a), 1, prec, ifile, n);
}

void BLKRD(int32_t ifile, double* a, int64_t n) {
  int prec = 8;
  DISKIO(a, 2, prec, ifile, n);
}

}  // namespace zek
