// Reads everything a loaded catalog hands out, so that a row or an entry that
// was freed, or left half made, is touched under the sanitizers.
#pragma once

#include <string>
#include <vector>

#include "catalog/database.h"
#include "catalog/menu_entry.h"
#include "catalog/tcomponent.h"
#include "catalog/xml_base.h"

namespace fuzz {

/// Every entry of the menu tree, without recursion (a menu may nest deeply).
inline void WalkMenu(const CMenuEntry* root) {
  std::vector<const CBaseEntry*> open;
  if (root != nullptr) open.push_back(root);
  while (!open.empty()) {
    const CBaseEntry* entry = open.back();
    open.pop_back();
    (void)entry->GetDescription();
    (void)entry->GetDisplayText();
    if (const auto* folder = dynamic_cast<const CMenuEntry*>(entry)) {
      for (const auto& child : folder->GetChildren()) open.push_back(child.get());
    } else if (const auto* leaf = dynamic_cast<const CComponentEntry*>(entry)) {
      if (leaf->GetComponent() != nullptr) (void)leaf->GetComponent()->GetValue("gid");
    }
  }
}

/// Every row of the global index, found again by its "gid".
inline void WalkGlobalIndex(const CDatabase& database) {
  CRowList rows;
  database.GetGlobalIndex().GetAllRows(rows);
  for (const CTXmlBase* row : rows) (void)database.GetByGlobalId(row->GetValue("gid"));
}

}  // namespace fuzz
