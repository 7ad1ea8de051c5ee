// The declared types of catalog fields as codes, and the property kinds by which
// callers ask a field or attribute definition for one of its texts.
#pragma once

#include <string_view>

namespace catalog {

/// Type codes of a field's or attribute's type text; any text not listed is 0.
enum FieldType : int {
  kVarchar = 0,
  kInt = 1,
  kLong = 2,
  kFloat = 3,
  kDouble = 4,
  kList = 5,
};

/// The code of a type text, compared ignoring case ("Double" gives 4, "decimal"
/// and "" give 0).
int FieldTypeCodeOf(std::string_view typeText);

/// Property kinds of `CTField::GetProperty` and `CTAttribute::GetProperty`; 5 is
/// not used and yields empty text, and an attribute has no syn.
enum PropertyKind : int {
  kPropName = 0,
  kPropShortName = 1,
  kPropDescription = 2,
  kPropType = 3,
  kPropDefault = 4,
  kPropTrim = 6,
  kPropSyn = 7,
};

/// Trim modes of a field: how its value text is trimmed when its element ends.
enum TrimMode : int { kTrimNone = 0, kTrimRight = 1, kTrimLeft = 2, kTrimFull = 3 };

/// The trim mode of a "trim" text: "right", "left", "full" ignoring case; any
/// other text is kTrimNone.
int TrimModeOf(std::string_view trimText);

/// `text` trimmed by a trim mode (modes other than 1 to 3 leave it unchanged).
std::string_view TrimByMode(std::string_view text, int mode);

}  // namespace catalog
