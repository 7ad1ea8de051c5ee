/*
 * Turns a component row into the measurements, bitmaps and model objects asked of it. SetDatabase
 * copies the electrical fields and connector rows into device_, and ResolveLinks adds the
 * associated cables and adapters; both must have run before CreateBasicDevice hands device_ to the
 * model factory, or that data is missing. Child rows are reached by list name and checked with
 * dynamic_cast, so rows of another type are passed over. Associated components and type name lists
 * are built on first demand and kept with the row.
 */
#include "catalog/tcomponent.h"

#include <algorithm>
#include <mutex>

#include "catalog/database.h"
#include "catalog/model_factory.h"
#include "catalog/partial_match.h"
#include "catalog/tconnector.h"
#include "catalog/tempty_space.h"
#include "catalog/tplug_element.h"
#include "catalog/xml_db.h"
#include "foundation/format.h"
#include "foundation/services.h"

CTComponent::CTComponent() = default;
CTComponent::~CTComponent() = default;

// A stored "hu" wins over the measured height. Otherwise a started unit counts as a whole one:
// 88.9 gives 133.34 / 44.45, just under 3, so 2 units, while 89 gives 133.44 / 44.45 and so 3.
int CTComponent::GetHeightUnits() const {
  if (HasField("hu")) return GetIntValue("hu");
  // 44.44 rather than 44.45: a height a hair above whole units stays there.
  return static_cast<int>((static_cast<double>(GetHeight()) + 44.44) / 44.45);
}

int CTComponent::GetRackType() const { return HasField("rckrtyp") ? GetIntValue("rckrtyp") : 0; }

std::string CTComponent::GetBitmapName(int which) const {
  if (which == kBase1) return HasField("bmpnm2") ? GetValue("bmpnm2") : std::string();
  if (which == kBase2) return HasField("bmpnm1") ? GetValue("bmpnm1") : std::string();
  return GetValue("bmpnm");
}

CDib* CTComponent::GetBitmap(int which) const {
  const std::string name = GetBitmapName(which);
  CDatabase* db = GetDatabase();
  if (name.empty() || db == nullptr || db->GetDocServices() == nullptr) return nullptr;
  return db->GetDocServices()->LoadBitmapFile(name);
}

// Scales 44.45 of width to 6 drawing units; adding 0.5 before the cut rounds to the nearest. A
// width of 482.6 gives 65.14, so 65.
int CTComponent::GetDrawingWidth() const {
  return static_cast<int>(static_cast<double>(GetWidth()) * 6.0 / 44.45 + 0.5);
}

int CTComponent::GetDrawingHeight() const {
  return static_cast<int>(static_cast<double>(GetHeight()) * 6.0 / 44.45 + 0.5);
}

// Only the first row of the list counts: if it is no CTEmptySpace the answer is null, even when a
// later row is one.
const CTEmptySpace* CTComponent::GetEmptySpace() const {
  const CRelatedRows* rows = GetChildList("EmptySpaces");
  if (rows == nullptr || rows->empty()) return nullptr;
  return dynamic_cast<const CTEmptySpace*>(rows->front());
}

const std::vector<const CTComponent*>& CTComponent::GetAssociatedComponents() const {
  // The flag, not the list's size, tells whether the list was built, so a component without
  // associated rows is not searched again. Rows linked after the first call do not appear.
  if (!associatedFilled_) {
    associated_.clear();
    if (const CRelatedRows* rows = GetChildList("ComponentAssociated")) {
      for (const CTXmlBase* row : *rows)
        if (const auto* c = dynamic_cast<const CTComponent*>(row)) associated_.push_back(c);
    }
    associatedFilled_ = true;
  }
  return associated_;
}

void CTComponent::GetDimensionText(IAppServices& app) const {
  const auto line = [&app](const char* format, float value) {
    app.WriteInfoText(foundation::Format(format, value));
  };
  line("Height: %4.4f\n", GetHeight());
  line("Width: %4.4f\n", GetWidth());
  line("Depth: %4.4f\n", GetDepth());
  app.WriteInfoNewLine();
  line("Weight: %4.4f\n", GetWeight());
  app.WriteInfoNewLine();
  line("CoGx: %4.4f\n", GetCenterOfGravityW());
  line("CoGy: %4.4f\n", GetCenterOfGravityH());
  line("CoGz: %4.4f\n", GetCenterOfGravityD());
  app.WriteInfoNewLine();
  line("Forward Extension: %4.4f\n", GetForwardExtension());
  app.WriteInfoNewLine();
}

IComponent* CTComponent::CreateComponent() const {
  IModelFactory* f = GetDatabase() != nullptr ? GetDatabase()->GetModelFactory() : nullptr;
  return f != nullptr ? f->CreateComponent(*this) : nullptr;
}

// The qualified name bypasses virtual dispatch: a derived class that overrides CreateComponent
// still gets the plain component here.
IComponent* CTComponent::CreateEmptyComponent() const { return CTComponent::CreateComponent(); }

CBasicDevice* CTComponent::CreateBasicDevice() const {
  IModelFactory* f = GetDatabase() != nullptr ? GetDatabase()->GetModelFactory() : nullptr;
  return f != nullptr ? f->CreateBasicDevice(device_, *this) : nullptr;
}

namespace {

// The device data every component row carries, in the order they are read.
constexpr std::string_view kDeviceFields[] = {"pwr", "pwrcap",   "pwrrdtyp", "curcap",
                                              "volttyp", "n", "hivolcur", "lovolcur"};
// These are indexes into kDeviceFields and into the references resolved from it, so both lists
// must keep the same order.
enum { kPower, kPowerCapacity, kRedundancy, kCurrentCapacity, kVoltage, kCount, kHighVoltage, kLowVoltage };

}  // namespace

void CTComponent::SetDatabase(CDatabase* database, CTXmlDb* table) {
  CTBase::SetDatabase(database, table);
  // Resolved once per table: every component of a table reads the same names.
  CFieldRef byName[std::size(kDeviceFields)];
  // Points either at the table's resolved references or at the local array, which carries names
  // only. The table's may be used only when the row has the same DDL as the table.
  const CFieldRef* f = byName;
  if (table != nullptr && table->GetDdl() == GetDdl()) {
    f = table->ResolveFields(kDeviceFields, std::size(kDeviceFields));
  } else {
    for (size_t i = 0; i < std::size(kDeviceFields); ++i) byName[i].name = kDeviceFields[i];
  }
  device_.SetDatabase(database);
  device_.SetPower(GetFloatValue(f[kPower]));
  device_.SetPowerCapacity(GetFloatValue(f[kPowerCapacity]));
  device_.SetPowerRedundancyType(GetIntValue(f[kRedundancy]));
  device_.SetCurrentCapacity(GetFloatValue(f[kCurrentCapacity]));
  // Compared with exact letter case. Any other text leaves the voltage type as it was, which is
  // kNoVoltage on a new row.
  const std::string_view voltage = GetValueView(f[kVoltage]);
  if (voltage == "hv") device_.SetVoltageType(CTBasicDevice::kHighVoltage);
  else if (voltage == "lv") device_.SetVoltageType(CTBasicDevice::kLowVoltage);
  device_.SetCount(GetIntValue(f[kCount]));
  device_.SetHighVoltageCurrent(GetFloatValue(f[kHighVoltage]));
  device_.SetLowVoltageCurrent(GetFloatValue(f[kLowVoltage]));
  auto& connectors = device_.Connectors();
  // Emptied first so that setting the database again does not list the connectors twice.
  connectors.clear();
  if (const CRelatedRows* rows = GetChildList("Connector")) {
    connectors.reserve(rows->size());
    for (const CTXmlBase* row : *rows)
      if (const auto* c = dynamic_cast<const CTConnector*>(row)) connectors.push_back(c);
  }
}

// Walks two levels: each association row carries the quantity, and its own child list holds the
// plug rows that quantity applies to.
void CTComponent::ResolveLinks(CDatabase* database, CTXmlDb* table) {
  CTBase::ResolveLinks(database, table);
  if (database == nullptr) return;
  // One map for both passes, chosen by the component row itself.
  const CCablePartialMatches* byCable = GetChildList("AdaptersQuantity") != nullptr
                                            ? database->GetCableAdapterPartialMatches()
                                            : database->GetCablePartialMatches();
  static constexpr std::pair<std::string_view, std::string_view> kPasses[] = {
      {"CablesAssociated", "CablesQuantity"}, {"AdaptersAssociated", "AdaptersQuantity"}};
  for (const auto& [associations, items] : kPasses) {
    const CRelatedRows* rows = GetChildList(associations);
    if (rows == nullptr) continue;
    for (const CTXmlBase* association : *rows) {
      const int quantity = association->GetIntValue("qty");
      const CRelatedRows* plugs = association->GetChildList(items);
      if (plugs == nullptr) continue;
      for (const CTXmlBase* row : *plugs) {
        const auto* plug = dynamic_cast<const CTPlugElement*>(row);
        // Inactive plugs are left out entirely, so FindAssociatedItem answers null for them.
        if (plug == nullptr || !plug->IsActive()) continue;
        SAssociatedItem item;
        // A plug without partial matches is still stored, with a null pointer; whoever reads the
        // item must check for it.
        item.partialMatches = byCable != nullptr ? byCable->Find(plug) : nullptr;
        item.quantity = quantity;
        // A plug met again, in either pass, replaces its earlier item: quantities 2 and then 1
        // leave 1, not 3.
        device_.SetAssociatedItem(plug, item);
      }
    }
  }
}

namespace {
// Components are made on several threads from the same rows; the kept lists
// of every row share one lock (making a component is not a hot path for it).
std::mutex g_componentTypeNamesLock;
}  // namespace

// Returns the heads, the row's own type names and the identifier as one list, made once per
// distinct combination. Two heads and three own names give a list of six.
const SComponentTypeNames& CTComponent::GetComponentTypeNames(std::initializer_list<std::string_view> heads,
                                                             const std::string& identifier) const {
  const std::lock_guard<std::mutex> lock(g_componentTypeNamesLock);
  const std::vector<std::string>& own = GetTypeNames();
  const auto matches = [&](const std::vector<std::string>& names) {
    // The size check must come first: it ensures that there is a last name and that both
    // comparisons below stay within the list.
    if (names.size() != heads.size() + own.size() + 1 || names.back() != identifier) return false;
    return std::equal(heads.begin(), heads.end(), names.begin()) &&
           std::equal(own.begin(), own.end(), names.begin() + static_cast<std::ptrdiff_t>(heads.size()));
  };
  for (const auto& kept : componentTypeNames_) {
    if (matches(kept->names)) return *kept;
  }
  // Each list is a heap object of its own, so references handed out earlier stay valid when
  // componentTypeNames_ grows. Callers read them after the lock is released, so a list must not
  // change once it is stored.
  auto made = std::make_unique<SComponentTypeNames>();
  std::vector<std::string>& names = made->names;
  names.reserve(heads.size() + own.size() + 1);
  names.insert(names.end(), heads.begin(), heads.end());
  names.insert(names.end(), own.begin(), own.end());
  names.push_back(identifier);
  // Joins the bits of all the names, identifier included, so the mask has to be computed after the
  // last name is added.
  for (const std::string& name : names) made->bits |= TypeNameBit(name);
  componentTypeNames_.push_back(std::move(made));
  return *componentTypeNames_.back();
}
