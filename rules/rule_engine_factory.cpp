#include "rules/rule_engine_factory.h"

#include "foundation/status_codes.h"
#include "model/connection_info.h"
#include "rules/rule_manager.h"
#include "rules/validator.h"

namespace {

// The auto-connector until the cabling rules run: it proposes nothing and
// cables nothing.
class CIdleAutoConnector : public IAutoConnector {
 public:
  int ConnectComponents(const std::vector<std::string>&, IComponent*, const std::string&, IComponent*,
                        const std::string&, std::vector<std::unique_ptr<CConnectionInfo>>&, bool) override {
    return 0;
  }
  void ConnectByViewKind(int, IComponent*, std::vector<std::unique_ptr<CConnectionInfo>>&) override {}
  int RunAutoConnect(bool, bool) override { return status::kDone; }
  int RackConnect(const std::vector<std::string>&, bool) override { return status::kDone; }
};

}  // namespace

std::unique_ptr<IRuleManager> CRuleEngineFactory::CreateRuleManager(CConfiguration& configuration) {
  return std::make_unique<CRuleManager>(configuration, dialogs_);
}

std::unique_ptr<IAutoConnector> CRuleEngineFactory::CreateAutoConnector(CConfiguration&) {
  return std::make_unique<CIdleAutoConnector>();
}

std::unique_ptr<IValidator> CRuleEngineFactory::CreateValidator(CConfiguration& configuration) {
  return std::make_unique<CValidator>(configuration, dialogs_);
}
