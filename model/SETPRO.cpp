#include "model/SETPRO.h"

#include "common/CARDS.h"
#include "common/LOCATE.h"
#include "common/OPNFIL.h"
#include "model/DRVSET.h"

namespace zek {

// Stand-in until the set processor is written: reads every card, keeps the
// labels and writes the table with empty member lists.
void SETPRO(int32_t* setid, int32_t*, int32_t* fbid, int32_t* fbcs, int32_t*, int32_t*, int64_t, int64_t) {
  int itype = 0, next = 0;
  for (int32_t i = 0; i < MODI.NSET; ++i) {
    GETCRD(0, itype, next);
    setid[i] = IFIELD(1);
  }
  for (int32_t i = 0; i < MODI.NFBODY; ++i) {
    GETCRD(0, itype, next);
    fbid[i] = IFIELD(1);
    fbcs[i] = IFIELD(2);
  }
  MODI.MAXSET = 0;
  MODI.MAXFB = 0;
  SETCNT.NSET = MODI.NSET;
  SETCNT.MAXSET = 0;
  UOPENX(19, ZEKNAM(19), UKind::SEQ, UStat::NEW);
  SEQWR(19, Rec().I(setid, MODI.NSET).I(fbid, MODI.NFBODY).I(fbcs, MODI.NFBODY));
  UCLOSE(19);
}

}  // namespace zek
