#include "model/component_registry.h"

#include <map>
#include <mutex>
#include <vector>

#include "model/icomponent.h"
#include "model/runtime_id_table.h"

namespace {

using model::CFreeIds;

struct CEntry {
  IComponent* component = nullptr;
  std::uint64_t serial = 0;
};

struct CRegistry {
  std::mutex lock;
  // The entries by id. Ids are handed out lowest first, so they stay dense
  // and sit side by side by id (a null component marks a free one): every
  // weak reference of a rule run asks here. An id far beyond them (one read
  // from a file) is kept aside; every id kept aside is past the dense ones.
  std::vector<CEntry> dense;
  std::map<int, CEntry> sparse;
  std::size_t count = 0;
  CFreeIds free;
  std::uint64_t lastSerial = 0;

  bool IsDense(int id) const { return id >= 0 && static_cast<std::size_t>(id) < dense.size(); }
  // With the lock held: the entry of `id`; null when none.
  CEntry* Lookup(int id) {
    if (IsDense(id))
      return dense[static_cast<std::size_t>(id)].component != nullptr ? &dense[static_cast<std::size_t>(id)] : nullptr;
    const auto it = sparse.find(id);
    return it != sparse.end() ? &it->second : nullptr;
  }
  // With the lock held: maps `id` (not negative) to the component as a new
  // registration.
  void Put(int id, IComponent* component) {
    const auto at = static_cast<std::size_t>(id);
    if (at >= dense.size() && at < 2 * dense.size() + 64) {
      dense.resize(at + 1);
      // What was kept aside below the new end moves in.
      while (!sparse.empty() && static_cast<std::size_t>(sparse.begin()->first) < dense.size()) {
        dense[static_cast<std::size_t>(sparse.begin()->first)] = sparse.begin()->second;
        sparse.erase(sparse.begin());
      }
    }
    CEntry& entry = at < dense.size() ? dense[at] : sparse[id];
    if (entry.component == nullptr) ++count;
    entry = {component, ++lastSerial};
  }
  // With the lock held: maps a fresh lowest id to the component.
  int TakeLowest(IComponent* component) {
    const int id = free.Lowest();
    Put(id, component);
    free.Take(id);
    return id;
  }
  // With the lock held: removes `id` when it is the component's.
  bool Remove(const IComponent* component, int id) {
    CEntry* entry = Lookup(id);
    if (entry == nullptr || entry->component != component) return false;
    if (IsDense(id))
      *entry = {};
    else
      sparse.erase(id);
    --count;
    free.Give(id);
    return true;
  }
};

// Lives until the process ends, so components destroyed during static
// destruction still find it.
CRegistry& Registry() {
  static CRegistry* registry = new CRegistry;
  return *registry;
}

}  // namespace

bool RegisterComponentRuntimeId(IComponent* component) {
  if (component == nullptr) return false;
  int id = 0;
  {
    CRegistry& r = Registry();
    std::lock_guard<std::mutex> guard(r.lock);
    id = r.TakeLowest(component);
    r.Remove(component, component->GetRuntimeId());
  }
  component->StoreRuntimeId(id);
  return true;
}

bool UnregisterComponentRuntimeId(IComponent* component, int id) {
  CRegistry& r = Registry();
  std::lock_guard<std::mutex> guard(r.lock);
  return r.Remove(component, id);
}

IComponent* ComponentRegistry::Find(int id) {
  CRegistry& r = Registry();
  std::lock_guard<std::mutex> guard(r.lock);
  const CEntry* entry = r.Lookup(id);
  return entry != nullptr ? entry->component : nullptr;
}

std::uint64_t ComponentRegistry::SerialOf(int id) {
  CRegistry& r = Registry();
  std::lock_guard<std::mutex> guard(r.lock);
  const CEntry* entry = r.Lookup(id);
  return entry != nullptr ? entry->serial : 0;
}

IComponent* ComponentRegistry::Find(int id, std::uint64_t serial) {
  CRegistry& r = Registry();
  std::lock_guard<std::mutex> guard(r.lock);
  const CEntry* entry = r.Lookup(id);
  return entry != nullptr && entry->serial == serial ? entry->component : nullptr;
}

std::size_t ComponentRegistry::Size() {
  CRegistry& r = Registry();
  std::lock_guard<std::mutex> guard(r.lock);
  return r.count;
}

std::vector<int> ComponentRegistry::Ids() {
  CRegistry& r = Registry();
  std::lock_guard<std::mutex> guard(r.lock);
  std::vector<int> ids;
  ids.reserve(r.count);
  for (std::size_t id = 0; id < r.dense.size(); ++id)
    if (r.dense[id].component != nullptr) ids.push_back(static_cast<int>(id));
  for (const auto& entry : r.sparse) ids.push_back(entry.first);
  return ids;
}

void ComponentRegistry::Assign(IComponent* component, int previous, int id) {
  IComponent* displaced = nullptr;
  int freshId = -1;
  {
    CRegistry& r = Registry();
    std::lock_guard<std::mutex> guard(r.lock);
    if (previous != id) r.Remove(component, previous);
    if (id >= 0) {
      const CEntry* entry = r.Lookup(id);
      if (entry != nullptr && entry->component != component) displaced = entry->component;
      if (entry == nullptr || displaced != nullptr) r.Put(id, component);
      r.free.Take(id);
      if (displaced != nullptr) freshId = r.TakeLowest(displaced);
    }
  }
  component->StoreRuntimeId(id);
  if (displaced != nullptr) displaced->StoreRuntimeId(freshId);
}
