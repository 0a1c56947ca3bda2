/*
 * Writes and reads back records of three 4-byte integers, always in the order j, tf, tp.
 */
#include "common/RLDREC.h"

#include "common/STOP.h"

namespace zek {

void RLDWR(int unit, const RldRec& r) {
  Rec w;
  w.i(r.j).i(r.tf).i(r.tp);
  SEQWR(unit, w);
}

bool RLDRD(int unit, RecIn& buf, RldRec& r) {
  if (!SEQRD(unit, buf)) return false;
  if (buf.size() != 12) damaged_record(unit);
  r.j = buf.i();
  r.tf = buf.i();
  r.tp = buf.i();
  return true;
}

}  // namespace zek
