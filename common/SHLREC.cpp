/*
 * Packs the shell recovery and buckling items into records and unpacks them again. A builder only
 * fills the caller's Rec, which the caller then writes; a reader fetches the next record of its
 * unit itself, through one shared buffer. The records carry no type mark, so a reader knows its
 * own by the exact byte count, and the nine counts all differ. Builder, reader and count must
 * change together. After a false return the outputs are untouched.
 */
#include "common/SHLREC.h"

#include "common/ELMREC.h"
#include "common/UNITS.h"

namespace zek {

namespace {

// One buffer serves every reader here, so its items must be copied out before the next read, and
// two readers must not run at the same time.
RecIn& inbuf() {
  static RecIn in;
  return in;
}

// The terms follow the record: leading reals, grid labels, element reals, then the tail's three
// integers and three reals. Here 7552 + 12 + 96 + 12 + 24 = 7696 bytes.
constexpr size_t RCV15N = 8 * (864 + 36 + 36 + 8) + 4 * 3 + 8 * (6 + 3 + 3) + 4 * 3 + 8 * 3;
constexpr size_t RCD15N = 8 * (108 + 36 + 3);
constexpr size_t BCK15N = 8 * (216 + 36 + 36 + 1);
constexpr size_t RCV16N = 8 * (960 + 64 + 36 + 8) + 4 * 4 + 8 * (6 + 4 + 8) + 4 * 3 + 8 * 3;
constexpr size_t RCD16N = 8 * (192 + 64 + 3);
constexpr size_t BCK16N = 8 * (576 + 12);
// 2016 is 14 slots of 6 x 24; the whole record comes to 17084 bytes.
constexpr size_t RCV18N = 8 * (2016 + 36 + 36 + 8) + 4 * 4 + 8 * (6 + 9 + 18) + 4 * 3 + 8 * 3;
constexpr size_t RCD18N = 8 * (144 + 36 + 3);
constexpr size_t BCK18N = 8 * (576 + 72 + 12 + 108);

// The tail that every static shell record ends with.
void tail(Rec& rec, int32_t eid, int32_t lid, int32_t mtype, double t, double zoffs, double bratio) {
  rec.i(eid).i(lid).i(mtype).r(t).r(zoffs).r(bratio);
}
template <class R>
void tail(RecIn& in, R& r) {
  // Each call takes the next item, so the order of these assignments is the record's order; the
  // comma operator keeps it from left to right.
  r.EID = in.i(), r.LID = in.i(), r.MTYPE = in.i();
  r.T = in.r(), r.ZOFFS = in.r(), r.BRATIO = in.r();
}

// A dynamic record: a recovery matrix, the section matrix, T, ZOFFS, BRATIO.
void dyn(Rec& rec, const double* m, int nm, const double* dmid, int nd, double t, double zoffs, double bratio) {
  // Clearing first lets a caller use one Rec for many records.
  rec.clear();
  rec.R(m, nm).R(dmid, nd).r(t).r(zoffs).r(bratio);
}
bool dyn(size_t len, double* m, int nm, double* dmid, int nd, double& t, double& zoffs, double& bratio) {
  RecIn& in = inbuf();
  // The length is tested before anything is taken, so the counts below cannot run past the record.
  // A record of another length has been read all the same, and the next call goes on after it.
  if (!SEQRD(UNIT_RECOVER, in) || in.size() != len) return false;
  in.R(m, nm);
  in.R(dmid, nd);
  t = in.r(), zoffs = in.r(), bratio = in.r();
  return true;
}

}  // namespace

void build_tria_recovery(Rec& rec, const Tr3Rcv& r) {
  rec.clear();
  // The reader must take these in the same order. TSIG and DMID both have 36 reals, so swapping
  // them on one side would pass the length check unnoticed.
  rec.R(r.DB, 864).R(r.TSIG, 36).R(r.DMID, 36).R(r.MROT, 8).I(r.G, 3).R(r.ALFE, 6).R(r.XL, 3).R(r.YL, 3);
  tail(rec, r.EID, r.LID, r.MTYPE, r.T, r.ZOFFS, r.BRATIO);
}

bool read_tria_recovery(Tr3Rcv& r) {
  RecIn& in = inbuf();
  if (!SEQRD(UNIT_RECOVER, in) || in.size() != RCV15N) return false;
  in.R(r.DB, 864);
  in.R(r.TSIG, 36);
  in.R(r.DMID, 36);
  in.R(r.MROT, 8);
  in.I(r.G, 3);
  in.R(r.ALFE, 6);
  in.R(r.XL, 3);
  in.R(r.YL, 3);
  tail(in, r);
  return true;
}

void build_tria_dynamic_recovery(Rec& rec, const double* db10, const double* dmid, double t, double zoffs, double bratio) {
  // 108 is one 6 x 18 matrix; with DMID and the three scalars that makes 147 reals, 1176 bytes.
  dyn(rec, db10, 108, dmid, 36, t, zoffs, bratio);
}

bool read_tria_dynamic_recovery(double* db10, double* dmid, double& t, double& zoffs, double& bratio) {
  return dyn(RCD15N, db10, 108, dmid, 36, t, zoffs, bratio);
}

void build_tria_buckling(Rec& rec, const double* gw, const double* gu, const double* gv, double det2) {
  rec.clear();
  rec.R(gw, 216).R(gu, 36).R(gv, 36).r(det2);
}

bool read_tria_buckling(double* gw, double* gu, double* gv, double& det2) {
  RecIn& in = inbuf();
  // Buckling records come from a unit of their own, so reading them does not move the place in the
  // recovery file.
  if (!SEQRD(UNIT_BUCKLE, in) || in.size() != BCK15N) return false;
  in.R(gw, 216);
  in.R(gu, 36);
  in.R(gv, 36);
  det2 = in.r();
  return true;
}

void RCV16B(Rec& rec, const Qd4Rcv& r) {
  rec.clear();
  // The order of DMID and TSIG is the reverse of the other two static records, and the total
  // length would not show a mix-up.
  rec.R(r.BGRD, 960).R(r.DMID, 64).R(r.TSIG, 36).R(r.MROT, 8).I(r.G, 4).R(r.ALFE, 6).R(r.WDET, 4).R(r.XYPT, 8);
  tail(rec, r.EID, r.LID, r.MTYPE, r.T, r.ZOFFS, r.BRATIO);
}

bool RCV16R(Qd4Rcv& r) {
  RecIn& in = inbuf();
  if (!SEQRD(UNIT_RECOVER, in) || in.size() != RCV16N) return false;
  in.R(r.BGRD, 960);
  in.R(r.DMID, 64);
  in.R(r.TSIG, 36);
  in.R(r.MROT, 8);
  in.I(r.G, 4);
  in.R(r.ALFE, 6);
  in.R(r.WDET, 4);
  in.R(r.XYPT, 8);
  tail(in, r);
  return true;
}

void RCD16B(Rec& rec, const double* bgrd5, const double* dmid, double t, double zoffs, double bratio) {
  dyn(rec, bgrd5, 192, dmid, 64, t, zoffs, bratio);
}

bool RCD16R(double* bgrd5, double* dmid, double& t, double& zoffs, double& bratio) {
  // The pointers carry no sizes: the caller must give room for 192 and 64 reals.
  return dyn(RCD16N, bgrd5, 192, dmid, 64, t, zoffs, bratio);
}

void BCK16B(Rec& rec, const double* tflat, const double* xe) {
  rec.clear();
  // No integers and no tail, only 576 + 12 reals: 4704 bytes.
  rec.R(tflat, 576).R(xe, 12);
}

bool BCK16R(double* tflat, double* xe) {
  RecIn& in = inbuf();
  if (!SEQRD(UNIT_BUCKLE, in) || in.size() != BCK16N) return false;
  in.R(tflat, 576);
  in.R(xe, 12);
  return true;
}

void RCV18B(Rec& rec, const Sh4Rcv& r) {
  rec.clear();
  rec.R(r.DB, 2016).R(r.TSIG, 36).R(r.DMID, 36).R(r.MROT, 8).I(r.G, 4).R(r.ALFE, 6).R(r.DJ, 9).R(r.XP, 18);
  tail(rec, r.EID, r.LID, r.MTYPE, r.T, r.ZOFFS, r.BRATIO);
}

bool RCV18R(Sh4Rcv& r) {
  RecIn& in = inbuf();
  if (!SEQRD(UNIT_RECOVER, in) || in.size() != RCV18N) return false;
  in.R(r.DB, 2016);
  in.R(r.TSIG, 36);
  in.R(r.DMID, 36);
  in.R(r.MROT, 8);
  in.I(r.G, 4);
  in.R(r.ALFE, 6);
  in.R(r.DJ, 9);
  in.R(r.XP, 18);
  tail(in, r);
  return true;
}

void RCD18B(Rec& rec, const double* db10, const double* dmid, double t, double zoffs, double bratio) {
  // db10 points at a single 6 x 24 matrix, not at the start of Sh4Rcv's DB; there slot 10 begins
  // at 9 * 144 = 1296.
  dyn(rec, db10, 144, dmid, 36, t, zoffs, bratio);
}

bool RCD18R(double* db10, double* dmid, double& t, double& zoffs, double& bratio) {
  return dyn(RCD18N, db10, 144, dmid, 36, t, zoffs, bratio);
}

void BCK18B(Rec& rec, const double* warpt, const double* tnod, const double* xe, const double* fac) {
  rec.clear();
  rec.R(warpt, 576).R(tnod, 72).R(xe, 12).R(fac, 108);
}

bool BCK18R(double* warpt, double* tnod, double* xe, double* fac) {
  RecIn& in = inbuf();
  if (!SEQRD(UNIT_BUCKLE, in) || in.size() != BCK18N) return false;
  in.R(warpt, 576);
  in.R(tnod, 72);
  in.R(xe, 12);
  in.R(fac, 108);
  return true;
}

}  // namespace zek
