/*
 * Turns a one-cable seed into the routes it can become, and picks from finished routes those whose
 * free ends have two wanted connector types. ExpandCableChain splits the connectors of a main
 * adapter between its ends and hands any other seed to CRouteGrower, together with the cables that
 * CActiveCables has filtered and arranged. Both paths deliver through a CUniqueChains, which
 * remembers positions in the caller's list, so that list must not be changed in any other way
 * while one is in use.
 */
#include "catalog/cable_chains.h"

#include <functional>
#include <string>
#include <utility>

#include "catalog/route_grower.h"
#include "catalog/tconnector.h"
#include "catalog/tplug_element.h"

CActiveCables::CActiveCables(const std::vector<const CTPlugElement*>& cables) {
  for (const CTPlugElement* r : cables) {
    if (r == nullptr || !r->IsActive()) continue;
    SCableTrial trial;
    trial.firstSide = r->GetConnectorsFrom();
    trial.otherSide = r->GetConnectorsTo();
    CCableChainExpander::MoveExtraConnectors(trial);
    sides_.push_back(SSides{r, std::move(trial.firstSide), std::move(trial.otherSide)});
  }
}

CConnectionChain CCableChainExpander::MakeSeed(const CTPlugElement& cable, bool fromFirst) {
  CConnectionChain seed;
  // The cable is recorded twice: as the cable row, by which ExpandCableChain chooses its path, and
  // as the only item, by which the route is hashed.
  seed.SetCableRow(&cable);
  SPartialMatch item;
  item.cable = &cable;
  seed.Items().push_back(item);
  seed.FirstEndConnectors() = fromFirst ? cable.GetConnectorsFrom() : cable.GetConnectorsTo();
  seed.LastEndConnectors() = fromFirst ? cable.GetConnectorsTo() : cable.GetConnectorsFrom();
  return seed;
}

CUniqueChains::CUniqueChains(CChainList& list) : list_(list) {
  // A null entry keeps its position but is not indexed, so Add never compares with it. Positions
  // stay right when the list's storage moves, which pointers to its slots would not.
  for (std::size_t i = 0; i < list_.size(); ++i)
    if (list_[i] != nullptr) index_.emplace(Hash(list_[i]->GetItems()), i);
}

// The order of the cables counts, but end rows do not: routes that differ only in those share a
// hash, and IsSameChain has to tell them apart.
std::size_t CUniqueChains::Hash(std::span<const SPartialMatch> items) {
  std::size_t hash = items.size();
  for (const SPartialMatch& item : items)
    hash = hash * 1000003u ^ std::hash<const void*>()(item.cable);
  return hash;
}

bool CUniqueChains::Add(std::unique_ptr<CConnectionChain> chain) {
  if (chain == nullptr) return false;
  const std::size_t hash = Hash(chain->GetItems());
  const auto [from, to] = index_.equal_range(hash);
  for (auto it = from; it != to; ++it)
    if (list_[it->second]->IsSameChain(chain.get())) return false;
  // The size before the append is the position the new route is about to take.
  index_.emplace(hash, list_.size());
  list_.push_back(std::move(chain));
  return true;
}

// The route is still indexed, so a later Add of an equal one is refused.
void CUniqueChains::Append(std::unique_ptr<CConnectionChain> chain) {
  if (chain == nullptr) return;
  index_.emplace(Hash(chain->GetItems()), list_.size());
  list_.push_back(std::move(chain));
}

void CCableChainExpander::ExpandCableChain(const CCableList& cables, const CConnectionChain& seed,
                                           CChainList& out) {
  CUniqueChains unique(out);
  ExpandCableChain(cables, seed, unique);
}

void CCableChainExpander::ExpandCableChain(const CCableList& cables, const CConnectionChain& seed,
                                           CUniqueChains& out) {
  const CTPlugElement* cable = seed.GetCableRow();
  if (cable != nullptr && cable->IsMainAdapter()) {
    ExpandMainAdapterChain(seed, out);
  } else {
    // The cables are prepared only here, as a main adapter's splits make no use of them.
    GrowChains(CActiveCables(cables), seed, out);
  }
}

void CCableChainExpander::ExpandCableChain(const CActiveCables& cables, const CConnectionChain& seed,
                                           CUniqueChains& out) {
  const CTPlugElement* cable = seed.GetCableRow();
  if (cable != nullptr && cable->IsMainAdapter()) {
    ExpandMainAdapterChain(seed, out);
  } else {
    GrowChains(cables, seed, out);
  }
}

void CCableChainExpander::ExpandMainAdapterChain(const CConnectionChain& seed, CChainList& out) {
  CUniqueChains unique(out);
  ExpandMainAdapterChain(seed, unique);
}

// With first-end connectors {a, b} and last-end {c}, the sides become {b} and {c, a}; the splits
// are then {b} | {c, a} and {b, c} | {a}.
void CCableChainExpander::ExpandMainAdapterChain(const CConnectionChain& seed, CUniqueChains& out) {
  SCableTrial trial;
  trial.cable = seed.GetCableRow();
  trial.firstSide = seed.GetFirstEndConnectors();
  trial.otherSide = seed.GetLastEndConnectors();
  MoveExtraConnectors(trial);
  // Every split is appended, equal or not.
  const auto split = [&] {
    auto copy = std::make_unique<CConnectionChain>(seed);
    // The sides are copied, not moved, because the next split goes on from them.
    copy->FirstEndConnectors() = trial.firstSide;
    copy->LastEndConnectors() = trial.otherSide;
    out.Append(std::move(copy));
  };
  split();
  while (trial.otherSide.size() >= 2) {
    trial.firstSide.push_back(trial.otherSide.front());
    trial.otherSide.erase(trial.otherSide.begin());
    split();
  }
}

void CCableChainExpander::GrowChains(const CCableList& cables, const CConnectionChain& seed,
                                     CChainList& out) {
  CUniqueChains unique(out);
  GrowChains(cables, seed, unique);
}

void CCableChainExpander::GrowChains(const CCableList& cables, const CConnectionChain& seed,
                                     CUniqueChains& out) {
  GrowChains(CActiveCables(cables), seed, out);
}

void CCableChainExpander::GrowChains(const CActiveCables& active, const CConnectionChain& seed,
                                     CUniqueChains& out) {
  CRouteRows rows;
  CRouteGrower grower(active, rows);
  std::vector<CRouteGrower::SRoute> reached;
  grower.Grow(grower.Add(seed), reached);
  // Chains are built only for the routes the grower reports, not for its steps in between.
  for (const CRouteGrower::SRoute& route : reached) {
    // Every route keeps the seed's components, pairs and source id.
    auto chain = std::make_unique<CConnectionChain>(seed, CConnectionChain::SWithoutLists{});
    // Fill must come before Add, which hashes and compares the items.
    grower.Fill(route, *chain);
    out.Add(std::move(chain));
  }
}

// The last connector of the first side is the one that stays: {a, b, c} and {d} become {c} and {d,
// a, b}.
void CCableChainExpander::MoveExtraConnectors(SCableTrial& trial) {
  while (trial.firstSide.size() > 1) {
    trial.otherSide.push_back(trial.firstSide.front());
    trial.firstSide.erase(trial.firstSide.begin());
  }
}

// Compares with each held route in turn, so a long list is better filled through CUniqueChains.
// The list must hold no null entry.
bool CCableChainExpander::AddUniqueChain(CChainList& out, std::unique_ptr<CConnectionChain> chain) {
  if (chain == nullptr) return false;
  for (const auto& held : out)
    if (held->IsSameChain(chain.get())) return false;
  out.push_back(std::move(chain));
  return true;
}

// The test runs one way: the type of `row` is checked against the text of `end`, and swapping the
// two can change the answer.
bool CCableChainExpander::Accepts(const CTConnector& row, const CTConnector& end) {
  // An end without a mating type joins nothing: its empty text would match
  // the empty type name of every connector that has no type row.
  const std::string match = end.GetMatchCount();
  return !match.empty() && row.IsOfType(match);
}

// Two fitting first-end rows and three fitting last-end rows give six copies of one route. `out`
// must be a different list from `chains`, as appending would invalidate the loop over it.
void CCableChainExpander::SelectChainsByEndTypes(std::string_view type1, std::string_view type2,
                                                 const CChainList& chains, CChainList& out) {
  for (const auto& chain : chains) {
    if (chain == nullptr || chain->GetItems().empty()) continue;
    for (const CTConnector* a : chain->GetFirstEndConnectors()) {
      if (a == nullptr || !a->IsOfType(type1)) continue;
      for (const CTConnector* b : chain->GetLastEndConnectors()) {
        if (b == nullptr || !b->IsOfType(type2)) continue;
        out.push_back(CopyChainForEndTypes(*chain, a, b));
      }
    }
  }
}

std::unique_ptr<CConnectionChain> CCableChainExpander::CopyChainForEndTypes(
    const CConnectionChain& chain, const CTConnector* first, const CTConnector* last) {
  auto copy = std::make_unique<CConnectionChain>(chain);
  // In a one-cable route the front and back are the same item, which then gets both end rows. A
  // route without items is copied unchanged.
  if (!copy->Items().empty()) {
    copy->Items().front().end1 = first;
    copy->Items().back().end2 = last;
  }
  return copy;
}
