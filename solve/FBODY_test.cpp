/*
 * Runs the free-body sums on a two-beam cantilever whose element forces are known by hand, and
 * compares the printed rows, the resultants and the three result files. Each test writes the model
 * files, sets requests in REQ and CTL, and then runs call(), which sizes the slices from the
 * counts in MOD. Expected listing lines have one blank less than the format asks for, since the
 * carriage control column is gone.
 */
#include "common/EDIT.h"
#include "common/MATMUL.h"
#include "common/MODEL.h"
#include "common/OPNFIL.h"
#include "common/STOP.h"
#include "common/UNITS.h"
#include "solve/FBODY.h"
#include "solve/nodal_fixture.h"

#include <vector>


namespace zek {
namespace {

using nodfix::Model;
using zektest::find_line;

// With these values P L is 1000 and 2 P L is 2000, and every expected figure follows from the two.
constexpr double E = 2.1e5, I = 100.0, L = 100.0, P = 10.0;

// Cantilever of two beams along x (grid 1 fixed, grids 2 and 3), tip force
// P in y at grid 3.  Element 101 carries -P, -2PL at grid 1 and P, PL at
// grid 2; element 102 carries -P, -PL at grid 2 and P at grid 3.
Model cantilever() {
  // The last argument is the load case label, which returns as 4 in the headings and as 200004 in
  // the result files.
  Model m = nodfix::twobeams(E, 10.0, I, L, 0.0, P, 4);
  // System 8: axes turned 90 degrees about z, origin at grid 2.
  nodfix::Sys s{8};
  // Three numbers per axis: x' points along basic y and y' along negative basic x.
  const double tc[9] = {0, 1, 0, -1, 0, 0, 0, 0, 1};
  std::copy(tc, tc + 9, s.tc);
  s.orig[0] = L;
  // System 5 comes first so that label 8 sits at position 2, and a mix-up of label and position
  // would show.
  m.systems = {nodfix::Sys{5}, s};
  // Body 1 is element 101 in the basic system, body 2 both elements in system 8 with grids 2 to 3,
  // and body 3 element 102 with the undefined system 99.
  m.fbid = {1, 2, 3};
  m.fbcid = {0, 8, 99};
  m.fbelem = {{101}, {-101, 102}, {102}};
  m.fbnode = {{}, {-2, 3}, {}};
  return m;
}

class Fbody : public nodfix::NodalTest {
 protected:
  void call() {
    const int64_t n = MOD.NUMNP, l = MOD.LCASES, c = MOD.NCORDS, nf = MOD.NFBODY;
    // The extra entry keeps each vector non-empty when its count is zero, as in the test without
    // free bodies.
    std::vector<double> u(MOD.NEQ * l + 1), f(6 * n * l + 1), x(n + 1), y(n + 1), z(n + 1), t(9 * n + 1),
        tc(9 * c + 1), org(3 * c + 1), a(6 * l + 1), s(6 * l + 1), tol(6 * l + 1);
    std::vector<int32_t> gid(n + 1), id(6 * n + 1), cd(n + 1), cid(c + 1), ctype(c + 1), setid(MOD.NSET + 1),
        member((MOD.MAXSET + 1) * MOD.NSET + 1), fbid(nf + 1), fbcid(nf + 1), fbelem((MOD.MAXFB + 1) * nf + 1),
        fbnode((MOD.MAXFB + 1) * nf + 1), lcid(l + 1), ielem(10 * MOD.NTOT + 1);
    FBODY(u.data(), f.data(), gid.data(), id.data(), x.data(), y.data(), z.data(), cd.data(), t.data(), cid.data(),
          ctype.data(), tc.data(), org.data(), setid.data(), member.data(), fbid.data(), fbcid.data(), fbelem.data(),
          fbnode.data(), a.data(), s.data(), tol.data(), lcid.data(), ielem.data(), MOD.NEQ, 6 * MOD.NUMNP,
          MOD.MAXSET + 1, MOD.MAXFB + 1);
  }
  // Group 1 requests the force table and group 2 the moment table. Two positive numbers are a
  // range of labels; a negative one names a set.
  void select(int group, int32_t first, int32_t last) {
    REQ.PRTREQ(1, group, 5) = first;
    REQ.PRTREQ(2, group, 5) = last;
  }
  static std::string row(int32_t g, int32_t cd, double a, double b, double c) {
    return cat(fX(6), fI(g, 8), fI(cd, 8), fF(a, 13, 2), fF(b, 13, 2), fF(c, 13, 2),
               fF(std::sqrt(a * a + b * b + c * c), 13, 2));
  }
  static std::vector<std::string> table(const std::vector<std::string>& l, int h) {
    std::vector<std::string> rows;
    // The heading takes nine lines from h on. The rows end at an empty line or at the form feed of
    // the next page.
    for (size_t i = h + 9; i < l.size() && !l[i].empty() && l[i][0] != '\f'; ++i) rows.push_back(l[i]);
    return rows;
  }
  // The six summary values after the summary heading at line H.
  static std::vector<std::string> summary(const std::vector<std::string>& l, int h) {
    std::vector<std::string> v;
    // The values start eight lines below the title, after 24 blanks and a label of four characters
    // such as "Px =".
    for (int k = 0; k < 6; ++k) v.push_back(l[h + 8 + k].substr(28));
    return v;
  }
  static std::vector<std::string> fixed(std::initializer_list<double> v) {
    std::vector<std::string> s;
    for (double x : v) s.push_back(fF(x, 12, 2));
    return s;
  }
};

TEST_F(Fbody, ForcesTableAndSummaryAboutTheBasicOrigin) {
  cantilever().write();
  select(1, 1, 1);
  call();
  auto l = listing();
  int h = find_line(l, "F R E E   B O D Y   F O R C E S");
  ASSERT_GE(h, 0);
  const std::vector<std::string> head = {
      cat(fX(24), "F R E E   B O D Y   F O R C E S"),
      cat(fX(24), std::string(31, '-')),
      "",
      cat(fX(24), "FREE BODY I.D.    :        1"),
      cat(fX(24), "LOAD CASE         :        4"),
      cat(fX(24), std::string(28, '-')),
      "",
      "          Node    Dsys           P1           P2           P3         Ptot",
      "",
  };
  for (size_t i = 0; i < head.size(); ++i) EXPECT_EQ(l[h + i], head[i]);
  EXPECT_EQ(table(l, h), (std::vector<std::string>{row(1, 0, 0, -P, 0), row(2, 0, 0, P, 0)}));
  EXPECT_EQ(find_line(l, "M O M E N T S"), -1);
  int s = find_line(l, "FREE BODY FORCES AND MOMENTS SUMMARY");
  ASSERT_GT(s, h);
  EXPECT_EQ(l[s + 1], cat(fX(24), std::string(36, '-')));
  EXPECT_EQ(l[s + 5], cat(fX(24), "COORDINATE SYSTEM :        0"));
  EXPECT_EQ(l[s + 8], cat(fX(24), "Px =", fF(0.0, 12, 2)));
  // The forces table alone: the moment sums hold the grid forces' moments only.
  EXPECT_EQ(summary(l, s), fixed({0, 0, 0, 0, 0, P * L}));
  EXPECT_TRUE(zektest::has_line(zektest::shown(console()), "FBODY"));
  // Body 2 was not requested, so its heading must be absent.
  EXPECT_EQ(find_line(l, "FREE BODY I.D.    :        2"), -1);
}

TEST_F(Fbody, BothTablesGiveAnEquilibratedElement) {
  cantilever().write();
  select(1, 1, 1);
  select(2, 1, 1);
  call();
  auto l = listing();
  int m = find_line(l, "F R E E   B O D Y   M O M E N T S");
  ASSERT_GE(m, 0);
  EXPECT_EQ(l[m + 1], cat(fX(24), std::string(33, '-')));
  EXPECT_EQ(l[m + 7], "          Node    Dsys           M1           M2           M3         Mtot");
  EXPECT_EQ(table(l, m), (std::vector<std::string>{row(1, 0, 0, 0, -2 * P * L), row(2, 0, 0, 0, P * L)}));
  // The grid moments -2000 and 1000 cancel the 1000 from the force pair, so a complete element is
  // in balance.
  EXPECT_EQ(summary(l, find_line(l, "FREE BODY FORCES AND MOMENTS SUMMARY")), fixed({0, 0, 0, 0, 0, 0}));
}

TEST_F(Fbody, SystemOfTheFreeBodyRangesOfElementsAndGrids) {
  cantilever().write();
  select(1, 2, 2);
  call();
  auto l = listing();
  int h = find_line(l, "F R E E   B O D Y   F O R C E S");
  // Elements 101 and 102, grids 2 and 3: grid 2 sums to nothing, grid 3
  // carries P along the system's x axis.
  EXPECT_EQ(table(l, h), std::vector<std::string>{row(3, 8, P, 0, 0)});
  int s = find_line(l, "FREE BODY FORCES AND MOMENTS SUMMARY");
  EXPECT_EQ(l[s + 5], cat(fX(24), "COORDINATE SYSTEM :        8"));
  // Grid 3 lies at y' = -L in the system: Mz = -P (-L).
  EXPECT_EQ(summary(l, s), fixed({P, 0, 0, 0, 0, P * L}));
}

TEST_F(Fbody, UndefinedSystemSumsInBasicAndPrintsTheNumber) {
  cantilever().write();
  select(1, 3, 3);
  call();
  auto l = listing();
  int h = find_line(l, "F R E E   B O D Y   F O R C E S");
  EXPECT_EQ(table(l, h), (std::vector<std::string>{row(2, 0, 0, -P, 0), row(3, 0, 0, P, 0)}));
  int s = find_line(l, "FREE BODY FORCES AND MOMENTS SUMMARY");
  EXPECT_EQ(l[s + 5], cat(fX(24), "COORDINATE SYSTEM :       99"));
  // About the basic origin, -10 at x = 100 and 10 at x = 200 give -1000 + 2000 = 1000.
  EXPECT_EQ(summary(l, s), fixed({0, 0, 0, 0, 0, P * L}));
}

TEST_F(Fbody, SelectionBySet) {
  Model m = cantilever();
  m.setid = {6};
  m.members = {{2, 3}};
  m.write();
  // Set 6 holds bodies 2 and 3, so body 1 is the one left out.
  select(1, -6, -6);
  call();
  auto l = listing();
  EXPECT_EQ(find_line(l, "FREE BODY I.D.    :        1"), -1);
  EXPECT_GE(find_line(l, "FREE BODY I.D.    :        2"), 0);
  EXPECT_GE(find_line(l, "FREE BODY I.D.    :        3"), 0);
}

TEST_F(Fbody, UnselectedFreeBodyReadsNoElement) {
  Model m = cantilever();
  m.write();
  // Free body 3's element points at records that do not exist.
  std::vector<int32_t> ielem(30, 0);
  // Columns five and six are the first and last record. Element 103 asks for record 50, which
  // fails only if it is actually read.
  int32_t rows[30] = {101, 2, 0, 0, 1, 1, 0, 0, 0, 0, 102, 2, 0, 0, 1, 1, 0, 0, 0, 0, 103, 2, 0, 0, 50, 50};
  std::copy(rows, rows + 30, ielem.begin());
  MOD.NTOT = 3;
  Model::seqfile(16, Rec().I(ielem.data(), 30));
  UOPEN(UNIT_SETS, scratch_name(UNIT_SETS), UKind::SEQ, UStat::REPLACE);
  // Three labels, three systems, then two elements and two grids for each body, in the order the
  // sets file expects. Body 3 now refers to element 103.
  const int32_t fb[] = {1, 2, 3, 0, 8, 99, 101, 0, -101, 102, 103, 0, 0, 0, -2, 3, 0, 0};
  SEQWR(UNIT_SETS, Rec().I(fb, 18));
  UCLOSE(UNIT_SETS);
  select(1, 1, 2);
  // A result of -1 means the run came back normally, so the bad element was never read. Widening
  // the range to body 3 must stop the run.
  EXPECT_EQ(ended([&] { call(); }), -1);
  select(1, 1, 3);
  EXPECT_EQ(ended([&] { call(); }), EXIT_ERROR);
}

TEST_F(Fbody, PatranHoldsTheFirstFreeBodyNeutralEvery) {
  Model m = cantilever();
  m.write();
  REQ.POSTOUT[15] = 1;
  CTL.POSTFMT = 1;
  // No table is requested here, so the file must come from the post-processor option alone.
  call();
  auto p = lines("ZEK_FBDY.PAT");
  // Four heading lines, four lines for each of grids 1 and 2, and the closing line. Grid 3 does
  // not belong to the first body.
  ASSERT_EQ(p.size(), 4u + 2 * 4 + 1);
  EXPECT_EQ(p[0], "25       0       0       1");
  EXPECT_EQ(p[1], "ZEK_7.2 : FREE BODY FORCES");
  EXPECT_EQ(p[4], " 7       1  200004       3");
  EXPECT_EQ(p[6], cat(fE(0.0, 16, 9), fE(-P, 16, 9), fE(0.0, 16, 9), fE(0.0, 16, 9), fE(0.0, 16, 9)));
  // The sixth component, the moment about z, falls on a line of its own because five values fill
  // the line before.
  EXPECT_EQ(p[7], fE(-2 * P * L, 16, 9));
  EXPECT_EQ(p[8], " 7       2  200004       3");
  EXPECT_EQ(p[12], "99       0       0       1");
  EXPECT_EQ(find_line(listing(), "F R E E"), -1);  // nothing printed

  // The units are closed and the model is written afresh before the second run with the other
  // format.
  UCLOSEALL();
  m.write();
  CTL.POSTFMT = 3;
  ASSERT_TRUE(UOPEN(UNIT_NEUTRAL, "ZEK72.NEU", UKind::TXT, UStat::NEW));
  call();
  UCLOSE(UNIT_NEUTRAL);
  auto n = lines("ZEK72.NEU");
  // Free body 1: grids 1, 2; free body 2: grids 1 and 3 (grid 2 sums to
  // nothing); free body 3: grids 2, 3.
  ASSERT_EQ(n.size(), 6u);
  EXPECT_EQ(n[0].substr(0, 60), cat(fI(60000, 10), fI(100, 10), fI(4, 10), fI(1, 10), fI(1, 10), fI(0, 10)));
  // Columns 31 to 50 hold the body and grid labels, which is enough to check the order of the
  // records.
  EXPECT_EQ(n[2].substr(30, 20), cat(fI(2, 10), fI(1, 10)));
  EXPECT_EQ(n[3].substr(30, 20), cat(fI(2, 10), fI(3, 10)));
  EXPECT_EQ(n[5].substr(30, 20), cat(fI(3, 10), fI(3, 10)));
}

TEST_F(Fbody, FemapLoadSetOfTheFirstFreeBody) {
  cantilever().write();
  REQ.POSTOUT[15] = 1;
  CTL.POSTFMT = 2;
  ASSERT_TRUE(UOPEN(UNIT_FEMAP, "ZEK_FEM.NEU", UKind::TXT, UStat::NEW));
  call();
  UCLOSE(UNIT_FEMAP);
  auto f = lines("ZEK_FEM.NEU");
  ASSERT_EQ(f.size(), 9u + 2 * 8 + 4);
  EXPECT_EQ(f[2], "  200004");
  EXPECT_EQ(f[3], "FREE BODY LOAD CASE     4");
  EXPECT_EQ(f[9], "       1  1  4  1  0");
  EXPECT_EQ(f[17], "       2  1  4  1  0");
  EXPECT_EQ(f[25], "-1 -1 -1 -1 -1");
}

TEST_F(Fbody, NothingWithoutFreeBodiesOrRequests) {
  Model m = cantilever();
  m.write();
  // Free bodies exist but nothing is requested, and the console stays empty.
  call();
  EXPECT_EQ(console(), "");
  m.fbid.clear(), m.fbcid.clear(), m.fbelem.clear(), m.fbnode.clear();
  UCLOSEALL();
  m.write();
  // The range takes in every positive label, so the lack of free bodies is the only reason left
  // for doing nothing.
  select(1, 1, BIG);
  call();
  EXPECT_EQ(console(), "");
}

}  // namespace
}  // namespace zek
