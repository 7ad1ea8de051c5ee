// One check at the end of every test of a binary that links this file: the
// process-wide registry of placed components is empty again. A component left
// registered was leaked, or registered twice.
#include <gtest/gtest.h>

#include <sstream>
#include <vector>

#include "model/component_registry.h"

namespace {

class CRegistryCheck : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo&) override { before_ = ComponentRegistry::Ids(); }
  // Runs after the fixture is destroyed, so its members have gone too.
  void OnTestEnd(const ::testing::TestInfo&) override {
    const std::vector<int> after = ComponentRegistry::Ids();
    // A test that began with entries left by an earlier one is only held to
    // adding none.
    if (after.empty() || after == before_) return;
    std::ostringstream ids;
    for (const int id : after) ids << ' ' << id;
    ADD_FAILURE() << "placed components still registered at the end of the test, ids:" << ids.str();
  }
  std::vector<int> before_;
};

[[maybe_unused]] const bool installed = [] {
  ::testing::UnitTest::GetInstance()->listeners().Append(new CRegistryCheck);
  return true;
}();

}  // namespace
