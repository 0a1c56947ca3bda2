#include "model/SETPRO.h"

#include "common/CARDS.h"
#include "common/LOCATE.h"
#include "common/MODEL.h"
#include "common/OPNFIL.h"
#include "model/DRVSET.h"

namespace zek {

// Stand-in until the set processor is written: reads every card, keeps the
// labels and writes the table with empty member lists.
void SETPRO(int32_t* setid, int32_t*, int32_t* fbid, int32_t* fbcs, int32_t*, int32_t*, int64_t, int64_t) {
  int itype = 0, next = 0;
  for (int32_t i = 0; i < MOD.NSET; ++i) {
    GETCRD(0, itype, next);
    setid[i] = IFIELD(1);
  }
  for (int32_t i = 0; i < MOD.NFBODY; ++i) {
    GETCRD(0, itype, next);
    fbid[i] = IFIELD(1);
    fbcs[i] = IFIELD(2);
  }
  MOD.MAXSET = 0;
  MOD.MAXFB = 0;
  SETCNT.NSET = MOD.NSET;
  SETCNT.MAXSET = 0;
  UOPENX(19, ZEKNAM(19), UKind::SEQ, UStat::NEW);
  SEQWR(19, Rec().I(setid, MOD.NSET).I(fbid, MOD.NFBODY).I(fbcs, MOD.NFBODY));
  UCLOSE(19);
}

}  // namespace zek
