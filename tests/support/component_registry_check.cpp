// One check at the end of every test of a binary that links this file: the
// process-wide registries of placed components, of placed cables and of option
// parts, and the nodes and rows of the port graph, are empty again. An object left registered was leaked, or registered
// twice.
#include <gtest/gtest.h>

#include <sstream>
#include <vector>

#include "model/component_registry.h"
#include "model/plug_element_registry.h"
#include "model/port_graph.h"
#include "model/simple_data_registry.h"

namespace {

class CRegistryCheck : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo&) override {
    components_ = ComponentRegistry::Ids();
    cables_ = PlugElementRegistry::Ids();
    parts_ = SimpleDataRegistry::Ids();
    nodes_ = CPortGraph::Instance().LiveNodes();
    rows_ = CPortGraph::Instance().RowsInUse();
  }
  // Runs after the fixture is destroyed, so its members have gone too.
  void OnTestEnd(const ::testing::TestInfo&) override {
    Check("placed components", components_, ComponentRegistry::Ids());
    Check("placed cables", cables_, PlugElementRegistry::Ids());
    Check("option parts", parts_, SimpleDataRegistry::Ids());
    Check("port-graph nodes", nodes_, CPortGraph::Instance().LiveNodes());
    Check("port-graph rows", rows_, CPortGraph::Instance().RowsInUse());
  }
  static void Check(const char* what, const std::vector<int>& before, const std::vector<int>& after) {
    // A test that began with entries left by an earlier one is only held to
    // adding none.
    if (after.empty() || after == before) return;
    std::ostringstream ids;
    for (const int id : after) ids << ' ' << id;
    ADD_FAILURE() << what << " still registered at the end of the test, ids:" << ids.str();
  }
  std::vector<int> components_;
  std::vector<int> cables_;
  std::vector<int> parts_;
  std::vector<int> nodes_;
  std::vector<int> rows_;
};

[[maybe_unused]] const bool installed = [] {
  ::testing::UnitTest::GetInstance()->listeners().Append(new CRegistryCheck);
  return true;
}();

}  // namespace
