// Model-setup phase: sets, grids, constraints, properties, elements,
// renumbering, equation numbering and the skyline profile.
#pragma once
#include <cstdint>

#include "common/GRDREC.h"
#include "common/NWORDS.h"

namespace zek {

// Runs the setup modules in their fixed order, each on its own carve of
// the work array from word 1.  Returns after the skyline profile, or ends
// the run (an input error, an exhausted work array, SOFTEXIT 1).
void DRVSET(double* work, int64_t maxwrd);

// The driver's carves of the work array, one per module, from word 1 with
// the counts of MOD.  Each names its slices in carve order; run() carves,
// checks the carve against MAXWRD under the module's memory label and calls
// the module.  The driver and the module tests both go through them, so a
// test runs the module on the driver's own carve.
struct SetproCarve {
  int64_t ls, lf;  // rows of a set's and of a free body's list
  int32_t *setid, *member, *fbid, *fbcs, *fbelem, *fbnode;
  explicit SetproCarve(Carve& cv);
  static void run(double* work, int64_t maxwrd);
};

struct InputgCarve {
  int32_t *gid, *cp;
  double *x1, *x2, *x3;
  int32_t *cd, *semark, *idc;
  double* td;
  int32_t *cid, *cref, *ctype;  // two entries per card: a CORD1 card may define two systems
  double *cpt, *tc;
  int32_t *cstat, *cgrd;
  explicit InputgCarve(Carve& cv);
  static void run(double* work, int64_t maxwrd);
};

struct InputaCarve {
  GrdRec g;
  int32_t* gida;
  double *xa, *ya, *za;
  int32_t* cda;
  double* ta;
  int32_t *owner, *splcs, *splgrd;
  explicit InputaCarve(Carve& cv);
  static void run(double* work, int64_t maxwrd);
};

struct MpcproCarve {
  int64_t nt;  // rows of an equation's term lists
  int32_t *gid, *id6;
  double *x, *y, *z;
  int32_t* cd;
  double* t;
  int32_t *setl, *nterm, *comp;
  double* coef;
  int32_t* grid;
  explicit MpcproCarve(Carve& cv);
  static void run(double* work, int64_t maxwrd);
};

struct PropdataCarve {
  double* matrec;
  int32_t* layid;
  double *laya, *layb, *layd, *plies, *pshel, *qload, *qpres, *dpres, *tabhd, *tabpt;
  int32_t* lcid;
  explicit PropdataCarve(Carve& cv);
  static void run(double* work, int64_t maxwrd);
};

struct AerodataCarve {
  GrdRec g;
  int32_t* lcid;
  double *trim, *wtf;
  explicit AerodataCarve(Carve& cv);
  static void run(double* work, int64_t maxwrd);
};

}  // namespace zek
