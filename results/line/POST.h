// Stiffened-panel post-processing of a linear static run: the driver POST,
// the line-element phase POST1D, the carves of its three phases and what
// the phases share (the panel edge index, the listing tables of the edge
// and line-element results).
//
// The phases, in order, reusing the same words of the work array:
//  - POST2D (POST2D.h): the edge forces of every 2-D element with at most
//    four grids into ZEK022.BIN and the edge table IEDGE(2, 4 NTOT); the
//    edge forces or shear flows of the four-grid elements listed;
//  - POST1D: the panel edges on each ROD, BEAM and BAR (POSTROD.h,
//    POSTBEAM.h) added to its end forces of ZEK021.BIN; results listed and
//    filed in ZEK023.BIN;
//  - POSTPAT (POSTPAT.h): ZEK023.BIN into FEMAP output vectors or neutral
//    records.
//
// Arrays point at item 1; ENDF(18, 2, LCASES), QEDGE(2, LCASES) and
// PCOL(40, LCASES) are by columns.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "common/NWORDS.h"
#include "solve/NODRES.h"

namespace zek {

// POST(IELEM, SETID, MEMBER, IEDGE, LCID, WORK, LDSET, NAVAIL): the five
// slices that the driver carved (IEDGE 8 NTOT integers), the rest of the
// work array of NAVAIL words and the leading dimension MAXSET+1 of MEMBER.
void POST(int32_t* IELEM, int32_t* SETID, int32_t* MEMBER, int32_t* IEDGE, int32_t* LCID, double* WORK, int LDSET,
          int64_t NAVAIL);

// The phases' slices, carved from word 1 of WORK with the counts of MOD.
struct Post2dCarve {
  double *UDISP, *CFORCE, *EFORCE, *EDGEV, *XG, *YG, *ZG, *TG;
  explicit Post2dCarve(Carve& cv);
};
// EDGORD(4 NTOT): the panel edge index (index_panel_edges).
struct Post1dCarve {
  double *ENDF, *QEDGE, *QBAL, *QMAX, *PCOL;
  int32_t* EDGORD;
  explicit Post1dCarve(Carve& cv);
};
struct PostpatCarve {
  double *PVALS, *PCASE;
  int32_t* PEIDS;
  explicit PostpatCarve(Carve& cv);
};

// The panel edges of ZEK022.BIN as the line-element routines look them
// up: IEDGE(2, N) and ORDER(N), the record numbers sorted by grid pair
// (the smaller grid first) and by record number within a pair.
struct PanelEdges {
  const int32_t* IEDGE;
  const int32_t* ORDER;
  int64_t N;
  // The records on grids {a, b} in record order: a range of ORDER.
  std::pair<const int32_t*, const int32_t*> on(int32_t a, int32_t b) const;
};
void index_panel_edges(const int32_t* IEDGE, int64_t n, int32_t* ORDER);

// POST1D(IELEM, SETID, MEMBER, IEDGE, LCID, slices, LDSET): ROD, BEAM and
// BAR groups to their routines, every other element counted.
void POST1D(int32_t* IELEM, int32_t* SETID, int32_t* MEMBER, int32_t* IEDGE, int32_t* LCID, const Post1dCarve& w,
            int LDSET);

// What POSTROD, POSTBEAM and POSTBAR receive: the tables, the panel edges
// with their index, the work slices, NEL elements of the group and the
// running element counter NDONE (the element's row once raised).
struct LinePostCall {
  int32_t* IELEM;
  int32_t* SETID;
  int32_t* MEMBER;
  PanelEdges EDGES;
  int32_t* LCID;
  double *ENDF, *QEDGE, *QBAL, *QMAX, *PCOL;
  int LDSET;
  int NEL;
  int32_t& NDONE;
};

// The progress line "+POST   No" K " from" NTOT (IPROG 1).
void post_progress(int64_t k);

// The listing of the post-processing tables: six heading lines (title,
// underline, empty, two column lines, empty), written on a new page by
// start() and again at every page break.
NRTab post_heading(const std::string& title, const std::string& cols1, const std::string& cols2);
// The mode word of the heading: "  CASE" (POSTOPT(1) = 1) or "SEARCH".
std::string post_mode_word();
// The lines of one printed element for POSTOPT(1): per case the N values
// that VALUES(k, v) gives for case k (0-based) in mode 1, or the largest
// and smallest of each over the cases (with their case identifiers in
// mode 3); the page handling of the tables.
void post_element_lines(const NRTab& tab, int32_t eid, const int32_t* lcid, int n,
                        const std::function<void(int64_t, double*)>& values);
// Largest values of one listed line.
inline constexpr int POSTMAXV = 14;

}  // namespace zek
