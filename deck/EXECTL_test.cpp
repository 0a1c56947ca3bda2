/*
 * Runs small control sections through the control-entry reader and checks what they leave behind.
 * The fixture writes a deck, spoils some of the shared data, calls the reader and then keeps the
 * load-case list, the line count, the next unread deck line and the bytes of the load-case file.
 * Most tests are tables that pair a control section with a check on CTL and REQ, the global data
 * that each run fills anew. The remaining tests follow the load-case record, the end of the
 * section, rejected lines and the messages in listing and console.
 */
#include "common/CONTROL.h"
#include "common/EDIT.h"
#include "common/MODEL.h"
#include "common/OPNFIL.h"
#include "common/REQUEST.h"
#include "common/UNITS.h"
#include "deck/EXECTL.h"
#include "deck/ctl_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>


namespace {

using zek::BIG;
using zek::CTL;
using zek::REQ;

// Bytes of a one-segment sequential record of 32-bit integers.
std::string record(const std::vector<int32_t>& ids) {
  // The expected bytes are built by hand, so the file layout is checked without using the reader's
  // own record routines.
  std::string b;
  auto put = [&b](uint32_t v) { b.append(reinterpret_cast<const char*>(&v), 4); };
  // The byte count stands before and after the data: {1, 3} gives 8, 1, 3, 8, and an empty list
  // gives two zero counts.
  const uint32_t len = static_cast<uint32_t>(4 * ids.size());
  put(len);
  for (int32_t id : ids) put(static_cast<uint32_t>(id));
  put(len);
  return b;
}

struct Case {
  // Holds the control lines without the closing BEGIN, which each() appends. The check takes no
  // arguments because the results are in the globals.
  const char* control;
  std::function<void()> check;
};

// Keeps the results of the latest exectl() call; a second call in the same test overwrites them,
// so checks must come before it.
class Exectl : public zektest::CtlRun {
 protected:
  // Reads DECK through EXECTL, with the shared data left dirty beforehand
  // to show that the reader starts from the defaults.
  void exectl(const std::string& deck, int64_t maxlin = 100) {
    open(deck);
    // The values written here differ from the defaults, so a table that is not reset shows up in
    // DefaultsOfAnEmptySection.
    CTL.SOL = 3;
    CTL.TITLE = zek::pad("old", 60);
    CTL.EGRP(4, 2) = 9;
    REQ.ECHO[1] = 1;
    REQ.FRQREQ(5, 1) = 7;
    // At least one element is allocated even for a capacity of 0, which gives the reader a real
    // array to point to. The fill value -99 would show an entry that was counted but not written.
    lcid.assign(static_cast<size_t>(maxlin > 0 ? maxlin : 1), -99);
    lineno = 0;
    zek::EXECTL(lcid.data(), maxlin, lineno);
    std::string line;
    // Reads on from where the reader stopped, which shows that it consumed the BEGIN line and
    // nothing behind it. This must happen before the files are closed.
    next = zek::TXTRD(zek::UNIT_DECK, line) ? line : "<end>";
    close();
    // Taken after close(), so the bytes come from the finished file.
    rec7 = read(zek::scratch_name(zek::UNIT_LOADS));
  }
  // Cuts the list to the counted part; the elements behind it still hold -99.
  std::vector<int32_t> ids() const { return std::vector<int32_t>(lcid.begin(), lcid.begin() + zek::MOD.LCASES); }
  std::vector<std::string> lst() const { return zektest::shown(listing); }
  std::vector<std::string> con() const { return zektest::shown(console); }

  // Control sections in, control data and request tables out.
  void each(const std::vector<Case>& cases) {
    // Each case is a full run that starts from the defaults, so cases do not influence one another
    // and their order is free.
    for (const Case& c : cases) {
      // Adds the control lines to a failure message, since the check itself does not know which
      // case it belongs to.
      SCOPED_TRACE(c.control);
      exectl(std::string(c.control) + "\nBEGIN BULK\n");
      c.check();
    }
  }

  std::vector<int32_t> lcid;
  int lineno = 0;
  std::string next, rec7;
};

TEST_F(Exectl, DefaultsOfAnEmptySection) {
  exectl("BEGIN BULK\nGRID    1\nENDDATA\n");
  // The BEGIN line is itself read and counted, so even an empty section ends with 1.
  EXPECT_EQ(lineno, 1);
  EXPECT_EQ(next, "GRID    1");
  EXPECT_EQ(CTL.SOL, 0);
  EXPECT_EQ(CTL.SORT, 5);
  EXPECT_EQ(CTL.LAMBDA, 5);
  EXPECT_EQ(CTL.INCREMEN, 5);
  EXPECT_EQ(CTL.PAGES, 1);
  EXPECT_EQ(CTL.GRAV, 1.0);
  EXPECT_EQ(CTL.EPZERO, 1.0E-7);
  EXPECT_EQ(CTL.VERSION, -1.0);
  EXPECT_EQ(CTL.MASTYP, 1);
  EXPECT_EQ(CTL.RESP1, 0.0);
  EXPECT_EQ(CTL.RESP2, 10.0);
  EXPECT_EQ(CTL.SDAMPTYP, 1);
  // Text fields are compared at full width: blank means 60 or 24 spaces, not an empty string.
  EXPECT_EQ(CTL.TITLE, std::string(60, ' '));
  EXPECT_EQ(CTL.SUPNAME, std::string(24, ' '));
  for (int k = 1; k <= 4; ++k) EXPECT_EQ(CTL.POSTOPT[k], 1);
  EXPECT_EQ(zek::MOD.LCASES, 0);
  EXPECT_EQ(rec7, record({}));
  for (int k = 1; k <= 20; ++k) EXPECT_EQ(REQ.ECHO[k], 0);
  for (int K = 1; K <= 10; ++K)
    for (int J = 1; J <= 2; ++J) {
      // Of all print requests just the first half of kind 6 is on by default, from 1 to BIG; the
      // others start at 0, 0.
      const bool mgroup = K == 6 && J == 1;
      EXPECT_EQ(REQ.PRTREQ(1, J, K), mgroup ? 1 : 0);
      EXPECT_EQ(REQ.PRTREQ(2, J, K), mgroup ? BIG : 0);
    }
  for (int r = 1; r <= 30; ++r) {
    for (int w = 1; w <= 4; ++w) {
      // Words 1 and 2 start as an empty request, words 3 and 4 as the widest range.
      const int32_t want[4] = {0, 0, 1, BIG};
      EXPECT_EQ(REQ.FRQREQ(w, r), want[w - 1]);
      EXPECT_EQ(REQ.PSDREQ(w, r), want[w - 1]);
    }
    // The form word is where the two tables differ: 1 for FRQREQ and 2 for PSDREQ.
    EXPECT_EQ(REQ.FRQREQ(5, r), 1);
    EXPECT_EQ(REQ.PSDREQ(5, r), 2);
  }
  // element options per type: words 4..9, all other words 0
  const std::vector<std::vector<int32_t>> opts = {
      {}, {}, {1}, {1, 1, 1, 1}, {1, 1, 1, 1}, {}, {1, 2, 1}, {1, 2, 1, 1, 1, 2}, {}, {1}, {}, {1, 2},
      {}, {}, {2}, {1, 1, 2, 1, 1, 1}, {1, 1, 2, 1, 1, 1}, {1, 1, 2, 1, 1, 1}, {1, 1, 2, 1, 1, 1}, {}, {}};
  for (int t = 1; t <= 20; ++t)
    for (int w = 1; w <= 10; ++w) {
      // For w below 4 the subtraction wraps to a huge index, so the next line has to test w >= 4
      // before it uses k. For type 2, word 4 gives k = 0 and the expected value 1, which also
      // shows that the 9 set beforehand is gone.
      const size_t k = static_cast<size_t>(w - 4);
      const int32_t want = w >= 4 && k < opts[t].size() ? opts[t][k] : 0;
      EXPECT_EQ(CTL.EGRP(w, t), want) << "type " << t << " word " << w;
    }
}

TEST_F(Exectl, SingleValueEntries) {
  // The cases cover truncation (1.9 gives 1, 7.8 gives 7), limits (FORMAT 5 gives 1, PAGES -2
  // gives 0) and values that fall back (SOFTEXIT 5 gives 0). GRAV without a number acts like GRAV
  // 0 and gives 1.0.
  each({
                {"SOLUTION 1.9", [] { EXPECT_EQ(CTL.SOL, 1); }},
                {"SOL 9\nSOLUTION 2", [] { EXPECT_EQ(CTL.SOL, 2); }},
                {"GRAV -9.81", [] { EXPECT_EQ(CTL.GRAV, 9.81); }},
                {"GRAV 0", [] { EXPECT_EQ(CTL.GRAV, 1.0); }},
                {"GRAV", [] { EXPECT_EQ(CTL.GRAV, 1.0); }},
                {"SOFTEXIT 5", [] { EXPECT_EQ(CTL.SOFTEXIT, 0); }},
                {"SOFTEXIT 3", [] { EXPECT_EQ(CTL.SOFTEXIT, 3); }},
                {"SOFTEXIT -1", [] { EXPECT_EQ(CTL.SOFTEXIT, 0); }},
                {"FORMAT 5", [] { EXPECT_EQ(CTL.FORMAT, 1); }},
                {"FORMAT -1", [] { EXPECT_EQ(CTL.FORMAT, 0); }},
                {"PAGES -2", [] { EXPECT_EQ(CTL.PAGES, 0); }},
                {"PAGES 7.8", [] { EXPECT_EQ(CTL.PAGES, 7); }},
                {"MASTYP LUMPED\nMASTYP OTHER", [] { EXPECT_EQ(CTL.MASTYP, 2); }},
                {"MASTYP LUMPED\nMASTYP CONSISTENT", [] { EXPECT_EQ(CTL.MASTYP, 1); }},
                {"CHECK ON", [] { EXPECT_EQ(CTL.CHECK, 1); }},
                {"CHECK ON\nCHECK OFF", [] { EXPECT_EQ(CTL.CHECK, 0); }},
                {"RESPONSE", [] {
                   // Missing numbers read as 0, so the bare entry also replaces the default 10.0
                   // of RESP2.
                   EXPECT_EQ(CTL.RESP1, 0.0);
                   EXPECT_EQ(CTL.RESP2, 0.0);
                 }},
                {"RESPONSE 0.5 2.5", [] {
                   EXPECT_EQ(CTL.RESP1, 0.5);
                   EXPECT_EQ(CTL.RESP2, 2.5);
                 }},
                {"VERSION 7.24\nMPC 12\nSPC 3\nSPC 4\nFREQ 5\nDLOAD 6\nGUST 7\nRANDOM 8\nWTFACT 9\n"
                 "INCREMEN 20\nLAMBDA 10\nLMODES 3\nFZERO 0.5\nSHIFT -2.5",
                 [] {
                   // Each entry has its own value here, so a number stored in the wrong field
                   // would be noticed.
                   EXPECT_EQ(CTL.VERSION, 7.24);
                   EXPECT_EQ(CTL.MPC, 12);
                   // SPC stands twice in the section and the later line wins.
                   EXPECT_EQ(CTL.SPC, 4);
                   EXPECT_EQ(CTL.FREQ, 5);
                   EXPECT_EQ(CTL.DLOAD, 6);
                   EXPECT_EQ(CTL.GUST, 7);
                   EXPECT_EQ(CTL.RANDOM, 8);
                   EXPECT_EQ(CTL.WTFACT, 9);
                   EXPECT_EQ(CTL.INCREMEN, 20);
                   EXPECT_EQ(CTL.LAMBDA, 10);
                   EXPECT_EQ(CTL.LMODES, 3);
                   EXPECT_EQ(CTL.FZERO, 0.5);
                   EXPECT_EQ(CTL.SHIFT, -2.5);
                 }},
                {"SPC 4\nSPC ALL", [] { EXPECT_EQ(CTL.SPC, 0); }},
                // first words without an entry change nothing
                {"METHOD 5\nMAXITER 3\nMOCON 1\nSTRAIN 4\nSTRIP 2\nMEMORY 1\nALL 3\nZEK 5",
                 [] {
                   // STRAIN, STRIP and ALL have keyword codes but start no entry, so they reach
                   // the default branch and change nothing.
                   EXPECT_EQ(CTL.SOL, 0);
                   EXPECT_EQ(CTL.LAMBDA, 5);
                   EXPECT_EQ(CTL.INCREMEN, 5);
                   EXPECT_EQ(REQ.ECHO[1], 0);
                 }},
                {"TITLE first (one)\nSUPNAME SE1.BIN\nTITLE second", [] {
                   // The second title replaces the first as a whole, and both fields come back
                   // padded to their fixed width.
                   EXPECT_EQ(CTL.TITLE, zek::pad("second", 60));
                   EXPECT_EQ(CTL.SUPNAME, zek::pad("SE1.BIN", 24));
                 }},
            });
}

TEST_F(Exectl, FixotoSortDampingParam) {
  auto axes = [](std::vector<int32_t> want) {
    for (int n = 1; n <= 3; ++n) {
      // The expected list holds pairs of axis number and direction in sorting order, so {3, -1, 1,
      // 1, 2, 1} means X3-, X1+, X2+.
      EXPECT_EQ(CTL.SORTAX(1, n), want[2 * (n - 1)]);
      EXPECT_EQ(CTL.SORTAX(2, n), want[2 * (n - 1) + 1]);
    }
  };
  each({
                {"FIXOTO TRANSLA ROTATION", [] { EXPECT_EQ(CTL.FIXOTO, 2); }},
                {"FIXOTO EPZERO -1.0E-6", [] { EXPECT_EQ(CTL.EPZERO, 0.0); }},
                {"FIXOTO ALL EPZERO 1.E-9 REACT ON ERROR GO", [] {
                   // All four settings can share one line, because each keyword looks no further
                   // than the word after it.
                   EXPECT_EQ(CTL.FIXOTO, 3);
                   EXPECT_EQ(CTL.EPZERO, 1.0E-9);
                   EXPECT_EQ(CTL.FIXREACT, 1);
                   EXPECT_EQ(CTL.ERROR, 1);
                 }},
                {"FIXOTO ALL\nFIXOTO NONE REACT GO ERROR ON EPZERO", [] {
                   // GO is no value for REACT and ON is none for ERROR, so both switches stay 0.
                   // EPZERO at the end of the line has no number and keeps its default.
                   EXPECT_EQ(CTL.FIXOTO, 0);
                   EXPECT_EQ(CTL.FIXREACT, 0);
                   EXPECT_EQ(CTL.ERROR, 0);
                   EXPECT_EQ(CTL.EPZERO, 1.0E-7);
                 }},
                {"SORT X3- X1+ X2+ 5", [=] {
                   // Axis order and direction follow the words of the line, and the number in word
                   // 5 goes to SORTCS.
                   EXPECT_EQ(CTL.SORT, 4);
                   axes({3, -1, 1, 1, 2, 1});
                   EXPECT_EQ(CTL.SORTCS, 5);
                 }},
                {"SORT X1- X2- X3- -3.7", [=] {
                   // The sign of word 5 is dropped before it is truncated, so -3.7 becomes 3.
                   EXPECT_EQ(CTL.SORT, 4);
                   axes({1, -1, 2, -1, 3, -1});
                   EXPECT_EQ(CTL.SORTCS, 3);
                 }},
                {"SORT X1+ 5", [] { EXPECT_EQ(CTL.SORT, 5); }},
                {"SORT OFF", [] { EXPECT_EQ(CTL.SORT, 0); }},
                {"SORT BAND", [] { EXPECT_EQ(CTL.SORT, 1); }},
                {"SORT GK", [] { EXPECT_EQ(CTL.SORT, 1); }},
                {"SORT GPS", [] { EXPECT_EQ(CTL.SORT, 2); }},
                {"SORT SEQGP", [] { EXPECT_EQ(CTL.SORT, 3); }},
                {"SORT OFF\nSORT PROFILE", [] { EXPECT_EQ(CTL.SORT, 5); }},
                {"SORT OFF\nSORT MC40", [] { EXPECT_EQ(CTL.SORT, 5); }},
                {"SORT OFF\nSORT ALL", [] { EXPECT_EQ(CTL.SORT, 0); }},
                // a second axis line lays out its own three entries
                {"SORT X1+ X2+ X3+ 2\nSORT X3- X2- X1- 7", [=] {
                   EXPECT_EQ(CTL.SORT, 4);
                   axes({3, -1, 2, -1, 1, -1});
                   EXPECT_EQ(CTL.SORTCS, 7);
                   // The numbers of a sort line must not leak into other fields, so RESP1 and
                   // RESP2 are expected at their defaults.
                   EXPECT_EQ(CTL.RESP1, 0.0);
                   EXPECT_EQ(CTL.RESP2, 10.0);
                 }},
                {"SDAMPING 0.03", [] {
                   // A number straight after the entry name is the damping value and leaves type
                   // 1.
                   EXPECT_EQ(CTL.SDAMP, 0.03);
                   EXPECT_EQ(CTL.SDAMPTYP, 1);
                 }},
                {"SDAMPING Q 50", [] {
                   EXPECT_EQ(CTL.SDAMP, 50.0);
                   EXPECT_EQ(CTL.SDAMPTYP, 3);
                 }},
                {"SDAMPING TABLES 7", [] {
                   // The 7 belongs to TABLES, so the damping value itself stays 0.
                   EXPECT_EQ(CTL.SDAMP, 0.0);
                   EXPECT_EQ(CTL.SDAMPTAB, 7);
                 }},
                {"SDAMPING CRITICAL 0.02 STRESS ON TABLES", [] {
                   // The words may come in a free order. TABLES at the end has no number and gives
                   // table 0.
                   EXPECT_EQ(CTL.SDAMP, 0.02);
                   EXPECT_EQ(CTL.SDAMPTYP, 2);
                   EXPECT_EQ(CTL.SDAMPSTR, 1);
                   EXPECT_EQ(CTL.SDAMPTAB, 0);
                 }},
                {"SDAMPING Q 50 STRESS ON TABLES 2\nSDAMPING G", [] {
                   // The second line names just the type, yet value, table and switch of the first
                   // line are gone, because the entry resets all four fields.
                   EXPECT_EQ(CTL.SDAMP, 0.0);
                   EXPECT_EQ(CTL.SDAMPTYP, 1);
                   EXPECT_EQ(CTL.SDAMPTAB, 0);
                   EXPECT_EQ(CTL.SDAMPSTR, 0);
                 }},
                {"PARAM SHELL2 6 1", [] { EXPECT_EQ(CTL.EGRP(9, 7), 2); }},
                {"PARAM SHELL2 6 3\nPARAM SHELL1 2 10", [] {
                   // Options land in word 3 + k: option 6 of SHELL2 in word 9, option 2 of SHELL1
                   // in word 5. Both values are the upper limits of their ranges.
                   EXPECT_EQ(CTL.EGRP(9, 7), 3);
                   EXPECT_EQ(CTL.EGRP(5, 6), 10);
                 }},
                {"PARAM PLATE 2 5", [] {
                   // PLATE reaches types 15 to 18 in one go; type 14 is checked to show that the
                   // range does not start too early.
                   for (int t = 15; t <= 18; ++t) EXPECT_EQ(CTL.EGRP(5, t), 5);
                   EXPECT_EQ(CTL.EGRP(5, 14), 0);
                 }},
                {"PARAM QUAD4 2 5", [] {
                   // One plate type alone must change, while its three neighbours keep the default
                   // 1.
                   for (int t = 15; t <= 18; ++t) EXPECT_EQ(CTL.EGRP(5, t), t == 16 ? 5 : 1);
                 }},
                {"PARAM SHELL3 3 3\nPARAM SHELL4 1 3\nPARAM TRIA3 6 2", [] {
                   EXPECT_EQ(CTL.EGRP(6, 17), 3);
                   EXPECT_EQ(CTL.EGRP(4, 18), 3);
                   EXPECT_EQ(CTL.EGRP(9, 15), 2);
                 }},
                {"PARAM SUPEL 2 1\nPARAM SHEAR 3 4\nPARAM BAR 1 5\nPARAM STRIP 1 1\nPARAM SOLID 3 6", [] {
                   // The values 4, 5 and 6 sit at the upper end of their option ranges, so a limit
                   // set too low would fail here.
                   EXPECT_EQ(CTL.EGRP(5, 9), 1);
                   EXPECT_EQ(CTL.EGRP(6, 5), 4);
                   EXPECT_EQ(CTL.EGRP(4, 11), 5);
                   EXPECT_EQ(CTL.EGRP(4, 14), 1);
                   EXPECT_EQ(CTL.EGRP(6, 4), 6);
                 }},
                // out of range, no such option, no such type: nothing
                {"PARAM BEAM 1 3\nPARAM BEAM 2 1\nPARAM ROD 1 1\nPARAM 5 1 1\nPARAM ALL 1 1\n"
                 "PARAM MEMBRANE 7 1\nPARAM SHEAR 4 0\nPARAM PLATE 2 10",
                 [] {
                   // BEAM has one option with range 1..2: the value 3 is out of range, and option
                   // 2 does not exist, so word 5 stays 0.
                   EXPECT_EQ(CTL.EGRP(4, 2), 1);
                   EXPECT_EQ(CTL.EGRP(5, 2), 0);
                   EXPECT_EQ(CTL.EGRP(4, 1), 0);
                   EXPECT_EQ(CTL.EGRP(7, 5), 0);
                   // The plate range for option 2 ends at 9, so 10 is refused and the default 1
                   // stays.
                   EXPECT_EQ(CTL.EGRP(5, 16), 1);
                   // Option 7 lies beyond the six an element type can have. Checking the whole row
                   // of type 3 shows that nothing was written past the options or before them.
                   for (int w = 1; w <= 10; ++w) EXPECT_EQ(CTL.EGRP(w, 3), w >= 4 && w <= 7 ? 1 : 0);
                 }},
                {"PARAM POST 1 3\nPARAM POST 2 3\nPARAM POST 4 2\nPARAM POST 5 1", [] {
                   // Options 1 and 4 accept their highest values 3 and 2. Option 2 refuses 3
                   // because its range ends at 2, and there is no option 5.
                   EXPECT_EQ(CTL.POSTOPT[1], 3);
                   EXPECT_EQ(CTL.POSTOPT[2], 1);
                   EXPECT_EQ(CTL.POSTOPT[3], 1);
                   EXPECT_EQ(CTL.POSTOPT[4], 2);
                 }},
            });
}

TEST_F(Exectl, UnregularSorting) {
  // The first line repeats axis 1, the second lacks axis 3. In the third the number takes word 2,
  // so words 2 to 4 hold two axes and X3+ in word 5 is not looked at.
  for (const char* line : {"SORT X1+ X2+ X1-", "SORT X1+ X2+", "SORT 5 X1+ X2+ X3+"}) {
    SCOPED_TRACE(line);
    // A valid axis line comes first, so the expected 0 shows that the bad line also cancels the
    // sorting already chosen.
    exectl(std::string("SORT X1+ X2+ X3+\n") + line + "\nSOLUTION 2\nBEGIN BULK\n");
    EXPECT_EQ(CTL.SORT, 0);
    EXPECT_EQ(CTL.SOL, 2);  // the reading goes on
    EXPECT_TRUE(zektest::has_line(lst(), "ERROR : Unregular sorting"));
    EXPECT_TRUE(zektest::has_line(con(), "ERROR : Unregular sorting"));
  }
}

TEST_F(Exectl, PrintRequests) {
  auto pr = [](int K, int J, int32_t first, int32_t last) {
    // K is the kind of result and J the half, 1 for translations or forces and 2 for rotations or
    // moments.
    EXPECT_EQ(REQ.PRTREQ(1, J, K), first) << "K " << K << " J " << J;
    EXPECT_EQ(REQ.PRTREQ(2, J, K), last) << "K " << K << " J " << J;
  };
  each({
                {"DISPLACE ALL", [=] {
                   // Without a half word the request goes to both halves.
                   pr(1, 1, 1, BIG);
                   pr(1, 2, 1, BIG);
                 }},
                {"DISPLACE TRANSLA ALL ROTATION NONE", [=] {
                   // Each half word redirects what follows it, so one line can give the halves
                   // opposite requests.
                   pr(1, 1, 1, BIG);
                   pr(1, 2, 0, 0);
                 }},
                {"DISPLACE SET 5", [=] {
                   // A set request is stored as the negative set number in both places.
                   pr(1, 1, -5, -5);
                   pr(1, 2, -5, -5);
                 }},
                {"DISPLACE RANGE 100 -3", [=] {
                   // The -3 is clamped to 0; the first value is not compared with the last.
                   pr(1, 1, 100, 0);
                   pr(1, 2, 100, 0);
                 }},
                {"DISPLACE RANGE 200000000", [=] { pr(1, 1, BIG, 0); }},
                {"DISPLACE TRANSLA ALL\nDISPLACE ROTATION RANGE 3 4", [=] {
                   // The second line touches the rotation half alone and keeps what the first line
                   // gave the translations.
                   pr(1, 1, 1, BIG);
                   pr(1, 2, 3, 4);
                 }},
                {"REACT FULL", [=] {
                   // FULL sets a switch in CTL and requests no output by itself, so the ranges
                   // stay 0.
                   EXPECT_EQ(CTL.REACFULL, 1);
                   pr(2, 1, 0, 0);
                   pr(2, 2, 0, 0);
                 }},
                {"REACT FULL\nREACT MOMENT SPC", [] { EXPECT_EQ(CTL.REACFULL, 0); }},
                {"REACT FORCE ALL MOMENT RANGE 5 9", [=] {
                   pr(2, 1, 1, BIG);
                   pr(2, 2, 5, 9);
                 }},
                {"GPFORCE FOR ALL", [=] {
                   pr(4, 1, 1, BIG);
                   pr(4, 2, 0, 0);
                 }},
                {"ELFORCES MOMENT SET 2", [=] { pr(4, 2, -2, -2); }},
                {"FREEBODY MOMENT ALL TRANSLA NONE", [=] {
                   // TRANSLA selects nothing for kind 5. The selection is still on moments when
                   // NONE arrives, which cancels the ALL just given.
                   pr(5, 1, 0, 0);
                   pr(5, 2, 0, 0);
                 }},
                {"MODES TRANSLA ALL", [=] {
                   // Kind 3 has no halves to choose from, so TRANSLA is passed over and ALL fills
                   // both.
                   pr(3, 1, 1, BIG);
                   pr(3, 2, 1, BIG);
                 }},
                {"MGROUP NONE", [=] { pr(6, 1, 0, 0); }},
                {"MGROUP SET -3", [=] {
                   // A set number that is already negative gives the same result as a positive
                   // one.
                   pr(6, 1, -3, -3);
                   pr(6, 2, -3, -3);
                 }},
                {"POST RANGE 7 8", [=] {
                   pr(7, 1, 7, 8);
                   pr(7, 2, 7, 8);
                 }},
                {"MODES CRITICAL 0.001", [] {
                   // The level goes to both halves when no half is named.
                   EXPECT_EQ(REQ.CRITLV(1, 3), 0.001);
                   EXPECT_EQ(REQ.CRITLV(2, 3), 0.001);
                 }},
                {"DISPLACE ROTATION CRITICAL -2.5", [] {
                   // The magnitude is stored, and the half that was not named keeps 0.
                   EXPECT_EQ(REQ.CRITLV(1, 1), 0.0);
                   EXPECT_EQ(REQ.CRITLV(2, 1), 2.5);
                 }},
                {"DISPLACE CRITICAL 2.\nDISPLACE TRANSLA CRITICAL OFF", [] {
                   // OFF clears the level of the named half and leaves the 2.0 of the other.
                   EXPECT_EQ(REQ.CRITLV(1, 1), 0.0);
                   EXPECT_EQ(REQ.CRITLV(2, 1), 2.0);
                 }},
            });
}

TEST_F(Exectl, ElementRequests) {
  auto el = [](int t, int32_t first, int32_t last) {
    EXPECT_EQ(REQ.ELPRT(1, t), first) << "type " << t;
    EXPECT_EQ(REQ.ELPRT(2, t), last) << "type " << t;
    // Word 3 is no part of a print range, so it must stay 0 in each of these cases.
    EXPECT_EQ(REQ.ELPRT(3, t), 0) << "type " << t;
  };
  auto all = [=](int32_t first, int32_t last) {
    for (int t = 1; t <= 20; ++t) el(t, first, last);
  };
  // Order of the type words matters. After BEAM, the smaller ROD extends the selection to 1..2, so
  // ROD NONE also cancels BEAM; QUAD4 followed by BEAM covers 2..16 in the same way. After PLATE,
  // TRIA3 keeps the upper end 18, so NONE clears all four plate types.
  each({
                {"STRESS BEAM ALL ROD NONE", [=] { all(0, 0); }},
                {"STRESS BEAM ALL", [=] {
                   el(2, 1, BIG);
                   el(1, 0, 0);
                   el(3, 0, 0);
                 }},
                {"STRESS PLATE ALL TRIA3 NONE", [=] { all(0, 0); }},
                {"STRESS PLATE ALL", [=] {
                   for (int t = 1; t <= 20; ++t) {
                     // Types 15 to 18 are the four plate types; the other sixteen must stay
                     // untouched.
                     const bool plate = t >= 15 && t <= 18;
                     el(t, plate ? 1 : 0, plate ? BIG : 0);
                   }
                 }},
                {"STRESS ALL", [=] { all(1, BIG); }},
                {"FORCE ALL", [=] { all(1, BIG); }},
                {"FORCE SHELL2 SET 4 SUPEL RANGE 10 20", [=] {
                   // SUPEL has a higher number than SHELL2, so the selection moves on to 9..9 and
                   // does not include type 8 in between.
                   el(7, -4, -4);
                   el(8, 0, 0);
                   el(9, 10, 20);
                 }},
                {"FORCE QUAD4 ALL BEAM NONE", [=] { all(0, 0); }},
                {"FORCE ALL\nSTRESS DAMP2 NONE VISC RANGE 4 5", [=] { all(4, 5); }},
                {"STRESS MEMBRANE ALL SOLID SHEAR SHELL1 ELAS2 BAR STRIP SHELL3 SHELL4 NONE", [=] {
                   // The type words rise along the line, so each one moves the selection forward.
                   // By the time NONE comes it covers type 18 alone, and the ALL given to type 3
                   // survives.
                   el(3, 1, BIG);
                   for (int t = 4; t <= 18; ++t) el(t, 0, 0);
                 }},
            });
}

TEST_F(Exectl, FrequencyAndRandomRequests) {
  auto row = [](const zek::Tab<int32_t, 5, 30>& T, int r, std::vector<int32_t> want) {
    // The expected values are listed as first and last of the range, first and last of the COMP
    // range, then the form.
    for (int w = 1; w <= 5; ++w) EXPECT_EQ(T(w, r), want[w - 1]) << "row " << r << " word " << w;
  };
  each({
                {"FRESP DISPLACE RANGE 100 50", [=] {
                   // The last value may not lie below the first, so 50 is raised to 100. Row 2 and
                   // the PSD table show that nothing else changed.
                   row(REQ.FRQREQ, 1, {100, 100, 1, BIG, 1});
                   row(REQ.FRQREQ, 2, {0, 0, 1, BIG, 1});
                   row(REQ.PSDREQ, 1, {0, 0, 1, BIG, 2});
                 }},
                {"FRESP ALL", [=] {
                   for (int r = 1; r <= 30; ++r) row(REQ.FRQREQ, r, {1, BIG, 1, BIG, 1});
                 }},
                {"FRESP SUPEL ALL", [=] {  // no row word: the line's rows stay all
                   for (int r = 1; r <= 30; ++r) row(REQ.FRQREQ, r, {1, BIG, 1, BIG, 1});
                 }},
                {"FRESP QUAD4 SET 3 IMAG", [=] {
                   // QUAD4 is type 16 and so uses row 10 + 16 = 26. The form word acts on the same
                   // row.
                   row(REQ.FRQREQ, 26, {-3, -3, 1, BIG, 2});
                   row(REQ.FRQREQ, 25, {0, 0, 1, BIG, 1});
                 }},
                {"FRESP PLATE COMP 2 1", [=] {
                   // Plate rows are 25 to 28. COMP 2 1 becomes 2, 2 by the same rule as a range,
                   // and row 24 marks the border.
                   for (int r = 25; r <= 28; ++r) row(REQ.FRQREQ, r, {0, 0, 2, 2, 1});
                   row(REQ.FRQREQ, 24, {0, 0, 1, BIG, 1});
                 }},
                {"FRESP VELOCITY ALL DISP NONE", [=] {
                   // DISP (row 1) after VELOCITY (row 2) widens the selection to both rows, so
                   // NONE also takes back the velocity request.
                   row(REQ.FRQREQ, 1, {0, 0, 1, BIG, 1});
                   row(REQ.FRQREQ, 2, {0, 0, 1, BIG, 1});
                 }},
                {"FRESP ACCELE RANGE -5 200000000 ROD PHASE", [=] {
                   // The range is clamped at both ends: -5 gives 0 and 200000000 gives BIG.
                   row(REQ.FRQREQ, 3, {0, BIG, 1, BIG, 1});
                   row(REQ.FRQREQ, 11, {0, 0, 1, BIG, 1});
                 }},
                {"FRESP ROD ALL BEAM MEMB SOLID SHEAR SHELL1 SHELL2 ELAS2 BAR DAMP2 VISC STRIP\n"
                 "FRESP ROD SHELL2 ELAS2 BAR DAMP2 VISC STRIP TRIA3 QUAD4 SHELL3 SHELL4 IMAG",
                 [=] {
                   // In the first line only ROD is followed by an action, so row 11 alone gets the
                   // range. In the second the rows rise up to SHELL4, and IMAG at the end reaches
                   // row 28 alone. The list has a gap at 18 and 19, the rows that types 8 and 9
                   // would take.
                   for (int r : {11, 12, 13, 14, 15, 16, 17, 20, 21, 22, 23, 24, 25, 26, 27, 28})
                     row(REQ.FRQREQ, r, {r == 11 ? 1 : 0, r == 11 ? BIG : 0, 1, BIG, r == 28 ? 2 : 1});
                 }},
                {"PSD DISP ALL SUMMARY\nPSD ROD FULL", [=] {
                   // The two lines select different rows of the PSD table; row 1 of FRQREQ shows
                   // that the sister table is not touched.
                   row(REQ.PSDREQ, 1, {1, BIG, 1, BIG, 2});
                   row(REQ.PSDREQ, 11, {0, 0, 1, BIG, 1});
                   row(REQ.FRQREQ, 1, {0, 0, 1, BIG, 1});
                 }},
                {"PSD FULL", [=] {
                   // A form word without a row word applies to all 30 rows.
                   for (int r = 1; r <= 30; ++r) row(REQ.PSDREQ, r, {0, 0, 1, BIG, 1});
                 }},
            });
}

TEST_F(Exectl, EchoSystemOutputUniversal) {
  const std::vector<int> every = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20};
  // Compares all twenty flags with the list of those expected to be on, so a flag set by mistake
  // fails as well.
  auto flags = [](const int32_t* f, std::vector<int> on) {
    for (int k = 1; k <= 20; ++k) {
      bool want = false;
      for (int o : on) want = want || o == k;
      EXPECT_EQ(f[k], want ? 1 : 0) << "flag " << k;
    }
  };
  auto sys = [](int j, std::vector<int32_t> want) {
    // The four expected values are first and last row, then first and last column.
    for (int i = 1; i <= 4; ++i) EXPECT_EQ(REQ.SYSPRT(i, j), want[i - 1]) << "kind " << j;
  };
  each({
                {"ECHO ON", [=] { flags(REQ.ECHO, every); }},
                {"ECHO GRID", [=] { flags(REQ.ECHO, {}); }},
                {"ECHO GRID ON LOADS ON PROPTABL ON SYSTEM ON", [=] { flags(REQ.ECHO, {1, 4, 7, 14}); }},
                {"ECHO EQNUM ON ELEM ON FIXOTO ON MATTABLE ON QPRESS ON\n"
                 "ECHO ELOAD ON COORD ON INITCOND ON TABLES ON QLOAD ON",
                 [=] { flags(REQ.ECHO, {2, 3, 5, 6, 8, 9, 10, 11, 12, 13}); }},
                {"ECHO ON GRID OFF", [=] {
                   // ON comes before the selector and reaches all flags; OFF comes after it and
                   // clears flag 1 alone.
                   flags(REQ.ECHO, {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20});
                 }},
                {"UNIVERSA ON", [=] { flags(CTL.UFOUT, every); }},
                // VELOCITY is no universal-file selector: OFF still acts on STRESS
                {"UNIVERSA DISP ON STRESS ON VELOCITY OFF", [=] { flags(CTL.UFOUT, {2}); }},
                {"UNIVERSA GEOM ON REACT ON GPFORCE ON VONMIS ON TSAIHILL ON FORCE ON ENERGY ON\n"
                 "UNIVERSA MODES ON LAMTSAI ON LAYTSAI ON LAYSTRES ON STRAIN ON FREEBODY ON\n"
                 "UNIVERSA POST ON",
                 [=] { flags(CTL.UFOUT, {1, 3, 4, 5, 6, 8, 9, 10, 11, 12, 13, 14, 15, 16}); }},
                {"SYSTEM ROW 1 10 COLUMN 2 20", [=] {
                   // With no matrix word the ranges go to all 20 entries.
                   for (int j = 1; j <= 20; ++j) sys(j, {1, 10, 2, 20});
                 }},
                {"SYSTEM A2HH FULL DIAG ROW 5", [=] {
                   // FULL acts on entry 2. DIAG then moves the selection to entry 9, where ROW
                   // with a single number sets the first row and leaves the last at 0.
                   sys(2, {1, BIG, 1, BIG});
                   sys(9, {5, 0, 0, 0});
                   sys(1, {0, 0, 0, 0});
                 }},
                {"SYSTEM K4HH COLUMN -4 300000000", [=] { sys(8, {0, 0, -4, 300000000}); }},
                {"OUTPUT NONE", [] {
                   // NONE has no matrix to act on here, so both entries keep their default 0.
                   EXPECT_EQ(REQ.MATOUT(1, 1), 0);
                   EXPECT_EQ(REQ.MATOUT(1, 2), 0);
                 }},
                {"OUTPUT GSTIFF", [] { EXPECT_EQ(REQ.MATOUT(1, 1), 1); }},
                {"OUTPUT GMASS BINARY", [] {
                   // GMASS sets format 1 at first and BINARY then changes it to 2.
                   EXPECT_EQ(REQ.MATOUT(1, 1), 0);
                   EXPECT_EQ(REQ.MATOUT(1, 2), 2);
                 }},
                {"OUTPUT BINARY GSTIFF ASCI GMASS BINARY GSTIFF NONE", [] {
                   // The leading BINARY is ignored because no matrix is named yet. GSTIFF goes
                   // through 1 and 1 again for ASCI, and its second mention followed by NONE ends
                   // at 0; GMASS keeps 2.
                   EXPECT_EQ(REQ.MATOUT(1, 1), 0);
                   EXPECT_EQ(REQ.MATOUT(1, 2), 2);
                 }},
            });
}

TEST_F(Exectl, PostProcessorRequests) {
  auto post = [](std::vector<std::pair<int, int32_t>> set) {
    for (int k = 1; k <= 20; ++k) {
      // Kinds that are not in the list are expected to be 0, so each case also checks that no
      // other kind was requested.
      int32_t want = 0;
      for (auto [kind, v] : set)
        if (kind == k) want = v;
      EXPECT_EQ(REQ.POSTOUT[k], want) << "kind " << k;
    }
  };
  each({
                {"PATRAN STRESS ON", [=] {
                   // Kind 7 has columns, so ON stores its full count 41 where a plain kind would
                   // store 1.
                   EXPECT_EQ(CTL.POSTFMT, 1);
                   post({{7, 41}});
                 }},
                {"PATRAN STRESS COLUMN 50", [=] { post({{7, 41}}); }},
                {"PATRAN STRESS COLUMN 12", [=] { post({{7, 12}}); }},
                {"FEMAP FORCE COMP 30 POST COLUMN -5", [=] { post({{8, 24}}); }},
                {"FEMAP POST ON COMP 39", [=] { post({{16, 39}}); }},
                {"PATRAN DISPLACE COLUMN 5", [=] { post({}); }},
                {"PATRAN COLUMN 5", [=] { post({}); }},
                {"FEMAP", [=] {
                   // The bare entry sets the format number and requests nothing.
                   EXPECT_EQ(CTL.POSTFMT, 2);
                   post({});
                   EXPECT_EQ(CTL.NEUBIN, 0);
                 }},
                {"NEUTRAL BINARY", [=] {
                   EXPECT_EQ(CTL.POSTFMT, 3);
                   EXPECT_EQ(CTL.NEUBIN, 1);
                   post({});
                 }},
                {"NEUTRAL BINARY\nPATRAN ASCI", [] {
                   // The later entry decides the format, and its ASCI takes back the BINARY of the
                   // line before.
                   EXPECT_EQ(CTL.POSTFMT, 1);
                   EXPECT_EQ(CTL.NEUBIN, 0);
                 }},
                {"NEUTRAL ON", [=] {
                   // Builds the answer for ON without a selector: kinds 7, 8 and 16 get their
                   // column counts, the others 1.
                   std::vector<std::pair<int, int32_t>> want;
                   for (int k = 1; k <= 20; ++k)
                     want.push_back({k, k == 7 ? 41 : k == 8 ? 24 : k == 16 ? 40 : 1});
                   post(want);
                 }},
                {"PATRAN ON\nFEMAP DISPLACE OFF VELOCITY ON ACCELE ON", [=] {
                   // The first line switches all kinds on, and the second switches off kind 2
                   // alone, so kind 3 still shows 1. VELOCITY and ACCELE do select here, unlike in
                   // the UNIVERSA entry.
                   EXPECT_EQ(CTL.POSTFMT, 2);
                   EXPECT_EQ(REQ.POSTOUT[2], 0);
                   EXPECT_EQ(REQ.POSTOUT[3], 1);
                   EXPECT_EQ(REQ.POSTOUT[17], 1);
                   EXPECT_EQ(REQ.POSTOUT[18], 1);
                 }},
                {"FEMAP DISP SET -7 ON GEOM SET 2.9", [] {
                   // Set numbers are stored as positive values in this table, while the print
                   // requests store them negated. Naming a set does not switch the output on, as
                   // kind 1 shows.
                   EXPECT_EQ(REQ.POSTSET[2], 7);
                   EXPECT_EQ(REQ.POSTOUT[2], 1);
                   EXPECT_EQ(REQ.POSTSET[1], 2);
                   EXPECT_EQ(REQ.POSTOUT[1], 0);
                 }},
                {"PATRAN SET 4", [] {
                   for (int k = 1; k <= 20; ++k) EXPECT_EQ(REQ.POSTSET[k], 4);
                 }},
            });
}

TEST_F(Exectl, SubcaseListIsRecordOne) {
  struct C {
    const char* control;
    std::vector<int32_t> ids;
  };
  // Identifiers may be zero or negative and are truncated like other integers. A line gives one
  // identifier, so the 13 in SUBCASE 12 13 is ignored, and a line without a number adds nothing.
  for (const C& c : std::vector<C>{
           {"SUBCASE 3\nSUBCASE 1\nSUBCASE 3", {1, 3}},
           {"SUBCASE 2.7", {2}},
           {"SUBCASE\nSUBCASE ALL", {}},
           {"SUBCASE 0\nSUBCASE -4\nSUBCASE 12 13", {-4, 0, 12}},
           {"SUBCASE 30\nSUBCASE 20\nSUBCASE 10\nSUBCASE 20", {10, 20, 30}},
       }) {
    SCOPED_TRACE(c.control);
    exectl(std::string(c.control) + "\nBEGIN BULK\n");
    EXPECT_EQ(ids(), c.ids);
    // The file must hold the same sorted list that was returned to the caller.
    EXPECT_EQ(rec7, record(c.ids));
  }
  // identifiers beyond the capacity are dropped
  exectl("SUBCASE 9\nSUBCASE 8\nSUBCASE 7\nSUBCASE 8\nBEGIN BULK\n", 2);
  // With room for two, 9 and 8 are taken and 7 no longer fits. The survivors are the first two in
  // deck order, sorted afterwards.
  EXPECT_EQ(ids(), (std::vector<int32_t>{8, 9}));
  EXPECT_EQ(rec7, record({8, 9}));
  exectl("SUBCASE 9\nBEGIN BULK\n", 0);
  EXPECT_EQ(zek::MOD.LCASES, 0);
  // With no room at all the record is still written, just empty.
  EXPECT_EQ(rec7, record({}));
}

TEST_F(Exectl, LongSubcaseListReadsBack) {
  std::string deck;
  // Odd i keep their value (599 down to 1) and even i become 1000 - i (400 up to 998). The odd and
  // even results cannot meet, which gives 600 different identifiers in mixed order.
  for (int i = 600; i >= 1; --i) deck += "SUBCASE " + std::to_string(i % 2 ? i : 1000 - i) + "\n";
  // Repeats an identifier already in the list, so the count must stay 600.
  deck += "SUBCASE 1\nBEGIN BULK\n";
  exectl(deck, 1000);
  ASSERT_EQ(zek::MOD.LCASES, 600);
  ASSERT_TRUE(zek::UOPEN(zek::UNIT_LOADS, zek::scratch_name(zek::UNIT_LOADS), zek::UKind::SEQ, zek::UStat::OLD));
  zek::RecIn in;
  ASSERT_TRUE(zek::SEQRD(zek::UNIT_LOADS, in));
  std::vector<int32_t> got(600);
  in.I(got.data(), 600);
  EXPECT_FALSE(in.short_read);
  // Nothing may be left over, so the record holds exactly the 600 integers asked for.
  EXPECT_EQ(in.left(), 0u);
  EXPECT_TRUE(std::is_sorted(got.begin(), got.end()));
  // Since the list is sorted, equal identifiers would be neighbours.
  EXPECT_EQ(std::adjacent_find(got.begin(), got.end()), got.end());
  // A second read has to fail, because the load-case list is the one record in the file.
  EXPECT_FALSE(zek::SEQRD(zek::UNIT_LOADS, in));
  zek::UCLOSE(zek::UNIT_LOADS);
}

TEST_F(Exectl, SectionEnds) {
  // "BEGIN" as first word ends the section, nothing after it on the line matters
  exectl("SOLUTION 1\n$ BEGIN\nECHO BEGIN\nBEGIN\nSOLUTION 2\n");
  EXPECT_EQ(CTL.SOL, 1);
  EXPECT_EQ(lineno, 4);
  EXPECT_EQ(next, "SOLUTION 2");
  // the end of the deck also ends it, after one more count
  exectl("SOLUTION 1\nSUBCASE 4\n");
  EXPECT_EQ(CTL.SOL, 1);
  // Two lines are read and the attempt that meets the end of the deck is the third count.
  EXPECT_EQ(lineno, 3);
  EXPECT_EQ(next, "<end>");
  // The load-case record is also written when the section ends without BEGIN.
  EXPECT_EQ(rec7, record({4}));
}

// A number beyond 32 bits makes its line unregular: reported, without effect.
TEST_F(Exectl, NumbersBeyondIntegersAreUnregular) {
  exectl(
      "SOLUTION 3\n"
      "SOLUTION 1.E20\n"
      "SUBCASE 1.E10\n"
      "STRESS ROD ALL RANGE 1.E12 5\n"
      "PARAM BEAM 3.E9 1\n"
      "SORT X1+ X2+ X3+ 1.E10\n"
      "SDAMPING 0.5 TABLES -3.E9\n"
      "DISPLACE ALL SET 2147483648.\n"
      "FEMAP GEOM SET -2147483648\n"
      "SOLUTION 99999999999\n"
      "FORMAT 1\n"
      "SUBCASE 2147483647\n"
      "BEGIN BULK\n");
  EXPECT_EQ(CTL.SOL, 3);
  EXPECT_EQ(ids(), (std::vector<int32_t>{2147483647}));
  // ALL was already stored for ROD when the range failed, so 0 shows that the line was undone as a
  // whole.
  EXPECT_EQ(REQ.ELPRT(1, 1), 0);
  EXPECT_EQ(CTL.EGRP(4, 2), 1);
  // The axis words had set SORT to 4 and filled SORTAX before the number in word 5 failed; both
  // are back at their earlier values.
  EXPECT_EQ(CTL.SORT, 5);
  EXPECT_EQ(CTL.SORTAX(1, 1), 0);
  EXPECT_EQ(CTL.SDAMP, 0.0);
  EXPECT_EQ(REQ.PRTREQ(1, 1, 1), 0);
  // The format number is the first thing the FEMAP entry writes, so it too has to be restored. The
  // set number fails because -2147483648 has no positive 32-bit counterpart.
  EXPECT_EQ(CTL.POSTFMT, 0);
  // Comes from a line behind the rejected ones and shows that reading goes on.
  EXPECT_EQ(CTL.FORMAT, 1);
  for (int line = 2; line <= 10; ++line) {
    const std::string msg = "ERROR : Unregular Executive Control Entry at line :" + zek::fI(line, 8);
    EXPECT_TRUE(zektest::has_line(lst(), msg)) << msg;
    EXPECT_TRUE(zektest::has_line(con(), msg)) << msg;
  }
  EXPECT_EQ(zektest::find_line(lst(), "at line :       1"), -1);
  EXPECT_EQ(zektest::find_line(lst(), "at line :      11"), -1);
}

// The solution type is settled when the section ends, with the warning of
// the model summary.
TEST_F(Exectl, SolutionOutsideTheTypesBecomesZero) {
  // The values lie above the range, below it and just past its upper end; -1.5 is truncated to -1
  // before the test.
  for (const char* sol : {"12", "-1.5", "10"}) {
    SCOPED_TRACE(sol);
    exectl(std::string("SOLUTION ") + sol + "\nBEGIN BULK\n");
    EXPECT_EQ(CTL.SOL, 0);
    // The cast truncates in the same way as the reader, so the expected message shows -1 for -1.5.
    const std::string n = zek::fI(static_cast<int>(std::stod(sol)), 8);
    EXPECT_TRUE(zektest::has_line(con(), "WARNING : Solution option  SOLUTION =" + n + " does not exist."));
    EXPECT_TRUE(zektest::has_line(con(), "          Option is set on SOLUTION = 0 (input data check)"));
    // This warning goes to the console alone, unlike the errors for rejected lines, which appear
    // in both places.
    EXPECT_EQ(zektest::find_line(lst(), "WARNING"), -1);
  }
  exectl("SOLUTION 9\nBEGIN BULK\n");
  // 9 is the highest type accepted and must pass without a warning.
  EXPECT_EQ(CTL.SOL, 9);
  EXPECT_EQ(zektest::find_line(con(), "WARNING"), -1);
}

}  // namespace
