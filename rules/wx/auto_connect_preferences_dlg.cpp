/*
 * Builds the dialog's controls from a placement table and the form's own control descriptions,
 * then keeps them in step with the form. Clicks and the Defaults button change the form first, and
 * then every control is set again from the form's state, so the widgets hold no decisions of their
 * own. OK, Cancel and closing the window tell the form before the dialog ends. Controls are found
 * by the form's ids, and each radio group has an extra hidden radio that stands for no choice.
 */
#include "rules/wx/auto_connect_preferences_dlg.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/stattext.h>

namespace {

using Form = CAutoConnectPreferencesForm;
using Kind = Form::Kind;

// The length is passed along because a string_view need not end in a null character.
wxString Wx(std::string_view text) { return wxString::FromUTF8(text.data(), text.size()); }

// Where each control goes: the section it belongs to and how far it is
// indented under what it depends on. The sections' titles stand for the group
// boxes; they are plain texts so that greying a section greys nothing else,
// exactly as the form says.
enum class Section { kScope, kKinds, kPower, kConsole };
struct SPlace {
  int id;
  Section section;
  int indent;
};
// The order here is the order of creation, which is also how wxWidgets forms radio groups. Keep
// the radios of one group next to each other: splitting them would start a second group and
// overwrite the first one's entry in noneOf_. Each id must be known to the form, as the lookup
// result is used directly.
constexpr SPlace kPlaces[] = {
    {Form::kAllComponents, Section::kScope, 0},     {Form::kSelectedComponent, Section::kScope, 0},
    {Form::kPower, Section::kKinds, 0},             {Form::kIncludeCards, Section::kKinds, 1},
    {Form::kConsole, Section::kKinds, 0},           {Form::kRio, Section::kKinds, 0},
    {Form::kPowerDevicesGroup, Section::kPower, 0}, {Form::kSelectPowerText, Section::kPower, 1},
    {Form::kExistingPower, Section::kPower, 1},     {Form::kExistingPowerText, Section::kPower, 1},
    {Form::kRackPdu, Section::kPower, 2},           {Form::kFePdu, Section::kPower, 2},
    {Form::kC13Pdu, Section::kPower, 2},            {Form::kC19Pdu, Section::kPower, 2},
    {Form::k30Amp, Section::kPower, 3},             {Form::k60Amp, Section::kPower, 3},
    {Form::k3Phase, Section::kPower, 3},            {Form::kAddUps, Section::kPower, 2},
    {Form::kSelectVoltageText, Section::kPower, 1}, {Form::kLowVoltage, Section::kPower, 2},
    {Form::kHighVoltage, Section::kPower, 2},       {Form::kRedundant, Section::kPower, 1},
    {Form::kConsoleDevicesGroup, Section::kConsole, 0}, {Form::kSelectConsoleText, Section::kConsole, 1},
    {Form::kExistingConsole, Section::kConsole, 1}, {Form::kExistingConsoleText, Section::kConsole, 1},
    {Form::kQrlSwitch, Section::kConsole, 2},       {Form::kKvmSwitch, Section::kConsole, 2},
};

// Pixels per indent level, so a control at level 2 starts 36 pixels in.
constexpr int kIndent = 18;

}  // namespace

// CreateControls needs only the form's static descriptions and can therefore run before Open.
// UpdateControls must come last, since it needs both the widgets and the opened form.
CAutoConnectPreferencesDlg::CAutoConnectPreferencesDlg(wxWindow* parent, CAutoConnectPreferencesForm& form)
    : wxDialog(parent, wxID_ANY, "Auto Connect Preferences"), form_(form) {
  CreateControls();
  form_.Open();
  UpdateControls();
}

void CAutoConnectPreferencesDlg::CreateControls() {
  auto* columns = new wxBoxSizer(wxHORIZONTAL);
  auto* left = new wxBoxSizer(wxVERTICAL);
  auto* right = new wxBoxSizer(wxVERTICAL);
  std::map<Section, wxBoxSizer*> sections;
  for (Section s : {Section::kScope, Section::kKinds, Section::kPower, Section::kConsole})
    sections[s] = new wxBoxSizer(wxVERTICAL);
  // The amperage radios stand in one row below the PDUs.
  wxBoxSizer* amperage = nullptr;
  // 0 means no group is open, so a radio's group number must not be 0, or its first radio would
  // not get wxRB_GROUP.
  int group = 0;  // the radio group being made
  for (std::size_t i = 0; i < std::size(kPlaces); ++i) {
    const SPlace& place = kPlaces[i];
    const Form::SControl* control = Form::FindControl(place.id);
    wxWindow* window = nullptr;
    if (control->kind == Kind::kCheckBox) {
      window = new wxCheckBox(this, control->id, Wx(control->text));
    } else if (control->kind == Kind::kRadio) {
      // wxRB_GROUP starts a new group and later radios without the flag join it, so only the first
      // radio of each group carries it.
      window = new wxRadioButton(this, control->id, Wx(control->text), wxDefaultPosition, wxDefaultSize,
                                 control->group != group ? wxRB_GROUP : 0);
      group = control->group;
    } else {
      auto* text = new wxStaticText(this, control->id, Wx(control->text));
      if (control->kind == Kind::kGroup) text->SetFont(text->GetFont().Bold());
      window = text;
    }
    controls_[control->id] = window;
    // A hidden control is still created and recorded, so UpdateControls sets it like the others.
    if (control->hidden) window->Hide();

    const bool inAmperage = control->kind == Kind::kRadio && control->group == Form::FindControl(Form::k30Amp)->group;
    // The row is made when the first amperage radio turns up and takes that radio's indent: level
    // 3 gives 54 pixels. The later ones are added to the same row.
    if (inAmperage && amperage == nullptr) {
      amperage = new wxBoxSizer(wxHORIZONTAL);
      amperage->AddSpacer(place.indent * kIndent);
      sections[place.section]->Add(amperage, 0);
    }
    if (inAmperage) {
      amperage->Add(window, 0, wxALL, 3);
    } else {
      auto* row = new wxBoxSizer(wxHORIZONTAL);
      row->AddSpacer(place.indent * kIndent);
      row->Add(window, 0, wxALL, 3);
      sections[place.section]->Add(row, 0);
    }

    // After the last radio of a group, its hidden member that stands for no
    // choice: made without wxRB_GROUP, it joins the group.
    const bool groupEnds = control->kind == Kind::kRadio &&
                           (i + 1 == std::size(kPlaces) || Form::FindControl(kPlaces[i + 1].id)->group != group);
    // The hidden radio has to be created now, before the next group's first radio, or it would
    // join that group instead. The end is recognised by the next control's group number alone,
    // whatever its kind, so a control following a group must not share its number.
    if (groupEnds) {
      auto* none = new wxRadioButton(this, wxID_ANY, wxEmptyString);
      none->Hide();
      noneOf_[group] = none;
      group = 0;
    }
  }

  left->Add(sections[Section::kScope], 0, wxEXPAND | wxALL, 6);
  left->Add(new wxStaticLine(this), 0, wxEXPAND | wxLEFT | wxRIGHT, 6);
  left->Add(sections[Section::kKinds], 0, wxEXPAND | wxALL, 6);
  left->Add(new wxStaticLine(this), 0, wxEXPAND | wxLEFT | wxRIGHT, 6);
  left->Add(sections[Section::kConsole], 0, wxEXPAND | wxALL, 6);
  right->Add(sections[Section::kPower], 0, wxEXPAND | wxALL, 6);
  columns->Add(left, 0, wxEXPAND);
  columns->Add(new wxStaticLine(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxLI_VERTICAL), 0,
               wxEXPAND | wxTOP | wxBOTTOM, 6);
  columns->Add(right, 0, wxEXPAND);

  auto* top = new wxBoxSizer(wxVERTICAL);
  top->Add(columns, 0, wxEXPAND | wxALL, 4);
  auto* buttons = new wxBoxSizer(wxHORIZONTAL);
  auto* ok = new wxButton(this, wxID_OK, "OK");
  ok->SetDefault();
  // The form knows this button by its own id, not wxID_OK. Recording it here lets UpdateControls
  // enable or grey it; Cancel and Defaults are not recorded and stay enabled.
  controls_[Form::kOk] = ok;
  buttons->Add(ok, 0, wxALL, 4);
  buttons->Add(new wxButton(this, wxID_CANCEL, "Cancel"), 0, wxALL, 4);
  buttons->Add(new wxButton(this, Form::kDefaults, "Defaults"), 0, wxALL, 4);
  top->Add(buttons, 0, wxALIGN_RIGHT | wxALL, 4);
  SetSizerAndFit(top);

  // Bound without an id, so these two handlers serve every check box and radio in the dialog.
  Bind(wxEVT_CHECKBOX, &CAutoConnectPreferencesDlg::OnControl, this);
  Bind(wxEVT_RADIOBUTTON, &CAutoConnectPreferencesDlg::OnControl, this);
  Bind(wxEVT_BUTTON, &CAutoConnectPreferencesDlg::OnOK, this, wxID_OK);
  Bind(wxEVT_BUTTON, &CAutoConnectPreferencesDlg::OnCancel, this, wxID_CANCEL);
  Bind(wxEVT_BUTTON, &CAutoConnectPreferencesDlg::OnDefaults, this, Form::kDefaults);
  Bind(wxEVT_CLOSE_WINDOW, &CAutoConnectPreferencesDlg::OnClose, this);
}

void CAutoConnectPreferencesDlg::UpdateControls() {
  // The hidden radios go first: checking a radio unchecks the rest of its group, so doing this
  // after the loop would wipe out the real choices. SetValue sends no event, so this does not lead
  // back into OnControl.
  for (auto& [group, none] : noneOf_) none->SetValue(true);
  for (auto& [id, window] : controls_) {
    const Form::SControlState state = form_.GetControl(id);
    window->Enable(state.enabled);
    if (auto* box = dynamic_cast<wxCheckBox*>(window)) box->SetValue(state.checked);
    // Radios are only ever checked here, never unchecked; the group does that itself.
    if (auto* radio = dynamic_cast<wxRadioButton*>(window); radio != nullptr && state.checked) radio->SetValue(true);
  }
}

void CAutoConnectPreferencesDlg::OnControl(wxCommandEvent& event) {
  // One click may change the state of other controls, so all of them are refreshed and the form's
  // answer replaces what the widget showed.
  form_.Click(event.GetId());
  UpdateControls();
}

void CAutoConnectPreferencesDlg::OnOK(wxCommandEvent&) {
  // When the form does not accept, the dialog stays open with its controls as they are.
  if (!form_.Accept()) return;
  Finish(wxID_OK);
}

void CAutoConnectPreferencesDlg::OnCancel(wxCommandEvent&) {
  form_.Cancel();
  Finish(wxID_CANCEL);
}

// The event is not skipped, so the window is only ended or hidden here, and destroying it is left
// to its owner.
void CAutoConnectPreferencesDlg::OnClose(wxCloseEvent&) {
  form_.Cancel();
  Finish(wxID_CANCEL);
}

void CAutoConnectPreferencesDlg::OnDefaults(wxCommandEvent&) {
  form_.Defaults();
  UpdateControls();
}

void CAutoConnectPreferencesDlg::Finish(int code) {
  // EndModal may only be called while ShowModal is running; otherwise the code is stored and the
  // window hidden.
  if (IsModal()) {
    EndModal(code);
  } else {
    SetReturnCode(code);
    Hide();
  }
}
