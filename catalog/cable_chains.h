// The growing of cable routes: from one cable (the seed) through the cables
// and adapters of a list, up to three in series, and the choice of the routes
// whose free ends fit two connector types. The catalog runs it once per load
// to fill its partial-match tables; the auto-connector uses the same
// functions on its candidates.
//
// A connector row accepts a route's end when its type names hold the
// "matchcnt" text of the end's connector row.
#pragma once

#include <cstddef>
#include <memory>
#include <span>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "catalog/connection_chain.h"

class CTConnector;
class CTPlugElement;

/// A cable tried at a route's end: the side that stays free and the side
/// whose connectors may join the route.
struct SCableTrial {
  const CTPlugElement* cable = nullptr;
  std::vector<const CTConnector*> firstSide;
  std::vector<const CTConnector*> otherSide;
};

/// A list of routes that holds each route once, with an index by the routes'
/// cables so that the test for an equal route (CConnectionChain::IsSameChain)
/// looks only at routes of the same cables. It fills a list it does not own.
class CUniqueChains {
 public:
  /// Indexes the routes the list already holds.
  explicit CUniqueChains(CChainList& list);
  CUniqueChains(const CUniqueChains&) = delete;
  CUniqueChains& operator=(const CUniqueChains&) = delete;

  /// Appends the route unless an equal one is held, in which case it is
  /// dropped; true when it was appended.
  bool Add(std::unique_ptr<CConnectionChain> chain);
  /// Appends the route without looking for an equal one.
  void Append(std::unique_ptr<CConnectionChain> chain);
  const CChainList& GetList() const { return list_; }
  /// The hash a route is indexed under: equal routes (same cables in the same
  /// order) have the same.
  static std::size_t Hash(std::span<const SPartialMatch> items);

 private:
  CChainList& list_;
  std::unordered_multimap<std::size_t, std::size_t> index_;
};

/// The cables a route may grow through, worked out once for many seeds: those
/// of a list whose "active" is exactly "true", in list order, each with its
/// sides as CCableChainExpander::MoveExtraConnectors leaves them.
class CActiveCables {
 public:
  struct SSides {
    const CTPlugElement* cable = nullptr;
    std::vector<const CTConnector*> first;
    std::vector<const CTConnector*> other;
  };
  explicit CActiveCables(const std::vector<const CTPlugElement*>& cables);
  const std::vector<SSides>& GetSides() const { return sides_; }

 private:
  std::vector<SSides> sides_;
};

class CCableChainExpander {
 public:
  using CCableList = std::vector<const CTPlugElement*>;

  /// The one-cable route the expansion starts from: the cable as the only
  /// item (no end rows yet) and its "connectorfrom" rows at the first end and
  /// "connectorto" rows at the last end, or the other way round when
  /// `fromFirst` is false.
  static CConnectionChain MakeSeed(const CTPlugElement& cable, bool fromFirst);

  /// Appends to `out` every route grown from `seed` through `cables`: the
  /// splits of a main adapter ("mainadpt" exactly "true"), else the grown
  /// routes. The seed is not changed.
  static void ExpandCableChain(const CCableList& cables, const CConnectionChain& seed,
                               CChainList& out);
  /// The same, for many seeds into one list without indexing it anew.
  static void ExpandCableChain(const CCableList& cables, const CConnectionChain& seed,
                               CUniqueChains& out);
  /// The same, through cables prepared once for all the seeds.
  static void ExpandCableChain(const CActiveCables& cables, const CConnectionChain& seed,
                               CUniqueChains& out);
  /// The ways of dividing a main adapter's connectors between the two ends:
  /// one connector at the first end and the rest at the last, then one more
  /// moved over each time while the last end keeps at least one.
  static void ExpandMainAdapterChain(const CConnectionChain& seed, CChainList& out);
  static void ExpandMainAdapterChain(const CConnectionChain& seed, CUniqueChains& out);
  /// Grows routes from the seed depth first, adding at either end every active
  /// cable of the list that accepts it, either way round; each route reached
  /// goes to `out` once (see AddUniqueChain).
  static void GrowChains(const CCableList& cables, const CConnectionChain& seed, CChainList& out);
  static void GrowChains(const CCableList& cables, const CConnectionChain& seed, CUniqueChains& out);
  static void GrowChains(const CActiveCables& cables, const CConnectionChain& seed, CUniqueChains& out);

  /// Moves connectors from the head of the first side to the tail of the
  /// other until the first side holds one (an empty first side stays empty).
  static void MoveExtraConnectors(SCableTrial& trial);
  /// Appends the route unless `out` already holds the same one
  /// (CConnectionChain::IsSameChain), in which case it is dropped; true when
  /// it was appended.
  static bool AddUniqueChain(CChainList& out, std::unique_ptr<CConnectionChain> chain);
  /// True when `row` accepts the route end whose connector row is `end`; an
  /// end whose "matchcnt" is empty is accepted by none.
  static bool Accepts(const CTConnector& row, const CTConnector& end);

  /// For each route, every first-end row of type1 and every last-end row of
  /// type2 (type names compared exactly) give a copy with those end rows set
  /// (CopyChainForEndTypes), appended to `out` in route order.
  static void SelectChainsByEndTypes(std::string_view type1, std::string_view type2,
                                     const CChainList& chains, CChainList& out);
  /// A copy whose first item's end-1 row is `first` and last item's end-2 row
  /// is `last`.
  static std::unique_ptr<CConnectionChain> CopyChainForEndTypes(const CConnectionChain& chain,
                                                                const CTConnector* first,
                                                                const CTConnector* last);
};
