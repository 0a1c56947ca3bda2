// The property module's frame: plane-element properties, beam and
// face-pressure load sets per load case, dynamic pressures, function tables,
// their listing tables, dataset 731 and the eight records of ZEK015.BIN.
#include "common/OPNFIL.h"
#include "common/UNITS.h"
#include "model/PROPDATA.h"
#include "model/propdeck_test.h"


using namespace prptest;
using zek::MOD;

namespace {

// Builds the blank margin of an expected line, so the listing checks below pin the exact print
// column as well as the text.
std::string sp(int n) { return std::string(n, ' '); }

// Fixture for the tests below: records() reopens the file that a run left behind and measures it,
// while w() picks single words out of a table still in memory.
class Props : public PropDir {
 protected:
  // Byte sizes of the records of ZEK015.BIN.
  std::vector<size_t> records() {
    // An empty record is pushed as size 0 and not skipped, so v[k] is the size of record k+1 and
    // v.size() counts the records even when some hold nothing.
    std::vector<size_t> v;
    // EXPECT and not ASSERT, because a failing ASSERT returns without a value and so compiles only
    // in a function returning void.
    EXPECT_TRUE(zek::UOPEN(15, zek::scratch_name(15), zek::UKind::SEQ, zek::UStat::OLD));
    zek::RecIn r;
    while (zek::SEQRD(15, r)) v.push_back(r.size());
    zek::UCLOSE(15);
    return v;
  }
  // Row and word count from 1, and the rows lie one after another. With 20 words per row, row 2,
  // word 3 is t[20 * 1 + 3 - 1] = t[22].
  double w(const std::vector<double>& t, int row, int words, int word) { return t[words * (row - 1) + word - 1]; }
};

// Runs one card of each kind, with given, blank and worded fields, and checks that they all end up
// in the same 20-word row layout.
TEST_F(Props, PlaneElementRowsAndDefaults) {
  MOD.NPSHEL = 6;
  card(zek::ICARD("PMEMB"), {I(5), I(100), I(2), R(1.5), R(0.01)});
  // The blank fifth field becomes 1.0 in word 5, and the keyword in the seventh field leaves word
  // 7 at its default T instead of being taken as a number.
  card(zek::ICARD("PSHELL"), {I(6), I(100), R(2.0), I(101), B(), I(102), KW(KSTRESS), R(0.02), I(3), I(9)});
  card(zek::ICARD("PSHELL"), {I(7), I(100), R(2.0), I(101), R(0.5), I(102), R(0.9)});
  // The ninth field picks the stiffness: 3 leaves word 2 (membrane) at 0, 2 leaves words 4 and 6
  // at 0, and with no ninth field the material goes into words 2, 4 and 6. Fields 7 and 8 change
  // places on the way: 11 goes to word 11 and 12 to word 10.
  card(zek::ICARD("PSHELL1"), {I(8), I(100), R(1.0), R(0.03), R(99.), I(4), I(11), I(12), I(3), I(13)});
  card(zek::ICARD("PSHELL1"), {I(9), I(100), R(1.0)});
  card(zek::ICARD("PSHELL2"), {I(10), I(100), R(1.0), B(), B(), B(), B(), B(), I(2)});
  Slices s;
  s.run();
  // EXPECT_EQ compares exactly, so the last digit matters: 5.0 / 6.0 gives 0.8333333333333334, one
  // step below this literal, and would not match.
  const double T = 0.8333333333333335;
  const double want[6][12] = {
      {5, 100, 1.5, 0, 1.0, 0, T, 0.01, 2, 0, 0, 0},
      {6, 100, 2.0, 101, 1.0, 102, T, 0.02, 3, 9, 0, 0},
      {7, 100, 2.0, 101, 0.5, 102, 0.9, 0, 0, 0, 0, 0},
      {8, 0, 1.0, 100, 1.0, 0, T, 0.03, 4, 12, 11, 13},  // bending only; field 5 not read
      {9, 100, 1.0, 100, 1.0, 100, T, 0, 0, 0, 0, 0},   // membrane and bending
      {10, 100, 1.0, 0, 1.0, 0, T, 0, 0, 0, 0, 0},      // membrane only
  };
  for (int r = 1; r <= 6; ++r) {
    for (int k = 1; k <= 12; ++k) EXPECT_EQ(w(s.plnprp, r, 20, k), want[r - 1][k - 1]) << r << " " << k;
    // Words 13 to 20 of a row are not set from any of these cards and must come out as zero.
    for (int k = 13; k <= 20; ++k) EXPECT_EQ(w(s.plnprp, r, 20, k), 0.0);
  }
  // 120 is six rows of 20 words. Only PLNPRP is given a destination, so this also checks that one
  // table can be read back without buffers for the others.
  std::vector<double> back(120);
  zek::PropArrays a;
  a.PLNPRP = back.data();
  ASSERT_TRUE(zek::read_properties(zek::property_counts(), a));
  EXPECT_EQ(back, std::vector<double>(s.plnprp.begin(), s.plnprp.begin() + 120));
}

TEST_F(Props, PlaneElementListingAndDataset731) {
  // Four properties are one more than a page holds: 5, 6 and 7 fill the first page, and 8 must
  // appear under a second heading.
  MOD.NPSHEL = 4;
  zek::REQ.ECHO[zek::EPROPT] = 1;
  universal();
  card(zek::ICARD("PMEMB"), {I(5), I(100), I(2), R(1.5), R(0.01)});
  for (int pid = 6; pid <= 8; ++pid) card(zek::ICARD("PSHELL"), {I(pid), I(100), R(2.0), I(101)});
  Slices s;
  s.run();
  auto l = listing();
  const std::string head = sp(17) + "PLANE ELEMENTS PROPERTY TABLES";
  const int h1 = index_of(l, head), h2 = index_of(l, head, h1 + 1);
  // Stops the test here if the heading is missing, since the lines below index the listing from h1
  // and -1 would reach outside it.
  ASSERT_GE(h1, 0);
  ASSERT_GT(h2, h1);  // three cards to a page
  EXPECT_EQ(l[h1 + 1], sp(17) + std::string(30, '-'));
  const std::vector<std::string> pmemb = {
      "", "", "",
      sp(17) + "PMEMB No :        5",
      sp(17) + std::string(19, '-'),
      "",
      sp(17) + "MID1               =         100",
      sp(17) + "MCID               =           2",
      sp(17) + "T                  =  1.5000E+00",
      sp(17) + "Nonstructural mass =  1.0000E-02",
  };
  for (size_t k = 0; k < pmemb.size(); ++k) EXPECT_EQ(l[h1 + 2 + k], pmemb[k]) << k;
  const int p8 = index_of(l, sp(17) + "PSHELL No :        8");
  EXPECT_GT(p8, h2);
  EXPECT_EQ(l[p8 + 4], sp(17) + "T                  =  2.0000E+00");
  EXPECT_EQ(l[p8 + 6], sp(17) + "12I/T3             =  1.0000E+00");
  EXPECT_EQ(l[p8 + 8], sp(17) + "TS/T               =  8.3333E-01");
  EXPECT_EQ(l[p8 + 11], sp(17) + "QID                =           0");

  auto u = ufile();
  const int d = index_of(u, "   731");
  ASSERT_GE(d, 1);
  const std::vector<std::string> first = {
      "         5        90         7",
      "PSHELL PHYSICAL PROPERTY TABLE :       5",
      " 1.500000E+00 0.000000E+00 0.000000E+00 0.000000E+00 1.000000E-35 1.000000E-35",
      " 1.000000E-02 1.000000E-35 1.000000E-35 0.000000E+00 0.000000E+00 0.000000E+00",
      " 0.000000E+00 0.000000E+00 0.000000E+00 0.000000E+00 0.000000E+00 0.000000E+00",
      " 0.000000E+00",
      "         6        90         7",
      "PSHELL PHYSICAL PROPERTY TABLE :       6",
      " 2.000000E+00 0.000000E+00 0.000000E+00 0.000000E+00 1.000000E-35 1.000000E-35",
      " 1.000000E-35 1.000000E-35 1.000000E-35 0.000000E+00 0.000000E+00 0.000000E+00",
  };
  // Each property takes six lines: its number line, its name and 19 values printed as 6 + 6 + 6 +
  // 1. Property 5 shows its mass of 1.0E-02 at the start of the second value line, where property
  // 6, which gives none, shows 1.0E-35 and not zero.
  for (size_t k = 0; k < first.size(); ++k) EXPECT_EQ(u[d + 1 + k], first[k]) << k;
  // Four properties of six lines follow the dataset number, so the next line must be the -1 that
  // closes the dataset.
  EXPECT_EQ(u[d + 1 + 4 * 6], "    -1");
}

TEST_F(Props, BeamLoadSetsPerLoadCase) {
  cases({1, 2, 3});
  // Going in, NQLOAD is the number of cards, five QLOAD1 and three QLOAD2. The run replaces it by
  // the number of different QIDs that have a load in a known case, here 2.
  MOD.NQLOAD = 8;
  zek::REQ.ECHO[zek::EQLOAD] = 1;
  // LCASE QID G1 G2 Q X-grad Y-grad Z-grad
  card(zek::ICARD("QLOAD1"), {I(1), I(7), I(11), I(12), R(10.), R(1.), R(2.), R(3.)});
  card(zek::ICARD("QLOAD1"), {I(1), I(9), I(13), I(14), R(20.)});
  card(zek::ICARD("QLOAD1"), {I(2), I(7), I(11), I(12), R(30.)});
  card(zek::ICARD("QLOAD1"), {I(3), I(9), I(13), I(14), R(40.)});
  card(zek::ICARD("QLOAD1"), {I(4), I(8), I(11), I(12), R(50.)});  // not a load case: passed over
  // LCASE QID CID Qxa Qxb Qya Qyb Qza Qzb
  card(zek::ICARD("QLOAD2"), {I(2), I(9), I(1), R(1.), R(2.), R(3.), R(4.), R(5.), R(6.)});
  card(zek::ICARD("QLOAD2"), {I(3), I(9), I(0), R(-1.), R(-2.)});  // replaces the QLOAD1 of case 3
  card(zek::ICARD("QLOAD2"), {I(5), I(9), I(0), R(-1.)});          // not a load case
  Slices s;
  s.run();
  EXPECT_EQ(MOD.NQLOAD, 2);
  // In memory a set has four slots of nine words, one for each of the three cases and one that is
  // never filled. Case 2 of set 2 thus starts at 9 * (4 + 1) = 45.
  auto slot = [&](int c, int set) { return &s.qldtab[9 * ((set - 1) * 4 + (c - 1))]; };
  // Set 1 is QID 7 (met first); case 3 has no load but carries the QID.
  const double s11[9] = {7, 1, 11, 12, 10, 1, 2, 3, 0};
  for (int k = 0; k < 9; ++k) EXPECT_EQ(slot(1, 1)[k], s11[k]) << k;
  EXPECT_EQ(slot(3, 1)[0], 7.0);
  // Word 2 tells the kind of load in the slot: 0 for none, 1 for QLOAD1, 2 for QLOAD2. It has to
  // be looked at before the other words, which mean different things for the two cards.
  EXPECT_EQ(slot(3, 1)[1], 0.0);
  const double s22[9] = {9, 2, 1, 1, 2, 3, 4, 5, 6};
  for (int k = 0; k < 9; ++k) EXPECT_EQ(slot(2, 2)[k], s22[k]) << k;
  EXPECT_EQ(slot(3, 2)[1], 2.0);
  EXPECT_EQ(slot(3, 2)[3], -1.0);
  EXPECT_EQ(slot(3, 2)[4], -2.0);
  EXPECT_EQ(slot(3, 2)[5], 0.0);  // the QLOAD1 fields are gone
  EXPECT_EQ(slot(1, 2)[4], 20.0);

  // Record 4: two sets of three case slots, compacted.
  std::vector<double> q(9 * 3 * 2);
  zek::PropArrays a;
  a.QLDTAB = q.data();
  ASSERT_TRUE(zek::read_properties(zek::property_counts(), a));
  // The file leaves out the unfilled fourth slot, so set 2 starts at word 27 of q but at word 36
  // of the slice. Comparing the two as one block would fail from there on.
  for (int set = 1; set <= 2; ++set)
    for (int c = 1; c <= 3; ++c)
      for (int k = 0; k < 9; ++k) EXPECT_EQ(q[9 * ((set - 1) * 3 + c - 1) + k], slot(c, set)[k]);

  auto l = listing();
  const int h1 = index_of(l, sp(29) + "QLOAD1 PROPERTY TABLES");
  ASSERT_GE(h1, 0);
  EXPECT_EQ(l[h1 + 1], sp(29) + std::string(22, '-'));
  EXPECT_EQ(l[h1 + 3], sp(4) + "Lcase     Qid      G1      G2      Qload     X-grad     Y-grad     Z-grad");
  EXPECT_EQ(l[h1 + 5], sp(1) + "       1       7      11      12  1.000E+01  1.000E+00  2.000E+00  3.000E+00");
  EXPECT_EQ(zektest::find_line(l, "5.000E+01"), -1);  // the passed-over card
  const int h2 = index_of(l, sp(29) + "QLOAD2 PROPERTY TABLES");
  ASSERT_GT(h2, h1);
  EXPECT_EQ(l[h2 - 8].substr(0, 1), "\f");  // on a new page
  EXPECT_EQ(l[h2 + 3], sp(13) + "Lcase     Qid     Cid    Qxa/Qxb    Qya/Qyb    Qza/Qzb");
  // A QLOAD2 row prints on two lines, the a values (1, 3, 5) above the b values (2, 4, 6),
  // although the card gives them in pairs as 1, 2, 3, 4, 5, 6.
  EXPECT_EQ(l[h2 + 5], sp(10) + "       2       9       1  1.000E+00  3.000E+00  5.000E+00");
  EXPECT_EQ(l[h2 + 6], sp(34) + "  2.000E+00  4.000E+00  6.000E+00");
}

TEST_F(Props, LongLoadTableContinuesOnANewPage) {
  cases({1});
  MOD.NQLOAD = 50;
  zek::REQ.ECHO[zek::EQLOAD] = 1;
  // Every card has its own QID, so none are merged and the table gets 50 rows. The load equals the
  // QID, which lets a row be recognised by its value.
  for (int q = 1; q <= 50; ++q) card(zek::ICARD("QLOAD1"), {I(1), I(q), I(1), I(2), R(q)});
  Slices s;
  s.run();
  EXPECT_EQ(MOD.NQLOAD, 50);
  auto l = listing();
  // 46 counted rows to a page; the 47th opens the next under the
  // continuation heading.
  const int c = index_of(l, sp(23) + "QLOAD1 PROPERTY TABLES (continue)");
  ASSERT_GE(c, 0);
  EXPECT_EQ(l[c + 1], sp(23) + std::string(33, '-'));
  EXPECT_EQ(l[c + 3], sp(4) + "Lcase     Qid      G1      G2      Qload     X-grad     Y-grad     Z-grad");
  EXPECT_EQ(l[c + 5], sp(1) + "       1      47       1       2  4.700E+01  0.000E+00  0.000E+00  0.000E+00");
  // The heading stands eight lines below the top of its page, so nine lines back is the last line
  // of the page before, which must be row 46.
  EXPECT_EQ(l[c - 9], sp(1) + "       1      46       1       2  4.600E+01  0.000E+00  0.000E+00  0.000E+00");
}

TEST_F(Props, FacePressureAndDynamicPressure) {
  // The case numbers are labels and not positions: 10 takes slot 1 and 20 takes slot 2 of each
  // set.
  cases({10, 20});
  MOD.NQPRES = 3;
  MOD.NDQPRES = 3;
  zek::REQ.ECHO[zek::EQPRES] = 1;
  // LCASE QID GRID P X-grad Y-grad Z-grad GSYS
  card(zek::ICARD("QPRESS"), {I(10), I(5), I(3), R(1.5), R(0.1), R(0.2), R(0.3), I(2)});
  card(zek::ICARD("QPRESS"), {I(20), I(6), I(4), R(2.5)});
  card(zek::ICARD("QPRESS"), {I(20), I(5), I(3), R(3.5)});
  // QID TYPE GRID Po To/T2 T1/T3 f7 f8
  card(zek::ICARD("DPRESS"), {I(1), I(10), I(3), R(1.), R(2.), R(3.), R(4.), R(5.)});
  card(zek::ICARD("DPRESS"), {I(2), I(1), I(3), R(6.)});
  card(zek::ICARD("DPRESS"), {I(3), I(2), I(4), R(7.)});
  Slices s;
  s.run();
  EXPECT_EQ(MOD.NQPRES, 2);
  // Two cases plus the unfilled slot give three slots of seven words per set, so set 2 starts at
  // word 21.
  auto slot = [&](int c, int set) { return &s.qprtab[7 * ((set - 1) * 3 + (c - 1))]; };
  const double a[7] = {5, 3, 1.5, 0.1, 0.2, 0.3, 2};
  for (int k = 0; k < 7; ++k) EXPECT_EQ(slot(1, 1)[k], a[k]);
  EXPECT_EQ(slot(2, 1)[2], 3.5);
  EXPECT_EQ(slot(1, 2)[0], 6.0);
  // Set 6 has a card for case 20 only. Its slot for case 10 still carries the QID but holds zero
  // pressure.
  EXPECT_EQ(slot(1, 2)[2], 0.0);
  EXPECT_EQ(slot(2, 2)[2], 2.5);
  // Dynamic pressures do not depend on the load case, so each card simply takes the next row of
  // eight words.
  for (int r = 1; r <= 3; ++r) EXPECT_EQ(s.dprtab[8 * (r - 1)], r);
  EXPECT_EQ(s.dprtab[7], 5.0);
  EXPECT_EQ(s.dprtab[8 + 3], 6.0);

  auto l = listing();
  const int q = index_of(l, sp(29) + "QPRESS PROPERTY TABLES");
  ASSERT_GE(q, 0);
  EXPECT_EQ(l[q + 3], sp(4) + "Lcase     Qid    Grid      Press     X-grad     Y-grad     Z-grad    Gsys");
  EXPECT_EQ(l[q + 5], sp(1) + "      10       5       3  1.500E+00  1.000E-01  2.000E-01  3.000E-01       2");
  // Only the EQPRES echo was switched on, so this one request must list the DPRESS table as well.
  const int d = index_of(l, sp(29) + "DPRESS PROPERTY TABLES");
  ASSERT_GT(d, q);
  EXPECT_EQ(l[d + 3], sp(12) + "Qid    Type    Grid           Po        To/T2        T1/T3");
  EXPECT_EQ(l[d + 5], sp(7) + "       1      10       3   1.0000E+00   2.0000E+00   3.0000E+00");
  EXPECT_EQ(l[d + 6], sp(44) + "   4.0000E+00   5.0000E+00");
  // The first row needed a second line for its last two values. This card has none, and its row
  // takes a single line.
  EXPECT_EQ(l[d + 7], sp(7) + "       2       1       3   6.0000E+00   0.0000E+00   0.0000E+00");
}

TEST_F(Props, NoLoadCasesPassEveryLoadCardOver) {
  cases({});
  MOD.NQLOAD = 1;
  MOD.NQPRES = 1;
  card(zek::ICARD("QLOAD1"), {I(1), I(7), I(11), I(12), R(10.)});
  card(zek::ICARD("QPRESS"), {I(1), I(5), I(3), R(1.5)});
  Slices s;
  s.run();
  EXPECT_EQ(MOD.NQLOAD, 0);
  EXPECT_EQ(MOD.NQPRES, 0);
  auto r = records();
  ASSERT_EQ(r.size(), 8u);
  // The two load records are still written, with no bytes in them. Leaving them out would move the
  // later records forward, and a reader goes through the file by position.
  EXPECT_EQ(r[3], 0u);
  EXPECT_EQ(r[4], 0u);
}

TEST_F(Props, FunctionTables) {
  MOD.NTABLES = 4;
  // Going in, MAXTAB is the largest number of card lines of a table, here the three of table 3,
  // and it sets the room for points. Coming out it is the largest number of points, which happens
  // to be 3 too.
  MOD.MAXTAB = 3;
  zek::REQ.ECHO[zek::ETABLE] = 1;
  // The first pair always counts; a later pair counts when its X is given,
  // zero included.
  lines(zek::ICARD("TABLE"), {{I(3), I(2), R(1.5)}, {R(0.), R(5.), R(1.), R(7.)}, {R(0.), R(3.)}});
  lines(zek::ICARD("TABLE"), {{I(4)}, {R(-1.), R(1.), R(0.), R(0.), R(1.), R(1.)}});
  lines(zek::ICARD("TABLE"), {{I(5), I(1), R(2.)}});  // no points
  // The middle pair has no X, so it is dropped together with its Y of 9 and the next pair moves
  // up: two points, (1, 2) and (3, 4).
  lines(zek::ICARD("TABLE"), {{I(6)}, {R(1.), R(2.), B(), R(9.), R(3.), R(4.)}});
  Slices s;
  s.run();
  EXPECT_EQ(MOD.MAXTAB, 3);
  // The first three words come from the first card line, with blanks as 0. The fourth is the
  // number of points, which tells real points at X = 0 from the zeros that pad a shorter table.
  const double hdr[4][4] = {{3, 2, 1.5, 3}, {4, 0, 0, 3}, {5, 1, 2, 0}, {6, 0, 0, 2}};
  for (int t = 0; t < 4; ++t)
    for (int k = 0; k < 4; ++k) EXPECT_EQ(s.tabhdr[4 * t + k], hdr[t][k]) << t << k;
  // Record 8: per table X(1..MAXTAB) then Y(1..MAXTAB).
  std::vector<double> pts(2 * 3 * 4);
  zek::PropArrays a;
  a.TABPTS = pts.data();
  ASSERT_TRUE(zek::read_properties(zek::property_counts(), a));
  const std::vector<double> want = {0, 1, 0, 5, 7, 3,  -1, 0, 1, 1, 0, 1,
                                    0, 0, 0, 0, 0, 0,  1, 3, 0, 2, 4, 0};
  EXPECT_EQ(pts, want);

  auto l = listing();
  const int h = index_of(l, sp(20) + "FUNCTION DEFINITION TABLE No :       3");
  ASSERT_GE(h, 0);
  EXPECT_EQ(l[h + 1], sp(20) + std::string(38, '-'));
  EXPECT_EQ(l[h + 4], sp(20) + "Point        X            Y");
  EXPECT_EQ(l[h + 6], sp(17) + "       1   0.0000E+00   5.0000E+00");
  EXPECT_EQ(l[h + 8], sp(17) + "       3   0.0000E+00   3.0000E+00");
  EXPECT_GE(index_of(l, sp(20) + "FUNCTION DEFINITION TABLE No :       5"), 0);
}

TEST_F(Props, TablesWithoutPointsLeaveRecord8Empty) {
  MOD.NTABLES = 2;
  MOD.MAXTAB = 1;
  lines(zek::ICARD("TABLE"), {{I(1)}});
  lines(zek::ICARD("TABLE"), {{I(2)}});
  Slices s;
  s.run();
  // The 1 that went in counted card lines. No table has a point, so it drops to 0 and record 8 has
  // no bytes, while the headers in record 7 still stand for both tables.
  EXPECT_EQ(MOD.MAXTAB, 0);
  auto r = records();
  ASSERT_EQ(r.size(), 8u);
  EXPECT_EQ(r[6], 2u * 4 * 8);
  EXPECT_EQ(r[7], 0u);
}

TEST_F(Props, EightRecordsWithTheCompactedCounts) {
  cases({1, 2});
  MOD.NMAT = 1;
  MOD.NLAYS = 1;
  MOD.MAXLAY = 3;
  MOD.NPSHEL = 1;
  MOD.NQLOAD = 3;
  MOD.NQPRES = 2;
  MOD.NDQPRES = 1;
  MOD.NTABLES = 2;
  MOD.MAXTAB = 2;
  // G is left blank and follows from E and NU: 1000 / (2 * (1 + 0.25)) = 400, the value checked
  // after the read.
  card(zek::ICARD("MAT1"), {I(1), R(1000.), B(), R(0.25)});
  lines(zek::ICARD("LAYERS"), {{I(2)}, {I(1), R(1.), R(0.), B(), I(1), R(1.), R(90.)}, {I(1), R(1.)}});
  card(zek::ICARD("PSHELL"), {I(3), I(2), R(3.)});
  card(zek::ICARD("QLOAD1"), {I(1), I(4)});
  card(zek::ICARD("QLOAD1"), {I(2), I(4)});
  // Same case and QID as the card before it, so it takes over that slot. Three cards end as one
  // set, with kind 1 in case 1 and kind 2 in case 2.
  card(zek::ICARD("QLOAD2"), {I(2), I(4)});
  card(zek::ICARD("QPRESS"), {I(1), I(5)});
  // Case 9 does not exist, so QID 6 gets no set and NQPRES falls from 2 to 1.
  card(zek::ICARD("QPRESS"), {I(9), I(6)});
  card(zek::ICARD("DPRESS"), {I(7)});
  lines(zek::ICARD("TABLE"), {{I(8)}, {R(1.), R(2.)}});
  lines(zek::ICARD("TABLE"), {{I(9)}});
  Slices s;
  s.run();
  EXPECT_EQ(MOD.MAXLAY, 3);
  EXPECT_EQ(MOD.NQLOAD, 1);
  EXPECT_EQ(MOD.NQPRES, 1);
  EXPECT_EQ(MOD.MAXTAB, 1);
  // Sizes are in bytes, with 4 for an integer and 8 for a double, and use the counts left after
  // the run. The laminate record comes to 8 + 608 + 96 = 712.
  const std::vector<size_t> want = {
      30 * 8,                                  // MATREC
      2 * 4 + (6 + 6 + 64) * 8 + 4 * 3 * 8,    // laminate records, three plies
      20 * 8,                                  // PLNPRP
      9 * 2 * 1 * 8,                           // one beam load set, two cases
      7 * 2 * 1 * 8,                           // one pressure set
      8 * 8,                                   // DPRTAB
      4 * 2 * 8,                               // TABHDR
      2 * 1 * 2 * 8,                           // TABPTS, one point per table
  };
  EXPECT_EQ(records(), want);
  // Read back whole.
  zek::PropCounts n = zek::property_counts();
  std::vector<double> mat(30), prp(6), thm(6), stf(64), ply(12), pln(20), qld(18), qpr(14), dpr(8), th(8), tp(4);
  std::vector<int32_t> hdr(2);
  // The pointers are matched to the members of PropArrays by position, so their order here has to
  // follow the order of declaration.
  zek::PropArrays a{mat.data(), hdr.data(), prp.data(), thm.data(), stf.data(), ply.data(),
                    pln.data(), qld.data(), qpr.data(), dpr.data(), th.data(), tp.data()};
  ASSERT_TRUE(zek::read_properties(n, a));
  EXPECT_EQ(mat[zek::MW_G12 - 1], 400.0);
  EXPECT_EQ(hdr[0], 2);
  EXPECT_EQ(hdr[1], 3);
  EXPECT_EQ(ply[4 * 2 + 2], 0.0);  // the third ply repeats the first material at 0 degrees
  // Three plies of thickness 1 start at -1.5, so the third lies between 0.5 and 1.5 with its
  // middle at 1.0.
  EXPECT_EQ(ply[4 * 2 + 1], 1.0);  // its mid-plane: Z0 = -1.5
  EXPECT_EQ(pln[2], 3.0);
  EXPECT_EQ(qld[1], 1.0);
  EXPECT_EQ(qld[9 + 1], 2.0);
  EXPECT_EQ(qpr[0], 5.0);
  EXPECT_EQ(dpr[0], 7.0);
  EXPECT_EQ(th[3], 1.0);
  EXPECT_EQ(th[7], 0.0);
  EXPECT_EQ(tp, (std::vector<double>{1, 2, 0, 0}));
  // Counts that promise more than the file holds are refused.
  n.NQLOAD = 2;
  // The buffer grows to the 9 * 2 * 2 words that the raised count asks for, so the read has room
  // whatever it does. The pointer is set again because resize may move the storage.
  qld.resize(36);
  a.QLDTAB = qld.data();
  // The record holds 144 bytes where two sets of two cases would need 288, and the read must
  // report that instead of returning a half-filled table.
  EXPECT_FALSE(zek::read_properties(n, a));
}

}  // namespace
