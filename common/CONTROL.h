// Shared control data: the solution type and the options of the control
// section, with their defaults.  Set by the control-section reader and the
// model summary; read by every module.  The output request tables that the
// same reader fills are in REQUEST.h.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <string>

#include "common/REQUEST.h"

namespace zek {

namespace ctldef {
// Element options of the control section in the element-group layout:
// row t = element type code, words 4..9 = options 1..6, all else 0.
constexpr Tab<int32_t, 10, 20> egrp() {
  Tab<int32_t, 10, 20> t;
  auto set = [&t](int type, std::initializer_list<int32_t> opts) {
    int w = 4;
    for (int32_t v : opts) t(w++, type) = v;
  };
  set(2, {1});
  set(3, {1, 1, 1, 1});
  set(4, {1, 1, 1, 1});
  set(6, {1, 2, 1});
  set(7, {1, 2, 1, 1, 1, 2});
  set(9, {1});
  set(11, {1, 2});
  set(14, {2});
  for (int type = 15; type <= 18; ++type) set(type, {1, 1, 2, 1, 1, 1});
  return t;
}
}  // namespace ctldef

struct CtlData {
  int SOL = 0;            // solution type 0..9
  int32_t MPC = 0;        // multi-point constraint set
  int32_t INCREMEN = 5;   // response increments (frequency runs: frequencies)
  double EPZERO = 1.0E-7; // singularity test value of the grid-point check
  int32_t LAMBDA = 5;     // modes to calculate
  int32_t LMODES = 0;     // lowest modes used in the modal response
  int32_t CHECK = 0;      // 1: stiffness condition check
  int PAGES = 1;          // number of the next page header, 0 unnumbered
  int32_t FORMAT = 0;     // number form of the printed results, 0 or 1
  int32_t FIXOTO = 0;     // singularity fix: 0 none, 1 translations, 2 rotations, 3 all
  int32_t FIXREACT = 0;   // 1: reactions also at the directions the fix constrained
  int32_t SORT = 5;       // grid renumbering method 0..5
  int32_t SORTCS = 0;     // coordinate system of the axis order
  double GRAV = 1.0;      // acceleration in the current system
  int32_t MASTYP = 1;     // mass matrix: 1 consistent, 2 lumped
  double SHIFT = 0.0;     // stiffness shift (converted by the model summary)
  int32_t SPC = 0;        // single-point constraint set
  int32_t REACFULL = 0;   // reactions: 0 at the constrained grids, 1 at all grids
  int POSTFMT = 0;        // post-processor format: 1 PATRAN, 2 FEMAP, 3 neutral
  int NEUBIN = 0;         // neutral results file: 0 text, 1 binary
  int32_t FREQ = 0;       // frequency set
  int32_t DLOAD = 0;      // frequency-response load set
  int32_t GUST = 0;       // gust load set
  int32_t RANDOM = 0;     // power spectral density set
  int32_t WTFACT = 0;     // aerodynamic correction set
  double SDAMP = 0.0;     // structural damping value
  double FZERO = 0.0;     // zero-frequency tolerance (converted by the model summary)
  double VERSION = -1.0;  // bulk-data version of the deck ("VERSION"), -1 without one
  int32_t ERROR = 0;      // factorisation on a singular pivot: 0 stop, 1 go on
  int SOFTEXIT = 0;       // end point of a run that stops early

  std::string TITLE = std::string(60, ' ');    // job title, 60 characters
  std::string SUPNAME = std::string(24, ' ');  // superelement file name, 24 characters
  Tab<int32_t, 2, 3> SORTAX;  // axis order of SORT 4: (1,n) axis 1..3, (2,n) direction +1/-1
  double RESP1 = 0.0;         // response interval of the transient response
  double RESP2 = 10.0;
  int32_t SDAMPTYP = 1;       // damping value: 1 G, 2 critical, 3 Q
  int32_t SDAMPTAB = 0;       // damping table number
  int32_t SDAMPSTR = 0;       // 1: damping by stress
  int32_t POSTOPT[5] = {0, 1, 1, 1, 1};  // panel post-processing options, [1..4]
  int UFOUT[21] = {};         // universal-file requests, UFOUT[k] for k = 1..20
  // Element options as the control section leaves them, in the layout of
  // the element-group table before packing: EGRP(3+k, t) = option k of type t.
  Tab<int32_t, 10, 20> EGRP = ctldef::egrp();
};

extern CtlData CTL;

}  // namespace zek
