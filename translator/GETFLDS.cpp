/*
 * Converts between 80-column card images and the global block FLD, where data field j of the
 * current card sits at index j. GETFLDS cuts a line at fixed columns or at commas, sets a kind for
 * each field it reaches and converts numbers with RDINT or RDREAL. PUTFLDS goes the other way,
 * through fI for negative kinds and REALFIT for the rest. REALFIT judges its candidate texts by
 * reading them back with RDREAL, so a change to what RDREAL accepts also changes what is written.
 * FLD holds one card at a time: the next GETFLDS call clears all values.
 */
#include "translator/GETFLDS.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "common/EDIT.h"

namespace zek {

FldBlk FLD;

namespace {

// Column c (1-based) of a card image; blank beyond its end and column 80.
char col(std::string_view line, int c) {
  return c >= 1 && c <= 80 && c <= static_cast<int>(line.size()) ? line[c - 1] : ' ';
}

bool digit(char c) { return c >= '0' && c <= '9'; }

// The text with its blanks removed: the input edits ignore blanks.
std::string squeeze(std::string_view t) {
  std::string s;
  s.reserve(t.size());
  for (char c : t)
    if (c != ' ') s.push_back(c);
  return s;
}

}  // namespace

int LASTNB(std::string_view line) {
  for (int c = std::min<int>(80, static_cast<int>(line.size())); c >= 1; --c)
    if (line[c - 1] != ' ') return c;
  return 1;
}

bool RDINT(std::string_view text, double& value) {
  std::string s = squeeze(text);
  value = 0.0;
  size_t i = 0;
  bool neg = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) neg = s[i++] == '-';
  if (i == s.size()) return s.empty();  // all blank is 0; a sign alone is not a number
  int64_t v = 0;
  for (; i < s.size(); ++i) {
    if (!digit(s[i])) return false;
    // With v at most (INT64_MAX - 9) / 10, the next step 10 * v + 9 still fits; a longer number is
    // refused here and value stays 0.
    if (v > (INT64_MAX - 9) / 10) return false;
    v = 10 * v + (s[i] - '0');
  }
  value = static_cast<double>(neg ? -v : v);
  return true;
}

bool RDREAL(std::string_view text, double& value) {
  std::string s = squeeze(text);
  value = 0.0;
  if (s.empty()) return true;
  size_t i = 0;
  // The text is rebuilt in the form strtod knows: "1.5+3" and "1.5D3" have no meaning there, so
  // they become "1.5e+3" and "1.5e3".
  std::string norm;
  if (s[i] == '+' || s[i] == '-') norm.push_back(s[i++]);
  int ndig = 0;
  bool point = false;
  for (; i < s.size(); ++i) {
    if (digit(s[i])) {
      ++ndig;
    } else if (s[i] == '.' && !point) {
      point = true;
    } else {
      break;
    }
    norm.push_back(s[i]);
  }
  if (ndig == 0) return false;
  if (i < s.size()) {
    char c = s[i];
    if (c == 'E' || c == 'e' || c == 'D' || c == 'd' || c == 'Q' || c == 'q') ++i;
    else if (c != '+' && c != '-') return false;
    norm.push_back('e');
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) norm.push_back(s[i++]);
    if (i == s.size()) return false;
    for (; i < s.size(); ++i) {
      if (!digit(s[i])) return false;
      norm.push_back(s[i]);
    }
  }
  value = std::strtod(norm.c_str(), nullptr);
  // An exponent too large for a double makes strtod return infinity, which counts as a failed
  // read; value is to be used only on true.
  return std::isfinite(value);
}

std::string fPE1(double v, int w, int d) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*e", d, std::fabs(v));
  std::string s = buf;
  size_t e = s.find('e');
  // The exponent is taken from the printed text, after rounding: 9.999e9 with d = 2 prints as
  // 1.00e+10 and so no longer fits one digit.
  int x = std::atoi(s.c_str() + e + 1);
  if (v == 0.0) x = 0;
  if (x < -9 || x > 9) return std::string(w, '*');
  std::string t = cat(v < 0 ? "-" : "", s.substr(0, e), "E", x < 0 ? "-" : "+", std::string(1, char('0' + std::abs(x))));
  if (static_cast<int>(t.size()) > w) return std::string(w, '*');
  return std::string(w - t.size(), ' ') + t;
}

std::string REALFIT(double v, int w) {
  if (v == 0.0) return "0.";
  if (!std::isfinite(v)) return std::string(w, '*');  // no field holds it
  std::string best;
  double err = INFINITY;
  char buf[64];
  // Keeps the candidate that reads back closest to v. The comparison is strict, so on a tie the
  // fixed-point text, tried first, stays.
  auto consider = [&](std::string s) {
    double r;
    if (static_cast<int>(s.size()) > w || !RDREAL(s, r)) return;
    // Zeros after the last significant digit say nothing.
    size_t end = s.find_first_of("+-", 1);
    if (end == std::string::npos) end = s.size();
    size_t last = end;
    while (last > 0 && s[last - 1] == '0' && s.find('.') < last - 1) --last;
    s.erase(last, end - last);
    if (std::fabs(r - v) < err) {
      err = std::fabs(r - v);
      best = s;
    }
  };
  // Counting the decimals down, the first text that fits has the most of them: 123.4567891 in 8
  // columns gives 123.4568. The # flag keeps the point when d is 0, so the text still reads as a
  // real.
  for (int d = w - 1; d >= 0; --d) {
    std::snprintf(buf, sizeof buf, "%#.*f", d, v);
    if (static_cast<int>(std::strlen(buf)) <= w) {
      consider(buf);
      break;
    }
  }
  // The same search for the exponent form, with the e dropped. For 1.234567e-5 in 8 columns it
  // gives 1.2346-5, far closer than the fixed-point 0.000012.
  for (int m = w; m >= 0; --m) {
    std::snprintf(buf, sizeof buf, "%#.*e", m, v);
    std::string s = buf;
    const size_t e = s.find('e');
    const int x = std::atoi(s.c_str() + e + 1);
    std::string t = cat(s.substr(0, e), x < 0 ? "-" : "+", std::to_string(std::abs(x)));
    if (static_cast<int>(t.size()) <= w) {
      consider(t);
      break;
    }
  }
  return best.empty() ? std::string(w, '*') : best;
}

std::string REALF8(double x) {
  const double a = std::fabs(x);
  if (x == 0.0) return fF(0.0, 8, 0);
  // The limits are single-precision values widened to double, so they differ slightly from their
  // decimal text: 99999.9f is 99999.8984375, and the double 99999.9 already falls to the next
  // edit.
  if (a <= static_cast<double>(99.999f)) return fF(x, 8, 3);
  if (a <= static_cast<double>(9999.99f)) return fF(x, 8, 2);
  if (a <= static_cast<double>(99999.9f)) return fF(x, 8, 1);
  if (a <= static_cast<double>(999999.f)) return fF(x, 8, 0);
  if (a <= static_cast<double>(9.99e9f)) return fPE1(x, 8, 2);
  return fPE(x, 8, 1);
}

void PUTFLDS(std::string& line) {
  if (line.size() < 80) line.resize(80, ' ');
  for (size_t c = 8; c < 80; ++c) line[c] = ' ';
  const int n = std::min(FLD.NFLD, 9);
  for (int j = 1; j <= n; ++j) {
    const double v = FLD.VAL[j];
    // A zero is left blank, which GETFLDS reads back as 0 but with kind -1, even if the field was
    // a real.
    if (v == 0.0) continue;
    std::string t;
    if (FLD.KIND[j] < 0) {
      t = std::fabs(v) < 1e9 ? fI(static_cast<int64_t>(v), 8) : std::string(8, '*');
    } else {
      // As many significant digits as the field holds.
      t = REALFIT(v, 8);
      t.insert(0, 8 - t.size(), ' ');
    }
    line.replace(8 * j, 8, t);
  }
}

void GETFLDS(std::string_view line) {
  // All values are cleared, but kinds are set only for the fields reached below; a later KIND[j]
  // keeps what an earlier card left.
  for (int j = 1; j <= 40; ++j) FLD.VAL[j] = 0.0;
  int comma[10];
  int nc = 0;
  for (int c = 1; c <= 80 && c <= static_cast<int>(line.size()); ++c)
    if (line[c - 1] == ',' && nc < 9) comma[nc++] = c;
  // Comma form: field j lies between commas j and j+1; the text after the
  // last comma is a data field too, unless it is the continuation field of
  // a full line (nine commas).
  const int n = nc == 0 ? 8 : std::min(nc, 8);
  for (int j = 1; j <= n; ++j) {
    int i1, i2;
    if (nc == 0) {
      i1 = 8 * j + 1;
      i2 = 8 * j + 8;
    } else {
      i1 = comma[j - 1] + 1;
      i2 = j < nc ? comma[j] - 1 : 80;
    }
    int& kind = FLD.KIND[j];
    kind = -1;
    if (i1 > i2) continue;
    int p = 0, q = 0;
    for (int c = i1; c <= i2; ++c) {
      char ch = col(line, c);
      if (ch == '.') kind = 0;
      if (ch != ' ') {
        if (p == 0) p = c;
        q = c;
      }
    }
    // A blank field becomes a text of one blank, which RDINT accepts as 0.
    if (p == 0) p = q = i1;
    const int w = q - p + 1;
    std::string t;
    for (int c = p; c <= q; ++c) t.push_back(col(line, c));
    if (w == 3 && t == "YES") kind = 1;
    else if (w == 4 && t == "YESA") kind = 2;
    else if (w == 2 && t == "NO") kind = 3;
    else if (col(line, p) == 'V' && col(line, p + 1) == 'E' && col(line, p + 2) == 'R') kind = 4;
    // Only the comma form can give so long a text. Its kind is already set and its value stays 0.
    if (w > 16) continue;
    double v = 0.0;
    // A text that does not read leaves the value 0 and the kind as it is, so "ABC" looks the same
    // as a blank field.
    if (kind == -1 && RDINT(t, v)) FLD.VAL[j] = v;
    else if (kind == 0 && RDREAL(t, v)) FLD.VAL[j] = v;
  }
}

}  // namespace zek
