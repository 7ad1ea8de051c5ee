/*
 * Follows the object to its host component, data id and registered item, answering false as soon
 * as a step finds nothing.
 */
#include "model/imported_item.h"

#include "model/icomponent.h"
#include "model/simple_data.h"
#include "model/simple_data_registry.h"

bool IsImportedItem(const CVisualObject& object) {
  const auto* host = dynamic_cast<const IComponent*>(object.GetHostComponent());
  if (host == nullptr) return false;
  const CSimpleData* item = SimpleDataRegistry::Find(host->GetDataId());
  return item != nullptr && item->GetIncludedBy() != CSimpleData::kIncludedBySystem;
}
