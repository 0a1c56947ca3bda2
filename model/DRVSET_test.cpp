// The setup driver: module order and the card cursor, the carves and their
// memory checks, the element dispatch and the early end after generation.
#include <string>
#include <vector>

#include "common/CARDS.h"
#include "common/GETCRD.h"
#include "common/STOP.h"
#include "common/UNITS.h"
#include "tests/support/setup_fixture.h"

using namespace setuptest;
using zektest::find_line;
using zektest::has_line;

namespace {

using Driver = SetupRun;

// One card of every kind that the setup phase reads, list cards with a
// continuation line, and a load card after them.
std::vector<Card> fulldeck() {
  return {{SET, {{I(1), I(1), I(2)}, {I(3)}}},
          {FREEBODY, {{I(1), I(0)}, {K(7), I(1)}}},
          grid(1, 0, 0, 0, 0),
          grid(2, 0, 1, 0, 0),
          grid(3, 0, 1, 1, 0),
          grid(4, 0, 0, 1, 0),
          cord2(CORD2R, 5, 0, {0, 0, 0}, {0, 0, 1}, {1, 0, 0}),
          {GRIDA, {{I(100), I(0), R(0), R(0), R(0)}}},
          {SPLINE, {{I(1), I(5)}, {K(7), I(1), I(2)}}},
          {MPCADD, {{I(1), I(2)}}},
          {MPC, {{I(2), I(1), I(1), R(1.0)}, {B, I(2), I(1), R(-1.0)}}},
          {COUPG, {{I(2), I(1), I(2)}}},
          {RBE2, {{I(1), I(1), I(123456)}, {I(2)}}},
          {MAT1, {{I(1), R(2.0E5), B, R(0.3)}}},
          {PSHELL, {{I(1), I(1), R(1.0)}}},
          {AERO, {{I(0), I(0), R(1.0)}}},
          {WTFACT, {{I(1)}, {I(10), R(1.0)}}},
          {PROD, {{I(7), I(1), R(1.0)}}},
          {CROD, {{I(10), I(7), I(1), I(2)}}},
          {CQUAD4, {{I(11), I(1), I(1), I(2), I(3), I(4)}}},
          {SEQGP, {{I(1), I(2)}}},
          {SPC, {{I(1), I(1), I(123), R(0.0)}}},
          {SPC1, {{I(1), I(123), I(1)}, {I(2)}}},
          {FORCE, {{I(1), I(1), I(0), R(1.0)}}}};
}

TEST_F(Driver, EveryModuleReadsItsOwnCards) {
  zek::CTL.SOL = 7;
  const auto deck = fulldeck();
  cards(deck);
  EXPECT_EQ(setup(), -1);
  EXPECT_EQ(zek::CRD.IREC, records_ - 1);  // before the load card
  int itype = 0, next = 0;
  zek::GETCRD(0, itype, next);
  EXPECT_EQ(itype, FORCE);
  EXPECT_EQ(next, -1);
  // The grid file holds the grid record and the two aerodynamic records.
  EXPECT_GT(record(3, 1).size(), 0u);
  // The spline record: system 1 (CORD2R 5), then grids 1 and 2 in a list
  // of one word per grid of the model (four).
  zek::RecIn spl = record(3, 3);
  ASSERT_EQ(spl.size(), 20u);
  EXPECT_EQ(spl.i(), 1);
  for (int g : {1, 2, 0, 0}) EXPECT_EQ(spl.i(), g);
  EXPECT_TRUE(exists("ZEK019.BIN"));
  EXPECT_TRUE(exists("ZEK034.BIN"));
  // Each element group is a time-log phase of its own.
  try {
    zek::ENDRUN();
  } catch (const zek::RunEnded& e) {
    EXPECT_EQ(e.status, 0);
  }
  auto lst = listing();
  int g = find_line(lst, "GRID points processing");
  int r = find_line(lst, "ROD elements processing");
  int q = find_line(lst, "QUAD4 elements processing");
  EXPECT_GE(g, 0);
  EXPECT_GT(r, g);
  EXPECT_EQ(q, r + 1);
}

TEST_F(Driver, SoftExitOneEndsAfterTheElements) {
  zek::CTL.SOL = 7;
  zek::CTL.SOFTEXIT = 1;
  cards(fulldeck());
  EXPECT_EQ(setup(), zek::EXIT_NORMAL);
  EXPECT_EQ(zek::CRD.IREC, records_ - 5);  // the quad read, SEQGP not
  EXPECT_FALSE(exists("ZEK003.BIN"));
}

TEST_F(Driver, SoftExitTwoRunsOn) {
  zek::CTL.SOL = 7;
  zek::CTL.SOFTEXIT = 2;
  cards(fulldeck());
  EXPECT_EQ(setup(), -1);
}

TEST_F(Driver, FreeBodiesWithoutSets) {
  zek::CTL.SOL = 7;
  cards({{FREEBODY, {{I(4), I(0)}, {K(6), I(1)}}}, grid(1, 0, 0, 0, 0)});
  EXPECT_EQ(setup(), -1);
  EXPECT_EQ(zek::CRD.IREC, records_);
  EXPECT_TRUE(exists("ZEK019.BIN"));
}

TEST_F(Driver, ModelWithoutElements) {
  zek::CTL.SOL = 7;
  cards({grid(1, 0, 0, 0, 0)});
  EXPECT_EQ(zek::MOD.NELTYP, 0);
  EXPECT_EQ(setup(), -1);
  EXPECT_FALSE(exists("ZEK019.BIN"));
}

TEST_F(Driver, ElementTypeThatDoesNotExist) {
  zek::CTL.SOL = 0;
  cards({});
  zek::MOD.NELTYP = 1;
  zek::MOD.EGRP[1][1] = 19;
  EXPECT_EQ(setup(), zek::EXIT_ERROR);
  const std::string msg = "ERROR : Element type :    19 does not exist";
  auto con = console();
  int c = find_line(con, msg);
  ASSERT_GE(c, 0);
  EXPECT_EQ(con[c], msg);
  EXPECT_EQ(con[c + 1], "");
  auto lst = listing();
  int l = find_line(lst, msg);
  ASSERT_GE(l, 0);
  EXPECT_EQ(lst[l + 1], "");
}

// The first free word may equal the work array's length, not pass it.
TEST_F(Driver, CarveThatFillsTheWorkArrayPasses) {
  const struct {
    int64_t maxwrd;
    const char* label;
  } cases[] = {{16, "INPUTG  "}, {17, "INPUTA  "}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.maxwrd);
    TearDown();
    SetUp();
    zek::CTL.SOL = 7;
    cards({});
    EXPECT_EQ(setup(c.maxwrd), zek::EXIT_ERROR);
    EXPECT_TRUE(has_line(console(), std::string("EXIT from sub-module : ") + c.label));
  }
}

// Counts whose products pass the 32-bit range still end in the memory check
// (most of these products wrap to a few words in 32 bits).
TEST_F(Driver, LargeCountsEndInTheMemoryCheck) {
  auto& m = zek::MOD;
  const struct {
    const char* label;
    void (*set)(zek::ModData&);
  } cases[] = {
      {"SETPRO  ", [](zek::ModData& m) { m.NSET = 4, m.MAXSET = 1 << 30; }},
      {"INPUTG  ", [](zek::ModData& m) { m.NCORDS = 1 << 30; }},
      {"INPUTA  ", [](zek::ModData& m) { m.NUMNPA = 1 << 30; }},
      {"MPCPRO  ", [](zek::ModData& m) { m.NRBE2 = 1 << 16, m.MAXRBE = 1 << 16; }},
      {"AERODATA", [](zek::ModData& m) { m.NWTFAC = 1, m.NWTELM = 858993460; }},
      {"OVER01  ", [](zek::ModData& m) { m.NELTYP = 1, m.EGRP[1][1] = 1, m.EGRP[1][2] = 1 << 30; }},
      {"OVER02  ", [](zek::ModData& m) { m.NELTYP = 1, m.EGRP[1][1] = 2, m.EGRP[1][2] = 226050911; }},
      {"MEMB    ", [](zek::ModData& m) { m.NELTYP = 1, m.EGRP[1][1] = 3, m.NTOT = 1 << 30; }},
      {"OVER16  ", [](zek::ModData& m) { m.NELTYP = 1, m.EGRP[1][1] = 16, m.NTOT = 1 << 30; }},
      {"PROPDATA", [](zek::ModData& m) { m.NLAYS = 1 << 28; }},
      {"SYSTEM  ", [](zek::ModData& m) { m.NTOT = 1 << 30; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    TearDown();
    SetUp();
    zek::CTL.SOL = 7;
    cards({});
    c.set(m);
    EXPECT_EQ(setup(), zek::EXIT_ERROR);
    auto con = console();
    EXPECT_TRUE(has_line(con, std::string("EXIT from sub-module : ") + c.label));
    EXPECT_EQ(find_line(con, "Required working set : -"), -1);
  }
}

}  // namespace
