/*
 * Unpacks the set table, a single record, into the caller's arrays in the order its fields were
 * stored.
 */
#include "common/SETREC.h"

#include "common/UNITS.h"

namespace zek {

bool read_set_table(int unit, int32_t* setid, int32_t* member, int64_t ld, int64_t nset, int64_t maxset, int32_t* fbid,
           int32_t* fbcs, int32_t* fbelem, int32_t* fbnode, int64_t ldfb, int64_t nfbody, int64_t maxfb) {
  RecIn in;
  if (!SEQRD(unit, in)) return false;
  const int64_t nf = fbid ? nfbody : 0;
  // A longer record passes; two sets of up to three entries without free bodies need 4 * 2 * (1 +
  // 3) = 32 bytes.
  if (static_cast<int64_t>(in.size()) < 4 * set_table_length(nset, maxset, nf, maxfb)) return false;
  in.I(setid, nset);
  for (int64_t s = 0; s < nset; ++s) in.I(member + s * ld, maxset);
  if (nf == 0) return true;
  in.I(fbid, nf);
  in.I(fbcs, nf);
  for (int64_t f = 0; f < nf; ++f) in.I(fbelem + f * ldfb, maxfb);
  for (int64_t f = 0; f < nf; ++f) in.I(fbnode + f * ldfb, maxfb);
  return true;
}

}  // namespace zek
