#include "common/SHLREC.h"

#include "common/ELMREC.h"
#include "common/UNITS.h"

namespace zek {

namespace {

RecIn& inbuf() {
  static RecIn in;
  return in;
}

constexpr size_t RCV15N = 8 * (864 + 36 + 36 + 8) + 4 * 3 + 8 * (6 + 3 + 3) + 4 * 3 + 8 * 3;
constexpr size_t RCD15N = 8 * (108 + 36 + 3);
constexpr size_t BCK15N = 8 * (216 + 36 + 36 + 1);

}  // namespace

void RCV15B(Rec& rec, const Tr3Rcv& r) {
  rec.clear();
  rec.R(r.DB, 864).R(r.TSIG, 36).R(r.DMID, 36).R(r.MROT, 8).I(r.G, 3).R(r.ALFE, 6).R(r.XL, 3).R(r.YL, 3);
  rec.i(r.EID).i(r.LID).i(r.MTYPE).r(r.T).r(r.ZOFFS).r(r.BRATIO);
}

bool RCV15R(Tr3Rcv& r) {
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
  r.EID = in.i(), r.LID = in.i(), r.MTYPE = in.i();
  r.T = in.r(), r.ZOFFS = in.r(), r.BRATIO = in.r();
  return true;
}

void RCD15B(Rec& rec, const double* db10, const double* dmid, double t, double zoffs, double bratio) {
  rec.clear();
  rec.R(db10, 108).R(dmid, 36).r(t).r(zoffs).r(bratio);
}

bool RCD15R(double* db10, double* dmid, double& t, double& zoffs, double& bratio) {
  RecIn& in = inbuf();
  if (!SEQRD(UNIT_RECOVER, in) || in.size() != RCD15N) return false;
  in.R(db10, 108);
  in.R(dmid, 36);
  t = in.r(), zoffs = in.r(), bratio = in.r();
  return true;
}

void BCK15B(Rec& rec, const double* gw, const double* gu, const double* gv, double det2) {
  rec.clear();
  rec.R(gw, 216).R(gu, 36).R(gv, 36).r(det2);
}

bool BCK15R(double* gw, double* gu, double* gv, double& det2) {
  RecIn& in = inbuf();
  if (!SEQRD(UNIT_BUCKLE, in) || in.size() != BCK15N) return false;
  in.R(gw, 216);
  in.R(gu, 36);
  in.R(gv, 36);
  det2 = in.r();
  return true;
}

}  // namespace zek
