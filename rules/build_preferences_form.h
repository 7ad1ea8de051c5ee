// What the Build Preferences dialog shows and decides, without a window: its
// twelve buttons (checked, enabled), filled from the store, what a click
// changes, Defaults and OK. The wx dialog copies the buttons to and from this
// state, so every rule of the dialog is tested without a display.
//
// The power options are offered by what the loaded catalog holds: a radio is
// enabled when some catalog row belongs to its family ("LV_RACKPDU",
// "HV_RACKPDU", "LV_UPS", "HV_UPS"), so the catalog says which distribution
// units and UPSs Build may add, not the program.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "rules/build_preferences.h"

class CIni;
class IDocServices;

class CBuildPreferencesForm {
 public:
  /// Which value a button sets.
  enum class Group { kRack, kPower, kConsole, kExtra, kShow };

  /// One button of the dialog: its control id, the value it sets when clicked
  /// (the check box toggles "show" instead), its text, and for a power radio
  /// the catalog family that offers it.
  struct SButton {
    int id;
    Group group;
    std::string_view value;
    std::string_view text;
    std::string_view family;
  };

  static constexpr int kShowCheckBox = 1004;
  static constexpr int kDefaultsButton = 1028;

  /// The twelve buttons in the dialog's order.
  static constexpr std::array<SButton, 12> kButtons = {{
      {1007, Group::kRack, CBuildPreferences::kStandardRack, "Tarsel Standard Rack 42u", {}},
      {1010, Group::kRack, CBuildPreferences::kSmallRack, "Tarsel Standard Rack 25u", {}},
      {1055, Group::kRack, CBuildPreferences::kEnterpriseRack, "Tarsel Enterprise Rack 42u", {}},
      {1012, Group::kPower, CBuildPreferences::kLowVoltagePdu, "Low Voltage PDU (100-120V ac)", "LV_RACKPDU"},
      {1015, Group::kPower, CBuildPreferences::kHighVoltagePdu, "High Voltage PDU (200-240V ac)", "HV_RACKPDU"},
      {1018, Group::kPower, CBuildPreferences::kLowVoltageUps, "Low Voltage UPS", "LV_UPS"},
      {1023, Group::kPower, CBuildPreferences::kHighVoltageUps, "High Voltage UPS", "HV_UPS"},
      {1021, Group::kConsole, CBuildPreferences::kAddConsoleSwitch, "Add one primary console switch", {}},
      {1022, Group::kConsole, CBuildPreferences::kNoConsoleSwitch, "Do not add a console switch", {}},
      {1025, Group::kExtra, CBuildPreferences::kExtraDelete, "Delete them", {}},
      {1024, Group::kExtra, CBuildPreferences::kExtraToFloor, "Place them outside the rack", {}},
      {kShowCheckBox, Group::kShow, CBuildPreferences::kShowDialog, "Show Build Preferences before Build", {}},
  }};

  struct SButtonState {
    bool checked = false;
    bool enabled = true;
  };

  /// A form on the store; `ini` (may be null: nothing is read or written) holds
  /// the five keys, `document` (may be null: no power option is offered) the
  /// catalog. Both must outlive the form.
  CBuildPreferencesForm(CBuildPreferences& store, CIni* ini, IDocServices* document);

  /// Opening: reads the five values from the settings (a missing key gives an
  /// empty value), clears every button, then sets them.
  void Open();
  /// Sets the buttons from the store: the power radios enabled by the catalog,
  /// every other button enabled; each value checks the button of exactly that
  /// value (none in its group for any other value; a disabled power radio
  /// can still be checked), the check box when show is "SHOW_DLG_BUILD".
  void UpdateControls();
  /// The user clicked the button `id`: a radio sets its value, the check box
  /// toggles show by its value ("SHOW_DLG_BUILD" becomes "NO_SHOW_DLG_BUILD",
  /// anything else "SHOW_DLG_BUILD"); the buttons are set again. Nothing for
  /// an unknown id.
  void Click(int id);
  /// Defaults: the five values become the factory choices and the buttons are
  /// cleared and set again; nothing is written.
  void Defaults();
  /// OK: writes the five keys in order (only those the settings file has);
  /// the dialog may close. Cancel writes nothing and needs no call.
  void Accept();

  /// The state of the button `id`; an unknown id is unchecked and disabled.
  SButtonState GetButton(int id) const;
  CBuildPreferences& GetStore() const { return store_; }

  /// The button of `id`; null for an unknown one.
  static const SButton* FindButton(int id);

 private:
  void ClearControls();
  // For each button, whether it has a family and a catalog row belongs to it.
  std::array<bool, kButtons.size()> OfferedByCatalog() const;

  CBuildPreferences& store_;
  CIni* ini_;
  IDocServices* document_;
  std::array<SButtonState, kButtons.size()> state_{};
};
