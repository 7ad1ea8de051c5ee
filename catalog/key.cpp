#include "catalog/key.h"

#include "catalog/xml_base.h"
#include "platform/paths.h"

CTKey::CTKey() = default;
CTKey::~CTKey() = default;

void CTKey::SetKeyParam(std::string_view name, std::string_view value) {
  if (platform::EqualsIgnoreCase(name, "type")) {
    unique_ = platform::EqualsIgnoreCase(value, "unique");
  } else if (platform::EqualsIgnoreCase(name, "keyField")) {
    keyField_ = value;
  } else if (platform::EqualsIgnoreCase(name, "name")) {
    name_ = value;
  } else if (platform::EqualsIgnoreCase(name, "priority")) {
    primary_ = platform::EqualsIgnoreCase(value, "primary");
  }
}

bool CTKey::CreateLock() {
  try {
    lock_ = std::make_unique<std::mutex>();
    return true;
  } catch (...) {
    return false;
  }
}

bool CTKey::InsertValue(CTXmlBase* row, std::string value) {
  if (unique_) return single_.emplace(std::move(value), row).second;
  // Equal values keep their insertion order (multimap inserts at the end of the
  // equal range).
  several_.emplace(std::move(value), row);
  return true;
}

bool CTKey::Insert(CTXmlBase* row) {
  if (row == nullptr) return false;
  return InsertValue(row, row->GetValue(keyField_));
}

bool CTKey::InsertLocked(CTXmlBase* row, std::string_view fieldName) {
  if (lock_ == nullptr) return false;
  try {
    std::lock_guard<std::mutex> hold(*lock_);
    if (row == nullptr) return false;
    return InsertValue(row, row->GetValue(fieldName));
  } catch (...) {
    return false;
  }
}

int CTKey::GetCount() const {
  return static_cast<int>(unique_ ? single_.size() : several_.size());
}

CTXmlBase* CTKey::Find(std::string_view value) const {
  if (unique_) {
    auto it = single_.find(value);
    return it == single_.end() ? nullptr : it->second;
  }
  auto it = several_.lower_bound(value);
  return it == several_.end() || it->first != value ? nullptr : it->second;
}

int CTKey::AppendMatches(std::string_view value, CRowList& out) const {
  if (unique_) {
    auto it = single_.find(value);
    if (it == single_.end()) return 0;
    out.push_back(it->second);
    return 1;
  }
  int count = 0;
  // lower_bound is the first entry of exactly `value` when there is one; the
  // run then goes on through entries equal to it ignoring case.
  auto it = several_.lower_bound(value);
  if (it == several_.end() || it->first != value) return 0;
  for (; it != several_.end() && platform::EqualsIgnoreCase(it->first, value); ++it) {
    out.push_back(it->second);
    ++count;
  }
  return count;
}

int CTKey::FindAll(std::string_view value, CRowList& out) const {
  out.clear();
  return AppendMatches(value, out);
}

int CTKey::FindAllOf(const std::vector<std::string>& values, CRowList& out) const {
  out.clear();
  int count = 0;
  for (const std::string& v : values) count += AppendMatches(v, out);
  return count;
}

int CTKey::GetAllRows(CRowList& out) const {
  out.clear();
  if (unique_) {
    for (const auto& [value, row] : single_) out.push_back(row);
  } else {
    for (const auto& [value, row] : several_) out.push_back(row);
  }
  return static_cast<int>(out.size());
}
