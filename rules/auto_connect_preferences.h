// The fifteen cabling choices of Auto Connect: which kinds of connection it
// makes, which power and console devices it may add, the voltage, redundancy
// and amperage of the power it lays. They are kept per solution in the
// settings file, each the "V" of an element of the solution with its factory
// value in "DEFAULT"; the auto-connector holds one store for the life of its
// configuration, its dialog edits it, and the cabling, build and validation
// programs receive the choices as facts, always in the order of kChoices.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

class CIni;

class CAutoConnectPreferences {
 public:
  /// The choices, in the order the programs receive them.
  enum Choice : std::size_t {
    kPowerConnection,
    kIncludeCards,
    kConsoleConnection,
    kRioConnection,
    kUseExistingPower,
    kAddRackPdu,
    kAddFePdu,
    kAddC13Pdu,
    kAddC19Pdu,
    kPduAmperage,
    kAddUps,
    kVoltage,
    kRedundancy,
    kUseExistingConsole,
    kConsoleSwitch,
  };
  static constexpr std::size_t kChoiceCount = 15;

  /// A choice's settings key and its value words: the first when its control
  /// is checked (the first radio of a pair), the second otherwise; the
  /// amperage has a third.
  struct SChoice {
    std::string_view key;
    std::array<std::string_view, 3> values;
  };
  static constexpr std::array<SChoice, kChoiceCount> kChoices = {{
      {"POWER_CONNECTION", {"DO_POWER", "NO_POWER", {}}},
      {"INCLUDE_CARDS", {"DO_CARDS", "NO_CARDS", {}}},
      {"CONSOLE_CONNECTION", {"DO_CONSOLE", "NO_CONSOLE", {}}},
      {"RIO_CONNECTION", {"DO_RIO", "NO_RIO", {}}},
      {"USER_EXISTING_POWER", {"USE_EXISTING_PD", "NO_USE_EXISTING_PD", {}}},
      {"ADD_RACK_PDU", {"ADD_RACK_PDU", "NO_ADD_RACK_PDU", {}}},
      {"ADD_FE_PDU", {"ADD_FE_PDU", "NO_ADD_FE_PDU", {}}},
      {"ADD_C13_PDU", {"ADD_C13_PDU", "NO_ADD_C13_PDU", {}}},
      {"ADD_C19_PDU", {"ADD_C19_PDU", "NO_ADD_C19_PDU", {}}},
      {"ADD_FE_30_60AMP", {"ADD_FE_30", "ADD_FE_60", "ADD_FE_3PHASE"}},
      {"ADD_UPS", {"ADD_UPS", "NO_ADD_UPS", {}}},
      {"VOLTAGE", {"USE_LV", "USE_HV", {}}},
      {"REDUNDANCY", {"REDUNDANT", "NO_REDUNDANT", {}}},
      {"USE_EXISTING_CONSOLE", {"USE_EXISTING_CS", "NO_USE_EXISTING_CS", {}}},
      {"ADD_QRL_KVM_SWITCH", {"ADD_QRL_SWITCH", "ADD_KVM_SWITCH", {}}},
  }};
  /// The order in which OK writes the choices to the settings file.
  static constexpr std::array<Choice, kChoiceCount> kWriteOrder = {
      kPowerConnection, kConsoleConnection, kRioConnection, kIncludeCards,   kUseExistingPower,
      kAddRackPdu,      kAddFePdu,          kAddC13Pdu,     kAddC19Pdu,      kPduAmperage,
      kAddUps,          kVoltage,           kRedundancy,    kUseExistingConsole, kConsoleSwitch};

  /// The settings attributes of a choice: the user's value and the factory one.
  static constexpr std::string_view kValueAttribute = "V";
  static constexpr std::string_view kDefaultAttribute = "DEFAULT";

  /// Every value empty.
  CAutoConnectPreferences() = default;

  /// The value of a choice; empty until it was read or set.
  const std::string& Get(Choice choice) const { return values_[choice]; }
  void Set(Choice choice, std::string_view value) { values_[choice] = value; }
  /// True when the choice holds its first value word (the control checked).
  bool IsFirstValue(Choice choice) const { return values_[choice] == kChoices[choice].values[0]; }

  const std::string& GetPowerConnection() const { return Get(kPowerConnection); }
  const std::string& GetIncludeCards() const { return Get(kIncludeCards); }
  const std::string& GetConsoleConnection() const { return Get(kConsoleConnection); }
  const std::string& GetRioConnection() const { return Get(kRioConnection); }
  const std::string& GetUseExistingPower() const { return Get(kUseExistingPower); }
  const std::string& GetAddRackPdu() const { return Get(kAddRackPdu); }
  const std::string& GetAddFePdu() const { return Get(kAddFePdu); }
  const std::string& GetAddC13Pdu() const { return Get(kAddC13Pdu); }
  const std::string& GetAddC19Pdu() const { return Get(kAddC19Pdu); }
  const std::string& GetPduAmperage() const { return Get(kPduAmperage); }
  const std::string& GetAddUps() const { return Get(kAddUps); }
  const std::string& GetVoltage() const { return Get(kVoltage); }
  const std::string& GetRedundancy() const { return Get(kRedundancy); }
  const std::string& GetUseExistingConsole() const { return Get(kUseExistingConsole); }
  const std::string& GetConsoleSwitch() const { return Get(kConsoleSwitch); }

  /// The choices as facts, in the order of kChoices; an empty value (a key
  /// the settings lack) gives no fact.
  std::vector<std::string> GetFacts() const;

  /// Reads the fifteen values from `attribute` ("V" or "DEFAULT") of their
  /// keys in the current solution; a missing key or attribute reads empty.
  void Read(CIni& ini, std::string_view attribute);
  /// Writes the fifteen values to "V" of their keys, in kWriteOrder; a key the
  /// solution lacks is not created.
  void Write(CIni& ini) const;

  bool operator==(const CAutoConnectPreferences&) const = default;

 private:
  std::array<std::string, kChoiceCount> values_;
};
