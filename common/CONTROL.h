// Shared control data: the solution type and the options of the control
// section, with their defaults.  Set by the control-section reader and the
// model summary; read by every module.
#pragma once
#include <string>

namespace zek {

struct CtlData {
  int SOL = 0;            // solution type
  std::string TITLE = std::string(60, ' ');  // job title, 60 characters
  int PAGES = 1;          // number of the next page header, 0 unnumbered
  int SOFTEXIT = 0;       // end point of a run that stops early
  int POSTFMT = 0;        // post-processor format: 1 PATRAN, 2 FEMAP, 3 neutral
  int NEUBIN = 0;         // neutral results file: 0 text, 1 binary
  int UFOUT[21] = {};     // universal-file requests, UFOUT[k] for k = 1..20
  double VERSION = -1.0;  // bulk-data version of the deck ("VERSION")
};

extern CtlData CTL;

}  // namespace zek
