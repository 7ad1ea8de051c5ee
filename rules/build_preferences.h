// The build choices: which rack kind Build adds, which power option, whether
// it adds a console switch when the suite has no monitor, what it does with
// the components it does not use, and whether the Build Preferences dialog is
// shown before a build. They are kept in the settings file as root-level
// values (the key and its value words below); the rule manager holds one
// store and hands the four choices to "Build.txt" as facts.
#pragma once

#include <string>
#include <string_view>
#include <vector>

class CIni;

class CBuildPreferences {
 public:
  // Settings keys, in the order OK writes them.
  static constexpr std::string_view kRackKey = "RACK";
  static constexpr std::string_view kPowerKey = "POWER";
  static constexpr std::string_view kConsoleKey = "BCONSWITCH";
  static constexpr std::string_view kExtraKey = "EXTRA_COMPONENTS";
  static constexpr std::string_view kShowKey = "SHOW_DLG_BUILD";

  // Value words.
  static constexpr std::string_view kShowDialog = "SHOW_DLG_BUILD";
  static constexpr std::string_view kNoShowDialog = "NO_SHOW_DLG_BUILD";
  static constexpr std::string_view kStandardRack = "ADD_STD_RACK";
  static constexpr std::string_view kSmallRack = "ADD_SMALL_RACK";
  static constexpr std::string_view kEnterpriseRack = "ADD_ENT_RACK";
  static constexpr std::string_view kLowVoltagePdu = "ADD_LV_RACKPDU";
  static constexpr std::string_view kHighVoltagePdu = "ADD_HV_RACKPDU";
  static constexpr std::string_view kLowVoltageUps = "ADD_LV_UPS";
  static constexpr std::string_view kHighVoltageUps = "ADD_HV_UPS";
  static constexpr std::string_view kAddConsoleSwitch = "ADD_CS";
  static constexpr std::string_view kNoConsoleSwitch = "NO_CS";
  static constexpr std::string_view kExtraToFloor = "EXTRA_FLOOR";
  static constexpr std::string_view kExtraDelete = "EXTRA_DELETE";

  /// Every value empty.
  CBuildPreferences() = default;

  const std::string& GetShowDialog() const { return show_; }
  const std::string& GetRack() const { return rack_; }
  const std::string& GetPower() const { return power_; }
  const std::string& GetConsoleSwitch() const { return console_; }
  const std::string& GetExtraComponents() const { return extra_; }
  void SetShowDialog(std::string_view value) { show_ = value; }
  void SetRack(std::string_view value) { rack_ = value; }
  void SetPower(std::string_view value) { power_ = value; }
  void SetConsoleSwitch(std::string_view value) { console_ = value; }
  void SetExtraComponents(std::string_view value) { extra_ = value; }

  /// The four choices in the order Build receives them as facts: console
  /// switch, power, rack, extra components (empty values included).
  std::vector<std::string> GetBuildFacts() const;

  /// The factory choices: the dialog shown, a standard rack, low-voltage rack
  /// PDUs, a console switch, unused components to the floor.
  void SetDefaults();
  /// Reads the five values from their keys; a missing key gives an empty value.
  void Read(CIni& ini);
  /// Writes the five values in key order. A key the settings file does not
  /// have is not created. False when at least one key was missing.
  bool Write(CIni& ini) const;

  bool operator==(const CBuildPreferences&) const = default;

 private:
  std::string show_;
  std::string rack_;
  std::string power_;
  std::string console_;
  std::string extra_;
};
