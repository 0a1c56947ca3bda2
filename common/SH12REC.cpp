/*
 * Packs shell element recovery and buckling data into records and unpacks them again, with a build
 * and a read function for each layout. Builders only fill the caller's Rec; readers fetch the next
 * record of their unit themselves, so they must be called in the order the records were written. A
 * record is accepted only when its exact length fits the layout, and otherwise the caller's struct
 * stays untouched. The shape comes from a leading count where the record has one, else from the
 * length alone.
 */
#include "common/SH12REC.h"

#include "common/UNITS.h"

namespace zek {

namespace {

// One buffer serves every reader, so its contents last only until the next read; next_nsub leaves
// the read position just after the count, where its caller goes on.
RecIn& inbuf() {
  static RecIn in;
  return in;
}

int shell1_dofs(int nsub) { return nsub == 4 ? 24 : 18; }

// One triangle takes 4 + 8 * (108 + 108 + 8) + 24 + 32 = 1852 bytes, four sub-triangles 8380.
size_t shell1_static_bytes(int nsub) {
  return 4 + 8 * size_t(nsub) * (6 * shell1_dofs(nsub) + 36 * 3 + 8) + 4 * 6 + 8 * 4;
}
size_t shell1_dynamic_bytes(int nsub) {
  return 4 + 8 * size_t(nsub) * (6 * shell1_dofs(nsub) + 36 + 4) + 4 + 8 * 2;
}
constexpr size_t SH2RCV_BYTES = 8 * (36 * 3 + 8) + 4 * (4 + 7) + 8 * 4;
// These two lengths, 6912 and 1504 bytes, must stay different: read_shell2_points has nothing else
// to tell the shapes by.
constexpr size_t SH2PTS_TRIA = 8 * 864;
constexpr size_t SH2PTS_QUAD = 8 * 188;
constexpr size_t sh2dyn_bytes(int n) { return 8 * (6 * n + 36) + 4 + 8 * 2; }
constexpr size_t sh2buck1_bytes(int nn) { return 4 + 8 * 18 * nn; }
constexpr size_t SH2BUCK2_TRIA = 8 * (1 + 216 + 36 + 36);
constexpr size_t SH2BUCK2_QUAD = 8 * (4 + 4 + 108);

// Reads the next record of a unit and takes its leading NSUB when that is
// 1 or 4; -1 otherwise.
int next_nsub(int unit) {
  RecIn& in = inbuf();
  if (!SEQRD(unit, in) || in.size() < 4) return -1;
  const int nsub = in.i();
  // Other counts stop here, before shell1_dofs would take them for a triangle and array lengths be
  // built from them.
  return nsub == 1 || nsub == 4 ? nsub : -1;
}

}  // namespace

void build_shell1_recovery(Rec& rec, const Sh1Rcv& r) {
  const int ns = r.NSUB, n = shell1_dofs(ns);
  rec.clear();
  // Blocks are packed 6 * n values apart, so a triangle uses only the first 108 values of EPSM.
  rec.i(ns).R(r.EPSM, 6 * n * ns).R(r.TSIG, 36 * ns).R(r.TEPS, 36 * ns).R(r.DMID, 36 * ns).R(r.MROT, 8 * ns);
  rec.i(r.MID).i(r.LID).i(r.ETYPE).i(r.GSIDE).i(r.EID).i(r.MTYPE);
  rec.r(r.T).r(r.ZOFFS).r(r.VOL).r(r.RESERVED);
}

bool read_shell1_recovery(Sh1Rcv& r) {
  const int ns = next_nsub(UNIT_RECOVER);
  RecIn& in = inbuf();
  if (ns < 0 || in.size() != shell1_static_bytes(ns)) return false;
  const int n = shell1_dofs(ns);
  r.NSUB = ns;
  in.R(r.EPSM, 6 * n * ns);
  in.R(r.TSIG, 36 * ns);
  in.R(r.TEPS, 36 * ns);
  in.R(r.DMID, 36 * ns);
  in.R(r.MROT, 8 * ns);
  r.MID = in.i(), r.LID = in.i(), r.ETYPE = in.i(), r.GSIDE = in.i(), r.EID = in.i(), r.MTYPE = in.i();
  r.T = in.r(), r.ZOFFS = in.r(), r.VOL = in.r(), r.RESERVED = in.r();
  return true;
}

void build_shell1_dynamic_recovery(Rec& rec, const Sh1Dyn& r) {
  const int ns = r.NSUB, n = shell1_dofs(ns);
  rec.clear();
  rec.i(ns).R(r.EPSM, 6 * n * ns).R(r.DMID, 36 * ns).R(r.MROT, 4 * ns).i(r.GSIDE).r(r.T).r(r.ZOFFS);
}

bool read_shell1_dynamic_recovery(Sh1Dyn& r) {
  const int ns = next_nsub(UNIT_RECOVER);
  RecIn& in = inbuf();
  if (ns < 0 || in.size() != shell1_dynamic_bytes(ns)) return false;
  const int n = shell1_dofs(ns);
  r.NSUB = ns;
  in.R(r.EPSM, 6 * n * ns);
  in.R(r.DMID, 36 * ns);
  in.R(r.MROT, 4 * ns);
  r.GSIDE = in.i();
  r.T = in.r(), r.ZOFFS = in.r();
  return true;
}

void build_shell2_recovery(Rec& rec, const Sh2Rcv& r) {
  rec.clear();
  // A change of order here must be made in read_shell2_recovery too: swapping fields of equal size
  // keeps the length and passes its check.
  rec.R(r.TSIG, 36).R(r.TEPS, 36).R(r.DMID, 36).R(r.MROT, 8).I(r.G, 4);
  rec.i(r.NN).i(r.EID).i(r.MID).i(r.LID).i(r.ETYPE).i(r.GSIDE).i(r.MTYPE);
  rec.r(r.T).r(r.ZOFFS).r(r.VOL).r(r.RESERVED);
}

bool read_shell2_recovery(Sh2Rcv& r) {
  RecIn& in = inbuf();
  if (!SEQRD(UNIT_RECOVER, in) || in.size() != SH2RCV_BYTES) return false;
  in.R(r.TSIG, 36);
  in.R(r.TEPS, 36);
  in.R(r.DMID, 36);
  in.R(r.MROT, 8);
  in.I(r.G, 4);
  r.NN = in.i(), r.EID = in.i(), r.MID = in.i(), r.LID = in.i();
  r.ETYPE = in.i(), r.GSIDE = in.i(), r.MTYPE = in.i();
  r.T = in.r(), r.ZOFFS = in.r(), r.VOL = in.r(), r.RESERVED = in.r();
  return true;
}

void build_shell2_points(Rec& rec, const Sh2Pts& r) {
  rec.clear();
  if (r.NN == 3)
    rec.R(r.BPT, 864);
  else
    rec.R(r.XL, 4).R(r.YL, 4).R(r.AINC, 108).R(r.TNOD, 72);
}

bool read_shell2_points(Sh2Pts& r) {
  RecIn& in = inbuf();
  if (!SEQRD(UNIT_RECOVER, in)) return false;
  // Only the arrays of the shape found are filled; those of the other shape keep what r held
  // before.
  if (in.size() == SH2PTS_TRIA) {
    r.NN = 3;
    in.R(r.BPT, 864);
  } else if (in.size() == SH2PTS_QUAD) {
    r.NN = 4;
    in.R(r.XL, 4);
    in.R(r.YL, 4);
    in.R(r.AINC, 108);
    in.R(r.TNOD, 72);
  } else {
    return false;
  }
  return true;
}

void build_shell2_dynamic_recovery(Rec& rec, const Sh2Dyn& r) {
  rec.clear();
  // N must be 18 or 24, giving 1172 or 1460 bytes; a record built with another value is refused on
  // reading.
  rec.R(r.BPT10, 6 * r.N).R(r.DMID, 36).i(r.GSIDE).r(r.T).r(r.ZOFFS);
}

bool read_shell2_dynamic_recovery(Sh2Dyn& r) {
  RecIn& in = inbuf();
  if (!SEQRD(UNIT_RECOVER, in)) return false;
  if (in.size() == sh2dyn_bytes(18))
    r.N = 18;
  else if (in.size() == sh2dyn_bytes(24))
    r.N = 24;
  else
    return false;
  in.R(r.BPT10, 6 * r.N);
  in.R(r.DMID, 36);
  r.GSIDE = in.i();
  r.T = in.r(), r.ZOFFS = in.r();
  return true;
}

void build_shell2_buckling_axes(Rec& rec, const Sh2Buck1& r) {
  rec.clear();
  rec.i(r.NN).R(r.TNOD, 18 * r.NN);
}

bool read_shell2_buckling_axes(Sh2Buck1& r) {
  // A failed read gives -1, which the shape test below turns away like any other wrong count.
  const int nn = [] {
    RecIn& in = inbuf();
    if (!SEQRD(UNIT_BUCKLE, in) || in.size() < 4) return -1;
    return in.i();
  }();
  RecIn& in = inbuf();
  if ((nn != 3 && nn != 4) || in.size() != sh2buck1_bytes(nn)) return false;
  r.NN = nn;
  in.R(r.TNOD, 18 * nn);
  return true;
}

void build_shell2_buckling_field(Rec& rec, const Sh2Buck2& r) {
  rec.clear();
  if (r.NN == 3)
    rec.r(r.DET).R(r.BWT, 216).R(r.GXT, 36).R(r.GYT, 36);
  else
    rec.R(r.XL, 4).R(r.YL, 4).R(r.AINC, 108);
}

bool read_shell2_buckling_field(Sh2Buck2& r) {
  RecIn& in = inbuf();
  if (!SEQRD(UNIT_BUCKLE, in)) return false;
  // 2312 bytes mean a triangle, 928 a quadrilateral.
  if (in.size() == SH2BUCK2_TRIA) {
    r.NN = 3;
    r.DET = in.r();
    in.R(r.BWT, 216);
    in.R(r.GXT, 36);
    in.R(r.GYT, 36);
  } else if (in.size() == SH2BUCK2_QUAD) {
    r.NN = 4;
    in.R(r.XL, 4);
    in.R(r.YL, 4);
    in.R(r.AINC, 108);
  } else {
    return false;
  }
  return true;
}

}  // namespace zek
