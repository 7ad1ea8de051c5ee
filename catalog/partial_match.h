// The catalog's partial matches: for each pair of connector types, the cable
// routes that can join them, so that a connection search at edit time only
// looks up a key ("A<->B": the "cnttyp" of type A, "<->", that of type B).
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "catalog/connection_chain.h"

class CActiveCables;
class CRouteRows;
class CTConnectorType;
class CTPlugElement;

/// The routes stored under one key: the first list holds routes found with
/// each cable entered at its "connectorfrom" end, the second with each cable
/// entered at its "connectorto" end.
class CPartialMatchPair {
 public:
  virtual ~CPartialMatchPair() = default;
  CChainList& First() { return first_; }
  CChainList& Second() { return second_; }
  const CChainList& GetFirst() const { return first_; }
  const CChainList& GetSecond() const { return second_; }
  bool IsEmpty() const { return first_.empty() && second_.empty(); }

 private:
  CChainList first_;
  CChainList second_;
};

/// Routes by key, ordered by key text.
class CPartialMatchMap {
 public:
  using Entries = std::map<std::string, std::unique_ptr<CPartialMatchPair>, std::less<>>;

  /// "<type1><-><type2>"
  static std::string MakeKey(std::string_view type1, std::string_view type2);

  /// The routes joining every ordered pair of connector types (A included
  /// with itself) from the routes grown from each active cable of `cables`
  /// through `others`, both ways round. A pair whose selections are both empty
  /// stores nothing; a later pair with the same key replaces the earlier
  /// entry.
  static std::unique_ptr<CPartialMatchMap> Build(const std::vector<const CTPlugElement*>& cables,
                                                 const std::vector<const CTPlugElement*>& others,
                                                 const std::vector<const CTConnectorType*>& types);
  /// The same, through cables prepared once for many maps.
  static std::unique_ptr<CPartialMatchMap> Build(const std::vector<const CTPlugElement*>& cables,
                                                 const CActiveCables& others,
                                                 const std::vector<const CTConnectorType*>& types);
  /// The same, with the connector rows read once into `rows` for many maps.
  static std::unique_ptr<CPartialMatchMap> Build(const std::vector<const CTPlugElement*>& cables,
                                                 const CActiveCables& others,
                                                 const std::vector<const CTConnectorType*>& types, CRouteRows& rows);

  /// Stores the entry under the key, freeing one stored there before.
  void Store(const std::string& key, std::unique_ptr<CPartialMatchPair> entry);
  /// The entry under exactly that key, or null.
  const CPartialMatchPair* Find(std::string_view key) const;
  /// The first list (side 0) or the second (side 1) under exactly that key;
  /// null for another side or a missing key.
  const CChainList* GetChains(int side, std::string_view key) const;
  const Entries& GetEntries() const { return entries_; }
  bool IsEmpty() const { return entries_.empty(); }

 private:
  Entries entries_;
};

/// A partial-match map per cable row, in the order the cables were listed.
class CCablePartialMatches {
 public:
  using Entry = std::pair<const CTPlugElement*, std::unique_ptr<CPartialMatchMap>>;

  /// Stores the cable's map; a cable stored before gets the new map in its
  /// old place.
  void Store(const CTPlugElement* cable, std::unique_ptr<CPartialMatchMap> map);
  /// The cable's map, or null when the cable has none.
  const CPartialMatchMap* Find(const CTPlugElement* cable) const;
  const std::vector<Entry>& GetEntries() const { return entries_; }
  std::size_t GetSize() const { return entries_.size(); }

 private:
  std::vector<Entry> entries_;
  // Only looked up, never walked: the order is the vector's.
  std::unordered_map<const CTPlugElement*, std::size_t> index_;
};
