// The set module on decks: the bulk-data reader writes the card file, the
// module reads the "SET" and "FREEBODY" cards through the card reader, files
// the set table and leaves the cursor on the next module's first card.
#include <vector>

#include "common/GETCRD.h"
#include "common/LOCATE.h"
#include "common/MODEL.h"
#include "common/NWORDS.h"
#include "common/OPNFIL.h"
#include "common/SETREC.h"
#include "common/UNITS.h"
#include "deck/CRDTAB.h"
#include "model/SETPRO.h"
#include "tests/support/testdeck.h"

using namespace zektest;

namespace {

// The set table as read back from ZEK019.BIN, with the counts the module left.
struct Table {
  int nset = 0, maxset = 0, nfb = 0, maxfb = 0;
  std::vector<int32_t> setid, member, fbid, fbcs, fbelem, fbnode;
  size_t bytes = 0;
  int after = -1;  // type of the card the cursor reached next
  // Column c (0-based) of a table with rows entries per column.
  static std::vector<int32_t> col(const std::vector<int32_t>& t, int rows, int c) {
    return {t.begin() + c * rows, t.begin() + (c + 1) * rows};
  }
};

// Runs the module on the setup driver's carve and reads
// its record back.
void setpro(Table& t) {
  using namespace zek;
  SetproCarve::run(WORKARR(), MAXWRD_STD);
  int it = 0, nx = 0;
  GETCRD(0, it, nx);
  t.after = it;
  t.nset = MOD.NSET, t.maxset = MOD.MAXSET, t.nfb = MOD.NFBODY, t.maxfb = MOD.MAXFB;
  UOPENX(60, scratch_name(19), UKind::SEQ, UStat::OLD);
  RecIn in;
  ASSERT_TRUE(SEQRD(60, in));
  UCLOSE(60);
  t.bytes = in.size();
  auto take = [&in](std::vector<int32_t>& v, int64_t n) {
    v.resize(n);
    in.I(v.data(), n);
  };
  take(t.setid, t.nset);
  take(t.member, int64_t{t.maxset} * t.nset);
  take(t.fbid, t.nfb);
  take(t.fbcs, t.nfb);
  take(t.fbelem, int64_t{t.maxfb} * t.nfb);
  take(t.fbnode, int64_t{t.maxfb} * t.nfb);
  EXPECT_FALSE(in.short_read);
}

Table settab(const std::string& bulk) {
  Table t;
  DeckRun r = rundeck(soldeck(7, bulk), {ctl(7.24, 7), [&t] { setpro(t); }});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(t.bytes, 4 * static_cast<size_t>(zek::set_table_length(t.nset, t.maxset, t.nfb, t.maxfb)));
  return t;
}

// The rest of a model: the grid module's cards come next.
const std::string GRIDS = card({"GRID", "1", "", "0.", "0.", "0."}) + card({"GRID", "2", "", "1.", "0.", "0."}) +
                          card({"CROD", "1", "1", "1", "2"}) + card({"PROD", "1", "100", "1."}) +
                          card({"MAT1", "100", "1000.", "", ".3"});

class SetDeck : public RunDir {};

TEST_F(SetDeck, SetWithRangeAndMembership) {
  Table t = settab(card({"SET", "5", "1", "THRU", "10", "12"}) + GRIDS);
  EXPECT_EQ(t.after, zek::ICARD("GRID"));
  ASSERT_EQ(t.setid, (std::vector<int32_t>{5}));
  EXPECT_EQ(t.maxset, 3);
  EXPECT_EQ(t.member, (std::vector<int32_t>{-1, 10, 12}));
  struct Case {
    int id, in;
  } cases[] = {{1, 1}, {10, 1}, {11, 0}, {12, 1}, {13, 0}, {5, 1}, {0, 1}};
  for (const auto& c : cases)
    EXPECT_EQ(zek::INSET(t.setid.data(), t.member.data(), t.maxset, 5, c.id), c.in) << c.id;
  EXPECT_EQ(zek::INSET(t.setid.data(), t.member.data(), t.maxset, 6, 1), 0);  // no set 6
}

TEST_F(SetDeck, EntryCountsAcrossLinesAndSets) {
  // Sets of 2, 9 and 4 entries (the second over two lines), one with only
  // its label; a real field, a zero, a negative and a THRU before any entry
  // store nothing; a doubled THRU leaves the entry negative.
  Table t = settab(card({"SET", "1", "4", "8"}) +
                card({"SET", "2", "1", "2", "3", "4", "5", "6", "7"}) + card({"+", "8", "9"}) +
                card({"SET", "3", "THRU", "3.", "0", "-4", "20", "THRU", "THRU"}) + card({"+", "30", "40", "50"}) +
                card({"SET", "4"}) + GRIDS);
  EXPECT_EQ(t.after, zek::ICARD("GRID"));
  EXPECT_EQ(t.setid, (std::vector<int32_t>{1, 2, 3, 4}));
  ASSERT_EQ(t.maxset, 9);
  EXPECT_EQ(Table::col(t.member, 9, 0), (std::vector<int32_t>{4, 8, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(Table::col(t.member, 9, 1), (std::vector<int32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
  EXPECT_EQ(Table::col(t.member, 9, 2), (std::vector<int32_t>{-20, 30, 40, 50, 0, 0, 0, 0, 0}));
  EXPECT_EQ(Table::col(t.member, 9, 3), std::vector<int32_t>(9, 0));
  auto in = [&t](int set, int id) { return zek::INSET(t.setid.data(), t.member.data(), 9, set, id); };
  EXPECT_EQ(in(3, 25), 1);  // 20 THRU 30
  EXPECT_EQ(in(3, 3), 0);
  EXPECT_EQ(in(3, 35), 0);
  EXPECT_EQ(in(4, 1), 0);  // a defined set without entries holds nothing
}

TEST_F(SetDeck, FreeBodyListsAndSets) {
  // Free body 7 in system 3: elements 1, 2, then the grids 3..7, then
  // element 40; free body 8 has no continuation line.
  Table t = settab(card({"SET", "1", "1", "THRU", "5"}) + card({"FREEBODY", "7", "3", "99"}) +
                card({"+", "1", "2", "NODE", "3", "THRU", "7", "ELEM", "40"}) + card({"FREEBODY", "8"}) + GRIDS);
  EXPECT_EQ(t.after, zek::ICARD("GRID"));
  EXPECT_EQ(t.member, (std::vector<int32_t>{-1, 5}));
  EXPECT_EQ(t.fbid, (std::vector<int32_t>{7, 8}));
  EXPECT_EQ(t.fbcs, (std::vector<int32_t>{3, 0}));
  ASSERT_EQ(t.maxfb, 3);
  EXPECT_EQ(t.fbelem, (std::vector<int32_t>{1, 2, 40, 0, 0, 0}));
  EXPECT_EQ(t.fbnode, (std::vector<int32_t>{-3, 7, 0, 0, 0, 0}));
}

TEST_F(SetDeck, FreeBodiesWithoutSets) {
  Table t = settab(card({"FREEBODY", "4", "0"}) + card({"+", "NODE", "THRU", "3", "THRU", "9"}) + GRIDS);
  EXPECT_EQ(t.nset, 0);
  EXPECT_EQ(t.maxset, 0);
  EXPECT_EQ(t.fbid, (std::vector<int32_t>{4}));
  EXPECT_EQ(t.fbelem, (std::vector<int32_t>{0, 0}));
  EXPECT_EQ(t.fbnode, (std::vector<int32_t>{-3, 9}));  // a THRU before any grid is void
  // Without sets nothing restricts a selection.
  EXPECT_EQ(zek::INSET(t.setid.data(), t.member.data(), 1, 4, 77), 1);
}

}  // namespace
