// The case text of the layered-shell headings in static and transient
// runs, and the stop on a corner grid that the model does not have.
#include "results/shell/STHEAD15.h"

#include <gtest/gtest.h>

#include "common/LISTING.h"
#include "common/REQUEST.h"
#include "common/STOP.h"
#include "results/line/STROUT.h"
#include "results/shell/STRES15.h"
#include "tests/support/zektest.h"

namespace {

using namespace zek;

class LayeredHeading : public zektest::RunDir {};

TEST_F(LayeredHeading, CaseTextOfStaticAndTransientRuns) {
  // SOL 1 and 3 must show the case number; SOL 5 must show the time, although an id is given too.
  struct Case {
    int type, sol;
    int32_t id;
    double time;
    const char* title;
  };
  const Case cases[] = {
      {15, 1, 7, 0.0, "                 C T R I A 3  ELEMENT STRESSES - L.case :       7"},
      {16, 3, 12, 0.0, "                 C Q U A D 4  ELEMENT STRESSES - L.case :      12"},
      {15, 5, 3, 0.1, "                 C T R I A 3  ELEMENT STRESSES - Step :1.0000E-01"},
      {17, 5, 3, 0.1, "                C S H E L L 3  ELEMENT STRESSES - Step :1.0000E-01"},
      {18, 1, 7, 0.0, "                C S H E L L 4  ELEMENT STRESSES - L.case :       7"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    ASSERT_TRUE(open_listing("H.REZ"));
    using Heading = void (*)(int, int, int, int32_t, double);
    // Indexed by type - 15, so the order must follow the type numbers.
    const Heading h[4] = {STHEAD15, STHEAD16, STHEAD17, STHEAD18};
    h[c.type - 15](1, 0, c.sol, c.id, c.time);
    // Closed before reading back, so that the file holds all the lines.
    close_listing();
    const auto l = zektest::shown(read("H.REZ"));
    ASSERT_EQ(l.size(), 7u);
    EXPECT_EQ(l[0], c.title);
    // Each title begins with a C, whose position gives the indent that the underline must share.
    const size_t lead = std::string(c.title).find('C');
    EXPECT_EQ(l[1], std::string(lead, ' ') + std::string(l[0].size() - lead, '-'));
  }
}

TEST_F(LayeredHeading, CornerGridThatIsNoGridEndsTheRun) {
  zektest::Console console;
  ASSERT_TRUE(open_listing("N.REZ"));
  // A positive value switches the nodal sums on; without it the corner grid would never be looked
  // up.
  REQ.POSTOUT[7] = 41;
  // Static storage starts zeroed, so only the first corner grid is set, and the run ends on it.
  static LayElem E;
  E.CGRID[0] = 77;
  int32_t nc[3] = {};
  double ns[50] = {};
  // Stays -1 if nothing is thrown, which fails the check below.
  int status = -1;
  try {
    STNOD15(nc, ns, 1.0, 0.0, 5, 1, true, false, E);
  } catch (const RunEnded& e) {
    status = e.status;
  }
  // REQ is global, so it is put back before the checks for the sake of other tests.
  REQ.POSTOUT[7] = 0;
  EXPECT_EQ(status, EXIT_ERROR);
  for (const auto& text : {read("N.REZ"), console.text()})
    EXPECT_GE(zektest::find_line(zektest::shown(text), "ERROR : Unkonown node :       77"), 0) << text;
}

}  // namespace
