/*
 * Keeps the texts of one field attribute and derives a flag, a number and a type code from some of
 * them as they are set.
 */
#include "catalog/attribute.h"

#include "catalog/field_types.h"
#include "platform/numbers.h"
#include "platform/paths.h"

void CTAttribute::SetOptional(std::string_view v) { optional_ = platform::EqualsIgnoreCase(v, "true"); }

void CTAttribute::SetSize(std::string_view v) { size_ = platform::ParseInt(v); }

void CTAttribute::SetType(std::string_view v) {
  // The text and its code must change together, since GetTypeCode returns the stored code without
  // reading the text again.
  type_ = v;
  typeCode_ = catalog::FieldTypeCodeOf(v);
}

std::string CTAttribute::GetProperty(int kind) const {
  switch (kind) {
    case catalog::kPropName:
      return name_;
    case catalog::kPropShortName:
      return shortName_;
    case catalog::kPropDescription:
      return description_;
    case catalog::kPropType:
      return type_;
    case catalog::kPropDefault:
      return default_;
    case catalog::kPropTrim:
      return trim_;
    default:
      return {};
  }
}
