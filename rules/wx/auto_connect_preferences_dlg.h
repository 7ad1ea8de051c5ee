// The modal "Auto Connect Preferences" dialog: the kinds of connection Auto
// Connect makes, the power and console devices it may use or add, voltage,
// amperage and redundancy. What it shows and decides is
// CAutoConnectPreferencesForm; the dialog only copies its controls.
#pragma once

#include <map>

#include <wx/dialog.h>

#include "rules/auto_connect_preferences_form.h"

class wxRadioButton;

class CAutoConnectPreferencesDlg : public wxDialog {
 public:
  /// The dialog on `form`, which it opens (reading the settings). Run it with
  /// ShowModal: wxID_OK once OK wrote the settings, wxID_CANCEL when the form
  /// went back to the values it opened with. The controls carry the form's ids.
  CAutoConnectPreferencesDlg(wxWindow* parent, CAutoConnectPreferencesForm& form);

 private:
  void CreateControls();
  /// Shows the form's controls: checked, enabled, and OK.
  void UpdateControls();

  void OnControl(wxCommandEvent& event);
  void OnOK(wxCommandEvent& event);
  void OnCancel(wxCommandEvent& event);
  void OnDefaults(wxCommandEvent& event);
  void OnClose(wxCloseEvent& event);
  void Finish(int code);

  CAutoConnectPreferencesForm& form_;
  std::map<int, wxWindow*> controls_;
  // By radio group: the hidden radio that is checked when the form checks
  // none of the group (GTK cannot uncheck a radio).
  std::map<int, wxRadioButton*> noneOf_;
};
