#include "translator/NASLDS.h"

#include <string>

#include "translator/TRUNIT.h"

namespace zek {

namespace {

// Columns 1-72 of the first line, then every continuation's fields 2..9.
void with_conts(const std::string& in) {
  PUTLIN(UPTO(in, 72));
  while (CONTLN()) PLUSLN();
}

// Table continuations without the "ENDT" end mark, wherever it stands.
void table_conts() {
  while (CONTLN()) {
    std::string out = OUTLIN("+");
    MOVFLD(out, 2, NLP.LINE, 2, 8);
    for (size_t c = 0; c + 4 <= 80; ++c)
      if (out.compare(c, 4, "ENDT") == 0) out.replace(c, 4, "    ");
    PUTLIN(out);
  }
}

}  // namespace

void NASLDS(Card card) {
  const std::string in = NLP.LINE;
  std::string out;
  switch (card) {
    case Card::SPC:
    case Card::SPCD:
      SECTN(S_SPC, N_SPC);
      out = OUTLIN("SPC");
      MOVFLD(out, 2, in, 2, 8);
      PUTLIN(out);
      break;
    case Card::SPC1:
      SECTN(S_SPC, N_SPC);
      with_conts(in);
      break;
    case Card::MPC:
    case Card::MPCADD:
    case Card::RBE2:
      SECTN(S_RIGID);
      with_conts(in);
      break;
    case Card::SEQGP:
      SECTN(S_SEQGP);
      PUTLIN(UPTO(in, 72));
      break;
    case Card::LOAD:
      SECTN(S_LOAD, N_LOAD);
      with_conts(in);
      break;
    case Card::FORCE:
    case Card::FORCE1:
    case Card::MOMENT:
    case Card::MOMENT1:
    case Card::TEMP:
      SECTN(S_LOAD, N_LOAD);
      PUTLIN(UPTO(in, 64));
      break;
    case Card::TEMPD:
      // Four set and temperature pairs fill fields 2..9.
      SECTN(S_LOAD, N_LOAD);
      PUTLIN(UPTO(in, 72));
      break;
    case Card::GRAV:
      SECTN(S_LOAD, N_LOAD);
      out = OUTLIN("AVECTOR");
      MOVFLD(out, 2, in, 2, 6);
      PUTLIN(out);
      break;
    case Card::PLOAD2:
      SECTN(S_LOAD, N_LOAD);
      PUTLIN(in);
      break;
    case Card::PLOAD4:
      SECTN(S_LOAD, N_LOAD);
      PUTLIN(UPTO(in, 72));
      while (CONTLN()) {
        ++NLP.NREFUS;
        TRWARN(" WARNING : PLOAD4 orientation vector is not transfered",
               " WARNING : PLOAD4 orientation vector is not transfered");
      }
      break;
    case Card::RANDPS:
    case Card::TABRNDG:
    case Card::FREQ1:
    case Card::FREQ2:
      PUTLIN(in);
      break;
    case Card::TABLED1:
      SECTN(S_TABLE);
      out = OUTLIN("TABLE");
      MOVFLD(out, 2, in, 2, 8);
      PUTLIN(out);
      table_conts();
      break;
    case Card::TABRND1:
      SECTN(S_TABLE);
      PUTLIN(UPTO(in, 72));
      table_conts();
      break;
    case Card::FREQ:
      with_conts(in);
      break;
    case Card::RLOAD1:
    case Card::RLOAD2:
      out = OUTLIN("RLOAD");
      MOVFLD(out, 2, in, 2, 2);
      PUTLIN(out);
      break;
    case Card::SET:
    case Card::SET1:
      out = OUTLIN("SET");
      MOVFLD(out, 2, in, 2, 8);
      PUTLIN(out);
      while (CONTLN()) PLUSLN();
      break;
    case Card::AERO:
      out = OUTLIN("");
      MOVFLD(out, 1, in, 1, 2);
      MOVFLD(out, 4, in, 4);
      MOVFLD(out, 7, in, 3);
      PUTLIN(out);
      break;
    case Card::AEROS:
      out = OUTLIN("AERO");
      MOVFLD(out, 2, in, 2, 5);
      PUTLIN(out);
      break;
    case Card::AESTAT:
      PUTLIN(OUTLIN("AESTAT"));
      break;
    case Card::GUST:
      out = OUTLIN("GUST");
      MOVFLD(out, 2, in, 2);
      MOVFLD(out, 4, in, 4);
      PUTLIN(out);
      break;
    case Card::SPLINE2:
      out = OUTLIN("SPLINE");
      MOVFLD(out, 2, in, 2);
      MOVFLD(out, 3, in, 9);
      PUTLIN(out);
      while (CONTLN()) {
      }
      break;
    default:
      break;
  }
}

}  // namespace zek
