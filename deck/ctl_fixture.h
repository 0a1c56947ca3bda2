// Test fixture for the control-section reader: a deck on unit 1, the
// listing, a captured console and ZEK007.BIN on unit 7, without the rest
// of a run.
#pragma once
#include <optional>
#include <string>

#include "common/CARDS.h"
#include "common/CONTROL.h"
#include "common/LISTING.h"
#include "common/OPNFIL.h"
#include "common/UNITS.h"
#include "tests/support/zektest.h"

namespace zektest {

class CtlRun : public RunDir {
 protected:
  void open(const std::string& text) {
    zek::CTL = zek::CtlData{};
    zek::REQ = zek::ReqData{};
    zek::CRD = zek::CrdData{};
    zek::reset_listing();
    if (zek::FEXIST(zek::scratch_name(zek::UNIT_LOADS))) zek::FDELETE(zek::scratch_name(zek::UNIT_LOADS));
    write("DECK.DAT", text);
    ASSERT_TRUE(zek::UOPEN(zek::UNIT_DECK, "DECK.DAT", zek::UKind::TXT, zek::UStat::OLD));
    ASSERT_TRUE(zek::open_listing("DECK.REZ"));
    ASSERT_TRUE(zek::UOPEN(zek::UNIT_LOADS, zek::scratch_name(zek::UNIT_LOADS), zek::UKind::SEQ, zek::UStat::NEW));
    con_.emplace();
  }
  // Closes everything; listing and console then hold what was written.
  void close() {
    console = con_->text();
    con_.reset();
    zek::close_listing();
    zek::UCLOSEALL();
    listing = read("DECK.REZ");
  }
  void TearDown() override {
    if (zek::UISOPEN(zek::UNIT_DECK)) close();
    RunDir::TearDown();
  }

  std::string listing, console;

 private:
  std::optional<Console> con_;
};

}  // namespace zektest
