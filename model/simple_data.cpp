#include "model/simple_data.h"

#include <algorithm>
#include <array>

#include "catalog/tbase.h"
#include "catalog/tcomponent.h"
#include "catalog/text.h"
#include "catalog/tplug_element.h"
#include "catalog/xml_exception.h"
#include "model/configuration.h"
#include "model/icomponent.h"
#include "model/object_ref.h"
#include "model/plug_element.h"
#include "model/simple_component_record.h"
#include "model/simple_data_manager.h"
#include "model/simple_data_registry.h"

namespace {

// The extended attributes a catalog row gives a part, in this order, and the
// value that means the row says nothing.
struct SExtInfoField {
  const char* field;
  const char* id;
  const char* valueType;
  bool integer;
  const char* skip;
};
constexpr std::array<SExtInfoField, 5> kExtInfoFields{{
    {"pwrsup", "PWRSUP_INCLUDED", "integer", true, "-1"},
    {"proc", "PROCESSORS", "integer", true, "-1"},
    {"sltqty", "SLOT_QUANTITY", "integer", true, "-1"},
    {"ndor", "NODE_ORDER", "string", false, "-1"},
    {"pwrlvl", "POWER_LEVEL", "string", false, "na"},
}};

// Whether the catalog's "mnt" text makes a part mountable in a rack.
bool IsMountableText(std::string_view text) {
  const std::string_view t = catalog::Trim(text);
  return catalog::IsName(t, "TRUE") || catalog::IsName(t, "YES") || catalog::IsName(t, "Y") || t == "1";
}

}  // namespace

CSimpleData::CSimpleData(CSimpleDataManager& manager)
    : iconIndex_(CSimpleDataManager::kDefaultIcon), gid_(kNoGid), manager_(manager) {}

CSimpleData::~CSimpleData() {
  // The children first, each giving its own id back.
  std::vector<std::unique_ptr<CSimpleData>> children = std::move(children_);
  children.clear();
  if (importer_ != nullptr) importer_->RemoveImportedComponent(this);
  SimpleDataRegistry::Remove(id_, this);
}

// --- Identifier ---------------------------------------------------------------

bool CSimpleData::Register() {
  // Ids are never reused within a configuration, so one that this
  // configuration's parts hold already means the counter is behind them (a
  // file written by another tool): it steps past them. Left where it is, every
  // part registered from then on would go without an id, and a component
  // without one gets a further part at every export.
  while (manager_.FindItem(manager_.GetNextItemId()) != nullptr) manager_.IncrementNextItemId();
  const int id = manager_.GetNextItemId();
  if (!SimpleDataRegistry::Add(id, this)) {
    catalog::LogTo(manager_.GetLog(), CLogFile::kWarning,
                   "CSimpleData::Register DATA_ID %d is held by another part; the part %s has none", id,
                   partNumber_);
    id_ = -1;
    return false;
  }
  id_ = id;
  manager_.IncrementNextItemId();
  return true;
}

void CSimpleData::SetDataId(int id) {
  if (id_ != -1 && id_ != id) SimpleDataRegistry::Remove(id_, this);
  id_ = id;
  MapId();
}

void CSimpleData::MapId() {
  if (id_ < 0) return;
  if (SimpleDataRegistry::Put(id_, this) != nullptr)
    catalog::LogTo(manager_.GetLog(), CLogFile::kWarning,
                   "CSimpleData::SetDataId DATA_ID %d is taken over from another part by the part %s", id_,
                   partNumber_);
}

// --- Making parts -------------------------------------------------------------------

void CSimpleData::SetCategory(const std::string& componentType) {
  componentType_ = componentType;
  iconIndex_ = CSimpleDataManager::GetIconIndex(componentType);
}

void CSimpleData::AdoptChild(std::unique_ptr<CSimpleData> child) {
  child->parent_ = this;
  children_.push_back(std::move(child));
}

void CSimpleData::CopyDataFrom(const CSimpleData& other) {
  id_ = other.id_;
  mountable_ = other.mountable_;
  partNumber_ = other.partNumber_;
  description_ = other.description_;
  serialNumber_ = other.serialNumber_;
  selfId_ = other.selfId_;
  selfIdType_ = other.selfIdType_;
  includedBy_ = other.includedBy_;
  componentType_ = other.componentType_;
  iconIndex_ = other.iconIndex_;
  extInfo_ = other.extInfo_;
  attributeCounter_ = other.attributeCounter_;
}

void CSimpleData::InheritFrom(CSimpleData& previous) {
  CopyDataFrom(previous);
  previous.replaced_ = true;
  manager_.NoteReplaced(previous);
}

void CSimpleData::ReadExtInfo(const CTXmlBase& row) {
  for (const SExtInfoField& f : kExtInfoFields) {
    try {
      const bool says = f.integer ? row.GetIntValue(f.field) != -1 : row.GetValue(f.field) != f.skip;
      if (!says) continue;
    } catch (const CTXmlException&) {
      continue;  // a value of the wrong type: the row logged it, the part goes without
    }
    extInfo_.push_back({attributeCounter_++, f.id, f.valueType, row.GetValue(f.field)});
  }
}

std::unique_ptr<CSimpleData> CSimpleData::OfComponent(CSimpleDataManager& manager, IComponent& component,
                                                      CSimpleData* previous, bool withChildren) {
  auto item = std::make_unique<CSimpleData>(manager);
  const CTComponent& row = *component.GetCatalogComponent();
  if (previous != nullptr) {
    item->InheritFrom(*previous);
  } else {
    item->mountable_ = IsMountableText(row.GetValue("mnt"));
    item->partNumber_ = row.GetValue("wwpn");
    item->description_ = component.GetDescription();
    item->includedBy_ = kIncludedBySystem;
    item->SetCategory(row.GetValue("cmptyp"));
    item->ReadExtInfo(row);
    item->Register();
    component.SetDataId(item->id_);
  }
  item->status_ = component.FindAncestor("SUITE") != nullptr ? kMounted : kUnmounted;
  item->location_ = component.GetLocation();
  item->gid_ = component.GetCatalogGid();

  std::vector<CSimpleData*> copies;
  for (CSimpleData* imported : component.GetImportedComponents()) {
    // A component cannot hold its own part, nor one that holds it, among the
    // parts imported with it: the copy would nest the part in itself.
    if (previous != nullptr && imported->Contains(previous)) {
      catalog::LogTo(manager.GetLog(), CLogFile::kWarning,
                     "CSimpleDataManager::RegisterComponent the part %d imported with %s holds its own part; left out",
                     imported->id_, component.GetDescription());
      continue;
    }
    std::unique_ptr<CSimpleData> copy = Copy(manager, *imported);
    copies.push_back(copy.get());
    item->AdoptChild(std::move(copy));
  }
  component.SetImportedComponents(copies);

  if (withChildren) {
    std::vector<IComponent*> own;
    CSimpleDataManager::CollectItemComponents(component.GetObjectList(), own);
    for (IComponent* child : own)
      item->AdoptChild(OfComponent(manager, *child, manager.FindItem(child->GetDataId()), true));
  }
  return item;
}

std::unique_ptr<CSimpleData> CSimpleData::OfCable(CSimpleDataManager& manager, IPlugElement& cable,
                                                  CSimpleData* previous, const CConnectionList& connections) {
  auto item = std::make_unique<CSimpleData>(manager);
  const CTPlugElement* row = cable.GetCatalogRow();
  if (previous != nullptr) {
    item->InheritFrom(*previous);
  } else {
    item->mountable_ = row != nullptr && IsMountableText(row->GetValue("mnt"));
    item->partNumber_ = cable.GetCablePartNumber();
    item->description_ = cable.GetName();
    item->includedBy_ = kIncludedBySystem;
    item->SetCategory(row != nullptr ? row->GetValue("cmptyp") : std::string());
    if (row != nullptr) item->ReadExtInfo(*row);
    item->Register();
    cable.SetDataId(item->id_);
  }
  item->status_ = kMounted;
  item->location_ = cable.GetUsageText(connections);
  item->gid_ = cable.GetGid();
  item->placed_ = true;
  return item;
}

std::unique_ptr<CSimpleData> CSimpleData::OfRecord(CSimpleDataManager& manager,
                                                   const CSimpleComponentRecord& record, bool newIds) {
  return OfRecordAt(manager, record, newIds, 1);
}

std::unique_ptr<CSimpleData> CSimpleData::OfRecordAt(CSimpleDataManager& manager,
                                                     const CSimpleComponentRecord& record, bool newIds, int depth) {
  auto item = std::make_unique<CSimpleData>(manager);
  item->mountable_ = record.mountable;
  item->replaced_ = record.replaced;
  item->attributeCounter_ = record.counter;
  item->partNumber_ = record.partNumber;
  item->description_ = record.description;
  item->serialNumber_ = record.serialNumber;
  item->selfId_ = record.selfId;
  item->selfIdType_ = record.selfIdType;
  item->includedBy_ = record.includedBy;
  item->SetCategory(record.componentType);
  item->status_ = record.status;
  item->location_ = record.location;
  item->gid_ = record.gid;
  item->extInfo_ = record.extInfo;
  if (newIds) {
    item->Register();
  } else if (record.dataId >= 0 && manager.FindItem(record.dataId) != nullptr) {
    // Two parts of one file under one id would give one component the other's
    // part at the next export, and leave the other's part behind.
    catalog::LogTo(manager.GetLog(), CLogFile::kWarning,
                   "CSimpleDataManager::AddItem DATA_ID %d is held by another part of the file; the part %s gets a "
                   "new one",
                   record.dataId, record.partNumber);
    item->Register();
  } else {
    item->SetDataId(record.dataId);
  }
  for (const CSimpleComponentRecord& nested : record.children) {
    if (depth >= CSimpleDataManager::kMaxItemDepth) {
      catalog::LogTo(manager.GetLog(), CLogFile::kError,
                     "CSimpleDataManager::AddItem the parts below %s nest deeper than %d; left out",
                     record.partNumber, CSimpleDataManager::kMaxItemDepth);
      break;
    }
    item->AdoptChild(OfRecordAt(manager, nested, newIds, depth + 1));
  }
  return item;
}

std::unique_ptr<CSimpleData> CSimpleData::Copy(CSimpleDataManager& manager, const CSimpleData& other) {
  auto item = std::make_unique<CSimpleData>(manager);
  item->CopyDataFrom(other);
  item->replaced_ = other.replaced_;
  item->placed_ = other.placed_;
  item->location_ = other.location_;
  item->status_ = other.status_;
  item->gid_ = other.gid_;
  for (const auto& child : other.children_) item->AdoptChild(Copy(manager, *child));
  return item;
}

// --- Tree -------------------------------------------------------------------------

CSimpleData* CSimpleData::FindHolderOf(const CSimpleData* item) {
  for (const auto& child : children_) {
    if (child.get() == item) return this;
  }
  for (const auto& child : children_) {
    if (CSimpleData* holder = child->FindHolderOf(item)) return holder;
  }
  return nullptr;
}

bool CSimpleData::Contains(const CSimpleData* item) const {
  for (const CSimpleData* p = item; p != nullptr; p = p->parent_) {
    if (p == this) return true;
  }
  return false;
}

std::string CSimpleData::GetLocation() {
  const CConfiguration* configuration = manager_.GetConfiguration();
  const CConfigurationHelper* helper = configuration != nullptr ? configuration->GetHelper() : nullptr;
  if (helper != nullptr) {
    if (const CVisualObject* holder = helper->FindItemHolder(this)) location_ = holder->GetLocation();
  }
  return location_;
}

IComponent* CSimpleData::CreateComponent() {
  CConfiguration* configuration = manager_.GetConfiguration();
  if (placed_ || configuration == nullptr) return nullptr;
  const CTBase* row = configuration->GetCatalogItem(gid_);
  IComponent* component = nullptr;
  if (row != nullptr) {
    try {
      component = row->CreateComponent();
    } catch (const CTXmlException&) {
      component = nullptr;  // a catalog value of the wrong type; the row logged it
    }
  }
  if (component == nullptr) {
    if (gid_ != kNoGid)
      catalog::LogTo(manager_.GetLog(), CLogFile::kWarning,
                     "CSimpleData::CreateComponent the catalog has no component GID[%s] for the part %s", gid_,
                     partNumber_);
    return nullptr;
  }
  // A part read without an id gets one now: its component finds it by the id
  // at every export, and without one it got a new part beside this one.
  if (id_ < 0) Register();
  component->SetDataId(id_);
  placed_ = true;

  // The rules may take the new component away, and this part with it.
  const int id = id_;
  CSimpleDataManager& manager = manager_;
  const CObjectRef made(component);
  configuration->RunImportDeletion(*component);
  const bool partLives = id == -1 || manager.FindItem(id) == this;
  if (made.GetComponent() == nullptr || configuration->IsDiscarded(component)) {
    if (partLives) placed_ = false;
    return nullptr;
  }
  if (!partLives) {
    configuration->DestroyComponent(component, true, false);
    return nullptr;
  }
  return component;
}
