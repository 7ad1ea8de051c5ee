/*
 * Moves the choices between memory and the solution's settings, and lists them as facts.
 */
#include "rules/auto_connect_preferences.h"

#include "foundation/ini.h"

std::vector<std::string> CAutoConnectPreferences::GetFacts() const {
  std::vector<std::string> facts;
  // Skipping an empty value moves later facts up, so a fact's position does not identify its
  // choice.
  for (const std::string& value : values_)
    if (!value.empty()) facts.push_back(value);
  return facts;
}

void CAutoConnectPreferences::Read(CIni& ini, std::string_view attribute) {
  for (std::size_t i = 0; i < kChoiceCount; ++i)
    values_[i] = ini.GetSolutionSetting(std::string(kChoices[i].key), std::string(attribute));
}

void CAutoConnectPreferences::Write(CIni& ini) const {
  for (Choice choice : kWriteOrder) ini.SetSolutionSetting(std::string(kChoices[choice].key), values_[choice]);
}
