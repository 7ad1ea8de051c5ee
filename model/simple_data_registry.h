// The process-wide table of option parts by DATA_ID: a placed component or
// cable finds the part that stands for it through its data id, and a
// "COMPONENT" of an exchange file finds the part it names. Trial copies and a
// configuration being cleared live beside the current one, so the table is
// shared by all of them; every operation takes its one lock.
#pragma once

#include <cstddef>
#include <vector>

class CSimpleData;

class SimpleDataRegistry {
 public:
  /// The live part registered under `id`; null when none (also for -1).
  static CSimpleData* Find(int id);
  /// The number of registered parts.
  static std::size_t Size();
  /// The registered ids in ascending order.
  static std::vector<int> Ids();

 private:
  friend class CSimpleData;
  // Maps `id` to `item` unless another part holds it; false then, and
  // nothing changes. Negative ids are never mapped.
  static bool Add(int id, CSimpleData* item);
  // Maps `id` to `item`, taking it over from whichever part held it; that
  // part, or null. Negative ids are never mapped.
  static CSimpleData* Put(int id, CSimpleData* item);
  // Removes `id` when it maps to `item`: true then, else false and nothing
  // changes.
  static bool Remove(int id, const CSimpleData* item);
};
