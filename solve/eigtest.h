// Test base of the mass assembly, eigensolver and matrix output tests: a
// fresh directory with the shared data at their defaults for a modal run,
// and the console captured.
#pragma once
#include "common/CONTROL.h"
#include "common/UNITS.h"
#include "solve/SKYTEST.h"
#include "tests/support/zektest.h"

namespace zektest {

class EigenTest : public RunDir {
 protected:
  void SetUp() override {
    RunDir::SetUp();
    reset_shared();
    zek::CTL.SOL = 2;
  }
  void TearDown() override {
    zek::UCLOSEALL();
    reset_shared();
    RunDir::TearDown();
  }
  Console con;
};

}  // namespace zektest
