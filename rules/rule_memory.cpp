#include "rules/rule_memory.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "model/icomponent.h"

namespace {

// A component IsA exactly its type names; an area answers for itself, so it
// carries every bit.
std::uint64_t TypeMarks(const CVisualObject& object) {
  const IComponent* component = object.AsComponent();
  if (component == nullptr) return ~std::uint64_t{0};
  // Kept with the catalog row's shared list: no name is hashed per object.
  return component->GetTypeNameBits();
}

constexpr std::string_view kEveryComponent = "COMPONENT";

std::uint64_t ComponentBit() {
  static const std::uint64_t bit = TypeNameBit(kEveryComponent);
  return bit;
}

// The first of the ascending [from, end) not below `order`, as std::lower_bound
// finds it, by steps that double from `from`: the numbers sought rise too, and
// most lie a few places on.
std::vector<std::uint64_t>::const_iterator Gallop(std::vector<std::uint64_t>::const_iterator from,
                                                  std::vector<std::uint64_t>::const_iterator end,
                                                  std::uint64_t order) {
  std::ptrdiff_t step = 1;
  while (end - from > step && from[step] < order) {
    from += step;
    step *= 2;
  }
  return std::lower_bound(from, end - from > step ? from + step + 1 : end, order);
}

// Whether a run (its numbers and, beside them, its objects, null for a gap)
// lists the number `order`, searched from `at` onwards; `at` is left there
// for the next, higher number.
bool ScopeHolds(const std::vector<std::uint64_t>& orders, const std::vector<CVisualObject*>& objects,
                std::vector<std::uint64_t>::const_iterator& at, std::uint64_t order) {
  at = Gallop(at, orders.end(), order);
  return at != orders.end() && *at == order && objects[static_cast<std::size_t>(at - orders.begin())] != nullptr;
}

// What an object adds to a sum of height units: a component's own, nothing
// for anything else.
int HeightUnitsOf(const CVisualObject& object) {
  const IComponent* component = object.AsComponent();
  return component != nullptr && component->IsA(kEveryComponent, false) ? component->GetHeightUnits() : 0;
}

}  // namespace

CRuleMemory::CRuleMemory() = default;
CRuleMemory::~CRuleMemory() = default;

void CRuleMemory::CRefList::Add(IComponent* component) {
  if (component == nullptr) return;
  if (!addresses_.insert(component).second) {
    for (const CObjectRef& ref : refs_)
      if (ref.GetComponent() == component) return;
  }
  refs_.emplace_back(component);
}

std::vector<IComponent*> CRuleMemory::CRefList::Living() const {
  std::vector<IComponent*> out;
  out.reserve(refs_.size());
  for (const CObjectRef& ref : refs_)
    if (IComponent* component = ref.GetComponent()) out.push_back(component);
  return out;
}

void CRuleMemory::CRefList::Clear() {
  refs_.clear();
  addresses_.clear();
}

// ---- Objects -------------------------------------------------------------------

void CRuleMemory::SObjectRun::Append(CVisualObject* object, std::uint64_t order, bool component) {
  objects.push_back(object);
  orders.push_back(order);
  components.push_back(component ? 1 : 0);
  if (!unitsKept) return;
  try {
    units.push_back(HeightUnitsOf(*object));
    unitsSum += static_cast<std::uint32_t>(units.back());
  } catch (const std::exception&) {
    // Units that cannot be read (a catalog value of the wrong type): the sum
    // is no longer kept, and is worked out where it is asked, failing there.
    units.clear();
    unitsSum = 0;
    unitsKept = false;
  }
}

std::size_t CRuleMemory::SObjectRun::Seek(std::uint64_t order) const {
  const auto begin = orders.cbegin();
  if (finger >= orders.size()) return static_cast<std::size_t>(std::lower_bound(begin, orders.cend(), order) - begin);
  if (orders[finger] < order) return static_cast<std::size_t>(Gallop(begin + finger, orders.cend(), order) - begin);
  // At or past it: back from the finger by doubling steps to a number below.
  std::size_t high = finger;
  std::size_t step = 1;
  while (high >= step && orders[high - step] >= order) {
    high -= step;
    step *= 2;
  }
  const std::size_t low = high >= step ? high - step : 0;
  return static_cast<std::size_t>(std::lower_bound(begin + low, begin + high, order) - begin);
}

std::size_t CRuleMemory::SObjectRun::Remove(std::uint64_t order) {
  const std::size_t place = Seek(order);
  if (place == orders.size() || orders[place] != order) return kAbsent;
  finger = place;
  if (objects[place] == nullptr) return kAbsent;
  objects[place] = nullptr;
  ++gaps;
  if (unitsKept) unitsSum -= static_cast<std::uint32_t>(units[place]);
  return place;
}

const std::vector<CVisualObject*>& CRuleMemory::SObjectRun::Closed() {
  if (gaps == 0) return objects;
  std::size_t kept = 0;
  for (std::size_t i = 0; i < objects.size(); ++i) {
    if (objects[i] == nullptr) continue;
    objects[kept] = objects[i];
    orders[kept] = orders[i];
    components[kept] = components[i];
    if (!marks.empty()) marks[kept] = marks[i];
    if (unitsKept) units[kept] = units[i];
    ++kept;
  }
  objects.resize(kept);
  orders.resize(kept);
  components.resize(kept);
  finger = 0;
  if (!marks.empty()) marks.resize(kept);
  if (unitsKept) units.resize(kept);
  gaps = 0;
  return objects;
}

void CRuleMemory::AddObject(CVisualObject* object) {
  if (object == nullptr || !orderOf_.Insert(object, nextOrder_)) return;
  const std::uint64_t marks = TypeMarks(*object);
  const bool component = (marks & ComponentBit()) != 0 && object->IsA(kEveryComponent, false);
  objects_.Append(object, nextOrder_, component);
  objects_.marks.push_back(marks);
  for (const SKeptRun& kept : keptRuns_)
    if (kept.everyComponent ? component : (marks & kept.bit) != 0 && object->IsA(kept.type, false))
      kept.run->Append(object, nextOrder_, component);
  ++nextOrder_;
}

void CRuleMemory::RemoveObject(const CVisualObject* object) {
  const std::uint64_t* found = orderOf_.Find(object);
  if (found == nullptr) return;
  const std::uint64_t order = *found;
  const std::size_t place = objects_.Remove(order);
  // Only the lists whose bit the object carries can hold it: each removal
  // searched every list kept so far, a dozen for each placed part.
  const std::uint64_t marks = place != SObjectRun::kAbsent ? objects_.marks[place] : ~std::uint64_t{0};
  for (const SKeptRun& kept : keptRuns_)
    if ((marks & kept.bit) != 0) kept.run->Remove(order);
  orderOf_.Erase(object);
}

const std::vector<CVisualObject*>& CRuleMemory::GetObjects() const { return objects_.Closed(); }

const CRuleMemory::SObjectRun& CRuleMemory::OpenRunOfType(std::string_view type) const {
  auto found = byType_.find(type);
  if (found == byType_.end()) {
    SObjectRun run;
    run.bit = TypeNameBit(type);
    // The list of every component is read off the marks beside the objects.
    const bool everyComponent = type == kEveryComponent;
    const std::vector<CVisualObject*>& all = objects_.Closed();
    for (std::size_t i = 0; i < all.size(); ++i) {
      const bool component = objects_.components[i] != 0;
      if (everyComponent ? component : (objects_.marks[i] & run.bit) != 0 && all[i]->IsA(type, false))
        run.Append(all[i], objects_.orders[i], component);
    }
    found = byType_.emplace(std::string(type), std::move(run)).first;
    keptRuns_.push_back({found->second.bit, found->first, &found->second, everyComponent});
  }
  return found->second;
}

const CRuleMemory::SObjectRun& CRuleMemory::RunOfType(std::string_view type) const {
  auto& run = const_cast<SObjectRun&>(OpenRunOfType(type));
  run.Closed();
  return run;
}

void CRuleMemory::CollectByType(std::string_view type, std::vector<CVisualObject*>& out) const {
  const std::vector<CVisualObject*>& objects = ObjectsOfType(type);
  out.insert(out.end(), objects.begin(), objects.end());
}

void CRuleMemory::CollectByTypes(std::span<const std::string_view> types, std::span<const std::string_view> within,
                                 std::vector<CVisualObject*>& out) const {
  // Merged by their numbers in the order of adding, without a type test:
  // each list is in that order already. One type is read where it stands.
  std::vector<std::uint64_t> mergedOrders;
  std::vector<CVisualObject*> mergedObjects;
  std::vector<std::uint8_t> mergedComponents;
  std::span<const std::uint64_t> orders;
  std::span<CVisualObject* const> objects;
  std::span<const std::uint8_t> components;
  bool first = true;
  for (std::string_view type : types) {
    const SObjectRun& run = RunOfType(type);
    if (first) {
      orders = run.orders;
      objects = run.objects;
      components = run.components;
      first = false;
      continue;
    }
    std::vector<std::uint64_t> unitedOrders;
    std::vector<CVisualObject*> unitedObjects;
    std::vector<std::uint8_t> unitedComponents;
    unitedOrders.reserve(orders.size() + run.orders.size());
    unitedObjects.reserve(orders.size() + run.orders.size());
    unitedComponents.reserve(orders.size() + run.orders.size());
    std::size_t a = 0;
    std::size_t b = 0;
    while (a < orders.size() || b < run.orders.size()) {
      const bool fromA = b == run.orders.size() || (a < orders.size() && orders[a] <= run.orders[b]);
      if (fromA) {
        if (b < run.orders.size() && run.orders[b] == orders[a]) ++b;  // in both: once
        unitedOrders.push_back(orders[a]);
        unitedComponents.push_back(components[a]);
        unitedObjects.push_back(objects[a++]);
      } else {
        unitedOrders.push_back(run.orders[b]);
        unitedComponents.push_back(run.components[b]);
        unitedObjects.push_back(run.objects[b++]);
      }
    }
    mergedOrders.swap(unitedOrders);
    mergedObjects.swap(unitedObjects);
    mergedComponents.swap(unitedComponents);
    orders = mergedOrders;
    objects = mergedObjects;
    components = mergedComponents;
  }
  for (std::string_view scopeType : within) {
    if (scopeType == kEveryComponent) {
      for (std::size_t i = 0; i < orders.size(); ++i)
        if (components[i] != 0) out.push_back(objects[i]);
      continue;
    }
    // The smaller side is walked, the larger searched: a scope of one area,
    // or of a kind of many parts. A scope is read with its gaps: closing a
    // long list after each placement moved all of it again.
    const SObjectRun& scope = OpenRunOfType(scopeType);
    if (scope.orders.size() < orders.size()) {
      auto from = orders.begin();
      for (std::size_t s = 0; s < scope.orders.size(); ++s) {
        if (scope.objects[s] == nullptr) continue;
        from = std::lower_bound(from, orders.end(), scope.orders[s]);
        if (from == orders.end()) break;
        if (*from == scope.orders[s]) out.push_back(objects[static_cast<std::size_t>(from - orders.begin())]);
      }
      continue;
    }
    auto at = scope.orders.cbegin();
    for (std::size_t i = 0; i < orders.size(); ++i) {
      if (ScopeHolds(scope.orders, scope.objects, at, orders[i])) out.push_back(objects[i]);
      if (at == scope.orders.end()) break;
    }
  }
}

CVisualObject* CRuleMemory::FindFirstByTypes(std::span<const std::string_view> types,
                                             std::span<const std::string_view> within,
                                             const std::function<bool(const CVisualObject&)>& pass) const {
  // The runs of the types merged by number as CollectByTypes merges them, one
  // object at a time, read with their gaps: a build asks on every pass, after
  // taking out the parts it placed.
  std::vector<const SObjectRun*> runs;
  runs.reserve(types.size());
  for (std::string_view type : types) runs.push_back(&ScannedRunOfType(type));
  std::size_t listed = 0;
  for (const SObjectRun* run : runs) listed += run->orders.size();
  for (std::string_view scopeType : within) {
    // The scope of every component is read beside the runs' own entries.
    const bool everyComponent = scopeType == kEveryComponent;
    const SObjectRun* scope = everyComponent ? nullptr : &OpenRunOfType(scopeType);
    if (scope != nullptr && scope->orders.size() < listed) {
      // A scope of an area or two: its objects are looked up in the runs.
      std::vector<std::vector<std::uint64_t>::const_iterator> from;
      for (const SObjectRun* run : runs) from.push_back(run->orders.cbegin());
      for (std::size_t s = 0; s < scope->orders.size(); ++s) {
        if (scope->objects[s] == nullptr) continue;
        for (std::size_t r = 0; r < runs.size(); ++r) {
          if (!ScopeHolds(runs[r]->orders, runs[r]->objects, from[r], scope->orders[s])) continue;
          if (pass(*scope->objects[s])) return scope->objects[s];
          break;
        }
      }
      continue;
    }
    std::vector<std::uint64_t>::const_iterator at;
    if (scope != nullptr) at = scope->orders.cbegin();
    std::vector<std::size_t> next(runs.size(), 0);
    for (;;) {
      const SObjectRun* lowest = nullptr;
      std::size_t which = 0;
      for (std::size_t r = 0; r < runs.size(); ++r) {
        while (next[r] < runs[r]->orders.size() && runs[r]->objects[next[r]] == nullptr) ++next[r];
        if (next[r] == runs[r]->orders.size()) continue;
        if (lowest == nullptr || runs[r]->orders[next[r]] < lowest->orders[next[which]]) {
          lowest = runs[r];
          which = r;
        }
      }
      if (lowest == nullptr) break;
      const std::uint64_t order = lowest->orders[next[which]];
      CVisualObject* object = lowest->objects[next[which]];
      const bool inScope = scope != nullptr ? ScopeHolds(scope->orders, scope->objects, at, order)
                                            : lowest->components[next[which]] != 0;
      for (std::size_t r = 0; r < runs.size(); ++r)  // in several runs: once
        if (next[r] < runs[r]->orders.size() && runs[r]->orders[next[r]] == order) ++next[r];
      if (inScope && pass(*object)) return object;
    }
  }
  return nullptr;
}

void CRuleMemory::CollectByTypeAndStatus(std::string_view type, std::vector<IComponent*>& out,
                                         int extMask, int intMask) const {
  // The components among them by the marks beside the list, read with its
  // gaps: a build asks for the free ones of each kind on every pass, a type
  // test would read the type names of every one, and closing the list would
  // move all that is left. Every component is read off the whole list: a list
  // of its own would copy it and take a change on every removal after.
  const SObjectRun& run = type == kEveryComponent ? objects_.ClosedIfSparse() : ScannedRunOfType(type);
  for (std::size_t i = 0; i < run.objects.size(); ++i)
    if (run.objects[i] != nullptr && run.components[i] != 0 && run.objects[i]->MeetsMasks(extMask, intMask))
      if (IComponent* component = run.objects[i]->AsComponent()) out.push_back(component);
}

void CRuleMemory::CollectDescendantsByTypeAndStatus(std::string_view type,
                                                    std::vector<IComponent*>& out, int extMask,
                                                    int intMask) const {
  const SObjectRun& run = RunOfType(type);
  for (std::size_t i = 0; i < run.objects.size(); ++i)
    if (run.components[i] != 0 && run.objects[i]->MeetsMasks(extMask, intMask))
      run.objects[i]->CollectDescendants(out, extMask, intMask);
}

int CRuleMemory::SumHeightUnits(std::string_view type) const {
  // A kept sum follows the gaps as they are left.
  if (const SObjectRun& open = OpenRunOfType(type); open.unitsKept) return static_cast<int>(open.unitsSum);
  auto& run = const_cast<SObjectRun&>(RunOfType(type));
  if (!run.unitsKept) {
    // Summed once over the list as it stands, then kept by each change; kept
    // only when whole, so that units that cannot be read throw at every asking.
    std::vector<int> units;
    units.reserve(run.objects.size());
    std::uint32_t sum = 0;
    for (const CVisualObject* object : run.objects) {
      units.push_back(HeightUnitsOf(*object));
      sum += static_cast<std::uint32_t>(units.back());
    }
    run.units = std::move(units);
    run.unitsSum = sum;
    run.unitsKept = true;
  }
  return static_cast<int>(run.unitsSum);
}

IComponent* CRuleMemory::FindFirstComponentOfType(std::string_view type) const {
  const SObjectRun& run = RunOfType(type);
  for (std::size_t i = 0; i < run.objects.size(); ++i)
    if (run.components[i] != 0)
      if (IComponent* component = run.objects[i]->AsComponent()) return component;
  return nullptr;
}

CVisualObject* CRuleMemory::FindObject(std::string_view name) const {
  if (name == "RESULT") return GetResult();
  const std::vector<CVisualObject*>& objects = ObjectsOfType(name);
  return objects.empty() ? nullptr : objects.front();
}

// ---- Registers -----------------------------------------------------------------

void CRuleMemory::SetSelected(IComponent* component) { selected_ = CObjectRef(component); }
void CRuleMemory::SetCreatedComponent(IComponent* component) { created_ = CObjectRef(component); }
void CRuleMemory::SetFirstComponent(IComponent* component) { first_ = CObjectRef(component); }
void CRuleMemory::SetSecondComponent(IComponent* component) { second_ = CObjectRef(component); }

IComponent* CRuleMemory::GetPairComponent(int which) const {
  if (which == 1) return first_.GetComponent();
  if (which == 2) return second_.GetComponent();
  return nullptr;
}

// ---- Component lists -------------------------------------------------------------

void CRuleMemory::AddNewComponent(IComponent* component) { newComponents_.Add(component); }

IComponent* CRuleMemory::FindNewComponent(std::string_view type) const {
  for (const CObjectRef& ref : newComponents_.Entries())
    if (IComponent* component = ref.GetComponent(); component && component->IsA(type, false))
      return component;
  return nullptr;
}

void CRuleMemory::AddDeleted(IComponent* component) { deleted_.Add(component); }

std::vector<IComponent*> CRuleMemory::GetDeleted() const { return deleted_.Living(); }

IComponent* CRuleMemory::FindDeletedOfType(std::string_view type) const {
  for (const CObjectRef& ref : deleted_.Entries())
    if (IComponent* component = ref.GetComponent(); component && component->IsA(type, false))
      return component;
  return nullptr;
}

bool CRuleMemory::WasDeleted(const IComponent* address) const {
  return deleted_.WasAdded(address);
}

void CRuleMemory::AddSorted(IComponent* component) { sorted_.Add(component); }

std::vector<IComponent*> CRuleMemory::GetSorted() const { return sorted_.Living(); }

void CRuleMemory::AddFact(const std::string& name) {
  if (!HasFact(name)) facts_.push_back(name);
}

bool CRuleMemory::HasFact(std::string_view name) const {
  return std::find(facts_.begin(), facts_.end(), name) != facts_.end();
}

void CRuleMemory::RemoveFact(std::string_view name) {
  const auto it = std::find(facts_.begin(), facts_.end(), name);
  if (it != facts_.end()) facts_.erase(it);
}

void CRuleMemory::MarkRuleExecuted(const std::string& key) { executedRules_.insert(key); }

bool CRuleMemory::IsRuleExecuted(const std::string& key) const {
  return executedRules_.contains(key);
}

void CRuleMemory::AddMessage(std::unique_ptr<CMessageItem> item) {
  if (item) messages_.push_back(std::move(item));
}

std::vector<std::unique_ptr<CMessageItem>> CRuleMemory::TakeMessages() {
  return std::exchange(messages_, {});
}

void CRuleMemory::AddCompatible(const CTBase* row) { compatible_.push_back(row); }

const CTBase* CRuleMemory::TakeCompatible(const CTBase* row) {
  const auto it = std::find(compatible_.begin(), compatible_.end(), row);
  if (it == compatible_.end()) return nullptr;
  compatible_.erase(it);
  return row;
}

void CRuleMemory::AddConnectionRecord(CConnectionInfo* record) {
  records_.insert(records_.begin(), record);
}

void CRuleMemory::AddConnectionRecords(const std::vector<CConnectionInfo*>& records) {
  records_.insert(records_.begin(), records.rbegin(), records.rend());
}

void CRuleMemory::RemoveConnectionRecords(const std::vector<const CConnectionInfo*>& records) {
  const std::unordered_set<const CConnectionInfo*> gone(records.begin(), records.end());
  std::erase_if(records_, [&gone](const CConnectionInfo* r) { return gone.count(r) != 0; });
}

void CRuleMemory::RemoveConnectionRecord(const CConnectionInfo* record) {
  const auto it = std::find(records_.begin(), records_.end(), record);
  if (it != records_.end()) records_.erase(it);
}

void CRuleMemory::AddOptionItem(CSimpleData* item) { optionItems_.push_back(item); }

CSimpleData* CRuleMemory::GetNamedValue(std::string_view name) const {
  return name == "RESULT" ? currentOptionItem_ : nullptr;
}

void CRuleMemory::Clear() {
  objects_ = {};
  byType_.clear();
  keptRuns_.clear();
  orderOf_.Clear();
  newComponents_.Clear();
  deleted_.Clear();
  selected_ = {};
  first_ = {};
  second_ = {};
  created_ = {};
  executedRules_.clear();
  records_.clear();
  facts_.clear();
  messages_.clear();
  compatible_.clear();
}
