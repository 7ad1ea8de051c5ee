#include "catalog/partial_match.h"

#include "catalog/cable_chains.h"
#include "catalog/tconnector_type.h"
#include "catalog/tplug_element.h"

std::string CPartialMatchMap::MakeKey(std::string_view type1, std::string_view type2) {
  std::string key;
  key.reserve(type1.size() + type2.size() + 3);
  key.append(type1).append("<->").append(type2);
  return key;
}

std::unique_ptr<CPartialMatchMap> CPartialMatchMap::Build(
    const std::vector<const CTPlugElement*>& cables, const std::vector<const CTPlugElement*>& others,
    const std::vector<const CTConnectorType*>& types) {
  CChainList fromFirst;
  CChainList toFirst;
  for (const CTPlugElement* cable : cables) {
    if (cable == nullptr || !cable->IsActive()) continue;
    CCableChainExpander::ExpandCableChain(others, CCableChainExpander::MakeSeed(*cable, true), fromFirst);
    CCableChainExpander::ExpandCableChain(others, CCableChainExpander::MakeSeed(*cable, false), toFirst);
  }

  std::vector<std::string> names;
  names.reserve(types.size());
  for (const CTConnectorType* type : types) names.push_back(type != nullptr ? type->GetValue("cnttyp") : "");

  auto map = std::make_unique<CPartialMatchMap>();
  auto entry = std::make_unique<CPartialMatchPair>();
  for (const std::string& a : names) {
    for (const std::string& b : names) {
      CCableChainExpander::SelectChainsByEndTypes(a, b, fromFirst, entry->First());
      CCableChainExpander::SelectChainsByEndTypes(a, b, toFirst, entry->Second());
      // An empty entry is kept for the next pair.
      if (entry->IsEmpty()) continue;
      map->Store(MakeKey(a, b), std::move(entry));
      entry = std::make_unique<CPartialMatchPair>();
    }
  }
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
