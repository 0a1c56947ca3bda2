#include "model/SETPRO.h"

#include <algorithm>
#include <cstdlib>

#include "common/CARDS.h"
#include "common/GETCRD.h"
#include "common/MATMUL.h"
#include "common/MODEL.h"
#include "common/OPNFIL.h"
#include "common/PROPREC.h"
#include "common/STOP.h"
#include "common/UNITS.h"
#include "deck/CRDTAB.h"

namespace zek {

namespace {

// A list being filled: its entries and their count, bounded by the room
// the driver carved for it.
struct List {
  int32_t* e;
  int64_t n;
  int64_t room;
  void add(int32_t v) {
    if (n < room) e[n++] = v;
  }
  // "THRU" after an entry opens a range at it; before any entry it is void.
  void thru() {
    if (n > 0) e[n - 1] = -std::abs(e[n - 1]);
  }
};

// An item is an integer field above 0.
bool item(int f) { return CRD.IFLD[f] == FINT && field_integer(CRD.RFLD[f]) > 0; }

// The next line of a card of type want.
int line(int want, const char* module) {
  int itype = 0, next = 0;
  GETCRD(1, itype, next);
  if (itype != want) EXSTOP(module);
  return next;
}

}  // namespace

void SETPRO(int32_t* setid, int32_t* member, int32_t* fbid, int32_t* fbcs, int32_t* fbelem, int32_t* fbnode,
            int64_t ls, int64_t lf) {
  const int64_t nset = std::max(MOD.NSET, 0), nfb = std::max(MOD.NFBODY, 0);
  const int kset = ICARD("SET"), kfb = ICARD("FREEBODY");

  ZEROI(setid, nset);
  ZEROI(member, ls * nset);
  int64_t maxset = 0;
  for (int64_t i = 0; i < nset; ++i) {
    int next = line(kset, "SETPRO");
    setid[i] = field_integer(CRD.RFLD[1]);
    List l{member + i * ls, 0, ls};
    for (int first = 2;; first = 1) {
      for (int f = first; f <= 8; ++f) {
        if (item(f))
          l.add(field_integer(CRD.RFLD[f]));
        else if (CRD.IFLD[f] == KTHRU)
          l.thru();
      }
      if (next != 0) break;
      next = line(kset, "SETPRO");
    }
    maxset = std::max(maxset, l.n);
  }

  ZEROI(fbid, nfb);
  ZEROI(fbcs, nfb);
  ZEROI(fbelem, lf * nfb);
  ZEROI(fbnode, lf * nfb);
  int64_t maxfb = 0;
  for (int64_t k = 0; k < nfb; ++k) {
    int next = line(kfb, "SETPRO");
    fbid[k] = field_integer(CRD.RFLD[1]);
    fbcs[k] = field_integer(CRD.RFLD[2]);
    List elem{fbelem + k * lf, 0, lf}, node{fbnode + k * lf, 0, lf};
    List* cur = &elem;  // a free body starts with elements
    while (next == 0) {
      next = line(kfb, "SETPRO");
      for (int f = 1; f <= 8; ++f) {
        const int kind = CRD.IFLD[f];
        if (kind == KELEM)
          cur = &elem;
        else if (kind == KNODE)
          cur = &node;
        else if (kind == KTHRU)
          cur->thru();
        else if (item(f))
          cur->add(field_integer(CRD.RFLD[f]));
      }
    }
    maxfb = std::max({maxfb, elem.n, node.n});
  }

  MOD.MAXSET = static_cast<int>(maxset);
  MOD.MAXFB = static_cast<int>(maxfb);

  // The record holds MAXSET and MAXFB entries per column, not the carved room.
  Rec r;
  r.I(setid, nset);
  for (int64_t i = 0; i < nset; ++i) r.I(member + i * ls, maxset);
  r.I(fbid, nfb).I(fbcs, nfb);
  for (int64_t k = 0; k < nfb; ++k) r.I(fbelem + k * lf, maxfb);
  for (int64_t k = 0; k < nfb; ++k) r.I(fbnode + k * lf, maxfb);
  UOPENX(UNIT_SETS, scratch_name(UNIT_SETS), UKind::SEQ, UStat::NEW);
  SEQWR(UNIT_SETS, r);
  UCLOSE(UNIT_SETS);
}

}  // namespace zek
