#include "catalog/fkey.h"

#include "catalog/text.h"
#include "platform/numbers.h"
#include "platform/paths.h"

void CTFKey::SetKeyParam(std::string_view name, std::string_view value) {
  if (platform::EqualsIgnoreCase(name, "keyField")) {
    keyField_ = value;
  } else if (platform::EqualsIgnoreCase(name, "foreignFile")) {
    foreignFile_ = value;
    if (catalog::ToLower(value).find("family") != std::string::npos) family_ = true;
  } else if (platform::EqualsIgnoreCase(name, "foreignKey")) {
    foreignKey_ = value;
  } else if (platform::EqualsIgnoreCase(name, "name")) {
    name_ = value;
    nameGiven_ = true;
  } else if (platform::EqualsIgnoreCase(name, "size")) {
    size_ = platform::ParseInt(value);
  }
}
