/*
 * Turns the five stored preference strings into checked and enabled flags, and clicks back into
 * strings. The store is the single source: Click and Defaults change it first, then UpdateControls
 * derives every flag from it again. Settings are read in Open and written in Accept, so edits in
 * between live only in the shared store.
 */
#include "rules/build_preferences_form.h"

#include <algorithm>

#include "catalog/database.h"
#include "catalog/xml_base.h"
#include "foundation/services.h"

namespace {

using Group = CBuildPreferencesForm::Group;

const std::string& ValueOf(const CBuildPreferences& store, Group group) {
  switch (group) {
    case Group::kRack: return store.GetRack();
    case Group::kPower: return store.GetPower();
    case Group::kConsole: return store.GetConsoleSwitch();
    case Group::kExtra: return store.GetExtraComponents();
    // The show value is returned after the switch, so every path returns a reference into the
    // store, valid as long as the store is.
    case Group::kShow: break;
  }
  return store.GetShowDialog();
}

}  // namespace

CBuildPreferencesForm::CBuildPreferencesForm(CBuildPreferences& store, CIni* ini, IDocServices* document)
    : store_(store), ini_(ini), document_(document) {}

const CBuildPreferencesForm::SButton* CBuildPreferencesForm::FindButton(int id) {
  const auto* found = std::find_if(kButtons.begin(), kButtons.end(), [id](const SButton& b) { return b.id == id; });
  return found != kButtons.end() ? found : nullptr;
}

CBuildPreferencesForm::SButtonState CBuildPreferencesForm::GetButton(int id) const {
  const SButton* button = FindButton(id);
  if (button == nullptr) return {false, false};
  // `state_` runs parallel to `kButtons`, so the pointer's offset is the index: id 1012 is the
  // fourth button and gives `state_[3]`.
  return state_[static_cast<std::size_t>(button - kButtons.data())];
}

void CBuildPreferencesForm::Open() {
  if (ini_ != nullptr) store_.Read(*ini_);
  ClearControls();
  UpdateControls();
}

void CBuildPreferencesForm::ClearControls() {
  for (std::size_t i = 0; i < kButtons.size(); ++i)
    state_[i] = {false, kButtons[i].group != Group::kPower};
}

std::array<bool, CBuildPreferencesForm::kButtons.size()> CBuildPreferencesForm::OfferedByCatalog() const {
  std::array<bool, kButtons.size()> offered{};
  CDatabase* database = document_ != nullptr ? document_->GetDatabase() : nullptr;
  // Without a catalog all entries stay false, which leaves the four power radios disabled.
  if (database == nullptr) return offered;
  CRowList rows;
  database->GetGlobalIndex().GetAllRows(rows);
  for (std::size_t i = 0; i < kButtons.size(); ++i) {
    const std::string_view family = kButtons[i].family;
    // Rows may be null, so the pointer is tested before IsOfType.
    offered[i] = !family.empty() && std::any_of(rows.begin(), rows.end(), [family](const CTXmlBase* row) {
      return row != nullptr && row->IsOfType(family);
    });
  }
  return offered;
}

void CBuildPreferencesForm::UpdateControls() {
  const auto offered = OfferedByCatalog();
  for (std::size_t i = 0; i < kButtons.size(); ++i) {
    const SButton& button = kButtons[i];
    SButtonState& state = state_[i];
    state.enabled = button.group != Group::kPower || offered[i];
    // Checked does not depend on enabled: with "ADD_HV_UPS" stored and no "HV_UPS" row, radio 1023
    // is checked but disabled. Comparing with one stored string also keeps a group to one checked
    // radio, since its values differ.
    state.checked = ValueOf(store_, button.group) == button.value;
  }
}

void CBuildPreferencesForm::Click(int id) {
  const SButton* button = FindButton(id);
  if (button == nullptr) return;
  switch (button->group) {
    case Group::kRack: store_.SetRack(button->value); break;
    case Group::kPower: store_.SetPower(button->value); break;
    case Group::kConsole: store_.SetConsoleSwitch(button->value); break;
    case Group::kExtra: store_.SetExtraComponents(button->value); break;
    case Group::kShow:
      // By the value, not by the box: an unknown value turns the dialog on.
      store_.SetShowDialog(store_.GetShowDialog() == CBuildPreferences::kShowDialog ? CBuildPreferences::kNoShowDialog
                                                                                   : CBuildPreferences::kShowDialog);
      break;
  }
  // Refreshing all the buttons unchecks the radio chosen before, as no code clears it separately.
  UpdateControls();
}

void CBuildPreferencesForm::Defaults() {
  store_.SetDefaults();
  ClearControls();
  UpdateControls();
}

void CBuildPreferencesForm::Accept() {
  if (ini_ != nullptr) store_.Write(*ini_);
}
