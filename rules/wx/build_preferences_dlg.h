// The modal "Build Preferences" dialog: the rack kind, the power option, the
// console switch and what Build does with unused components, and whether the
// dialog comes before a build. What it shows and decides is
// CBuildPreferencesForm; the dialog only copies its buttons.
#pragma once

#include <map>

#include <wx/dialog.h>

#include "rules/build_preferences_form.h"

class wxCheckBox;
class wxRadioButton;

class CBuildPreferencesDlg : public wxDialog {
 public:
  /// The dialog on `form`, which it opens (reading the settings). Run it with
  /// ShowModal: wxID_OK once OK wrote the settings, wxID_CANCEL when nothing
  /// was written. The buttons carry the form's control ids.
  CBuildPreferencesDlg(wxWindow* parent, CBuildPreferencesForm& form);

 private:
  void CreateControls();
  /// Shows the form's buttons: checked and enabled.
  void UpdateControls();

  void OnButton(wxCommandEvent& event);
  void OnOK(wxCommandEvent& event);
  void OnDefaults(wxCommandEvent& event);

  CBuildPreferencesForm& form_;
  std::map<int, wxRadioButton*> radios_;
  // By group: the hidden radio that is checked when no value matches.
  std::map<int, wxRadioButton*> noneOf_;
  wxCheckBox* show_ = nullptr;
};
