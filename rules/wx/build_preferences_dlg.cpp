/*
 * Lays out one titled box of radios per option group, plus a check box, and mirrors the form's
 * state in them. The radios come from the form's button table, while the boxes' titles and column
 * counts are set here. Each click goes to the form by control id, after which all buttons are set
 * again from it. OK makes the form accept and ends the dialog, while Cancel is left to wxDialog
 * and never reaches the form.
 */
#include "rules/wx/build_preferences_dlg.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

namespace {

using Group = CBuildPreferencesForm::Group;

wxString Wx(std::string_view text) { return wxString::FromUTF8(text.data(), text.size()); }

}  // namespace

CBuildPreferencesDlg::CBuildPreferencesDlg(wxWindow* parent, CBuildPreferencesForm& form)
    : wxDialog(parent, wxID_ANY, "Build Preferences"), form_(form) {
  CreateControls();
  form_.Open();
  UpdateControls();
}

void CBuildPreferencesDlg::CreateControls() {
  auto* top = new wxBoxSizer(wxVERTICAL);
  struct SBox {
    Group group;
    int id;
    const char* title;
    const char* label;  // the line above the radios; null for none
    int columns;
  };
  const SBox boxes[] = {{Group::kRack, 1031, "Rack Type", nullptr, 1},
                        {Group::kPower, 1034, "Voltage Options", nullptr, 2},
                        {Group::kConsole, 1037, "Console Selector", "If the suite has no monitor:", 1},
                        {Group::kExtra, 1040, "Extra Components Option", "When build does not use extra components:", 1}};
  for (const SBox& box : boxes) {
    auto* sizer = new wxStaticBoxSizer(new wxStaticBox(this, box.id, box.title), wxVERTICAL);
    // The radios are children of their box, not of the dialog, which also keeps the groups of
    // different boxes apart.
    wxWindow* holder = sizer->GetStaticBox();
    if (box.label != nullptr) sizer->Add(new wxStaticText(holder, wxID_ANY, box.label), 0, wxALL, 4);
    auto* grid = new wxGridSizer(box.columns, 4, 16);
    bool first = true;
    for (const auto& button : CBuildPreferencesForm::kButtons) {
      // The whole table is scanned for each box, so a group's buttons need not be adjacent in it;
      // they are still created one after the other, as the radio group requires.
      if (button.group != box.group) continue;
      auto* radio = new wxRadioButton(holder, button.id, Wx(button.text), wxDefaultPosition, wxDefaultSize,
                                      first ? wxRB_GROUP : 0);
      first = false;
      radios_[button.id] = radio;
      grid->Add(radio, 0, wxALL, 2);
    }
    // A value that matches no radio leaves the group unchecked; GTK cannot
    // uncheck a radio, so a hidden last member of the group is checked instead.
    auto* none = new wxRadioButton(holder, wxID_ANY, wxEmptyString);
    none->Hide();
    noneOf_[static_cast<int>(box.group)] = none;
    sizer->Add(grid, 0, wxEXPAND | wxALL, 4);
    top->Add(sizer, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 8);
  }
  // The form's table must contain this id, since the result is used without a null test.
  const auto* showButton = CBuildPreferencesForm::FindButton(CBuildPreferencesForm::kShowCheckBox);
  show_ = new wxCheckBox(this, CBuildPreferencesForm::kShowCheckBox, Wx(showButton->text));
  top->Add(show_, 0, wxALL, 10);

  auto* buttons = new wxBoxSizer(wxHORIZONTAL);
  auto* ok = new wxButton(this, wxID_OK, "OK");
  ok->SetDefault();
  buttons->Add(ok, 0, wxALL, 4);
  buttons->Add(new wxButton(this, wxID_CANCEL, "Cancel"), 0, wxALL, 4);
  buttons->Add(new wxButton(this, CBuildPreferencesForm::kDefaultsButton, "Defaults"), 0, wxALL, 4);
  top->Add(buttons, 0, wxALIGN_RIGHT | wxALL, 4);
  SetSizerAndFit(top);

  // Radio events are taken from any id, but the check box is bound by its own.
  Bind(wxEVT_RADIOBUTTON, &CBuildPreferencesDlg::OnButton, this);
  Bind(wxEVT_CHECKBOX, &CBuildPreferencesDlg::OnButton, this, CBuildPreferencesForm::kShowCheckBox);
  Bind(wxEVT_BUTTON, &CBuildPreferencesDlg::OnOK, this, wxID_OK);
  Bind(wxEVT_BUTTON, &CBuildPreferencesDlg::OnDefaults, this, CBuildPreferencesForm::kDefaultsButton);
}

void CBuildPreferencesDlg::UpdateControls() {
  // Must precede the loop: a hidden radio checked afterwards would uncheck the group's real
  // choice. If no button of a group is checked in the form, the hidden one simply stays checked.
  for (auto& [group, none] : noneOf_) none->SetValue(true);
  for (auto& [id, radio] : radios_) {
    const auto state = form_.GetButton(id);
    radio->Enable(state.enabled);
    if (state.checked) radio->SetValue(true);
  }
  const auto state = form_.GetButton(CBuildPreferencesForm::kShowCheckBox);
  show_->Enable(state.enabled);
  // A check box can be cleared directly, so unlike the radios it takes the state both ways.
  show_->SetValue(state.checked);
}

void CBuildPreferencesDlg::OnButton(wxCommandEvent& event) {
  form_.Click(event.GetId());
  UpdateControls();
}

void CBuildPreferencesDlg::OnOK(wxCommandEvent&) {
  // The form writes first, so the settings are in place when ShowModal returns wxID_OK to the
  // caller.
  form_.Accept();
  if (IsModal()) {
    EndModal(wxID_OK);
  } else {
    SetReturnCode(wxID_OK);
    Hide();
  }
}

void CBuildPreferencesDlg::OnDefaults(wxCommandEvent&) {
  // The dialog stays open, showing the form's new values.
  form_.Defaults();
  UpdateControls();
}
