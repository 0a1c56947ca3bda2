// ---------------------------------------------------------------------------
// INTERIM stand-ins of the frequency-response result routines still to
// come.  Each keeps the group's contract so that the groups after it find
// their element rows and recovery records: IROW raised and the DOF list
// read per element, the element's dynamic recovery record passed over.
// A requested element ends the run as not available: a partial answer must
// not look like a success.  When a routine lands in its own file, its
// stand-in here goes.
// ---------------------------------------------------------------------------
#include "common/ELMREC.h"
#include "common/STOP.h"
#include "common/UNITS.h"
#include "dynamics/STRESSF.h"
#include "executive/PENDING.h"

namespace zek {

namespace {

void pending_group(FrqCall& c, int t) {
  RecIn in;
  int32_t list1[MAXDOF];
  for (int e = 0; e < frequency_group_size(); ++e) {
    next_frequency_element(c, t, MAXDOF, list1);
    if (!SEQRD(UNIT_RECOVER, in)) damaged_record(UNIT_RECOVER);
    if (frequency_record(c, t) != 0) not_available();
  }
}

}  // namespace

void FSTRES1(FrqCall& c) { pending_group(c, 1); }
void FSTRES2(FrqCall& c) { pending_group(c, 2); }
void FSTRES10(FrqCall& c) { pending_group(c, 10); }
void FSTRES11(FrqCall& c) { pending_group(c, 11); }
void FSTRES12(FrqCall& c) { pending_group(c, 12); }
void FSTRES13(FrqCall& c) { pending_group(c, 13); }
void FSTRES14(FrqCall& c) { pending_group(c, 14); }

}  // namespace zek
// END INTERIM
