/*
 * Runs GPFORCE on small models and compares its listing, universal file and neutral file with
 * values worked by hand. Each test writes its model and sets the requests before call, which sizes
 * the work arrays from the counts in MOD. Most expected rows are put together by vals, first and
 * next, so a change of column widths in GPFORCE has to be repeated there.
 */
#include "common/EDIT.h"
#include "common/MATMUL.h"
#include "common/MODEL.h"
#include "common/STOP.h"
#include "common/UNITS.h"
#include "solve/GPFORCE.h"
#include "solve/nodal_fixture.h"

#include <vector>


namespace zek {
namespace {

using nodfix::Model;
using zektest::find_line;

constexpr double E = 2.1e5, I = 100.0, L = 100.0;

// Two beams of length L in a line, elements 101 and 102 over grids 1, 2 and 3, with p2 and p3 the
// loads at grids 2 and 3. The load case label is 9.
Model twobeams(double p2, double p3) { return nodfix::twobeams(E, 10.0, I, L, p2, p3, 9); }

class Gpforce : public nodfix::NodalTest {
 protected:
  // The extra entry in each vector keeps it from being empty when a count such as NSET is zero.
  void call() {
    const int64_t n = MOD.NUMNP, l = MOD.LCASES;
    std::vector<double> u(MOD.NEQ * l + 1), t(9 * n + 1);
    std::vector<int32_t> gid(n + 1), cd(n + 1), lcid(l + 1), ielem(10 * MOD.NTOT + 1), setid(MOD.NSET + 1),
        member((MOD.MAXSET + 1) * MOD.NSET + 1);
    GPFORCE(u.data(), gid.data(), cd.data(), t.data(), lcid.data(), ielem.data(), setid.data(), member.data(), MOD.NEQ,
            MOD.MAXSET + 1);
  }
  // The fourth column is the length of the three given components, as GPFORCE prints it.
  static std::string vals(double a, double b, double c, bool expo = false) {
    return cat(value_text(a, expo), value_text(b, expo), value_text(c, expo), value_text(std::sqrt(a * a + b * b + c * c), expo));
  }
  // Listing lines are compared without their first column, so one leading blank is expected where
  // GPFORCE writes two, and ten in next where it writes eleven.
  static std::string first(int32_t e, int32_t g, int32_t cd, const std::string& v) {
    return cat(fX(1), fI(e, 8), fX(1), fI(g, 8), fI(cd, 8), v);
  }
  static std::string next(int32_t g, int32_t cd, const std::string& v) { return cat(fX(10), fI(g, 8), fI(cd, 8), v); }
  static std::string value_text(double v, bool expo) { return expo ? fPE(v, 13, 4) : fF(v, 13, 2); }
};

TEST_F(Gpforce, ForcesAndMomentsPerGridBlock) {
  twobeams(0.0, 10.0).write();
  REQ.PRTREQ(1, 1, 4) = 1, REQ.PRTREQ(2, 1, 4) = BIG;
  REQ.PRTREQ(1, 2, 4) = 1, REQ.PRTREQ(2, 2, 4) = BIG;
  call();
  auto l = listing();
  int h = find_line(l, "ELEMENT GRID POINT FORCES - L.case :       9");
  ASSERT_GE(h, 0);
  EXPECT_EQ(l[h], cat(fX(18), "ELEMENT GRID POINT FORCES - L.case :       9"));
  // The title has 25 characters, " - L.case :" 11 and the label 8, which makes 44 dashes; the
  // moments title is one longer.
  EXPECT_EQ(l[h + 1], cat(fX(18), std::string(44, '-')));
  EXPECT_EQ(l[h + 3], "     Elem     Node    Dsys           P1           P2           P3         Ptot");
  // Element 101 carries the whole shear: -10 at the root, +10 at grid 2.
  EXPECT_EQ(l[h + 5], first(101, 1, 0, vals(0.0, -10.0, 0.0)));
  EXPECT_EQ(l[h + 6], next(2, 0, vals(0.0, 10.0, 0.0)));
  // Grid 2 carries no load, so the -10 of element 102 cancels the +10 of element 101 there.
  EXPECT_EQ(l[h + 7], first(102, 2, 0, vals(0.0, -10.0, 0.0)));
  EXPECT_EQ(l[h + 8], next(3, 0, vals(0.0, 10.0, 0.0)));
  int m = find_line(l, "ELEMENT GRID POINT MOMENTS - L.case :       9");
  ASSERT_GT(m, h);
  EXPECT_EQ(l[m + 1], cat(fX(18), std::string(45, '-')));
  EXPECT_EQ(l[m + 3], "     Elem     Node    Dsys           M1           M2           M3         Mtot");
  // The tip load of 10 acts 200 from the root and 100 from grid 2, hence 2000 and 1000. The free
  // end has no moment.
  EXPECT_EQ(l[m + 5], first(101, 1, 0, vals(0.0, 0.0, -2000.0)));
  EXPECT_EQ(l[m + 6], next(2, 0, vals(0.0, 0.0, 1000.0)));
  EXPECT_EQ(l[m + 7], first(102, 2, 0, vals(0.0, 0.0, -1000.0)));
  EXPECT_EQ(l[m + 8], next(3, 0, vals(0.0, 0.0, 0.0)));
  EXPECT_TRUE(zektest::has_line(zektest::shown(console()), "GPFOR"));
}

TEST_F(Gpforce, ForcesOfTheElementsAtAGridSumToItsLoad) {
  twobeams(7.0, 10.0).write();
  REQ.PRTREQ(1, 1, 4) = 1, REQ.PRTREQ(2, 1, 4) = BIG;
  // A FORMAT above zero gives the exponent form whatever the size of the forces.
  CTL.FORMAT = 1;
  call();
  auto l = listing();
  int h = find_line(l, "ELEMENT GRID POINT FORCES");
  // Rows: 101 at 1, 101 at 2, 102 at 2, 102 at 3.
  auto p2 = [&](int row) { return std::stod(l[h + 5 + row].substr(39, 13)); };
  // P2 starts at column 39, after 26 columns of labels and 13 of P1. At grid 2 element 101 gives
  // 17 and element 102 gives -10, which leaves the applied 7.
  EXPECT_NEAR(p2(1) + p2(2), 7.0, 1e-3);
  EXPECT_NEAR(p2(3), 10.0, 1e-3);
  // The root holds both loads: -(7 + 10).
  EXPECT_NEAR(p2(0), -17.0, 1e-3);
}

TEST_F(Gpforce, ElementLabelRepeatsAtTheTopOfANewPage) {
  Model m;
  const int ne = 30;
  for (int g = 1; g <= ne + 1; ++g) m.grids.push_back(nodfix::Grid{g, 1.0 * g});
  m.lcid = {1};
  m.u = {{}};
  // Element 1 has one grid, so that the 47th row is a second block.
  nodfix::ElRec one;
  // Six components of one grid make a single block and so a single row.
  for (int c = 1; c <= 6; ++c) one.grid.push_back(1), one.comp.push_back(c);
  one.k.assign(36, 0.0);
  m.elems.push_back({1, 10, {one}});
  // Each of these elements takes two rows, so element e fills rows 2e - 2 and 2e - 1: element 24
  // has rows 46 and 47.
  for (int e = 2; e <= ne; ++e) m.elems.push_back({e, 1, {nodfix::rec12(e, e + 1, nodfix::beamk(1, 1, 1, 1))}});
  m.write();
  CTL.PAGES = 1;
  REQ.PRTREQ(1, 1, 4) = 1, REQ.PRTREQ(2, 1, 4) = BIG;
  call();
  auto l = listing();
  int c = find_line(l, "ELEMENT GRID POINT FORCES - L.case :       1 (continue)");
  ASSERT_GE(c, 0);
  EXPECT_EQ(l[c], cat(fX(13), "ELEMENT GRID POINT FORCES - L.case :       1 (continue)"));
  // 44 dashes for the title and 11 for " (continue)".
  EXPECT_EQ(l[c + 1], cat(fX(13), std::string(55, '-')));
  // Row 47 is the second block of element 24: its label comes again.
  EXPECT_EQ(l[c + 5], first(24, 25, 0, vals(0, 0, 0)));
  EXPECT_EQ(l[c + 6], first(25, 25, 0, vals(0, 0, 0)));
  EXPECT_EQ(l[c + 7], next(26, 0, vals(0, 0, 0)));
}

TEST_F(Gpforce, GridVisitedTwiceMakesTwoBlocksAndThreeDofTypesShowZeroMoments) {
  Model m;
  nodfix::Grid a{1}, b{2, 1.0};
  // Only the x translation of each grid has an equation; the other DOFs have no displacement.
  a.id[0] = 1, b.id[0] = 2;
  m.grids = {a, b};
  m.neq = 2;
  // DOFs: grid 1 x, y, z; grid 2 x, y, z; grid 1 rotations.
  nodfix::ElRec r;
  for (int c = 1; c <= 3; ++c) r.grid.push_back(1), r.comp.push_back(c);
  for (int c = 1; c <= 3; ++c) r.grid.push_back(2), r.comp.push_back(c);
  for (int c = 4; c <= 6; ++c) r.grid.push_back(1), r.comp.push_back(c);
  r.k.assign(81, 0.0);
  // Terms are addressed from 1 and stored by columns of length 9.
  auto K = [&](int i, int j) -> double& { return r.k[(j - 1) * 9 + (i - 1)]; };
  // With displacements 1.0 at DOF 1 and 0.5 at DOF 4, row 7 gives 2.0 * 1.0 = 2.0. DOF 7 is
  // component 4 of grid 1, so this is the M1 of the third block.
  K(1, 1) = K(4, 4) = 3.0, K(1, 4) = K(4, 1) = -3.0, K(7, 1) = K(1, 7) = 2.0;
  nodfix::ElRec memb;
  for (int g = 1; g <= 2; ++g)
    for (int c = 1; c <= 3; ++c) memb.grid.push_back(g), memb.comp.push_back(c);
  memb.k.assign(36, 0.0);
  m.elems = {{7, 4, {r}}, {8, 3, {memb}}};
  m.lcid = {1};
  m.u = {{1.0, 0.5}};
  m.write();
  REQ.PRTREQ(1, 2, 4) = 1, REQ.PRTREQ(2, 2, 4) = BIG;
  call();
  auto l = listing();
  int h = find_line(l, "ELEMENT GRID POINT MOMENTS");
  ASSERT_GE(h, 0);
  // Only moments were requested, so the forces table has no heading at all.
  EXPECT_EQ(find_line(l, "ELEMENT GRID POINT FORCES"), -1);
  EXPECT_EQ(l[h + 5], first(7, 1, 0, vals(0, 0, 0)));
  EXPECT_EQ(l[h + 6], next(2, 0, vals(0, 0, 0)));
  EXPECT_EQ(l[h + 7], next(1, 0, vals(2.0, 0, 0)));  // the second block of grid 1 holds its rotations
  EXPECT_EQ(l[h + 8], first(8, 1, 0, vals(0, 0, 0)));
  EXPECT_EQ(l[h + 9], next(2, 0, vals(0, 0, 0)));
}

TEST_F(Gpforce, UniversalDatasetListsEveryIncludedElementWhateverIsPrinted) {
  Model m = twobeams(0.0, 10.0);
  nodfix::ElRec sup = nodfix::rec12(2, 3, nodfix::beamk(E, 10.0, I, L));
  m.elems.push_back({103, 9, {sup}});                                                 // SUPEL: no forces
  m.elems.push_back({104, 8, {nodfix::rec12(2, 3, std::vector<double>(144, 0.0))}});  // CMASS
  m.write();
  // The print range leaves out element 101, which the dataset must still list.
  REQ.PRTREQ(1, 1, 4) = 102, REQ.PRTREQ(2, 1, 4) = 103;
  CTL.UFOUT[4] = 1;
  // GPFORCE writes to this unit without opening it, so the test opens it first and closes it
  // before reading the file.
  ASSERT_TRUE(UOPEN(40, "ZEK.UF2", UKind::TXT, UStat::NEW));
  call();
  UCLOSE(40);
  auto l = listing();
  int h = find_line(l, "ELEMENT GRID POINT FORCES");
  EXPECT_EQ(l[h + 5].substr(0, 9), "      102");
  EXPECT_EQ(find_line(l, "      103", h), -1);  // a SUPEL: no rows
  auto u = lines("ZEK.UF2");
  // Ten head lines, three lines for each of elements 101 and 102 (a header and two grid blocks),
  // and the closing -1.
  ASSERT_EQ(u.size(), 10u + 2 * 3 + 1);
  EXPECT_EQ(u[1], "    57");
  EXPECT_EQ(u[2], "ZEK_7.2 : ELEMENT GRID POINT FORCES -  L.case :       9");
  EXPECT_EQ(u[7], "         1         1         3         4         2         6");
  EXPECT_EQ(u[8], "         1         1         9");
  EXPECT_EQ(u[9], "  0.00000E+00");
  EXPECT_EQ(u[10], "       101         1         2         6");
  // The second field of 13 characters is the y force at the root.
  EXPECT_EQ(u[11].substr(13, 13), fPE(-10.0, 13, 5));
  EXPECT_EQ(u[13], "       102         1         2         6");
  EXPECT_EQ(u[16], "    -1");
}

TEST_F(Gpforce, ExponentFormForTheWholeRecord) {
  // 1.0e7 passes the limit of 9999999.99, and the zeros beside it must change form as well.
  twobeams(0.0, 1.0e7).write();
  REQ.PRTREQ(1, 1, 4) = 101, REQ.PRTREQ(2, 1, 4) = 101;
  call();
  auto l = listing();
  int h = find_line(l, "ELEMENT GRID POINT FORCES");
  EXPECT_EQ(l[h + 5], first(101, 1, 0, vals(0.0, -1.0e7, 0.0, true)));
  EXPECT_EQ(l[h + 6], next(2, 0, vals(0.0, 1.0e7, 0.0, true)));
}

TEST_F(Gpforce, NeutralRecordsOfTheSetMembers) {
  Model m = twobeams(0.0, 10.0);
  m.setid = {4};
  m.members = {{102}};
  m.write();
  REQ.POSTOUT[4] = 1;
  REQ.POSTSET[4] = 4;
  CTL.POSTFMT = 3;
  ASSERT_TRUE(UOPEN(43, "ZEK72.NEU", UKind::TXT, UStat::NEW));
  call();
  UCLOSE(43);
  auto n = lines("ZEK72.NEU");
  // Set 4 holds element 102 alone, which has two grid blocks: two records.
  ASSERT_EQ(n.size(), 2u);
  EXPECT_EQ(n[0].substr(0, 60), cat(fI(50000, 10), fI(100, 10), fI(9, 10), fI(102, 10), fI(2, 10), fI(0, 10)));
  // The fourth and fifth fields of ten characters are the element and the grid label.
  EXPECT_EQ(n[1].substr(30, 20), cat(fI(102, 10), fI(3, 10)));
}

TEST_F(Gpforce, MoreGridBlocksThanTheBufferHoldsEndsTheRun) {
  Model m;
  for (int g = 1; g <= 10; ++g) m.grids.push_back(nodfix::Grid{g});
  nodfix::ElRec r;
  // One DOF at each of ten grids asks for a tenth block where MAXGPB allows nine.
  for (int g = 1; g <= 10; ++g) r.grid.push_back(g), r.comp.push_back(1);
  r.k.assign(100, 0.0);
  m.elems = {{55, 4, {r}}};
  m.lcid = {1};
  m.u = {{}};
  m.write();
  REQ.PRTREQ(1, 1, 4) = 1, REQ.PRTREQ(2, 1, 4) = BIG;
  EXPECT_EQ(ended([&] { call(); }), EXIT_ERROR);
  EXPECT_TRUE(
      zektest::has_line(zektest::shown(console()),
                        "ERROR : Element      55 has more than 9 grid blocks in one record: no grid-point forces"));
}

}  // namespace
}  // namespace zek
