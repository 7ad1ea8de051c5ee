// The rack preferences of the current suite: side-wall bays, the direction in
// which racks are added, the two distances the cable lengths use and the rack
// type they were taken from. The document holds one store for its whole life;
// the suite area fills it from the first rack's catalog row, the Rack
// Preferences dialog edits it, the rules and the files read it.
#pragma once

#include <string>

class IDocServices;

class CRackPreferences {
 public:
  /// Rack sequence modes (element RSM in files).
  static constexpr int kExpandLeft = 1;
  static constexpr int kAlternateLeftRight = 2;
  static constexpr int kExpandRight = 3;
  /// Units of the distances (element MEASURE).
  static constexpr char kMillimetres = 'm';
  static constexpr char kCentimetres = 'c';
  static constexpr char kInches = 'i';
  /// Bits of the allowed-bays set.
  static constexpr int kTwoBaysBit = 1;
  static constexpr int kThreeBaysBit = 2;
  static constexpr int kFourBaysBit = 4;

  /// Sequence mode 1, millimetres, both distances 1.0, allowed bays 2 (the bit
  /// of three bays), two bays, the sequence mode offered, no rack type. The
  /// first rack of a suite replaces the rack type's values.
  CRackPreferences() = default;

  void SetSequenceMode(int mode) { sequenceMode_ = mode; }
  int GetSequenceMode() const { return sequenceMode_; }
  void SetMeasureUnit(char unit) { unit_ = unit; }
  /// The unit the distances are stored in: 'm', 'c' or 'i'.
  char GetMeasureUnit() const { return unit_; }

  /// Stores a distance as it is, in the stored unit; a negative value marks the
  /// distance as not applicable and holds the value v as -v - 1.
  void SetDistanceRacks(float raw) { distanceRacks_ = raw; }
  void SetDistanceFloor(float raw) { distanceFloor_ = raw; }
  /// The stored value as it is, the not-applicable marker included.
  float GetStoredDistanceRacks() const { return distanceRacks_; }
  float GetStoredDistanceFloor() const { return distanceFloor_; }
  /// The distance between racks in `unit` ('m', 'c', 'i'), decoded when not
  /// applicable; an unknown unit gives the stored unit's value.
  float GetDistanceRacks(char unit) const;
  /// The distance from a cabinet to the cable channel, the same way.
  float GetDistanceFloor(char unit) const;
  /// The stored value as it is, written "%6.2f".
  std::string FormatDistanceRacks() const;
  std::string FormatDistanceFloor() const;

  /// The bay counts the rack type allows, as bits 1 (two), 2 (three), 4 (four).
  void SetMaxBays(int mask) { maxBays_ = mask; }
  int GetMaxBays() const { return maxBays_; }
  /// Side-wall compartment bays: 2, 3 or 4.
  void SetBays(int bays) { bays_ = bays; }
  int GetBays() const { return bays_; }
  /// Whether the rack type offers a sequence mode.
  void EnableSequenceMode(bool offered) { sequenceModeOffered_ = offered; }
  bool IsSequenceModeEnabled() const { return sequenceModeOffered_; }
  /// Part number of the rack type the preferences came from; empty for none.
  void SetRackType(const std::string& partNumber) { rackType_ = partNumber; }
  std::string GetRackType() const { return rackType_; }

  /// The rule language's preference test: "TWO_BAYS", "THREE_BAYS",
  /// "FOUR_BAYS", "RSM_LEFT", "RSM_LEFT_RIGHT", "RSM_RIGHT" and
  /// "PRINT_PREFERENCES" (exact spelling); false for any other word.
  bool IsPreferenceSet(const std::string& keyword) const;
  /// The rule language's summary: the sequence mode when offered, then each
  /// applicable distance, in the document's message texts. Empty when nothing
  /// applies; the bays are not listed.
  std::string GetPreferenceText(IDocServices& document) const;

  /// The fields a user edits in the dialog, compared to tell whether OK
  /// changed anything.
  struct SEdited {
    char unit = kMillimetres;
    int sequenceMode = kExpandLeft;
    int bays = 2;
    float distanceRacks = 1.0f;
    float distanceFloor = 1.0f;
    bool operator==(const SEdited&) const = default;
  };
  SEdited GetEdited() const;
  /// Puts the five edited fields back.
  void SetEdited(const SEdited& edited);

  /// A distance converted between units ('m', 'c', 'i'); the same or an
  /// unknown unit gives the value unchanged.
  static double ConvertDistance(double value, char from, char to);
  /// True when a stored distance carries the not-applicable marker.
  static bool IsNotApplicable(float raw) { return raw < 0.0f; }
  /// The value a stored distance holds: v, or -v - 1 when not applicable.
  static float Decode(float raw) { return raw < 0.0f ? -raw - 1.0f : raw; }

 private:
  int sequenceMode_ = kExpandLeft;
  char unit_ = kMillimetres;
  float distanceRacks_ = 1.0f;
  float distanceFloor_ = 1.0f;
  int maxBays_ = kThreeBaysBit;
  int bays_ = 2;
  bool sequenceModeOffered_ = true;
  std::string rackType_;
};
