/*
 * Makes each rule engine as a new object owned by the caller, bound to the given configuration and
 * to the one dialogs pointer they all share.
 */
#include "rules/rule_engine_factory.h"

#include "rules/auto_connector.h"
#include "rules/rule_manager.h"
#include "rules/validator.h"

std::unique_ptr<IRuleManager> CRuleEngineFactory::CreateRuleManager(CConfiguration& configuration) {
  return std::make_unique<CRuleManager>(configuration, dialogs_);
}

std::unique_ptr<IAutoConnector> CRuleEngineFactory::CreateAutoConnector(CConfiguration& configuration) {
  return std::make_unique<CAutoConnector>(configuration, dialogs_);
}

std::unique_ptr<IValidator> CRuleEngineFactory::CreateValidator(CConfiguration& configuration) {
  // A null dialogs_ is handed on unchecked, here as above.
  return std::make_unique<CValidator>(configuration, dialogs_);
}
