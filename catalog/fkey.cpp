/*
 * Stores the attributes of a foreign key element by their number in kParams; the by-name setter
 * finds the number and hands over to the other.
 */
#include "catalog/fkey.h"

#include <iterator>

#include "catalog/text.h"
#include "platform/numbers.h"
#include "platform/paths.h"

void CTFKey::SetKeyParam(std::string_view name, std::string_view value) {
  SetKeyParamAt(catalog::IndexIgnoringCase(kParams, name), value);
}

void CTFKey::SetKeyParamAt(size_t which, std::string_view value) {
  static_assert(std::size(kParams) == kSizeParam + 1, "one name per foreign key parameter");
  switch (which) {
    case kKeyFieldParam: keyField_ = value; break;
    case kForeignFileParam:
      foreignFile_ = value;
      // The word may stand anywhere, as in ItemFamily. A later value without it leaves the flag
      // set.
      if (catalog::ToLower(value).find("family") != std::string::npos) family_ = true;
      break;
    case kForeignKeyParam: foreignKey_ = value; break;
    case kNameParam:
      name_ = value;
      nameGiven_ = true;
      break;
    case kSizeParam: size_ = platform::ParseInt(value); break;
    default: break;
  }
}
