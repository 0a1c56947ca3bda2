// Model-setup phase: sets, grids, constraints, properties, elements,
// renumbering, equation numbering and the skyline profile.
#pragma once
#include <cstdint>

namespace zek {

// Runs the setup modules in their fixed order, each on its own carve of
// the work array from word 1.  Returns after the skyline profile, or ends
// the run (an input error, an exhausted work array, SOFTEXIT 1).
void DRVSET(double* work, int64_t maxwrd);

// Reads NCARD whole cards at the card cursor and drops them: the stand-in
// of a module whose reader has not been written yet, so that the next
// module still finds the cursor on its own first card.
void CRDSKP(int64_t ncard);

// Field k (1..40) of the card that GETCRD read last as an integer: the
// value truncated toward zero, held to the 32-bit range (a blank is 0).
int32_t IFIELD(int k);

// ---------------------------------------------------------------------------
// INTERIM, until the bulk-data reader is on main: the model counts and the
// element-group table read by the setup modules.  When common/MODEL.h
// carries them, MODI. becomes MOD. and this section (with the card reader
// stand-in in DRVSET.cpp) goes.
struct GrpTab {  // EGRP(w, g): word w = 1..10 of group g = 1..20
  int32_t v[10 * 20] = {};
  int32_t& operator()(int w, int g) { return v[(w - 1) + 10 * (g - 1)]; }
};
struct ModInterim {
  int32_t NSET = 0, MAXSET = 0, NFBODY = 0, MAXFB = 0;
  int32_t NUMNP = 0, NUMNPA = 0, NCORDS = 0, NSPLIN = 0, MAXSPL = 0;
  int32_t NMPCAD = 0, MAXMPA = 0, NMPC = 0, NMPCL = 0, NCOUPG = 0, NRBE2 = 0, MAXRBE = 0;
  int32_t NMAT = 0, NLAYS = 0, MAXLAY = 0, NPSHEL = 0, NQLOAD = 0, NQPRES = 0, NDQPRES = 0;
  int32_t NTABLES = 0, MAXTAB = 0;
  int32_t NAERO = 0, NAESTA = 0, NGUST = 0, NWTFAC = 0, NWTELM = 0;
  int32_t NSEQGP = 0, NSPCS = 0;
  int32_t NEDGE = 0, NTOT = 0, NEQ = 0, NELTYP = 0, KGRP = 0;
  GrpTab EGRP;  // word 1 type code, 2 property cards, 3 element cards
};
extern ModInterim MODI;
// Card type codes that ICARD gives.
inline constexpr int CRDGRID = 3;     // "GRID"
inline constexpr int CRDCORD = 4;     // "CORD1C", the first of the six systems
// END INTERIM
// ---------------------------------------------------------------------------

}  // namespace zek
