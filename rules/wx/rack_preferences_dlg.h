// The modal "Rack Preferences" dialog on the document's store: side-wall bays,
// rack sequence mode, the unit and the two distances. What it shows and
// decides is CRackPreferencesForm; the dialog only copies controls.
#pragma once

#include <wx/dialog.h>

#include "rules/rack_preferences_form.h"

class wxRadioButton;
class wxStaticBox;
class wxStaticText;
class wxTextCtrl;
class IDocServices;

class CRackPreferencesDlg : public wxDialog {
 public:
  /// Control ids, so that tests and help texts can find the controls.
  enum : int {
    kTwoBays = 1055,
    kThreeBays = 1056,
    kFourBays = 1057,
    kExpandLeft = 1059,
    kAlternate = 1060,
    kExpandRight = 1061,
    kRacksLabel = 1062,
    kFloorLabel = 1063,
    kRacksEdit = 1064,
    kFloorEdit = 1065,
    kMillimetres = 1066,
    kCentimetres = 1067,
    kInches = 1068,
    kDefaults = 1028,
  };

  /// The dialog on `store`, filled from it; `document` shows its messages and
  /// takes the modified flags. Run it with ShowModal: wxID_OK once OK stored the
  /// values, wxID_CANCEL when nothing was stored.
  CRackPreferencesDlg(wxWindow* parent, CRackPreferences& store, IDocServices& document);

 private:
  void CreateControls();
  /// Shows the form's state in the controls, and reads the user's choices back.
  void UpdateControls();
  void ReadControls();
  void ChangeUnit(char unit);

  void OnOK(wxCommandEvent& event);
  void OnDefaults(wxCommandEvent& event);
  void OnMillimeters(wxCommandEvent& event);
  void OnCentimeters(wxCommandEvent& event);
  void OnInches(wxCommandEvent& event);
  void OnEditUpdate(wxCommandEvent& event);

  CRackPreferencesForm form_;
  wxRadioButton* bays_[3] = {};
  wxStaticBox* sequenceBox_ = nullptr;
  wxRadioButton* sequence_[3] = {};
  wxStaticBox* distanceBox_ = nullptr;
  wxRadioButton* units_[3] = {};
  wxStaticText* racksLabel_ = nullptr;
  wxTextCtrl* racksEdit_ = nullptr;
  wxStaticText* floorLabel_ = nullptr;
  wxTextCtrl* floorEdit_ = nullptr;
};
