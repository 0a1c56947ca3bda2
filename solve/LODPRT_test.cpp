/*
 * Runs small decks through the load step and compares the listing and the universal file with
 * expected text, line by line. The first three tests share one model and one set of load cards: a
 * plain case, a case large enough to force exponent form, and a combination. They check the
 * concentrated-load table, the case reports and the datasets in turn. The last test builds its own
 * plate model, large enough to push the pressure table over a page break. Expected lines are
 * spelled out with exact blanks, so a change of a field width shows up here.
 */
#include "common/EDIT.h"
#include "solve/LODPRT.h"
#include "solve/sload_fixture.h"


using namespace zek;
using namespace zektest;
using namespace sloadtest;

namespace {

class Listing : public RunDir {};

// Blanks for expected lines. The listing lines compared here lack the first column of the printed
// record, so a leading fX(20) in the source is matched by sp(19); blanks inside a line keep their
// full count.
std::string sp(int n) { return std::string(n, ' '); }

Model three_grids() {
  Model m;
  m.grids = {grid(1, 0, 0, 0), grid(2, 1, 0, 0), cylgrid(3, 0, 2, 0, 5)};
  m.systems = {cylz(5)};
  // Equation 8 is 6 * (2 - 1) + 2. Without it, the 20.0 that case 1 puts on this component gets
  // flag 0 in dataset 756 while its value is still written.
  m.noeq = {8};  // grid 2, component 2
  return m;
}

// Case 1 is 10.0 * (1, 2, 0) = (10, 20, 0) on grid 2. Case 2 puts 2.0E7 on grid 3, above the limit
// for fixed form. Case 3 combines case 1 with both factors 1.0, so its totals must repeat those of
// case 1.
const std::string BULK = card({"GRID", "1"}) + card({"GRID", "2"}) + card({"GRID", "3"}) +
                         card({"CROD", "1", "1", "1", "2"}) +
                         card({"FORCE", "1", "2", "0", "10.0", "1.0", "2.0", "0.0"}) +
                         card({"FORCE", "2", "3", "0", "1.0", "2.0E7", "0.0", "0.0"}) +
                         card({"LOAD", "3", "1.0", "1.0", "1"});

// The lines of the listing from the first one equal to `first` on.
std::vector<std::string> from(const std::vector<std::string>& lst, const std::string& first, size_t n) {
  const int at = find_line(lst, first);
  // A missing first line or too few lines after it gives an empty result, so the comparison with a
  // nonempty expectation fails instead of reading past the end.
  if (at < 0 || at + n > lst.size()) return {};
  return {lst.begin() + at, lst.begin() + at + static_cast<long>(n)};
}

TEST_F(Listing, ConcentratedLoadTableShowsTheCardVectors) {
  const Model m = three_grids();
  Out o;
  DeckRun r = runload(soldeck(1, BULK, "ECHO LOADS ON\n"), m, o);
  ASSERT_TRUE(o.done);
  // The form is chosen row by row: case 1 stays fixed although case 2, in the next row, goes to
  // exponents, zeros included.
  const std::vector<std::string> want = {
      sp(27) + "CONCETRATED NODAL LOAD",
      sp(27) + std::string(22, '-'),
      "",
      sp(5) + "Type" + sp(5) + "Lcase" + sp(5) + "Node" + sp(5) + "Dsys" + sp(11) + "R1" + sp(11) + "R2" + sp(11) +
          "R3",
      "",
      sp(4) + "FORCE " + sp(8) + "1" + sp(8) + "2" + sp(8) + "0" + sp(7) + "10.000" + sp(7) + "20.000" + sp(8) +
          "0.000",
      // a value above 9999999.99 puts the row in exponent form
      sp(4) + "FORCE " + sp(8) + "2" + sp(8) + "3" + sp(8) + "0" + sp(3) + "2.0000E+07" + sp(3) + "0.0000E+00" +
          sp(3) + "0.0000E+00",
  };
  EXPECT_EQ(from(r.lst, want[0], want.size()), want);
}

TEST_F(Listing, CaseReportWithSumsAndTotals) {
  const Model m = three_grids();
  Out o;
  DeckRun r = runload(soldeck(1, BULK, "ECHO LOADS ON\n"), m, o);
  ASSERT_TRUE(o.done);
  std::vector<std::string> want = {
      sp(19) + "LOAD CASE DEFINITION  - Load case :" + sp(7) + "1",
      sp(19) + std::string(43, '-'),
      "",
      sp(19) + "MULTIPLIERS" + sp(20) + "MULTIPLIERS",
      sp(19) + "NODAL  LOAD" + sp(20) + "ELEMENT LOAD",
      ""};
  for (const char* c : {"Rx", "Ry", "Rz", "Mx", "My", "Mz"})
    want.push_back(sp(14) + c + "-mul =" + sp(7) + "1.000" + sp(12) + c + "-mul =" + sp(7) + "1.000");
  for (const std::string& l : {std::string(), std::string(), sp(15) + "ACCELERATION VECTOR" + sp(14) +
                                                                 "ROTATIONAL INERTIA",
                               std::string(),
                               sp(12) + "X-accelera =" + sp(7) + "0.000" + sp(7) + "Axis first  node =" + sp(11) + "0",
                               sp(12) + "Y-accelera =" + sp(7) + "0.000" + sp(7) + "Axis second node =" + sp(11) + "0",
                               sp(12) + "Z-accelera =" + sp(7) + "0.000" + sp(7) + "Rotational veloc =" + sp(7) +
                                   "0.000",
                               sp(43) + "Rotational accel =" + sp(7) + "0.000", std::string(), std::string(),
                               std::string(), sp(29) + "FORCE AND MOMENT SUM", sp(29) + std::string(20, '-'),
                               std::string(), sp(24) + "NODAL" + sp(19) + "ELEMENT", std::string()})
    want.push_back(l);
  // Grid 2 lies at (1, 0, 0), so the force (10, 20, 0) gives Mz = 1 * 20 - 0 * 10 = 20 about the
  // origin. Each text has 11 characters; the blank added in front fills the 12-column field.
  const char* nodal[6] = {"      10.00", "      20.00", "       0.00", "       0.00", "       0.00", "      20.00"};
  const char* lab[6] = {"Rx =", "Ry =", "Rz =", "Mx =", "My =", "Mz ="};
  for (int c = 0; c < 6; ++c) want.push_back(sp(18) + lab[c] + " " + nodal[c] + sp(10) + lab[c] + sp(8) + "0.00");
  want.insert(want.end(), {"", "", sp(20) + "ACCELERATION" + sp(16) + "ROTATION", ""});
  for (int c = 0; c < 6; ++c)
    want.push_back(sp(18) + lab[c] + sp(8) + "0.00" + sp(10) + lab[c] + sp(8) + "0.00");
  want.insert(want.end(), {"", sp(30) + "TOTAL LOAD VALUES", ""});
  // Element, acceleration and rotation sums are all zero here, so the totals equal the nodal sums.
  for (int c = 0; c < 6; ++c) want.push_back(sp(31) + lab[c] + " " + nodal[c]);
  EXPECT_EQ(from(r.lst, want[0], want.size()), want);

  // Case 2 has a force above 9999999.99: its whole report is in exponent
  // form; the combination case shows its heading and the totals only.
  const auto c2 = from(r.lst, sp(19) + "LOAD CASE DEFINITION  - Load case :" + sp(7) + "2", 60);
  ASSERT_FALSE(c2.empty());
  EXPECT_EQ(c2[6], sp(14) + "Rx-mul =  1.0000E+00" + sp(12) + "Rx-mul =  1.0000E+00");
  // Counted from the heading line at 0, the six totals of a full report stand at 47 to 52.
  EXPECT_EQ(c2[47], sp(31) + "Rx =  2.0000E+07");
  // Grid 3 lies at y = 2, so Mz = -2 * 2.0E7 = -4.0E7.
  EXPECT_EQ(c2[52], sp(31) + "Mz = -4.0000E+07");
  const auto c3 = from(r.lst, sp(19) + "LOAD CASE COMBINATION - Load case :" + sp(7) + "3", 12);
  ASSERT_FALSE(c3.empty());
  // With the multipliers and separate sums left out, the totals title comes right after the blank
  // line under the heading.
  const std::vector<std::string> tail = {"", sp(30) + "TOTAL LOAD VALUES", "", sp(31) + "Rx =" + " " + nodal[0]};
  EXPECT_EQ(std::vector<std::string>(c3.begin() + 2, c3.begin() + 6), tail);
  // The printed totals are those of the load record.
  EXPECT_EQ(o.totals[0], 10.0);
  // The totals hold six components per case, so indexes 0, 6 and 12 are Rx of cases 1, 2 and 3.
  EXPECT_EQ(o.totals[6], 2.0e7);
  EXPECT_EQ(o.totals[12], 10.0);
}

TEST_F(Listing, LoadDatasetsOfTheUniversalFile) {
  const Model m = three_grids();
  Out o;
  // The COUPG card is there for dataset 753, whose third line starts with 1 when the model has
  // such entries and with 0 otherwise.
  DeckRun r = runload(soldeck(1, BULK + card({"COUPG", "1"}), "UNIVERSA GEOM ON\n"), m, o);
  ASSERT_TRUE(o.done);
  const std::string z = "  0.00000E+00";
  // Builds one whole dataset 756 with a single grid record, between its opening and closing -1
  // lines. One record is enough because grids without load are skipped and each case loads one
  // grid.
  auto set = [&](const std::string& id, const std::string& grid, const std::string& flags, const std::string& vals) {
    return std::vector<std::string>{"    -1", "   756", sp(9) + id + sp(9) + "1", "LOAD SET :" + sp(9) + id,
                                    sp(9) + grid + sp(9) + "4" + flags, vals, "    -1"};
  };
  std::vector<std::string> want;
  for (const auto& part :
       {set("1", "2", " 1 0 0 0 0 0", "  0.10000E+02  0.20000E+02" + z + z + z + z),
        // grid 3's loads turned back to basic components
        set("2", "3", " 1 0 0 0 0 0", "  0.20000E+08" + z + z + z + z + z),
        set("3", "2", " 1 0 0 0 0 0", "  0.10000E+02  0.20000E+02" + z + z + z + z)})
    want.insert(want.end(), part.begin(), part.end());
  // The single 753 follows the last 756. Its third line ends with the number of cases, 3, and the
  // next line lists them.
  want.insert(want.end(), {"    -1", "   753", sp(9) + "1", "CASE SET :" + sp(9) + "1",
                           sp(9) + "1" + sp(9) + "1" + sp(9) + "0" + sp(9) + "3",
                           sp(9) + "1" + sp(9) + "2" + sp(9) + "3", "    -1"});
  // The whole output is compared, so an extra record or a different order of the datasets fails as
  // well.
  EXPECT_EQ(o.uf, want);
  // Nothing printed without the echo.
  EXPECT_EQ(find_line(r.lst, "LOAD CASE"), -1);
  EXPECT_EQ(find_line(r.lst, "CONCETRATED"), -1);
}

// Seven requested cases: three lines per element; the element with its
// pressure in case 7 only shows zeros on the first two lines.  A page break
// between the lines of one element repeats the label.
TEST_F(Listing, ElementPressureTableAcrossAPageBreak) {
  const AssumeBuilt built;  // elements of types whose generator is to come
  Model m;
  m.grids = {grid(1, 0, 0, 0), grid(2, 1, 0, 0), grid(3, 1, 1, 0), grid(4, 0, 1, 0)};
  std::string bulk;
  for (int g = 1; g <= 4; ++g) bulk += card({"GRID", std::to_string(g)});
  for (int e = 1; e <= 20; ++e) {
    Elem el{e, {1, 2, 3, 4}};
    el.v1.assign(24, 0.0);
    m.elems.push_back(el);
    bulk += card({"CQUAD4", std::to_string(e), "1", "1", "2", "3", "4"});
  }
  // The pressure belongs to load set 7 only, which leaves the first six requested cases at zero.
  // All 20 elements still qualify for the table because one nonzero case is enough.
  bulk += card({"PLOAD2", "7", "2.5", "1", "THRU", "20"});
  std::string control = "ECHO ELOAD ON\n";
  for (int k = 1; k <= 7; ++k) control += "SUBCASE " + std::to_string(k) + "\n";
  Out o;
  DeckRun r = runload(soldeck(1, bulk, control), m, o);
  ASSERT_TRUE(o.done);
  std::string cols = sp(6) + "Elem" + sp(1);
  for (int i = 0; i < 3; ++i) cols += sp(4) + "Lcase" + sp(8) + "Press";
  const std::string zero = "   0.0000E+00";
  // Expected line for n cases from k0 on. The label, 2 + 8 + 1 characters, and the 11 blanks that
  // replace it have the same width, so the cases line up either way.
  auto line = [&](int e, int k0, int n, bool label) {
    std::string s = label ? sp(2) + fI(e, 8) + " " : sp(11);
    for (int k = k0; k < k0 + n; ++k) s += " " + fI(k, 8) + (k == 7 ? "   2.5000E+00" : zero);
    return s;
  };
  // Seven cases split into 3, 3 and 1, and only the first of the three lines carries the element
  // number.
  const std::vector<std::string> head = {sp(30) + "ELEMENT FACE PRESSURE", sp(30) + std::string(21, '-'), "", cols,
                                         "", line(1, 1, 3, true), line(1, 4, 3, false), line(1, 7, 1, false)};
  EXPECT_EQ(from(r.lst, head[0], head.size()), head);
  // 46 lines a page: element 16 has one line on the first page.
  const std::vector<std::string> cont = {sp(25) + "ELEMENT FACE PRESSURE (continue)", sp(25) + std::string(32, '-'),
                                         "", cols, "", line(16, 4, 3, true), line(16, 7, 1, false)};
  // Elements 1 to 15 use 45 lines at three each, so the 46th is the first line of element 16. Its
  // other two lines open the new page, and the label returns on case 4 only because of the break.
  const auto got = from(r.lst, cont[0], cont.size());
  EXPECT_EQ(got, cont);
  const int at = find_line(r.lst, cont[0]);
  ASSERT_GT(at, 3);
  // Walks back from the continuation heading to the line that starts with a form feed, the top of
  // the new page; the line before it closes the old page.
  int page = at;
  while (page > 0 && r.lst[page].rfind("\f", 0) != 0) --page;
  EXPECT_EQ(r.lst[page - 1], line(16, 1, 3, true));  // the last line of the page before
  // The temperature table follows with its heading and no rows.
  EXPECT_GE(find_line(r.lst, sp(28) + "ELEMENT DELTA TEMPERATURE"), 0);
}

}  // namespace
