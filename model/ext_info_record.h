// One extended attribute of an option part ("EXT_INFO_RECORD" of the exchange
// files): what the catalog row or another planning tool says about the part
// beyond its texts (processors, power supplies included, slots, node order,
// power level).
#pragma once

#include <string>

struct CExtInfoRecord {
  /// The attribute's place among the part's attributes; -1 for none.
  int sequence = -1;
  /// "PROCESSORS", "PWRSUP_INCLUDED", ...
  std::string id;
  /// "integer" or "string".
  std::string valueType;
  std::string value;

  bool operator==(const CExtInfoRecord&) const = default;
};
