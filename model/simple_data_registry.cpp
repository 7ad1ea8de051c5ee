/*
 * Maps ids to parts in one ordered map, each operation holding the mutex only for its own
 * duration. The map stores plain pointers and deletes nothing, so an entry has to be removed
 * before its part is freed. The lock covers the map, not the part that a lookup returns.
 */
#include "model/simple_data_registry.h"

#include <map>
#include <mutex>

namespace {

struct SRegistry {
  std::mutex lock;
  std::map<int, CSimpleData*> items;
};

// Made on first use and never destroyed, so that parts freed while the
// process ends still find it.
SRegistry& Registry() {
  static SRegistry* registry = new SRegistry;
  return *registry;
}

}  // namespace

CSimpleData* SimpleDataRegistry::Find(int id) {
  SRegistry& r = Registry();
  std::lock_guard<std::mutex> guard(r.lock);
  const auto it = r.items.find(id);
  return it != r.items.end() ? it->second : nullptr;
}

std::size_t SimpleDataRegistry::Size() {
  SRegistry& r = Registry();
  std::lock_guard<std::mutex> guard(r.lock);
  return r.items.size();
}

std::vector<int> SimpleDataRegistry::Ids() {
  SRegistry& r = Registry();
  std::lock_guard<std::mutex> guard(r.lock);
  std::vector<int> ids;
  ids.reserve(r.items.size());
  // The map's key order makes the copy ascending; later changes do not show in it.
  for (const auto& entry : r.items) ids.push_back(entry.first);
  return ids;
}

bool SimpleDataRegistry::Add(int id, CSimpleData* item) {
  if (id < 0) return false;
  SRegistry& r = Registry();
  std::lock_guard<std::mutex> guard(r.lock);
  // An existing entry stays as it is, so adding an id again gives false even for the same part.
  return r.items.emplace(id, item).second;
}

CSimpleData* SimpleDataRegistry::Put(int id, CSimpleData* item) {
  if (id < 0) return nullptr;
  SRegistry& r = Registry();
  std::lock_guard<std::mutex> guard(r.lock);
  // A new id starts with a null slot, so only a different part that held the id is returned.
  CSimpleData*& slot = r.items[id];
  CSimpleData* before = slot != item ? slot : nullptr;
  slot = item;
  return before;
}

bool SimpleDataRegistry::Remove(int id, const CSimpleData* item) {
  SRegistry& r = Registry();
  std::lock_guard<std::mutex> guard(r.lock);
  const auto it = r.items.find(id);
  // After Put moves id 7 from part A to part B, removing 7 for A fails here and B's entry
  // survives.
  if (it == r.items.end() || it->second != item) return false;
  r.items.erase(it);
  return true;
}
