/*
 * Formats numbers and text into fixed-width fields. The real formats let snprintf do the rounding,
 * then rebuild the sign, point and exponent in Fortran style; right() finally aligns the text or
 * turns it into asterisks. fG chooses between fF and fE by the rounded exponent, so those two fix
 * its layout.
 */
#include "common/EDIT.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace zek {

namespace {
std::string stars(int w) { return std::string(w > 0 ? w : 0, '*'); }

std::string right(const std::string& s, int w) {
  if (static_cast<int>(s.size()) > w) return stars(w);
  return std::string(w - s.size(), ' ') + s;
}

// Mantissa digits and decimal exponent of |v| rounded to nd significant
// digits: |v| = 0.d1d2..dn * 10**e.  Zero gives all zeros and e = 0.
void digits(double v, int nd, std::string& dig, int& e) {
  v = std::fabs(v);
  if (v == 0.0 || nd <= 0) {
    dig.assign(nd > 0 ? nd : 0, '0');
    e = 0;
    return;
  }
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*e", nd - 1, v);
  // buf: d.ddddde[+-]xx
  dig.clear();
  const char* p = buf;
  for (; *p && *p != 'e'; ++p)
    if (std::isdigit(static_cast<unsigned char>(*p))) dig.push_back(*p);
  // snprintf puts one digit before the point, this form puts none, hence the + 1: 123.456 with nd
  // = 4 prints as 1.235e+02 and gives digits 1235 and e = 3.
  e = std::atoi(p + 1) + 1;
}

// An empty result tells the callers that the exponent has no valid form, and they print asterisks.
std::string expo(int e, char letter) {
  // Fortran: E+ee for |e| <= 99, +eee (letter dropped) for |e| <= 999.
  char buf[16];
  int a = std::abs(e);
  char sign = e < 0 ? '-' : '+';
  if (a <= 99)
    std::snprintf(buf, sizeof buf, "%c%c%02d", letter, sign, a);
  else if (a <= 999)
    std::snprintf(buf, sizeof buf, "%c%03d", sign, a);
  else
    return "";
  return buf;
}
}  // namespace

void edit_integer(char* out, int64_t v, int w, int m) {
  // Digits backwards into a buffer: the listing writers call this per field.
  char dig[24];
  int nd = 0;
  if (!(m == 0 && v == 0)) {
    // Negating in unsigned arithmetic also handles the most negative int64_t, whose magnitude has
    // no signed value.
    uint64_t u = v < 0 ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
    do {
      dig[nd++] = static_cast<char>('0' + u % 10);
      u /= 10;
    } while (u != 0);
  } else if (w > 0) {
    dig[nd++] = '0';
  }
  if (w <= 0) return;
  // For v = -7, w = 6, m = 3 there are two filling zeros and n = 1 + 2 + 1 = 4, giving two blanks
  // and -007.
  const int zeros = m > nd ? m - nd : 0;
  const int64_t n = int64_t{v < 0} + zeros + nd;
  if (n > w) {
    std::memset(out, '*', static_cast<size_t>(w));
    return;
  }
  std::memset(out, ' ', static_cast<size_t>(w - n));
  char* p = out + (w - n);
  if (v < 0) *p++ = '-';
  for (int k = 0; k < zeros; ++k) *p++ = '0';
  while (nd > 0) *p++ = dig[--nd];
}

std::string fI(int64_t v, int w, int m) {
  std::string s(static_cast<size_t>(w > 0 ? w : 0), ' ');
  edit_integer(s.data(), v, w, m);
  return s;
}

std::string fF(double v, int w, int d) {
  if (!std::isfinite(v)) return right(std::isnan(v) ? "NaN" : (v < 0 ? "-Infinity" : "Infinity"), w);
  char buf[512];
  // Below this bound at most 300 digits precede the point, which leaves room in buf for the sign
  // and decimals.
  if (std::fabs(v) >= 1e300) return stars(w);
  std::snprintf(buf, sizeof buf, "%.*f", d, v);
  std::string s = buf;
  // Fortran keeps the point in Fw.0, printf drops it.
  if (d == 0) s += '.';
  // A negative value that rounds to zero prints unsigned.
  if (s[0] == '-') {
    bool allzero = true;
    for (char c : s)
      if (c >= '1' && c <= '9') allzero = false;
    if (allzero) s.erase(0, 1);
  }
  if (static_cast<int>(s.size()) > w) {
    // The optional leading zero goes first when room is short.
    size_t z = (s[0] == '-') ? 1 : 0;
    // 0.50 in three columns becomes .50, and -0.50 in four becomes -.50.
    if (s.size() > z + 1 && s[z] == '0' && s[z + 1] == '.') s.erase(z, 1);
  }
  return right(s, w);
}

std::string fE(double v, int w, int d, char letter) {
  if (!std::isfinite(v)) return right(std::isnan(v) ? "NaN" : (v < 0 ? "-Infinity" : "Infinity"), w);
  std::string dig;
  int e;
  digits(v, d, dig, e);
  if (v == 0.0) e = 0;
  std::string x = expo(e, letter);
  if (x.empty()) return stars(w);
  std::string s = std::string(v < 0 && dig.find_first_not_of('0') != std::string::npos ? "-" : "") +
                  "0." + dig + x;
  if (static_cast<int>(s.size()) > w) {
    size_t z = (s[0] == '-') ? 1 : 0;
    s.erase(z, 1);  // drop the optional leading zero
  }
  return right(s, w);
}

std::string fPE(double v, int w, int d, char letter) {
  if (!std::isfinite(v)) return right(std::isnan(v) ? "NaN" : (v < 0 ? "-Infinity" : "Infinity"), w);
  std::string dig;
  int e;
  digits(v, d + 1, dig, e);
  // The exponent printed is e - 1, because one digit moves before the point; 1 makes zero print as
  // E+00.
  if (v == 0.0) e = 1;
  std::string x = expo(e - 1, letter);
  if (x.empty()) return stars(w);
  std::string s = std::string(v < 0 && dig.find_first_not_of('0') != std::string::npos ? "-" : "") +
                  dig.substr(0, 1) + "." + dig.substr(1) + x;
  return right(s, w);
}

std::string fG(double v, int w, int d) {
  if (!std::isfinite(v)) return fE(v, w, d);
  const int n = 4;  // trailing blanks that stand for the exponent field
  if (v == 0.0) return fF(0.0, w - n, d - 1) + fX(n);
  std::string dig;
  int e;
  digits(v, d, dig, e);  // rounded to d significant digits
  // The exponent is taken after rounding: 99999.6 with d = 5 rounds to 100000, e = 6, and goes to
  // exponent form. 12.34 with w = 12, d = 4 has e = 2 and prints as F8.2 plus four blanks.
  if (e >= 0 && e <= d) return fF(v, w - n, d - e) + fX(n);
  return fE(v, w, d);
}

std::string fA(std::string_view s, int w) {
  if (static_cast<int>(s.size()) >= w) return std::string(s.substr(0, w));
  return std::string(w - s.size(), ' ') + std::string(s);
}

std::string pad(std::string_view s, size_t n) {
  std::string r(s.substr(0, n));
  r.resize(n, ' ');
  return r;
}

// The result points into the caller's text, which must outlive it.
std::string_view rtrim(std::string_view s) {
  size_t e = s.find_last_not_of(' ');
  return e == std::string_view::npos ? std::string_view() : s.substr(0, e + 1);
}

std::string upper(std::string_view s) {
  std::string r(s);
  // toupper is undefined for negative values other than EOF, hence the cast to unsigned char.
  for (char& c : r) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return r;
}

}  // namespace zek
