// The shipped sample solution with the real rule engines, for the benchmarks
// of the commands that run them (Build, Auto Connect): the application with
// the shipped rule programs and a copy of the shipped settings in the run's
// own folder, a document on the sample catalog that answers every box Cancel,
// and windows that confirm the Build Preferences with standard racks,
// high-voltage rack PDUs and a console switch and show no report.
#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "bench/sample_catalog.h"
#include "catalog/database.h"
#include "catalog/tbase.h"
#include "foundation/ini.h"
#include "foundation/log_file.h"
#include "foundation/services.h"
#include "model/configuration.h"
#include "model/icomponent.h"
#include "platform/prompt.h"
#include "rules/build_preferences_form.h"
#include "rules/rule_dialogs.h"
#include "rules/rule_engine_factory.h"
#include "tests/support/null_doc_services.h"

namespace benchsupport {

class CSilentPrompt : public platform::IPrompt {
 public:
  platform::PromptAnswer Show(platform::PromptStyle, const std::string&, const std::string&) override {
    return platform::PromptAnswer::Cancel;
  }
};

class CEngineBenchApp : public IAppServices {
 public:
  CEngineBenchApp() : log_((RunFolder() / "engines.log").string(), false) {
    log_.SetLevel(CLogFile::kFatal);
    const std::filesystem::path settings = RunFolder() / "Settings";
    std::filesystem::create_directories(settings);
    for (const char* file : {"dorvex_ini.xml", "dorvex_ini.xsd"})
      std::filesystem::copy_file(std::string(TOVRIN_DATA_DIR) + "/Settings/" + file, settings / file,
                                 std::filesystem::copy_options::overwrite_existing);
    ini_ = std::make_unique<CIni>((settings / "dorvex_ini.xml").string(), &log_);
  }
  CIni& GetIni() override { return *ini_; }
  CLogFile& GetLog() override { return log_; }
  std::string GetAppDirectory() const override { return std::string(TOVRIN_DATA_DIR) + "/"; }
  platform::IPrompt& GetPrompt() override { return prompt_; }
  bool IsHighContrast() const override { return false; }
  void WriteInfoText(const std::string&) override {}
  void WriteInfoNewLine() override {}

 private:
  CLogFile log_;
  CSilentPrompt prompt_;
  std::unique_ptr<CIni> ini_;
};

class CEngineBenchDocument : public testsupport::CNullDocServices {
 public:
  CDatabase* GetDatabase() override { return &SampleCatalog(); }
  const CTBase* GetTBase(const std::string& gid) override { return SampleCatalog().GetTBase(gid); }
};

class CEngineBenchDialogs : public IRuleDialogs {
 public:
  bool RunBuildPreferences(CBuildPreferencesForm& form) override {
    form.Open();
    for (int id : {1007, 1015, 1021, 1024}) form.Click(id);  // 42U racks, HV rack PDUs, a console switch
    return true;
  }
  std::unique_ptr<IValidationReport> CreateValidationReport(IDocServices*) override { return nullptr; }
};

struct SEngineEnvironment {
  CEngineBenchApp app;
  CEngineBenchDocument document;
  CEngineBenchDialogs dialogs;
  CRuleEngineFactory engines{&dialogs};
};

/// The environment of this program, made on first use.
inline SEngineEnvironment& EngineEnvironment() {
  static SEngineEnvironment environment;
  return environment;
}

/// A configuration of the environment whose floor holds `count` components
/// of the sample rows `kinds`, in turn; null when a row is missing or the
/// floor refuses one.
inline std::unique_ptr<CConfiguration> ConfigurationOnTheFloor(int count, const std::vector<std::string>& kinds) {
  SEngineEnvironment& e = EngineEnvironment();
  auto configuration = std::make_unique<CConfiguration>(&e.document, &e.app, &e.engines);
  for (int i = 0; i < count; ++i) {
    const CTBase* row = SampleCatalog().GetTBase(kinds[static_cast<std::size_t>(i) % kinds.size()]);
    std::unique_ptr<IComponent> component(row != nullptr ? row->CreateComponent() : nullptr);
    if (component == nullptr || configuration->GetFloorArea().AddChild(component.get()) != 7) return nullptr;
    component.release();  // the floor holds it
  }
  return configuration;
}

}  // namespace benchsupport
