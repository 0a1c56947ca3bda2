// Card-field routines of the translator: measure, read and write the
// 8-column fields of an 80-column card image.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace zek {

// The card-field block.  KIND[j] and VAL[j] describe data field j, j = 1..40
// (index 0 unused): kind -1 integer (or blank), 0 real, 1 "YES", 2 "YESA",
// 3 "NO", 4 a text beginning "VER".  NFLD: the fields PUTFLDS writes.
// The translator's control-line parser fills the same arrays; NWORD is its
// word count.
struct FldBlk {
  int32_t KIND[41] = {};
  double VAL[41] = {};
  int32_t NFLD = 0;
  int32_t NWORD = 0;
};

extern FldBlk FLD;

// Last non-blank column in 1..80; 1 for a blank line.
int LASTNB(std::string_view line);
// The 8-character field text of X, the edit chosen by its magnitude.
std::string REALF8(double x);
// Columns 9..80 of LINE (at least 80 characters) rewritten from KIND/VAL
// for fields 1..NFLD.
void PUTFLDS(std::string& line);
// KIND/VAL from the data fields of LINE, fixed or comma form.
void GETFLDS(std::string_view line);

// Fortran input edits, blanks ignored.  Iw: optional sign and digits, all
// blank is 0.  Fw.0: sign, digits with or without a point, exponent by E,
// D, Q or a sign alone.  False when the text is not such a number.
bool RDINT(std::string_view text, double& value);
bool RDREAL(std::string_view text, double& value);

// The text of a real, at most w columns, that keeps the most of its value:
// fixed point, or an exponent after the sign alone (1.2346-5), which the
// ZEK bulk-data reader takes; trailing zeros of the digits are dropped.
std::string REALFIT(double v, int w);

// 1P,Ew.dE1: exponent form with one exponent digit (asterisks when the
// exponent needs more).
std::string fPE1(double v, int w, int d);

}  // namespace zek
