#include "common/GRDREC.h"

#include "common/UNITS.h"

namespace zek {

GrdRec carve_grid_record(Carve& cv, int64_t n, int64_t nc) {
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

namespace {
// Items into p, or read past when p is null.
void take(RecIn& in, int32_t* p, int64_t n) {
  if (p)
    in.I(p, n);
  else
    in.skip(4 * static_cast<size_t>(n));
}
void take(RecIn& in, double* p, int64_t n) {
  if (p)
    in.R(p, n);
  else
    in.skip(8 * static_cast<size_t>(n));
}
}  // namespace

bool read_grid_record(int unit, const GrdRec& g, int64_t n, int64_t nc) {
  // Straight into the arrays: the record of a big model is not staged.
  const size_t i = 4, r = 8, un = static_cast<size_t>(n), uc = static_cast<size_t>(nc);
  const RecPart parts[] = {{g.gid, i * un},      {g.x1, r * un},     {g.x2, r * un},     {g.x3, r * un},
                           {g.cd, i * un},       {g.td, 9 * r * un}, {g.cid, i * uc},    {g.ctype, i * uc},
                           {g.tc, 9 * r * uc},   {g.origin, 3 * r * uc}};
  size_t size = 0;
  // 104 bytes per grid and per system.
  return read_record_into(unit, parts, size) && static_cast<int64_t>(size) >= 104 * (n + nc);
}

bool AGRRD(int unit, const AgrRec& a, int64_t na) {
  RecIn in;
  if (!SEQRD(unit, in)) return false;
  // 108 bytes per aerodynamic grid.
  if (static_cast<int64_t>(in.size()) < 108 * na) return false;
  take(in, a.gida, na);
  take(in, a.xa, na);
  take(in, a.ya, na);
  take(in, a.za, na);
  take(in, a.cda, na);
  take(in, a.ta, 9 * na);
  take(in, a.owner, na);
  return !in.short_read;
}

void write_grid_record(int unit, const GrdRec& g, int64_t n, int64_t nc) {
  // Built in the kept buffer: a record of a big model is not grown step
  // by step into fresh memory.
  SEQWR(unit, record_buffer()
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
