#include "catalog/route_grower.h"

#include <algorithm>
#include <utility>

#include "catalog/cable_chains.h"
#include "catalog/tconnector.h"
#include "catalog/tplug_element.h"

bool CRouteGrower::CUniqueRoutes::Add(const SRoute& route) {
  const std::span<const SPartialMatch> items = grower_.GetItems(route);
  const std::size_t hash = CUniqueChains::Hash(items);
  if (!slots_.empty()) {
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t at = SlotOf(hash); slots_[at] != 0; at = (at + 1) & mask) {
      const std::uint32_t held = slots_[at] - 1;
      if (hashes_[held] == hash && CConnectionChain::IsSameItems(grower_.GetItems(routes_[held]), items))
        return false;
    }
  }
  routes_.push_back(route);
  Index(hash);
  return true;
}

void CRouteGrower::CUniqueRoutes::Append(const SRoute& route) {
  routes_.push_back(route);
  Index(CUniqueChains::Hash(grower_.GetItems(route)));
}

// The first slot to try: the hash's bits mixed, as routes of one cable
// differ in the low bits of its row's address only.
std::size_t CRouteGrower::CUniqueRoutes::SlotOf(std::size_t hash) const {
  return static_cast<std::size_t>((static_cast<std::uint64_t>(hash) * 0x9E3779B97F4A7C15u) >> (64 - slotBits_));
}

// Files the route appended last under its hash.
void CRouteGrower::CUniqueRoutes::Index(std::size_t hash) {
  hashes_.push_back(hash);
  if (2 * routes_.size() > slots_.size()) {
    // Twice as many slots, every route filed again.
    slotBits_ = slots_.empty() ? 6 : slotBits_ + 1;
    slots_.assign(std::size_t{1} << slotBits_, 0);
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t route = 0; route < routes_.size(); ++route) {
      std::size_t at = SlotOf(hashes_[route]);
      while (slots_[at] != 0) at = (at + 1) & mask;
      slots_[at] = static_cast<std::uint32_t>(route + 1);
    }
    return;
  }
  const std::size_t mask = slots_.size() - 1;
  std::size_t at = SlotOf(hash);
  while (slots_[at] != 0) at = (at + 1) & mask;
  slots_[at] = static_cast<std::uint32_t>(routes_.size());
}

CRouteGrower::CRouteGrower(const CActiveCables& cables, CRouteRows& rows) : rows_(rows) {
  for (const CActiveCables::SSides& sides : cables.GetSides()) {
    SSides numbered;
    numbered.cable = sides.cable;
    numbered.firstCount = static_cast<std::uint32_t>(sides.first.size());
    numbered.first = AppendEnd(sides.first);
    numbered.otherCount = static_cast<std::uint32_t>(sides.other.size());
    numbered.other = AppendEnd(sides.other);
    sides_.push_back(numbered);
  }
}

std::uint32_t CRouteGrower::AppendEnd(const std::vector<const CTConnector*>& rows) {
  const auto at = static_cast<std::uint32_t>(ends_.size());
  for (const CTConnector* row : rows) {
    ends_.push_back(rows_.Number(row));
  }
  return at;
}

CRouteGrower::SRoute CRouteGrower::Add(const CConnectionChain& chain) {
  SRoute route;
  route.cableRow = chain.GetCableRow();
  route.items = static_cast<std::uint32_t>(items_.size());
  route.itemCount = static_cast<std::uint32_t>(chain.GetItems().size());
  items_.insert(items_.end(), chain.GetItems().begin(), chain.GetItems().end());
  route.firstCount = static_cast<std::uint32_t>(chain.GetFirstEndConnectors().size());
  route.first = AppendEnd(chain.GetFirstEndConnectors());
  route.lastCount = static_cast<std::uint32_t>(chain.GetLastEndConnectors().size());
  route.last = AppendEnd(chain.GetLastEndConnectors());
  return route;
}

void CRouteGrower::Expand(const CTPlugElement& cable, bool fromFirst, CUniqueRoutes& out) {
  if (cable.IsMainAdapter()) {
    // A few splits per adapter: made as chains, then held as routes.
    CChainList splits;
    CCableChainExpander::ExpandMainAdapterChain(CCableChainExpander::MakeSeed(cable, fromFirst), splits);
    for (const auto& split : splits) out.Append(Add(*split));
    return;
  }
  // The seed of CCableChainExpander::MakeSeed, without making it.
  SRoute seed;
  seed.cableRow = &cable;
  seed.items = static_cast<std::uint32_t>(items_.size());
  seed.itemCount = 1;
  items_.push_back(SPartialMatch{&cable, nullptr, nullptr});
  const std::vector<const CTConnector*>& first = fromFirst ? cable.GetConnectorsFrom() : cable.GetConnectorsTo();
  const std::vector<const CTConnector*>& last = fromFirst ? cable.GetConnectorsTo() : cable.GetConnectorsFrom();
  seed.firstCount = static_cast<std::uint32_t>(first.size());
  seed.first = AppendEnd(first);
  seed.lastCount = static_cast<std::uint32_t>(last.size());
  seed.last = AppendEnd(last);
  reached_.clear();
  Grow(seed, reached_);
  for (const SRoute& route : reached_) out.Add(route);
}

void CRouteGrower::Grow(const SRoute& seed, std::vector<SRoute>& reached) {
  work_.clear();
  work_.push_back(seed);
  while (!work_.empty()) {
    const SRoute s = work_.back();
    work_.pop_back();
    if (s.itemCount != 0) {
      // The loops set the end rows of the route's items while they walk its
      // free connectors; a full route grows no more, but keeps the end rows
      // the walk leaves. The pools may move as routes are added: read them
      // by index.
      const bool grows = s.itemCount < CConnectionChain::kMaxItems;
      const std::uint32_t front = s.items;
      const std::uint32_t back = s.items + s.itemCount - 1;
      for (std::uint32_t i = 0; i < s.firstCount; ++i) {
        const std::uint32_t a = ends_[s.first + i];
        items_[front].end1 = rows_.GetRow(a);
        for (std::uint32_t j = 0; j < s.lastCount; ++j) {
          const std::uint32_t b = ends_[s.last + j];
          items_[back].end2 = rows_.GetRow(b);
          if (grows) ExtendByCables(rows_.GetMatch(a), rows_.GetMatch(b), s);
        }
      }
    }
    reached.push_back(s);
  }
}

// `sides_` holds only the cables whose "active" is exactly "true"; the
// matches are those of the route's first and last end rows; the route holds
// fewer cables than the most in series.
void CRouteGrower::ExtendByCables(std::int64_t firstMatch, std::int64_t lastMatch, const SRoute& s) {
  for (const SSides& sides : sides_) {
    bool swapped = false;
    ExtendAtEnd(EEnd::kFirst, firstMatch, sides, swapped, s);
    ExtendAtEnd(EEnd::kLast, lastMatch, sides, swapped, s);
  }
}

// A cable may be used either way round: the other way is tried only when the
// first adds nothing. The exchange (`swapped`) holds on for the next end.
void CRouteGrower::ExtendAtEnd(EEnd end, std::int64_t match, const SSides& sides, bool& swapped,
                               const SRoute& s) {
  const std::uint32_t staying = swapped ? sides.other : sides.first;
  const std::uint32_t stayingCount = swapped ? sides.otherCount : sides.firstCount;
  const std::uint32_t joining = swapped ? sides.first : sides.other;
  const std::uint32_t joiningCount = swapped ? sides.firstCount : sides.otherCount;
  if (TryExtendAtEnd(end, match, sides.cable, staying, stayingCount, joining, joiningCount, s)) return;
  swapped = !swapped;
  TryExtendAtEnd(end, match, sides.cable, joining, joiningCount, staying, stayingCount, s);
}

// Adds the cable at one end of `s` once per connector of its joining side
// that accepts that end (whose mating text is `match`); the cable's other
// connectors, those of the staying side first, become the new free end; the
// route's other end keeps its range. True when at least one route was added.
bool CRouteGrower::TryExtendAtEnd(EEnd end, std::int64_t match, const CTPlugElement* cable,
                                  std::uint32_t staying, std::uint32_t stayingCount, std::uint32_t joining,
                                  std::uint32_t joiningCount, const SRoute& s) {
  if (match < 0) return false;
  bool added = false;
  for (std::uint32_t i = 0; i < joiningCount; ++i) {
    const std::uint32_t c = ends_[joining + i];
    if (!rows_.Accepts(c, match)) continue;
    SRoute e = s;
    const auto rest = static_cast<std::uint32_t>(ends_.size());
    // Copied element by element: an element of the pool itself stays valid
    // as an argument of push_back.
    for (std::uint32_t k = 0; k < stayingCount; ++k) ends_.push_back(ends_[staying + k]);
    for (std::uint32_t k = 0; k < joiningCount; ++k)
      if (k != i) ends_.push_back(ends_[joining + k]);
    e.items = static_cast<std::uint32_t>(items_.size());
    e.itemCount = s.itemCount + 1;
    if (end == EEnd::kFirst) {
      e.first = rest;
      e.firstCount = stayingCount + joiningCount - 1;
      items_.push_back(SPartialMatch{cable, nullptr, rows_.GetRow(c)});
      for (std::uint32_t k = 0; k < s.itemCount; ++k) items_.push_back(items_[s.items + k]);
    } else {
      e.last = rest;
      e.lastCount = stayingCount + joiningCount - 1;
      for (std::uint32_t k = 0; k < s.itemCount; ++k) items_.push_back(items_[s.items + k]);
      items_.push_back(SPartialMatch{cable, rows_.GetRow(c), nullptr});
    }
    work_.push_back(e);
    added = true;
  }
  return added;
}

std::span<const SPartialMatch> CRouteGrower::GetItems(const SRoute& route) const {
  return {items_.data() + route.items, route.itemCount};
}

std::span<const std::uint32_t> CRouteGrower::GetFirstEnd(const SRoute& route) const {
  return {ends_.data() + route.first, route.firstCount};
}

std::span<const std::uint32_t> CRouteGrower::GetLastEnd(const SRoute& route) const {
  return {ends_.data() + route.last, route.lastCount};
}

void CRouteGrower::Fill(const SRoute& route, CConnectionChain& chain) const {
  const auto rows = [this](std::span<const std::uint32_t> numbers, std::vector<const CTConnector*>& out) {
    out.clear();
    out.reserve(numbers.size());
    for (const std::uint32_t number : numbers) out.push_back(rows_.GetRow(number));
  };
  rows(GetFirstEnd(route), chain.FirstEndConnectors());
  rows(GetLastEnd(route), chain.LastEndConnectors());
  const std::span<const SPartialMatch> items = GetItems(route);
  chain.Items().assign(items.begin(), items.end());
}

std::unique_ptr<CConnectionChain> CRouteGrower::MakeChain(const SRoute& route, std::uint32_t first,
                                                          std::uint32_t last) const {
  auto chain = std::make_unique<CConnectionChain>();
  chain->SetCableRow(route.cableRow);
  Fill(route, *chain);
  if (!chain->Items().empty()) {
    chain->Items().front().end1 = rows_.GetRow(first);
    chain->Items().back().end2 = rows_.GetRow(last);
  }
  return chain;
}
