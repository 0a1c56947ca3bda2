/*
 * Runs the driver of one element type between the start and end marks of its time-log phase. An
 * unknown type is reported on console and listing, and the run then ends without reaching a
 * driver.
 */
#include "model/ELMGEN.h"

#include "common/EDIT.h"
#include "common/LISTING.h"
#include "common/MODEL.h"
#include "common/PTIME.h"
#include "common/STOP.h"
#include "elements/line/OVER01.h"
#include "elements/line/OVER02.h"
#include "elements/line/OVER03.h"
#include "elements/line/OVER04.h"
#include "elements/line/OVER05.h"
#include "elements/line/OVER08.h"
#include "elements/line/OVER09.h"
#include "elements/line/OVER10.h"
#include "elements/line/OVER11.h"
#include "elements/line/OVER12.h"
#include "elements/line/OVER13.h"
#include "elements/line/OVER14.h"
#include "elements/shell/OVER06.h"
#include "elements/shell/OVER07.h"
#include "elements/shell/OVER15.h"
#include "elements/shell/OVER16.h"
#include "elements/shell/OVER17.h"
#include "elements/shell/OVER18.h"

namespace zek {

void ELMGEN(double* work, int64_t maxwrd, int ietype, int iprog) {
  using Driver = void (*)(double*, int64_t);
  // Slot 0 is empty so that the type number is itself the index; the range test below keeps that
  // null entry from being called. A new type needs its entry here and a higher limit there.
  static const Driver OVER[19] = {nullptr, OVER01, OVER02, OVER03, OVER04, OVER05, OVER06, OVER07, OVER08, OVER09,
                                  OVER10,  OVER11, OVER12, OVER13, OVER14, OVER15, OVER16, OVER17, OVER18};
  if (iprog == 1) CONLIN(" ");
  PTIME(ietype, 1);
  if (ietype < 1 || ietype > 18) {
    const std::string text = cat(" ERROR : Element type : ", fI(ietype, 5), " does not exist");
    mark_run_failed();
    CONLIN(text);
    CONLIN("");
    LSTLIN(text);
    LSTLIN("");
    // The phase is closed here because ENDRUN does not come back to the PTIME call at the bottom.
    PTIME(ietype, 2);
    ENDRUN(true);
  }
  OVER[ietype](work, maxwrd);
  PTIME(ietype, 2);
}

}  // namespace zek
