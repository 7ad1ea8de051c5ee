/*
 * Copies rack preferences between wx controls and form_, which keeps the working values. The
 * constructor builds the controls, opens the form and then shows its state through UpdateControls.
 * ReadControls brings the user's choices back before the form handles OK or a change of unit.
 * Radio buttons are matched to values by their place in the arrays, so button order, control ids
 * and index arithmetic must change together. Text set by the program goes through ChangeValue,
 * which sends no text event.
 */
#include "rules/wx/rack_preferences_dlg.h"

#include <wx/button.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace {

// Unit values in the order of the units_ buttons: UpdateControls and ReadControls use one index
// for both, so index 2 is the Inches button and kInches.
constexpr char kUnits[3] = {CRackPreferences::kMillimetres, CRackPreferences::kCentimetres,
                            CRackPreferences::kInches};

wxString Wx(const std::string& text) { return wxString::FromUTF8(text); }

}  // namespace

CRackPreferencesDlg::CRackPreferencesDlg(wxWindow* parent, CRackPreferences& store,
                                         IDocServices& document)
    : wxDialog(parent, wxID_ANY, "Rack Preferences"), form_(store, document) {
  CreateControls();
  form_.Open();
  UpdateControls();
}

void CRackPreferencesDlg::CreateControls() {
  auto* top = new wxBoxSizer(wxVERTICAL);
  auto* groups = new wxBoxSizer(wxHORIZONTAL);

  auto* baysSizer = new wxStaticBoxSizer(new wxStaticBox(this, 1054, "Side-wall Compartment Spaces"), wxVERTICAL);
  const char* baysTexts[3] = {"2 Bays", "3 Bays", "4 Bays"};
  for (int i = 0; i < 3; ++i) {
    // Button i has id 1055 + i and stands for i + 2 bays: i = 2 gives 1057 and "4 Bays".
    // wxRB_GROUP on the first button starts a new group, so a choice here does not clear those in
    // the other boxes.
    bays_[i] = new wxRadioButton(baysSizer->GetStaticBox(), kTwoBays + i, baysTexts[i], wxDefaultPosition,
                                 wxDefaultSize, i == 0 ? wxRB_GROUP : 0);
    baysSizer->Add(bays_[i], 0, wxALL, 4);
  }
  groups->Add(baysSizer, 1, wxEXPAND | wxALL, 6);

  sequenceBox_ = new wxStaticBox(this, 1058, "Rack Sequence Mode");
  auto* sequenceSizer = new wxStaticBoxSizer(sequenceBox_, wxVERTICAL);
  // The doubled ampersand shows as one; a single one would mark a keyboard shortcut.
  const char* sequenceTexts[3] = {"Expand Left", "Alternate Left  && Right", "Expand Right"};
  for (int i = 0; i < 3; ++i) {
    sequence_[i] = new wxRadioButton(sequenceBox_, kExpandLeft + i, sequenceTexts[i], wxDefaultPosition,
                                     wxDefaultSize, i == 0 ? wxRB_GROUP : 0);
    sequenceSizer->Add(sequence_[i], 0, wxALL, 4);
  }
  groups->Add(sequenceSizer, 1, wxEXPAND | wxALL, 6);
  top->Add(groups, 0, wxEXPAND);

  distanceBox_ = new wxStaticBox(this, 1069, "Distance");
  auto* distanceSizer = new wxStaticBoxSizer(distanceBox_, wxVERTICAL);
  auto* unitsSizer = new wxBoxSizer(wxHORIZONTAL);
  const char* unitTexts[3] = {"Millimeters", "Centimeters", "Inches"};
  for (int i = 0; i < 3; ++i) {
    units_[i] = new wxRadioButton(distanceBox_, kMillimetres + i, unitTexts[i], wxDefaultPosition,
                                  wxDefaultSize, i == 0 ? wxRB_GROUP : 0);
    unitsSizer->Add(units_[i], 0, wxALL, 4);
  }
  distanceSizer->Add(unitsSizer, 0, wxEXPAND);
  auto* grid = new wxFlexGridSizer(2, 2, 4, 8);
  grid->AddGrowableCol(0);
  racksLabel_ = new wxStaticText(distanceBox_, kRacksLabel, "Distance between Racks ");
  racksEdit_ = new wxTextCtrl(distanceBox_, kRacksEdit);
  floorLabel_ = new wxStaticText(distanceBox_, kFloorLabel, "Distance from Cabinet to Cable Channel");
  floorEdit_ = new wxTextCtrl(distanceBox_, kFloorEdit);
  for (wxTextCtrl* edit : {racksEdit_, floorEdit_}) edit->SetMaxLength(CRackPreferencesForm::kMaxDistanceLength);
  grid->Add(racksLabel_, 0, wxALIGN_CENTER_VERTICAL);
  grid->Add(racksEdit_, 0);
  grid->Add(floorLabel_, 0, wxALIGN_CENTER_VERTICAL);
  grid->Add(floorEdit_, 0);
  distanceSizer->Add(grid, 0, wxEXPAND | wxALL, 4);
  top->Add(distanceSizer, 0, wxEXPAND | wxALL, 6);

  auto* buttons = new wxBoxSizer(wxHORIZONTAL);
  buttons->Add(new wxButton(this, kDefaults, "Defaults"), 0, wxALL, 4);
  buttons->AddStretchSpacer();
  auto* ok = new wxButton(this, wxID_OK, "OK");
  ok->SetDefault();
  buttons->Add(ok, 0, wxALL, 4);
  buttons->Add(new wxButton(this, wxID_CANCEL, "Cancel"), 0, wxALL, 4);
  top->Add(buttons, 0, wxEXPAND | wxALL, 4);
  SetSizerAndFit(top);

  // Button events travel up from the child to the dialog. Cancel has no handler here, so
  // wxDialog's own handling closes the dialog without ReadControls or Accept.
  Bind(wxEVT_BUTTON, &CRackPreferencesDlg::OnOK, this, wxID_OK);
  Bind(wxEVT_BUTTON, &CRackPreferencesDlg::OnDefaults, this, kDefaults);
  Bind(wxEVT_RADIOBUTTON, &CRackPreferencesDlg::OnMillimeters, this, kMillimetres);
  Bind(wxEVT_RADIOBUTTON, &CRackPreferencesDlg::OnCentimeters, this, kCentimetres);
  Bind(wxEVT_RADIOBUTTON, &CRackPreferencesDlg::OnInches, this, kInches);
  // One binding covers the id range 1064 to 1065, so both edits must keep ids inside it.
  Bind(wxEVT_TEXT, &CRackPreferencesDlg::OnEditUpdate, this, kRacksEdit, kFloorEdit);
}

void CRackPreferencesDlg::UpdateControls() {
  const auto& c = form_.Controls();
  // A static box enables and disables its children with it: the boxes first,
  // then each control on its own.
  sequenceBox_->Enable(c.sequenceEnabled);
  distanceBox_->Enable(c.distanceEnabled);

  for (int i = 0; i < 3; ++i) sequence_[i]->Enable(c.sequenceEnabled);
  sequence_[c.sequenceMode - 1]->SetValue(true);

  const bool baysEnabled[3] = {c.twoBaysEnabled, c.threeBaysEnabled, c.fourBaysEnabled};
  for (int i = 0; i < 3; ++i) bays_[i]->Enable(baysEnabled[i]);
  // 3 bays selects bays_[1]; a count outside 2 to 4 leaves the buttons as they are.
  if (c.bays >= 2 && c.bays <= 4) bays_[c.bays - 2]->SetValue(true);

  for (int i = 0; i < 3; ++i) {
    units_[i]->Enable(c.distanceEnabled);
    if (kUnits[i] == c.unit) units_[i]->SetValue(true);
  }
  // ChangeValue: the program's own texts do not pass the typing filter.
  racksEdit_->ChangeValue(Wx(c.racksText));
  floorEdit_->ChangeValue(Wx(c.floorText));
  racksLabel_->Enable(c.racksEnabled);
  racksEdit_->Enable(c.racksEnabled);
  floorLabel_->Enable(c.floorEnabled);
  floorEdit_->Enable(c.floorEnabled);
}

void CRackPreferencesDlg::ReadControls() {
  auto& c = form_.Controls();
  // Stays 0 when no bays button is set, while the mode and unit below fall back to Expand Left and
  // millimetres.
  c.bays = 0;
  for (int i = 0; i < 3; ++i)
    if (bays_[i]->GetValue()) c.bays = 2 + i;
  c.sequenceMode = CRackPreferences::kExpandLeft;
  for (int i = 0; i < 3; ++i)
    if (sequence_[i]->GetValue()) c.sequenceMode = 1 + i;
  c.unit = CRackPreferences::kMillimetres;
  for (int i = 0; i < 3; ++i)
    if (units_[i]->GetValue()) c.unit = kUnits[i];
  c.racksText = racksEdit_->GetValue().utf8_string();
  c.floorText = floorEdit_->GetValue().utf8_string();
}

void CRackPreferencesDlg::ChangeUnit(char unit) {
  // The typed texts must reach the form first, or ChangeUnit would work on those last copied and
  // the user's edits would be overwritten below.
  ReadControls();
  form_.ChangeUnit(unit);
  const auto& c = form_.Controls();
  racksEdit_->ChangeValue(Wx(c.racksText));
  floorEdit_->ChangeValue(Wx(c.floorText));
}

void CRackPreferencesDlg::OnOK(wxCommandEvent&) {
  ReadControls();
  if (!form_.Accept()) return;  // the form showed why; the dialog stays open
  // The event is not skipped, so wxDialog's own OK handling does not run and the closing is done
  // here. EndModal is valid only in a modal run; otherwise the window is hidden with the return
  // code set.
  if (IsModal()) {
    EndModal(wxID_OK);
  } else {
    SetReturnCode(wxID_OK);
    Hide();
  }
}

void CRackPreferencesDlg::OnDefaults(wxCommandEvent&) {
  // The controls are not read first: whatever the user had changed in them is replaced by the
  // form's state.
  form_.Defaults();
  UpdateControls();
  Refresh();
}

void CRackPreferencesDlg::OnMillimeters(wxCommandEvent&) { ChangeUnit(CRackPreferences::kMillimetres); }
void CRackPreferencesDlg::OnCentimeters(wxCommandEvent&) { ChangeUnit(CRackPreferences::kCentimetres); }
void CRackPreferencesDlg::OnInches(wxCommandEvent&) { ChangeUnit(CRackPreferences::kInches); }

void CRackPreferencesDlg::OnEditUpdate(wxCommandEvent& event) {
  auto* edit = dynamic_cast<wxTextCtrl*>(event.GetEventObject());
  if (edit == nullptr) return;
  std::string text = edit->GetValue().utf8_string();
  long caret = edit->GetInsertionPoint();
  if (!CRackPreferencesForm::FilterDistanceText(text, caret)) return;
  // ChangeValue sends no new text event, so the handler does not call itself. Replacing the text
  // loses the insertion point, so the caret is set afterwards.
  edit->ChangeValue(Wx(text));
  edit->SetInsertionPoint(caret);
}
