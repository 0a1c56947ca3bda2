/*
 * Plans how the skyline matrix is cut into blocks that fit the work array, and prepares the files
 * that will hold them. Diagonal positions are read and checked first; then the fixed arrays of
 * each solution step are totalled, and the tightest step sets the block length. Columns are dealt
 * into blocks of that length, links between blocks are worked out, and the plan goes into MOD and
 * back onto the profile unit. The stops for an unworkable plan come before that record is
 * rewritten. SYSPAR prints block figures that MEMMGR leaves in MOD, so it belongs after it.
 */
#include "solve/MEMMGR.h"

#include "solve/BLKSTO.h"

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "common/CONTROL.h"
#include "common/EDIT.h"
#include "common/LISTING.h"
#include "common/MASSCG.h"
#include "common/MODEL.h"
#include "common/NWORDS.h"
#include "common/OPNFIL.h"
#include "common/STOP.h"
#include "common/UNITS.h"

namespace zek {

namespace {

// An eighth of the 64-bit range leaves room to add two capped counts before add cuts the sum back
// to the cap.
constexpr int64_t WMAX = std::numeric_limits<int64_t>::max() / 8;

// Word counts of the work-array rule, summed without overflow.
int64_t add(int64_t a, int64_t b) { return std::min(a + b, WMAX); }
// Two integers share one word, so 20 of them take 10 words, while a single one still takes a whole
// word.
int64_t I(int64_t n) { return std::min(NWORDS('I', n), WMAX); }
int64_t R(int64_t n) { return std::min(NWORDS('R', n), WMAX); }

struct Item {
  const char* label;
  int64_t words;
};

// One step that competes for the work array. nbuf is the number of block buffers it holds at once;
// a step with sized false is left out of the sizing and puts no limit of its own on the block
// length.
struct Case {
  const char* head;
  bool sized;
  int nbuf;
  std::vector<Item> items;
  int64_t fixed = 0, free = 0, block = 0;
};

bool echo() { return REQ.ECHO[14] != 0; }

void wline(const char* label, int64_t v) { LSTLIN(cat(fX(14), label, fI(v, 10), fX(2), "(words)")); }

// Listing first, then the console.
void both(const std::vector<std::string>& lines) {
  for (const auto& l : lines) LSTLIN(l);
  for (const auto& l : lines) CONLIN(l);
}

// The run is marked as failed before anything is printed or ended. Control does not come back, so
// callers need no exit path behind it.
[[noreturn]] void stop(const std::vector<std::string>& lines) {
  mark_run_failed();
  both(lines);
  ENDRUN(true);
}

bool in(int sol, std::initializer_list<int> l) { return std::find(l.begin(), l.end(), sol) != l.end(); }

// The block-table heading.
void block_head() {
  listing_title(14, "S T I F F N E S S    B L O C K S    D A T A");
  LSTLIN(cat(fX(14), "<----BLOCK---->", fX(4), "<---------EQUATIONS-------->", fX(4), "<-PRINT->"));
  LSTLIN(cat(fX(14), "  Numb", fX(2), "Link", fX(5), "First", fX(4), "Last", fX(4), "Imax", fX(2), "Lenght", fX(6),
             "Lblock"));
}

}  // namespace

// WORK needs room for NEQ 32-bit integers on entry, because MAXA is read straight into it, and
// MAXA is still there on return. The other arrays are only counted here, not laid out.
void MEMMGR(double* WORK, int64_t MAXWRD, int64_t& NPROF) {
  const int32_t neq = MOD.NEQ;
  const int sol = CTL.SOL;
  if (neq < 1) EXSTOP("MEMMGR");
  int32_t* maxa = reinterpret_cast<int32_t*>(WORK);
  if (!UOPEN(UNIT_PROFILE, scratch_name(UNIT_PROFILE), UKind::SEQ, UStat::OLD)) EXSTOP("MEMMGR");
  {
    RecIn rec;
    if (!SEQRD(UNIT_PROFILE, rec) || rec.size() < 4 * static_cast<size_t>(neq)) EXSTOP("MEMMGR");
    rec.I(maxa, neq);
  }
  // MAXA gives the position of each column's last word, its diagonal, counted from 1. Column j
  // thus has maxa[j-1] - maxa[j-2] words, which must lie between 1 and j: positions 1, 3, 6 mean
  // heights 1, 2, 3. The block cut and the row arithmetic further down rely on this.
  if (maxa[0] != 1) EXSTOP("MEMMGR");
  for (int32_t j = 2; j <= neq; ++j) {
    const int64_t d = static_cast<int64_t>(maxa[j - 1]) - maxa[j - 2];
    if (d < 1 || d > j) EXSTOP("MEMMGR");
  }
  const int64_t nsky = maxa[neq - 1];
  NPROF = nsky;
  if (echo()) {
    int l;
    PAGEHD(0, l);
    listing_title(14, "M E M O R Y    M A N A G E M E N T");
    LSTLIN("");
    wline("AVAILABLE MEMORY SPACE        =", MAXWRD);
    LSTLIN("");
    LSTLIN("");
  }

  // The module cases and their fixed words.
  const int64_t N = neq, NTOT = MOD.NTOT, NSET = MOD.NSET, MAXSET = MOD.MAXSET, NMPC = MOD.NMPC,
                NMPCL = MOD.NMPCL, NUMNP = MOD.NUMNP, LC = MOD.LCASES;
  const bool modal = in(sol, {0, 2, 3, 5, 6, 8, 9});
  // The + 1 terms keep each table at one entry or more, so a model with NMPC zero still counts 1 +
  // 1 + 1 = 3 words.
  const int64_t mpcw = add(add(I(NMPC + 1), I(mulw(NMPCL + 1, NMPC) + 1)), R(mulw(NMPCL + 1, NMPC) + 1));
  std::vector<Case> cases;
  cases.push_back({"ADDSTF SPACE", true, 1,
                   {{"Diagonal elements positions   =", I(N)},
                    {"Diagonal elements             =", R(N)},
                    {"Working space                 =",
                     add(add(I(mulw(10, NTOT)), I(NSET + 1)), I(mulw(MAXSET + 1, NSET + 1)))}}});
  cases.push_back({"ADDCON SPACE", true, 1,
                   {{"Diagonal elements positions   =", I(N)},
                    {"Enforced deflection flags     =", I(N)},
                    {"Working space                 =", add(add(mpcw, I(N)), R(mulw(2, N)))}}});
  cases.push_back({"FIXOTO SPACE", CTL.FIXOTO > 0, 2,
                   {{"Diagonal elements positions   =", I(N)},
                    {"Grids sorting positions       =", I(NUMNP)},
                    {"Grids numbers                 =", I(NUMNP)},
                    {"Equations numbers             =", I(mulw(6, NUMNP))}}});
  // This step is sized in every solution and holds two blocks, so only half of its free space
  // counts towards the block length.
  cases.push_back({"DECOMP SPACE", true, 2,
                   {{"Diagonal elements positions   =", I(N)},
                    {"Sparse hole pointers          =", I(mulw(2, N))},
                    {"Diagonal elements             =", R(N)}}});
  cases.push_back({"SOLVER SPACE", in(sol, {0, 1, 3, 4, 7}), 1,
                   {{"Diagonal elements positions   =", I(N)},
                    {"Diagonal elements             =", R(N)},
                    {"Right size vectors            =", R(mulw(N, LC))},
                    {"Strain energy data            =", I(LC)}}});
  Case eig{"EIGENVALUE ANALYSE SPACE", CTL.CHECK != 0 || modal, 2, {}};
  if (eig.sized) {
    // The mode count is limited in CTL itself, so whoever reads LAMBDA later sees the new value.
    // With 20 equations, 500 becomes 20 and 0 becomes 1.
    CTL.LAMBDA = std::clamp<int32_t>(CTL.LAMBDA, 1, neq);
    const int64_t L = CTL.LAMBDA;
    // With 7 modes and 20 equations NV is 14 and NW is max(126, 20) = 126.
    const int64_t NV = std::min<int64_t>(2 * L, N), NW = std::max<int64_t>(mulw(9, NV), N);
    int64_t w = add(add(add(add(R(mulw(NV, L)), R(mulw(3, N))), R(NW)), R(NV)), R(NV));
    int64_t cw = mpcw;
    // The alternatives for the working space are compared and not added, so the item is as large
    // as the greediest of them.
    if (modal) {
      w = std::max(w, add(add(add(I(NUMNP), I(mulw(6, NUMNP))), I(NUMNP)), R(mulw(9, NUMNP))));
      w = std::max(w, add(add(I(mulw(10, NTOT)), I(NSET + 1)), I(mulw(MAXSET + 1, NSET) + 1)));
      cw = add(add(cw, I(N)), R(mulw(2, N)));
    }
    w = std::max(w, cw);
    eig.items = {{"Diagonal elements positions   =", I(N)},
                 {"Stiffness diagonal elements   =", R(N)},
                 {"Mass/geom diagonal elements   =", R(N)},
                 {"Eigenvalues, mod.mases, errors=", R(mulw(3, L))},
                 {"Grids numbers                 =", I(L)},
                 {"Working vector                =", R(N)},
                 {"Working space                 =", w}};
  }
  cases.push_back(eig);

  int64_t lblock = WMAX, tfree = WMAX;
  for (Case& c : cases) {
    if (!c.sized) {
      // Taking the whole array as the limit leaves the two minima below to the sized cases.
      c.free = c.block = MAXWRD;
    } else {
      for (const Item& it : c.items) c.fixed = add(c.fixed, it.words);
      c.free = MAXWRD - c.fixed;
      const int64_t h = c.nbuf == 2 ? c.free / 2 : c.free;
      // Block lengths have the form 64 n - 1. With 300 free words and two buffers, h is 150 and
      // cap is 127. With fewer than 64 words per buffer, or a negative remainder, cap is -1 or
      // less, and the comparison with neq below ends the run.
      const int64_t cap = 64 * (h / 64) - 1;
      // The matrix asks for no more than the first length of that form which holds it whole: 63
      // words ask for 63, 64 words for 127.
      c.block = std::min(64 * (nsky / 64) + 63, cap);
      if (echo()) {
        const std::string head = c.head;
        LSTLIN(cat(fX(14), head));
        LSTLIN(cat(fX(14), std::string(head.size(), '-')));
        for (const Item& it : c.items) wline(it.label, it.words);
        LSTLIN(cat(fX(14), std::string(50, '-')));
        wline("TOTAL                         =", c.fixed);
        wline("BLOCK LENGHT                  =", c.block);
        LSTLIN("");
        LSTLIN("");
        LSTLIN("");
      }
    }
    lblock = std::min(lblock, c.block);
    tfree = std::min(tfree, c.free);
  }
  // A column has at most neq words, so a block length of neq or more guarantees that every block
  // takes at least one column. The cutting loop needs this to advance.
  if (lblock < neq)
    stop({"", "", " EX_MEMMGR: AVAILABLE ONE STIFFNESS BLOCK SPACE IS",
          "            LOWER THAN NUMBER OF SYSTEM EQUATIONS."});
  // The load reduction and the superelement output hold one block beside
  // their own arrays too: a plan they cannot work with stops here, before
  // assembly and factorisation have run.
  if (in(sol, {1, 3, 4})) {
    // The block length is not lowered to make these arrays fit; a sum above MAXWRD ends the run.
    const int64_t need = add(add(add(add(add(add(add(I(N), I(LC)), R(mulw(N, LC))), R(N)), R(N)), lblock), mpcw), 1);
    if (need > MAXWRD) MEMERR(need, MAXWRD, "REDUCE  ");
  }
  if (sol == 4) {
    const int64_t need = add(add(add(add(add(add(add(add(add(I(NUMNP), I(NUMNP)), R(mulw(9, NUMNP))), I(N)), I(NUMNP)),
                                             I(LC)),
                                         R(mulw(N, LC))),
                                     R(mulw(12, LC))),
                                 lblock),
                             1);
    if (need > MAXWRD) MEMERR(need, MAXWRD, "SUPGEN  ");
  }

  // Cut the columns into blocks of whole columns.
  const int32_t ieq = MOD.IEQINT;
  int32_t nblk = 1, first = 1, icnt = 0, j = 0;
  // BLKPOS counts the skyline words ahead of a block. A column's end inside its block is its MAXA
  // value minus this offset.
  MOD.BLKPOS[0] = 0;
  for (;;) {
    while (j + 1 <= neq && static_cast<int64_t>(maxa[j]) - MOD.BLKPOS[nblk - 1] <= lblock) ++j;
    // The first block that would run into the interface equations without reaching the last
    // equation is cut back to end at ieq - 1, so that the interface opens a block of its own. icnt
    // limits this to one cut. If the interface already starts the block, or IEQINT lies above neq,
    // the columns stay as filled.
    if (j >= ieq && j < neq) {
      ++icnt;
      if (icnt == 1 && ieq > first) j = ieq - 1;
    }
    MOD.BLKLST[nblk - 1] = j;
    if (j == neq) break;
    // The check comes before nblk grows, since the next entry would lie beyond the MAXBLK places
    // counted for the tables.
    if (nblk == MAXBLK) stop({"", "", " EX_MEMMGR: NUMBER OF BLOCKS LARGER THAN 1000."});
    ++nblk;
    first = j + 1;
    MOD.BLKPOS[nblk - 1] = maxa[j - 1];
  }
  MOD.LBLOCK = lblock;
  MOD.NBLK = nblk;

  if (echo()) {
    wline("TOTAL FREE SPACE              =", tfree);
    wline("TOTAL REQUIRED SPACE          =", NPROF);
    wline("ONE BLOCK LENGHT              =", lblock);
    LSTLIN(cat(fX(14), "TOTAL BLOCKS NUMBER           =", fI(nblk, 10)));
    int l;
    PAGEHD(0, l);
    block_head();
  }
  bool cross = false;
  for (int32_t k = 1; k <= nblk; ++k) {
    const int32_t f = k > 1 ? MOD.BLKLST[k - 2] + 1 : 1, last = MOD.BLKLST[k - 1];
    int32_t imax = last, lnk = f;
    // top is the row where column jj starts: column 20 with 10 words starts at row 11. imax keeps
    // the highest such row of the block, and lnk ends as the last column that reaches above the
    // block's own first column.
    for (int32_t jj = f; jj <= last; ++jj) {
      const int32_t top = jj == 1 ? 1 : jj - maxa[jj - 1] + maxa[jj - 2] + 1;
      imax = std::min(imax, top);
      if (top < f) lnk = jj;
    }
    // From the second block on, BLKLNK is at least the middle column, even when the last column
    // reaching back lies before it.
    if (k >= 2) lnk = std::max(lnk, (f + last) / 2);
    MOD.BLKLNK[k - 1] = lnk;
    // link becomes the earliest block that this one reaches into. The search ends at block k at
    // the latest, because imax is not beyond its last column. Reaching further back than the
    // direct predecessor makes the plan cross linked.
    int32_t link = 1;
    while (MOD.BLKLST[link - 1] < imax) ++link;
    if (link < k - 1) cross = true;
    if (echo()) {
      int l;
      PAGEHD(1, l);
      if (l == 0) block_head();
      LSTLIN(cat(fX(14), fI(k, 6), fI(link, 6), fX(2), fI(f, 8), fI(last, 8), fI(imax, 8), fI(last - f + 1, 8), fX(2),
                 fI(static_cast<int64_t>(maxa[last - 1]) - MOD.BLKPOS[k - 1], 10)));
    }
  }
  if (cross) {
    both({"", " WARNING: CROSS LINKED STIFFNESS MATRIX BLOCKS,", "          A LARGE SOLVING TIME IS LIKELY TO OCCUR.",
          "          INCREASE ALLOCATED MEMORY OR RE-SORT SYSTEM.", ""});
    if (sol == 4) {
      both({" WARNING: SOLUTION = 4 (superelement generation) should be performed",
            cat(fX(10), "with x-y-z nodal sorting, see SORT Executive Entry."),
            cat(fX(10), "Nodes have to be sorted toward the interface that"),
            cat(fX(10), "superelement is reduced on, ie: SORT = X1+ X3- X2+"), ""});
      // The interface must lie wholly in the last block. This is tested inside the cross-link
      // branch, so several interface blocks without cross links go through.
      if (nblk > 1 && ieq <= MOD.BLKLST[nblk - 2])
        stop({" ERROR:   SOLUTION = 4 (superelement generation), but",
              "          superelement span more than one stiffness block.",
              cat("          Superelement interface equations: ", fI(ieq, 8), " thru ", fI(neq, 8)),
              "          Increase allocated memory or re-sort system.", ""});
    }
  }

  // The plan record and the empty block store.
  UREWIND(UNIT_PROFILE);
  // The record holds neq + 3 nblk integers, with MAXA first, so a reader that wants only MAXA can
  // still take the leading neq entries.
  Rec rec;
  rec.I(maxa, neq).I(MOD.BLKPOS, nblk).I(MOD.BLKLNK, nblk).I(MOD.BLKLST, nblk);
  SEQWR(UNIT_PROFILE, rec);
  UCLOSE(UNIT_PROFILE);
  clear_block_store();
  // One block gives files 1 to 4, two blocks give 1 to 6. Each file is opened as new and closed
  // again, so a leftover must be deleted first.
  for (int32_t n = 1; n <= 2 * nblk + 2; ++n) {
    const std::string name = block_file_name(n);
    if (FEXIST(name)) FDELETE(name);
    UOPENX(UNIT_BLOCKS, name, UKind::SEQ, UStat::NEW);
    UCLOSE(UNIT_BLOCKS);
  }
}

void SYSPAR(int64_t NPROF) {
  int l;
  PAGEHD(0, l);
  double dm = 0.0, x = 0.0;
  int32_t node = 0;
  // This runs ahead of the echo test, so the mass page does not depend on the echo request. The
  // returned values are dropped.
  MASSCG(dm, &x, &x, &x, &node, 0, 1);
  if (!echo()) return;
  PAGEHD(0, l);
  listing_title(14, "S Y S T E M    P A R A M E T E R S");
  const struct {
    const char* label;
    int64_t v;
  } rows[] = {
      {"Number of equations        =", MOD.NEQ},
      {"MAX band width             =", MOD.MAXBW},
      {"RMS band width             =", MOD.RMSBW},
      {"Banded matrix   (words)    =", mulw(MOD.NEQ, MOD.MAXBW)},
      {"Skyline matrix  (words)    =", NPROF},
      {"One block size  (words)    =", MOD.LBLOCK},
      {"Number of blocks           =", MOD.NBLK},
      {"Number of FIXOTO supports  =", MOD.NFIXOT},
  };
  bool firstrow = true;
  for (const auto& r : rows) {
    if (!firstrow) LSTLIN("");
    firstrow = false;
    LSTLIN(cat(fX(14), r.label, fI(r.v, 12)));
  }
}

}  // namespace zek
