/*
 * Writes the filed columns of the line elements as output vectors. A record holds one element with
 * POSTCOL values per load case, and both output formats read the record file from its start
 * through next_post_record. The neutral format needs a single pass, element by element. The FEMAP
 * format wants one block per case and one vector per column, so it reads the file once per case,
 * gathers that case in PCASE and PEIDS, and then writes it column by column.
 */
#include "results/line/POSTPAT.h"

#include <algorithm>
#include <unordered_map>

#include "common/CONTROL.h"
#include "common/EDIT.h"
#include "common/ELMREC.h"
#include "common/FEMSET.h"
#include "common/LISTING.h"
#include "common/MODEL.h"
#include "common/NEUREC.h"
#include "common/RESREC.h"
#include "common/STOP.h"
#include "common/UNITS.h"
#include "solve/NODRES.h"

namespace zek {

namespace {

// The position is the column number less one, so the order must stay that of the filed columns: 1
// to 8 general values and stresses, 9 to 24 set G, 25 to 40 set E.
const char* const TITLES[POSTCOL] = {
    "AREA - section area",      "L  - grid distance",       "Le - element lenght",      "Q - balancing shear flow",
    "Qmax - max. shear flow",   "SigA - axial stress (E)",  "Sig  - axial stress (E)",  "SigB - axial stress (E)",
    "PA  - axial force (G)",    "P   - axial force (G)",    "PB  - axial force (G)",    "M1A - bending moment (G)",
    "M1  - bending moment (G)", "M1B - bending moment (G)", "V1A - shear force (G)",    "V1  - shear force (G)",
    "V1B - shear force (G)",    "M2A - bending moment (G)", "M2  - bending moment (G)", "M2B - bending moment (G)",
    "V2A - shear force (G)",    "V2  - shear force (G)",    "V2B - shear force (G)",    "Mt  - Torsion moment (G)",
    "PA  - axial force (E)",    "P   - axial force (E)",    "PB  - axial force (E)",    "M1A - bending moment (E)",
    "M1  - bending moment (E)", "M1B - bending moment (E)", "V1A - shear force (E)",    "V1  - shear force (E)",
    "V1B - shear force (E)",    "M2A - bending moment (E)", "M2  - bending moment (E)", "M2B - bending moment (E)",
    "V2A - shear force (E)",    "V2  - shear force (E)",    "V2B - shear force (E)",    "Mt  - torsion moment (E)"};

// Next record of ZEK023.BIN into PVALS; false at its end.
bool next_post_record(int32_t& eid, double* PVALS) {
  // A negative return, or a record whose column count differs from the requested one, ends in
  // damaged_record; zero is the normal end and leaves nc unchecked.
  int nc = 0;
  const int got = read_post_record(eid, nc, PVALS, std::max(MOD.LCASES, 0));
  if (got < 0 || (got > 0 && nc != REQ.POSTOUT[16])) damaged_record(UNIT_POSTR);
  return got > 0;
}

}  // namespace

std::string post_column_title(int k) { return k >= 1 && k <= POSTCOL ? TITLES[k - 1] : ""; }

bool post_column_links(int k) {
  // The middle column of each (A, mean, B) triple: the stresses and the
  // seven force triples of each set.
  switch (k) {
    case 7: case 10: case 13: case 16: case 19: case 22:
    case 26: case 29: case 32: case 35: case 38: return true;
    default: return false;
  }
}

void POSTPAT(const int32_t* IELEM, const int32_t* LCID, double* PVALS, double* PCASE, int32_t* PEIDS) {
  if (CTL.POSTFMT == 1) return;
  CONLIN("");
  const int nc = REQ.POSTOUT[16];
  const int64_t lcases = std::max(MOD.LCASES, 0), ntot = std::max(MOD.NTOT, 0);
  // Done ahead of the checks for an open output file, so these two scratch files go even when
  // nothing is written below.
  if (UISOPEN(UNIT_ENDF)) UCLOSE(UNIT_ENDF, true);
  if (UISOPEN(UNIT_EDGEF)) UCLOSE(UNIT_EDGEF, true);
  int32_t eid = 0;
  if (CTL.POSTFMT == 3) {
    if (!UISOPEN(UNIT_NEUTRAL)) return;
    // Element label -> type code of its first row.
    std::unordered_map<int32_t, int32_t> type;
    type.reserve(ntot);
    for (int64_t r = 1; r <= ntot; ++r) type.emplace(element_word(IELEM, r, IE_EID), element_word(IELEM, r, IE_TYPE));
    UREWIND(UNIT_POSTR);
    while (next_post_record(eid, PVALS)) {
      const auto it = type.find(eid);
      // A label that is in no element row is still written, with type code 0.
      const int32_t t = it == type.end() ? 0 : it->second;
      for (int64_t c = 0; c < lcases; ++c) {
        const int32_t head[6] = {100000, 100, LCID[c], eid, t, 0};
        NEUREC(head, 0.0, PVALS + POSTCOL * c, nc);
      }
    }
    return;
  }
  if (!UISOPEN(UNIT_FEMAP)) return;
  const double crit = REQ.CRITLV(1, 7);
  for (int64_t j = 0; j < lcases; ++j) {
    progress_line('+', "POSTP", j + 1, lcases);
    UREWIND(UNIT_POSTR);
    int64_t ne = 0;
    while (next_post_record(eid, PVALS)) {
      // PCASE and PEIDS have room for NTOT elements, so a surplus record must stop the run before
      // it is stored.
      if (ne >= ntot) damaged_record(UNIT_POSTR);
      PEIDS[ne] = eid;
      double* v = PVALS + POSTCOL * j;
      // Rounds in place in PVALS, which the next record overwrites; a level of zero or less leaves
      // the values as filed.
      if (crit > 0.0)
        for (int i = 0; i < nc; ++i) v[i] = rounded_for_post(v[i], crit);
      std::copy(v, v + nc, PCASE + POSTCOL * ne);
      ++ne;
    }
    femap_block_begin();
    for (int k = 1; k <= nc; ++k) {
      // The neighbours of vector 20000+k: for k = 7 these are 20006 and 20008, the END-A and END-B
      // stresses around the mean.
      const int32_t links[2] = {19999 + k, 20001 + k};
      femap_vector_head(static_cast<int32_t>(j + 1), 20000 + k, TITLES[k - 1], 3, 8,
                        post_column_links(k) ? links : nullptr);
      for (int64_t e = 0; e < ne; ++e) femap_vector_value(PEIDS[e], PCASE[(k - 1) + POSTCOL * e]);
      femap_vector_end();
    }
    femap_block_end();
  }
}

}  // namespace zek
