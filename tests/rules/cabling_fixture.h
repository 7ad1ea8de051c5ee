// Fixtures of the cabling tests: a configuration of the model document on the
// sample catalog whose auto-connector is the real one, reading the rule files
// of the engine tests' application and answered by their windows, while the
// rule manager and the validator are the configuration tests' stand-ins,
// which record what they are asked.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "configuration_fixture.h"
#include "engine_fixture.h"
#include "model/configuration.h"
#include "model/connection_info.h"
#include "rules/auto_connector.h"
#include "rules/rule_dialogs.h"

namespace cablingtest {

/// Stand-ins for the rule manager and the validator, the real auto-connector.
class CCablingEngines : public IRuleEngineFactory {
 public:
  explicit CCablingEngines(IRuleDialogs& dialogs) : dialogs_(dialogs) {}
  std::unique_ptr<IRuleManager> CreateRuleManager(CConfiguration& configuration) override {
    return std::make_unique<modeltest::CStubRuleManager>(configuration, log);
  }
  std::unique_ptr<IAutoConnector> CreateAutoConnector(CConfiguration& configuration) override {
    return std::make_unique<CAutoConnector>(configuration, &dialogs_);
  }
  std::unique_ptr<IValidator> CreateValidator(CConfiguration&) override {
    return std::make_unique<modeltest::CStubValidator>(log);
  }

  modeltest::CCallLog log;

 private:
  IRuleDialogs& dialogs_;
};

/// A configuration of the model document on the sample catalog with the
/// real auto-connector.
class CCablingFixture : public modeltest::CSampleCatalog {
 protected:
  void SetUp() override {
    CSampleCatalog::SetUp();
    ASSERT_TRUE(doc_.IsLoaded());
    doc_.database = db_.get();
    configuration_ = std::make_unique<CConfiguration>(&doc_, &app_, &engines_);
    doc_.configuration = configuration_.get();
    engines_.log.clear();
  }
  void TearDown() override {
    doc_.configuration = nullptr;
    configuration_.reset();
  }

  CAutoConnector& Connector() { return *dynamic_cast<CAutoConnector*>(configuration_->GetAutoConnector()); }
  /// Rewrites a rule file and makes the engines anew, so they read it.
  void WriteRule(const std::string& name, const std::string& text) {
    app_.WriteRule(name, text);
    configuration_->ResetRuleEngines();
    engines_.log.clear();
  }
  /// A sample rack appended to the suite.
  IComponent* AppendRack(std::string_view gid = "R42") {
    IComponent* rack = Make(gid).release();
    EXPECT_EQ(configuration_->GetSuiteArea().AppendRack(rack), 0);
    return rack;
  }
  /// A new component of the sample row placed in the first compartment below
  /// `holder` that takes it; null (and nothing left behind) when none does.
  IComponent* Mount(IComponent& holder, std::string_view gid) {
    IComponent* mounted = modeltest::MountInCompartment(holder, Make(gid));
    if (mounted == nullptr) ADD_FAILURE() << gid << " found no place";
    return mounted;
  }
  /// The pair test's records between the two components.
  std::vector<std::unique_ptr<CConnectionInfo>> Candidates(IComponent* a, const std::string& aType, IComponent* b,
                                                           const std::string& bType, bool force = false) {
    std::vector<std::unique_ptr<CConnectionInfo>> out;
    EXPECT_EQ(Connector().ConnectComponents({}, a, aType, b, bType, out, force), 0);
    return out;
  }

  enginetest::CTestApp app_;
  enginetest::CTestDialogs dialogs_;
  CCablingEngines engines_{dialogs_};
  modeltest::CModelDocument doc_;
  std::unique_ptr<CConfiguration> configuration_;
};

}  // namespace cablingtest
