/*
 * Holds the state behind a preferences dialog as one check mark and one enabled flag per control,
 * and moves fifteen choices between that state, a store and the settings. Open must run first,
 * because it works out which controls may ever be enabled; until then SetEnabled changes nothing.
 * Filling the form and most clicks end in UpdateControls, which applies the exclusion rules to the
 * current marks and then lets the catalog's menu withdraw what it has no rows for. Accept turns
 * the marks back into words for the store, and Cancel restores the copy taken by Open.
 */
#include "rules/auto_connect_preferences_form.h"

#include "catalog/database.h"
#include "catalog/menu_entry.h"
#include "catalog/tcomponent.h"
#include "foundation/ini.h"
#include "foundation/services.h"
#include "model/configuration.h"

namespace {

using Prefs = CAutoConnectPreferences;
using Form = CAutoConnectPreferencesForm;

// Each choice and the controls that show it: one check box, or the radios of
// its value words in order.
struct SChoiceControls {
  Prefs::Choice choice;
  // Unused slots are 0, which is no control id, so a reader must stop at the number of non-empty
  // words the choice has.
  std::array<int, 3> controls;
  bool isRadio;
};

// The radios of a row must stand in the order of the choice's words in Prefs::kChoices, since
// ApplyChoices and Accept pair them by index.
constexpr std::array<SChoiceControls, Prefs::kChoiceCount> kChoiceControls = {{
    {Prefs::kPowerConnection, {Form::kPower}, false},
    {Prefs::kIncludeCards, {Form::kIncludeCards}, false},
    {Prefs::kConsoleConnection, {Form::kConsole}, false},
    {Prefs::kRioConnection, {Form::kRio}, false},
    {Prefs::kUseExistingPower, {Form::kExistingPower}, false},
    {Prefs::kAddRackPdu, {Form::kRackPdu}, false},
    {Prefs::kAddFePdu, {Form::kFePdu}, false},
    {Prefs::kAddC13Pdu, {Form::kC13Pdu}, false},
    {Prefs::kAddC19Pdu, {Form::kC19Pdu}, false},
    {Prefs::kPduAmperage, {Form::k30Amp, Form::k60Amp, Form::k3Phase}, true},
    {Prefs::kAddUps, {Form::kAddUps}, false},
    {Prefs::kVoltage, {Form::kLowVoltage, Form::kHighVoltage}, true},
    {Prefs::kRedundancy, {Form::kRedundant}, false},
    {Prefs::kUseExistingConsole, {Form::kExistingConsole}, false},
    {Prefs::kConsoleSwitch, {Form::kQrlSwitch, Form::kKvmSwitch}, true},
}};

// Also catches a forgotten row: the array would end in a zero-filled element whose choice 0
// differs from its index, and the build stops.
consteval bool ChoiceControlsInOrder() {
  for (std::size_t i = 0; i < kChoiceControls.size(); ++i)
    if (kChoiceControls[i].choice != i) return false;
  return true;
}
static_assert(ChoiceControlsInOrder(), "one row per choice, in the order of the choices");

// The PDU boxes and the names they note when clicked.
struct SPduBox {
  int id;
  std::string_view name;
};
// UpdateControls compares lastPdu_ with the literals "FE_PDU" and "RACK_PDU", so those two names
// must change in both places together.
constexpr SPduBox kPduBoxes[] = {
    {Form::kRackPdu, "RACK_PDU"}, {Form::kFePdu, "FE_PDU"}, {Form::kC13Pdu, "C13_PDU"}, {Form::kC19Pdu, "C19_PDU"}};

// The families of the catalog's power rows that say what they offer.
constexpr std::string_view kFrontEndPdu = "FE_PDU";
constexpr std::string_view kC13PduFamily = "C13_PDU";
constexpr std::string_view kC19PduFamily = "C19_PDU";
constexpr std::string_view kAmps30 = "AMPS_30";
constexpr std::string_view kAmps60 = "AMPS_60";
constexpr std::string_view kThreePhase = "PHASE_3";

// The menu folders the dialog looks into.
constexpr std::string_view kPowerFolder = "POWER";
constexpr std::string_view kLowVoltageFolder = "POWER_LV";
constexpr std::string_view kHighVoltageFolder = "POWER_HV";
constexpr std::string_view kUpsFolder = "POWER_UPS";
constexpr std::string_view kConsoleSwitchFolder = "CS";

}  // namespace

Form::CAutoConnectPreferencesForm(CAutoConnectPreferences& store, CIni* ini, IDocServices* document)
    : store_(store), ini_(ini), document_(document) {}

const Form::SControl* Form::FindControl(int id) {
  for (const SControl& control : kControls)
    if (control.id == id) return &control;
  return nullptr;
}

// Gives the table's size for an id without a row, such as kCancel or kDefaults. GetControl and
// Click test for that; the private helpers index with the result directly, so they may be given
// only ids listed in kControls.
std::size_t Form::IndexOf(int id) {
  for (std::size_t i = 0; i < kControls.size(); ++i)
    if (kControls[i].id == id) return i;
  return kControls.size();  // never reached for the ids of this file
}

Form::SControlState Form::GetControl(int id) const {
  const std::size_t i = IndexOf(id);
  if (i >= kControls.size()) return {false, false};
  return state_[i];
}

// Works on disabled controls too. Unchecking touches only the one control, so a radio group can
// end up with no radio checked.
void Form::Check(int id, bool checked) {
  const std::size_t i = IndexOf(id);
  if (checked && kControls[i].group != 0) {
    // The control itself is cleared along with its group and set again below: Check(k60Amp, true)
    // clears all three radios of group 2, then marks 60.
    for (std::size_t j = 0; j < kControls.size(); ++j)
      if (kControls[j].group == kControls[i].group) state_[j].checked = false;
  }
  state_[i].checked = checked;
}

bool Form::Allowed(int id) const { return allowed_[IndexOf(id)]; }

void Form::SetEnabled(int id, bool enabled) {
  // Disable has no such test, so switching off always works, while a control whose key says no can
  // never be switched on by a rule.
  if (Allowed(id)) state_[IndexOf(id)].enabled = enabled;
}

// Leaves the rest of a radio group alone; a caller that wants another radio checked must do so
// itself.
void Form::UncheckAndDisable(int id) {
  state_[IndexOf(id)].checked = false;
  Disable(id);
}

// --- Opening, Defaults, OK, Cancel ---------------------------------------------

void Form::Open() {
  // Reset here because the form may be opened again on a changed suite.
  smallRack_ = false;
  if (document_ != nullptr && document_->GetConfiguration() != nullptr) {
    for (const IComponent* object : document_->GetConfiguration()->GetSuiteArea().GetObjectList())
      if (object != nullptr && object->IsA(kSmallRackType, false)) smallRack_ = true;
  }
  if (smallRack_) {
    Disable(kExistingPowerText);
    Disable(kExistingConsoleText);
  }
  LoadSettings(Prefs::kValueAttribute);
  // The copy is taken before ApplyChoices, since UpdateControls may write PDU choices to the store
  // and Cancel has to undo those too.
  opened_ = store_;
  // Needs smallRack_ to be settled, and must come before ApplyChoices, whose rules consult the
  // allowed flags set here.
  EnableControls();
  ClearControls();
  ApplyChoices();
}

// opened_ is left as it was, so Cancel after Defaults still returns to the values read on opening.
void Form::Defaults() {
  LoadSettings(Prefs::kDefaultAttribute);
  ClearControls();
  ApplyChoices();
  // ApplyChoices has already made one pass; this second one starts from the marks the first pass
  // left.
  UpdateControls();
}

bool Form::Accept() {
  if (!IsOkEnabled()) return false;
  for (const SChoiceControls& row : kChoiceControls) {
    // An empty third word marks a pair of radios; a full set of three is the case where the store
    // can keep its old word.
    const auto& words = Prefs::kChoices[row.choice].values;
    if (!row.isRadio) {
      store_.Set(row.choice, Checked(row.controls[0]) ? words[0] : words[1]);
    } else if (words[2].empty()) {
      // A pair: the second word unless the first radio is checked.
      store_.Set(row.choice, Checked(row.controls[0]) ? words[0] : words[1]);
    } else {
      for (std::size_t i = 0; i < words.size(); ++i) {
        if (Checked(row.controls[i])) {
          store_.Set(row.choice, words[i]);
          break;
        }
      }
    }
  }
  // Without settings the choices still reach the store, and the answer is still true.
  if (ini_ != nullptr) store_.Write(*ini_);
  return true;
}

// Only the store goes back; the check marks stay until the form is opened or filled again.
void Form::Cancel() { store_ = opened_; }

void Form::Click(int id) {
  const std::size_t i = IndexOf(id);
  // A disabled control is refused here, so a click cannot get round the rules even if the window
  // passes it on.
  if (i >= kControls.size() || !state_[i].enabled) return;
  const SControl& control = kControls[i];
  if (control.kind == Kind::kRadio) {
    // A radio that is already checked stays checked; only another radio of its group clears it by
    // a click.
    Check(id, true);
  } else if (control.kind == Kind::kCheckBox) {
    Check(id, !state_[i].checked);
  } else {
    // Texts, groups and the OK button change nothing here; OK is carried out by Accept.
    return;
  }
  // Noted when the box is cleared as well as when it is checked, and before UpdateControls, whose
  // front-end and rack rules depend on it.
  for (const SPduBox& box : kPduBoxes)
    if (box.id == id) lastPdu_ = box.name;
  // "Redundant Power Sources" and the two scope radios change nothing else.
  if (id == kRedundant || id == kAllComponents || id == kSelectedComponent) return;
  UpdateControls();
}

void Form::LoadSettings(std::string_view attribute) {
  // Without settings the store keeps the values it already has.
  if (ini_ != nullptr) store_.Read(*ini_, attribute);
}

void Form::EnableControls() {
  for (std::size_t i = 0; i < kControls.size(); ++i) {
    const SControl& control = kControls[i];
    // Stays true only for a control without a key, which is OK; with no settings at all, every
    // other control is barred.
    bool allowed = true;
    if (!control.enablingKey.empty()) {
      allowed = ini_ != nullptr &&
                ini_->GetSolutionSetting(std::string(control.enablingKey), std::string(Prefs::kValueAttribute)) ==
                    "true" &&
                !(control.smallRackKey && smallRack_);
    }
    // Kept until the next Open as the upper limit for SetEnabled, whereas the enabled flag below
    // changes with each pass of the rules.
    allowed_[i] = allowed;
    state_[i].enabled = allowed;
  }
}

void Form::ClearControls() {
  // ApplyChoices only adds marks, so old ones must go first. The enabled flags are not touched.
  for (SControlState& state : state_) state.checked = false;
}

void Form::ApplyChoices() {
  // The scope is not one of the stored choices, so each filling of the form starts again from all
  // components.
  Check(kAllComponents, true);
  for (const SChoiceControls& row : kChoiceControls) {
    const std::string& value = store_.Get(row.choice);
    const auto& words = Prefs::kChoices[row.choice].values;
    if (!row.isRadio) {
      if (value == words[0]) Check(row.controls[0], true);
      continue;
    }
    // Skipping empty words keeps the unused slot's id 0 away from Check. A stored value that
    // matches no word leaves the group without a mark.
    for (std::size_t i = 0; i < words.size(); ++i)
      if (!words[i].empty() && value == words[i]) Check(row.controls[i], true);
  }
  UpdateControls();
}

// The rules read the check marks as they are when each is applied, so what
// the later rules see includes what the earlier ones changed.
void Form::UpdateControls() {
  const auto c = [this](int id) { return Checked(id); };
  // These five copies stay valid for the rules below, because none of their marks changes before
  // CheckCatalogOffers at the end.
  const bool pw = c(kPower);
  const bool ex = c(kExistingPower);
  const bool ups = c(kAddUps);
  const bool cn = c(kConsole);
  const bool exc = c(kExistingConsole);

  for (int id : {kIncludeCards, kPowerDevicesGroup, kSelectPowerText, kSelectVoltageText, kLowVoltage, kHighVoltage,
                 kRedundant})
    SetEnabled(id, pw);
  SetEnabled(kExistingPowerText, pw && !ex);
  SetEnabled(kRackPdu, pw && !ex);
  // A UPS rules out front-end and enterprise PDUs but not the rack PDU, which the line above
  // leaves available.
  for (int id : {kFePdu, kC13Pdu, kC19Pdu}) SetEnabled(id, pw && !ex && !ups);
  SetEnabled(kAddUps, pw && !ex && !c(kFePdu));
  for (int id : {kConsoleDevicesGroup, kSelectConsoleText, kExistingConsole}) SetEnabled(id, cn);
  for (int id : {kExistingConsoleText, kQrlSwitch, kKvmSwitch}) SetEnabled(id, cn && !exc);

  // OK needs a kind of connection, and for power a source of it.
  const bool ok = (pw || cn || c(kRio)) &&
                  (!pw || ex || ups || c(kFePdu) || c(kRackPdu) || c(kC13Pdu) || c(kC19Pdu));

  // A front-end PDU feeds rack PDUs, which the enterprise PDUs replace.
  if (c(kFePdu) && lastPdu_ == "FE_PDU") {
    // The test on the last click lets the user undo the pair. Clicking the front-end box checks
    // the rack box too; clearing the rack box then makes "RACK_PDU" the last click, so this rule
    // stays quiet and the next one clears the front-end box. Without that test the rack box would
    // be checked again at once.
    Check(kRackPdu, true);
    // Reaches the store at once instead of waiting for Accept; Cancel takes it back through
    // opened_.
    store_.Set(Prefs::kAddRackPdu, Prefs::kChoices[Prefs::kAddRackPdu].values[0]);
    UncheckAndDisable(kC13Pdu);
    UncheckAndDisable(kC19Pdu);
  }
  if (!c(kRackPdu) && lastPdu_ == "RACK_PDU") {
    Check(kFePdu, false);
    store_.Set(Prefs::kAddFePdu, Prefs::kChoices[Prefs::kAddFePdu].values[1]);
  }
  // Tested before C19, so if the stored choices name both, C13 stays and C19 is cleared. Unlike
  // C13, the C19 rule leaves the rack PDU alone.
  if (c(kC13Pdu)) {
    UncheckAndDisable(kRackPdu);
    UncheckAndDisable(kFePdu);
    UncheckAndDisable(kC19Pdu);
  }
  if (c(kC19Pdu)) {
    UncheckAndDisable(kFePdu);
    UncheckAndDisable(kC13Pdu);
  }
  // C19 outlets need a 60 A feed; a front-end PDU has no three-phase input.
  if (c(kC19Pdu) && c(k30Amp)) {
    Check(k30Amp, false);
    SetEnabled(k60Amp, true);
    Check(k60Amp, true);
  }
  if (c(kFePdu) && c(k3Phase)) {
    Check(k3Phase, false);
    SetEnabled(k30Amp, true);
    Check(k30Amp, true);
  }

  // The counterpart of the !ex tests above: existing-only and adding devices shut each other out.
  // It reads the marks after the exclusions, so a box just cleared no longer blocks it.
  SetEnabled(kExistingPower, pw && !c(kRackPdu) && !c(kFePdu) && !c(kAddUps) && !c(kC13Pdu) && !c(kC19Pdu));
  if (Allowed(k30Amp)) {
    // The enterprise PDUs take high voltage only.
    if (c(kLowVoltage)) {
      UncheckAndDisable(kC13Pdu);
      UncheckAndDisable(kC19Pdu);
      SetEnabled(kRackPdu, true);
      SetEnabled(kFePdu, true);
      // Both enterprise boxes were cleared just above, so under low voltage only a front-end PDU
      // can open this radio.
      SetEnabled(k30Amp, pw && !ex && !c(kAddUps) && !c(kC19Pdu) && !c(kC13Pdu) && c(kFePdu));
    } else {
      SetEnabled(k30Amp, pw && !ex && !c(kAddUps) && !c(kC19Pdu) && (c(kC13Pdu) || c(kFePdu)));
    }
  }
  // With power on, high voltage and C19 checked, 30amp is disabled while 60amp and 3phase are
  // enabled; with a front-end PDU instead, 30amp and 60amp are enabled and 3phase is not.
  SetEnabled(k60Amp, pw && !ex && !c(kAddUps) && (c(kC13Pdu) || c(kC19Pdu) || c(kFePdu)));
  SetEnabled(k3Phase, pw && !ex && !c(kAddUps) && !c(kFePdu) && (c(kC13Pdu) || c(kC19Pdu)));
  SetEnabled(kOk, ok);
  // Comes last so that what the catalog lacks overrides what the rules have just enabled.
  CheckCatalogOffers();
}

// --- What the catalog offers --------------------------------------------------------

const CMenuEntry* Form::MenuRoot() const {
  if (document_ == nullptr || document_->GetDatabase() == nullptr) return nullptr;
  return document_->GetDatabase()->GetMenuRoot();
}

const CMenuEntry* Form::FindMenuEntry(const CMenuEntry* entry, std::string_view text) {
  // Accepting null lets OfferedRows chain its searches without testing whether the "POWER" folder
  // was found.
  if (entry == nullptr) return nullptr;
  for (const auto& child : entry->GetChildren()) {
    const auto* folder = dynamic_cast<const CMenuEntry*>(child.get());
    if (folder == nullptr) continue;  // component entries have no display text
    if (folder->GetDisplayText() == text) return folder;
    if (const CMenuEntry* found = FindMenuEntry(folder, text)) return found;
  }
  return nullptr;
}

void Form::CollectMenuComponents(const CMenuEntry* entry, std::string_view type,
                                 std::vector<const CTComponent*>& out) {
  if (entry == nullptr) return;
  for (const auto& child : entry->GetChildren()) {
    if (const auto* leaf = dynamic_cast<const CComponentEntry*>(child.get())) {
      if (leaf->GetComponent() != nullptr && leaf->GetComponent()->IsOfType(type)) out.push_back(leaf->GetComponent());
    } else {
      // A child that is neither a component entry nor a folder casts to null, and the call returns
      // at once.
      CollectMenuComponents(dynamic_cast<const CMenuEntry*>(child.get()), type, out);
    }
  }
}

std::vector<const CTComponent*> Form::OfferedRows(std::string_view folder) const {
  std::vector<const CTComponent*> rows;
  const CMenuEntry* root = MenuRoot();
  if (root == nullptr) return rows;
  const CMenuEntry* power = FindMenuEntry(root, kPowerFolder);
  // The folder is sought below "POWER" only, so one of the same name elsewhere in the menu does
  // not count. A root described as "X" asks for rows of type "POWER_4_AUTOCONNECT_X".
  CollectMenuComponents(FindMenuEntry(power, folder), std::string(kOfferTypePrefix) + root->GetDescription(), rows);
  return rows;
}

void Form::CheckCatalogOffers() {
  // Must precede CheckPduOffers, which picks its folder by the voltage radio that is checked after
  // this step.
  CheckVoltageOffers();
  CheckPduOffers();
  // Without console switches in the catalog only the existing ones can serve.
  if (FindMenuEntry(MenuRoot(), kConsoleSwitchFolder) == nullptr) {
    // The two switch radios lose only their enabled state; a mark on either stays, and Accept
    // still stores a word for that choice.
    Disable(kExistingConsoleText);
    Disable(kQrlSwitch);
    Disable(kKvmSwitch);
    Check(kExistingConsole, true);
  }
}

// When just one voltage has rows and there are no UPS rows, that voltage is checked for the user.
// With only "POWER_HV" filled, low voltage is cleared and disabled and high voltage is checked.
// With both filled, the current choice stands.
void Form::CheckVoltageOffers() {
  const bool lv = !OfferedRows(kLowVoltageFolder).empty();
  const bool hv = !OfferedRows(kHighVoltageFolder).empty();
  const bool ups = !OfferedRows(kUpsFolder).empty();
  if (!lv && !hv && !ups) {
    // The marks stay, so the stored voltage survives a catalog that offers nothing.
    Disable(kLowVoltage);
    Disable(kHighVoltage);
  } else if (ups) {
    SetEnabled(kLowVoltage, true);
    SetEnabled(kHighVoltage, true);
  } else {
    if (!lv)
      UncheckAndDisable(kLowVoltage);
    else if (Checked(kLowVoltage) || !hv)
      Check(kLowVoltage, true);
    if (!hv)
      UncheckAndDisable(kHighVoltage);
    else if (Checked(kHighVoltage) || !lv)
      Check(kHighVoltage, true);
  }
}

void Form::CheckPduOffers() {
  std::vector<const CTComponent*> rows;
  if (Checked(kAddUps)) rows = OfferedRows(kUpsFolder);
  std::vector<const CTComponent*> voltage;
  if (Checked(kLowVoltage))
    voltage = OfferedRows(kLowVoltageFolder);
  else if (Checked(kHighVoltage))
    voltage = OfferedRows(kHighVoltageFolder);
  // UPS rows are pooled with those of the checked voltage. If neither voltage nor the UPS box is
  // checked, the list is empty, just as with an empty catalog.
  rows.insert(rows.end(), voltage.begin(), voltage.end());

  if (rows.empty()) {
    UncheckAndDisable(kRackPdu);
    UncheckAndDisable(kFePdu);
    // Disabled but not cleared, so Accept keeps the amperage the user had.
    for (int id : {k30Amp, k60Amp, k3Phase}) Disable(id);
    UncheckAndDisable(kAddUps);
    if (!smallRack_) {
      const bool pw = Checked(kPower);
      SetEnabled(kExistingPower, pw);
      SetEnabled(kExistingPowerText, pw && !Checked(kExistingPower));
    }
    return;
  }

  bool rack = false;
  bool a30 = false;
  bool a60 = false;
  bool p3 = false;
  // Any row outside the front-end family counts as a rack offer, enterprise rows included. A C13
  // row of three-phase type thus sets both rack and p3, while a front-end row of 60 A sets only
  // a60.
  for (const CTComponent* row : rows) {
    if (!row->IsOfType(kFrontEndPdu)) {
      rack = true;
    } else if (row->IsOfType(kAmps30)) {
      a30 = true;
    } else if (row->IsOfType(kAmps60)) {
      a60 = true;
    }
    for (std::string_view family : {kC13PduFamily, kC19PduFamily}) {
      if (!row->IsOfType(family)) continue;
      // The first match wins: a row belonging to both the 30 A and 60 A families counts as 30 A.
      if (row->IsOfType(kAmps30))
        a30 = true;
      else if (row->IsOfType(kAmps60))
        a60 = true;
      else if (row->IsOfType(kThreePhase))
        p3 = true;
    }
  }
  if (!rack) UncheckAndDisable(kRackPdu);
  // Front-end and enterprise PDUs are only usable with a known feed, so without one all three
  // boxes go. The next three branches handle a single feed, which is checked for the user; with
  // two or more, the marks and states set by UpdateControls stand.
  if (!a30 && !a60 && !p3) {
    UncheckAndDisable(kFePdu);
    UncheckAndDisable(kC13Pdu);
    UncheckAndDisable(kC19Pdu);
    for (int id : {k30Amp, k60Amp, k3Phase}) Disable(id);
  } else if (a60 && !a30 && !p3) {
    UncheckAndDisable(k30Amp);
    UncheckAndDisable(k3Phase);
    Check(k60Amp, true);
  } else if (a30 && !a60 && !p3) {
    UncheckAndDisable(k60Amp);
    UncheckAndDisable(k3Phase);
    Check(k30Amp, true);
  } else if (p3 && !a30 && !a60) {
    UncheckAndDisable(k30Amp);
    UncheckAndDisable(k60Amp);
    Check(k3Phase, true);
  }
  // The UPS box is hidden: it never stays checked once devices were found.
  UncheckAndDisable(kAddUps);
}
