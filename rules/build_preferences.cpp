/*
 * Moves the five preference strings between memory and the settings, with an empty string standing
 * for a key that was missing on reading.
 */
#include "rules/build_preferences.h"

#include "foundation/ini.h"

std::vector<std::string> CBuildPreferences::GetBuildFacts() const { return {console_, power_, rack_, extra_}; }

void CBuildPreferences::SetDefaults() {
  show_ = kShowDialog;
  rack_ = kStandardRack;
  power_ = kLowVoltagePdu;
  console_ = kAddConsoleSwitch;
  extra_ = kExtraToFloor;
}

void CBuildPreferences::Read(CIni& ini) {
  rack_ = ini.GetValue(std::string(kRackKey));
  power_ = ini.GetValue(std::string(kPowerKey));
  console_ = ini.GetValue(std::string(kConsoleKey));
  extra_ = ini.GetValue(std::string(kExtraKey));
  show_ = ini.GetValue(std::string(kShowKey));
}

bool CBuildPreferences::Write(CIni& ini) const {
  bool all = true;
  // Each key on its own: a missing one must not keep the others from being written.
  all &= ini.SetValue(std::string(kRackKey), rack_);
  // `&=` still calls SetValue when `all` is already false, whereas `all && ...` would skip the
  // remaining keys after the first failure.
  all &= ini.SetValue(std::string(kPowerKey), power_);
  all &= ini.SetValue(std::string(kConsoleKey), console_);
  all &= ini.SetValue(std::string(kExtraKey), extra_);
  all &= ini.SetValue(std::string(kShowKey), show_);
  return all;
}
