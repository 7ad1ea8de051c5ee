/*
 * Keeps one table from run-time id to cable and copies each id it hands out into the cable, so
 * that both agree. Cables enter in their constructor and leave in their destructor.
 */
#include "model/plug_element_registry.h"

#include "model/plug_element.h"
#include "model/runtime_id_table.h"

namespace {

// Lives until the process ends, so cables freed during static destruction
// still find it.
model::CRuntimeIdTable<IPlugElement>& Table() {
  static auto* table = new model::CRuntimeIdTable<IPlugElement>;
  return *table;
}

}  // namespace

bool RegisterPlugElementRuntimeId(IPlugElement* cable) {
  if (cable == nullptr) return false;
  cable->StoreRuntimeId(Table().Register(cable, cable->GetRuntimeId()));
  return true;
}

bool UnregisterPlugElementRuntimeId(IPlugElement* cable, int id) {
  return Table().Unregister(cable, id);
}

IPlugElement* PlugElementRegistry::Find(int id) { return Table().Find(id); }

std::size_t PlugElementRegistry::Size() { return Table().Size(); }

std::vector<int> PlugElementRegistry::Ids() { return Table().Ids(); }

void PlugElementRegistry::Assign(IPlugElement* cable, int previous, int id) {
  // A displaced cable's stored id must change too; otherwise its destructor would try to
  // unregister an id that now belongs to `cable`.
  const auto displaced = Table().Assign(cable, previous, id);
  cable->StoreRuntimeId(id);
  if (displaced.object != nullptr) displaced.object->StoreRuntimeId(displaced.freshId);
}
