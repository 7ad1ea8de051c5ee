/*
 * Keeps each folder's children in order, active entries ahead of withdrawn ones, and reads a
 * leaf's text from its row. The order rests on the withdrawn flag being set before AddChild.
 */
#include "catalog/menu_entry.h"

#include <algorithm>

#include "catalog/tcomponent.h"

CComponentEntry::CComponentEntry(const CTComponent* component)
    : CBaseEntry(component != nullptr ? component->GetIconIndex() : 0), component_(component) {}

std::string CComponentEntry::GetDescription() const {
  return component_ != nullptr ? component_->GetDescription() : std::string();
}

bool CMenuEntry::AddChild(std::unique_ptr<CBaseEntry> entry) {
  if (entry == nullptr) return false;
  if (entry->IsWithdrawn() || children_.empty()) {
    children_.push_back(std::move(entry));
    return true;
  }
  // Adding c to [a, b, w], with w withdrawn, gives [a, b, c, w]; if all are withdrawn, c goes to
  // the front.
  auto lastActive = std::find_if(children_.rbegin(), children_.rend(),
                                 [](const auto& child) { return !child->IsWithdrawn(); });
  // base() of a reverse iterator points just after the element it names.
  children_.insert(lastActive.base(), std::move(entry));
  return true;
}

std::unique_ptr<CBaseEntry> CMenuEntry::RemoveChild(const CBaseEntry* entry) {
  auto found = std::find_if(children_.begin(), children_.end(),
                            [entry](const auto& child) { return child.get() == entry; });
  if (found == children_.end()) return nullptr;
  // Moved out first, as erasing would destroy the entry.
  std::unique_ptr<CBaseEntry> taken = std::move(*found);
  children_.erase(found);
  return taken;
}
