// What the Rack Preferences dialog shows and decides, without a window: the
// state of its controls, filled from the store, the unit switch of the two
// distances, the filter of their edit boxes, Defaults and OK. The wx dialog
// copies the controls to and from this state, so every rule of the dialog is
// tested without a display.
#pragma once

#include <string>

#include "model/rack_preferences.h"

class IDocServices;

/// The controls of the dialog.
struct SRackPreferencesControls {
  int bays = 2;                   // the checked bays radio: 2, 3 or 4 (anything else: none)
  bool twoBaysEnabled = false;
  bool threeBaysEnabled = false;
  bool fourBaysEnabled = false;
  int sequenceMode = CRackPreferences::kExpandLeft;  // the checked sequence radio, 1 to 3
  bool sequenceEnabled = false;   // the three sequence radios and their group box
  bool distanceEnabled = false;   // the "Distance" group and its three unit radios
  char unit = CRackPreferences::kMillimetres;  // the checked unit radio
  std::string racksText;          // the edit box of the distance between racks
  bool racksEnabled = false;      // that box and its label
  std::string floorText;          // the edit box of the distance to the cable channel
  bool floorEnabled = false;
};

class CRackPreferencesForm {
 public:
  /// The distances shown in the dialog's edit boxes have at most this many characters.
  static constexpr int kMaxDistanceLength = 6;
  /// The largest distances OK accepts, in millimetres.
  static constexpr double kMaxDistanceRacksMm = 2000.0;
  static constexpr double kMaxDistanceFloorMm = 610.0;

  /// A form on the document's store; `document` shows the messages and takes
  /// the modified flags.
  CRackPreferencesForm(CRackPreferences& store, IDocServices& document);

  /// Opening: remembers the edited fields (to tell a change on OK) and fills
  /// the controls from the store.
  void Open();
  /// Fills every control from the store.
  void UpdateControls();
  /// The user chose a unit radio: both edit boxes are converted from the shown
  /// unit to `unit` and rewritten "%6.2f"; the store is not touched. Nothing
  /// happens when `unit` is already shown.
  void ChangeUnit(char unit);
  /// Defaults: the controls show the settings of the suite's first rack (the
  /// document's configuration writes them into the store); then the five
  /// edited fields are put back, so only OK makes them the stored ones. The
  /// allowed bays, the sequence-mode flag and the rack type keep what the
  /// suite wrote. With no rack in the suite the controls show the store.
  void Defaults();
  /// OK: checks both applicable distances against their limits (a refused one
  /// shows its message and stores nothing: false), then stores the unit, the
  /// distances, the sequence mode and the bays, and marks the document modified
  /// when one of the five edited fields changed. True when the dialog may close.
  bool Accept();

  /// The controls as the dialog shows them; the dialog writes the user's
  /// choices here before ChangeUnit and Accept.
  SRackPreferencesControls& Controls() { return controls_; }
  const SRackPreferencesControls& Controls() const { return controls_; }
  /// The unit the edit boxes show now.
  char GetShownUnit() const { return shownUnit_; }

  /// The edit filter: removes every character that is not a digit or "."; when
  /// something was removed the caret moves back by one (when above 0). True
  /// when the text changed.
  static bool FilterDistanceText(std::string& text, long& caret);

 private:
  CRackPreferences& store_;
  IDocServices& document_;
  SRackPreferencesControls controls_;
  char shownUnit_ = CRackPreferences::kMillimetres;
  CRackPreferences::SEdited opened_;
};
