#include "model/component_registry.h"

#include <map>
#include <mutex>

#include "model/icomponent.h"
#include "model/runtime_id_table.h"

namespace {

using model::CFreeIds;

struct CEntry {
  IComponent* component;
  std::uint64_t serial;
};

struct CRegistry {
  std::mutex lock;
  std::map<int, CEntry> entries;
  CFreeIds free;
  std::uint64_t lastSerial = 0;

  // With the lock held: maps `id` to the component as a new registration.
  void Put(int id, IComponent* component) { entries[id] = {component, ++lastSerial}; }
  // With the lock held: maps a fresh lowest id to the component.
  int TakeLowest(IComponent* component) {
    const int id = free.Lowest();
    Put(id, component);
    free.Take(id);
    return id;
  }
  // With the lock held: removes `id` when it is the component's.
  bool Remove(const IComponent* component, int id) {
    const auto it = entries.find(id);
    if (it == entries.end() || it->second.component != component) return false;
    entries.erase(it);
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
  const auto it = r.entries.find(id);
  return it != r.entries.end() ? it->second.component : nullptr;
}

std::uint64_t ComponentRegistry::SerialOf(int id) {
  CRegistry& r = Registry();
  std::lock_guard<std::mutex> guard(r.lock);
  const auto it = r.entries.find(id);
  return it != r.entries.end() ? it->second.serial : 0;
}

IComponent* ComponentRegistry::Find(int id, std::uint64_t serial) {
  CRegistry& r = Registry();
  std::lock_guard<std::mutex> guard(r.lock);
  const auto it = r.entries.find(id);
  return it != r.entries.end() && it->second.serial == serial ? it->second.component : nullptr;
}

std::size_t ComponentRegistry::Size() {
  CRegistry& r = Registry();
  std::lock_guard<std::mutex> guard(r.lock);
  return r.entries.size();
}

std::vector<int> ComponentRegistry::Ids() {
  CRegistry& r = Registry();
  std::lock_guard<std::mutex> guard(r.lock);
  std::vector<int> ids;
  ids.reserve(r.entries.size());
  for (const auto& entry : r.entries) ids.push_back(entry.first);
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
      const auto it = r.entries.find(id);
      if (it != r.entries.end() && it->second.component != component)
        displaced = it->second.component;
      if (it == r.entries.end() || displaced != nullptr) r.Put(id, component);
      r.free.Take(id);
      if (displaced != nullptr) freshId = r.TakeLowest(displaced);
    }
  }
  component->StoreRuntimeId(id);
  if (displaced != nullptr) displaced->StoreRuntimeId(freshId);
}
