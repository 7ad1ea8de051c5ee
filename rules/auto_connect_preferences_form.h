// What the Auto Connect Preferences dialog shows and decides, without a
// window: the check mark and the enabled state of its 29 controls, filled from
// the store and the settings, the rules that tie the controls together after
// every click, the options the catalog does not offer switched off, Defaults,
// OK and Cancel. The wx dialog copies the controls to and from this state, so
// every rule of the dialog is tested without a display.
//
// Which controls the user may touch at all is said by 28 enabling keys of the
// solution's settings ("true" enables); a control whose key says no stays
// disabled whatever the rules would do. The catalog's offers are read from its
// menu: the folder "POWER" with "POWER_LV", "POWER_HV" and "POWER_UPS" below it
// holds the power devices Auto Connect may add (rows of the family
// "POWER_4_AUTOCONNECT_" followed by the menu root's description), and a
// folder "CS" the console switches.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "rules/auto_connect_preferences.h"

class CIni;
class CMenuEntry;
class CTComponent;
class IDocServices;

class CAutoConnectPreferencesForm {
 public:
  /// Control ids of the dialog.
  enum : int {
    kOk = 1,
    kCancel = 2,
    kDefaults = 3,
    kAllComponents = 1034,
    kSelectedComponent = 1035,
    kPower = 1036,
    kConsole = 1037,
    kRio = 1038,
    kRackPdu = 1039,
    kFePdu = 1040,
    kLowVoltage = 1041,
    kExistingPower = 1042,
    kHighVoltage = 1043,
    kRedundant = 1044,
    kAddUps = 1046,
    kExistingConsoleText = 1047,
    kSelectPowerText = 1049,
    kSelectVoltageText = 1050,
    kPowerDevicesGroup = 1051,
    kConsoleDevicesGroup = 1052,
    kExistingPowerText = 1053,
    kIncludeCards = 1070,
    k30Amp = 1072,
    k60Amp = 1073,
    k3Phase = 1074,
    kSelectConsoleText = 1089,
    kExistingConsole = 1090,
    kQrlSwitch = 1091,
    kKvmSwitch = 1092,
    kC13Pdu = 1094,
    kC19Pdu = 1095,
  };

  enum class Kind { kCheckBox, kRadio, kText, kGroup, kButton };

  /// One control: its id, text and kind, the radio group it belongs to (0:
  /// none), whether the dialog hides it, its enabling key (empty: none) and
  /// whether that key also needs the suite to hold no small rack.
  struct SControl {
    int id;
    std::string_view text;
    Kind kind;
    int group;
    bool hidden;
    std::string_view enablingKey;
    bool smallRackKey;
  };

  /// The 29 controls in the dialog's order.
  static constexpr std::array<SControl, 29> kControls = {{
      {kAllComponents, "Connect all components", Kind::kRadio, 1, false, "ALL_COMPONENTS_BUTTON", false},
      {kSelectedComponent, "Connect only selected component", Kind::kRadio, 1, true, "SELECTED_COMPONENTS_BUTTON", false},
      {kPower, "Power", Kind::kCheckBox, 0, false, "POWER_CONNECTION_BUTTON", false},
      {kIncludeCards, "Include PCI Cards", Kind::kCheckBox, 0, false, "INCLUDE_CARDS_BUTTON", false},
      {kConsole, "Console", Kind::kCheckBox, 0, false, "CONSOLE_CONNECTION_BUTTON", false},
      {kRio, "RIO", Kind::kCheckBox, 0, false, "RIO_CONNECTION_BUTTON", false},
      {kPowerDevicesGroup, "Power Devices", Kind::kGroup, 0, false, "POWER_DEVICES", false},
      {kSelectPowerText, "Select Power Devices:", Kind::kText, 0, false, "SELECT_POWER", false},
      {kExistingPower, "Use only existing power devices", Kind::kCheckBox, 0, false, "EXISTING_POWER_BUTTON", true},
      {kExistingPowerText, "Use existing power devices first. Then, if necessary :", Kind::kText, 0, false,
       "EXISTING_POWER", true},
      {kRackPdu, "Add Rack PDU", Kind::kCheckBox, 0, false, "ADD_RACK_PDU_BUTTON", false},
      {kFePdu, "Add Front-end PDU", Kind::kCheckBox, 0, false, "ADD_FE_PDU_BUTTON", false},
      {kC13Pdu, "Add Enterprise C13 PDU", Kind::kCheckBox, 0, false, "ADD_C13_PDU_BUTTON", false},
      {kC19Pdu, "Add Enterprise C19 PDU", Kind::kCheckBox, 0, false, "ADD_C19_PDU_BUTTON", false},
      {k30Amp, "30amp", Kind::kRadio, 2, false, "ADD_FE_30_BUTTON", false},
      {k60Amp, "60amp", Kind::kRadio, 2, false, "ADD_FE_60_BUTTON", false},
      {k3Phase, "3phase", Kind::kRadio, 2, false, "ADD_FE_3PHASE_BUTTON", false},
      {kAddUps, "Add UPS", Kind::kCheckBox, 0, true, "ADD_UPS_BUTTON", false},
      {kSelectVoltageText, "Select Voltage Level:", Kind::kText, 0, false, "SELECT_VOLTAGE", false},
      {kLowVoltage, "Low Voltage (100 to 120V)", Kind::kRadio, 3, false, "LOW_VOLTAGE_BUTTON", false},
      {kHighVoltage, "High Voltage (200 to 240V)", Kind::kRadio, 3, false, "HIGH_VOLTAGE_BUTTON", false},
      {kRedundant, "Redundant Power Sources", Kind::kCheckBox, 0, false, "REDUNDANT_BUTTON", false},
      {kConsoleDevicesGroup, "Console Devices", Kind::kGroup, 0, false, "CONSOLE_DEVICES", false},
      {kSelectConsoleText, "Select Console Devices:", Kind::kText, 0, false, "SELECT_CONSOLE", false},
      {kExistingConsole, "Use only existing console devices", Kind::kCheckBox, 0, false, "EXISTING_CONSOLE_BUTTON",
       true},
      {kExistingConsoleText, "Use existing console devices first. Then, if necessary :", Kind::kText, 0, false,
       "EXISTING_CONSOLE", true},
      {kQrlSwitch, "Add QRL Switch", Kind::kRadio, 4, false, "ADD_QRL_SWITCH", true},
      {kKvmSwitch, "Add KVM Switch", Kind::kRadio, 4, false, "ADD_KVM_SWITCH", true},
      {kOk, "OK", Kind::kButton, 0, false, {}, false},
  }};

  /// The suite holds a small rack when one of its objects is of this type.
  static constexpr std::string_view kSmallRackType = "SMALL_RACK_11U";
  /// The catalog rows Auto Connect may add are of this type followed by the
  /// description of the catalog menu's root.
  static constexpr std::string_view kOfferTypePrefix = "POWER_4_AUTOCONNECT_";

  struct SControlState {
    bool checked = false;
    bool enabled = true;
  };

  /// A form on the store; `ini` (may be null: nothing is read or written)
  /// holds the choices and the enabling keys of the current solution,
  /// `document` (may be null: no small rack, and the catalog offers nothing)
  /// the configuration and the catalog. Both must outlive the form.
  CAutoConnectPreferencesForm(CAutoConnectPreferences& store, CIni* ini, IDocServices* document);

  /// Opening: notes a small rack in the suite, reads the fifteen choices (the
  /// values Cancel goes back to) and the enabling keys, clears every control
  /// and sets them from the choices.
  void Open();
  /// The user clicked the control `id`: a check box toggles, a radio is
  /// checked (the others of its group unchecked), a PDU box notes itself as
  /// the last PDU clicked; then the controls are set again. Nothing for an
  /// unknown or a disabled control.
  void Click(int id);
  /// Defaults: the fifteen choices are read from their factory values, the
  /// controls cleared and set from them. The enabling keys and the small-rack
  /// flag stay; nothing is written.
  void Defaults();
  /// OK: false, with nothing stored, while OK is disabled. Otherwise the
  /// fifteen choices are taken from the controls (the amperage keeps its value
  /// when none of its radios is checked) and written to the settings; true.
  bool Accept();
  /// Cancel: the store gets back the values it held when the dialog opened;
  /// nothing is written.
  void Cancel();

  /// The state of the control `id`; an unknown id is unchecked and disabled.
  SControlState GetControl(int id) const;
  /// True when OK may be pressed.
  bool IsOkEnabled() const { return GetControl(kOk).enabled; }
  /// "RACK_PDU", "FE_PDU", "C13_PDU" or "C19_PDU": the PDU box clicked last;
  /// empty before any.
  const std::string& GetLastPduClicked() const { return lastPdu_; }
  bool HasSmallRack() const { return smallRack_; }
  CAutoConnectPreferences& GetStore() const { return store_; }

  /// The control of `id`; null for an unknown one.
  static const SControl* FindControl(int id);

  // --- Catalog menu searches (depth first, each level in order) ------------

  /// The first entry below `entry` whose display text is `text`; null when
  /// none is (or `entry` is null).
  static const CMenuEntry* FindMenuEntry(const CMenuEntry* entry, std::string_view text);
  /// Appends every component row below `entry` of the type `type`.
  static void CollectMenuComponents(const CMenuEntry* entry, std::string_view type,
                                    std::vector<const CTComponent*>& out);

 private:
  // Controls by index into kControls.
  static std::size_t IndexOf(int id);
  bool Checked(int id) const { return state_[IndexOf(id)].checked; }
  // Checking a radio unchecks the others of its group.
  void Check(int id, bool checked);
  // Sets the enabled state when the control's key allows it; otherwise the
  // control is left as it is.
  void SetEnabled(int id, bool enabled);
  void Disable(int id) { state_[IndexOf(id)].enabled = false; }
  void UncheckAndDisable(int id);
  // The control's enabling key is "true" (and, for the small-rack keys, the
  // suite holds no small rack).
  bool Allowed(int id) const;

  void LoadSettings(std::string_view attribute);
  void EnableControls();
  void ClearControls();
  void ApplyChoices();
  void UpdateControls();
  void CheckCatalogOffers();
  void CheckVoltageOffers();
  void CheckPduOffers();
  // The power devices of one voltage folder below "POWER", of the offer type.
  std::vector<const CTComponent*> OfferedRows(std::string_view folder) const;
  const CMenuEntry* MenuRoot() const;

  CAutoConnectPreferences& store_;
  CIni* ini_;
  IDocServices* document_;
  bool smallRack_ = false;
  std::string lastPdu_;
  CAutoConnectPreferences opened_;
  std::array<bool, kControls.size()> allowed_{};
  std::array<SControlState, kControls.size()> state_{};
};
