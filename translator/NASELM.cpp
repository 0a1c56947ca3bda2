#include "translator/NASELM.h"

#include <string>

namespace zek {

void NASELM(Card card) {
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
      MOVFLD(out, 8, in, 7, 2);
      PUTLIN(out);
      if (CONTLN()) PLUSLN(4, 1, 4);
      break;
    case Card::CQUAD4:
    case Card::CQUADR:
      SECTN(S_ELEM, N_CQUAD4);
      out = OUTLIN("CQUAD4");
      MOVFLD(out, 2, in, 2, 8);
      PUTLIN(out);
      if (CONTLN()) PLUSLN(4, 1, 4);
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
