/*
 * Reads the property tables from UNIT_PROPS and looks values up in them. The sizes come from MOD
 * through property_counts(), and read_properties uses them to walk eight records in a fixed order,
 * storing only the arrays it is given. RDTABS asks it for the two table arrays alone and returns
 * the column length that table_value needs to find a table again.
 */
#include "common/PROPREC.h"

#include <algorithm>
#include <string>

#include "common/EDIT.h"
#include "common/GETCRD.h"
#include "common/MATMUL.h"
#include "common/MODEL.h"
#include "common/OPNFIL.h"
#include "common/STOP.h"
#include "common/UNITS.h"

namespace zek {

void component_digits(int32_t code, bool sel[7]) {
  std::fill(sel, sel + 7, false);
  // Order, repeats, blanks and digits outside 1..6 do not matter: 1355 sets sel[1], sel[3] and
  // sel[5]. sel[0] stays false.
  for (char c : fI(code, 8))
    if (c >= '1' && c <= '6') sel[c - '0'] = true;
}

int64_t find_material(const double* matrec, int64_t nmat, int64_t mid) {
  for (int64_t j = 1; j <= nmat; ++j)
    if (field_integer(matrec[(j - 1) * MATWDS + (MW_MID - 1)]) == mid) return j;
  return 0;
}

const double* material_column(const double* matrec, int64_t nmat, int64_t i) {
  // Stands in for a material that does not exist, so the 0 that find_material returns when nothing
  // matches can be passed on without a check.
  static const double zero[MATWDS] = {};
  if (i < 1 || i > nmat || !matrec) return zero;
  return matrec + (i - 1) * MATWDS;
}

void write_uf_values(const double* v, int n) {
  std::string line;
  for (int k = 0; k < n; ++k) {
    line += fPE(v[k], 13, 6);
    // Six values go on a line and the last line may be shorter: n = 8 writes 6 and 2, and n = 0
    // writes nothing.
    if ((k + 1) % 6 == 0 || k + 1 == n) {
      TXTWR(UNIT_UF, line);
      line.clear();
    }
  }
}

PropCounts property_counts() {
  PropCounts n;
  n.NMAT = MOD.NMAT;
  n.NLAYS = MOD.NLAYS;
  n.MAXLAY = MOD.MAXLAY;
  n.NPSHEL = MOD.NPSHEL;
  n.NQLOAD = MOD.NQLOAD;
  n.NQPRES = MOD.NQPRES;
  n.NDQPRES = MOD.NDQPRES;
  n.NTABLES = MOD.NTABLES;
  n.MAXTAB = MOD.MAXTAB;
  n.LCASES = MOD.LCASES;
  return n;
}

namespace {
int64_t pos(int64_t n) { return n > 0 ? n : 0; }

void take(RecIn& r, double* p, int64_t n) {
  if (n <= 0) return;
  if (p)
    r.R(p, n);
  else
    r.skip(static_cast<size_t>(8 * n));
}
}  // namespace

bool read_properties(const PropCounts& n, const PropArrays& a) {
  if (!UOPEN(UNIT_PROPS, scratch_name(UNIT_PROPS), UKind::SEQ, UStat::OLD)) return false;
  const int64_t nl = pos(n.NLAYS), lc = pos(n.LCASES);
  RecIn r;
  bool ok = true;
  auto next = [&]() {
    if (!SEQRD(UNIT_PROPS, r)) {
      // After a failed read the buffer is emptied, so the takes that follow cannot pick up data of
      // the previous record.
      r.buf.clear();
      r.reset();
      ok = false;
    }
  };
  next();
  take(r, a.MATREC, MATWDS * pos(n.NMAT));
  ok = ok && !r.short_read;
  next();
  if (a.LAMHDR && nl > 0)
    r.I(a.LAMHDR, LHDWDS * nl);
  else
    r.skip(static_cast<size_t>(4 * LHDWDS * nl));
  take(r, a.LAMPRP, LPRWDS * nl);
  take(r, a.LAMTHM, LTHWDS * nl);
  take(r, a.LAMSTF, LSTWDS * nl);
  take(r, a.PLYTAB, PLYWDS * pos(n.MAXLAY) * nl);
  ok = ok && !r.short_read;
  next();
  take(r, a.PLNPRP, PLNWDS * pos(n.NPSHEL));
  ok = ok && !r.short_read;
  next();
  take(r, a.QLDTAB, QLDWDS * lc * pos(n.NQLOAD));
  ok = ok && !r.short_read;
  next();
  take(r, a.QPRTAB, QPRWDS * lc * pos(n.NQPRES));
  ok = ok && !r.short_read;
  next();
  take(r, a.DPRTAB, DPRWDS * pos(n.NDQPRES));
  ok = ok && !r.short_read;
  next();
  take(r, a.TABHDR, TBHWDS * pos(n.NTABLES));
  ok = ok && !r.short_read;
  next();
  take(r, a.TABPTS, 2 * pos(n.MAXTAB) * pos(n.NTABLES));
  ok = ok && !r.short_read;
  UCLOSE(UNIT_PROPS);
  return ok;
}

int32_t RDTABS(double* TABHDR, double* TABXY, int32_t* TABID, int32_t LDTAB, const char* module) {
  const PropCounts n = property_counts();
  const int32_t ld = static_cast<int32_t>(std::max<int64_t>(n.MAXTAB, 1));
  if (n.NTABLES <= 0) return ld;
  // MAXTAB has to be strictly below LDTAB: 50 points need an LDTAB of at least 51.
  if (n.MAXTAB >= LDTAB) EXSTOP(module);
  PropArrays a;
  a.TABHDR = TABHDR;
  a.TABPTS = TABXY;
  if (!read_properties(n, a)) damaged_record(UNIT_PROPS);
  for (int64_t j = 0; j < n.NTABLES; ++j) {
    TABID[j] = static_cast<int32_t>(TABHDR[TBHWDS * j]);
    // Caps the point count in the header, so table_value cannot run past the ld entries of a
    // column.
    TABHDR[TBHWDS * j + 3] = std::min<double>(TABHDR[TBHWDS * j + 3], n.MAXTAB);
  }
  return ld;
}

double table_value(const double* TABHDR, const double* TABXY, int32_t ld, int32_t pos, double x) {
  const int32_t n = static_cast<int32_t>(TABHDR[TBHWDS * (pos - 1) + 3]);
  // Each table fills 2 * ld words, the x column and then the y column. With ld = 10, table 3 has x
  // from offset 40 and y from 50.
  const double* tx = TABXY + 2 * static_cast<int64_t>(ld) * (pos - 1);
  double y = 0.0;
  TABINT(tx, tx + ld, n, x, y);
  return y;
}

}  // namespace zek
