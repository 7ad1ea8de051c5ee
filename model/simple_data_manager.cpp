/*
 * Keeps a configuration's option parts in step with its components and cables, in both directions.
 * For an export, BeginExport opens a round, the Register methods rebuild parts that take over the
 * data of earlier ones, and RemoveGoneParts closes it by deleting roots that were not renewed. For
 * an import, AddItem turns file records into root trees, and PlaceRacks and PlaceUnmountedItems
 * make components of them through CreateComponentTree and ImportChild, which call each other down
 * the tree. The manager owns the roots and each part its children, so a raw pointer may go stale
 * at a removal; removals_ lets the placement code notice that.
 */
#include "model/simple_data_manager.h"

#include <algorithm>
#include <array>

#include "catalog/text.h"
#include "foundation/status_codes.h"
#include "model/cable_segment.h"
#include "model/configuration.h"
#include "model/object_ref.h"
#include "model/connection.h"
#include "model/icomponent.h"
#include "model/plug_element.h"
#include "model/simple_component_record.h"
#include "model/simple_data_registry.h"

namespace {

// The explorer images of the categories; lower case.
struct SCategoryImage {
  std::string_view category;
  int image;
};
constexpr std::array<SCategoryImage, 8> kCategoryImages{{
    {"hard_drive", 10},
    {"memory", 14},
    {"storage_drive", 41},
    {"processor", 38},
    {"service", 39},
    {"software", 40},
    {"cable", 27},
    {"other", 30},
}};

// Internal status bits of components that get option parts of their own.
constexpr int kOwnPartStatus = 1 | 4 | 16;

bool IsRackCategory(const CSimpleData& item) { return catalog::IsName(item.GetComponentType(), "RACK"); }

// The status is lower-cased because a file may spell it otherwise. An empty or unknown status
// counts as not unmounted, so PlaceRacks still places such a rack.
bool IsUnmounted(const CSimpleData& item) {
  return catalog::ToLower(item.GetStatus()) == CSimpleData::kUnmounted;
}

}  // namespace

CSimpleDataManager::~CSimpleDataManager() {
  // loose_ holds bare pointers into the trees deleted below, so it is emptied first.
  loose_.clear();
  while (!items_.empty()) {
    // The part leaves the list before it is deleted, so whatever its destructor sets off finds no
    // half-destroyed root in items_.
    std::unique_ptr<CSimpleData> item = std::move(items_.front());
    items_.pop_front();
    try {
      item.reset();
    } catch (...) {
    }
  }
}

CLogFile* CSimpleDataManager::GetLog() const {
  return configuration_ != nullptr ? configuration_->GetServices().GetLog() : nullptr;
}

// The table is compared with the lower-cased category, so its entries must stay lower case:
// "Memory" gives 14, and an unlisted or empty text gives kDefaultIcon.
int CSimpleDataManager::GetIconIndex(std::string_view category) {
  const std::string lower = catalog::ToLower(category);
  for (const SCategoryImage& c : kCategoryImages) {
    if (c.category == lower) return c.image;
  }
  return kDefaultIcon;
}

// The registry is shared between managers, so an id may lead to a part of another configuration;
// that counts as not found here.
CSimpleData* CSimpleDataManager::FindItem(int id) const {
  CSimpleData* item = SimpleDataRegistry::Find(id);
  return item != nullptr && &item->GetManager() == this ? item : nullptr;
}

// --- Export ---------------------------------------------------------------------

void CSimpleDataManager::CollectItemComponents(const std::vector<IComponent*>& holders,
                                               std::vector<IComponent*>& out) {
  for (IComponent* c : holders) {
    // One common bit is enough, and the mask is 21: status 6 shares bit 4 and is collected, while
    // status 10 (2 + 8) shares none, so the search goes on in what that component holds. Nothing
    // below a collected component is listed; OfComponent makes nested parts for it when asked to.
    if ((c->GetStatusInt() & kOwnPartStatus) != 0) {
      out.push_back(c);
    } else {
      CollectItemComponents(c->GetObjectList(), out);
    }
  }
}

void CSimpleDataManager::RegisterComponent(IComponent& component, bool withChildren) {
  Renew(component, withChildren, nullptr);
}

void CSimpleDataManager::RegisterRack(IComponent& rack) {
  // Taken by value, since the options are appended to it.
  std::vector<IComponent*> holders = rack.GetObjectList();
  const std::vector<IComponent*>& options = rack.GetOptionChildren();
  holders.insert(holders.end(), options.begin(), options.end());
  std::vector<IComponent*> own;
  CollectItemComponents(holders, own);
  // The rack's earlier part may hold the parts of its contents (an imported
  // rack with its servers nested in it): they carry over first.
  for (IComponent* c : own) RegisterComponent(*c);
  // Looked up only after the loop, because registering a component replaces its part and would
  // leave an earlier pointer dangling. The rack's part then goes in front of it: contents A, B, C
  // give the root order rack, A, B, C.
  const CSimpleData* first = own.empty() ? nullptr : FindItem(own.front()->GetDataId());
  // A first part that is the rack's own (one id for two components) goes
  // with it.
  if (first != nullptr && (!first->isRoot_ || first == FindItem(rack.GetDataId()))) first = nullptr;
  // Made without children, as the contents have just been given parts of their own.
  Renew(rack, false, first);
}

void CSimpleDataManager::Renew(IComponent& component, bool withChildren, const CSimpleData* before) {
  CSimpleData* previous = FindItem(component.GetDataId());
  // The order matters: the new part copies its data from the previous one, which must therefore
  // still live. The previous one then goes and gives its id back, and only then does AddItemTree
  // map that id to the new part.
  std::unique_ptr<CSimpleData> made = CSimpleData::OfComponent(*this, component, previous, withChildren);
  RemoveItem(previous);
  AddItemTree(std::move(made), before);
  // The id is read again here because a component without an earlier part got its id from
  // OfComponent.
  NoteRegistered(component.GetDataId());
  // Components nested in this one may have had root parts of their own. OfComponent flagged those
  // as replaced when it took their data, and they are deleted now that the new tree holds it.
  RemoveReplacedItems();
}

void CSimpleDataManager::RegisterConnection(const CConnection& connection) {
  if (configuration_ == nullptr) return;
  for (const auto& segment : connection.GetCableSegments()) {
    IPlugElement* cable = segment->GetPlugElement();
    if (cable == nullptr) continue;
    // A cable that more than one segment uses is found again by its id, so its part is replaced
    // rather than doubled.
    CSimpleData* previous = FindItem(cable->GetDataId());
    std::unique_ptr<CSimpleData> made =
        CSimpleData::OfCable(*this, *cable, previous, configuration_->GetConnectionList());
    RemoveItem(previous);
    AddItemTree(std::move(made));
    NoteRegistered(cable->GetDataId());
  }
}

void CSimpleDataManager::NoteRegistered(int id) {
  if (id < 0) return;
  registeredIds_.insert(id);
  renewedIds_.insert(id);
}

void CSimpleDataManager::BeginExport() { renewedIds_.clear(); }

// Closes the round that BeginExport opened; without that call, ids renewed earlier would still
// count. With 5, 6 and 7 registered and 5 and 7 renewed, the part of 6 is removed if it is a root,
// and 6 is forgotten either way.
void CSimpleDataManager::RemoveGoneParts() {
  for (auto it = registeredIds_.begin(); it != registeredIds_.end();) {
    if (renewedIds_.count(*it) != 0) {
      ++it;
      continue;
    }
    // A component that went into another since stands for a part of its
    // holder's tree now; only a root part can be left behind.
    CSimpleData* item = FindItem(*it);
    if (item != nullptr && item->isRoot_) RemoveItem(item);
    it = registeredIds_.erase(it);
  }
  renewedIds_.clear();
}

void CSimpleDataManager::AddItemTree(std::unique_ptr<CSimpleData> root, const CSimpleData* before) {
  CSimpleData* added = root.get();
  // `before` must be a root of this manager, since its rootPosition_ is used as the insertion
  // point; null appends.
  auto at = before != nullptr ? before->rootPosition_ : items_.end();
  added->isRoot_ = true;
  added->parent_ = nullptr;
  added->rootPosition_ = items_.insert(at, std::move(root));
  added->ForEachInTree([this](CSimpleData& item) {
    item.MapId();
    CheckLooseItem(&item);
  });
}

// Only roots are counted, as a nested part is deleted with the tree that holds it. The count
// spares RemoveReplacedItems a scan when there is nothing to remove.
void CSimpleDataManager::NoteReplaced(const CSimpleData& item) {
  if (item.isRoot_) ++replacedRoots_;
}

// --- Deletion ----------------------------------------------------------------------

void CSimpleDataManager::RemoveOptionParts(const IComponent& component) {
  std::vector<IComponent*> below;
  component.CollectDescendants(below, -1, -1);
  // Parts are looked up one by one, just before removal: deleting a tree gives back the ids of the
  // parts nested in it, so a later lookup of one of them yields null, which RemoveItem ignores.
  RemoveItem(FindItem(component.GetDataId()));
  // The parts of what it holds may be roots of their own (the contents of a
  // rack of the suite): they go with it.
  for (const IComponent* c : below) RemoveItem(FindItem(c->GetDataId()));
}

void CSimpleDataManager::RemoveItem(CSimpleData* item) {
  if (item == nullptr || &item->GetManager() != this) return;
  // The whole subtree is about to go, so its parts must leave loose_ too or the list would keep
  // dangling pointers.
  item->ForEachInTree([this](CSimpleData& part) {
    if (!part.loose_) return;
    loose_.erase(std::remove(loose_.begin(), loose_.end(), &part), loose_.end());
    part.loose_ = false;
  });
  std::unique_ptr<CSimpleData> owned;
  ++removals_;
  if (item->isRoot_) {
    if (item->replaced_) --replacedRoots_;
    // Ownership is moved out first and the part deleted at the end, once the list or the parent's
    // children no longer show it.
    owned = std::move(*item->rootPosition_);
    items_.erase(item->rootPosition_);
  } else if (CSimpleData* parent = item->parent_) {
    auto& siblings = parent->children_;
    const auto it = std::find_if(siblings.begin(), siblings.end(), [item](const auto& c) { return c.get() == item; });
    if (it == siblings.end()) return;
    owned = std::move(*it);
    siblings.erase(it);
  }
  owned.reset();
}

void CSimpleDataManager::RemoveReplacedItems() {
  if (replacedRoots_ <= 0) return;
  // Works on a snapshot because RemoveItem erases from items_ while the loop runs.
  for (CSimpleData* item : RootSnapshot()) {
    if (item->replaced_) RemoveItem(item);
  }
  replacedRoots_ = 0;
}

// --- Import -----------------------------------------------------------------------

CSimpleData* CSimpleDataManager::AddItem(const CSimpleComponentRecord& record, bool newIds) {
  // OfRecord has already settled and mapped the ids, so AddItemTree is not needed. A record
  // flagged replaced is counted below and goes at the next RemoveReplacedItems.
  std::unique_ptr<CSimpleData> made = CSimpleData::OfRecord(*this, record, newIds);
  CSimpleData* item = made.get();
  item->isRoot_ = true;
  item->rootPosition_ = items_.insert(items_.end(), std::move(made));
  if (item->replaced_) ++replacedRoots_;
  return item;
}

void CSimpleDataManager::GetMountedItemsOf(const IComponent& component, std::vector<CSimpleData*>& out) const {
  std::vector<IComponent*> below;
  component.CollectDescendants(below, -1, -1);
  for (const IComponent* c : below) {
    CSimpleData* item = FindItem(c->GetDataId());
    if (item != nullptr && item->IsMountableInRack()) out.push_back(item);
  }
}

void CSimpleDataManager::CheckLooseItem(CSimpleData* item) {
  // A part is loose when no component stands for it and its GID is "-1", so none can be made from
  // the catalog. The loose_ flag keeps it from being listed twice.
  if (item == nullptr || item->loose_ || item->IsPlaced() || item->GetParentRef() != CSimpleData::kNoGid) return;
  item->loose_ = true;
  loose_.push_back(item);
}

std::vector<CSimpleData*> CSimpleDataManager::RootSnapshot() const {
  std::vector<CSimpleData*> roots;
  roots.reserve(items_.size());
  for (const auto& item : items_) roots.push_back(item.get());
  return roots;
}

// Compares addresses without reading the part, so it can be asked about a pointer whose part may
// be gone. Holds does the same for parts at any depth.
bool CSimpleDataManager::IsRoot(const CSimpleData* item) const {
  return std::any_of(items_.begin(), items_.end(), [item](const auto& i) { return i.get() == item; });
}

bool CSimpleDataManager::Holds(const CSimpleData* item) const {
  for (const auto& root : items_) {
    bool found = false;
    root->ForEachInTree([item, &found](CSimpleData& part) { found = found || &part == item; });
    if (found) return true;
  }
  return false;
}

void CSimpleDataManager::DropComponent(IComponent* component, CSimpleData& item) {
  // The components made for the parts below go with this one, so the whole subtree is marked
  // unplaced; CreateComponent refuses a part still marked placed.
  item.ForEachInTree([](CSimpleData& part) { part.SetPlaced(false); });
  if (configuration_ != nullptr) {
    configuration_->DestroyComponent(component, true, false);
  } else {
    delete component;
  }
}

bool CSimpleDataManager::IsTaken(IComponent* component) const {
  return configuration_ != nullptr && configuration_->IsDiscarded(component);
}

void CSimpleDataManager::PlaceRacks() {
  if (configuration_ == nullptr) return;
  // The rules that run meanwhile may delete components and their parts.
  const int removals = removals_;
  for (CSimpleData* item : RootSnapshot()) {
    // The search through the roots is made only once something has been removed; until then the
    // snapshot is still good.
    if (removals_ != removals && !IsRoot(item)) continue;
    if (!IsRackCategory(*item) || IsUnmounted(*item)) continue;
    IComponent* rack = CreateComponentTree(*item);
    if (rack == nullptr) continue;
    if (!rack->IsA("RACK", false)) {
      catalog::LogTo(GetLog(), CLogFile::kWarning,
                     "CSimpleDataManager::PlaceRacks the part %s of category rack names no rack GID[%s]",
                     item->GetPartNumber(), item->GetParentRef());
      DropComponent(rack, *item);
      continue;
    }
    configuration_->AppendRack(rack);
  }
}

void CSimpleDataManager::PlaceUnmountedItems() {
  if (configuration_ == nullptr) return;
  const int removals = removals_;
  for (CSimpleData* item : RootSnapshot()) {
    if (removals_ != removals && !IsRoot(item)) continue;
    if (!IsRackCategory(*item) && item->IsMountableInRack() && IsUnmounted(*item)) {
      if (IComponent* component = CreateComponentTree(*item)) {
        const CObjectRef made(component);
        const int before = removals_;
        const int result = configuration_->RunFloorRules(*component);
        // Settled before `item` is used again, because the floor rules may have deleted the part
        // along with other components.
        const bool itemLives = removals_ == before || IsRoot(item);
        // A component the floor did not take has no owner: it goes, and its
        // parts stay as parts.
        if (made.GetComponent() != nullptr && component->GetParent() == nullptr && !IsTaken(component)) {
          catalog::LogTo(GetLog(), CLogFile::kWarning,
                         "CSimpleDataManager::PlaceUnmountedItems the floor did not take the part %s (result %d)",
                         itemLives ? item->GetPartNumber() : std::string(), result);
          // DropComponent writes to the part's tree, so with the part gone the component is
          // destroyed directly.
          if (itemLives) {
            DropComponent(component, *item);
          } else {
            configuration_->DestroyComponent(component, true, false);
          }
        }
        if (!itemLives) continue;
      }
    }
    // Done for roots that got no component too, so that their unmatched parts reach the loose
    // list.
    if (removals_ == removals || IsRoot(item))
      item->ForEachInTree([this](CSimpleData& part) { CheckLooseItem(&part); });
  }
}

IComponent* CSimpleDataManager::CreateComponentTree(CSimpleData& item) {
  IComponent* component = item.CreateComponent();
  const CObjectRef made(component);
  std::vector<CSimpleData*> children;
  for (const auto& child : item.GetChildren()) children.push_back(child.get());
  // Once the import rules removed parts, a child is looked for before it is
  // touched; removing a child's own tree leaves its siblings alone.
  int seen = removals_;
  bool unsure = false;
  for (CSimpleData* child : children) {
    if (unsure && !Holds(child)) continue;
    if (catalog::IsName(child->GetPartNumber(), CSimpleData::kNoOrder)) {
      // Sold only inside its parent: the parent's catalog row brings it.
      RemoveItem(child);
      // This removal is the loop's own and harms no sibling, so it is taken into `seen`: with 3
      // removals before, both become 4 and the next child is not doubted.
      if (!unsure) seen = removals_;
      continue;
    }
    // Without a component the loop still goes on, so that the remaining "NOORDER" children are
    // removed.
    if (component == nullptr) continue;
    const int result = ImportChild(*child, *component);
    if (made.GetComponent() == nullptr || IsTaken(component)) return nullptr;
    if (removals_ != seen) {
      unsure = true;
      if (!Holds(&item)) return component;
      if (!Holds(child)) continue;
    }
    // A child that got no place of its own stays known to the parent's component as an imported
    // part, which OfComponent copies into the new part at the next export.
    if (result != status::kDone) component->AddImportedComponent(child);
  }
  return component;
}

int CSimpleDataManager::ImportChild(CSimpleData& child, IComponent& parent) {
  // The child's own subtree is built before the import rules place its component in the parent.
  IComponent* component = CreateComponentTree(child);
  if (component == nullptr || configuration_ == nullptr) {
    if (component != nullptr) DropComponent(component, child);
    return status::kOptionWithoutRow;
  }
  const CObjectRef made(component);
  const int before = removals_;
  int result = configuration_->RunImport(*component, parent);
  // The component is gone or discarded and must not be touched; the rules' result still tells the
  // caller what to do with the child.
  if (made.GetComponent() == nullptr || IsTaken(component)) return result;
  const bool childLives = removals_ == before || Holds(&child);
  if (result == status::kDone && component->GetParent() == nullptr) {
    // Done, but placed nowhere: the child stays a part imported with its parent.
    catalog::LogTo(GetLog(), CLogFile::kWarning, "CSimpleDataManager::ImportChild the import rules placed %s nowhere",
                   component->GetDescription());
    // Changing the result makes the block below destroy the ownerless component and the caller
    // keep the child as an imported part.
    result = status::kDoesNotFit;
  }
  if (result != status::kDone) {
    if (childLives) {
      DropComponent(component, child);
    } else {
      configuration_->DestroyComponent(component, true, false);
    }
  }
  return result;
}
