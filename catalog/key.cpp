/*
 * Stores rows under a text value in one of two places: a hashed index with one row per value when
 * unique_ is set, or an ordered map with a run of rows per value. Inserts meet in InsertValue and
 * reads in Find, AppendAll and GetAllRows, and each of them picks the store by unique_, so the
 * flag must be settled before the first row goes in. The lock covers InsertLocked, InsertAs and
 * RemoveRow; plain Insert and the look-ups run without it.
 */
#include "catalog/key.h"

#include <algorithm>
#include <iterator>

#include "catalog/text.h"
#include "catalog/xml_base.h"
#include "platform/paths.h"

CTKey::CTKey() = default;
CTKey::~CTKey() = default;

void CTKey::SetKeyParam(std::string_view name, std::string_view value) {
  SetKeyParamAt(catalog::IndexIgnoringCase(kParams, name), value);
}

void CTKey::SetKeyParamAt(size_t which, std::string_view value) {
  // Compares only the counts (four names, last Param 3): a name added without its Param stops the
  // build, a changed order does not.
  static_assert(std::size(kParams) == kPriorityParam + 1, "one name per key parameter");
  switch (which) {
    // Any text but "unique" turns the flag off, while a key never given a "type" stays unique.
    case kTypeParam: unique_ = platform::EqualsIgnoreCase(value, "unique"); break;
    case kKeyFieldParam: keyField_ = value; break;
    case kNameParam: name_ = value; break;
    case kPriorityParam: primary_ = platform::EqualsIgnoreCase(value, "primary"); break;
    default: break;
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

bool CTKey::InsertValue(CTXmlBase* row, std::string_view value) {
  if (unique_) return single_.Insert(value, row);
  // One search serves twice: it tells whether the value is present and, if not, is the hint for
  // where to insert it.
  auto it = several_.lower_bound(value);
  if (it == several_.end() || it->first != value) {
    // The map's key is only a view, so the text is copied into the arena to outlive the caller's.
    several_.emplace_hint(it, severalTexts_.Copy(value), CRowRun{row, nullptr});
  } else {
    // Rows A, B, C entered under one value end as first = A, more = {B, C}.
    if (it->second.more == nullptr) it->second.more = std::make_unique<CRowList>();
    it->second.more->push_back(row);
  }
  // Counts rows, not values; the map's size would give the values.
  ++severalCount_;
  return true;
}

bool CTKey::Insert(CTXmlBase* row) {
  if (row == nullptr) return false;
  return InsertValue(row, row->GetValueView(keyField_));
}

bool CTKey::InsertLocked(CTXmlBase* row, std::string_view fieldName) {
  if (lock_ == nullptr) return false;
  try {
    std::lock_guard<std::mutex> hold(*lock_);
    if (row == nullptr) return false;
    return InsertValue(row, row->GetValueView(fieldName));
  } catch (...) {
    return false;
  }
}

// With a lock an exception becomes false; without one it reaches the caller.
bool CTKey::InsertAs(CTXmlBase* row, std::string_view value) {
  if (row == nullptr) return false;
  if (lock_ == nullptr) return InsertValue(row, value);
  try {
    std::lock_guard<std::mutex> hold(*lock_);
    return InsertValue(row, value);
  } catch (...) {
    return false;
  }
}

bool CTKey::RemoveRow(const CTXmlBase* row, std::string_view fieldName) {
  if (row == nullptr) return false;
  // Owns nothing when the key has no lock, so the code below is the same for both cases.
  std::unique_lock<std::mutex> hold;
  if (lock_ != nullptr) hold = std::unique_lock<std::mutex>(*lock_);
  // The value is read afresh, so the field must still hold the text the row was entered under.
  const std::string_view value = row->GetValueView(fieldName);
  if (unique_) {
    return single_.Remove(value, row);
  }
  auto it = several_.find(value);
  if (it == several_.end()) return false;
  CRowRun& run = it->second;
  if (run.first == row) {
    // The last row takes its entry along, so a run never lacks a first row. Otherwise the second
    // moves up: A taken from A, {B, C} leaves B, {C}.
    if (run.more == nullptr || run.more->empty()) {
      several_.erase(it);
    } else {
      run.first = run.more->front();
      run.more->erase(run.more->begin());
    }
  } else {
    if (run.more == nullptr) return false;
    auto at = std::find(run.more->begin(), run.more->end(), row);
    if (at == run.more->end()) return false;
    run.more->erase(at);
  }
  --severalCount_;
  return true;
}

int CTKey::GetCount() const { return unique_ ? static_cast<int>(single_.size()) : severalCount_; }

CTXmlBase* CTKey::Find(std::string_view value) const {
  if (unique_) {
    return single_.Find(value);
  }
  auto it = several_.find(value);
  return it == several_.end() ? nullptr : it->second.first;
}

int CTKey::AppendAll(std::string_view value, CRowList& out) const {
  if (unique_) {
    CTXmlBase* row = single_.Find(value);
    if (row == nullptr) return 0;
    out.push_back(row);
    return 1;
  }
  // The run starts at the entry of exactly `value` and goes on through the
  // following entries equal to it ignoring case.
  auto it = several_.find(value);
  if (it == several_.end()) return 0;
  const size_t before = out.size();
  // Keys "AB", "Ab", "aB" lie in this byte order: asking for "Ab" gives the rows of "Ab" and "aB",
  // but not of the earlier "AB".
  for (; it != several_.end() && platform::EqualsIgnoreCase(it->first, value); ++it) it->second.AppendTo(out);
  return static_cast<int>(out.size() - before);
}

int CTKey::FindAll(std::string_view value, CRowList& out) const {
  out.clear();
  return AppendAll(value, out);
}

int CTKey::FindAllOf(const std::vector<std::string>& values, CRowList& out) const {
  out.clear();
  int count = 0;
  // Runs may overlap: listing both "AB" and "Ab" can append the rows of "Ab" twice, and both are
  // counted.
  for (const std::string& v : values) count += AppendAll(v, out);
  return count;
}

int CTKey::GetAllRows(CRowList& out) const {
  out.clear();
  if (unique_) {
    auto entries = single_.Entries();
    std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& entry : entries) out.push_back(entry.second);
  } else {
    for (const auto& entry : several_) entry.second.AppendTo(out);
  }
  return static_cast<int>(out.size());
}
