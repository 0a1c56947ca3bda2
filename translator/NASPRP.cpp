#include "translator/NASPRP.h"

#include <string>

#include "common/EDIT.h"
#include "translator/GETFLDS.h"
#include "translator/NASCASE.h"
#include "translator/TRUNIT.h"

namespace zek {

namespace {

// Single precision 1.01: a factor at least this large is a flag.
const double FLAG = static_cast<double>(1.01f);

// The next line when it continues the card; else it is left for the loop.
bool ahead() {
  if (!NXTLIN()) {
    // A deck that ends inside the card still gets the card.
    NLP.END = false;
    return false;
  }
  if (NLP.LINE[0] == '+') return true;
  UNREAD();
  return false;
}

// PBEAM as a PBAR: the section values averaged over the two ends, the
// shear factors of the line that holds them.
void pbeam() {
  double w[9];
  GETFLDS(NLP.LINE);
  for (int j = 1; j <= 8; ++j) w[j] = FLD.VAL[j];
  // Shear factors: 1.0 where NASTRAN's field is blank or the card has no
  // such line; 0.0 (no shear flexibility) stays blank in the PBAR.
  double s1 = 1.0, s2 = 1.0;
  bool atend = false;
  // The station at the far end (position 1.0); other stations and stress
  // recovery lines are passed over.
  while (!atend && ahead()) {
    GETFLDS(NLP.LINE);
    const int k = FLD.KIND[1];
    if (k < 1 || k > 3 || FLD.VAL[2] != 1.0) continue;
    for (int j = 3; j <= 8; ++j)
      if (FLD.KIND[j] == 0) w[j] = (FLD.VAL[j] + w[j]) * 0.5;
    atend = true;
    if (k == 1) ahead();
  }
  // After the stations: the shear factor line first, then the mass and
  // neutral axis offsets, which a PBAR has no place for.
  bool shear = false;
  if (atend) {
    while (ahead()) {
      GETFLDS(NLP.LINE);
      const int k = FLD.KIND[1];
      if ((k == -1 || k == 0) && !shear) {
        const std::string_view l = NLP.LINE;
        if (rtrim(l.substr(8, 8)).find_first_not_of(' ') != std::string_view::npos) s1 = FLD.VAL[1];
        if (rtrim(l.substr(16, 8)).find_first_not_of(' ') != std::string_view::npos) s2 = FLD.VAL[2];
        shear = true;
      } else if (k == 1) {
        ahead();
      }
    }
  }
  if (w[6] != 0.0) not_transferred("PBEAM product of inertia I12");
  std::string out = OUTLIN("PBAR");
  FLD.NFLD = 7;
  const int kind[8] = {0, -1, -1, 0, 0, 0, 0, 0};
  const double val[8] = {0, w[1], w[2], w[3], w[4], w[5], w[7], w[8]};
  for (int j = 1; j <= 7; ++j) {
    FLD.KIND[j] = kind[j];
    FLD.VAL[j] = val[j];
  }
  PUTFLDS(out);
  PUTLIN(out);
  if (s1 > 0.0 || s2 > 0.0) {
    PUTLIN("+");
    out = OUTLIN("+");
    FLD.NFLD = 2;
    FLD.KIND[1] = FLD.KIND[2] = 0;
    FLD.VAL[1] = s1;
    FLD.VAL[2] = s2;
    PUTFLDS(out);
    PUTLIN(out);
  }
}

// A factor field as a flag: "       1" when the factor exceeds 1.01.
void flag(std::string& line, int field) {
  double v = 0.0;
  if (!RDREAL(std::string_view(line).substr(8 * (field - 1), 8), v)) v = 0.0;
  line.replace(8 * (field - 1), 8, v > FLAG ? "       1" : "        ");
}

}  // namespace

void NASPRP(Card card) {
  const std::string in = NLP.LINE;
  std::string out;
  switch (card) {
    case Card::MAT1:
      SECTN(S_MAT, N_MAT);
      PUTLIN(UPTO(in, 72));
      if (CONTLN()) PLUSLN(2, 3);
      break;
    case Card::MAT8:
      SECTN(S_MAT, N_MAT);
      out = OUTLIN("MAT2");
      MOVFLD(out, 2, in, 2, 8);
      PUTLIN(out);
      if (CONTLN()) {
        PLUSLN();
        if (CONTLN()) {
          out = OUTLIN("+");
          MOVFLD(out, 2, NLP.LINE, 2);
          GETFLDS(NLP.LINE);
          if (FLD.VAL[3] == 1.0) out.replace(24, 8, "  STRAIN");
          PUTLIN(out);
        }
      }
      break;
    case Card::PROD:
      SECTN(S_PROP, N_PROP);
      PUTLIN(in);
      break;
    case Card::PBAR: {
      SECTN(S_PROP, N_PROP);
      PUTLIN(UPTO(in, 64));
      for (int n = 1; CONTLN(); ++n) {
        out = OUTLIN("+");
        MOVFLD(out, 2, NLP.LINE, 2, 8);
        PUTLIN(n == 2 ? UPTO(out, 24) : out);
        if (n == 2 && nonzero_field(NLP.LINE, 3)) not_transferred("PBAR product of inertia I12");
      }
      break;
    }
    case Card::PBEAM:
      SECTN(S_PROP, N_PROP);
      pbeam();
      break;
    case Card::PCOMP:
      SECTN(S_PROP, N_PROP);
      out = OUTLIN("LAYERS");
      MOVFLD(out, 2, in, 2, 3);
      MOVFLD(out, 7, in, 7, 3);
      PUTLIN(out);
      while (CONTLN()) {
        out = OUTLIN("+");
        MOVFLD(out, 2, NLP.LINE, 2, 3);
        MOVFLD(out, 6, NLP.LINE, 6, 3);
        PUTLIN(out);
      }
      break;
    case Card::PSHEAR:
      SECTN(S_PROP, N_PROP);
      out = in;
      flag(out, 6);
      flag(out, 7);
      PUTLIN(out);
      break;
    case Card::PSHELL:
      SECTN(S_PROP, N_PROP);
      PUTLIN(UPTO(in, 72));
      // Fibre distances only place the stresses; a coupling material
      // changes the stiffness.
      while (CONTLN())
        if (nonzero_field(NLP.LINE, 3)) not_transferred("PSHELL membrane-bending coupling MID4");
      break;
    case Card::PSOLID:
      SECTN(S_PROP, N_PROP);
      PUTLIN(UPTO(in, 32));
      break;
    case Card::PVISC:
      SECTN(S_PROP, N_PROP);
      PUTLIN(in);
      break;
    default:
      break;
  }
}

}  // namespace zek
