/*
 * The code writes a text results file in numbered blocks, each opened and closed by a line holding
 * -1. FEMSET starts the file and lists the output sets in block 450, with titles from load cases,
 * time steps or modes. Result vectors follow in block 451: begin, then for each vector a head, its
 * values and an end line, then the block end. The set numbers given with the vectors must be those
 * listed by FEMSET.
 */
#include "common/FEMSET.h"

#include <string>

#include "common/CONTROL.h"
#include "common/EDIT.h"
#include "common/LISTING.h"
#include "common/MODEL.h"
#include "common/STOP.h"
#include "common/UNITS.h"

namespace zek {

namespace {

void output_set(int64_t id, const std::string& title, int type) {
  TXTWR(UNIT_FEMAP, fI(id, 6));
  TXTWR(UNIT_FEMAP, title);
  TXTWR(UNIT_FEMAP, cat(fI(0, 6), " ", fI(type, 6)));
  TXTWR(UNIT_FEMAP, fPE(0.0, 12, 5));
  TXTWR(UNIT_FEMAP, fI(1, 6));
  TXTWR(UNIT_FEMAP, "<NULL>");
}

// Both forms fit the 25 columns to which femap_vector_head pads a title: 20 + 5 characters, or 15
// + 8 for an id above 99999.
std::string load_case_title(int32_t id) {
  return id <= 99999 ? cat("ZEK_7.2 : LOAD CASE ", fI(id, 5)) : cat("ZEK_7.2 : LOAD ", fI(id, 8));
}

std::string mode_title(int j) { return cat("ZEK_7.2 : MODE NO ", fI(j, 3)); }

std::string buckling_title(int j, int32_t id) {
  return id <= 99999 ? cat("MODE ", fI(j, 3), ",   L.CASE ", fI(id, 5))
                     : cat("MODE ", fI(j, 3), ", L.CASE ", fI(id, 8));
}

}  // namespace

void FEMSET(double*, int32_t* IW, int MODE) {
  if (MODE != 1 && MODE != 2) return;
  const std::string name = MODE == 1 ? "ZEK_FEM.NEU" : "ZEK_MOD.NEU";
  if (FEXIST(name)) FDELETE(name);
  UOPENX(UNIT_FEMAP, name, UKind::TXT, UStat::NEW);
  TXTWR(UNIT_FEMAP, "   -1");
  TXTWR(UNIT_FEMAP, fI(100, 6));
  TXTWR(UNIT_FEMAP, "<NULL>");
  TXTWR(UNIT_FEMAP, "4.0");
  TXTWR(UNIT_FEMAP, "   -1");
  // The -1 before this one closes the first block; this one opens block 450, which stays open
  // until the last line of FEMSET.
  TXTWR(UNIT_FEMAP, "   -1");
  TXTWR(UNIT_FEMAP, fI(450, 6));
  const int sol = CTL.SOL;
  const int32_t lcases = MOD.LCASES > 0 ? MOD.LCASES : 0, lambda = CTL.LAMBDA > 0 ? CTL.LAMBDA : 0;
  const int32_t steps = CTL.INCREMEN + 1 > 0 ? CTL.INCREMEN + 1 : 0;
  // These titles show load case ids, so the list is read from the start of the loads file. IW must
  // have room for lcases values.
  if ((MODE == 1 && (sol == 1 || sol == 3)) || (MODE == 2 && sol == 3)) {
    UREWIND(UNIT_LOADS);
    RecIn r;
    if (lcases > 0 && (!SEQRD(UNIT_LOADS, r) || static_cast<int64_t>(r.size()) < 4 * static_cast<int64_t>(lcases))) {
      damaged_record(UNIT_LOADS);
    }
    r.I(IW, lcases);
  }
  if (MODE == 1) {
    if (sol == 1 || sol == 3)
      for (int32_t i = 1; i <= lcases; ++i) output_set(i, load_case_title(IW[i - 1]), 1);
    else if (sol == 5)
      for (int32_t k = 1; k <= steps; ++k) output_set(k, cat("ZEK_7.2 : TIME ", fI(k, 4)), 3);
    else if (sol == 8 || sol == 9)
      output_set(1, "ZEK_7.2 : PSD SUMMARY", 4);
  } else {
    // Mode sets are numbered after those of the MODE 1 file, so the two do not clash. In solution
    // 3 with 2 cases and 3 modes, cases take 1 and 2, and mode 1 of case 2 is 2 + 3 + 1 = 6. The
    // sum is 64-bit because the product can outgrow 32 bits.
    if (sol == 2)
      for (int32_t j = 1; j <= lambda; ++j) output_set(j, mode_title(j), 2);
    else if (sol == 3)
      for (int32_t i = 1; i <= lcases; ++i)
        for (int32_t j = 1; j <= lambda; ++j)
          output_set(static_cast<int64_t>(lcases) + static_cast<int64_t>(i - 1) * lambda + j,
                     buckling_title(j, IW[i - 1]), 1);
    else if (sol == 5)
      for (int32_t j = 1; j <= lambda; ++j) output_set(static_cast<int64_t>(steps) + j, mode_title(j), 3);
    else if (sol == 6 || sol == 8 || sol == 9)
      for (int32_t j = 1; j <= lambda; ++j) output_set(1 + j, mode_title(j), 4);
  }
  TXTWR(UNIT_FEMAP, "   -1");
}

void femap_block_begin() {
  TXTWR(UNIT_FEMAP, "   -1");
  TXTWR(UNIT_FEMAP, fI(451, 6));
}

void femap_block_end() { TXTWR(UNIT_FEMAP, "   -1"); }

void femap_vector_head(int32_t set, int32_t vec, std::string_view title, int kind, int where, const int32_t* links) {
  TXTWR(UNIT_FEMAP, cat(fI(set, 6), " ", fI(vec, 6), " ", fI(1, 6)));
  TXTWR(UNIT_FEMAP, pad(title, 25));
  TXTWR(UNIT_FEMAP, cat(" ", fPE(1.0, 12, 5), " ", fPE(0.0, 12, 5), " ", fPE(0.0, 12, 5)));
  // Two links need fields six wide; the loop from 2 fills the row up to ten entries either way.
  std::string l = links ? cat(fI(links[0], 6), fI(links[1], 6)) : cat(fI(0, 2), fI(0, 2));
  for (int j = 2; j < 10; ++j) l += fI(0, 2);
  TXTWR(UNIT_FEMAP, l);
  l.clear();
  for (int j = 0; j < 10; ++j) l += fI(0, 2);
  TXTWR(UNIT_FEMAP, l);
  TXTWR(UNIT_FEMAP, cat(fI(0, 2), fI(0, 2), fI(kind, 2), fI(where, 2)));
  TXTWR(UNIT_FEMAP, cat(fI(0, 2), fI(0, 2), fI(1, 2)));
}

void femap_vector_value(int32_t label, double v) { TXTWR(UNIT_FEMAP, cat(fI(label, 8), " ", fPE(v, 12, 5))); }

// Label -1 ends the list of values, so no value may carry it.
void femap_vector_end() { TXTWR(UNIT_FEMAP, cat(fI(-1, 8), " ", fPE(0.0, 12, 5))); }

}  // namespace zek
