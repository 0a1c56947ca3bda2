#include "common/THREADS.h"
#include "executive/FEMAIN.h"

int main(int argc, char** argv) {
  zek::limit_blas_threads();
  return zek::FEMAIN(argc, argv);
}
