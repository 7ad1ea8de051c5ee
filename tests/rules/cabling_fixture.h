// Fixtures of the cabling tests: an application with its own folder (the
// shipped settings and the sample solution's rule programs, any of which a
// test may rewrite), a double of the engines' windows that answers the Auto
// Connect Preferences dialog as told, and a configuration of the model
// document on the sample catalog whose auto-connector is the real one (the
// rule manager and the validator are the configuration tests' stand-ins,
// which record what they are asked).
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "configuration_fixture.h"
#include "foundation/ini.h"
#include "foundation/log_file.h"
#include "foundation/services.h"
#include "model/configuration.h"
#include "model/connection_info.h"
#include "rules/auto_connect_preferences_form.h"
#include "rules/auto_connector.h"
#include "rules/rule_dialogs.h"
#include "test_support.h"

namespace cablingtest {

/// The application of a test: its folder holds "Settings" and the sample
/// solution's "Rules" as shipped.
class CTestApp : public IAppServices {
 public:
  CTestApp() : log_(tmp_.dir() + "Dorvex.log", false) {
    const std::string data = TOVRIN_DATA_DIR;
    for (const char* file : {"dorvex_ini.xml", "dorvex_ini.xsd"})
      tmp_.Write(std::string("Settings/") + file, testsupport::ReadFile(data + "/Settings/" + file));
    testsupport::CopyTree(data + "/GeneralPurpose/Rules", tmp_.dir() + "GeneralPurpose/Rules");
    ini_ = std::make_unique<CIni>(tmp_.dir() + "Settings\\dorvex_ini.xml", &log_);
  }

  CIni& GetIni() override { return *ini_; }
  CLogFile& GetLog() override { return log_; }
  std::string GetAppDirectory() const override { return tmp_.dir(); }
  platform::IPrompt& GetPrompt() override { return prompt_; }
  bool IsHighContrast() const override { return false; }
  void WriteInfoText(const std::string&) override {}
  void WriteInfoNewLine() override {}
  void EmptyHook() override { ++hooks; }

  /// Rewrites a rule file of the solution ("Connect.txt"); the engines read
  /// it when they are made next.
  void WriteRule(const std::string& name, const std::string& text) {
    tmp_.Write("GeneralPurpose/Rules/" + name, text);
  }
  testsupport::CScriptedPrompt& Prompt() { return prompt_; }

  /// The post-run hooks called.
  int hooks = 0;

 private:
  testsupport::TempDir tmp_;
  CLogFile log_;
  testsupport::CScriptedPrompt prompt_;
  std::unique_ptr<CIni> ini_;
};

/// The engines' windows: the Auto Connect Preferences dialog opens its form,
/// lets `choose` act on it, and is confirmed with OK (`accept`) or cancelled.
class CTestDialogs : public IRuleDialogs {
 public:
  bool RunBuildPreferences(CBuildPreferencesForm&) override { return false; }
  bool RunAutoConnectPreferences(CAutoConnectPreferencesForm& form) override {
    ++autoConnectRuns;
    form.Open();
    if (choose) choose(form);
    if (accept && form.Accept()) return true;
    form.Cancel();
    return false;
  }
  std::unique_ptr<IValidationReport> CreateValidationReport(IDocServices*) override { return nullptr; }

  bool accept = true;
  std::function<void(CAutoConnectPreferencesForm&)> choose;
  int autoConnectRuns = 0;
};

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
    std::unique_ptr<IComponent> child = Make(gid);
    std::vector<IComponent*> inside;
    holder.CollectDescendants(inside, -1, -1);
    for (IComponent* candidate : inside) {
      if (!candidate->IsA("COMPARTMENT", false)) continue;
      const int result = candidate->AddChild(child.get());
      if (result == 0 || result == 7) return child.release();
    }
    ADD_FAILURE() << gid << " found no place";
    return nullptr;
  }
  /// The pair test's records between the two components.
  std::vector<std::unique_ptr<CConnectionInfo>> Candidates(IComponent* a, const std::string& aType, IComponent* b,
                                                           const std::string& bType, bool force = false) {
    std::vector<std::unique_ptr<CConnectionInfo>> out;
    EXPECT_EQ(Connector().ConnectComponents({}, a, aType, b, bType, out, force), 0);
    return out;
  }

  CTestApp app_;
  CTestDialogs dialogs_;
  CCablingEngines engines_{dialogs_};
  modeltest::CModelDocument doc_;
  std::unique_ptr<CConfiguration> configuration_;
};

}  // namespace cablingtest
