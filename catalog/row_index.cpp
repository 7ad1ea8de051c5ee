#include "catalog/row_index.h"

#include <functional>

namespace catalog {

namespace {

// Grown when more than seven places in eight are taken: found values end
// their probe runs early, and the index is one of the largest parts of a
// catalog.
constexpr size_t kFirstSize = 16;

bool TooFull(size_t used, size_t places) { return used * 8 > places * 7; }

}  // namespace

size_t CRowIndex::Hash(std::string_view value) { return std::hash<std::string_view>{}(value); }

size_t CRowIndex::PlaceOf(std::string_view value, size_t hash) const {
  const size_t mask = entries_.size() - 1;
  const auto low = static_cast<uint32_t>(hash);
  const uint8_t tag = TagOf(hash);
  for (size_t i = hash & mask;; i = (i + 1) & mask) {
    const uint8_t t = tags_[i];
    if (t == 0) return i;
    if (t != tag) continue;  // another hash: the entry need not be read
    const CEntry& e = entries_[i];
    if (e.hash == low && e.Value() == value) return i;
  }
}

void CRowIndex::Grow() {
  std::vector<CEntry> old = std::move(entries_);
  std::vector<uint8_t> oldTags = std::move(tags_);
  entries_ = std::vector<CEntry>(old.empty() ? kFirstSize : old.size() * 2);
  tags_ = std::vector<uint8_t>(entries_.size(), 0);
  const size_t mask = entries_.size() - 1;
  for (size_t k = 0; k < old.size(); ++k) {
    if (oldTags[k] == 0) continue;
    const CEntry& e = old[k];
    size_t i = e.hash & mask;  // places never outnumber 2^32
    while (tags_[i] != 0) i = (i + 1) & mask;
    entries_[i] = e;
    tags_[i] = oldTags[k];
  }
}

bool CRowIndex::Insert(std::string_view value, CTXmlBase* row) {
  if (row == nullptr) return false;
  if (entries_.empty() || TooFull(used_ + 1, entries_.size())) Grow();
  const size_t hash = Hash(value);
  const size_t place = PlaceOf(value, hash);
  if (tags_[place] != 0) return false;  // a unique key keeps the first row
  CEntry& e = entries_[place];
  const std::string_view text = texts_.Copy(value);
  tags_[place] = TagOf(hash);
  e.row = row;
  e.text = text.data();
  e.size = static_cast<uint32_t>(text.size());
  e.hash = static_cast<uint32_t>(hash);
  ++used_;
  return true;
}

CTXmlBase* CRowIndex::Find(std::string_view value) const {
  if (entries_.empty()) return nullptr;
  return entries_[PlaceOf(value, Hash(value))].row;
}

bool CRowIndex::Remove(std::string_view value, const CTXmlBase* row) {
  if (entries_.empty()) return false;
  size_t hole = PlaceOf(value, Hash(value));
  if (tags_[hole] == 0 || entries_[hole].row != row) return false;
  // Later entries of the probe run move up into the hole when the hole lies
  // on their way from their first place, so that every entry stays reachable.
  const size_t mask = entries_.size() - 1;
  for (size_t j = (hole + 1) & mask; tags_[j] != 0; j = (j + 1) & mask) {
    const size_t home = entries_[j].hash & mask;
    const bool holeOnTheWay = hole <= j ? (home <= hole || home > j) : (home <= hole && home > j);
    if (holeOnTheWay) {
      entries_[hole] = entries_[j];
      tags_[hole] = tags_[j];
      hole = j;
    }
  }
  entries_[hole] = CEntry{};
  tags_[hole] = 0;
  --used_;
  return true;
}

std::vector<std::pair<std::string_view, CTXmlBase*>> CRowIndex::Entries() const {
  std::vector<std::pair<std::string_view, CTXmlBase*>> all;
  all.reserve(used_);
  for (size_t i = 0; i < entries_.size(); ++i)
    if (tags_[i] != 0) all.emplace_back(entries_[i].Value(), entries_[i].row);
  return all;
}

}  // namespace catalog
