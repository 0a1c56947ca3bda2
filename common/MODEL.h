// Shared model counts and run state: set by the deck reader and the setup
// modules, read by all.  Tables are 1-based: NCARD[c] for type code c,
// EGRP[r][w] for word w (1..10) of row r (1..20).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace zek {

// Capacity of the block tables.
inline constexpr int32_t MAXBLK = 1000;

struct ModData {
  int IPROG = 0;    // progress-line mode, set to 1 at the start of a run
  int NDOFMX = 0;   // largest element DOF count of the types present
  int NINERT = 0;   // inertia-load cards ("AVECTOR", "ROTATIO")
  int NBLK = 0;     // blocks of the block store, 0 before it is planned

  // Card counts of the bulk data, per type code 1..96.
  int32_t NCARD[101] = {};   // cards (first lines)
  int32_t NCARDL[101] = {};  // largest line count of one card

  // Model counts from the card counts.
  int NSET = 0, MAXSET = 0;    // "SET"
  int NFBODY = 0, MAXFB = 0;   // "FREEBODY"
  int NUMNP = 0;               // "GRID"
  int NCORDS = 0;              // "CORD1C" .. "CORD2S"
  int NUMNPA = 0;              // "GRIDA"
  int NSPLIN = 0, MAXSPL = 0;  // "SPLINE"
  int NMPCAD = 0, MAXMPA = 0;  // "MPCADD"
  int NMPC = 0, NMPCL = 0;     // "MPC"
  int NCOUPG = 0;              // "COUPG"
  int NRBE2 = 0, MAXRBE = 0;   // "RBE2"
  int NMAT = 0;                // "MAT1", "MAT2", "MAT3"
  int NLAYS = 0, MAXLAY = 0;   // "LAYERS"
  int NPSHEL = 0;              // "PMEMB", "PSHELL", "PSHELL1", "PSHELL2"
  int NQLOAD = 0;              // "QLOAD1", "QLOAD2"
  int NQPRES = 0;              // "QPRESS"
  int NDQPRES = 0;             // "DPRESS"
  int NTABLES = 0, MAXTAB = 0; // "TABLE"
  int NAERO = 0;               // "AERO"
  int NAESTA = 0;              // "AESTAT"
  int NGUST = 0;               // "GUST"
  int NWTFAC = 0, NWTELM = 0;  // "WTFACT"; NWTELM: entries of the selected set after setup
  int NSEQGP = 0;              // "SEQGP"
  int NSPCS = 0;               // "SPC", "SPC1"
  int NTEMP = 0;               // "TEMP", "TEMPD", "TLOAD"
  int NLOADC = 0;              // "LOAD"
  int NTABRN = 0, NTRNW = 0;   // "TABRND1", "TABRNDG"; lines of one "TABRND1"
  int NRANPS = 0;              // "RANDPS"

  // Equation numbering and the skyline profile.
  int NEQ = 0;      // equations
  int IEQINT = 0;   // first equation of the superelement interface
  int MAXBW = 0;    // largest column height
  int RMSBW = 0;    // root-mean-square column height
  int64_t LBLOCK = 0;  // profile length, then the block length of the block plan
  int NEGPIV = 0;   // negative pivots of the last factorisation
  int NFIXOT = 0;   // records of ZEK029.BIN written by the singularity fix
  int NKEPT = 0;    // NBLK when the unfactored stiffness is kept for Sturm counts, else 0
  double STFMAX = 0.0;  // largest absolute row sum of the assembled stiffness
  // Block tables: entry [k-1] for block k of NBLK.
  int32_t BLKPOS[MAXBLK] = {};  // profile position before the block
  int32_t BLKLNK[MAXBLK] = {};  // link column
  int32_t BLKLST[MAXBLK] = {};  // last column

  int NENFOR = 0;   // enforced displacements
  int NEDGE = 0;    // grid-graph edges
  int64_t NEDGE2 = 0;  // panel edge records of the panel post-processing (ZEK022.BIN)
  int NTOT = 0;     // elements of all types
  int NSTREC = 0;   // strip records
  int KGRP = 0;     // element group being processed
  int NMAXGE = 0;   // larger of NUMNP and NTOT

  // Aerodynamic data as the aerodynamic data module leaves it: reference
  // geometry, flight condition, the aerodynamic system (ASID) and the
  // reference system (RSID) as origin (3) then axes (3x3 by columns, column
  // j axis j in basic components), and the selected gust.
  double REFC = 0.0;     // reference chord
  double REFB = 0.0;     // reference span
  double REFS = 0.0;     // reference wing area
  double Q = 0.0;        // dynamic pressure, not below 0
  double VELO = 0.0;     // aircraft velocity, above 0
  double MACH = 0.0;     // Mach number, above 0
  double AEROT[12] = {};
  double AEROR[12] = {};
  int32_t GUSTID = 0;    // the selected gust set when there are GUST cards, else 0
  int32_t GUSTTB = 0;    // table of the selected GUST card, 0 without one
  double GUSTV[3] = {};  // gust velocity of the selected GUST card, basic components

  int LCASES = 0;   // load-case identifiers in record 1 of ZEK007.BIN (LCID)
  int LCASE = 0;    // static load cases

  // Element groups.  Before packing row t belongs to element type t; words
  // 4..9 are the control section's options of the type, here with their
  // defaults.  After packing rows 1..NELTYP are the groups (word 1 the
  // type, 2 property cards, 3 element cards).
  int NELTYP = 0;
  int32_t EGRP[21][11] = {};

  // Files this run reads as input: the deck first, then every included
  // file and every superelement file of a "CSUPEL" card.  No output may
  // take one of their names.
  std::vector<std::string> INFILE;

};

extern ModData MOD;

}  // namespace zek
