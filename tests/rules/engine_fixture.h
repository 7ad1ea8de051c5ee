// Fixtures of the rule engine tests: an application with its own folder (the
// shipped settings and the sample solution's rule programs, any of which a
// test may rewrite), doubles of the engines' windows that answer the Build
// Preferences dialog as told and record every Validation Report shown, and a
// configuration of the model document on the sample catalog with the real
// engines.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "model/configuration_fixture.h"
#include "foundation/ini.h"
#include "foundation/log_file.h"
#include "foundation/services.h"
#include "model/configuration.h"
#include "model/connection.h"
#include "rules/auto_connect_preferences.h"
#include "rules/auto_connect_preferences_form.h"
#include "rules/build_preferences_form.h"
#include "rules/rule_dialogs.h"
#include "rules/rule_engine_factory.h"
#include "rules/rule_manager.h"
#include "rules/validator.h"
#include "test_support.h"

namespace enginetest {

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

  /// The post-run hooks of Auto Connect called so far.
  int hooks = 0;

  /// Rewrites a rule file of the solution ("Build.txt"); the engines read it
  /// when they are made next.
  void WriteRule(const std::string& name, const std::string& text) {
    tmp_.Write("GeneralPurpose/Rules/" + name, text);
  }
  /// Removes a rule file of the solution.
  void RemoveRule(const std::string& name) { std::filesystem::remove(tmp_.path() / "GeneralPurpose/Rules" / name); }
  /// Everything logged so far.
  std::string LogText() const { return testsupport::ReadFile(tmp_.dir() + "Dorvex.log"); }
  /// The boxes shown through the application (compile errors).
  testsupport::CScriptedPrompt& Prompt() { return prompt_; }

 private:
  testsupport::TempDir tmp_;
  CLogFile log_;
  testsupport::CScriptedPrompt prompt_;
  std::unique_ptr<CIni> ini_;
};

/// The engines' windows: the Build Preferences dialog opens its form, lets
/// `choose` act on it, and is confirmed with OK (`accept`) or cancelled; the
/// Auto Connect Preferences dialog likewise with `cabling`, `acceptCabling`
/// (OK is refused while the form disables it); each Validation Report shown
/// is recorded.
class CTestDialogs : public IRuleDialogs {
 public:
  bool RunBuildPreferences(CBuildPreferencesForm& form) override {
    ++buildRuns;
    form.Open();
    if (choose) choose(form);
    if (accept) form.Accept();
    return accept;
  }
  bool RunAutoConnectPreferences(CAutoConnectPreferencesForm& form) override {
    ++cablingRuns;
    form.Open();
    if (cabling) cabling(form);
    if (acceptCabling && form.Accept()) return true;
    form.Cancel();
    return false;
  }
  std::unique_ptr<IValidationReport> CreateValidationReport(IDocServices*) override {
    return std::make_unique<CRecordedReport>(reports);
  }

  bool accept = true;
  std::function<void(CBuildPreferencesForm&)> choose;
  int buildRuns = 0;
  bool acceptCabling = true;
  std::function<void(CAutoConnectPreferencesForm&)> cabling;
  int cablingRuns = 0;
  /// Every report shown, in order.
  std::vector<std::vector<CMessageItem>> reports;

 private:
  class CRecordedReport : public IValidationReport {
   public:
    explicit CRecordedReport(std::vector<std::vector<CMessageItem>>& reports) : reports_(reports) {}
    void ShowMessages(std::vector<CMessageItem> messages) override { reports_.push_back(std::move(messages)); }

   private:
    std::vector<std::vector<CMessageItem>>& reports_;
  };
};

/// The model document with the Auto Connect choices of the settings.
class CEngineDocument : public modeltest::CModelDocument {
 public:
  CAutoConnectPreferences* GetAutoConnectPreferences() override { return &autoConnect; }
  CAutoConnectPreferences autoConnect;
};

/// The partner of each of the component's connections of the type, in the
/// configuration's order.
inline std::vector<const IComponent*> Partners(const CConfiguration& configuration, const IComponent* c,
                                               const std::string& type) {
  std::vector<const IComponent*> out;
  for (const auto& connection : configuration.GetConnections()) {
    if (connection->GetType() != type) continue;
    if (connection->GetComponent(1) == c) out.push_back(connection->GetComponent(2));
    if (connection->GetComponent(2) == c) out.push_back(connection->GetComponent(1));
  }
  return out;
}

/// A configuration of the model document on the sample catalog, with the
/// real rule engines reading the test application's rule files.
class CEngineFixture : public modeltest::CSampleCatalog {
 protected:
  void SetUp() override {
    CSampleCatalog::SetUp();
    ASSERT_TRUE(doc_.IsLoaded());
    doc_.database = db_.get();
    doc_.autoConnect.Read(app_.GetIni(), "V");
    configuration_ = std::make_unique<CConfiguration>(&doc_, &app_, &factory_);
    doc_.configuration = configuration_.get();
  }
  void TearDown() override {
    doc_.configuration = nullptr;
    configuration_.reset();
  }

  /// Rewrites rule files and makes the engines anew, so they read them.
  void Rules(const std::vector<std::pair<std::string, std::string>>& files) {
    for (const auto& [name, text] : files) app_.WriteRule(name, text);
    configuration_->ResetRuleEngines();
  }
  CRuleManager& Manager() { return dynamic_cast<CRuleManager&>(*configuration_->GetRuleManager()); }
  CValidator& Validator() { return dynamic_cast<CValidator&>(*configuration_->GetValidator()); }
  CSuiteArea& Suite() { return configuration_->GetSuiteArea(); }
  CFloorArea& Floor() { return configuration_->GetFloorArea(); }

  /// A new component of the sample row, handed over as the entries take it.
  IComponent* New(std::string_view gid) { return Make(gid).release(); }
  /// A sample rack appended to the suite.
  IComponent* AppendRack(std::string_view gid) {
    IComponent* rack = New(gid);
    EXPECT_EQ(Suite().AppendRack(rack), 0);
    return rack;
  }
  /// A sample component standing on the floor.
  IComponent* OnFloor(std::string_view gid) {
    IComponent* c = New(gid);
    EXPECT_EQ(Floor().AddChild(c), 7) << gid;
    return c;
  }
  /// A sample component in the first compartment below `holder` that takes
  /// it; null (and nothing left behind) when none does.
  IComponent* Mount(IComponent& holder, std::string_view gid, const CNameList& names = {}) {
    return modeltest::MountInCompartment(holder, Make(gid), names);
  }
  /// Twelve servers of the three sizes, two storage enclosures,
  /// `ethernetSwitches` Ethernet switches and a fibre-channel switch, all on
  /// the floor.
  void DropTheSampleOnTheFloor(int ethernetSwitches) {
    for (int i = 0; i < 4; ++i) {
      OnFloor("S1U");
      OnFloor("S2U");
      OnFloor("S4U");
    }
    OnFloor("ST2U");
    OnFloor("ST2U");
    for (int i = 0; i < ethernetSwitches; ++i) OnFloor("SW48");
    OnFloor("FC24");
  }
  /// The Build Preferences are confirmed with standard 42U racks,
  /// high-voltage rack PDUs, a console switch and the leftovers to the floor.
  void ChooseStandardBuild() {
    dialogs_.choose = [](CBuildPreferencesForm& form) {
      for (int id : {1007, 1015, 1021, 1024}) form.Click(id);
    };
  }

  CEngineDocument doc_;
  CTestApp app_;
  CTestDialogs dialogs_;
  CRuleEngineFactory factory_{&dialogs_};
  std::unique_ptr<CConfiguration> configuration_;
};

}  // namespace enginetest
