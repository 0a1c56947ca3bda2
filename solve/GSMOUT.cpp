/*
 * Copies the blocks of one assembled matrix from the block store to a text or binary file, one
 * block at a time through BUF. The plan must be read first: it fills MAXA, which is written ahead
 * of the blocks and gives the last term of each.
 */
#include "solve/GSMOUT.h"

#include <string>

#include "common/CONTROL.h"
#include "common/EDIT.h"
#include "common/LISTING.h"
#include "common/MODEL.h"
#include "common/REQUEST.h"
#include "common/UNITS.h"
#include "solve/BLKSTO.h"

namespace zek {

namespace {

constexpr int PERLN = 8;  // values to a text line

void txtints(const int32_t* v, int64_t n) {
  std::string line;
  for (int64_t i = 0; i < n; ++i) {
    line += fI(v[i], 15);
    // A line ends after eight values or at the last one, so five values make one short line and
    // none make no line.
    if ((i + 1) % PERLN == 0 || i + 1 == n) {
      TXTWR(UNIT_GSM, line);
      line.clear();
    }
  }
}

void txtreals(const double* v, int64_t n) {
  std::string line;
  for (int64_t i = 0; i < n; ++i) {
    line += fPE(v[i], 15, 7);
    if ((i + 1) % PERLN == 0 || i + 1 == n) {
      TXTWR(UNIT_GSM, line);
      line.clear();
    }
  }
}

}  // namespace

void GSMOUT(int32_t* MAXA, double* BUF, int KIND) {
  if (KIND != 1 && KIND != 2) return;
  const int32_t req = REQ.MATOUT(1, KIND);
  if (req <= 0) return;
  const bool bin = req == 2;
  CONLIN("");
  const std::string name = cat(KIND == 1 ? "GSTIFF" : "GMASS", bin ? ".BIN" : ".DAT");
  UOPENX(UNIT_GSM, name, bin ? UKind::SEQ : UKind::TXT, UStat::REPLACE);
  const int32_t neq = MOD.NEQ, nblk = MOD.NBLK;
  BlkPlan p;
  read_block_plan("GSMOUT", MAXA, neq, nblk, MOD.LBLOCK, p);
  const int32_t head[2] = {neq, nblk};
  Rec rec;
  if (bin) {
    SEQWR(UNIT_GSM, rec.I(head, 2));
    rec.clear();
    SEQWR(UNIT_GSM, rec.I(MAXA, neq));
  } else {
    txtints(head, 2);
    txtints(MAXA, neq);
  }
  // The blocks of the second matrix follow the NBLK blocks of the first.
  const int32_t file1 = KIND == 1 ? 1 : nblk + 1;
  for (int32_t k = 1; k <= nblk; ++k) {
    progress_line('+', "GSMOUT", k, nblk);
    read_block(file1 + k - 1, BUF, MOD.LBLOCK);
    // For MAXA 1, 3, 5 in one block the range is 1 to 5, so five terms are written.
    const int32_t range[2] = {p.pos[k - 1] + 1, MAXA[p.last(k) - 1]};
    const int64_t n = static_cast<int64_t>(range[1]) - range[0] + 1;
    if (bin) {
      rec.clear();
      SEQWR(UNIT_GSM, rec.I(range, 2).R(BUF, n));
    } else {
      txtints(range, 2);
      txtreals(BUF, n);
    }
  }
  UCLOSE(UNIT_GSM);
}

}  // namespace zek
