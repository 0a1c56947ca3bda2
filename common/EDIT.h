// Fortran-style edit descriptors for listing and text-file lines.
// Every routine returns exactly w characters (asterisks when the value does
// not fit), so line layouts can be built by concatenation.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace zek {

// Iw and Iw.m: right-aligned integer, at least m digits (zero-filled).
std::string fI(int64_t v, int w, int m = 0);
// The same w characters into out[0..w-1], for writers that build a line
// in place.
void edit_integer(char* out, int64_t v, int w, int m = 0);
// Fw.d: fixed point.  A value that rounds to zero prints without a sign.
std::string fF(double v, int w, int d);
// Ew.d (and Dw.d with letter 'D'): 0.ddddE+ee form.
std::string fE(double v, int w, int d, char letter = 'E');
// 1PEw.d: d.dddE+ee form (one non-zero digit before the point).
std::string fPE(double v, int w, int d, char letter = 'E');
// Gw.d: fixed form by magnitude, exponent form outside 0.1 .. 10**d.
std::string fG(double v, int w, int d);
// Aw: text in w columns; shorter text is right-aligned, longer is cut.
std::string fA(std::string_view s, int w);
// nX
inline std::string fX(int n) { return std::string(n > 0 ? n : 0, ' '); }
// Text padded with blanks (or cut) to exactly n characters, left-aligned:
// a fixed-length character field.
std::string pad(std::string_view s, size_t n);
// The text without trailing blanks.
std::string_view rtrim(std::string_view s);
// Upper-case copy (deck words are compared in upper case).
std::string upper(std::string_view s);

// Concatenate any mix of strings, string_views and C strings.
template <class... T>
std::string cat(const T&... parts) {
  std::string s;
  (s.append(std::string_view(parts)), ...);
  return s;
}

}  // namespace zek
