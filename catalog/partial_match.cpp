#include "catalog/partial_match.h"

#include <algorithm>
#include <unordered_map>

#include "catalog/cable_chains.h"
#include "catalog/tconnector.h"
#include "catalog/tconnector_type.h"
#include "catalog/tplug_element.h"

std::string CPartialMatchMap::MakeKey(std::string_view type1, std::string_view type2) {
  std::string key;
  key.reserve(type1.size() + type2.size() + 3);
  key.append(type1).append("<->").append(type2);
  return key;
}

namespace {

using CPairIndex = std::pair<std::size_t, std::size_t>;

// The copies that SelectChainsByEndTypes picks from `chains` for every pair of
// the type texts, by the pair's indices in `names`, in the order it picks
// them, but in one walk over the routes instead of one per pair: the pass
// would otherwise grow with the square of the number of connector types.
// The routes are used up: a route's last pick is the route itself, with the
// end rows its copy would have, so that only the picks before it are copies.
std::map<CPairIndex, CChainList> SelectForEveryPair(CChainList& chains,
                                                    const std::vector<std::string>& names) {
  std::unordered_map<std::string_view, std::size_t> index;
  for (std::size_t i = 0; i < names.size(); ++i) index.emplace(names[i], i);
  // The indices of the texts among a row's type names, each once; worked
  // out once per row, as the same rows end many routes.
  std::unordered_map<const CTConnector*, std::vector<std::size_t>> held;
  const auto heldTypes = [&index, &held](const CTConnector* row) -> const std::vector<std::size_t>& {
    const auto [it, added] = held.try_emplace(row);
    if (!added || row == nullptr) return it->second;
    for (const std::string& name : row->GetTypeNames()) {
      const auto found = index.find(name);
      if (found != index.end() && std::find(it->second.begin(), it->second.end(), found->second) == it->second.end())
        it->second.push_back(found->second);
    }
    return it->second;
  };
  std::map<CPairIndex, CChainList> selected;
  for (auto& chain : chains) {
    if (chain == nullptr || chain->GetItems().empty()) continue;
    // Read through a plain reference: the route itself may be handed on
    // before the walk over its ends is done.
    CConnectionChain& route = *chain;
    std::size_t picks = 0;
    for (const CTConnector* a : route.GetFirstEndConnectors()) {
      const std::size_t firstCount = heldTypes(a).size();
      if (firstCount == 0) continue;
      for (const CTConnector* b : route.GetLastEndConnectors()) picks += firstCount * heldTypes(b).size();
    }
    for (const CTConnector* a : route.GetFirstEndConnectors()) {
      const std::vector<std::size_t>& firstTypes = heldTypes(a);
      if (firstTypes.empty()) continue;
      for (const CTConnector* b : route.GetLastEndConnectors()) {
        const std::vector<std::size_t>& lastTypes = heldTypes(b);
        for (const std::size_t ia : firstTypes) {
          for (const std::size_t ib : lastTypes) {
            CChainList& list = selected[{ia, ib}];
            if (--picks != 0) {
              list.push_back(CCableChainExpander::CopyChainForEndTypes(route, a, b));
              continue;
            }
            route.Items().front().end1 = a;
            route.Items().back().end2 = b;
            list.push_back(std::move(chain));
          }
        }
      }
    }
  }
  return selected;
}

}  // namespace

std::unique_ptr<CPartialMatchMap> CPartialMatchMap::Build(
    const std::vector<const CTPlugElement*>& cables, const std::vector<const CTPlugElement*>& others,
    const std::vector<const CTConnectorType*>& types) {
  return Build(cables, CActiveCables(others), types);
}

std::unique_ptr<CPartialMatchMap> CPartialMatchMap::Build(const std::vector<const CTPlugElement*>& cables,
                                                          const CActiveCables& others,
                                                          const std::vector<const CTConnectorType*>& types) {
  CChainList fromFirst;
  CChainList toFirst;
  CUniqueChains uniqueFromFirst(fromFirst);
  CUniqueChains uniqueToFirst(toFirst);
  for (const CTPlugElement* cable : cables) {
    if (cable == nullptr || !cable->IsActive()) continue;
    CCableChainExpander::ExpandCableChain(others, CCableChainExpander::MakeSeed(*cable, true), uniqueFromFirst);
    CCableChainExpander::ExpandCableChain(others, CCableChainExpander::MakeSeed(*cable, false), uniqueToFirst);
  }

  // Two connector types with the same "cnttyp" make the same keys with the
  // same routes, the later entry replacing the earlier: each text once gives
  // the same map.
  std::vector<std::string> names;
  for (const CTConnectorType* type : types) {
    std::string name = type != nullptr ? type->GetValue("cnttyp") : std::string();
    if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(std::move(name));
  }

  std::map<CPairIndex, CChainList> first = SelectForEveryPair(fromFirst, names);
  std::map<CPairIndex, CChainList> second = SelectForEveryPair(toFirst, names);
  auto map = std::make_unique<CPartialMatchMap>();
  const auto entryFor = [&](const CPairIndex& pair) {
    const std::string key = MakeKey(names[pair.first], names[pair.second]);
    if (map->Find(key) != nullptr) return;
    auto entry = std::make_unique<CPartialMatchPair>();
    if (auto found = first.find(pair); found != first.end()) entry->First() = std::move(found->second);
    if (auto found = second.find(pair); found != second.end()) entry->Second() = std::move(found->second);
    map->Store(key, std::move(entry));
  };
  for (const auto& [pair, chains] : first) entryFor(pair);
  for (const auto& [pair, chains] : second) entryFor(pair);
  return map;
}

void CPartialMatchMap::Store(const std::string& key, std::unique_ptr<CPartialMatchPair> entry) {
  entries_.insert_or_assign(key, std::move(entry));
}

const CPartialMatchPair* CPartialMatchMap::Find(std::string_view key) const {
  const auto found = entries_.find(key);
  return found != entries_.end() ? found->second.get() : nullptr;
}

const CChainList* CPartialMatchMap::GetChains(int side, std::string_view key) const {
  const CPartialMatchPair* entry = Find(key);
  if (entry == nullptr) return nullptr;
  if (side == 0) return &entry->GetFirst();
  if (side == 1) return &entry->GetSecond();
  return nullptr;
}

void CCablePartialMatches::Store(const CTPlugElement* cable, std::unique_ptr<CPartialMatchMap> map) {
  const auto [it, inserted] = index_.emplace(cable, entries_.size());
  if (inserted) {
    entries_.emplace_back(cable, std::move(map));
  } else {
    entries_[it->second].second = std::move(map);
  }
}

const CPartialMatchMap* CCablePartialMatches::Find(const CTPlugElement* cable) const {
  const auto found = index_.find(cable);
  return found != index_.end() ? entries_[found->second].second.get() : nullptr;
}
