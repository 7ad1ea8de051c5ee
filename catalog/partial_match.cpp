#include "catalog/partial_match.h"

#include <algorithm>
#include <cstdint>

#include "catalog/cable_chains.h"
#include "catalog/route_grower.h"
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
using SRoute = CRouteGrower::SRoute;

// The chains that SelectChainsByEndTypes picks from the routes for every pair
// of the type texts, by the pair's indices in `names`, in the order it picks
// them, but in one walk over the routes instead of one per pair: the pass
// would otherwise grow with the square of the number of connector types. A
// chain is made for each pick only.
std::map<CPairIndex, CChainList> SelectForEveryPair(const CRouteGrower& grower, const std::vector<SRoute>& routes,
                                                    const std::vector<std::string>& names) {
  // The indices of the texts among a row's type names, each once; worked
  // out once per row, as the same rows end many routes, and only for the
  // rows a pick needs.
  CRouteRows& rows = grower.GetRows();
  // The names are numbered first, so that every text a row reads later has
  // its name's number or none of them.
  std::vector<std::int64_t> nameOfText;
  for (std::size_t i = 0; i < names.size(); ++i) {
    const std::uint32_t text = rows.NumberText(names[i]);
    if (text >= nameOfText.size()) nameOfText.resize(text + 1, -1);
    nameOfText[text] = static_cast<std::int64_t>(i);
  }
  // Ranges of `held`, by index: it grows while earlier ranges are read.
  std::vector<std::size_t> held;
  constexpr std::size_t kNotWorkedOut = static_cast<std::size_t>(-1);
  std::vector<std::pair<std::size_t, std::size_t>> heldOf(rows.GetRowCount(), {kNotWorkedOut, 0});
  const auto heldTypes = [&](std::uint32_t row) {
    if (heldOf[row].first == kNotWorkedOut) {
      heldOf[row].first = held.size();
      for (const std::uint32_t text : rows.GetTypeTexts(row))
        if (text < nameOfText.size() && nameOfText[text] >= 0)
          held.push_back(static_cast<std::size_t>(nameOfText[text]));
      heldOf[row].second = held.size() - heldOf[row].first;
    }
    return heldOf[row];
  };
  std::map<CPairIndex, CChainList> selected;
  for (const SRoute& route : routes) {
    if (route.itemCount == 0) continue;
    for (const std::uint32_t a : grower.GetFirstEnd(route)) {
      const auto [firstAt, firstCount] = heldTypes(a);
      if (firstCount == 0) continue;
      for (const std::uint32_t b : grower.GetLastEnd(route)) {
        const auto [lastAt, lastCount] = heldTypes(b);
        for (std::size_t i = firstAt; i < firstAt + firstCount; ++i)
          for (std::size_t j = lastAt; j < lastAt + lastCount; ++j)
            selected[{held[i], held[j]}].push_back(grower.MakeChain(route, a, b));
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
  CRouteRows rows;
  return Build(cables, others, types, rows);
}

std::unique_ptr<CPartialMatchMap> CPartialMatchMap::Build(const std::vector<const CTPlugElement*>& cables,
                                                          const CActiveCables& others,
                                                          const std::vector<const CTConnectorType*>& types,
                                                          CRouteRows& rows) {
  // The routes stay compact until they are picked.
  CRouteGrower grower(others, rows);
  CRouteGrower::CUniqueRoutes fromFirst(grower);
  CRouteGrower::CUniqueRoutes toFirst(grower);
  for (const CTPlugElement* cable : cables) {
    if (cable == nullptr || !cable->IsActive()) continue;
    grower.Expand(*cable, true, fromFirst);
    grower.Expand(*cable, false, toFirst);
  }

  // Two connector types with the same "cnttyp" make the same keys with the
  // same routes, the later entry replacing the earlier: each text once gives
  // the same map.
  std::vector<std::string> names;
  for (const CTConnectorType* type : types) {
    std::string name = type != nullptr ? type->GetValue("cnttyp") : std::string();
    if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(std::move(name));
  }

  std::map<CPairIndex, CChainList> first = SelectForEveryPair(grower, fromFirst.GetRoutes(), names);
  std::map<CPairIndex, CChainList> second = SelectForEveryPair(grower, toFirst.GetRoutes(), names);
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
