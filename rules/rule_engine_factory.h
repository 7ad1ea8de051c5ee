// The rule engines a configuration makes: the rule manager, the
// auto-connector and the validator, each reading its programs when made, in
// that order. The shell hands one factory to its document; tests make one
// with doubles of the windows.
#pragma once

#include "model/rule_engines.h"

class IRuleDialogs;

class CRuleEngineFactory : public IRuleEngineFactory {
 public:
  /// `dialogs` (may be null: no windows) runs the Build Preferences dialog and
  /// makes the Validation Report windows; it must outlive the factory.
  explicit CRuleEngineFactory(IRuleDialogs* dialogs) : dialogs_(dialogs) {}

  std::unique_ptr<IRuleManager> CreateRuleManager(CConfiguration& configuration) override;
  std::unique_ptr<IAutoConnector> CreateAutoConnector(CConfiguration& configuration) override;
  std::unique_ptr<IValidator> CreateValidator(CConfiguration& configuration) override;

 private:
  IRuleDialogs* dialogs_;
};
