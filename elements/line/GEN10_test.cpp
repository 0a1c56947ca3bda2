// Scalar springs (ELAS2) and dampers (DAMP2) through the model setup of a
// deck: their matrices, records, listing and input errors.
#include "common/ELMREC.h"
#include "common/MATMUL.h"
#include "common/STOP.h"
#include "common/UNITS.h"
#include "elements/line/GEN10.h"
#include "tests/support/testdeck.h"
#include "tests/support/elemtest.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>


using namespace zek;
using namespace zektest;

namespace {

// Grids 1 and 2 apart, grid 3 turned into its own displacement system
// (x' = basic y, y' = -x) and far away: a scalar element ignores both.
std::string grids() {
  // The CORD2R points put z' along basic z and the point (0, 1, 0) in the x'z' plane, which makes
  // x' basic y. An element that wrongly used the grid distance or this rotation would miss the
  // exact values expected below.
  return card({"GRID", "1", "", "0.", "0.", "0."}) + card({"GRID", "2", "", "3.", "4.", "0."}) +
         card({"GRID", "3", "", "50.", "0.", "9.", "5"}) +
         card({"CORD2R", "5", "0", "0.", "0.", "0.", "0.", "0.", "1."}) + card({"+", "0.", "1.", "0."});
}

// One element's expected matrix: value v at (a, a), and when b > 0 also at
// (b, b) with -v at (a, b).
struct Expect {
  const char* what;
  std::string bulk;       // the element card
  int n;                  // DOFs
  // One-based; b is 0 for a grounded element, otherwise the second component plus 6.
  int a, b;               // positions of the value in the element matrix
  std::vector<int> grid;  // internal grids of the DOFs, in order
  // The component of the first pair that counts, after a lone second pair has moved up.
  int c1;                 // component in the recovery record
};

// The same cards serve both types, with 0.04 in field 7: the spring takes it as GE and the damper
// ignores it. In the last case component 4 of grid 3 stays at 4 and component 3 of grid 1 goes to
// 3 + 6 = 9, and the grids stay in card order, {3, 1}, not sorted.
std::vector<Expect> cases(const char* name) {
  const std::string n = name;
  return {
      {"two grids, components 1 and 2", card({n, "7", "250.", "1", "1", "2", "2", "0.04"}), 12, 1, 8, {1, 2}, 1},
      {"grounded by a blank second grid", card({n, "7", "250.", "2", "3", "", "", "0.04"}), 6, 3, 0, {2}, 3},
      {"the second pair moves into the first place", card({n, "7", "250.", "", "", "3", "6", "0.04"}), 6, 6, 0, {3}, 6},
      {"rotation to translation of a turned grid",
       card({n, "7", "250.", "3", "4", "1", "3", "0.04"}),
       12,
       4,
       9,
       {3, 1},
       4},
  };
}

// Checks each entry of the packed triangle exactly, the zeros included, so a value that strays to
// another place fails too.
void expect_matrix(const double* p, const Expect& c, double v) {
  for (int i = 1; i <= c.n; ++i)
    for (int j = i; j <= c.n; ++j) {
      double want = 0.0;
      if ((i == c.a && j == c.a) || (c.b && i == c.b && j == c.b)) want = v;
      // Only entries with i <= j are visited, so the coupling term is looked for with the smaller
      // position as row.
      if (c.b && i == std::min(c.a, c.b) && j == std::max(c.a, c.b)) want = -v;
      EXPECT_EQ(packed_entry(p, i, j), want) << "(" << i << "," << j << ")";
    }
}

// Reads the first element's DOF record. For grids {3, 1} the first entry must be 6 * 2 + 1 = 13
// and the seventh must be 1.
void expect_dofs(const Expect& c) {
  int n = 0;
  int32_t l1[24], l2[24];
  ASSERT_TRUE(read_dof_record(1, MAXDOF, n, l1, l2));
  ASSERT_EQ(n, c.n);
  // As the equation numbering leaves it: 6(grid-1)+component.
  for (int k = 0; k < n; ++k) EXPECT_EQ(l2[k], 6 * (c.grid[k / 6] - 1) + k % 6 + 1) << k;
}

}  // namespace

TEST(ScalarMatrix, ValueOnOneComponentOrBetweenTwo) {
  double p[144];
  scalar_matrix(5.0, 1, 3, 0, p);
  // Component 3 lies in the third row of the third column, zero-based index 12 * 2 + 2 = 26. The
  // second component passed is 0, which one grid never uses.
  for (int k = 0; k < 144; ++k) EXPECT_EQ(p[k], k == 12 * 2 + 2 ? 5.0 : 0.0) << k;
  scalar_matrix(5.0, 2, 1, 2, p);
  auto at = [&p](int i, int j) { return p[12 * (j - 1) + i - 1]; };
  EXPECT_EQ(at(1, 1), 5.0);
  EXPECT_EQ(at(8, 8), 5.0);
  EXPECT_EQ(at(1, 8), -5.0);
  EXPECT_EQ(at(8, 1), -5.0);
  // Four entries of size 5 add up to 20, so the four checked above are the only ones that are not
  // zero.
  double sum = 0;
  for (int k = 0; k < 144; ++k) sum += std::fabs(p[k]);
  EXPECT_EQ(sum, 20.0);
}

class ScalarDeck : public RunDir {};

TEST_F(ScalarDeck, SpringRecordsInFrequencyResponse) {
  for (const Expect& c : cases("CELAS2")) {
    SCOPED_TRACE(c.what);
    const SetupRun r = setupdeck(6, grids() + c.bulk, [&] {
      expect_dofs(c);
      // The start value -1 shows that the zeros expected below really come from the record.
      double k[78], m[78], d[78], v1[12], v2[12], s1 = -1, s2 = -1;
      int32_t map[24];
      ASSERT_TRUE(read_stiffness_record(1, c.n, k, map, v1, &s1, v2, &s2));
      expect_matrix(k, c, 250.0);
      for (int q = 0; q < c.n; ++q) {
        // The map holds pairs of grid and component, six pairs for each grid.
        EXPECT_EQ(map[2 * q], c.grid[q / 6]);
        EXPECT_EQ(map[2 * q + 1], q % 6 + 1);
        EXPECT_EQ(v1[q], 0.0);
        EXPECT_EQ(v2[q], 0.0);
      }
      EXPECT_EQ(s1, 0.0);
      EXPECT_EQ(s2, 0.0);
      ASSERT_TRUE(read_mass_record(1, c.n, m));
      for (int q = 0; q < c.n * (c.n + 1) / 2; ++q) EXPECT_EQ(m[q], 0.0);
      ASSERT_TRUE(read_damping_record(1, c.n, d));
      expect_matrix(d, c, 0.04 * 250.0);  // GE times K
      // One recovery record: K packed, EID, C1, K.
      UREWIND(UNIT_RECOVER);
      SprRcv s;
      ASSERT_TRUE(read_spring_recovery(s));
      EXPECT_EQ(s.N, c.n);
      expect_matrix(s.P, c, 250.0);
      EXPECT_EQ(s.EID, 7);
      EXPECT_EQ(s.C1, c.c1);
      EXPECT_EQ(s.K, 250.0);
      // A second read must fail, which proves that the element wrote one recovery record and no
      // more.
      EXPECT_FALSE(read_spring_recovery(s));
    });
    EXPECT_EQ(r.status, EXIT_NORMAL);
    // Expectations inside the callback count only if it ran, so this must be checked as well.
    EXPECT_TRUE(r.checked);
  }
}

TEST_F(ScalarDeck, DamperRecordsInFrequencyResponse) {
  for (const Expect& c : cases("CDAMP2")) {
    SCOPED_TRACE(c.what);
    const SetupRun r = setupdeck(6, grids() + c.bulk, [&] {
      expect_dofs(c);
      double k[78], m[78], d[78];
      ASSERT_TRUE(read_stiffness_record(1, c.n, k));
      ASSERT_TRUE(read_mass_record(1, c.n, m));
      // The damper's stiffness and mass records must exist and hold zeros.
      for (int q = 0; q < c.n * (c.n + 1) / 2; ++q) {
        EXPECT_EQ(k[q], 0.0);
        EXPECT_EQ(m[q], 0.0);
      }
      ASSERT_TRUE(read_damping_record(1, c.n, d));
      expect_matrix(d, c, 250.0);  // field 7 is no damper value
      // The dynamic recovery record: B in full by columns, then C1.
      UREWIND(UNIT_RECOVER);
      int n = 0;
      int32_t c1 = 0;
      double full[144];
      ASSERT_TRUE(read_damper_dynamic_recovery(n, full, c1));
      ASSERT_EQ(n, c.n);
      EXPECT_EQ(c1, c.c1);
      double pp[78];
      // The matrix comes back with columns of length n, so n is the leading dimension here too,
      // not 12.
      pack_symmetric(full, n, n, pp);
      expect_matrix(pp, c, 250.0);
      // Packing keeps one triangle only; this loop ties the other one to it.
      for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) EXPECT_EQ(full[n * j + i], full[n * i + j]);
    });
    EXPECT_EQ(r.status, EXIT_NORMAL);
    EXPECT_TRUE(r.checked);
  }
}

TEST_F(ScalarDeck, RecordsBySolutionType) {
  struct Want {
    int sol;
    const char* card;
    bool stif, mass, damp;
    // Number of recovery records.
    int rcv;
  };
  // The table is about which records exist, not what they hold. A damper in SOL 1 has a stiffness
  // record but no recovery record, and a spring in SOL 2 has stiffness and mass but no recovery
  // either.
  const Want table[] = {
      {0, "CELAS2", false, false, false, 0}, {1, "CELAS2", true, false, false, 1},
      {2, "CELAS2", true, true, false, 0},   {3, "CELAS2", true, false, false, 1},
      {6, "CELAS2", true, true, true, 1},    {0, "CDAMP2", false, false, false, 0},
      {1, "CDAMP2", true, false, false, 0},  {5, "CDAMP2", true, true, false, 0},
      {8, "CDAMP2", true, true, true, 1},
  };
  for (const Want& w : table) {
    SCOPED_TRACE(std::string(w.card) + " SOL " + std::to_string(w.sol));
    // The card leaves field 7 blank, so the damping record expected in SOL 6 does not depend on a
    // GE being given.
    const SetupRun r = setupdeck(w.sol, grids() + card({w.card, "7", "250.", "1", "1", "2", "1"}), [&] {
      const FirstElementRecords got = first_element_records();
      EXPECT_EQ(got.stif, w.stif);
      EXPECT_EQ(got.mass, w.mass);
      EXPECT_EQ(got.damp, w.damp);
      EXPECT_EQ(got.rcv, w.rcv);
    });
    EXPECT_TRUE(r.checked);
  }
}

namespace {

// Element 10 holds the fault, element 20 is sound.
struct ErrCase {
  const char* what;
  std::string fields;  // fields 3 to 6 of element 10
  std::string message;
  // An element without a usable pair is carried on with one grid, 6 DOFs; the other faults keep
  // both grids and 12.
  int n;      // DOFs of element 10 in the input check
  int grid1;  // its first grid, internal
};

// The coincident case starts at grid 2 but expects 1, because the generator puts grid 1 in the
// first place after the message. The case with two wrong components makes sure that they share one
// message.
std::vector<ErrCase> error_cases(const std::string& name) {
  const std::string head = " ERROR : " + name + " element No :      10";
  return {
      {"no pair counts", "0,0,0,0", head + " has unregular DOFS or nodes", 6, 1},
      {"a component above 6", "1,7,2,1", head + " has unregular DOFS or nodes", 12, 1},
      {"a negative component of the second grid", "1,1,2,-2", head + " has unregular DOFS or nodes", 12, 1},
      {"both components wrong: one message", "1,9,2,-2", head + " has unregular DOFS or nodes", 12, 1},
      {"an unknown grid", "1,1,99,1", head + " containts unknown nodal point No :      99", 12, 1},
      {"two coincident grids", "2,1,2,3", head + " defined by two coincident nodes", 12, 1},
  };
}

std::string element(const std::string& name, const std::string& fields) {
  std::vector<std::string> f = {name, "10", "100."};
  size_t at = 0;
  while (at <= fields.size()) {
    // Without a further comma find returns npos, which min cuts to the length; at then passes the
    // end and the loop stops after the last field.
    const size_t e = std::min(fields.find(',', at), fields.size());
    const std::string v = fields.substr(at, e - at);
    // A 0 in the case table stands for a blank field on the card.
    f.push_back(v == "0" ? "" : v);
    at = e + 1;
  }
  return card(f);
}

}  // namespace

TEST_F(ScalarDeck, InputErrorsEndTheRunOutsideTheInputCheck) {
  for (const char* name : {"ELAS2", "DAMP2"}) {
    const std::string cname = std::string("C") + name;
    for (const ErrCase& c : error_cases(name)) {
      SCOPED_TRACE(std::string(name) + ": " + c.what);
      const SetupRun r =
          setupdeck(1, grids() + element(cname, c.fields) + card({cname, "20", "100.", "2", "1", "3", "1"}));
      // With SOL 1 the run must end with an error before the callback is reached.
      EXPECT_EQ(r.status, EXIT_ERROR);
      EXPECT_FALSE(r.checked);
      // The message's leading blank is a control column that does not show in the output, hence
      // substr(1).
      EXPECT_TRUE(has_line(r.lst, c.message.substr(1)));
      const int at = find_line(r.con, c.message.substr(1));
      ASSERT_GE(at, 1);
      // The progress line of element 1 comes directly before its message, and the search below
      // shows that element 2 was never started.
      EXPECT_EQ(r.con[at - 1], std::string(name) + "  No       1 from       2");
      EXPECT_EQ(find_line(r.con, std::string(name) + "  No       2"), -1);
    }
  }
}

TEST_F(ScalarDeck, InputErrorsInTheInputCheckKeepTheElementsNumbered) {
  for (const char* name : {"ELAS2", "DAMP2"}) {
    const std::string cname = std::string("C") + name;
    for (const ErrCase& c : error_cases(name)) {
      SCOPED_TRACE(std::string(name) + ": " + c.what);
      // SOL 0 checks the input only, so the run goes on past the fault and still returns the error
      // status at its end.
      const SetupRun r =
          setupdeck(0, grids() + element(cname, c.fields) + card({cname, "20", "100.", "2", "1", "3", "1"}), [&] {
            int32_t ie[20];
            ASSERT_TRUE(read_element_table(ie, 2));
            // One record per element: the faulty one must still take number 1, or the sound one
            // would not get number 2.
            for (int row = 1; row <= 2; ++row) {
              EXPECT_EQ(element_word(ie, row, IE_REC1), row);
              EXPECT_EQ(element_word(ie, row, IE_REC2), row);
            }
            int n = 0;
            int32_t l1[24], l2[24];
            ASSERT_TRUE(read_dof_record(1, MAXDOF, n, l1, l2));
            EXPECT_EQ(n, c.n);
            EXPECT_EQ(l2[0], 6 * (c.grid1 - 1) + 1);
            for (int k = 0; k < n; ++k) {
              EXPECT_GE(l2[k], 1);
              EXPECT_LE(l2[k], 18);
            }
            ASSERT_TRUE(read_dof_record(2, MAXDOF, n, l1, l2));
            EXPECT_EQ(n, 12);
          });
      EXPECT_TRUE(r.checked);
      EXPECT_EQ(r.status, EXIT_ERROR);
      // Listing and console each carry the message once.
      EXPECT_EQ(count_lines(r.lst, c.message.substr(1)), 1);
      EXPECT_EQ(count_lines(r.con, c.message.substr(1)), 1);
      const int at = find_line(r.con, c.message.substr(1));
      ASSERT_GE(at, 1);
      ASSERT_LT(at + 1, static_cast<int>(r.con.size()));
      // The progress line of element 2 follows the message at once, so the fault led to no second
      // message.
      EXPECT_EQ(r.con[at + 1], std::string(name) + "  No       2 from       2");
    }
  }
}

TEST_F(ScalarDeck, ListingTablesAndPages) {
  struct Type {
    const char* card;
    const char* title;
    const char* table;
    const char* value;
  };
  const Type types[] = {{"CELAS2", "C E L A S 2    E L E M E N T S", "ELAS2 ELEMENTS", "     Stiffness"},
                        {"CDAMP2", "C D A M P 2    E L E M E N T S", "DAMP2 ELEMENTS", "       Damping"}};
  for (const Type& t : types) {
    SCOPED_TRACE(t.card);
    std::string bulk =
        grids() + card({t.card, "1", "2.5E3", "1", "1", "2", "2"}) + card({t.card, "2", "-0.5", "", "", "2", "3"});
    // With the two cards above this makes 50 elements, enough to run over to a second page.
    for (int e = 3; e <= 50; ++e) bulk += card({t.card, std::to_string(e), "1.", "1", "1"});
    const SetupRun r = setupdeck(7, bulk, {}, "ECHO ELEM ON\n");
    ASSERT_TRUE(r.checked);
    const auto& L = r.lst;
    // The lines appear one blank shorter than the generator writes them, as the first column is
    // for control: 18 blanks become 17.
    const std::string x17(17, ' ');
    const int h = find_line(L, t.title);
    ASSERT_GE(h, 0);
    const std::vector<std::string> head = {x17 + t.title, x17 + std::string(30, '-'), "",
                                           x17 + "Number of elements                =      50"};
    for (size_t k = 0; k < head.size(); ++k) EXPECT_EQ(L[h + k], head[k]);
    const std::string titles = std::string(11, ' ') + "Elem" + t.value + "          g1      c1        g2      c2";
    const int at = find_line(L, std::string(34, ' ') + t.table);
    ASSERT_GT(at, h);
    EXPECT_EQ(L[at + 1], std::string(34, ' ') + std::string(14, '-'));
    EXPECT_EQ(L[at + 3], titles);
    EXPECT_EQ(L[at + 5], "              1    2.5000E+03           1       1         2       2");
    EXPECT_EQ(L[at + 6], "              2   -5.0000E-01           2       3");  // the second pair moved up
    // The first row is at + 5, so the 46th, 45 lines on, is the last one of the page; 47 must then
    // open the next page under the repeated titles.
    EXPECT_EQ(L[at + 5 + 45].substr(0, 15), "             46");
    const int c = find_line(L, std::string(t.table) + " (continue)");
    ASSERT_GT(c, at + 50);
    EXPECT_EQ(L[c], std::string(30, ' ') + t.table + " (continue)");
    EXPECT_EQ(L[c + 1], std::string(30, ' ') + std::string(25, '-'));
    EXPECT_EQ(L[c + 3], titles);
    EXPECT_EQ(L[c + 5].substr(0, 15), "             47");
  }
}
