/*
 * Turns each CSUPEL card into one element record per subelement of the superelement file it names.
 * The card comes first, then the file's header, the rotation of its axes and the lines that link
 * superelement nodes to model grids; the subelement blocks follow last, because their DOFs are
 * translated through those links. DOF lists and matrices go to ELMSET and loads to the
 * element-load records, with a copy on a scratch unit that later feeds the recovery file. The card
 * buffer CRD is shared with GETCRD, so values must be taken from it before the next line is read.
 */
#include "elements/line/GEN09.h"

#include <cstring>
#include <utility>
#include <string>
#include <vector>

#include "common/CARDS.h"
#include "common/CONTROL.h"
#include "common/EDGEREC.h"
#include "common/EDIT.h"
#include "common/ELMREC.h"
#include "common/GETCRD.h"
#include "common/GRDREC.h"
#include "common/LCFILE.h"
#include "common/LISTING.h"
#include "common/LOCATE.h"
#include "common/MATMUL.h"
#include "common/MODEL.h"
#include "common/OPNFIL.h"
#include "common/REQUEST.h"
#include "common/STOP.h"
#include "common/SUPREC.h"
#include "common/UNITS.h"
#include "deck/CRDTAB.h"
#include "elements/line/ELMSET.h"

namespace zek {

namespace {

// A superelement file whose counts do not agree with its records (or with
// what a model can hold) is an input error naming the file.
[[noreturn]] void bad_file(const std::string& name) {
  // The function is marked noreturn, so ENDRUN(true) must not come back: the callers go on to use
  // the header or block they just read without another test.
  input_error({cat(" ERROR : Unregular superelement file : ", name)});
  ENDRUN(true);
}

// A link that names no superelement node or no grid of the model: the
// four lines, then the end of the run unless SOL is 0.
void link_error(ElGen& g, int32_t eid, int32_t se, int32_t st, const char* last) {
  // Counting instead of stopping here lets the remaining links of the element be checked and
  // listed too.
  ++g.NERR;
  input_error({cat(" ERROR : SUPEL element No  :", fI(eid, 8), " is defined by link"),
          cat("         Superelement node :", fI(se, 8)), cat("         Structure    node :", fI(st, 8)), last});
}

const char* const OPTS[] = {
    "=1 Forces  acting on superelements           ", "=2 Moments acting on superelements           ",
    "=3 Forces and moments acting on superelements", "=4 Forces  acting on structure               ",
    "=5 Moments acting on structure               ", "=6 Forces and moments acting on structure    "};

void header(const ElGen& g) {
  int line = 0;
  PAGEHD(0, line);
  auto l = [](const std::string& s) { LSTLIN(cat(fX(18), s)); };
  l("S U P E R   E L E M E N T S");
  l(std::string(30, '-'));
  LSTLIN("");
  l(cat("Number of elements                          =", fI(g.NEL, 8)));
  LSTLIN("");
  l(cat("Stress type option                          =", fI(g.GROUP[4], 8)));
  for (const char* o : OPTS) l(o);
  const char* what[4][2] = {{"ZEK.SUP file contains forces                =", "which act on superelements                   "},
                            {"ZEK.SUP file contains moments               =", "which act on superelements                   "},
                            {"ZEK.SUP file contains forces                =", "which act on structure                       "},
                            {"ZEK.SUP file contains moments               =", "which act on structure                       "}};
  // GROUP[5] to GROUP[8] are printed in the order of the rows of what, so the two must stay in
  // step.
  for (int k = 0; k < 4; ++k) {
    LSTLIN("");
    l(cat(what[k][0], fI(g.GROUP[5 + k], 8)));
    l(what[k][1]);
    l("=0 No                                        ");
    l(">0 Yes                                       ");
  }
}

}  // namespace

// Takes the 32 bytes of RFLD[5] to RFLD[8] as text and drops blanks and NULs, so "AB CD" gives
// "ABCD". The result is right only until GETCRD reads another line.
std::string SUPFNM() {
  char text[33] = {};
  std::memcpy(text, &CRD.RFLD[5], 32);
  std::string s;
  for (char ch : std::string(text, 32))
    if (ch != ' ' && ch != '\0') s += ch;
  return s;
}

void GEN09(int32_t*, int32_t* gid, int32_t*, double* t, int32_t* cid, double* tc, int32_t* ielem, int32_t* senode,
           int32_t* selink, int32_t* sgrid, double* fmap, double* frot, int32_t* lcid, int32_t* lcpos) {
  ElGen g;
  begin_group(g, 9, "SUPEL", "GEN09", ielem);
  const int32_t numnp = MOD.NUMNP, lcases = MOD.LCASES;
  const int sol = CTL.SOL;
  const bool list = REQ.ECHO[3] == 1;
  if (list) header(g);
  {
    if (!UISOPEN(UNIT_GRIDS)) UOPENX(UNIT_GRIDS, scratch_name(UNIT_GRIDS), UKind::SEQ, UStat::OLD);
    UREWIND(UNIT_GRIDS);
    GrdRec r{gid, nullptr, nullptr, nullptr, nullptr, t, cid, nullptr, tc, nullptr};
    if (!read_grid_record(UNIT_GRIDS, r, numnp, MOD.NCORDS)) damaged_record(UNIT_GRIDS);
    UCLOSE(UNIT_GRIDS);
  }
  read_group_element_table(g);
  if (g.NEL <= 0) return;
  // The model's case identifiers; the unit is left at its end, so that the
  // element loads below follow those of the types generated before.
  UREWIND(UNIT_LOADS);
  // The order of lcid fixes the place of each case in the load buffers below.
  if (!read_case_ids(UNIT_LOADS, lcid, lcases)) damaged_record(UNIT_LOADS);
  {
    RecIn skip;
    while (SEQRD(UNIT_LOADS, skip)) {
    }
  }
  find_first_row(g);
  const ElSol fl = record_kinds();
  const int code = element_card(9);
  const auto& F = CRD.RFLD;
  static Rec rcv;

  for (int64_t e = 1; e <= g.NEL; ++e) {
    g.E = e;
    // NERR still holds the count of the element before, which picks the control character; the
    // reset must therefore come after this line.
    if (MOD.IPROG == 1) progress_line(g.NERR > 0 ? ' ' : '+', g.NAME, e, g.NEL);
    g.NERR = 0;
    int key = 0, next = 0;
    GETCRD(1, key, next);
    if (key != code) EXSTOP("GEN09");
    // F refers to the shared card buffer, which the link lines overwrite, so all values of the
    // first line and the file name are copied out here.
    const int32_t eid = field_integer(F[1]), csys = field_integer(F[2]);
    const double ge = CTL.VERSION >= 7.0 ? F[3] : 0.0;
    const std::string file = SUPFNM();

    // Header, node labels and case identifiers.
    if (!UOPEN(UNIT_BLOCKS, file, UKind::SEQ, UStat::OLD)) bad_file(file);
    SupHead head;
    if (!SUPRDH(UNIT_BLOCKS, head, numnp, lcases)) bad_file(file);
    const int32_t nsub = head.npair, nnod = head.nsup, nlc = head.ncase;
    // Both arrays start as the file's labels, so a node without a link is tied to the model grid
    // of the same label.
    COPYI(head.labels.data(), senode, nnod);
    COPYI(head.labels.data(), selink, nnod);
    // lcpos holds one-based positions, with 0 for a case the model does not have. Model cases 10
    // and 20 with file cases 20 and 30 give 2 and 0, and the loads of case 30 are left out.
    for (int32_t c = 0; c < nlc; ++c) {
      int pos = 0;
      for (int32_t m = 0; m < lcases && pos == 0; ++m)
        if (lcid[m] == head.cases[c]) pos = m + 1;
      lcpos[c] = pos;
    }

    // The subelements get consecutive record numbers: number sb is stored as rec1 + sb.
    const int64_t rec1 = number_records(g, nsub);
    auto err = [&](std::string_view text) { element_error(g, text); };

    // Rotation of the superelement's basic axes.
    double R[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1}, RT[9];
    if (csys != 0) {
      int id = csys, pos = 0;
      for (int32_t s = 0; s < MOD.NCORDS && pos == 0; ++s)
        if (cid[s] == id) pos = s + 1;
      if (pos == 0)
        err(cat(" ERROR : SUPEL element No :", fI(eid, 8), " containts unknown coordinate system No :", fI(csys, 8)));
      else
        COPYR(tc + 9 * static_cast<int64_t>(pos - 1), R, 9);
    }
    COPYR(R, RT, 9);
    TRANSQ(RT, 3, 3);

    // Links.
    while (next == 0) {
      // The first line's own next decides whether there are links at all. Each link line holds up
      // to four pairs, superelement node then structure grid, in fields 1-2, 3-4, 5-6 and 7-8.
      GETCRD(1, key, next);
      for (int q = 0; q < 4; ++q) {
        const int32_t se = field_integer(F[2 * q + 1]), st = field_integer(F[2 * q + 2]);
        // An incomplete pair is skipped without a message.
        if (se <= 0 || st <= 0) continue;
        int32_t pos = -1;
        for (int32_t i = 0; i < nnod && pos < 0; ++i)
          if (senode[i] == se) pos = i;
        if (pos < 0) {
          link_error(g, eid, se, st, "         Superelement node does not exist.");
          continue;
        }
        // A later link for the same node replaces the earlier one.
        selink[pos] = st;
      }
    }
    for (int32_t i = 0; i < nnod; ++i) {
      // Grid indices are one-based, so 0 is free to mean that the label was not found.
      sgrid[i] = static_cast<int32_t>(grid_index(gid, numnp, selink[i]));
      if (sgrid[i] == 0) link_error(g, eid, senode[i], selink[i], "         Structure node does not exist.");
    }

    // Subelements.
    if (UISOPEN(UNIT_SCRATCH))
      UREWIND(UNIT_SCRATCH);
    else
      UOPENX(UNIT_SCRATCH, scratch_name(UNIT_SCRATCH), UKind::SEQ, UStat::REPLACE);
    SupPair s;
    for (int32_t sb = 0; sb < nsub; ++sb) {
      if (!SUPRDP(UNIT_BLOCKS, s, nlc)) bad_file(file);
      const int n = s.n;
      // Loads to the model's cases.
      ZEROR(fmap, 36 * static_cast<int64_t>(lcases));
      for (int32_t c = 0; c < nlc; ++c)
        if (lcpos[c] > 0) COPYR(s.p.data() + static_cast<int64_t>(c) * n, fmap + 36 * (lcpos[c] - 1), n);
      int32_t list1[12], list2[12], dofmap[24], nodes[2];
      int ng = 0;
      // s.dof holds pairs of node label and component. The label is turned into a grid index by
      // way of senode and sgrid, which still run in parallel here.
      for (int k = 0; k < n; ++k) {
        int32_t pos = -1;
        for (int32_t i = 0; i < nnod && pos < 0; ++i)
          if (senode[i] == s.dof[2 * k]) pos = i;
        if (pos < 0) EXSTOP_TEXT("_EX SUPELEM : PROGRAM ERROR 1");
        if (sgrid[pos] == 0) {
          if (sol != 0) EXSTOP_TEXT("_EX SUPELEM : PROGRAM ERROR 2");
          // Reached with SOL 0 only: grid 1 stands in for the unknown grid so that the records can
          // be built. The change stays in sgrid, so later subelements use it as well.
          sgrid[pos] = 1;
        }
        list1[k] = dofmap[2 * k + 1] = s.dof[2 * k + 1];
        list2[k] = dofmap[2 * k] = sgrid[pos];
        // A node is entered when its component 1 comes by, so a node with six DOFs is counted once
        // and nodes keeps the order of the DOFs.
        if (s.dof[2 * k + 1] == 1) nodes[ng++] = sgrid[pos];
      }
      ElRecs r;
      r.IREC = rec1 + sb;
      r.N = n;
      r.LIST1 = list1, r.LIST2 = list2, r.DOFMAP = dofmap;
      double kt[78], zero[78] = {}, dp[78];
      if (fl.STIF) {
        double kf[144], kq[144], w[12], tb[36];
        unpack_symmetric(s.k, n, kf, 12);
        // Each node's block, RT times the grid's T, is stored twice: once for the three
        // translations and once for the three rotations.
        for (int nd = 0; nd < ng; ++nd) {
          double tn[9];
          MATMUL(RT, t + 9 * static_cast<int64_t>(nodes[nd] - 1), tn, 3, 3, 3, 3, 3, 3);
          COPYR(tn, tb + 18 * nd, 9);
          COPYR(tn, tb + 18 * nd + 9, 9);
        }
        TRMAT2(kf, tb, kq, w, 12, 12, n);
        pack_symmetric(kq, 12, n, kt);
        r.K = kt;
      }
      if (fl.MASS) r.M = zero;
      if (fl.DAMP) {
        // kt is filled only under fl.STIF, so damping can be formed only in a solution type that
        // forms stiffness too.
        for (int k = 0; k < packed_size(n); ++k) dp[k] = ge * kt[k];
        r.D = dp;
      }
      ELMSET(r);
      if (sol != 2) {
        // fmap keeps its step of 36 per case while frot is packed to 6 * ng. With ng = 1 the third
        // case is read from offset 72 and written at offset 12. Forces and moments are turned as
        // separate 3-vectors.
        for (int32_t c = 0; c < lcases; ++c)
          for (int q = 0; q < 2 * ng; ++q)
            MATVEC(R, fmap + 36 * c + 3 * q, frot + 6 * ng * c + 3 * q, 3, 3);
        std::vector<double> gz(static_cast<size_t>(lcases) + 1, 0.0);
        write_element_load(eid, static_cast<int32_t>(g.ROW), ng, lcases, frot, gz.data(), nodes);
        SEQWR(UNIT_SCRATCH, Rec().i(ng).R(frot, 6 * static_cast<int64_t>(ng) * lcases).I(nodes, ng));
      }
    }
    UCLOSE(UNIT_BLOCKS);
    // Superelement nodes in ascending label order, links along.
    for (int32_t i = 0; i < nnod; ++i) {
      int32_t m = i;
      for (int32_t j = i + 1; j < nnod; ++j)
        if (senode[j] < senode[m]) m = j;
      std::swap(senode[i], senode[m]);
      std::swap(selink[i], selink[m]);
    }
    if (g.NERR > 0 && sol != 0) ENDRUN(true);
    if (fl.RCVS) {
      // The node lists precede the loads in the recovery file but are final only after the sort,
      // which is why the loads are copied back from the scratch unit.
      SEQWR(UNIT_RECOVER, Rec().i(eid).i(nsub).i(nnod));
      SEQWR(UNIT_RECOVER, Rec().R(RT, 9).I(senode, nnod).I(selink, nnod));
      UREWIND(UNIT_SCRATCH);
      RecIn sr;
      for (int32_t sb = 0; sb < nsub; ++sb) {
        if (!SEQRD(UNIT_SCRATCH, sr)) damaged_record(UNIT_SCRATCH);
        const int ng = sr.i();
        // The count sizes the next two reads, so it is checked before they fill frot and nodes.
        if (ng < 1 || ng > 2) damaged_record(UNIT_SCRATCH);
        sr.R(frot, 6 * static_cast<int64_t>(ng) * lcases);
        int32_t nodes[2];
        sr.I(nodes, ng);
        SEQWR(UNIT_RECOVER, Rec().i(ng).R(frot, 6 * static_cast<int64_t>(ng) * lcases).I(nodes, ng));
      }
    }
    // Grid pairs of the superelement nodes, in file order.
    for (int32_t i = 0; i < nnod; ++i)
      for (int32_t j = i + 1; j < nnod; ++j) write_edge(sgrid[i], sgrid[j]);
    if (list) {
      int line = 0;
      PAGEHD(0, line);
      auto l = [](const std::string& x) { LSTLIN(cat(fX(26), x)); };
      l(cat("SUPEL ELEMENT No :", fI(eid, 8)));
      l(std::string(26, '-'));
      LSTLIN("");
      l(cat("Superelement name         : ", file));
      l(cat("Number of nodes           :", fI(nnod, 8)));
      l(cat("Number of subelements     :", fI(nsub, 8)));
      l(cat("Number of el. loads       :", fI(nlc, 8)));
      l(cat("Superelement basic system :", fI(csys, 8)));
      LSTLIN("");
      const std::string h1 = cat(fX(26), "Nod", fX(5), "Sup.nod", fX(5), "Str.nod"), h2 = cat(fX(26), std::string(27, '-'));
      LSTLIN(h1);
      LSTLIN(h2);
      const std::string cont[2] = {h1, h2};
      for (int32_t i = 0; i < nnod; ++i)
        element_list_row(cat(fX(21), fI(i + 1, 8), fX(4), fI(senode[i], 8), fX(4), fI(selink[i], 8)), cont);
    }
  }
  write_group_element_table(g);
}

}  // namespace zek
