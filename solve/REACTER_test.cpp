/*
 * Exercises REACTER end to end on models of one to three grids whose reactions can be worked out
 * by hand. A test builds a Model, writes it to the files that REACTER reads, sets its requests in
 * REQ and CTL and runs call(); it then compares the listing, the console or a result file as text.
 * write() has to come before call(), because call() sizes its arrays from the counts in MOD. REQ,
 * CTL and the open units are shared state, so a test that loops over cases resets what the next
 * pass would inherit.
 */
#include "common/EDIT.h"
#include "common/MODEL.h"
#include "common/UNITS.h"
#include "solve/REACTER.h"
#include "solve/nodal_fixture.h"

#include <vector>


namespace zek {
namespace {

using nodfix::Model;
using zektest::find_line;
using zektest::has_line;

// Axial rod P = 1000, L = 100, E = 2.1E5, A = 2 between grid 1 (fixed) and
// grid 2, free along x only.
Model rod() {
  Model m;
  nodfix::Grid a{1};
  nodfix::Grid b{2, 100.0};
  // A nonzero id is the equation number of that component; the components left at zero are
  // constrained and keep their residuals in every mode.
  b.id[0] = 1;
  m.grids = {a, b};
  m.neq = 1;
  m.elems = {{11, 1, {nodfix::rec12(1, 2, nodfix::beamk(2.1e5, 2.0, 1.0, 100.0))}}};
  // u = P L / (E A) = 0.2381, so the element force K u is -1000 at grid 1 and +1000 at grid 2. The
  // residual, load less K u, is then +1000 at grid 1 and 0 at grid 2, and the listed reaction is
  // the residual with its sign turned, -1000.
  const double u = 1000.0 * 100.0 / (2.1e5 * 2.0);
  m.lcid = {1};
  m.u = {{u}};
  m.gload = {std::vector<double>(12, 0.0)};
  // Loads are indexed by 6 * (grid - 1) + component - 1, so index 6 is x of grid 2.
  m.gload[0][6] = 1000.0;
  m.total = {{1000.0, 0, 0, 0, 0, 0}};
  return m;
}

// Cantilever of one beam, tip force P in y at x = L: root force -P and
// root moment -P L.
constexpr double E = 2.1e5, I = 100.0, L = 100.0, P = 10.0;
// PSCALE scales the displacements but not the load. At 1.0 the tip is in equilibrium; at 1.1 the
// beam carries 11 against a load of 10, which leaves a tip residual of -1 and a listed value of
// +1.
Model cantilever(double pscale = 1.0) {
  Model m;
  nodfix::Grid a{1};
  nodfix::Grid b{2, L};
  for (int c = 0; c < 6; ++c) b.id[c] = c + 1;
  m.grids = {a, b};
  m.neq = 6;
  m.elems = {{21, 2, {nodfix::rec12(1, 2, nodfix::beamk(E, 10.0, I, L))}}};
  const double v = P * L * L * L / (3 * E * I), rz = P * L * L / (2 * E * I);
  m.lcid = {5};
  m.u = {{0.0, v * pscale, 0.0, 0.0, 0.0, rz * pscale}};
  m.gload = {std::vector<double>(12, 0.0)};
  m.gload[0][7] = P;
  // The applied totals are taken about the basic origin, so the tip force also brings the moment P
  // L = 1000 about z.
  m.total = {{0, P, 0, 0, 0, P * L}};
  return m;
}

// Fixture that plays the caller of REACTER: it supplies the work arrays, the print requests and
// the expected text of the listing rows.
class Reacter : public nodfix::NodalTest {
 protected:
  void call() {
    const int64_t n = MOD.NUMNP, l = MOD.LCASES, neq = MOD.NEQ, t = MOD.NTOT;
    // NMPCL + 1 is the leading dimension LDM of the constraint arrays, one column per equation.
    // The extra element here and in the arrays below keeps data() on real storage when a count is
    // zero.
    const int64_t terms = (MOD.NMPCL + 1) * MOD.NMPC + 1;
    u_.assign(neq * l + 1, 0.0);
    r_.assign(6 * n * l + 1, 0.0);
    std::vector<int32_t> gid(n + 1), id(6 * n + 1), cd(n + 1), setid(MOD.NSET + 1),
        member((MOD.MAXSET + 1) * MOD.NSET + 1), lcid(l + 1), ielem(10 * t + 1), nterm(MOD.NMPC + 1), mpceq(terms),
        mpcdof(terms);
    std::vector<double> x(n + 1), y(n + 1), z(n + 1), tt(9 * n + 1), mpccof(terms);
    a_.assign(6 * l + 1, 0.0);
    s_.assign(6 * l + 1, 0.0);
    tol_.assign(6 * l + 1, 0.0);
    REACTER(u_.data(), r_.data(), gid.data(), id.data(), x.data(), y.data(), z.data(), cd.data(), tt.data(),
            setid.data(), member.data(), a_.data(), s_.data(), tol_.data(), lcid.data(), ielem.data(), nterm.data(),
            mpceq.data(), mpccof.data(), mpcdof.data(), MOD.NEQ, 6 * MOD.NUMNP, MOD.MAXSET + 1, MOD.NMPCL + 1);
  }
  // Range 1 to BIG selects every grid; the second index is the group, 1 for forces and 2 for
  // moments, and a group without a request gets no table.
  void forces() { REQ.PRTREQ(1, 1, 2) = 1, REQ.PRTREQ(2, 1, 2) = BIG; }
  void moments() { REQ.PRTREQ(1, 2, 2) = 1, REQ.PRTREQ(2, 2, 2) = BIG; }
  // Lines read back from the listing start one column further left than REACTER writes them, hence
  // 6 blanks here against 7 in its own row. The other expected indents follow the same rule, such
  // as 20 for 21 and 31 for 32.
  static std::string row(int32_t g, int32_t cd, double a, double b, double c) {
    return cat(fX(6), fI(g, 8), fI(cd, 8), fF(a, 13, 2), fF(b, 13, 2), fF(c, 13, 2),
               fF(std::sqrt(a * a + b * b + c * c), 13, 2));
  }
  // The data rows of the table whose heading is line H.
  static std::vector<std::string> table(const std::vector<std::string>& l, int h) {
    // The heading takes five lines (title, dashes, blank, column names, blank), so data starts at
    // H + 5 and runs to a blank line or a new page. H must be a line that was found.
    std::vector<std::string> rows;
    for (size_t i = h + 5; i < l.size() && !l[i].empty() && l[i][0] != '\f'; ++i) rows.push_back(l[i]);
    return rows;
  }
  // Kept as members so that a test can look at them after call(); the fixed direction test takes
  // its displacement from u_.
  std::vector<double> u_, r_, a_, s_, tol_;
};

TEST_F(Reacter, AxialRodReactionAndBalance) {
  rod().write();
  forces();
  call();
  auto l = listing();
  int h = find_line(l, "NODAL REACTIVE FORCES - L.case :       1");
  ASSERT_GE(h, 0);
  EXPECT_EQ(l[h], cat(fX(20), "NODAL REACTIVE FORCES - L.case :       1"));
  EXPECT_EQ(l[h + 1], cat(fX(20), std::string(40, '-')));
  EXPECT_EQ(l[h + 3], "          Node    Dsys           R1           R2           R3         Rtot");
  // The loaded free grid is no support.
  EXPECT_EQ(table(l, h), std::vector<std::string>{row(1, 0, -1000.0, 0.0, 0.0)});
  int b = find_line(l, "FORCE AND MOMENT SUM - L.case :       1");
  ASSERT_GT(b, h);
  EXPECT_EQ(l[b], cat(fX(20), "FORCE AND MOMENT SUM - L.case :       1"));
  EXPECT_EQ(l[b + 1], cat(fX(20), std::string(39, '-')));
  // Both blocks have a title, dashes and a blank line before six sums: the sums stand at b + 3 to
  // b + 8, three blank lines follow, and the differences stand at b + 15 to b + 20.
  EXPECT_EQ(l[b + 3], cat(fX(31), "Rx =", fF(-1000.0, 12, 2)));
  EXPECT_EQ(l[b + 4], cat(fX(31), "Ry =", fF(0.0, 12, 2)));
  EXPECT_EQ(l[b + 8], cat(fX(31), "Mz =", fF(0.0, 12, 2)));
  EXPECT_EQ(l[b + 9], "");
  EXPECT_EQ(l[b + 11], "");
  EXPECT_EQ(l[b + 12], cat(fX(19), "ABSOLUTE DIFFERENCE (input and reactions)"));
  EXPECT_EQ(l[b + 13], cat(fX(19), std::string(41, '-')));
  // Column 35 is where the number starts, after 31 blanks and the four characters of a label such
  // as "Rx =".
  for (int k = 0; k < 6; ++k) EXPECT_EQ(l[b + 15 + k].substr(35), fF(0.0, 12, 2)) << k;
  EXPECT_TRUE(has_line(zektest::shown(console()), "REACT"));
}

TEST_F(Reacter, BalanceHoldsTheRootMomentWhenOnlyForcesArePrinted) {
  cantilever().write();
  forces();
  call();
  auto l = listing();
  EXPECT_EQ(find_line(l, "NODAL REACTIVE MOMENTS"), -1);
  int h = find_line(l, "NODAL REACTIVE FORCES - L.case :       5");
  ASSERT_GE(h, 0);
  EXPECT_EQ(l[h + 5], row(1, 0, 0.0, -P, 0.0));
  int b = find_line(l, "FORCE AND MOMENT SUM - L.case :       5");
  ASSERT_GT(b, h);
  EXPECT_EQ(l[b + 4], cat(fX(31), "Ry =", fF(-P, 12, 2)));
  // The root lies at the origin, so its force has no moment there; the whole -1000 is the nodal
  // moment, which the sums include although no moment table was asked for.
  EXPECT_EQ(l[b + 8], cat(fX(31), "Mz =", fF(-P * L, 12, 2)));
  for (int k = 0; k < 6; ++k) EXPECT_EQ(l[b + 15 + k].substr(35), fF(0.0, 12, 2)) << k;
}

TEST_F(Reacter, MomentTableAndItsContinuation) {
  Model m = cantilever();
  m.write();
  moments();
  call();
  auto l = listing();
  int h = find_line(l, "NODAL REACTIVE MOMENTS - L.case :       5");
  ASSERT_GE(h, 0);
  EXPECT_EQ(l[h + 1], cat(fX(20), std::string(41, '-')));
  EXPECT_EQ(l[h + 3], "          Node    Dsys           M1           M2           M3         Mtot");
  EXPECT_EQ(l[h + 5], row(1, 0, 0.0, 0.0, -P * L));
  EXPECT_EQ(find_line(l, "NODAL REACTIVE FORCES"), -1);
  int b = find_line(l, "FORCE AND MOMENT SUM");
  EXPECT_EQ(l[b + 4], cat(fX(31), "Ry =", fF(-P, 12, 2)));
}

TEST_F(Reacter, SpcClearsFreeResidualsFullKeepsThem) {
  // Displacements 10 % too large: the free tip carries a residual of 0.1 P.
  for (int full : {0, 1}) {
    // With REACFULL at 0 the tip residual is cleared because its components have equations and are
    // not enforced; at 1 it stays and is listed as 0.1 P = 1.
    SCOPED_TRACE(full);
    cantilever(1.1).write();
    CTL.REACFULL = full;
    forces();
    call();
    auto l = listing();
    int h = find_line(l, "NODAL REACTIVE FORCES");
    ASSERT_GE(h, 0);
    std::vector<std::string> want = {row(1, 0, 0.0, -1.1 * P, 0.0)};
    if (full) want.push_back(row(2, 0, 0.0, 0.1 * P, 0.0));
    EXPECT_EQ(table(l, h), want);
    // The next pass writes the model files again and sets its own request, so units and requests
    // must not carry over.
    UCLOSEALL();
    REQ = ReqData{};
  }
}

TEST_F(Reacter, EnforcedComponentKeepsItsResidualUnderSpc) {
  Model m = cantilever(1.1);
  // The second entry belongs to equation 2, y of grid 2. Clearing only asks whether the value is
  // nonzero, so the 0.1 itself does not enter the expected rows.
  m.enforced = {0.0, 0.1, 0.0, 0.0, 0.0, 0.0};
  m.write();
  forces();
  call();
  auto l = listing();
  int h = find_line(l, "NODAL REACTIVE FORCES");
  EXPECT_EQ(table(l, h), (std::vector<std::string>{row(1, 0, 0.0, -1.1 * P, 0.0), row(2, 0, 0.0, 0.1 * P, 0.0)}));
}

TEST_F(Reacter, CriticalLevelAndSelection) {
  // Two supports: grid 1 at the root, grid 3 a second root farther out.
  struct Case {
    const char* what;
    int32_t first, last;
    double level;
    bool listed;
  };
  const std::vector<Case> cases = {
      {"all", 1, BIG, 0.0, true},
      {"range without it", 2, 9, 0.0, false},
      {"set with it", -7, -7, 0.0, true},
      {"level below it", 1, BIG, 9.99, true},
      // The level is also the tolerance: a reaction of exactly the level does not count.
      {"level at it", 1, BIG, 10.0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Model m = cantilever();
    m.setid = {7};
    m.members = {{1}};
    m.write();
    REQ = ReqData{};
    REQ.PRTREQ(1, 1, 2) = c.first, REQ.PRTREQ(2, 1, 2) = c.last;
    REQ.CRITLV(1, 2) = c.level;
    call();
    auto l = listing();
    int h = find_line(l, "NODAL REACTIVE FORCES");
    ASSERT_GE(h, 0);
    EXPECT_EQ(table(l, h).size(), c.listed ? 1u : 0u);
    // The sums hold what counts, listed or not.
    int b = find_line(l, "FORCE AND MOMENT SUM");
    // Selection affects the table alone: range 2 to 9 lists nothing, yet Ry is still -10. Only the
    // level, acting as tolerance, takes the reaction out of the sum.
    EXPECT_EQ(l[b + 4], cat(fX(31), "Ry =", fF(c.level >= P ? 0.0 : -P, 12, 2)));
    UCLOSEALL();
  }
}

TEST_F(Reacter, DependentResidualPassesToTheConstrainedTerm) {
  // Grid 1 fixed; grid 2 x tied to grid 1 x by a constraint equation; rod
  // from grid 2 to grid 3, loaded at grid 3.
  Model m;
  nodfix::Grid a{1}, b{2, 50.0}, c{3, 150.0};
  b.id[0] = 1;
  c.id[0] = 2;
  m.grids = {a, b, c};
  m.neq = 2;
  const double k = 2.1e5 * 2.0 / 100.0;
  m.elems = {{31, 1, {nodfix::rec12(2, 3, nodfix::beamk(2.1e5, 2.0, 1.0, 100.0))}}};
  m.lcid = {1};
  m.u = {{0.0, 1000.0 / k}};
  m.gload = {std::vector<double>(18, 0.0)};
  m.gload[0][12] = 1000.0;
  m.total = {{1000.0, 0, 0, 0, 0, 0}};
  // Component 7, x of grid 2, comes first and is the dependent one; component 1, x of grid 1, has
  // equation 0 and so receives its residual. The rod leaves +1000 at grid 2, which passes on with
  // coefficient 1.0 and is listed as -1000 at grid 1. The passing must come before the clearing,
  // which would otherwise wipe the +1000.
  m.mpcs = {{{1, 0}, {7, 1}, {1.0, 1.0}}};
  m.write();
  forces();
  call();
  auto l = listing();
  int h = find_line(l, "NODAL REACTIVE FORCES");
  // The dependent component has an equation of its own, so "SPC" clears it.
  EXPECT_EQ(table(l, h), std::vector<std::string>{row(1, 0, -1000.0, 0.0, 0.0)});
  int s = find_line(l, "ABSOLUTE DIFFERENCE");
  EXPECT_EQ(l[s + 3], cat(fX(31), "Rx =", fF(0.0, 12, 2)));
}

TEST_F(Reacter, GroundedSpringIsASupport) {
  Model m;
  nodfix::Grid a{4};
  a.id[0] = 1;
  m.grids = {a};
  m.neq = 1;
  nodfix::ElRec r;
  for (int c = 1; c <= 6; ++c) r.grid.push_back(1), r.comp.push_back(c);
  r.k.assign(36, 0.0);
  // 500 * 0.4 balances the load of 200. A type 10 record with six components is a spring to
  // ground, whose force is not subtracted, so the full 200 remains as residual and shows as -200.
  r.k[0] = 500.0;
  m.elems = {{41, 10, {r}}};
  m.lcid = {2};
  m.u = {{0.4}};
  m.gload = {{200.0, 0, 0, 0, 0, 0}};
  m.total = {{200.0, 0, 0, 0, 0, 0}};
  m.write();
  // Component 1 has an equation, so without the full listing its residual would be cleared from
  // the table and only count in the balance check.
  CTL.REACFULL = 1;
  forces();
  call();
  auto l = listing();
  int h = find_line(l, "NODAL REACTIVE FORCES");
  EXPECT_EQ(l[h + 5], row(4, 0, -200.0, 0.0, 0.0));
}

TEST_F(Reacter, ReactionsAtTheFixedDirections) {
  Model m = cantilever();
  // Kind 1 (forces) at grid 2 with equation 2 in the first place: the row is the added stiffness
  // times -U, here -1000 * 0.1587 = -158.7. The 2000 meets an equation number of 0 and adds
  // nothing.
  m.fixes = {{1, 2, {2, 0, 0}, {1000.0, 0, 0, 0, 0, 0, 0, 0, 2000.0}}};
  m.write();
  CTL.FIXREACT = 1;
  call();
  auto l = listing();
  // Only the fixed directions: no request, so no nodal table and no sums.
  EXPECT_EQ(find_line(l, "NODAL REACTIVE"), -1);
  EXPECT_EQ(find_line(l, "FORCE AND MOMENT SUM"), -1);
  int f = find_line(l, "FIXOTO REACTIVE FORCES - L.case :       5");
  ASSERT_GE(f, 0);
  EXPECT_EQ(l[f + 1], cat(fX(20), std::string(41, '-')));
  EXPECT_EQ(table(l, f), std::vector<std::string>{row(2, 0, -1000.0 * u_[1], 0.0, 0.0)});
  // The heading is started before the records are read, so it appears for a kind that has no rows.
  int mo = find_line(l, "FIXOTO REACTIVE MOMENTS - L.case :       5");
  ASSERT_GT(mo, f);
  EXPECT_EQ(l[mo + 1], cat(fX(20), std::string(42, '-')));
  EXPECT_EQ(l[mo + 3], "          Node    Dsys           M1           M2           M3         Mtot");
  EXPECT_TRUE(table(l, mo).empty());  // translations only: no moment rows
}

TEST_F(Reacter, UniversalPatranFemapAndNeutralFiles) {
  Model m = cantilever();
  m.grids[0].cd = 3;  // the root's system: axes turned 90 degrees about z
  // Each group of three is one axis of the system in basic components. The y axis is (-1, 0, 0),
  // so -10 along it becomes +10 along basic x, while the moment about z is unchanged.
  const double t[9] = {0, 1, 0, -1, 0, 0, 0, 0, 1};
  std::copy(t, t + 9, m.grids[0].t);
  m.write();
  CTL.UFOUT[3] = 1;
  REQ.POSTOUT[3] = 1;
  ASSERT_TRUE(UOPEN(UNIT_UF, "ZEK.UF2", UKind::TXT, UStat::NEW));
  // An older file is put in place first; the exact line count checked below shows that it is
  // replaced and not appended to.
  write("ZEK_RXN.PAT", "old\n");
  CTL.POSTFMT = 1;
  call();
  UCLOSE(UNIT_UF);
  // The reaction (0, -P, 0) of the root's own system is (P, 0, 0) in basic.
  auto u = lines("ZEK.UF2");
  ASSERT_EQ(u.size(), 13u);
  EXPECT_EQ(u[2], "ZEK_7.2 : NODAL REACTIONS - LOAD CASE :       5");
  EXPECT_EQ(u[7], "         1         1         3         9         2         6");
  EXPECT_EQ(u[8], "         1         1         5");
  EXPECT_EQ(u[10], "         1");
  EXPECT_EQ(u[11],
            cat(fPE(P, 13, 5), fPE(0.0, 13, 5), fPE(0.0, 13, 5), fPE(0.0, 13, 5), fPE(0.0, 13, 5), fPE(-P * L, 13, 5)));
  EXPECT_EQ(u[12], "    -1");
  auto p = lines("ZEK_RXN.PAT");
  ASSERT_EQ(p.size(), 4u + 4u + 1u);
  EXPECT_EQ(p[0], "25       0       0       1");
  EXPECT_EQ(p[1], "ZEK_7.2 : NODAL REACTIONS ");
  EXPECT_EQ(p[2], "26       0       0       1");
  EXPECT_EQ(p[3], CTL.TITLE);
  // The header counts the three data cards that follow it.
  EXPECT_EQ(p[4], " 7       1  100005       3");
  EXPECT_EQ(p[5], "       0111111");
  // Five values of 16 columns fill a card, so the sixth component, the moment about z, goes to a
  // card of its own.
  EXPECT_EQ(p[6], cat(fE(P, 16, 9), fE(0.0, 16, 9), fE(0.0, 16, 9), fE(0.0, 16, 9), fE(0.0, 16, 9)));
  EXPECT_EQ(p[7], fE(-P * L, 16, 9));
  EXPECT_EQ(p[8], "99       0       0       1");
}

TEST_F(Reacter, PostProcessorValuesRoundedByTheCriticalLevel) {
  struct Case {
    double level, shown;
  };
  const double p = 10.2468;
  // The expected values are rounded to the decimal place of the level's leading digit, not to a
  // multiple of the level: 0.5 gives 10.2, where multiples of 0.5 would give 10.0.
  for (const Case& c : std::vector<Case>{{0.5, 10.2}, {0.05, 10.25}, {1.0, 10.0}, {0.0001, p}}) {
    SCOPED_TRACE(c.level);
    Model m = cantilever();
    m.gload[0][7] = p;
    m.total[0][1] = p;
    // Displacements grow with the load, by 1.02468, so that the tip stays in equilibrium and the
    // root force is exactly p.
    m.u[0][1] *= p / P;
    m.u[0][5] *= p / P;
    m.write();
    REQ = ReqData{};
    REQ.POSTOUT[3] = 1;
    REQ.CRITLV(1, 2) = c.level;
    REQ.CRITLV(2, 2) = 1.0;
    CTL.POSTFMT = 1;
    call();
    auto pa = lines("ZEK_RXN.PAT");
    ASSERT_GE(pa.size(), 7u);
    // The second field of 16 columns holds the y component at the root.
    EXPECT_EQ(pa[6].substr(16, 16), fE(-c.shown, 16, 9));
    UCLOSEALL();
  }
}

TEST_F(Reacter, FemapLoadSetPerCase) {
  Model m = cantilever();
  // An id above 99999 takes the wider title field of 8 columns, and the load set number becomes
  // 100000 + 123456 = 223456.
  m.lcid = {123456};
  m.write();
  REQ.POSTOUT[3] = 1;
  CTL.POSTFMT = 2;
  // The test opens this unit itself, and closes it before reading so that the whole text is in the
  // file.
  ASSERT_TRUE(UOPEN(UNIT_FEMAP, "ZEK_FEM.NEU", UKind::TXT, UStat::NEW));
  call();
  UCLOSE(UNIT_FEMAP);
  auto f = lines("ZEK_FEM.NEU");
  const std::vector<std::string> want = {
      "   -1",
      "   407",
      "  223456",
      "SPC LOAD CASE   123456",
      "     0     0.      0      0      0",
      "    0.     0.     0.",
      "    0.     0.     0.",
      "    0.     0.     0.",
      "    0.     0.     0.",
      "       1  1 24  1  0",
      "    0.     0.",
      " 1  0.00000E+00",
      " 1 -1.00000E+01",
      " 1  0.00000E+00",
      " 1  0.00000E+00",
      " 1  0.00000E+00",
      " 1 -1.00000E+03",
      "-1 -1 -1 -1 -1",
      "-1 -1 -1 0. 0.",
      "-1 -1 -1 0. 0.",
      "   -1",
  };
  EXPECT_EQ(f, want);
}

TEST_F(Reacter, NeutralRecordsUnroundedInTheDisplacementSystem) {
  cantilever().write();
  REQ.POSTOUT[3] = 1;
  CTL.POSTFMT = 3;
  ASSERT_TRUE(UOPEN(UNIT_NEUTRAL, "ZEK72.NEU", UKind::TXT, UStat::NEW));
  call();
  UCLOSE(UNIT_NEUTRAL);
  auto n = lines("ZEK72.NEU");
  ASSERT_EQ(n.size(), 1u);
  // After the six integers and a zero come the six components, taken straight from the residuals
  // with their sign turned and neither rotated to basic nor rounded. Only the root counts, hence a
  // single line.
  EXPECT_EQ(n[0],
            cat(fI(40000, 10), fI(100, 10), fI(5, 10), fI(1, 10), fI(0, 10), fI(0, 10), fE(0.0, 15, 7), fE(0.0, 15, 7),
                fE(-P, 15, 7), fE(0.0, 15, 7), fE(0.0, 15, 7), fE(0.0, 15, 7), fE(-P * L, 15, 7)));
}

TEST_F(Reacter, NoRequestDoesNothing) {
  cantilever().write();
  call();
  // REACTER returns before its console message and before reading any input when no table, result
  // file or fixed direction is asked for.
  EXPECT_EQ(console(), "");
  EXPECT_EQ(find_line(listing(), "REACT"), -1);
}

}  // namespace
}  // namespace zek
