// Continuation matching: every labelled continuation line is brought
// behind the line that it continues, and the bulk lines are written in
// that order to the ordered scratch deck on unit 1.
#pragma once

namespace zek {

// Works on the line store LNS (NASIN.h) and unit 3; closes the input deck
// and leaves the ordered scratch deck on unit 1.  False when a scratch
// file could not be written.
bool NASORD();

}  // namespace zek
