#include "common/GRDREC.h"

#include "common/OPNFIL.h"

namespace zek {

GrdRec GRDCRV(Carve& cv, int64_t n, int64_t nc) {
  GrdRec g;
  g.gid = cv.I(n);
  g.x1 = cv.R(n);
  g.x2 = cv.R(n);
  g.x3 = cv.R(n);
  g.cd = cv.I(n);
  g.td = cv.R(9 * n);
  g.cid = cv.I(nc);
  g.ctype = cv.I(nc);
  g.tc = cv.R(9 * nc);
  g.origin = cv.R(3 * nc);
  return g;
}

bool GRDRD(int unit, const GrdRec& g, int64_t n, int64_t nc) {
  RecIn in;
  if (!SEQRD(unit, in)) return false;
  in.I(g.gid, n);
  in.R(g.x1, n);
  in.R(g.x2, n);
  in.R(g.x3, n);
  in.I(g.cd, n);
  in.R(g.td, 9 * n);
  in.I(g.cid, nc);
  in.I(g.ctype, nc);
  in.R(g.tc, 9 * nc);
  in.R(g.origin, 3 * nc);
  return !in.short_read;
}

void GRDWR(int unit, const GrdRec& g, int64_t n, int64_t nc) {
  SEQWR(unit, Rec()
                  .I(g.gid, n)
                  .R(g.x1, n)
                  .R(g.x2, n)
                  .R(g.x3, n)
                  .I(g.cd, n)
                  .R(g.td, 9 * n)
                  .I(g.cid, nc)
                  .I(g.ctype, nc)
                  .R(g.tc, 9 * nc)
                  .R(g.origin, 3 * nc));
}

}  // namespace zek
