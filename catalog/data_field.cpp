#include "catalog/data_field.h"

#include "catalog/field.h"
#include "catalog/field_types.h"
#include "catalog/text.h"
#include "catalog/xml_exception.h"
#include "foundation/format.h"
#include "foundation/log_file.h"
#include "platform/numbers.h"

using catalog::ToLower;

CDField::CDField() = default;
CDField::~CDField() = default;

bool CDField::SetAttribute(std::string_view name, std::string_view text) {
  const std::string key = ToLower(name);
  for (auto& [n, v] : attributes_) {
    if (n == key) {
      v = text;
      return true;
    }
  }
  attributes_.emplace_back(key, std::string(text));
  return true;
}

bool CDField::AddSubField(std::string_view name, std::unique_ptr<CDField> value) {
  if (value == nullptr) return false;
  const std::string key = ToLower(name);
  if (subfields_ == nullptr) subfields_ = std::make_unique<CSubFieldMap>();
  for (CSubFieldList& list : *subfields_) {
    if (list.name == key) {
      list.values.push_back(std::move(value));
      return true;
    }
  }
  subfields_->push_back(CSubFieldList{key, {}});
  subfields_->back().values.push_back(std::move(value));
  return true;
}

std::string CDField::GetAttribute(std::string_view name, bool required) const {
  const std::string key = ToLower(name);
  for (const auto& [n, v] : attributes_) {
    if (n == key) return v;
  }
  if (required) {
    throw CTXmlException(foundation::Format("Attribute [%s] not found in Data Field", key));
  }
  return {};
}

const CDField::CValueList* CDField::GetSubFields(std::string_view name) const {
  if (subfields_ == nullptr) return nullptr;
  const std::string key = ToLower(name);
  for (const CSubFieldList& list : *subfields_) {
    if (list.name == key) return &list.values;
  }
  return nullptr;
}

int CDField::GetFieldType(std::string_view attributeName) const {
  if (definition_ == nullptr) return catalog::kVarchar;
  return definition_->GetTypeCodeAt(attributeName);
}

long CDField::GetLongValue(std::string_view attributeName) const {
  const std::string text = GetAttribute(attributeName, true);
  const int code = GetFieldType(attributeName);
  if (code != catalog::kLong && code != catalog::kInt) {
    if (definition_ != nullptr && definition_->GetLog() != nullptr) {
      definition_->GetLog()->Log(CLogFile::kError,
                                 "CDField::GetLongValue() %s field is not of long type in field %s",
                                 attributeName, definition_->GetDescription());
    }
    throw CTXmlException(foundation::Format("Field [%s] is not of type long", attributeName));
  }
  return platform::ParseLong(catalog::Trim(text));
}

int CDField::GetIntValue(std::string_view attributeName) const {
  return static_cast<int>(GetLongValue(attributeName));
}

double CDField::GetDoubleValue(std::string_view attributeName) const {
  const std::string text = GetAttribute(attributeName, true);
  const int code = GetFieldType(attributeName);
  if (code != catalog::kDouble && code != catalog::kFloat) {
    if (definition_ != nullptr && definition_->GetLog() != nullptr) {
      definition_->GetLog()->Log(
          CLogFile::kError, "CDField::GetDoubleValue() %s field is not of double type in field %s",
          attributeName, definition_->GetDescription());
    }
    throw CTXmlException(foundation::Format("Field [%s] is not of type double", attributeName));
  }
  return platform::ParseDouble(catalog::Trim(text));
}

float CDField::GetFloatValue(std::string_view attributeName) const {
  return static_cast<float>(GetDoubleValue(attributeName));
}

int CDField::GetValues(std::string_view path, std::vector<std::string>& out) const {
  const size_t dot = path.find('.');
  const std::string first = ToLower(path.substr(0, dot));
  for (const auto& [n, v] : attributes_) {
    if (n == first) {
      out.push_back(v);
      return 1;
    }
  }
  const CValueList* values = GetSubFields(first);
  if (values == nullptr) return 0;
  int count = 0;
  for (const auto& value : *values) {
    if (dot == std::string_view::npos) {
      out.push_back(value->GetValue());
      ++count;
    } else {
      count += value->GetValues(path.substr(dot + 1), out);
    }
  }
  return count;
}

bool CDField::CopyFrom(const CDField& source, const CTField* definition) {
  value_ = source.value_;
  definition_ = definition;
  attributes_ = source.attributes_;
  subfields_.reset();
  if (source.subfields_ != nullptr) {
    for (const CSubFieldList& list : *source.subfields_) {
      const CTField* subDefinition =
          definition != nullptr ? definition->GetSubfields().Find(list.name) : nullptr;
      for (const auto& value : list.values) {
        auto copy = std::make_unique<CDField>();
        copy->CopyFrom(*value, subDefinition);
        AddSubField(list.name, std::move(copy));
      }
    }
  }
  return true;
}
