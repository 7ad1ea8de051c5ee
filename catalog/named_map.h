// An owning map from a name to an object that remembers the order of insertion:
// catalog definitions are walked in the order the file declares them, so that
// merges, checks and dumps never depend on hash order.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace catalog {

/// Hash and equality that accept std::string_view, so lookups do not copy.
struct TextHash {
  using is_transparent = void;
  size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};
struct TextEqual {
  using is_transparent = void;
  bool operator()(std::string_view a, std::string_view b) const { return a == b; }
};

template <class V>
using TextMap = std::unordered_map<std::string, V, TextHash, TextEqual>;

template <class T>
class CNamedMap {
 public:
  struct Entry {
    std::string key;
    std::unique_ptr<T> value;
  };

  /// The object stored under exactly `key`, or null.
  T* Find(std::string_view key) const {
    auto it = index_.find(key);
    return it == index_.end() ? nullptr : entries_[it->second].value.get();
  }
  bool Contains(std::string_view key) const { return index_.find(key) != index_.end(); }

  /// Stores `value` under `key` at the end of the order; false (and `value` is
  /// destroyed) when the key is already taken.
  bool Insert(std::string key, std::unique_ptr<T> value) {
    if (!index_.try_emplace(key, entries_.size()).second) return false;
    entries_.push_back(Entry{std::move(key), std::move(value)});
    return true;
  }

  /// Empties the map, handing its objects over in insertion order.
  std::vector<std::unique_ptr<T>> TakeValues() {
    std::vector<std::unique_ptr<T>> values;
    values.reserve(entries_.size());
    for (Entry& entry : entries_) values.push_back(std::move(entry.value));
    entries_.clear();
    index_.clear();
    return values;
  }

  size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  /// Entries in insertion order.
  typename std::vector<Entry>::const_iterator begin() const { return entries_.begin(); }
  typename std::vector<Entry>::const_iterator end() const { return entries_.end(); }

 private:
  std::vector<Entry> entries_;
  TextMap<size_t> index_;
};

}  // namespace catalog
