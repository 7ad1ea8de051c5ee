// Build on the shipped sample solution, as the Build command runs it: a
// configuration with the real rule engines whose floor holds 250, 500 and then
// 1,000 components (1U, 2U and 4U servers, storage enclosures and switches in
// turn), Build with standard racks, high-voltage rack PDUs and a console
// switch. Each iteration builds the three sizes back to back; the counters
// "ratio_500_250" and "ratio_1000_500" are the medians of the paired
// time(2n)/time(n) (linear growth gives 2), "ms_1000" the time of the largest.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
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

namespace {

constexpr const char* kKinds[] = {"S1U", "S2U", "S4U", "ST2U", "SW48"};

class CSilentPrompt : public platform::IPrompt {
 public:
  platform::PromptAnswer Show(platform::PromptStyle, const std::string&, const std::string&) override {
    return platform::PromptAnswer::Cancel;
  }
};

// The application: the shipped rule programs, a copy of the shipped settings.
class CBenchApp : public IAppServices {
 public:
  CBenchApp() : log_((benchsupport::RunFolder() / "build.log").string(), false) {
    log_.SetLevel(CLogFile::kFatal);
    const std::filesystem::path settings = benchsupport::RunFolder() / "Settings";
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

// The document: the sample catalog; every box answered Cancel.
class CBenchDocument : public IDocServices {
 public:
  CConfiguration* GetConfiguration() override { return nullptr; }
  CDatabase* GetDatabase() override { return &benchsupport::SampleCatalog(); }
  const CTBase* GetTBase(const std::string& gid) override { return benchsupport::SampleCatalog().GetTBase(gid); }
  CFileManager* GetFileManager() override { return nullptr; }
  bool IsAutoArrange() override { return false; }
  CRackPreferences* GetRackPreferences() override { return nullptr; }
  CAutoConnectPreferences* GetAutoConnectPreferences() override { return nullptr; }
  bool GetMessageText(const std::string&, std::string& text) override {
    text.clear();
    return false;
  }
  bool FormatMessageText(const std::string&, std::vector<std::string>, std::string& text) override {
    text.clear();
    return false;
  }
  void ShowErrorMessage(const std::string&, bool) override {}
  void ShowInfoMessage(const std::string&, bool) override {}
  void ShowWarningMessage(const std::string&, bool) override {}
  bool AskQuestion(const std::string&, bool) override { return false; }
  std::string GetLanguage() override { return "English"; }
  CDib* LoadBitmapFile(const std::string&) override { return nullptr; }
  void SetModifiedFlag(bool) override {}
  void SetDeferredModified(int) override {}
  void ShowComponentConnections() override {}
  void RunCommand(int) override {}
};

// The Build Preferences confirmed with standard racks, high-voltage PDUs and a
// console switch; no report window.
class CBenchDialogs : public IRuleDialogs {
 public:
  bool RunBuildPreferences(CBuildPreferencesForm& form) override {
    form.Open();
    for (int id : {1007, 1015, 1021, 1024}) form.Click(id);
    return true;
  }
  std::unique_ptr<IValidationReport> CreateValidationReport(IDocServices*) override { return nullptr; }
};

struct SEnvironment {
  CBenchApp app;
  CBenchDocument document;
  CBenchDialogs dialogs;
  CRuleEngineFactory engines{&dialogs};
};

SEnvironment& Environment() {
  static SEnvironment environment;
  return environment;
}

// Builds a configuration of `count` components on the floor; seconds, or a
// negative value when something stayed on the floor.
double Build(int count) {
  SEnvironment& e = Environment();
  auto configuration = std::make_unique<CConfiguration>(&e.document, &e.app, &e.engines);
  for (int i = 0; i < count; ++i) {
    const CTBase* row = benchsupport::SampleCatalog().GetTBase(kKinds[i % std::size(kKinds)]);
    IComponent* component = row != nullptr ? row->CreateComponent() : nullptr;
    if (component == nullptr || configuration->GetFloorArea().AddChild(component) != 7) {
      delete component;
      return -1.0;
    }
  }
  const auto t0 = std::chrono::steady_clock::now();
  const int result = configuration->Build();
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  if (result != 0 || !configuration->GetFloorArea().IsEmpty()) return -1.0;
  return seconds;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

void BM_Build(benchmark::State& state) {
  if (benchsupport::SampleCatalog().GetTBase("R42") == nullptr) {
    state.SkipWithError("the sample catalog did not load");
    return;
  }
  std::vector<double> small, middle, large;
  for (auto _ : state) {
    const double t1 = Build(250);
    const double t2 = Build(500);
    const double t4 = Build(1000);
    if (t1 <= 0 || t2 <= 0 || t4 <= 0) {
      state.SkipWithError("Build left components on the floor");
      return;
    }
    small.push_back(t1);
    middle.push_back(t2);
    large.push_back(t4);
  }
  if (small.empty()) return;
  std::vector<double> r1, r2;
  for (std::size_t i = 0; i < small.size(); ++i) {
    r1.push_back(middle[i] / small[i]);
    r2.push_back(large[i] / middle[i]);
  }
  state.counters["ratio_500_250"] = Median(r1);
  state.counters["ratio_1000_500"] = Median(r2);
  state.counters["ms_1000"] = Median(large) * 1e3;
}

}  // namespace

BENCHMARK(BM_Build)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_MAIN();
