// Test base of the mass assembly, eigensolver and matrix output tests: a
// fresh directory with the shared data at their defaults for a modal run,
// and the console captured.
#pragma once
#include "common/CONTROL.h"
#include "common/UNITS.h"
#include "solve/SKYTEST.h"
#include "tests/support/zektest.h"

namespace zektest {

class EigenTest : public ClearedRunDir {
 protected:
  void SetUp() override {
    ClearedRunDir::SetUp();
    zek::CTL.SOL = 2;
  }
  Console con;
};

}  // namespace zektest
