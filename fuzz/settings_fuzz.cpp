// The settings file: read through every lookup of the settings object, saved,
// and read again: the saved file must be readable and answer every lookup as
// the settings did before the save.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "foundation/ini.h"
#include "foundation/log_file.h"
#include "fuzz/fuzz_support.h"

namespace {

// Everything the lookups answer, compared across a save.
struct Answers {
  std::vector<std::string> texts;
  std::vector<CStringPair> pairs;
  std::vector<CMenuItemRecord> items;
  bool operator==(const Answers&) const = default;
};

Answers Ask(CIni& ini) {
  Answers a;
  std::vector<std::string> solutions;
  std::vector<std::string> languages;
  ini.GetSolutions(solutions);
  ini.GetLanguages(languages);
  a.texts = solutions;
  a.texts.insert(a.texts.end(), languages.begin(), languages.end());
  for (const char* key : {"SOLUTION_INFO", "LANGUAGE_INFO", "TOVRIN_VERSION", "DUMP", "COUNTRY"})
    a.texts.push_back(ini.GetValue(key));
  a.texts.push_back(ini.GetCountryInfo());
  a.texts.push_back(ini.GetSolutionPath());
  a.texts.push_back(ini.GetSolutionDescription("SOLUTION"));
  a.texts.push_back(ini.GetSolutionSetting("POWER_CONNECTION", "DEFAULT"));
  for (const std::string& solution : solutions) {
    a.texts.push_back(ini.GetSolutionPath(solution));
    for (const CStringPair& country : ini.GetCountries(solution)) {
      a.pairs.push_back(country);
      ini.GetMenuItemSettings(a.pairs, solution, country.second);
    }
  }
  ini.GetMenuItemsToCreate(a.items);
  return a;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // The settings lock lives in the runtime folder; keep it in the scratch folder.
  ::setenv("XDG_RUNTIME_DIR", fuzz::ScratchDir().c_str(), 1);
  fuzz::CopyToScratch("data/Settings/dorvex_ini.xsd", "Settings/dorvex_ini.xsd");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path = fuzz::WriteScratch("Settings/dorvex_ini.xml", fuzz::AsText(data, size));
  Answers before;
  {
    CIni ini(path, &fuzz::NullLog());
    before = Ask(ini);
    if (!ini.IsReadable()) return 0;
    // A setter that keeps the value marks the settings modified.
    ini.SetSolutionInfo(ini.GetSolutionInfo());
    fuzz::Check(ini.Save(), "readable settings are saved");
  }
  CIni again(path, &fuzz::NullLog());
  fuzz::Check(again.IsReadable(), "saved settings read back");
  fuzz::Check(Ask(again) == before, "saved settings answer as before");
  return 0;
}
