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

// Adds the trial's cable at one end of `s` once per connector of its other
// side that accepts that end (whose mating type is `match`); the connectors
// left over become the new free end. True when at least one route was added.
bool TryExtendAtEnd(End end, const std::string& match, const SCableTrial& trial, const CConnectionChain& s,
                    CWorkList& work) {
  // As CCableChainExpander::Accepts: an end without a mating type joins nothing.
  if (match.empty()) return false;
  bool added = false;
  for (std::size_t i = 0; i < trial.otherSide.size(); ++i) {
    const CTConnector* c = trial.otherSide[i];
    if (c == nullptr || !c->IsOfType(match)) continue;
    auto e = std::make_unique<CConnectionChain>(s);
    std::vector<const CTConnector*> rest = trial.firstSide;
    for (std::size_t j = 0; j < trial.otherSide.size(); ++j)
      if (j != i) rest.push_back(trial.otherSide[j]);
    SPartialMatch item;
    item.cable = trial.cable;
    if (end == kFirstEnd) {
      item.end2 = c;
      e->Items().insert(e->Items().begin(), item);
      e->FirstEndConnectors() = std::move(rest);
    } else {
      item.end1 = c;
      e->Items().push_back(item);
      e->LastEndConnectors() = std::move(rest);
    }
    work.push_back(std::move(e));
    added = true;
  }
  return added;
}

// A cable may be used either way round: the other way is tried only when the
// first adds nothing. The exchange stays in the trial for the next end.
void ExtendAtEnd(End end, const std::string& match, SCableTrial& trial, const CConnectionChain& s,
                 CWorkList& work) {
  if (TryExtendAtEnd(end, match, trial, s, work)) return;
  std::swap(trial.firstSide, trial.otherSide);
  TryExtendAtEnd(end, match, trial, s, work);
}

std::string MatchOf(const CTConnector* row) { return row != nullptr ? row->GetMatchCount() : std::string(); }

// `active` holds only the cables whose "active" is exactly "true".
void ExtendByCables(const CCableList& active, const CConnectionChain& s, CWorkList& work) {
  // Three cables in series at most.
  if (s.GetItems().empty() || s.GetItems().size() >= CConnectionChain::kMaxItems) return;
  const std::string firstMatch = MatchOf(s.GetItems().front().end1);
  const std::string lastMatch = MatchOf(s.GetItems().back().end2);
  for (const CTPlugElement* r : active) {
    SCableTrial trial;
    trial.cable = r;
    trial.firstSide = r->GetConnectorsFrom();
    trial.otherSide = r->GetConnectorsTo();
    CCableChainExpander::MoveExtraConnectors(trial);
    ExtendAtEnd(kFirstEnd, firstMatch, trial, s, work);
    ExtendAtEnd(kLastEnd, lastMatch, trial, s, work);
  }
}

}  // namespace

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
  CCableList active;
  for (const CTPlugElement* r : cables)
    if (r != nullptr && r->IsActive()) active.push_back(r);
  CWorkList work;
  work.push_back(std::make_unique<CConnectionChain>(seed));
  while (!work.empty()) {
    std::unique_ptr<CConnectionChain> s = std::move(work.back());
    work.pop_back();
    if (!s->Items().empty()) {
      // Copies: the loops set end rows on the route while they walk its ends.
      const std::vector<const CTConnector*> firstEnd = s->GetFirstEndConnectors();
      const std::vector<const CTConnector*> lastEnd = s->GetLastEndConnectors();
      for (const CTConnector* a : firstEnd) {
        s->Items().front().end1 = a;
        for (const CTConnector* b : lastEnd) {
          s->Items().back().end2 = b;
          ExtendByCables(active, *s, work);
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
