/*
 * Keeps the free identifiers as separate ranges below a high-water mark, from which every id up is
 * free. Taking an id splits a range or raises the mark; giving one back merges ranges or lowers
 * the mark. No range touches another or the mark.
 */
#include "model/runtime_id_table.h"

#include <iterator>

namespace model {

void CFreeIds::Take(int id) {
  if (id < 0) return;
  if (id >= high_) {
    // With the mark at 3, taking 7 frees [3, 7) and moves the mark to 8.
    if (id > high_) AddRange(high_, id);
    high_ = id + 1;
    return;
  }
  auto it = ranges_.upper_bound(id);
  if (it == ranges_.begin()) return;
  --it;
  const int first = it->first;
  const int end = it->second;
  if (id >= end) return;  // already taken
  // Taking 5 out of [3, 8) leaves [3, 5) and [6, 8); an empty side is not stored.
  ranges_.erase(it);
  if (first < id) ranges_.emplace(first, id);
  if (id + 1 < end) ranges_.emplace(id + 1, end);
}

void CFreeIds::Give(int id) {
  if (id < 0 || id >= high_) return;
  if (id == high_ - 1) {
    high_ = id;
    if (!ranges_.empty() && std::prev(ranges_.end())->second == high_) {
      high_ = std::prev(ranges_.end())->first;
      ranges_.erase(std::prev(ranges_.end()));
    }
    return;
  }
  // An id inside a free range is free already.
  auto next = ranges_.upper_bound(id);
  if (next != ranges_.begin() && std::prev(next)->second > id) return;
  AddRange(id, id + 1);
}

void CFreeIds::AddRange(int first, int end) {
  auto next = ranges_.lower_bound(first);
  if (next != ranges_.end() && next->first == end) {
    end = next->second;
    next = ranges_.erase(next);
  }
  if (next != ranges_.begin()) {
    auto previous = std::prev(next);
    if (previous->second == first) {
      previous->second = end;
      return;
    }
  }
  ranges_.emplace(first, end);
}

}  // namespace model
