// An index of catalog rows by the text of one field: the keys a table's
// definition declares, and the database's global index by "gid". A key holds
// pointers only; the rows belong to their tables.
#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "catalog/arena.h"
#include "catalog/row_index.h"

class CTXmlBase;
using CRowList = std::vector<CTXmlBase*>;

class CTKey {
 public:
  CTKey();
  CTKey(const CTKey&) = delete;
  CTKey& operator=(const CTKey&) = delete;
  virtual ~CTKey();

  /// One attribute of a "KEY" element; names compared ignoring case: "type"
  /// (unique only for "unique", ignoring case), "keyField", "name", "priority"
  /// (primary only for "primary", ignoring case). Other names are ignored.
  void SetKeyParam(std::string_view name, std::string_view value);
  /// The names SetKeyParam takes, numbered as Param.
  enum Param : size_t { kTypeParam, kKeyFieldParam, kNameParam, kPriorityParam };
  static constexpr std::string_view kParams[] = {"type", "keyField", "name", "priority"};
  /// SetKeyParam for the name kParams[which]; another number is ignored.
  void SetKeyParamAt(size_t which, std::string_view value);

  void SetName(std::string_view name) { name_ = name; }
  void SetKeyField(std::string_view field) { keyField_ = field; }
  void SetUnique(bool unique) { unique_ = unique; }
  void SetPrimary(bool primary) { primary_ = primary; }
  const std::string& GetName() const { return name_; }
  const std::string& GetKeyField() const { return keyField_; }
  bool IsUnique() const { return unique_; }
  bool IsPrimary() const { return primary_; }

  /// Gives the key the lock that `InsertLocked` needs (the global index's).
  bool CreateLock();

  /// Enters the row under its value of the key field (a missing field is the
  /// empty value). A unique key refuses a value it already holds and keeps the
  /// first row; false also for a null row.
  bool Insert(CTXmlBase* row);
  /// The same under the row's value of `fieldName`, holding the lock; false
  /// without a lock, for a null row, a duplicate, or any failure.
  bool InsertLocked(CTXmlBase* row, std::string_view fieldName);

  /// Enters the row under `value`, read by the caller as Insert reads it
  /// (the loader reads it through the slot it resolved for the table);
  /// holding the lock when the key has one. False for a null row or a
  /// duplicate of a unique key.
  bool InsertAs(CTXmlBase* row, std::string_view value);

  /// Takes the row out again (its entry under its value of `fieldName`),
  /// holding the lock when the key has one; false when it is not there.
  bool RemoveRow(const CTXmlBase* row, std::string_view fieldName);

  /// The number of entries.
  int GetCount() const;
  /// The row stored under exactly `value` (the first one of a non-unique key),
  /// or null.
  CTXmlBase* Find(std::string_view value) const;
  /// Empties `out` and appends the rows of `value`: for a unique key the one
  /// row of exactly that value; for a non-unique key, from the first entry of
  /// exactly that value on, every following entry equal to it ignoring case,
  /// in map order. Returns the number appended.
  int FindAll(std::string_view value, CRowList& out) const;
  /// Appends to `out`, without emptying it, what `FindAll` would give; returns
  /// the number appended (0 when the value names no row).
  int AppendAll(std::string_view value, CRowList& out) const;
  /// Empties `out` and appends, value by value in list order, what `FindAll`
  /// would give; returns the total.
  int FindAllOf(const std::vector<std::string>& values, CRowList& out) const;
  /// Empties `out` and appends every row in the order of the values.
  int GetAllRows(CRowList& out) const;

 private:
  bool InsertValue(CTXmlBase* row, std::string_view value);

  bool unique_ = true;
  bool primary_ = false;
  std::string keyField_;
  std::string name_;
  std::unique_ptr<std::mutex> lock_;
  // A unique key is looked up far more often than it is walked in value order
  // (only the dumps do), so it is hashed and sorted when walked.
  catalog::CRowIndex single_;
  // A non-unique key keeps its values in byte order (FindAll runs through
  // neighbours equal ignoring case), each with its rows in insertion order;
  // most values have one row, kept without a list of its own.
  struct CRowRun {
    CTXmlBase* first = nullptr;
    std::unique_ptr<CRowList> more;  // the second and later rows
    void AppendTo(CRowList& out) const {
      out.push_back(first);
      if (more != nullptr) out.insert(out.end(), more->begin(), more->end());
    }
  };
  catalog::CArena severalTexts_;  // the values, packed, and the map's nodes
  using CSeveralAllocator = catalog::CArenaAllocator<std::pair<const std::string_view, CRowRun>>;
  std::map<std::string_view, CRowRun, std::less<>, CSeveralAllocator> several_{CSeveralAllocator(severalTexts_)};
  int severalCount_ = 0;
};
