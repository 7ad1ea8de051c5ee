/*
 * Answers questions about the stored rack preferences: a distance in a chosen unit, a keyword test
 * for the rules and a summary text. Each distance shares one float with its not-applicable marker,
 * so the unit getters decode it before converting, while the formatting functions print it raw.
 * The summary takes its wording from the document and leaves out distances that carry the marker.
 */
#include "model/rack_preferences.h"

#include <array>
#include <string_view>

#include "foundation/format.h"
#include "foundation/services.h"

namespace {

constexpr double kMillimetresPerInch = 25.4;
constexpr double kMillimetresPerCentimetre = 10.0;

// Millimetres take the default branch too, so a caller has to turn away unknown units first or
// they would count as millimetres.
double MillimetresPer(char unit) {
  switch (unit) {
    case CRackPreferences::kCentimetres: return kMillimetresPerCentimetre;
    case CRackPreferences::kInches: return kMillimetresPerInch;
    default: return 1.0;
  }
}

bool IsKnownUnit(char unit) {
  return unit == CRackPreferences::kMillimetres || unit == CRackPreferences::kCentimetres ||
         unit == CRackPreferences::kInches;
}

std::string MessageText(IDocServices& document, const std::string& key) {
  std::string text;
  document.GetMessageText(key, text);
  return text;
}

// One summary line: the key's text with its "%s" filled.
std::string FilledText(IDocServices& document, const std::string& key, const std::string& value) {
  std::string text;
  document.FormatMessageText(key, {value}, text);
  return text;
}

}  // namespace

double CRackPreferences::ConvertDistance(double value, char from, char to) {
  if (from == to || !IsKnownUnit(from) || !IsKnownUnit(to)) return value;
  // Goes through millimetres: 2 inches in centimetres is 2 * 25.4 / 10 = 5.08.
  return value * MillimetresPer(from) / MillimetresPer(to);
}

float CRackPreferences::GetDistanceRacks(char unit) const {
  // Decoding has to come before the conversion, because the marker's offset of 1 is in the stored
  // unit: -3.5 stored in centimetres holds 2.5 and gives 25 in millimetres.
  return static_cast<float>(ConvertDistance(Decode(distanceRacks_), unit_, unit));
}

float CRackPreferences::GetDistanceFloor(char unit) const {
  return static_cast<float>(ConvertDistance(Decode(distanceFloor_), unit_, unit));
}

std::string CRackPreferences::FormatDistanceRacks() const {
  return foundation::Format("%6.2f", distanceRacks_);
}

std::string CRackPreferences::FormatDistanceFloor() const {
  return foundation::Format("%6.2f", distanceFloor_);
}

bool CRackPreferences::IsPreferenceSet(const std::string& keyword) const {
  struct SKeyword {
    std::string_view word;
    bool (*test)(const CRackPreferences&);
  };
  static constexpr std::array<SKeyword, 7> kKeywords{{
      {"TWO_BAYS", [](const CRackPreferences& p) { return p.bays_ == 2; }},
      {"THREE_BAYS", [](const CRackPreferences& p) { return p.bays_ == 3; }},
      {"FOUR_BAYS", [](const CRackPreferences& p) { return p.bays_ == 4; }},
      {"RSM_LEFT", [](const CRackPreferences& p) { return p.sequenceMode_ == kExpandLeft; }},
      {"RSM_LEFT_RIGHT",
       [](const CRackPreferences& p) { return p.sequenceMode_ == kAlternateLeftRight; }},
      {"RSM_RIGHT", [](const CRackPreferences& p) { return p.sequenceMode_ == kExpandRight; }},
      {"PRINT_PREFERENCES",
       [](const CRackPreferences& p) {
         // True exactly when GetPreferenceText has a part to write; the bays count in neither.
         return p.sequenceModeOffered_ || !IsNotApplicable(p.distanceRacks_) ||
                !IsNotApplicable(p.distanceFloor_);
       }},
  }};
  for (const auto& k : kKeywords) {
    if (k.word == keyword) return k.test(*this);
  }
  return false;
}

std::string CRackPreferences::GetPreferenceText(IDocServices& document) const {
  std::string text;
  if (sequenceModeOffered_) {
    // Any mode other than the two tested gets the left text, while IsPreferenceSet answers false
    // to all three RSM words for an unknown mode.
    const char* mode = sequenceMode_ == kAlternateLeftRight ? "INF_MSG_RSM_LEFT_RIGHT"
                       : sequenceMode_ == kExpandRight      ? "INF_MSG_RSM_RIGHT"
                                                            : "INF_MSG_RSM_LEFT";
    text = FilledText(document, "INF_MSG_PREFERENCE_RSM", MessageText(document, mode));
  }
  const std::string unitText = unit_ == kCentimetres ? std::string("cm")
                               : unit_ == kInches    ? MessageText(document, "INF_MSG_INCHES")
                                                     : std::string("mm");
  // A value that passes this test is its own decoded value, so it can be printed raw with the
  // stored unit's name.
  if (!IsNotApplicable(distanceRacks_)) {
    text += FilledText(document, "INF_MSG_PREFERENCE_DRACK",
                       foundation::Format("%6.2f%s", distanceRacks_, unitText));
  }
  if (!IsNotApplicable(distanceFloor_)) {
    text += FilledText(document, "INF_MSG_PREFERENCE_DFLOOR",
                       foundation::Format("%6.2f%s", distanceFloor_, unitText));
  }
  return text;
}

CRackPreferences::SEdited CRackPreferences::GetEdited() const {
  // The order must follow the declaration of SEdited: the two distances are both floats, and
  // swapping them would still compile.
  return {unit_, sequenceMode_, bays_, distanceRacks_, distanceFloor_};
}

// The rack type, its allowed bays and the sequence mode offer stay as they are, and the bays are
// not checked against the allowed set.
void CRackPreferences::SetEdited(const SEdited& edited) {
  unit_ = edited.unit;
  sequenceMode_ = edited.sequenceMode;
  bays_ = edited.bays;
  distanceRacks_ = edited.distanceRacks;
  distanceFloor_ = edited.distanceFloor;
}
