#include "catalog/cable_chains.h"

#include <functional>
#include <string>
#include <utility>

#include "catalog/tconnector.h"
#include "catalog/tplug_element.h"

namespace {

using CCableList = CCableChainExpander::CCableList;
// The routes still to be grown, used as a stack: its back is its head, so the
// route added last is grown next.
using CWorkList = std::vector<std::unique_ptr<CConnectionChain>>;

enum End { kFirstEnd = 1, kLastEnd = 2 };

using CConnectors = std::vector<const CTConnector*>;

// Adds the cable at one end of `s` once per connector of its `joining` side
// that accepts that end (whose mating type is `match`); the cable's other
// connectors, those of `staying` first, become the new free end. True when at
// least one route was added.
bool TryExtendAtEnd(End end, const std::string& match, const CTPlugElement* cable,
                    const CConnectors& staying, const CConnectors& joining, const CConnectionChain& s,
                    CWorkList& work) {
  // As CCableChainExpander::Accepts: an end without a mating type joins nothing.
  if (match.empty()) return false;
  bool added = false;
  for (std::size_t i = 0; i < joining.size(); ++i) {
    const CTConnector* c = joining[i];
    if (c == nullptr || !c->IsOfType(match)) continue;
    // The new route is `s` with the cable added at `end`; its lists are made
    // to their lengths at once instead of copied and then grown.
    auto e = std::make_unique<CConnectionChain>(s, CConnectionChain::SWithoutLists{});
    if (end == kFirstEnd) {
      e->LastEndConnectors() = s.GetLastEndConnectors();
    } else {
      e->FirstEndConnectors() = s.GetFirstEndConnectors();
    }
    CConnectors& rest = end == kFirstEnd ? e->FirstEndConnectors() : e->LastEndConnectors();
    rest.reserve(staying.size() + joining.size() - 1);
    rest.assign(staying.begin(), staying.end());
    for (std::size_t j = 0; j < joining.size(); ++j)
      if (j != i) rest.push_back(joining[j]);
    SPartialMatch item;
    item.cable = cable;
    std::vector<SPartialMatch>& items = e->Items();
    items.reserve(s.GetItems().size() + 1);
    if (end == kFirstEnd) {
      item.end2 = c;
      items.push_back(item);
      items.insert(items.end(), s.GetItems().begin(), s.GetItems().end());
    } else {
      item.end1 = c;
      items.assign(s.GetItems().begin(), s.GetItems().end());
      items.push_back(item);
    }
    work.push_back(std::move(e));
    added = true;
  }
  return added;
}

using SCableSides = CActiveCables::SSides;

// A cable may be used either way round: the other way is tried only when the
// first adds nothing. The exchange (`swapped`) holds on for the next end.
void ExtendAtEnd(End end, const std::string& match, const SCableSides& sides, bool& swapped,
                 const CConnectionChain& s, CWorkList& work) {
  const CConnectors& staying = swapped ? sides.other : sides.first;
  const CConnectors& joining = swapped ? sides.first : sides.other;
  if (TryExtendAtEnd(end, match, sides.cable, staying, joining, s, work)) return;
  swapped = !swapped;
  TryExtendAtEnd(end, match, sides.cable, joining, staying, s, work);
}

std::string MatchOf(const CTConnector* row) { return row != nullptr ? row->GetMatchCount() : std::string(); }

// `active` holds only the cables whose "active" is exactly "true"; the
// matches are those of the route's first and last end rows; the route holds
// fewer cables than the most in series.
void ExtendByCables(const CActiveCables& active, const std::string& firstMatch, const std::string& lastMatch,
                    const CConnectionChain& s, CWorkList& work) {
  for (const SCableSides& sides : active.GetSides()) {
    bool swapped = false;
    ExtendAtEnd(kFirstEnd, firstMatch, sides, swapped, s, work);
    ExtendAtEnd(kLastEnd, lastMatch, sides, swapped, s, work);
  }
}

}  // namespace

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
  seed.SetCableRow(&cable);
  SPartialMatch item;
  item.cable = &cable;
  seed.Items().push_back(item);
  seed.FirstEndConnectors() = fromFirst ? cable.GetConnectorsFrom() : cable.GetConnectorsTo();
  seed.LastEndConnectors() = fromFirst ? cable.GetConnectorsTo() : cable.GetConnectorsFrom();
  return seed;
}

CUniqueChains::CUniqueChains(CChainList& list) : list_(list) {
  for (std::size_t i = 0; i < list_.size(); ++i)
    if (list_[i] != nullptr) index_.emplace(Hash(*list_[i]), i);
}

std::size_t CUniqueChains::Hash(const CConnectionChain& chain) {
  // Equal routes have the same cables in the same order.
  std::size_t hash = chain.GetItems().size();
  for (const SPartialMatch& item : chain.GetItems())
    hash = hash * 1000003u ^ std::hash<const void*>()(item.cable);
  return hash;
}

bool CUniqueChains::Add(std::unique_ptr<CConnectionChain> chain) {
  if (chain == nullptr) return false;
  const std::size_t hash = Hash(*chain);
  const auto [from, to] = index_.equal_range(hash);
  for (auto it = from; it != to; ++it)
    if (list_[it->second]->IsSameChain(chain.get())) return false;
  index_.emplace(hash, list_.size());
  list_.push_back(std::move(chain));
  return true;
}

void CUniqueChains::Append(std::unique_ptr<CConnectionChain> chain) {
  if (chain == nullptr) return;
  index_.emplace(Hash(*chain), list_.size());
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

void CCableChainExpander::ExpandMainAdapterChain(const CConnectionChain& seed, CUniqueChains& out) {
  SCableTrial trial;
  trial.cable = seed.GetCableRow();
  trial.firstSide = seed.GetFirstEndConnectors();
  trial.otherSide = seed.GetLastEndConnectors();
  MoveExtraConnectors(trial);
  // Every split is appended, equal or not.
  const auto split = [&] {
    auto copy = std::make_unique<CConnectionChain>(seed);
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
  CWorkList work;
  work.push_back(std::make_unique<CConnectionChain>(seed));
  std::vector<std::string> lastMatches;
  while (!work.empty()) {
    std::unique_ptr<CConnectionChain> s = std::move(work.back());
    work.pop_back();
    if (!s->Items().empty()) {
      // The loops set the end rows of the route's items while they walk its
      // free connectors; a full route grows no more, but keeps the end rows
      // the walk leaves.
      const bool grows = s->Items().size() < CConnectionChain::kMaxItems;
      const CConnectors& firstEnd = s->GetFirstEndConnectors();
      const CConnectors& lastEnd = s->GetLastEndConnectors();
      lastMatches.clear();
      if (grows)
        for (const CTConnector* b : lastEnd) lastMatches.push_back(MatchOf(b));
      for (const CTConnector* a : firstEnd) {
        s->Items().front().end1 = a;
        const std::string firstMatch = grows ? MatchOf(a) : std::string();
        for (std::size_t j = 0; j < lastEnd.size(); ++j) {
          s->Items().back().end2 = lastEnd[j];
          if (grows) ExtendByCables(active, firstMatch, lastMatches[j], *s, work);
        }
      }
    }
    out.Add(std::move(s));
  }
}

void CCableChainExpander::MoveExtraConnectors(SCableTrial& trial) {
  while (trial.firstSide.size() > 1) {
    trial.otherSide.push_back(trial.firstSide.front());
    trial.firstSide.erase(trial.firstSide.begin());
  }
}

bool CCableChainExpander::AddUniqueChain(CChainList& out, std::unique_ptr<CConnectionChain> chain) {
  if (chain == nullptr) return false;
  for (const auto& held : out)
    if (held->IsSameChain(chain.get())) return false;
  out.push_back(std::move(chain));
  return true;
}

bool CCableChainExpander::Accepts(const CTConnector& row, const CTConnector& end) {
  // An end without a mating type joins nothing: its empty text would match
  // the empty type name of every connector that has no type row.
  const std::string match = end.GetMatchCount();
  return !match.empty() && row.IsOfType(match);
}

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
  if (!copy->Items().empty()) {
    copy->Items().front().end1 = first;
    copy->Items().back().end2 = last;
  }
  return copy;
}
