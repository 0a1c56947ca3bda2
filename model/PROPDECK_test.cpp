// The property module on a deck: the bulk-data reader writes the card file,
// the module reads its cards through the card reader and leaves the cursor
// on the first card after its own.
#include <array>

#include "common/GETCRD.h"
#include "common/MODEL.h"
#include "common/NWORDS.h"
#include "common/PROPREC.h"
#include "common/REQUEST.h"
#include "deck/CRDTAB.h"
#include "model/PROPDATA.h"
#include "tests/support/testdeck.h"

using namespace zektest;

namespace {

class PropDeck : public RunDir {};

// Runs the module on the setup driver's carve, from the card file's cursor.
void propdata() { zek::PropdataCarve::run(zek::WORKARR(), zek::MAXWRD_STD); }

const std::string BULK =
    card({"GRID", "1", "", "0.", "0.", "0."}) + card({"GRID", "2", "", "1.", "0.", "0."}) +
    card({"CROD", "1", "1", "1", "2"}) + card({"PROD", "1", "100", "1."}) +
    card({"MAT1", "100", "", "80000.", ".25", "7.85-9"}) +
    card({"MAT2", "200", "140000.", "10000.", ".3", "5000.", "5000.", "3000.", "1.6-9"}) +
    card({"LAYERS", "10", "", "", "", "", "", "", "SYM"}) + card({"+", "200", ".5", "0.", "", "200", ".25", "90."}) +
    card({"PSHELL", "20", "100", "2."}) +
    card({"QLOAD1", "1", "7", "1", "2", "10."}) + card({"QLOAD1", "2", "7", "1", "2", "20."}) +
    card({"QLOAD1", "2", "9", "1", "2", "30."}) + card({"QPRESS", "1", "5", "1", "1.5"}) +
    card({"DPRESS", "3", "10", "1", "1.", "2.", "3.", "4.", "5."}) +
    card({"TABLE", "4"}) + card({"+", "-1.", "1.", "0.", "0.", "1.", "1."}) +
    card({"TABLE", "6"}) + card({"+", "2.", "3."});

TEST_F(PropDeck, CardsThroughTheReaderIntoTheRecords) {
  int nqload = -1, nqpres = -1, maxtab = -1, maxlay = -1, after = -1;
  std::vector<double> mat(60), qld, tab;
  std::vector<int32_t> hdr(2);
  std::vector<double> ply;
  auto checks = [&] {
    using namespace zek;
    int it = 0, nx = 0;
    do GETCRD(0, it, nx);  // the grids: the modules before this one
    while (nx > 0 && nx < ICARD("MAT1"));
    propdata();
    nqload = MOD.NQLOAD, nqpres = MOD.NQPRES, maxtab = MOD.MAXTAB, maxlay = MOD.MAXLAY;
    GETCRD(0, it, nx);
    after = it;
    PropCounts n = property_counts();
    qld.assign(9 * n.LCASES * n.NQLOAD, 0.0);
    tab.assign(2 * n.MAXTAB * n.NTABLES, 0.0);
    ply.assign(4 * n.MAXLAY * n.NLAYS, 0.0);
    PropArrays a;
    a.MATREC = mat.data();
    a.LAMHDR = hdr.data();
    a.PLYTAB = ply.data();
    a.QLDTAB = qld.data();
    a.TABPTS = tab.data();
    EXPECT_TRUE(read_properties(n, a));
  };
  DeckRun r = rundeck(soldeck(1, BULK, "ECHO MATTABLE ON QLOAD ON\n"), {ctl(7.24, 1), checks});
  EXPECT_EQ(r.status, 0);
  // The next module finds its own first card.
  EXPECT_EQ(after, zek::ICARD("PROD"));
  // MAT1 with E blank: E = 2(1 + NU)G.
  EXPECT_DOUBLE_EQ(mat[zek::MW_E1 - 1], 200000.0);
  EXPECT_EQ(mat[30 + zek::MW_KIND - 1], 2.0);
  // The symmetric laminate: four plies of material column 2.
  EXPECT_EQ(maxlay, 4);
  EXPECT_EQ(hdr[1], 4);
  const double th[4] = {0, 90, 90, 0};
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(ply[4 * k], 2.0);
    EXPECT_EQ(ply[4 * k + 2], th[k]);
  }
  // Load cases 1 and 2 from the cards; sets 7 and 9.
  EXPECT_EQ(nqload, 2);
  EXPECT_EQ(nqpres, 1);
  ASSERT_EQ(qld.size(), 9u * 2 * 2);
  EXPECT_EQ(qld[4], 10.0);           // set 7, case 1
  EXPECT_EQ(qld[9 + 4], 20.0);       // set 7, case 2
  EXPECT_EQ(qld[18 + 1], 0.0);       // set 9 has no load in case 1
  EXPECT_EQ(qld[18 + 9 + 4], 30.0);  // set 9, case 2
  // Tables: the point at X = 0 stays.
  EXPECT_EQ(maxtab, 3);
  EXPECT_EQ(tab, (std::vector<double>{-1, 0, 1, 1, 0, 1, 2, 0, 0, 3, 0, 0}));
  // The echo requests of the control section reach the listing.
  EXPECT_TRUE(has_line(r.lst, std::string(17, ' ') + "MATERIAL MAT1 :      100"));
  EXPECT_TRUE(has_line(r.lst, std::string(29, ' ') + "QLOAD1 PROPERTY TABLES"));
  EXPECT_EQ(find_line(r.lst, "QPRESS PROPERTY TABLES"), -1);
}

TEST_F(PropDeck, InputCheckReportsEveryLaminateError) {
  const std::string bulk = card({"GRID", "1"}) + card({"CROD", "1", "1", "1", "1"}) +
                           card({"PROD", "1", "100", "1."}) + card({"MAT1", "100", "1000.", "", ".5"}) +
                           card({"LAYERS", "10"}) + card({"+", "300", "1.", "0."}) +
                           card({"LAYERS", "11"}) + card({"+", "100", "1.", "0."});
  int after = -1;
  auto checks = [&] {
    int it = 0, nx = 0;
    do zek::GETCRD(0, it, nx);
    while (nx > 0 && nx < zek::ICARD("MAT1"));
    propdata();
    zek::GETCRD(0, it, nx);
    after = it;
  };
  DeckRun r = rundeck(soldeck(0, bulk), {ctl(7.24, 0), checks});
  EXPECT_NE(r.status, 0);  // errors were reported
  EXPECT_EQ(after, zek::ICARD("PROD"));
  EXPECT_TRUE(has_line(r.con, "ERROR : MAT* material card No :     100 has unregular Puasson coefficient."));
  const int k = find_line(r.con, "ERROR : LAYERS property card  No :      10  contains");
  ASSERT_GE(k, 0);
  EXPECT_EQ(r.con[k + 1], "        unknown material card No :     300");
}

}  // namespace
