// The translator's form of the control-line parser: the solver's parser
// with the translator's older keyword table of 125 words, without the
// title capture and without a message.
#pragma once
#include <string>

#include "deck/CTLLIN.h"

namespace zek {

// Rows 1..125 the keywords, row 126 the delimiters.
extern const char* const TRKEY[127];
extern const CtlForm TRFORM;

// Classifies columns 1..80 of LINE (given by the caller, changed in place)
// into FLD.KIND and FLD.VAL; FLD.NWORD is the word count, 0 for a line
// with nothing to act on or one that cannot be read.
void CTLLIN(std::string& line);

}  // namespace zek
