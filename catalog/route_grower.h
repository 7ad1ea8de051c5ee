// Cable routes grown in a compact form. A route is a few ranges of pools the
// grower owns (its cable items and the numbers of the connector rows free at
// its two ends, see CRouteRows), so growing a route makes no heap object of
// its own, and each connector row's mating type and type names are read once
// instead of at every test. CCableChainExpander::GrowChains walks this way
// and makes a chain of each route it reaches; the partial-match build keeps
// its routes here and makes a chain only of each route it picks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "catalog/connection_chain.h"
#include "catalog/route_rows.h"

class CActiveCables;
class CTConnector;
class CTPlugElement;

class CRouteGrower {
 public:
  /// A route by its ranges in the grower's pools: items from `items`, the
  /// free rows of the first end from `first`, of the last end from `last`,
  /// as numbers of the grower's CRouteRows. Routes share the ranges of ends
  /// they did not change.
  struct SRoute {
    const CTPlugElement* cableRow = nullptr;
    std::uint32_t items = 0;
    std::uint32_t itemCount = 0;
    std::uint32_t first = 0;
    std::uint32_t firstCount = 0;
    std::uint32_t last = 0;
    std::uint32_t lastCount = 0;
  };

  /// The routes of one list, each held once as CUniqueChains holds chains
  /// (CConnectionChain::IsSameItems), in the order they were added.
  class CUniqueRoutes {
   public:
    explicit CUniqueRoutes(const CRouteGrower& grower) : grower_(grower) {}
    /// Appends the route unless an equal one is held; true when appended.
    bool Add(const SRoute& route);
    /// Appends the route without looking for an equal one.
    void Append(const SRoute& route);
    const std::vector<SRoute>& GetRoutes() const { return routes_; }

   private:
    void Index(std::size_t hash);
    std::size_t SlotOf(std::size_t hash) const;
    const CRouteGrower& grower_;
    std::vector<SRoute> routes_;
    // The routes' hashes (CUniqueChains::Hash), by route.
    std::vector<std::size_t> hashes_;
    // An open-addressed index: route number + 1 by hash, 0 for a free slot;
    // at most half full, so that a probe soon meets a free slot.
    std::vector<std::uint32_t> slots_;
    // log2 of the slots' number.
    unsigned slotBits_ = 0;
  };

  /// A grower through the cables (their sides as CActiveCables holds them),
  /// numbering rows in `rows`, which may serve many growers. The cables and
  /// the rows must outlive the grower.
  CRouteGrower(const CActiveCables& cables, CRouteRows& rows);
  CRouteGrower(const CRouteGrower&) = delete;
  CRouteGrower& operator=(const CRouteGrower&) = delete;

  /// The chain's cable row, items and free ends, copied into the pools.
  SRoute Add(const CConnectionChain& chain);
  /// What CCableChainExpander::ExpandCableChain appends to `out` for the
  /// seed MakeSeed(cable, fromFirst): a main adapter's splits, else the grown
  /// routes, each once.
  void Expand(const CTPlugElement& cable, bool fromFirst, CUniqueRoutes& out);
  /// Appends to `reached`, in the order CCableChainExpander::GrowChains adds
  /// them, the routes grown from `seed` (the seed first), each with the end
  /// rows its walk leaves; equal routes are not dropped here.
  void Grow(const SRoute& seed, std::vector<SRoute>& reached);

  /// The route's items.
  std::span<const SPartialMatch> GetItems(const SRoute& route) const;
  /// The row numbers free at the route's first and last ends.
  std::span<const std::uint32_t> GetFirstEnd(const SRoute& route) const;
  std::span<const std::uint32_t> GetLastEnd(const SRoute& route) const;
  /// The rows the grower numbers, which other growers may share.
  CRouteRows& GetRows() const { return rows_; }

  /// The route's lists written into `chain` (its header is left as it is).
  void Fill(const SRoute& route, CConnectionChain& chain) const;
  /// A new chain of the route (no components, pairs or source id) whose
  /// first item's end-1 row is that of `first` and last item's end-2 row
  /// that of `last`.
  std::unique_ptr<CConnectionChain> MakeChain(const SRoute& route, std::uint32_t first, std::uint32_t last) const;

 private:
  // A cable's two sides as row numbers.
  struct SSides {
    const CTPlugElement* cable = nullptr;
    std::uint32_t first = 0;
    std::uint32_t firstCount = 0;
    std::uint32_t other = 0;
    std::uint32_t otherCount = 0;
  };
  enum class EEnd { kFirst, kLast };

  std::uint32_t AppendEnd(const std::vector<const CTConnector*>& rows);
  void ExtendByCables(std::int64_t firstMatch, std::int64_t lastMatch, const SRoute& s);
  void ExtendAtEnd(EEnd end, std::int64_t match, const SSides& sides, bool& swapped, const SRoute& s);
  bool TryExtendAtEnd(EEnd end, std::int64_t match, const CTPlugElement* cable, std::uint32_t staying,
                      std::uint32_t stayingCount, std::uint32_t joining, std::uint32_t joiningCount,
                      const SRoute& s);

  CRouteRows& rows_;
  std::vector<SSides> sides_;
  // The pools: sides' rows and routes' free ends share one.
  std::vector<std::uint32_t> ends_;
  std::vector<SPartialMatch> items_;
  // The routes still to be grown, used as a stack: the route added last is
  // grown next.
  std::vector<SRoute> work_;
  std::vector<SRoute> reached_;
};
