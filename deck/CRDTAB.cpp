/*
 * Turns the card counts of each type into the model counts, with one table of names whose index is
 * the type code. CRDTAB copies that table into CRD and picks entries of MOD.NCARD and MOD.NCARDL
 * by fixed code; ICARD searches the copy in CRD, so it needs a CRDTAB call first. The literal
 * codes in CRDTAB and is_list_card are positions in the table, so moving a name means changing
 * them too.
 */
#include "deck/CRDTAB.h"

#include <algorithm>

#include "common/CARDS.h"
#include "common/CONTROL.h"
#include "common/EDIT.h"
#include "common/MODEL.h"

namespace zek {

namespace {

// Registry order is the order in which the modules consume the card file.
const char* const NAMES[NCDNAM + 1] = {
    "",        "SET",     "FREEBODY", "GRID",    "CORD1C",  "CORD1R",  "CORD1S",  "CORD2C",  "CORD2R",
    "CORD2S",  "GRIDA",   "SPLINE",   "MPCADD",  "MPC",     "COUPG",   "RBE2",    "MAT1",    "MAT2",
    "MAT3",    "LAYERS",  "PMEMB",    "PSHELL",  "PSHELL1", "PSHELL2", "QLOAD1",  "QLOAD2",  "QPRESS",
    "DPRESS",  "TABLE",   "AERO",     "AESTAT",  "GUST",    "WTFACT",  "PROD",    "CROD",    "PBEAM",
    "CBEAM",   "PDUM3",   "CMEMB",    "PSOLID",  "CSOLID",  "PSHEAR",  "CSHEAR",  "PDUM6",   "CSHELL1",
    "PDUM7",   "CSHELL2", "PDUM8",    "CMASS",   "PDUM9",   "CSUPEL",  "PDUM10",  "CELAS2",  "PBAR",
    "CBAR",    "PDUM12",  "CDAMP2",   "PVISC",   "CVISC",   "PSTRIP",  "CSTRIP",  "PDUM15",  "CTRIA3",
    "PDUM16",  "CQUAD4",  "PDUM17",   "CSHELL3", "PDUM18",  "CSHELL4", "SEQGP",   "SPC",     "SPC1",
    "LOADF",   "LOADQ",   "AVECTOR",  "ROTATIO", "FORCE",   "FORCE1",  "MOMENT",  "MOMENT1", "PLOAD2",
    "PLOAD4",  "TEMP",    "TEMPD",    "TLOAD",   "LOAD",    "DFORCE",  "DMOMENT", "IDISP",   "IVELO",
    "FREQ1",   "FREQ2",   "FREQ",     "RLOAD",   "TABRND1", "TABRNDG", "RANDPS",
};

// Serves the model counts that several card names feed: with one CORD1C and two CORD2S cards,
// codes 4..9 add up to NCORDS = 3.
int sum(std::initializer_list<int> codes) {
  int n = 0;
  for (int c : codes) n += MOD.NCARD[c];
  return n;
}

}  // namespace

void CRDTAB(int mode) {
  ModData& m = MOD;
  if (mode == 0) {
    std::fill(std::begin(m.NCARD), std::end(m.NCARD), 0);
    std::fill(std::begin(m.NCARDL), std::end(m.NCARDL), 0);
    // Nothing below derives these five from NCARD, so a call in another mode leaves them as they
    // stand.
    m.NENFOR = m.NEDGE = m.NTOT = m.NSTREC = m.KGRP = 0;
  }
  for (int c = 1; c <= NCDNAM; ++c) CRD.CARDNM[c] = pad(NAMES[c], 8);
  CRD.NCDTYP = NCDNAM;

  const int32_t* n = m.NCARD;
  const int32_t* l = m.NCARDL;
  m.NSET = n[1];
  m.MAXSET = l[1];
  m.NFBODY = n[2];
  m.MAXFB = l[2];
  m.NUMNP = n[3];
  m.NCORDS = sum({4, 5, 6, 7, 8, 9});
  m.NUMNPA = n[10];
  m.NSPLIN = n[11];
  m.MAXSPL = l[11];
  m.NMPCAD = n[12];
  m.MAXMPA = l[12];
  m.NMPC = n[13];
  m.NMPCL = l[13];
  m.NCOUPG = n[14];
  m.NRBE2 = n[15];
  m.MAXRBE = l[15];
  m.NMAT = sum({16, 17, 18});
  m.NLAYS = n[19];
  m.MAXLAY = l[19];
  m.NPSHEL = sum({20, 21, 22, 23});
  m.NQLOAD = sum({24, 25});
  m.NQPRES = n[26];
  m.NDQPRES = n[27];
  m.NTABLES = n[28];
  m.MAXTAB = l[28];
  m.NAERO = n[29];
  m.NAESTA = n[30];
  m.NGUST = n[31];
  m.NWTFAC = n[32];
  m.NWTELM = l[32];
  // Words 2 and 3 of row t; words 4..9 keep the options that the control
  // section filed there (file_group_options).
  for (int t = 1; t <= 18; ++t) {
    // Type 16, for example, takes codes 63 and 64, which are PDUM16 and CQUAD4.
    m.EGRP[t][2] = n[property_card(t)];
    m.EGRP[t][3] = n[element_card(t)];
  }
  m.NSEQGP = n[69];
  m.NSPCS = sum({70, 71});
  m.NINERT = sum({74, 75});
  m.NTEMP = sum({82, 83, 84});
  m.NLOADC = n[85];
  m.NTABRN = sum({94, 95});
  m.NTRNW = l[94];
  m.NRANPS = n[96];
}

int ICARD(std::string_view name) {
  // Comparison is exact and case-sensitive after padding. The search starts at 1, so a blank name
  // does not meet the empty entry 0 and gives 0.
  const std::string key = pad(name, 8);
  for (int c = 1; c <= CRD.NCDTYP && c <= NCDNAM; ++c)
    if (CRD.CARDNM[c] == key) return c;
  return 0;
}

bool is_list_card(int code) {
  switch (code) {
    // "SPLINE" (11) too: its grid lists have no bound either, and it is read line by line.
    case 1: case 2: case 11: case 71: case 19: case 28: case 32: case 13: case 12: case 15: case 50: case 92: case 94:
      return true;
    default:
      return false;
  }
}

// Copies all ten words, so words 2 and 3 also take what CTL.EGRP holds; the next CRDTAB call
// writes the card counts of rows 1..18 over them. The two tables index in opposite order, row
// first in MOD and word first in CTL.
void file_group_options() {
  for (int t = 1; t <= 20; ++t)
    for (int w = 1; w <= 10; ++w) MOD.EGRP[t][w] = CTL.EGRP(w, t);
}

}  // namespace zek
