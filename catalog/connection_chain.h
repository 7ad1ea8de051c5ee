// A cable route between two connector kinds: up to three catalog cables or
// adapters in series, with the connectors left free at either end. The catalog
// precomputes these routes when it loads; the auto-connector copies them into
// candidates for two concrete components.
#pragma once

#include <cstddef>
#include <memory>
#include <span>
#include <vector>

class CConnectorPair;
class CTConnector;
class CTPlugElement;
class IComponent;

/// One cable of a route with the connector rows that face its two ends; a
/// row is null until the route is used between two given connectors.
struct SPartialMatch {
  const CTPlugElement* cable = nullptr;
  const CTConnector* end1 = nullptr;
  const CTConnector* end2 = nullptr;
};

/// A route's cable as the connection records keep it.
class CTPartialMatch {
 public:
  explicit CTPartialMatch(const SPartialMatch& match) : match_(match) {}
  virtual ~CTPartialMatch() = default;

  const CTPlugElement* GetCable() const { return match_.cable; }
  /// The end-1 connector row for side 1, the end-2 row for side 2, null for
  /// any other side.
  const CTConnector* GetEnd(int side) const;

 private:
  SPartialMatch match_;
};

class CConnectionChain {
 public:
  /// Three cables in series at most: a longer route is never grown.
  static constexpr std::size_t kMaxItems = 3;

  CConnectionChain() = default;
  /// Shares the rows, the components and the pairs; the items are copied.
  CConnectionChain(const CConnectionChain&) = default;
  struct SWithoutLists {};
  /// The same, but with no items and no free connectors at either end (for a
  /// route made from another with lists of other lengths).
  CConnectionChain(const CConnectionChain& other, SWithoutLists)
      : cableSourceId_(other.cableSourceId_),
        end1Component_(other.end1Component_),
        end2Component_(other.end2Component_),
        end1Pair_(other.end1Pair_),
        end2Pair_(other.end2Pair_),
        cableRow_(other.cableRow_) {}
  CConnectionChain& operator=(const CConnectionChain&) = default;
  virtual ~CConnectionChain() = default;

  /// True when both have the same cables in the same order and, for routes of
  /// two or more cables, every cable has the same end rows as its counterpart
  /// (a one-cable route is compared by its cable only).
  bool IsSameChain(const CConnectionChain* other) const;
  /// The same test on two routes' items alone.
  static bool IsSameItems(std::span<const SPartialMatch> a, std::span<const SPartialMatch> b);

  /// The component that lent the route's cable (its run-time id), -1 when
  /// the cable comes from the catalog.
  int GetCableSourceId() const { return cableSourceId_; }
  void SetCableSourceId(int id) { cableSourceId_ = id; }
  /// The components and connector pairs of the two ends; not owned, null in
  /// the catalog's routes.
  IComponent* GetEndComponent(int end) const;
  void SetEndComponent(int end, IComponent* component);
  CConnectorPair* GetEndPair(int end) const;
  void SetEndPair(int end, CConnectorPair* pair);

  /// The cable the route was grown from.
  const CTPlugElement* GetCableRow() const { return cableRow_; }
  void SetCableRow(const CTPlugElement* cable) { cableRow_ = cable; }

  /// The connector rows free at the route's first end; one of them becomes
  /// the first item's end-1 row when the route is used.
  const std::vector<const CTConnector*>& GetFirstEndConnectors() const { return firstEnd_; }
  std::vector<const CTConnector*>& FirstEndConnectors() { return firstEnd_; }
  /// The connector rows free at the route's last end.
  const std::vector<const CTConnector*>& GetLastEndConnectors() const { return lastEnd_; }
  std::vector<const CTConnector*>& LastEndConnectors() { return lastEnd_; }

  /// The cables from the first end to the last end.
  const std::vector<SPartialMatch>& GetItems() const { return items_; }
  std::vector<SPartialMatch>& Items() { return items_; }

 private:
  int cableSourceId_ = -1;
  IComponent* end1Component_ = nullptr;
  IComponent* end2Component_ = nullptr;
  CConnectorPair* end1Pair_ = nullptr;
  CConnectorPair* end2Pair_ = nullptr;
  const CTPlugElement* cableRow_ = nullptr;
  std::vector<const CTConnector*> firstEnd_;
  std::vector<const CTConnector*> lastEnd_;
  std::vector<SPartialMatch> items_;
};

/// An owned list of routes, in the order they were found.
using CChainList = std::vector<std::unique_ptr<CConnectionChain>>;
