/*
 * Checks the condition report on diagonal matrices, whose eigenvalues are simply the chosen spring
 * stiffnesses. Each test calls factor() to assemble and factorise, may then override MOD.STFMAX,
 * and runs check(), which carves the work arrays and keeps the eigenvalue found. The order
 * matters: the factor and block plan that factor() leaves behind are the input of check().
 */
#include "common/CONTROL.h"
#include "common/MODEL.h"
#include "common/NWORDS.h"
#include "common/STOP.h"
#include "common/UNITS.h"
#include "solve/ADDSTF.h"
#include "solve/BLKSTO.h"
#include "solve/DECOMP.h"
#include "solve/EIGCAL.h"
#include "solve/SKYTEST.h"
#include "solve/eigfix.h"
#include "solve/eigtest.h"
#include "tests/support/zektest.h"

#include <gtest/gtest.h>

#include <algorithm>


using namespace zek;
using namespace zektest;
using eigfix::Elem;

namespace {

// EIGCAL takes this table as an argument but does not read it, so zeros will do.
const int16_t KONST[16] = {};

// Holds the work array and the last eigenvalue so that a test can look at the result after check()
// has returned.
class ConditionCheck : public EigenTest {
 protected:
  void SetUp() override {
    EigenTest::SetUp();
    CTL.SOL = 1;
    CTL.CHECK = 1;
  }

  // A diagonal stiffness of grounded springs, assembled with its row sums
  // and factorised.
  void factor(const std::vector<double>& d) {
    std::vector<Elem> els;
    const int32_t neq = static_cast<int32_t>(d.size());
    for (int32_t q = 1; q <= neq; ++q) {
      Elem s;
      s.eid = q;
      s.type = 10;
      // The first freedom has no equation, so of the 2 by 2 matrix only the last entry, d[q - 1],
      // reaches the diagonal.
      s.lm = {0, q};
      s.k = {1.0, 0.0, 0.0, d[q - 1]};
      els.push_back(s);
    }
    eigfix::write_model(els, neq);
    eigfix::plan(1 << 20);
    std::vector<int32_t> maxa(neq), ielem(10 * neq + 1), setid(1), member(1), hole(2 * neq);
    std::vector<double> rs(neq), buf(2 * MOD.LBLOCK);
    // Assembly has to come first, as DECOMP works on the assembled blocks and leaves the number of
    // negative pivots in MOD.NEGPIV.
    ADDSTF(maxa.data(), rs.data(), buf.data(), ielem.data(), setid.data(), member.data(), 0, 0, 1);
    DECOMP(maxa.data(), hole.data(), rs.data(), buf.data(), 1, neq, MOD.IEQINT, MOD.NBLK, MOD.LBLOCK, MOD.NEGPIV, 1,
           0, 0);
  }

  // The static driver's carve for one mode, the constraint tables over the
  // eighth slice on; the run's exit status when it ends inside, else -1.
  int check(int32_t negpiv) {
    const int64_t neq = MOD.NEQ, lb = MOD.LBLOCK;
    // One equation gives nv = 1 and nlv = 9; four equations give nv = 2 and nlv = 18.
    const int nev = 1, nv = static_cast<int>(std::min<int64_t>(neq, 2));
    const int64_t nlv = std::max<int64_t>(9 * nv, neq);
    work.assign(static_cast<size_t>(20 * neq + 2 * lb + 100), 0.0);
    Carve cv(work.data());
    int32_t* maxa = cv.I(neq);
    double* r1 = cv.R(neq);
    double* r2 = cv.R(neq);
    double* blk2 = cv.R(2 * lb);
    double* ev = cv.R(3 * nev);
    int32_t* iev = cv.I(nev);
    double* r7 = cv.R(neq);
    // Remembers where z begins, so that the second carve can lay the constraint tables over the
    // same storage.
    const int64_t w8 = cv.next;
    double* z = cv.R(static_cast<int64_t>(nv) * nev);
    double* q = cv.R(3 * neq);
    double* v = cv.R(nlv);
    double* beta = cv.R(nv);
    double* alpha = cv.R(nv);
    // The tables share memory with z, q, v, beta and alpha. The added 1 in each length keeps the
    // slices non-empty when there are no constraints.
    Carve ov(work.data(), w8);
    int32_t* nt = ov.I(MOD.NMPC + 1);
    int32_t* eqm = ov.I(static_cast<int64_t>(MOD.NMPCL + 1) * MOD.NMPC + 1);
    double* am = ov.R(static_cast<int64_t>(MOD.NMPCL + 1) * MOD.NMPC + 1);
    // A run that stops raises RunEnded, which becomes the return value. In that case lmin keeps
    // its earlier value.
    try {
      EIGCAL(maxa, r1, r2, blk2, ev, iev, r7, z, q, v, beta, alpha, nt, eqm, am, KONST, MOD.NEQ, MOD.IEQINT,
             CTL.LAMBDA, MOD.NBLK, MOD.LBLOCK, MOD.NMPC, nv, nlv, MOD.NMPCL + 1, negpiv, 1, 0);
    } catch (const RunEnded& e) {
      return e.status;
    }
    lmin = ev[0];
    return -1;
  }

  std::vector<double> work;
  double lmin = 0.0;
};

TEST_F(ConditionCheck, ReportOfTheErrorFigure) {
  // The precision times 100, so dividing a wanted percentage by it gives the ratio of Lmax to Lmin
  // that produces that percentage.
  constexpr double EPS100 = 8.881784197001E-14;
  struct Case {
    std::vector<double> d;
    double stfmax;  // set before the check, 0: as assembled
    const char *lmin, *lmax, *last;
  };
  // Multiplying by Lmin = 4 makes the ratio exact for the cases near the limit. Both 99.998 and
  // 99.9995 percent print Lmax as 4.504E+15, so only the last line tells them apart.
  const Case cases[] = {
      // Lmax / Lmin = 1e13.
      {{1.0e-3, 1.0e10, 1.0e10, 1.0e10, 1.0e10}, 0.0, "Lmin  =  1.000E-03", "Lmax  =  1.000E+10",
       "Possible numerical error  0.888 %"},
      // An Lmin above STFMAX raises it.
      {{4.0, 4.0, 4.0}, 0.5, "Lmin  =  4.000E+00", "Lmax  =  4.000E+00", "Possible numerical error  0.000 %"},
      {{4.0, 4.0, 4.0}, 4.0 * 99.998 / EPS100, "Lmin  =  4.000E+00", "Lmax  =  4.504E+15",
       "Possible numerical error 99.998 %"},
      // Between 99.999 as a 4-byte real and 100.
      {{4.0, 4.0, 4.0}, 4.0 * 99.9995 / EPS100, "Lmin  =  4.000E+00", "Lmax  =  4.504E+15",
       "Possible numerical error greather than 100.0 %"},
      // |Lmin| under the floor of 1.0E-20.
      {{1.0e-21, 1.0, 1.0}, 0.0, "Lmin  =  1.000E-21", "Lmax  =  1.000E+00",
       "Possible numerical error greather than 100.0 %"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.last);
    Listing lst;
    factor(c.d);
    ASSERT_EQ(MOD.NEGPIV, 0);
    // Set after factor(), because assembly stores its own row sum there.
    if (c.stfmax > 0.0) MOD.STFMAX = c.stfmax;
    ASSERT_EQ(check(0), -1);
    const auto lines = lst.lines();
    const int h = find_line(lines, "STIFFNESS MATRIX CONDITION");
    // The report begins with four empty lines, which the comparison below reaches back for.
    ASSERT_GE(h, 4);
    const std::string x14(13, ' ');  // 14X less the carriage control
    const std::vector<std::string> want = {"", "", "", "", x14 + "STIFFNESS MATRIX CONDITION",
                                           x14 + std::string(26, '-'), "", x14 + c.lmin, x14 + c.lmax, "",
                                           x14 + c.last};
    ASSERT_GE(lines.size(), static_cast<size_t>(h + 7));
    // Eleven lines are compared: the four before the title, the title and the six after it.
    EXPECT_EQ(std::vector<std::string>(lines.begin() + h - 4, lines.begin() + h + 7), want);
  }
  EXPECT_NE(con.text().find("\nEIGCAL\r"), std::string::npos);
}

TEST_F(ConditionCheck, StfmaxRaisedToLminAndUnitDiagonalLeftInTheStore) {
  factor({7.0, 7.0, 7.0, 7.0});
  // A value below every eigenvalue forces the raise, which must store the computed eigenvalue
  // itself and not a rounded one.
  MOD.STFMAX = 1.0;
  ASSERT_EQ(check(0), -1);
  EXPECT_NEAR(lmin, 7.0, 1e-12);
  EXPECT_EQ(MOD.STFMAX, lmin);
  std::vector<double> d(4);
  read_block(2 * MOD.NBLK + 2, d.data(), 4);
  EXPECT_EQ(d, std::vector<double>(4, 1.0));
  // Its one mode on the mode file.
  UREWIND(31);
  RecIn r;
  ASSERT_TRUE(SEQRD(31, r));
  // The record starts with the root of the eigenvalue, hence the root of 7. The failed second read
  // shows that there is no further mode.
  EXPECT_NEAR(r.r(), std::sqrt(7.0), 1e-12);
  EXPECT_FALSE(SEQRD(31, r));
}

TEST_F(ConditionCheck, NegativePivotsTakeTheEigenvalueNearestAboveZero) {
  factor({-3.0, 5.0, 5.0, 5.0});
  ASSERT_EQ(MOD.NEGPIV, 1);
  ASSERT_EQ(check(MOD.NEGPIV), -1);
  // The eigenvalue -3 is smaller in magnitude, yet 5 is the answer expected when the solver is
  // told of one negative pivot.
  EXPECT_NEAR(lmin, 5.0, 1e-12);
  // The same factor with the negative pivot withheld cannot take roots;
  // the message names the equation's grid and component.
  Listing lst;
  // The equation table must exist before the failing run, since the message looks up the grid and
  // component in it.
  eqn_table(4);
  EXPECT_EQ(check(0), EXIT_ERROR);
  EXPECT_TRUE(has_line(lst.lines(), "ERROR : Stiffness matrix pivot = -3.0000E+00 is not positive, equation       1, "
                                    "Node =     101 (X1-tra)"));
}

TEST_F(ConditionCheck, OneEquation) {
  // The smallest possible problem leaves room for a single Lanczos step.
  factor({2.5});
  ASSERT_EQ(check(0), -1);
  EXPECT_NEAR(lmin, 2.5, 1e-14);
}

}  // namespace
