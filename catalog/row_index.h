// The rows of a unique key by their value: an open-addressing table with
// linear probing, each entry holding its value's hash, the place of its text
// and the row. A look-up touches one place of one array instead of a chain of
// nodes spread over the heap among the rows, which is what a table's load
// spends its time on when it joins and indexes tens of thousands of rows; the
// texts are kept together in an arena of the index. Beside the entries, one
// byte per place tells a free place from a taken one and holds seven more
// bits of the hash: a probe run walks these bytes, 64 places to a cache line,
// and reads an entry only where the bits agree.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "catalog/arena.h"

class CTXmlBase;

namespace catalog {

class CRowIndex {
 public:
  /// Stores `row` under `value`; false (nothing stored) when the value is taken.
  bool Insert(std::string_view value, CTXmlBase* row);
  /// The row stored under exactly `value`, or null.
  CTXmlBase* Find(std::string_view value) const;
  /// Takes out the entry of `value` when it holds `row`; false otherwise.
  bool Remove(std::string_view value, const CTXmlBase* row);
  size_t size() const { return used_; }
  /// Every (value, row) in no particular order.
  std::vector<std::pair<std::string_view, CTXmlBase*>> Entries() const;

 private:
  struct CEntry {
    CTXmlBase* row = nullptr;  // null: a free place
    const char* text = nullptr;
    uint32_t size = 0;
    uint32_t hash = 0;  // the low half of the value's hash
    std::string_view Value() const { return std::string_view(text, size); }
  };
  static size_t Hash(std::string_view value);
  // The byte of a taken place: never 0, which marks a free one.
  static uint8_t TagOf(size_t hash) { return static_cast<uint8_t>(0x80u | (hash >> (8 * sizeof(size_t) - 7))); }
  // The place of `value`: its entry, or the free place where it would go.
  size_t PlaceOf(std::string_view value, size_t hash) const;
  void Grow();

  std::vector<CEntry> entries_;  // empty, or a power of two places
  std::vector<uint8_t> tags_;    // per place: 0 free (its entry has no row), else TagOf its hash
  size_t used_ = 0;
  CArena texts_;  // a value taken out leaves its text behind
};

}  // namespace catalog
