/*
 * Turns one NASTRAN grid, coordinate-system or element card into its ZEK form, chosen by the card
 * kind. A case names its section and counter to SECTN before the first PUTLIN, then writes the
 * card unchanged, cut to length or rebuilt field by field. Continuations come afterwards: CONTLN
 * brings the next one into the shared NLP.LINE, where PLUSLN or the case itself picks it up.
 */
#include "translator/NASELM.h"

#include <cmath>
#include <string>

#include "common/EDIT.h"
#include "translator/GETFLDS.h"

namespace zek {

namespace {

// ZEK shells take one thickness, T1 of the thickness line (columns 25-32
// of LINE); other corners that differ from it are lost.
void corner_thicknesses(const char* card, int corners) {
  const std::string_view l = NLP.LINE;
  const auto field = [&l](int c, double& v) {
    const std::string_view t = l.size() >= static_cast<size_t>(c + 7) ? l.substr(c - 1, 8) : std::string_view();
    if (t.find_first_not_of(' ') == std::string_view::npos) return false;
    // An unreadable thickness becomes NAN, which equals nothing, so the comparison below counts it
    // as different from T1.
    if (!RDREAL(t, v)) v = NAN;
    return true;
  };
  double t1 = 0.0, t = 0.0;
  const bool given = field(25, t1);
  // Corner k starts at column 17 + 8k: 33, 41 and 49 for corners 2 to 4. With T1 blank, any filled
  // corner is reported; one message covers them all.
  for (int k = 2; k <= corners; ++k)
    if (field(17 + 8 * k, t) && !(given && t == t1)) {
      not_transferred(cat(card, " thickness at corners 2 to ", std::to_string(corners)));
      return;
    }
}

}  // namespace

void NASELM(Card card) {
  // Reading a continuation replaces NLP.LINE, so the first line is kept here.
  const std::string in = NLP.LINE;
  std::string out;
  switch (card) {
    case Card::GRID:
      SECTN(S_GRID, N_GRID);
      PUTLIN(in);
      break;
    case Card::CORD: {
      SECTN(S_CORD, N_CORD);
      PUTLIN(UPTO(in, 72));
      // The mark is column 73 of the line before, so it must be read before CONTLN replaces that
      // line.
      for (char mark = NLP.LINE[72]; CONTLN(true); mark = NLP.LINE[72]) {
        out = UPTO(NLP.LINE, 72);
        out.replace(0, 8, std::string(1, mark) + "       ");
        PUTLIN(out);
      }
      break;
    }
    case Card::CROD:
      SECTN(S_ELEM, N_CROD);
      PUTLIN(in);
      break;
    case Card::CONROD:
      SECTN(S_ELEM, N_CROD);
      out = OUTLIN("CROD");
      MOVFLD(out, 2, in, 2);
      // Fields 3 to 8 move to 4 to 9, leaving field 3 blank; field 9 no longer fits and, when
      // filled, goes to field 2 of a "+" line.
      MOVFLD(out, 4, in, 3, 6);
      PUTLIN(out);
      if (in.compare(64, 8, "        ") != 0) {
        out = OUTLIN("+");
        MOVFLD(out, 2, in, 9);
        PUTLIN(out);
      }
      break;
    case Card::CBAR:
      SECTN(S_ELEM, N_CBAR);
      PUTLIN(UPTO(in, 64));
      while (CONTLN()) PLUSLN();
      break;
    case Card::CBEAM:
      SECTN(S_ELEM, N_CBAR);
      out = OUTLIN("CBAR");
      MOVFLD(out, 2, in, 2, 7);
      PUTLIN(out);
      if (CONTLN()) {
        PLUSLN();
        CONTLN();  // the offsets and warping line has no place in a CBAR
      }
      break;
    case Card::CQUAD8:
      SECTN(S_ELEM, N_CMEMB);
      out = OUTLIN("CMEMB");
      MOVFLD(out, 2, in, 2, 8);
      PUTLIN(out);
      if (CONTLN()) {
        out = OUTLIN("+");
        MOVFLD(out, 2, NLP.LINE, 2, 3);
        MOVFLD(out, 8, NLP.LINE, 8);
        PUTLIN(out);
      }
      break;
    case Card::CTETRA:
    case Card::CPENTA:
    case Card::CHEXA:
      SECTN(S_ELEM, N_CSOLID);
      out = OUTLIN("CSOLID");
      MOVFLD(out, 2, in, 2, 8);
      PUTLIN(out);
      if (card == Card::CHEXA) {
        // Grids 7 and 8 stand on the continuation; a line that is no
        // continuation belongs to the next card.
        if (!NXTLIN()) break;
        if (NLP.LINE[0] != '+') {
          UNREAD();
          break;
        }
        out = OUTLIN("+");
        MOVFLD(out, 2, NLP.LINE, 2, 2);
        PUTLIN(out);
      }
      // Reads off the remaining continuations without writing them, so the card loop does not meet
      // them as lines of their own.
      while (CONTLN()) {
      }
      break;
    case Card::CSHEAR:
      SECTN(S_ELEM, N_CSHEAR);
      PUTLIN(in);
      break;
    case Card::CTRIA3:
    case Card::CTRIAR:
      SECTN(S_ELEM, N_CTRIA3);
      out = OUTLIN("CTRIA3");
      MOVFLD(out, 2, in, 2, 5);
      // One field to the right, past the empty fourth-grid field, to where CQUAD4 has them.
      MOVFLD(out, 8, in, 7, 2);
      PUTLIN(out);
      if (CONTLN()) {
        corner_thicknesses("CTRIA3", 3);
        PLUSLN(4, 1, 4);
      }
      break;
    case Card::CQUAD4:
    case Card::CQUADR:
      SECTN(S_ELEM, N_CQUAD4);
      out = OUTLIN("CQUAD4");
      MOVFLD(out, 2, in, 2, 8);
      PUTLIN(out);
      if (CONTLN()) {
        corner_thicknesses("CQUAD4", 4);
        PLUSLN(4, 1, 4);
      }
      break;
    case Card::CONM2:
      SECTN(S_ELEM, N_CMASS);
      out = OUTLIN("CMASS");
      MOVFLD(out, 2, in, 2, 8);
      PUTLIN(out);
      if (CONTLN()) PLUSLN();
      break;
    case Card::CELAS2:
      SECTN(S_ELEM, N_CELAS2);
      PUTLIN(UPTO(in, 64));
      break;
    case Card::CDAMP2:
      SECTN(S_ELEM, N_CDAMP2);
      PUTLIN(in);
      break;
    case Card::CVISC:
      SECTN(S_ELEM, N_CVISC);
      PUTLIN(in);
      break;
    default:
      break;
  }
}

}  // namespace zek
