/*
 * Moves the rack preferences between the store and the dialog's controls. Open keeps a snapshot in
 * opened_ and fills controls_; the user's edits then stay in controls_ until Accept checks them,
 * writes them to the store and compares the result with the snapshot. The distance texts carry no
 * unit of their own: ChangeUnit reads them in shownUnit_, so the texts and shownUnit_ must change
 * together.
 */
#include "rules/rack_preferences_form.h"

#include "foundation/format.h"
#include "foundation/services.h"
#include "model/configuration.h"
#include "platform/numbers.h"

namespace {

constexpr double kMillimetresPerInch = 25.4;

// The edit box's text as a distance: text that is not a number reads as 0.0.
double ReadDistance(const std::string& text) { return platform::ParseDouble(text); }

std::string ShowDistance(double value) { return foundation::Format("%6.2f", value); }

double ToMillimetres(double value, char unit) {
  return CRackPreferences::ConvertDistance(value, unit, CRackPreferences::kMillimetres);
}

}  // namespace

CRackPreferencesForm::CRackPreferencesForm(CRackPreferences& store, IDocServices& document)
    : store_(store), document_(document), opened_(store.GetEdited()) {}

void CRackPreferencesForm::Open() {
  opened_ = store_.GetEdited();
  UpdateControls();
}

void CRackPreferencesForm::UpdateControls() {
  auto& c = controls_;
  const int mode = store_.GetSequenceMode();
  c.sequenceMode = mode == CRackPreferences::kAlternateLeftRight || mode == CRackPreferences::kExpandRight
                       ? mode
                       : CRackPreferences::kExpandLeft;
  c.sequenceEnabled = store_.IsSequenceModeEnabled();

  c.bays = store_.GetBays();
  const int allowed = store_.GetMaxBays();
  c.twoBaysEnabled = (allowed & CRackPreferences::kTwoBaysBit) != 0;
  c.threeBaysEnabled = (allowed & CRackPreferences::kThreeBaysBit) != 0;
  c.fourBaysEnabled = (allowed & CRackPreferences::kFourBaysBit) != 0;

  const float racks = store_.GetStoredDistanceRacks();
  const float floor = store_.GetStoredDistanceFloor();
  // The group is greyed only when neither distance applies; one that applies is enough to keep the
  // unit radios usable.
  c.distanceEnabled = !(CRackPreferences::IsNotApplicable(racks) && CRackPreferences::IsNotApplicable(floor));

  const char unit = store_.GetMeasureUnit();
  shownUnit_ = unit;
  c.unit = unit == CRackPreferences::kCentimetres || unit == CRackPreferences::kInches
               ? unit
               : CRackPreferences::kMillimetres;

  // A distance that does not apply is shown greyed with the value it holds.
  auto fill = [](float raw, bool& enabled, std::string& text) {
    enabled = !CRackPreferences::IsNotApplicable(raw);
    const float shown = CRackPreferences::Decode(raw);
    // A negative decoded value writes nothing, so the edit box keeps the text it had before this
    // fill.
    if (shown >= 0.0f) text = ShowDistance(shown);
  };
  fill(racks, c.racksEnabled, c.racksText);
  fill(floor, c.floorEnabled, c.floorText);
}

void CRackPreferencesForm::ChangeUnit(char unit) {
  if (unit == shownUnit_) return;
  // The value lives only in the text, so each switch rounds it to two decimals: 1 mm becomes 0.04
  // inches, and switching back gives 1.02 mm.
  for (std::string* text : {&controls_.racksText, &controls_.floorText})
    *text = ShowDistance(CRackPreferences::ConvertDistance(ReadDistance(*text), shownUnit_, unit));
  controls_.unit = unit;
  shownUnit_ = unit;
}

void CRackPreferencesForm::Defaults() {
  const CRackPreferences::SEdited kept = store_.GetEdited();
  if (CConfiguration* configuration = document_.GetConfiguration())
    configuration->GetSuiteArea().ApplyFirstRackSettings();
  // Has to run before the edited fields are put back, or the controls would show the old settings
  // again. opened_ is left alone, so Accept still compares with the state at opening.
  UpdateControls();
  store_.SetEdited(kept);
}

bool CRackPreferencesForm::Accept() {
  const char unit = controls_.unit == CRackPreferences::kCentimetres || controls_.unit == CRackPreferences::kInches
                        ? controls_.unit
                        : CRackPreferences::kMillimetres;

  struct SDistance {
    bool applies;
    const std::string& text;
    double limitMm;
    const char* messageKey;
    double value = 0.0;
  };
  // Whether a distance applies is asked of the store, not of the enabled flags in the controls.
  // The order matters: entry 0 is the racks and entry 1 the floor when the values are stored
  // below.
  SDistance distances[] = {
      {!CRackPreferences::IsNotApplicable(store_.GetStoredDistanceRacks()), controls_.racksText,
       kMaxDistanceRacksMm, "INF_MSG_MAX_DISTANCE_RACKS"},
      {!CRackPreferences::IsNotApplicable(store_.GetStoredDistanceFloor()), controls_.floorText,
       kMaxDistanceFloorMm, "INF_MSG_MAX_DISTANCE_FLOOR"},
  };
  // Both distances pass before anything is stored, so a refused floor distance leaves the racks
  // distance unstored too. The limit itself is accepted: for the floor, 24 inches is 609.6 mm and
  // passes, 24.1 inches is 612.14 mm and is refused.
  for (auto& d : distances) {
    if (!d.applies) continue;
    d.value = ReadDistance(d.text);
    const double mm = ToMillimetres(d.value, unit);
    if (mm < 0.0 || mm > d.limitMm) {
      std::string message;
      document_.FormatMessageText(d.messageKey,
                                  {foundation::Format("%4.1f", d.limitMm / kMillimetresPerInch),
                                   foundation::Format("%4.0f", d.limitMm)},
                                  message);
      document_.ShowErrorMessage(message, false);
      return false;
    }
  }

  store_.SetMeasureUnit(unit);
  // The value goes in as typed, in the unit just stored; the millimetres served only the check.
  if (distances[0].applies) store_.SetDistanceRacks(static_cast<float>(distances[0].value));
  if (distances[1].applies) store_.SetDistanceFloor(static_cast<float>(distances[1].value));
  const int mode = controls_.sequenceMode;
  store_.SetSequenceMode(mode == CRackPreferences::kAlternateLeftRight || mode == CRackPreferences::kExpandRight
                             ? mode
                             : CRackPreferences::kExpandLeft);
  store_.SetBays(controls_.bays >= 2 && controls_.bays <= 4 ? controls_.bays : 2);

  // Each field is compared on its own: a sum of the five would miss changes
  // that make up for each other.
  if (store_.GetEdited() != opened_) {
    document_.SetDeferredModified(1);
    document_.SetModifiedFlag(true);
  }
  return true;
}

bool CRackPreferencesForm::FilterDistanceText(std::string& text, long& caret) {
  bool removed = false;
  for (size_t i = text.size(); i-- > 0;) {
    const char ch = text[i];
    if ((ch < '0' || ch > '9') && ch != '.') {
      text.erase(i, 1);
      removed = true;
    }
  }
  // The caret moves by one however many characters went, so the clamp below must follow: "1a2b"
  // with the caret at 4 becomes "12", the caret goes to 3 and is then held at 2.
  if (removed && caret > 0) --caret;
  if (caret > static_cast<long>(text.size())) caret = static_cast<long>(text.size());
  return removed;
}
