#include "deck/MODSUM.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

#include "common/CONTROL.h"
#include "common/EDIT.h"
#include "common/LISTING.h"
#include "common/MODEL.h"
#include "common/OPNFIL.h"
#include "common/STOP.h"
#include "common/UNITS.h"
#include "deck/ELTYPES.h"

namespace zek {

namespace {

namespace fs = std::filesystem;

bool same(const std::string& a, const std::string& b) {
  std::error_code ec;
  return fs::exists(a, ec) && fs::exists(b, ec) && fs::equivalent(a, b, ec);
}

// A superelement file name must not be one this run reads, lists to or
// deletes.  The check only creates (and removes) a file that was not
// there: an existing file is replaced by the superelement generation, not
// here.
// The file lies in the run directory: a name with a directory part could
// reach anywhere (the control line has turned a "/" into a blank).
bool usable(const std::string& name) {
  if (name.empty() || is_reserved_name(name)) return false;
  if (name.find_first_of("/\\: ") != std::string::npos || name == "." || name == "..") return false;
  for (const std::string& in : MOD.INFILE)
    if (same(name, in)) return false;
  if (!MOD.INFILE.empty() && same(name, listing_name(MOD.INFILE.front()))) return false;
  std::error_code ec;
  if (fs::exists(name, ec)) {
    if (!fs::is_regular_file(name, ec)) return false;
    std::FILE* f = std::fopen(name.c_str(), "r+b");
    if (!f) return false;
    std::fclose(f);
    return true;
  }
  std::FILE* f = std::fopen(name.c_str(), "wb");
  if (!f) return false;
  std::fclose(f);
  FDELETE(name);
  return true;
}

// Settles SUPNAME; false when not even the default name can be used.
bool supname() {
  const std::string fallback = pad("SUPELEM.BIN", 24);
  std::string& s = CTL.SUPNAME;
  s = pad(s, 24);
  if (rtrim(s).empty()) s = fallback;
  for (;;) {
    if (usable(std::string(rtrim(s)))) return true;
    SETREJ();
    CONLIN(cat(" ERROR : Unregular   superelement name : ", s));
    if (s == fallback) return false;
    s = fallback;
    CONLIN(cat("         Program set superelement name : ", s));
    CONLIN("");
  }
}

// A summary table's heading: title, underline, an empty line.
void heading(const char* title) {
  listing_title(9, title);
}

void row(const char* label, const std::string& value) { LSTLIN(cat(fX(9), label, value)); }

void titlebox() {
  const std::string edge = cat(fX(6), std::string(70, '.'));
  const std::string side = cat(fX(6), ".", fX(68), ".");
  LSTLIN("");
  LSTLIN("");
  LSTLIN(edge);
  for (int k = 0; k < 4; ++k) LSTLIN(side);
  LSTLIN(cat(fX(6), ".", fX(24), "Z E K - version 7.24", fX(24), "."));
  LSTLIN(side);
  LSTLIN(cat(fX(6), ".", fX(9), "PROGRAM FOR STATIC AND DYNAMIC STRUCTURAL ANALYSIS", fX(9), "."));
  LSTLIN(cat(fX(6), ".", fX(22), "BY FINITE ELEMENT METHOD", fX(22), "."));
  for (int k = 0; k < 5; ++k) LSTLIN(side);
  LSTLIN(edge);
  LSTLIN("");
  LSTLIN("");
}

}  // namespace

void MODSUM() {
  ModData& m = MOD;
  CtlData& c = CTL;
  bool err = false;
  if (m.NUMNP <= 0) {
    err = true;
    mark_run_failed();
    CONLIN(cat(" ERROR : Total number of grid points NGRIDS =", fI(m.NUMNP, 8)));
  }
  if (m.NELTYP < 1 || m.NELTYP > 15) {
    err = true;
    ERRLIN(cat(" ERROR : Total number of different element types NELTYP =", fI(m.NELTYP, 8)));
  } else if (m.NTOT <= 0) {
    // Property cards without elements: nothing to set up, and element
    // record files sized for no element.
    err = true;
    ERRLIN(cat(" ERROR : Total number of elements NTOT =", fI(m.NTOT, 8)));
  }
  // Both corrections change what the run solves: the entries count as
  // rejected.
  if (c.SOL < 0 || c.SOL > 9) {
    SETREJ();
    CONLIN(cat(" WARNING : Solution option  SOLUTION =", fI(c.SOL, 8), " does not exist."));
    CONLIN("           Option is set on SOLUTION = 0 (input data check)");
    c.SOL = 0;
  }
  if (c.LAMBDA < 0 || c.LAMBDA > 500) {
    SETREJ();
    CONLIN(cat(" WARNING : Wrong number of modes  LAMBDA =", fI(c.LAMBDA, 8)));
    CONLIN(cat("           Modes number is set on LAMBDA =", fX(7), "5"));
    c.LAMBDA = 5;
  }
  if (c.LAMBDA <= 0) c.LAMBDA = 1;
  if (c.LMODES <= 0 || c.LMODES > c.LAMBDA) c.LMODES = c.LAMBDA;
  if (c.SOL == 4 && !supname()) err = true;

  titlebox();
  int line;
  PAGEHD(0, line);
  heading("P R O C E S S    C O N T R O L    D A T A");
  row("Solution type                      (SOL)     =", fI(c.SOL, 8));
  row("Single-point constraint set        (SPC)     =", fI(c.SPC, 8));
  row("Multi-point constraint set         (MPC)     =", fI(c.MPC, 8));
  row("Frequency respose load set         (DLOAD)   =", fI(c.DLOAD, 8));
  row("Aero gust load set                 (GUST)    =", fI(c.GUST, 8));
  row("Frequency respose frequency set    (FREQ)    =", fI(c.FREQ, 8));
  row("Random vibration PSD set           (RANDOM)  =", fI(c.RANDOM, 8));
  row("Aero dynamic correction set        (WTFACT)  =", fI(c.WTFACT, 8));

  LSTLIN("");
  LSTLIN("");
  heading("M O D E L    S U M M A R Y");
  row("Total number of elements           (NTOT)    =", fI(m.NTOT, 8));
  row("Total number of structural grids   (NUMNP)   =", fI(m.NUMNP, 8));
  row("Total number of aerodynamic grids  (NUMNPA)  =", fI(m.NUMNPA, 8));
  row("Number of coordinate systems       (NCORDS)  =", fI(m.NCORDS, 8));
  row("Number of different materials      (NMAT)    =", fI(m.NMAT, 8));
  row("Number of multilayered materials   (NLAYS)   =", fI(m.NLAYS, 8));
  row("Number of static load cases        (LCASE)   =", fI(m.LCASE, 8));
  row("Number of beam load sets           (NQLOAD)  =", fI(m.NQLOAD, 8));
  row("Number of static pressure sets     (NQPRES)  =", fI(m.NQPRES, 8));
  row("Number of dynamic pressure sets    (NDQPRES) =", fI(m.NDQPRES, 8));
  row("Number of tabelar functions        (NTABLES) =", fI(m.NTABLES, 8));
  row("Number of sets                     (NSET)    =", fI(m.NSET, 8));
  row("Number of calculated modes         (LAMBDA)  =", fI(c.LAMBDA, 8));
  row("Number of lowest modes used        (LMODES)  =", fI(c.LMODES, 8));
  row("Output data format                 (FORMAT)  =", fI(c.FORMAT, 8));

  std::string mass(11, ' '), fix(11, ' ');
  if (c.MASTYP == 1) mass = "CONSISTENT ";
  if (c.MASTYP == 2) mass = "LUMPED     ";
  if (c.FIXOTO == 0) fix = "NONE       ";
  if (c.FIXOTO == 1) fix = "TRANSLATION";
  if (c.FIXOTO == 2) fix = "ROTATION   ";
  if (c.FIXOTO == 3) fix = "ALL        ";
  LSTLIN("");
  LSTLIN("");
  heading("M O D E L   C O N T R O L   S U M M A R Y");
  row("Mass matrix type                   (MASTYP)  =  ", mass);
  row("Fixoto stiffness matrix check      (FIXOTO)  =  ", fix);
  row("Fixoto singularity test value      (EPZERO)  =", fPE(c.EPZERO, 12, 4));
  row("Stiffness matrix shifting          (SHIFT)   =", fPE(c.SHIFT, 12, 4));
  row("Zero frequency tolerance           (FZERO)   =", fPE(c.FZERO, 12, 4));
  row("Acceleration in current system     (GRAV)    =", fPE(c.GRAV, 12, 4));
  row("Superelement name                  (SUPNAME) =  ", pad(c.SUPNAME, 24));

  // Frequencies become squared circular frequencies; the shift changes sign.
  const double s = c.SHIFT < 0.0 ? 1.0 : -1.0;
  switch (c.SOL) {
    case 0: case 1: case 4: case 7:
      c.LAMBDA = 1;
      c.LMODES = 1;
      c.SHIFT = 0.0;
      break;
    case 3:
      c.MASTYP = 1;
      break;
    default: {
      const double twopi = 4.0 * std::asin(1.0);
      c.SHIFT = (twopi * c.SHIFT) * (twopi * c.SHIFT);
      c.FZERO = (twopi * c.FZERO) * (twopi * c.FZERO);
      break;
    }
  }
  c.SHIFT = s * std::fabs(c.SHIFT);
  c.FZERO = std::fabs(c.FZERO);
  // Elements of a type that is not built would be left out of the model.
  if (report_unbuilt_element_types() && c.SOL != 0) err = true;
  if (err) ENDRUN(true);
}

}  // namespace zek
