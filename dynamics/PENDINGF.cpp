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

void FSTRES3(FrqCall& c) { pending_group(c, 3); }
void FSTRES4(FrqCall& c) { pending_group(c, 4); }
void FSTRES5(FrqCall& c) { pending_group(c, 5); }
void FSTRES6(FrqCall& c) { pending_group(c, 6); }
void FSTRES7(FrqCall& c) { pending_group(c, 7); }
void FSTRES15(FrqCall& c) { pending_group(c, 15); }
void FSTRES16(FrqCall& c) { pending_group(c, 16); }
void FSTRES17(FrqCall& c) { pending_group(c, 17); }
void FSTRES18(FrqCall& c) { pending_group(c, 18); }

}  // namespace zek
// END INTERIM
