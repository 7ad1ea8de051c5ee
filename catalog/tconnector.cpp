/*
 * Answers questions about a connector from its own row and from the first row of its connector
 * type relation.
 */
#include "catalog/tconnector.h"

#include <algorithm>

std::string CTConnector::TypeValue(std::string_view field) const {
  const CRelatedRows* types = GetChildList("connectortypes");
  if (types == nullptr || types->empty()) return {};
  return types->front()->GetValue(field);
}

SPositionCodes CTConnector::GetPositionCodes() const {
  return {GetIntValue("posh"), GetIntValue("posw"), GetIntValue("posd")};
}

// For a size of 40, code 2 gives 10, 3 gives 20, 4 gives 30 and 5 gives 40.
float CTConnector::Offset(std::string_view field, float size) const {
  switch (GetIntValue(field)) {
    case 2: return size / 4.0f;
    case 3: return size / 2.0f;
    case 4: return size * 3.0f / 4.0f;
    case 5: return size;
    default: return 0.0f;
  }
}

const std::vector<std::string>& CTConnector::GetTypeNames() const {
  if (!typeNamesFilled_) {
    // The qualified call is needed: an unqualified one would enter this override again before the
    // flag is set, without end.
    typeNames_ = CTXmlBase::GetTypeNames();
    typeNames_.insert(typeNames_.begin(), "CONNECTOR");
    // Without a type row this adds an empty string.
    typeNames_.push_back(GetConnectorType());
    typeNamesFilled_ = true;
  }
  return typeNames_;
}

bool CTConnector::IsOfType(std::string_view name) const {
  const auto& names = GetTypeNames();
  return std::find(names.begin(), names.end(), name) != names.end();
}
