/*
 * Supplies the translator's keyword table and re-check list, bundles them in TRFORM, and hands
 * that to the shared control-line parser. A word's row number is the code it gets in FLD.KIND: SPC
 * stands in row 81, so "SPC = 1" gives kinds 81 and 1000 and the value 1.0 in FLD.VAL[2]. Rows
 * therefore cannot be moved without changing the re-check list and the code that tests these
 * numbers.
 */
#include "translator/TRKEY.h"

#include <iterator>

#include "translator/GETFLDS.h"

namespace zek {

// The solver's first 125 rows, with the older words of rows 15, 20 and 58.
const char* const TRKEY[127] = {
    "",
    "ALL", "MATTABLE", "BEAM", "BEGIN", "PROPTABL", "CHECK",            // 1..6
    "CRITICAL", "DISPLACE", "ECHO", "ELFORCES", "ELEM", "ENERGY",       // 7..12
    "EQNUM", "FIXOTO", "SHELL4", "FORMAT", "GEOM", "GRAV",              // 13..18
    "GRID", "ZEK_70", "FREEBODY", "LAMBDA", "SHIFT", "LOADS",           // 19..24
    "MEMBRANE", "MGROUP", "MODES", "MOMENT", "MPC", "NONE",             // 25..30
    "OFF", "ON", "PAGES", "PRESSURE", "RANGE", "REACT",                 // 31..36
    "ROD", "ROTATION", "SHEAR", "SOLUTION", "SORT", "STRESS",           // 37..42
    "SHELL2", "TITLE", "TRANSLA", "SOLID", "TSAIHILL", "UNIVERSA",      // 43..48
    "VONMIS", "X1+", "X2+", "X3+", "X1-", "X2-",                        // 49..54
    "X3-", "PARAM", "QPRESS", "ELPRESS", "VERSION", "ZEK",              // 55..60
    "FEMAP", "LAMTSAI", "LAYTSAI", "LAYSTRES", "COORD", "STRAIN",       // 61..66
    "METHOD", "INCREMEN", "MAXITER", "MOCON", "EPZERO", "RESPONSE",     // 67..72
    "INITCOND", "MASTYP", "CONSISTE", "LUMPED", "TABLES", "QLOAD",      // 73..78
    "SUPNAME", "PATRAN", "SPC", "ELAS2", "BAR", "SYSTEM",               // 79..84
    "SET", "COLUMN", "POST", "SDAMPING", "G", "Q",                      // 85..90
    "FREQ", "DLOAD", "RANDOM", "FRESP", "PSD", "VELOCITY",              // 91..96
    "ACCELE", "COMP", "PHASE", "IMAG", "FULL", "SUMMARY",               // 97..102
    "DAMP2", "VISC", "LMODES", "FZERO", "GUST", "STRIP",                // 103..108
    "ROW", "M1HH", "A2HH", "B2HH", "S2HH", "B3HH",                      // 109..114
    "S3HH", "A4HH", "K4HH", "DIAG", "SUBCASE", "FORCE",                 // 115..120
    "NEUTRAL", "GPFORCE", "WTFACT", "BAND", "SEQGP",                    // 121..125
    ",=/(){}\"",                                                        // delimiters
};

namespace {

// The older table keeps "SHEAR" and "FORCE" apart on four letters and has
// no "SHELL3" or "SHELL4" re-check.
const CtlReChk TRRCHK[] = {
    {15, "SHEA", 39}, {15, "SHELL2", 43}, {16, "FORC", 120}, {21, "FREQ", 91}, {21, "FRES", 94}, {22, "LAMT", 62},
    {35, "RAND", 93}, {40, "SOLI", 46},   {42, "STRA", 66},  {42, "STRI", 108}, {63, "LAYS", 64},
};

}  // namespace

// The 125 leaves out the empty row 0 and the delimiters in row 126. The re-check count follows the
// list by itself when an entry is added.
const CtlForm TRFORM{TRKEY, 125, TRRCHK, static_cast<int>(std::size(TRRCHK)), 0, 0};

// Calls the four-argument overload, not itself. Test FLD.NWORD before the kinds: "DISP OUTPUT"
// gives a count of 0 but still leaves 8 in FLD.KIND[1].
void CTLLIN(std::string& line) { FLD.NWORD = CTLLIN(TRFORM, line, FLD.KIND, FLD.VAL); }

}  // namespace zek
