// A process-wide table of run-time identifiers: the key by which files,
// connection ends and explorer items name placed objects. Every operation
// takes the table's lock. An identifier is handed out as the lowest one from 0
// up that no live object holds; look-ups and removals of an unknown id never
// insert anything.
#pragma once

#include <cstddef>
#include <map>
#include <mutex>
#include <vector>

namespace model {

/// The identifiers that are free: every id from a high-water mark up, and the
/// ranges below it. Finding the lowest free id is then as cheap as taking one,
/// however many objects live; restored identifiers may be far apart.
class CFreeIds {
 public:
  /// The lowest identifier not taken.
  int Lowest() const { return ranges_.empty() ? high_ : ranges_.begin()->first; }
  /// Marks the id taken; negative ids and ids already taken change nothing.
  void Take(int id);
  /// Marks the id free; negative ids and ids already free change nothing.
  void Give(int id);

 private:
  // Adds the free range [first, end), merging it with touching neighbours.
  void AddRange(int first, int end);

  std::map<int, int> ranges_;  // first -> end (exclusive), all below high_
  int high_ = 0;
};

/// Objects of one kind by run-time identifier.
template <class T>
class CRuntimeIdTable {
 public:
  /// What an assignment did to the object that held the identifier before.
  struct SDisplaced {
    T* object = nullptr;  // null when the id was free or already the object's
    int freshId = -1;     // the identifier it was given instead
  };

  /// Maps the lowest free identifier to `object`, then gives back `previous`
  /// when it was the object's (-1 for none); returns the new identifier.
  int Register(T* object, int previous) {
    std::lock_guard<std::mutex> guard(lock_);
    const int id = TakeLowest(object);
    Remove(object, previous);
    return id;
  }

  /// Removes `id` when it maps to `object`: true then, else false and nothing
  /// changes.
  bool Unregister(const T* object, int id) {
    std::lock_guard<std::mutex> guard(lock_);
    return Remove(object, id);
  }

  /// Maps `id` to `object` (a restored identifier), first giving back
  /// `previous` when it differs. A different object that held `id` is given
  /// the lowest free identifier, so no two live objects share one; the caller
  /// tells it its new identifier. A negative `id` only gives back `previous`.
  SDisplaced Assign(T* object, int previous, int id) {
    std::lock_guard<std::mutex> guard(lock_);
    SDisplaced displaced;
    if (previous != id) Remove(object, previous);
    if (id < 0) return displaced;
    const auto it = entries_.find(id);
    if (it != entries_.end() && it->second != object) displaced.object = it->second;
    entries_[id] = object;
    free_.Take(id);
    if (displaced.object != nullptr) displaced.freshId = TakeLowest(displaced.object);
    return displaced;
  }

  /// The object registered under `id`; null when none.
  T* Find(int id) const {
    std::lock_guard<std::mutex> guard(lock_);
    const auto it = entries_.find(id);
    return it != entries_.end() ? it->second : nullptr;
  }

  std::size_t Size() const {
    std::lock_guard<std::mutex> guard(lock_);
    return entries_.size();
  }

  /// The registered identifiers in ascending order.
  std::vector<int> Ids() const {
    std::lock_guard<std::mutex> guard(lock_);
    std::vector<int> ids;
    ids.reserve(entries_.size());
    for (const auto& entry : entries_) ids.push_back(entry.first);
    return ids;
  }

 private:
  // With the lock held.
  int TakeLowest(T* object) {
    const int id = free_.Lowest();
    entries_[id] = object;
    free_.Take(id);
    return id;
  }
  bool Remove(const T* object, int id) {
    const auto it = entries_.find(id);
    if (it == entries_.end() || it->second != object) return false;
    entries_.erase(it);
    free_.Give(id);
    return true;
  }

  mutable std::mutex lock_;
  std::map<int, T*> entries_;
  CFreeIds free_;
};

}  // namespace model
